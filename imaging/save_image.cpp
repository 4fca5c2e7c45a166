#include "imaging/save_image.h"

#include "imaging/exif_block.h"
#include "imaging/foto_image.h"
#include "imaging/graphics_format_collection.h"
#include "imaging/watermark.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kDefaultSide = 50;
constexpr int kDefaultQuality = 60;
constexpr int kTextMargin = 5;

bool Fail(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}

// A mild sharpen after the smoothing resample: each channel moves away from its 3 x 3 neighbourhood
// mean by a tenth of the difference, which restores the edges that averaging softens.
QImage Sharpened(const QImage& source) {
  constexpr double kAmount = 0.10;
  const QImage in = source.convertToFormat(source.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  QImage out = in;
  const int w = in.width(), h = in.height();
  if (w < 3 || h < 3) return in;
  for (int y = 1; y < h - 1; ++y) {
    const auto* above = reinterpret_cast<const QRgb*>(in.constScanLine(y - 1));
    const auto* row = reinterpret_cast<const QRgb*>(in.constScanLine(y));
    const auto* below = reinterpret_cast<const QRgb*>(in.constScanLine(y + 1));
    auto* target = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 1; x < w - 1; ++x) {
      int sum[3] = {0, 0, 0};
      for (const QRgb* line : {above, row, below})
        for (int dx = -1; dx <= 1; ++dx) {
          const QRgb p = line[x + dx];
          sum[0] += qRed(p);
          sum[1] += qGreen(p);
          sum[2] += qBlue(p);
        }
      const QRgb p = row[x];
      const int channel[3] = {qRed(p), qGreen(p), qBlue(p)};
      int result[3];
      for (int c = 0; c < 3; ++c)
        result[c] = std::clamp(int(std::lround(channel[c] + kAmount * (channel[c] - sum[c] / 9.0))), 0, 255);
      target[x] = qRgba(result[0], result[1], result[2], qAlpha(p));
    }
  }
  return out;
}

void DrawImageText(QImage& image, const QString& text, const TImageTextStyle& style) {
  QPainter painter(&image);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(style.Font);
  painter.setPen(style.Color);
  const QFontMetrics metrics(style.Font);
  const int width = metrics.horizontalAdvance(text);
  const int x = style.Alignment == 0   ? kTextMargin
                : style.Alignment == 1 ? image.width() - width - kTextMargin
                                       : int(std::lround((image.width() - width) / 2.0));
  // The text's bottom (its descent included) 5 pixels above the picture's bottom edge.
  painter.drawText(x, image.height() - kTextMargin - metrics.descent(), text);
}

// Qt's writer name for a target extension; empty for one the routine does not write.
QByteArray WriterFormat(const QString& extension) {
  if (extension == QLatin1String(".jpg") || extension == QLatin1String(".jpeg")) return "jpeg";
  if (extension == QLatin1String(".png")) return "png";
  if (extension == QLatin1String(".tif") || extension == QLatin1String(".tiff")) return "tiff";
  if (extension == QLatin1String(".bmp")) return "bmp";
  return {};
}

// The source's metadata in the written JPEG with the new pixel dimensions.
bool CarryExif(const QString& source, const QString& target, const QSize& size) {
  TExifBlock block;
  if (!block.Open(source)) return false;
  if (block.IsEmpty()) return true;
  const bool ok = block.SetPixelDimensions(size);
  // The embedded thumbnail showed the old picture; it goes rather than disagree with the new one.
  block.RemoveThumbnail();
  return ok && block.SaveTo(target);
}

// The photo's description, keywords and photographer in the written file. A picture that takes no
// metadata keeps what it has: the description is a courtesy to the receiver, not the picture.
void WriteDescription(const QString& target, const TSaveImageOptions& options) {
  if (options.Description.isEmpty() && options.Keywords.isEmpty() && options.Creator.isEmpty()) return;
  TExifBlock block;
  if (!block.Open(target)) return;
  block.SetTag(QStringLiteral("Iptc.Envelope.CharacterSet"), QStringLiteral("\x1b%G"));  // UTF-8
  if (!options.Description.isEmpty()) {
    block.SetTag(QStringLiteral("Xmp.dc.description"), QStringLiteral("lang=x-default ") + options.Description);
    block.SetTag(QStringLiteral("Iptc.Application2.Caption"), options.Description);
  }
  if (!options.Creator.isEmpty()) {
    block.SetTag(QStringLiteral("Xmp.dc.creator"), options.Creator);
    block.SetTag(QStringLiteral("Iptc.Application2.Byline"), options.Creator);
  }
  for (const QString& keyword : options.Keywords) {
    block.AddTag(QStringLiteral("Xmp.dc.subject"), keyword);
    block.AddTag(QStringLiteral("Iptc.Application2.Keywords"), keyword);
  }
  block.Save();
}

}  // namespace

int SaveImageSide(int size) {
  return size > 0 ? size : kDefaultSide;
}

QSize ScaledToSide(const QSize& size, int side) {
  if (size.isEmpty()) return {};
  if (size.height() < size.width())
    return QSize(side, std::max(1, int(std::lround(double(size.height()) * side / size.width()))));
  return QSize(std::max(1, int(std::lround(double(size.width()) * side / size.height()))), side);
}

