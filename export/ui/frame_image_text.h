#pragma once
// The line of text drawn under exported pictures: a check box that turns it on, the text (the
// application's "copyrighttext" to start with), "©", and the font and alignment ("Left", "Center",
// "Right") buttons. Font and alignment are the program's own image-text settings: a change is stored
// and saved at once and holds for every export.

#include "imaging/save_image.h"
#include "store/application_settings.h"

#include <QFont>
#include <QWidget>

#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;

class TFrameImageText : public QWidget {
  Q_OBJECT
 public:
  // The font dialog on current; nothing when cancelled.
  using TChooseFont = std::function<std::optional<QFont>(QWidget* parent, const QFont& current)>;

  // caption names the check box ("Text", "Copyright text").
  TFrameImageText(TApplicationSettings& settings, const QString& caption, QWidget* parent = nullptr);

  bool UseText() const;
  void SetUseText(bool on);
  QString Text() const;
  void SetText(const QString& text);
  // The text when it is turned on, else empty.
  QString TextUsed() const;

  // "©": the text becomes the copyright sign.
  void SetCopyrightSign();
  // 0 left, 1 right, 2 centred, as the image routine reads it.
  void ChooseAlignment(int alignment);
  // The font, colour and alignment the text is drawn with, as the settings hold them now.
  TImageTextStyle Style() const;
  // The font dialog, then the chosen font is stored.
  void ChooseFont();
  void SetChooseFont(TChooseFont choose) { fChooseFont = std::move(choose); }

 private:
  QFont SettingsTextFont() const;
  void ShowFont();
  void SaveSettings(const QString& what);
  void UpdateEnabled();

  TApplicationSettings& fSettings;
  TChooseFont fChooseFont;
  QCheckBox* fUse = nullptr;
  QLineEdit* fText = nullptr;
  QWidget* fTools = nullptr;  // "©", font and alignment
  QPushButton* fFont = nullptr;
  QButtonGroup* fAlignment = nullptr;
};
