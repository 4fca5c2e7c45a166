#include "imaging/foto_image.h"

#include "imaging/exif_block.h"
#include "common/log.h"
#include "common/vx_files.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTransform>
#include <QtEndian>

#include <turbojpeg.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <vector>

namespace {

const QString kWhere = QStringLiteral("TransformImageFile");

// JPEG quality for a rewritten file whose own quality cannot be read.
constexpr int kDefaultJpegQuality = 95;
// The EXIF thumbnail made anew after a transform: the usual 160 x 120 box.
const QSize kExifThumbnailBox(160, 120);
constexpr int kExifThumbnailQuality = 85;
// jpegtran on a very large file still takes seconds; a hung one must not hold the caller forever.
constexpr int kJpegtranLimitMs = 60000;

// Qt refuses to decode images above 128 MiB; a 50-megapixel camera file needs 200 MiB as 32-bit
// pixels. Raised once for the process.
void AllowLargeImages() {
  static std::once_flag once;
  std::call_once(once, [] {
    const int limit = QImageReader::allocationLimit();
    if (limit > 0 && limit < 1024) QImageReader::setAllocationLimit(1024);
  });
}

// The file's pixels as stored: content decides the format, EXIF orientation is not applied.
QImage ReadStored(const QString& file, QByteArray* format = nullptr, QString* error = nullptr) {
  if (file.isEmpty()) return {};
  AllowLargeImages();
  QImageReader reader(file);
  reader.setDecideFormatFromContent(true);
  reader.setAutoTransform(false);
  if (format) *format = reader.format();  // known only before the read
  QImage image = reader.read();
  if (error && image.isNull()) *error = reader.errorString();
  return image;
}

QImage OnWhite(const QImage& image) {
  if (!image.hasAlphaChannel()) return image.convertToFormat(QImage::Format_RGB32);
  QImage out(image.size(), QImage::Format_RGB32);
  out.fill(Qt::white);
  QPainter painter(&out);
  painter.drawImage(0, 0, image);
  return out;
}

QByteArray EncodeJpeg(const QImage& image, int quality) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly)) return {};
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(quality);
  if (!writer.write(image)) return {};
  return bytes;
}

quint32 Le32(const QByteArray& data, int at) {
  return qFromLittleEndian<quint32>(data.constData() + at);
}
quint16 Le16(const QByteArray& data, int at) {
  return qFromLittleEndian<quint16>(data.constData() + at);
}

// A bare device-independent bitmap (as the clipboard and old archives keep it) with the 14-byte
// file header put in front, so the BMP reader takes it. Empty when it does not look like one.
QByteArray WithBitmapFileHeader(const QByteArray& dib) {
  if (dib.size() < 16) return {};
  const quint32 headerSize = Le32(dib, 0);
  static const quint32 known[] = {12, 40, 52, 56, 64, 108, 124};
  if (std::find(std::begin(known), std::end(known), headerSize) == std::end(known)) return {};
  if (dib.size() < int(headerSize)) return {};
  quint32 palette = 0;
  quint32 masks = 0;
  if (headerSize == 12) {
    const quint16 bits = Le16(dib, 10);
    if (bits <= 8) palette = (1u << bits) * 3;
  } else {
    const quint16 bits = Le16(dib, 14);
    const quint32 compression = Le32(dib, 16);
    const quint32 used = Le32(dib, 32);
    if (used > 0)
      palette = used * 4;
    else if (bits <= 8)
      palette = (1u << bits) * 4;
    if (headerSize == 40 && compression == 3) masks = 12;  // BI_BITFIELDS
    if (headerSize == 40 && compression == 6) masks = 16;  // BI_ALPHABITFIELDS
  }
  QByteArray file(14, '\0');
  file[0] = 'B';
  file[1] = 'M';
  qToLittleEndian<quint32>(quint32(14 + dib.size()), file.data() + 2);
  qToLittleEndian<quint32>(14 + headerSize + masks + palette, file.data() + 10);
  return file + dib;
}

// --- JPEG quality -------------------------------------------------------------------------------

