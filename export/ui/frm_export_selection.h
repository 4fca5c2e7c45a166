#pragma once
// "Export selection": the picture of an image window, or the part of it the user marked, written to a
// file at a chosen size ("Image size", screen presets, "Adjust to screen size") and quality, with the
// image text, and kept as a copy of the photo on request ("Add to copies").
//
//   TfrmExportSelection dialog(pane.Picture().copy(pane.Selection()), fotoId, AppSettings(), this);
//   if (dialog.exec() == QDialog::Accepted && dialog.CopyAdded()) refresh the photo's windows

#include "store/application_settings.h"

#include <QDialog>
#include <QImage>
#include <QSize>

#include <functional>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QSlider;
class TFrameImageText;

class TfrmExportSelection : public QDialog {
  Q_OBJECT
 public:
  static inline const QString kCustom = QStringLiteral("Custom");
  static inline const QString kFileFilter =
      QStringLiteral("Jpeg image (*.jpg);;Tiff image (*.tif);;PNG image (*.png);;Bitmap (*.bmp)");

  // fotoId: the photo the picture shows, -1 for none ("Add to copies" is then off).
  TfrmExportSelection(const QImage& picture, int fotoId, TApplicationSettings& settings, QWidget* parent = nullptr);

  // The screen "Adjust to screen size" fits to; the dialog's own screen unless set.
  void SetScreenSize(const QSize& pixels) { fScreen = pixels; }
  QSize ScreenSize() const;
  // Messages of a failed OK; a warning box unless replaced.
  void SetInform(std::function<void(const QString&)> inform) { fInform = std::move(inform); }

  // The choices as they stand.
  int ImageSize() const;
  int Quality() const;
  // After OK: the written file became a copy of the photo.
  bool CopyAdded() const { return fCopyAdded; }

  void accept() override;

 private:
  QWidget* CreateSizeGroup();
  QWidget* CreateTargetGroup();
  void PresetChosen(int index);
  void AdjustToScreen(bool on);
  void SizeEdited();
  void BrowseFile();
  void UpdateOk();

  TApplicationSettings& fSettings;
  QImage fPicture;
  int fFotoId;
  int fOwnSize;  // the picture's longer side
  QSize fScreen;
  bool fSettingSize = false;
  bool fCopyAdded = false;
  std::function<void(const QString&)> fInform;

  QSlider* fQuality = nullptr;
  QSlider* fSize = nullptr;
  QComboBox* fPresets = nullptr;
  QCheckBox* fAdjust = nullptr;
  QLineEdit* fFileName = nullptr;
  QCheckBox* fAddToCopies = nullptr;
  TFrameImageText* fText = nullptr;
  QDialogButtonBox* fButtons = nullptr;
};
