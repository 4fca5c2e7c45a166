#include "imaging/raw_reader.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <libraw/libraw.h>

#include <cmath>
#include <cstring>
#include <exception>
#include <memory>

namespace {

// Development choices that are not the user's: 8-bit sRGB, AHD demosaicing (sharp enough for a
// catalogue picture and much quicker than the slowest methods).
constexpr int kOutputSrgb = 1;
constexpr int kQualityAhd = 3;

QString DecoderText(const char* text) {
  return QString::fromLocal8Bit(text, static_cast<qsizetype>(strnlen(text, 64))).trimmed();
}

QString LibRawError(int code) {
  return QString::fromLatin1(LibRaw::strerror(code));
}

// Shooting data as far as open_file has read it; the size comes from the caller.
TRawExifData CameraData(const libraw_data_t& data) {
  TRawExifData exif;
  const libraw_imgother_t& other = data.other;
  if (other.iso_speed > 0) exif.Iso = QString::number(std::lround(other.iso_speed));
  exif.ExposureTime = other.shutter > 0 ? other.shutter : 0;
  exif.Aperture = other.aperture > 0 ? other.aperture : 0;
  if (other.focal_len > 0) exif.FocalLength = QString::number(std::lround(other.focal_len)) + QStringLiteral(" mm");
  exif.Make = DecoderText(data.idata.make);
  exif.Model = DecoderText(data.idata.model);
  // The decoder read the camera's clock text as local time; reading it back as local time gives
  // that text again.
  if (other.timestamp > 0)
    exif.Timestamp = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(other.timestamp))
                         .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  exif.Flip = data.sizes.flip;
  return exif;
}

QImage ToImage(const libraw_processed_image_t& processed) {
  if (processed.type != LIBRAW_IMAGE_BITMAP || processed.bits != 8 || (processed.colors != 3 && processed.colors != 1))
    return {};
  const int width = processed.width, height = processed.height;
  const qsizetype rowBytes = qsizetype(width) * processed.colors;
  QImage image(width, height, processed.colors == 3 ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
  if (image.isNull()) return {};
  // LibRaw's rows are packed; QImage rows are padded to four bytes.
  for (int y = 0; y < height; ++y) std::memcpy(image.scanLine(y), processed.data + y * rowBytes, size_t(rowBytes));
  return processed.colors == 3 ? image : image.convertToFormat(QImage::Format_RGB888);
}

struct ProcessedImageDeleter {
  void operator()(libraw_processed_image_t* image) const { LibRaw::dcraw_clear_mem(image); }
};

}  // namespace

TRawReader::TRawReader(const QString& fileName) : fFileName(fileName) {}

void TRawReader::Reset() {
  fSuccess = false;
  fImage = QImage();
  fExif = TRawExifData();
  fError.clear();
}

bool TRawReader::Develop() {
  Reset();
  if (!QFileInfo(fFileName).isFile()) {
    fError = QStringLiteral("File not found");
    return false;
  }
  try {
    // Heap: the decoder's state is several hundred kilobytes, too much for a worker's stack.
    auto raw = std::make_unique<LibRaw>();
    libraw_output_params_t& params = raw->imgdata.params;
    params.use_camera_wb = fParameters.CameraWhiteBalance ? 1 : 0;
    params.use_auto_wb = fParameters.AutoWhiteBalance ? 1 : 0;
    params.no_auto_bright = fParameters.AutoBrightness ? 0 : 1;
    params.bright = static_cast<float>(fParameters.Brightness);
    params.threshold = static_cast<float>(fParameters.NoiseReduction);
    params.output_bps = 8;
    params.output_color = kOutputSrgb;
    params.user_qual = kQualityAhd;

    int code = raw->open_file(QFile::encodeName(fFileName).constData());
    if (code == LIBRAW_SUCCESS) code = raw->unpack();
    if (code == LIBRAW_SUCCESS) code = raw->dcraw_process();
    std::unique_ptr<libraw_processed_image_t, ProcessedImageDeleter> processed;
    if (code == LIBRAW_SUCCESS) processed.reset(raw->dcraw_make_mem_image(&code));
    if (code != LIBRAW_SUCCESS || !processed) {
      fError = LibRawError(code);
      return false;
    }
    QImage image = ToImage(*processed);
    if (image.isNull()) {
      fError = QStringLiteral("Unexpected picture from the decoder");
      return false;
    }
    fExif = CameraData(raw->imgdata);
    fExif.Width = image.width();
    fExif.Height = image.height();
    fImage = std::move(image);
    fSuccess = true;
  } catch (const std::exception& e) {  // out of memory for a huge file
    Reset();
    fError = QString::fromLocal8Bit(e.what());
  }
  return fSuccess;
}

bool TRawReader::ReadCameraData() {
  Reset();
  if (!QFileInfo(fFileName).isFile()) {
    fError = QStringLiteral("File not found");
    return false;
  }
  try {
    auto raw = std::make_unique<LibRaw>();
    int code = raw->open_file(QFile::encodeName(fFileName).constData());
    // Computes the developed size (flip included) from the header alone.
    if (code == LIBRAW_SUCCESS) code = raw->adjust_sizes_info_only();
    if (code != LIBRAW_SUCCESS) {
      fError = LibRawError(code);
      return false;
    }
    fExif = CameraData(raw->imgdata);
    fExif.Width = raw->imgdata.sizes.iwidth;
    fExif.Height = raw->imgdata.sizes.iheight;
    fSuccess = true;
  } catch (const std::exception& e) {
    Reset();
    fError = QString::fromLocal8Bit(e.what());
  }
  return fSuccess;
}