// libjpeg's luminance table (natural order) and the zig-zag order tables are stored in.
constexpr std::array<int, 64> kStdLuminance = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                               14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                               18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                               49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr std::array<int, 64> kNaturalOrder = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                               12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                               35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                               58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

int QualityOfTable(const std::array<int, 64>& table, int maxValue) {
  int best = 0;
  long bestDistance = -1;
  for (int q = 1; q <= 100; ++q) {
    const long scale = q < 50 ? 5000 / q : 200 - 2 * q;
    long distance = 0;
    for (int i = 0; i < 64; ++i) {
      const long value = std::clamp((kStdLuminance[i] * scale + 50) / 100, 1L, long(maxValue));
      distance += std::labs(value - table[i]);
    }
    // Ties go to the higher quality.
    if (bestDistance < 0 || distance <= bestDistance) {
      best = q;
      bestDistance = distance;
    }
  }
  return best;
}

bool ReadExactly(QIODevice& device, char* data, qint64 size) {
  return device.read(data, size) == size;
}

// --- transforms ---------------------------------------------------------------------------------

using Curve = std::function<double(double)>;  // on channel values scaled to 0..1

template <typename T>
std::vector<T> CurveTable(const Curve& curve, int maxValue) {
  std::vector<T> table(maxValue + 1);
  for (int i = 0; i <= maxValue; ++i)
    table[i] = T(std::lround(std::clamp(curve(double(i) / maxValue), 0.0, 1.0) * maxValue));
  return table;
}

// Applies curve to the colour channels, keeping the image's depth (16-bit stays 16-bit, grey
// stays grey, a palette image changes its palette) and leaving alpha alone.
QImage ApplyCurve(const QImage& source, const Curve& curve) {
  const QImage::Format format = source.format();
  if (format == QImage::Format_Indexed8 || format == QImage::Format_Mono || format == QImage::Format_MonoLSB) {
    const auto t = CurveTable<int>(curve, 255);
    QImage out = source;
    QList<QRgb> colours = out.colorTable();
    for (QRgb& c : colours) c = qRgba(t[qRed(c)], t[qGreen(c)], t[qBlue(c)], qAlpha(c));
    out.setColorTable(colours);
    return out;
  }
  if (format == QImage::Format_Grayscale8) {
    const auto t = CurveTable<uchar>(curve, 255);
    QImage out = source;
    for (int y = 0; y < out.height(); ++y) {
      uchar* line = out.scanLine(y);
      for (int x = 0; x < out.width(); ++x) line[x] = t[line[x]];
    }
    return out;
  }
  if (format == QImage::Format_Grayscale16) {
    const auto t = CurveTable<quint16>(curve, 65535);
    QImage out = source;
    for (int y = 0; y < out.height(); ++y) {
      auto* line = reinterpret_cast<quint16*>(out.scanLine(y));
      for (int x = 0; x < out.width(); ++x) line[x] = t[line[x]];
    }
    return out;
  }
  if (source.depth() > 32) {
    const auto t = CurveTable<quint16>(curve, 65535);
    QImage out = source.convertToFormat(source.hasAlphaChannel() ? QImage::Format_RGBA64 : QImage::Format_RGBX64);
    for (int y = 0; y < out.height(); ++y) {
      auto* line = reinterpret_cast<QRgba64*>(out.scanLine(y));
      for (int x = 0; x < out.width(); ++x) {
        QRgba64& p = line[x];
        p = QRgba64::fromRgba64(t[p.red()], t[p.green()], t[p.blue()], p.alpha());
      }
    }
    return out;
  }
  const auto t = CurveTable<int>(curve, 255);
  QImage out = source.convertToFormat(source.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const QRgb p = line[x];
      line[x] = qRgba(t[qRed(p)], t[qGreen(p)], t[qBlue(p)], qAlpha(p));
    }
  }
  return out;
}

bool IsRotation(int code) {
  return code == itRotate90 || code == itRotate180 || code == itRotate270;
}

bool ChangesGeometry(int code) {
  return code == itCrop || IsRotation(code);
}

QSize SizeAfter(const QSize& size, int code) {
  return code == itRotate90 || code == itRotate270 ? size.transposed() : size;
}

