#include "raw_dng_support.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

struct TiffCloser {
  void operator()(TIFF* tif) const { TIFFClose(tif); }
};

constexpr uint32_t kWhiteLevel = 4095;  // 12-bit sensor values in 16-bit samples

// The scene the sensor saw: red grows to the right, green downwards, blue stays low. Enough
// structure for a demosaic to have something to do.
uint16_t SensorValue(int x, int y, int width, int height) {
  const bool evenRow = y % 2 == 0, evenColumn = x % 2 == 0;
  double value;
  if (evenRow && evenColumn)
    value = 0.1 + 0.8 * x / width;  // R
  else if (!evenRow && !evenColumn)
    value = 0.25;  // B
  else
    value = 0.1 + 0.8 * y / height;  // G
  return static_cast<uint16_t>(value * kWhiteLevel);
}

bool WritePreview(TIFF* tif, const TTestDng& dng) {
  QImage preview(dng.PreviewWidth, dng.PreviewHeight, QImage::Format_RGB888);
  preview.fill(dng.PreviewColor);
  TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_REDUCEDIMAGE);
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(preview.width()));
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(preview.height()));
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  // One strip: readers of the preview take the first strip as the whole picture.
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(preview.height()));
  if (dng.JpegPreview) {
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_JPEG);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
    TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    TIFFSetField(tif, TIFFTAG_JPEGQUALITY, 95);
    TIFFSetField(tif, TIFFTAG_JPEGTABLESMODE, 0);  // complete tables in the strip: a JPEG file of its own
  } else {
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  }
  for (int y = 0; y < preview.height(); ++y)
    if (TIFFWriteScanline(tif, preview.scanLine(y), uint32_t(y), 0) < 0) return false;
  return true;
}

bool WriteSensorData(TIFF* tif, const TTestDng& dng) {
  TIFFSetField(tif, TIFFTAG_SUBFILETYPE, 0);
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(dng.Width));
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(dng.Height));
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 16);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, 32803);  // colour filter array
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(dng.Height));
  const uint16_t repeat[2] = {2, 2};
  TIFFSetField(tif, TIFFTAG_CFAREPEATPATTERNDIM, repeat);
  TIFFSetField(tif, TIFFTAG_CFAPATTERN, 4, "\x00\x01\x01\x02");  // R G / G B
  const float black[1] = {0};
  TIFFSetField(tif, TIFFTAG_BLACKLEVEL, 1, black);
  const uint32_t white[1] = {kWhiteLevel};
  TIFFSetField(tif, TIFFTAG_WHITELEVEL, 1, white);
  std::vector<uint16_t> row(size_t(dng.Width));
  for (int y = 0; y < dng.Height; ++y) {
    for (int x = 0; x < dng.Width; ++x) row[size_t(x)] = SensorValue(x, y, dng.Width, dng.Height);
    if (TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) < 0) return false;
  }
  return true;
}

}  // namespace

bool TTestDng::Write(const QString& path) const {
  std::unique_ptr<TIFF, TiffCloser> tif(TIFFOpen(QFile::encodeName(path).constData(), "w"));
  if (!tif) {
    ADD_FAILURE() << "cannot create " << path.toStdString();
    return false;
  }
  TIFF* t = tif.get();

  // The EXIF IFD goes first, so IFD0 can point at it when it is written.
  TIFFCreateEXIFDirectory(t);
  const uint16_t iso[1] = {uint16_t(Iso)};
  TIFFSetField(t, EXIFTAG_ISOSPEEDRATINGS, 1, iso);
  TIFFSetField(t, EXIFTAG_EXPOSURETIME, ExposureSeconds);
  TIFFSetField(t, EXIFTAG_FNUMBER, Aperture);
  TIFFSetField(t, EXIFTAG_FOCALLENGTH, FocalLength);
  const QByteArray taken = Taken.toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")).toLatin1();
  TIFFSetField(t, EXIFTAG_DATETIMEORIGINAL, taken.constData());
  uint64_t exifOffset = 0;
  if (!TIFFWriteCustomDirectory(t, &exifOffset)) {
    ADD_FAILURE() << "EXIF IFD not written";
    return false;
  }
  TIFFCreateDirectory(t);

  // IFD0: the camera's identity, the colour description and the preview.
  TIFFSetField(t, TIFFTAG_DNGVERSION, "\x01\x04\x00\x00");
  TIFFSetField(t, TIFFTAG_DNGBACKWARDVERSION, "\x01\x01\x00\x00");
  const QByteArray make = Make.toLatin1(), model = Model.toLatin1();
  TIFFSetField(t, TIFFTAG_MAKE, make.constData());
  TIFFSetField(t, TIFFTAG_MODEL, model.constData());
  const QByteArray unique = (Make + QLatin1Char(' ') + Model).toLatin1();
  TIFFSetField(t, TIFFTAG_UNIQUECAMERAMODEL, unique.constData());
  TIFFSetField(t, TIFFTAG_DATETIME, taken.constData());
  TIFFSetField(t, TIFFTAG_ORIENTATION, uint16_t(Orientation));
  // XYZ (D65) to camera: the sRGB matrix, so the camera sees like a screen.
  const float xyzToCamera[9] = {3.2406f, -1.5372f, -0.4986f, -0.9689f, 1.8758f, 0.0415f, 0.0557f, -0.2040f, 1.0570f};
  TIFFSetField(t, TIFFTAG_COLORMATRIX1, 9, xyzToCamera);
  TIFFSetField(t, TIFFTAG_CALIBRATIONILLUMINANT1, uint16_t(21));  // D65
  const float neutral[3] = {0.5f, 1.0f, 0.8f};
  TIFFSetField(t, TIFFTAG_ASSHOTNEUTRAL, 3, neutral);
  TIFFSetField(t, TIFFTAG_EXIFIFD, exifOffset);
  // The sensor data follows as the one SubIFD; libtiff fills in its offset.
  uint64_t subIfd[1] = {0};
  TIFFSetField(t, TIFFTAG_SUBIFD, 1, subIfd);
  if (!WritePreview(t, *this) || !TIFFWriteDirectory(t)) {
    ADD_FAILURE() << "preview not written";
    return false;
  }
  if (!WriteSensorData(t, *this) || !TIFFWriteDirectory(t)) {
    ADD_FAILURE() << "sensor data not written";
    return false;
  }
  return true;
}