namespace {

// The full-size copy that changes nothing in the picture: no scaling, text or watermark, and the
// source's own format.
bool IsPlainCopy(const QString& source, const TSaveImageTarget& target) {
  const TSaveImageOptions& o = target.Options;
  return o.FullSize && o.ImageText.isEmpty() && !o.WatermarkText && !o.WatermarkImage &&
         TGraphicsFormatCollection::ExtOf(source) == TGraphicsFormatCollection::ExtOf(target.Path);
}

bool CopyPlain(const QString& source, const TSaveImageTarget& target, QString* error) {
  const QString& path = target.Path;
  if (QFileInfo::exists(path) && !QFile::remove(path))
    return Fail(error, QStringLiteral("cannot replace %1").arg(path));
  if (!QFile::copy(source, path)) return Fail(error, QStringLiteral("cannot copy %1 to %2").arg(source, path));
  // The copy is writable even when the source was not; its pixels stay untouched.
  QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
  const QByteArray copied = WriterFormat(TGraphicsFormatCollection::ExtOf(path));
  if (copied == "jpeg" || copied == "tiff") WriteDescription(path, target.Options);
  return true;
}

// One target drawn from the decoded picture; source is empty for a picture that has no file.
bool Render(const QString& source, const QImage& decoded, const TSaveImageTarget& target, QString* error) {
  const TSaveImageOptions& options = target.Options;
  const QString sourceExt = source.isEmpty() ? QString() : TGraphicsFormatCollection::ExtOf(source);
  const QString targetExt = TGraphicsFormatCollection::ExtOf(target.Path);
  const QByteArray format =
      WriterFormat(sourceExt == targetExt && !WriterFormat(sourceExt).isEmpty() ? sourceExt : targetExt);
  if (format.isEmpty())
    return Fail(error, QStringLiteral("%1: no picture format for \"%2\"").arg(target.Path, targetExt));
  QImage image = decoded;
  if (!options.FullSize) {
    const int side = SaveImageSide(options.Size);
    image = Sharpened(image.scaled(ScaledToSide(image.size(), side), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  }
  if (!options.ImageText.isEmpty()) DrawImageText(image, options.ImageText, options.TextStyle);
  if ((options.WatermarkText || options.WatermarkImage) && options.Watermarks)
    options.Watermarks->Apply(image, options.WatermarkText, options.WatermarkTextValue, options.WatermarkImage);

  const int quality = options.Quality > 0 ? std::min(options.Quality, 100) : kDefaultQuality;
  if (!SavePicture(image, target.Path, format, quality, error)) return false;
  const bool jpegToJpeg = format == "jpeg" && WriterFormat(sourceExt) == "jpeg";
  if (options.KeepExif && jpegToJpeg && !CarryExif(source, target.Path, image.size())) {
    // The picture matters more than its metadata: written again without it.
    if (!SavePicture(image, target.Path, format, quality, error)) return false;
  }
  if (format == "jpeg" || format == "tiff") WriteDescription(target.Path, options);
  return true;
}

}  // namespace

bool SaveImage(const QString& source, const QString& target, const TSaveImageOptions& options, QString* error) {
  return SaveImages(source, {{target, options}}, error);
}

bool SaveImage(const QImage& image, const QString& target, const TSaveImageOptions& options, QString* error) {
  if (image.isNull()) return Fail(error, QStringLiteral("%1: there is no picture to write").arg(target));
  if (!QDir().mkpath(QFileInfo(target).absolutePath()))
    return Fail(error, QStringLiteral("cannot make the folder of %1").arg(target));
  return Render(QString(), image, {target, options}, error);
}

bool SaveImages(const QString& source, const std::vector<TSaveImageTarget>& targets, QString* error) {
  for (const TSaveImageTarget& target : targets)
    if (!QDir().mkpath(QFileInfo(target.Path).absolutePath()))
      return Fail(error, QStringLiteral("cannot make the folder of %1").arg(target.Path));
  if (!QFileInfo(source).isFile()) return Fail(error, QStringLiteral("%1 not found").arg(source));

  // Decoded once, at the largest size any target asks (0: full size).
  int side = -1;
  for (const TSaveImageTarget& target : targets) {
    if (IsPlainCopy(source, target)) continue;
    const int wanted = target.Options.FullSize ? 0 : SaveImageSide(target.Options.Size);
    side = side < 0 ? wanted : (side == 0 || wanted == 0 ? 0 : std::max(side, wanted));
  }
  QImage decoded;
  if (side >= 0) {
    QString readError;
    decoded = ReadPictureFor(source, side, nullptr, &readError);
    if (decoded.isNull()) return Fail(error, QStringLiteral("%1: %2").arg(source, readError));
  }
  for (const TSaveImageTarget& target : targets) {
    const bool ok =
        IsPlainCopy(source, target) ? CopyPlain(source, target, error) : Render(source, decoded, target, error);
    if (!ok) return false;
  }
  return true;
}