// Rotations and flips done on the JPEG's compressed blocks lose nothing, where decoding and
// encoding again would cost quality at every turn. "-perfect" makes jpegtran fail, instead of
// leaving an untransformed edge strip, when the size is not a whole number of blocks; the caller
// then decodes. An argument list, not a command line: file names pass as they are.
bool LosslessJpegTransform(const QString& source, int code, const QString& target) {
  static const QString program = QStandardPaths::findExecutable(QStringLiteral("jpegtran"));
  if (program.isEmpty()) return false;
  QStringList arguments{"-copy", "all", "-perfect"};
  switch (code) {
    case itRotate90:
      arguments << "-rotate"
                << "90";
      break;
    case itRotate180:
      arguments << "-rotate"
                << "180";
      break;
    case itRotate270:
      arguments << "-rotate"
                << "270";
      break;
    case itFlipVertical:
      arguments << "-flip"
                << "vertical";
      break;
    case itFlipHorizontal:
      arguments << "-flip"
                << "horizontal";
      break;
    default:
      return false;
  }
  arguments << "-outfile" << target << source;
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  if (!process.waitForStarted(kJpegtranLimitMs)) return false;
  if (!process.waitForFinished(kJpegtranLimitMs)) {
    process.kill();
    process.waitForFinished();
    Log(kWhere, QStringLiteral("jpegtran took too long on %1").arg(source));
    return false;
  }
  return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QByteArray ExifThumbnailJpeg(const QImage& image) {
  const QImage small = image.scaled(kExifThumbnailBox, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  return EncodeJpeg(OnWhite(small), kExifThumbnailQuality);
}

// Brings the metadata in line with the transformed pixels. thumbnailSource gives the new image
// (only asked for when an EXIF thumbnail must be made).
bool AdjustMetadata(TExifBlock& block, int code, const QSize& newSize, bool isJpeg,
                    const std::function<QImage()>& thumbnailSource) {
  bool ok = true;
  // After a turn the pixels stand the way they are meant to be seen.
  if (IsRotation(code)) ok = block.SetUpright();
  if (ChangesGeometry(code)) ok = ok && block.SetPixelDimensions(newSize);
  // Every code changes the pixels, so an EXIF thumbnail no longer shows the picture. A JPEG gets
  // a new one; elsewhere (TIFF keeps it as a second page) it is dropped.
  if (ok && block.HasThumbnail()) {
    if (isJpeg) {
      const QByteArray jpeg = ExifThumbnailJpeg(thumbnailSource());
      ok = !jpeg.isEmpty() && block.SetThumbnail(jpeg);
    } else {
      block.RemoveThumbnail();
    }
  }
  return ok;
}

// A temporary file beside path (same folder, so the final rename stays on one volume), hidden
// and with an extension no image scan takes up. Closed; removed again unless kept.
std::unique_ptr<QTemporaryFile> TemporaryBeside(const QString& path) {
  const QFileInfo info(path);
  auto file = std::make_unique<QTemporaryFile>(
      info.dir().filePath(QLatin1Char('.') + info.fileName() + QStringLiteral(".XXXXXX.tmp")));
  if (!file->open()) return nullptr;
  file->close();
  return file;
}

bool ReplaceFile(const QString& from, const QString& to) {
  std::error_code error;
  std::filesystem::rename(std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()),
                          error);
  if (error)
    Log(kWhere, QStringLiteral("Error: cannot replace %1: %2").arg(to, QString::fromStdString(error.message())));
  return !error;
}

bool Fail(const QString& message) {
  Log(kWhere, QStringLiteral("Error: ") + message);
  return false;
}

// --- JPEG thumbnails ----------------------------------------------------------------------------

// JPEG data: the start-of-image marker followed by another marker.
bool IsJpegData(const QByteArray& head) {
  return head.size() >= 3 && uchar(head[0]) == 0xFF && uchar(head[1]) == 0xD8 && uchar(head[2]) == 0xFF;
}

// The smallest of libjpeg-turbo's DCT scales (1/8, 1/4, 3/8, ...; never an enlarging one) that
// keeps at least longerSide pixels on the longer side, so that the sampling afterwards still picks
// pixels and never invents them. 1/1 for images smaller than that.
tjscalingfactor DctScale(int width, int height, int longerSide) {
  int count = 0;
  const tjscalingfactor* factors = tjGetScalingFactors(&count);
  tjscalingfactor best{1, 1};
  for (int i = 0; factors && i < count; ++i) {
    const tjscalingfactor f = factors[i];
    if (f.num > f.denom || std::max(TJSCALED(width, f), TJSCALED(height, f)) < longerSide) continue;
    if (qint64(f.num) * best.denom < qint64(best.num) * f.denom) best = f;
  }
  return best;
}

// The ICC profile a JPEG carries in its APP2 "ICC_PROFILE" segments, joined in their sequence
// order; empty without one or when a segment is missing. turbojpeg does not read it, and the
// thumbnail keeps the colour space that Qt's decoder gives the whole image.
QByteArray JpegIccProfile(const QByteArray& jpeg) {
  static const QByteArray kTag("ICC_PROFILE\0", 12);
  constexpr qsizetype kChunkHead = 14;  // the tag, the sequence number (from 1) and the count
  std::vector<QByteArray> chunks;
  qsizetype at = 2;
  while (at + 4 <= jpeg.size() && uchar(jpeg[at]) == 0xFF) {
    const uchar marker = uchar(jpeg[at + 1]);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) break;  // the headers end where the scan starts
    const qsizetype length = uchar(jpeg[at + 2]) << 8 | uchar(jpeg[at + 3]);
    if (length < 2 || at + 2 + length > jpeg.size()) return {};
    if (marker == 0xE2 && length >= 2 + kChunkHead && jpeg.mid(at + 4, kTag.size()) == kTag) {
      const int sequence = uchar(jpeg[at + 4 + 12]);
      const int count = uchar(jpeg[at + 4 + 13]);
      if (chunks.empty()) chunks.resize(count);
      if (count != int(chunks.size()) || sequence < 1 || sequence > count || !chunks[sequence - 1].isNull()) return {};
      chunks[sequence - 1] = jpeg.mid(at + 4 + kChunkHead, length - 2 - kChunkHead);
    }
    at += 2 + length;
  }
  QByteArray profile;
  for (const QByteArray& chunk : chunks) {
    if (chunk.isNull()) return {};
    profile += chunk;
  }
  return profile;
}

