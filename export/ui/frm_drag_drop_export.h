#pragma once
// "Drag & drop export options": what thumbnails dragged out to another program carry, the photos'
// own files ("Full size") or copies at a size and quality, and the named format those came from.
// OK stores them in the settings and saves these.
//
//   TfrmDragDropExport dialog(AppSettings(), this);
//   dialog.exec();

#include "store/application_settings.h"

#include <QDialog>

#include <functional>

class TFrameImageFormat;

class TfrmDragDropExport : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmDragDropExport(TApplicationSettings& settings, QWidget* parent = nullptr);

  TFrameImageFormat& Format() { return *fFormat; }
  // Messages of a failed save; a warning box unless replaced.
  void SetInform(std::function<void(const QString&)> inform) { fInform = std::move(inform); }

  void accept() override;

 private:
  TApplicationSettings& fSettings;
  TFrameImageFormat* fFormat = nullptr;
  std::function<void(const QString&)> fInform;
};
