/*
 * Places and draws the watermarks of exported pictures. WatermarkStyleOf turns stored settings
 * into a TWatermarkStyle, and the controller's SetStyle keeps that style and loads the logo file
 * once per path. Apply then draws the text and the logo into each picture, placing both with
 * WatermarkPlacement. The logo is held as premultiplied ARGB between calls, so SetStyle must run
 * before Apply for a logo to appear; Apply only reads the controller's fields.
 */
#include "imaging/watermark.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>

QRect WatermarkPlacement(const QSize& area, const QSize& size, int alignment, int horizontalMargin,
                         int verticalMargin) {
  // Alignments out of range are clamped first, so 9 or more means bottom-right and a negative one
  // top-left. Example: alignment 5 gives row 1, column 2, so an item of 100x20 on 800x600 with
  // margins of 10 lands at x = 800-100-10 = 690 and y = lround(580/2) = 290; a centred row or
  // column ignores its margin.
  const int row = std::clamp(alignment, 0, 8) / 3, column = std::clamp(alignment, 0, 8) % 3;
  const int x = column == 0   ? horizontalMargin
                : column == 1 ? int(std::lround((area.width() - size.width()) / 2.0))
                              : area.width() - size.width() - horizontalMargin;
  const int y = row == 0   ? verticalMargin
                : row == 1 ? int(std::lround((area.height() - size.height()) / 2.0))
                           : area.height() - size.height() - verticalMargin;
  return QRect(QPoint(x, y), size);
}

QFont SettingsFont(const QString& name, int points, TFontStyles styles) {
  QFont font(name, points);
  font.setBold(styles.test(fsBold));
  font.setItalic(styles.test(fsItalic));
  font.setUnderline(styles.test(fsUnderline));
  font.setStrikeOut(styles.test(fsStrikeOut));
  return font;
}

TWatermarkStyle WatermarkStyleOf(const TWatermarkValues& values) {
  TWatermarkStyle style;
  style.ImageFile = values.ImageWatermark;
  style.ImageAlignment = values.ImageAlignment;
  style.ImageHorizontalMargin = values.ImageHorizontalMargin;
  style.ImageVerticalMargin = values.ImageVerticalMargin;
  style.ImageOpacity = values.ImageOpacity;
  style.ImageSizePercent = values.ImageSizePerc;
  style.TextAlignment = values.TextAlignment;
  style.TextHorizontalMargin = values.TextHorizontalMargin;
  style.TextVerticalMargin = values.TextVerticalMargin;
  style.TextOpacity = values.TextOpacity;
  style.TextFont = SettingsFont(values.TextFontName, values.TextFontSize, values.TextFontStyle);
  style.TextColor = ColorToQColor(values.TextFontColor);
  return style;
}

void TWatermarkController::SetStyle(const TWatermarkStyle& style) {
  fStyle = style;
  // The file is checked before the paths are compared, so a logo whose file has vanished is
  // dropped even when the path is unchanged.
  if (!QFileInfo(style.ImageFile).isFile()) {
    // A logo that is gone must not stay on the pictures from the last one loaded.
    fLogo = QImage();
    fLoadedFile.clear();
    return;
  }
  if (style.ImageFile == fLoadedFile) return;
  fLoadedFile = style.ImageFile;
  QImageReader reader(style.ImageFile);
  // The logo's pixels are used as stored; no EXIF orientation in the file is applied.
  reader.setAutoTransform(false);
  const QImage logo = reader.read();
  // PNG transparency (a transparent colour or an alpha channel) comes through the reader as alpha.
  fLogo = logo.isNull() || logo.width() <= 0 || logo.height() <= 0
              ? QImage()
              : logo.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void TWatermarkController::Apply(QImage& image, bool applyText, const QString& text, bool applyImage) const {
  if (image.isNull() || (!applyText && !applyImage)) return;
  const bool drawText = applyText && !text.isEmpty();
  const bool drawLogo = applyImage && !fLogo.isNull();
  if (!drawText && !drawLogo) return;
  // QPainter draws on a 32-bit copy, and a picture with alpha keeps it through premultiplied ARGB;
  // the copy is converted back to the caller's format at the end.
  QImage working = image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                           : image.convertToFormat(QImage::Format_RGB32);
  {
    QPainter painter(&working);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);  // the logo is stretched nearest-neighbour
    if (drawText) {
      QColor colour = fStyle.TextColor;
      // Text opacity is the pen colour's alpha (0..255), while the logo's opacity goes through
      // painter.setOpacity.
      colour.setAlpha(std::clamp(fStyle.TextOpacity, 0, 255));
      painter.setFont(fStyle.TextFont);
      painter.setPen(colour);
      const QFontMetrics metrics(fStyle.TextFont);
      const QSize size(metrics.horizontalAdvance(text), metrics.height());
      const QRect at = WatermarkPlacement(working.size(), size, fStyle.TextAlignment, fStyle.TextHorizontalMargin,
                                          fStyle.TextVerticalMargin);
      // drawText takes a baseline point, so adding the ascent puts the top of the text at the top
      // of the placed rectangle.
      painter.drawText(at.x(), at.y() + metrics.ascent(), text);
    }
    if (drawLogo) {
      const double longer = std::max(working.width(), working.height());
      const double logoLonger = std::max(fLogo.width(), fLogo.height());
      // The factor equals percent * pictureLonger / (100 * logoLonger). Example: a 2000x1000
      // picture, a 400x200 logo and 10 percent give 20 in the brackets and a factor of 0.5. The
      // logo becomes 200x100, whose longer side is 10% of 2000, and each side stays at least 1
      // pixel.
      const double factor = fStyle.ImageSizePercent / (logoLonger / longer * 100.0);
      const QSize size(std::max(1, int(std::lround(fLogo.width() * factor))),
                       std::max(1, int(std::lround(fLogo.height() * factor))));
      const QRect at = WatermarkPlacement(working.size(), size, fStyle.ImageAlignment, fStyle.ImageHorizontalMargin,
                                          fStyle.ImageVerticalMargin);
      painter.setOpacity(std::clamp(fStyle.ImageOpacity, 0, 255) / 255.0);
      painter.drawImage(at, fLogo.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
  }
  image = working.convertToFormat(image.format());
}