struct TTjDestroy {
  void operator()(void* handle) const { tjDestroy(handle); }
};

// The JPEG decoded by libjpeg-turbo at the DCT scale for longerSide, with its full size in fullSize.
// A decode of 1/8 of the width and height skips most of the inverse DCT and all of the full-size
// colour conversion, which is where a full decode spends its time. Null when turbojpeg refuses
// the data (CMYK, odd ones) or reports anything at all; damage then holds a warning's text, which
// means damaged data. One handle per call: the function runs on worker threads.
QImage DecodeJpegScaled(const QByteArray& jpeg, int longerSide, QSize* fullSize, QString* damage) {
  const std::unique_ptr<void, TTjDestroy> handle(tjInitDecompress());
  if (!handle) return {};
  const auto* data = reinterpret_cast<const unsigned char*>(jpeg.constData());
  const auto size = static_cast<unsigned long>(jpeg.size());
  const auto failed = [&] {
    // A fatal error that follows a warning is reported as a warning too, so a warning cannot tell
    // a complete picture from a broken one: either way the caller decodes the file again.
    if (tjGetErrorCode(handle.get()) == TJERR_WARNING) *damage = QString::fromLocal8Bit(tjGetErrorStr2(handle.get()));
    return QImage();
  };
  // A tables-only stream passes the header read without a size.
  int width = 0, height = 0, subsampling = 0, colourspace = 0;
  if (tjDecompressHeader3(handle.get(), data, size, &width, &height, &subsampling, &colourspace) != 0) return failed();
  if (width <= 0 || height <= 0) return {};
  const tjscalingfactor scale = DctScale(width, height, longerSide);
  QImage image(TJSCALED(width, scale), TJSCALED(height, scale), QImage::Format_RGB32);
  if (image.isNull()) return {};
  // Format_RGB32 is 0xffRRGGBB in the machine's byte order; turbojpeg sets the X byte to 0xff.
  constexpr int kPixelFormat = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? TJPF_BGRX : TJPF_XRGB;
  if (tjDecompress2(handle.get(), data, size, image.bits(), image.width(), int(image.bytesPerLine()), image.height(),
                    kPixelFormat, 0) != 0)
    return failed();
  const QByteArray icc = JpegIccProfile(jpeg);
  if (!icc.isEmpty()) image.setColorSpace(QColorSpace::fromIccProfile(icc));
  *fullSize = QSize(width, height);
  return image;
}

}  // namespace

