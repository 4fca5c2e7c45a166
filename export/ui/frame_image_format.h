#pragma once
// The pictures' size and quality as the export dialogs ask for them: "Full size", "Image size",
// "Quality" and the named image format they came from, with "Select image format" (the user's
// formats) and "Save image format" (keeps the values under a new name). "Full size" disables the rest;
// clicking the format's name selects a format too. A size or quality changed by hand no longer is
// the named format's.
//
// The two commands open their windows without waiting for them, so a caller (or a test) can answer
// them: FormatChooser() and FormatEditor() are the open windows.

#include "store/application_settings.h"
#include "store/export_settings.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QSlider;
class QToolButton;
class TFrmEditFormat;
class TfrmFormatChooser;

class TFrameImageFormat : public QWidget {
  Q_OBJECT
 public:
  static inline const QString NoFormatText = QStringLiteral("[select a format]");

  // The user's formats are read from and saved to settings.
  explicit TFrameImageFormat(TApplicationSettings& settings, QWidget* parent = nullptr);

  // Name empty: no named format.
  void ShowValues(const TFormatObject& values);
  TFormatObject Values() const;
  // Sets the quality as the program's own choice, keeping the format's name.
  void SetQuality(int quality);

  // "Select image format": the format chooser; its OK takes the chosen format.
  void SelectImageFormat();
  // "Save image format": the format editor on the values shown; its OK adds the format to the
  // user's list, saves the settings and names the values after it.
  void SaveImageFormat();
  // Takes size, quality, full size and the name of format.
  void ApplyFormat(const TFormatObject& format);

  TfrmFormatChooser* FormatChooser() const;
  TFrmEditFormat* FormatEditor() const;

 signals:
  void FullSizeToggled(bool on);

 private:
  bool StoreFormat(const TFormatObject& format);
  void ShowFormatName();
  void ValueEdited();
  void UpdateEnabled();

  TApplicationSettings& fSettings;
  QString fFormatName;
  bool fShowing = false;
  QCheckBox* fFullSize = nullptr;
  QWidget* fOthers = nullptr;  // everything "Full size" disables
  QSlider* fSize = nullptr;
  QSlider* fQuality = nullptr;
  QToolButton* fName = nullptr;
  QPointer<TfrmFormatChooser> fChooser;
  QPointer<TFrmEditFormat> fEditor;
};
