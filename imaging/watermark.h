#pragma once
// Watermarks drawn into exported pictures: a text and a picture (a logo), each placed on a 3 by 3
// grid with margins and drawn with its own opacity; the text first, so a logo covers it where they
// overlap. The settings object that keeps these values in the archive's settings hands them over as
// a TWatermarkStyle.
//
// Threads: Apply only reads the controller, so once SetStyle has run, pictures of several exports may
// be watermarked on worker threads at the same time.

#include "store/watermark_settings.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

struct TWatermarkStyle {
  QString ImageFile;       // the logo; a path that does not exist leaves the logo out
  int ImageAlignment = 0;  // 0..8: row = alignment / 3 (top, centre, bottom), column = alignment % 3
  int ImageHorizontalMargin = 10;
  int ImageVerticalMargin = 10;
  int ImageOpacity = 50;      // alpha 0 (transparent) .. 255 (opaque)
  int ImageSizePercent = 10;  // the logo's longer side against the picture's longer side
  int TextAlignment = 0;
  int TextHorizontalMargin = 10;
  int TextVerticalMargin = 10;
  int TextOpacity = 50;
  QFont TextFont = QFont(QStringLiteral("arial"), 10);
  QColor TextColor = Qt::white;
};

// A font as the settings file keeps one: its name, size in points and styles.
QFont SettingsFont(const QString& name, int points, TFontStyles styles);

// The style the settings file keeps: the font from its name, size and styles, the colour from the
// stored colour value.
TWatermarkStyle WatermarkStyleOf(const TWatermarkValues& values);

// Where an item of size goes on a picture of area with the margins: top/centre/bottom row and
// left/centre/right column of alignment.
QRect WatermarkPlacement(const QSize& area, const QSize& size, int alignment, int horizontalMargin, int verticalMargin);

class TWatermarkController {
 public:
  // Takes the style and loads the logo when its path differs from the one loaded last. A path that
  // does not exist, or a file that is no picture, leaves no logo.
  void SetStyle(const TWatermarkStyle& style);
  const TWatermarkStyle& Style() const { return fStyle; }
  // The logo as loaded (premultiplied ARGB); null when there is none.
  const QImage& Logo() const { return fLogo; }

  // Draws the asked watermarks into image: the text (placeholders already filled in by the caller)
  // and the logo, scaled so that its longer side is ImageSizePercent of the picture's.
  void Apply(QImage& image, bool applyText, const QString& text, bool applyImage) const;

 private:
  TWatermarkStyle fStyle;
  QString fLoadedFile;
  QImage fLogo;
};