// --- thumbnails ---------------------------------------------------------------------------------

QSize ThumbnailSize(const QSize& imageSize) {
  if (imageSize.isEmpty()) return {};
  const qint64 longer = std::max(imageSize.width(), imageSize.height());
  const qint64 shorter = std::min(imageSize.width(), imageSize.height());
  const int other = int(std::max<qint64>(1, (shorter * kThumbnailSide * 2 + longer) / (2 * longer)));
  return imageSize.width() >= imageSize.height() ? QSize(kThumbnailSide, other) : QSize(other, kThumbnailSide);
}

QImage MakeThumbnail(const QString& imageFile, QString* problem) {
  QString damage;
  QFile file(imageFile);
  if (!imageFile.isEmpty() && file.open(QIODevice::ReadOnly) && IsJpegData(file.peek(3))) {
    QSize fullSize;
    const QImage reduced = DecodeJpegScaled(file.readAll(), kThumbnailSide, &fullSize, &damage);
    if (!reduced.isNull()) {
      if (problem) problem->clear();
      return reduced.scaled(ThumbnailSize(fullSize), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
  }
  file.close();
  // Everything else, and JPEGs that turbojpeg refuses or finds damaged: the whole image through
  // Qt's readers, which also give what is left of a damaged JPEG.
  QString error;
  const QImage image = ReadStored(imageFile, nullptr, &error);
  if (problem) {
    *problem = damage;
    if (image.isNull() && problem->isEmpty())
      *problem = error.isEmpty() ? QStringLiteral("no picture could be read") : error;
  }
  if (image.isNull()) return {};
  // Sampling first and compositing after give the same pixels, and the composite is then small.
  return OnWhite(image.scaled(ThumbnailSize(image.size()), Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

QByteArray ThumbnailToJpeg(const QImage& thumbnail) {
  if (thumbnail.isNull()) return {};
  return EncodeJpeg(thumbnail, 100);
}

QImage ReadPictureFor(const QString& file, int longerSide, QSize* fullSize, QString* error) {
  QFile in(file);
  if (longerSide > 0 && !file.isEmpty() && in.open(QIODevice::ReadOnly) && IsJpegData(in.peek(3))) {
    QString damage;
    QSize size;
    const QImage reduced = DecodeJpegScaled(in.readAll(), longerSide, &size, &damage);
    if (!reduced.isNull()) {
      if (fullSize) *fullSize = size;
      return reduced;
    }
  }
  in.close();
  QString readError;
  const QImage image = ReadStored(file, nullptr, &readError);
  if (fullSize) *fullSize = image.size();
  if (error && image.isNull()) *error = readError.isEmpty() ? QStringLiteral("no picture could be read") : readError;
  return image;
}

bool SavePicture(const QImage& image, const QString& path, const QByteArray& format, int quality, QString* error) {
  const auto fail = [&](const QString& why) {
    if (error) *error = QStringLiteral("cannot write %1: %2").arg(path, why);
    return false;
  };
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return fail(file.errorString());
  QImageWriter writer(&file, format);
  if (format == "jpeg") writer.setQuality(qBound(1, quality, 100));
  // JPEG and BMP have no transparency: what is transparent shows the white it would be printed on.
  const bool opaque = format == "jpeg" || format == "bmp";
  if (!writer.write(opaque && image.hasAlphaChannel() ? OnWhite(image) : image)) {
    file.cancelWriting();
    return fail(writer.errorString());
  }
  if (!file.commit()) return fail(file.errorString());
  return true;
}

QImage ThumbnailFromBlob(const QByteArray& blob) {
  if (blob.isEmpty()) return {};
  QImage image;
  if (image.loadFromData(blob, "jpeg")) return image;
  if (blob.startsWith("BM") && image.loadFromData(blob, "bmp")) return image;
  const QByteArray file = WithBitmapFileHeader(blob);
  if (!file.isEmpty() && image.loadFromData(file, "bmp")) return image;
  return {};
}

// --- JPEG quality -------------------------------------------------------------------------------

int EstimateJpegQuality(QIODevice& jpeg) {
  uchar head[2];
  if (!ReadExactly(jpeg, reinterpret_cast<char*>(head), 2) || head[0] != 0xFF || head[1] != 0xD8) return 0;
  for (;;) {
    uchar marker = 0;
    do {  // markers may be padded with any number of 0xFF
      if (!ReadExactly(jpeg, reinterpret_cast<char*>(&marker), 1)) return 0;
    } while (marker == 0xFF);
    if (marker == 0xD9 || marker == 0xDA) return 0;  // tables come before the scan
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    uchar length[2];
    if (!ReadExactly(jpeg, reinterpret_cast<char*>(length), 2)) return 0;
    const int size = (length[0] << 8 | length[1]) - 2;
    if (size < 0) return 0;
    const QByteArray segment = jpeg.read(size);
    if (segment.size() != size) return 0;
    if (marker != 0xDB) continue;
    for (int at = 0; at < size;) {
      const int precision = uchar(segment[at]) >> 4;
      const int id = uchar(segment[at]) & 0x0F;
      const int entry = precision ? 2 : 1;
      if (at + 1 + 64 * entry > size) return 0;
      if (id == 0) {
        std::array<int, 64> table{};
        for (int k = 0; k < 64; ++k) {
          const int p = at + 1 + k * entry;
          const int value = precision ? (uchar(segment[p]) << 8 | uchar(segment[p + 1])) : uchar(segment[p]);
          table[kNaturalOrder[k]] = value;
        }
        return QualityOfTable(table, precision ? 32767 : 255);
      }
      at += 1 + 64 * entry;
    }
  }
}

int EstimateJpegQuality(const QString& file) {
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) return 0;
  return EstimateJpegQuality(in);
}

// --- transforms ---------------------------------------------------------------------------------

QImage TransformImage(const QImage& image, int code, const QRect& crop) {
  if (image.isNull()) return {};
  switch (code) {
    case itNone:
      return image;
    case itCrop: {
      const QRect area = crop.normalized().intersected(image.rect());
      return area.isEmpty() ? QImage() : image.copy(area);
    }
    case itRotate90:
      return image.transformed(QTransform().rotate(90));
    case itRotate180:
      return image.transformed(QTransform().rotate(180));
    case itRotate270:
      return image.transformed(QTransform().rotate(270));
    case itBrightnessUp:
      return ApplyCurve(image, [](double v) { return v + kBrightnessStep; });
    case itBrightnessDown:
      return ApplyCurve(image, [](double v) { return v - kBrightnessStep; });
    case itContrastUp:
      return ApplyCurve(image, [](double v) { return (v - 0.5) * kContrastFactor + 0.5; });
    case itContrastDown:
      return ApplyCurve(image, [](double v) { return (v - 0.5) / kContrastFactor + 0.5; });
    case itFlipVertical:
      return image.mirrored(false, true);
    case itFlipHorizontal:
      return image.mirrored(true, false);
    default:
      return {};
  }
}

bool TransformImageFile(const QString& file, int code, const QRect& crop) {
  if (code == itNone) return true;
  if (code < itNone || code > itFlipHorizontal) return Fail(QStringLiteral("unknown transform %1").arg(code));
  const QFileInfo info(file);
  if (!info.isFile()) return Fail(QStringLiteral("%1 not found").arg(file));
  // Through a link the file it points at changes, and the link stays.
  const QString path = info.canonicalFilePath();
  if (vx_files::IsReadOnly(path)) return Fail(QStringLiteral("%1 is read-only").arg(path));

  QByteArray format;
  QString readError;
  const QImage image = ReadStored(path, &format, &readError);
  if (image.isNull()) return Fail(QStringLiteral("cannot read %1: %2").arg(path, readError));
  if (!QImageWriter::supportedImageFormats().contains(format))
    return Fail(QStringLiteral("cannot write %1 files (%2)").arg(QString::fromLatin1(format), path));
  const bool isJpeg = format == "jpeg";
  const QSize newSize =
      code == itCrop ? crop.normalized().intersected(image.rect()).size() : SizeAfter(image.size(), code);
  if (newSize.isEmpty()) return Fail(QStringLiteral("crop area outside %1").arg(path));

  TExifBlock metadata;
  const bool readable = metadata.Open(path);
  // Formats that carry metadata must have it read, or rewriting them would drop it.
  static const QList<QByteArray> carriers = {"jpeg", "png", "tiff", "webp"};
  if (!readable && carriers.contains(format)) return Fail(QStringLiteral("cannot read the metadata of %1").arg(path));
  const bool keepMetadata = readable && !metadata.IsEmpty();

  const auto temporary = TemporaryBeside(path);
  if (!temporary) return Fail(QStringLiteral("cannot write in the folder of %1").arg(path));
  const QString written = temporary->fileName();

  const bool lossless = isJpeg && LosslessJpegTransform(path, code, written) && QImageReader(written).size() == newSize;
  QImage result;
  if (!lossless) {
    result = TransformImage(image, code, crop);
    if (result.isNull()) return Fail(QStringLiteral("transform %1 failed on %2").arg(code).arg(path));
    QImageWriter writer(written, format);
    if (isJpeg) {
      const int quality = EstimateJpegQuality(path);
      writer.setQuality(quality > 0 ? quality : kDefaultJpegQuality);
    }
    if (!writer.write(result)) return Fail(QStringLiteral("cannot write %1: %2").arg(written, writer.errorString()));
  }

  if (keepMetadata) {
    const auto newImage = [&]() -> QImage {
      if (!result.isNull()) return result;
      QImageReader reader(written);  // jpegtran's output; a reduced decode is plenty for 160 pixels
      reader.setScaledSize(newSize.scaled(kExifThumbnailBox, Qt::KeepAspectRatio));
      return reader.read();
    };
    bool kept = false;
    if (lossless) {
      // jpegtran copied every marker already; only the changed facts are written.
      TExifBlock copied;
      kept = copied.Open(written) && AdjustMetadata(copied, code, newSize, isJpeg, newImage) && copied.Save();
    } else {
      kept = AdjustMetadata(metadata, code, newSize, isJpeg, newImage) && metadata.SaveTo(written);
    }
    if (!kept) return Fail(QStringLiteral("cannot keep the metadata of %1").arg(path));
  }

  QFile::setPermissions(written, QFile::permissions(path));
  if (!ReplaceFile(written, path)) return false;
  temporary->setAutoRemove(false);
  return true;
}

QSize JpegFrameSize(const QString& file) {
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) return {};
  uchar head[2];
  if (in.read(reinterpret_cast<char*>(head), 2) != 2 || head[0] != 0xFF || head[1] != 0xD8) return {};
  // Walk the marker segments up to the frame header; entropy data comes only after it.
  for (;;) {
    uchar marker[4];
    if (in.read(reinterpret_cast<char*>(marker), 2) != 2) return {};
    if (marker[0] != 0xFF) return {};
    if (marker[1] == 0xFF) {  // fill byte
      in.seek(in.pos() - 1);
      continue;
    }
    if (marker[1] == 0xD8 || (marker[1] >= 0xD0 && marker[1] <= 0xD7) || marker[1] == 0x01) continue;
    if (marker[1] == 0xD9 || marker[1] == 0xDA) return {};
    if (in.read(reinterpret_cast<char*>(marker + 2), 2) != 2) return {};
    const int length = (marker[2] << 8) | marker[3];
    if (length < 2) return {};
    if (marker[1] == 0xC0 || marker[1] == 0xC1) {
      uchar frame[5];
      if (in.read(reinterpret_cast<char*>(frame), 5) != 5) return {};
      const int height = (frame[1] << 8) | frame[2];
      const int width = (frame[3] << 8) | frame[4];
      return QSize(width, height);
    }
    if (!in.seek(in.pos() + length - 2)) return {};
  }
}
