#pragma once
// "File settings": whether photos' files may be deleted with them, whether an edited picture becomes
// the photo's picture, whether thumbnails check their files, and the programs and folder the program
// hands files to (the online print-ordering program, the batch programs' folder, the Flickr
// uploader). OK stores them in the settings and saves these.

#include "store/application_settings.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLineEdit;

class TfrmFileSettings : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmFileSettings(TApplicationSettings& settings, QWidget* parent = nullptr);

  // Messages of a failed save; a warning box unless replaced.
  void SetInform(std::function<void(const QString&)> inform) { fInform = std::move(inform); }

  void accept() override;

 private:
  struct TValues {
    bool DeleteImageFileAllowed, EditBecomesDefault, FileExistsDetection;
    QString PhotoOrderApp, BatchFileDirectory, FlickrUploader;
  };
  static TValues StoredValues(const TApplicationSettings& settings);
  static void Store(TApplicationSettings& settings, const TValues& values);

  TApplicationSettings& fSettings;
  std::function<void(const QString&)> fInform;
  QCheckBox* fDeleteFiles = nullptr;
  QCheckBox* fEditBecomesDefault = nullptr;
  QCheckBox* fFileExists = nullptr;
  QLineEdit* fPhotoOrderApp = nullptr;
  QLineEdit* fBatchFolder = nullptr;
  QLineEdit* fFlickrUploader = nullptr;
};
