#pragma once
// Small camera RAW files for tests: a DNG written with libtiff, the way cameras lay it out. IFD0
// holds an 8-bit RGB preview (what "dcraw -e" extracts), its SubIFD the 16-bit Bayer (RGGB) sensor
// data that LibRaw develops, and an EXIF IFD the shooting data.

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QString>

struct TTestDng {
  int Width = 96;  // sensor pixels, even; LibRaw refuses images under 22 pixels a side
  int Height = 64;
  int Orientation = 1;      // TIFF orientation of IFD0: 6 = turn 90 degrees clockwise to view
  bool JpegPreview = true;  // false: an uncompressed preview ("dcraw -e" then writes a .ppm)
  QColor PreviewColor = QColor(200, 40, 40);
  int PreviewWidth = 48;
  int PreviewHeight = 32;
  QString Make = QStringLiteral("Quilltest");
  QString Model = QStringLiteral("QT-1 Mark II");
  int Iso = 400;
  double ExposureSeconds = 1.0 / 250;
  double Aperture = 5.6;
  double FocalLength = 34.6;
  QDateTime Taken = QDateTime(QDate(2024, 5, 17), QTime(14, 30, 5));

  // Writes the file; false (and a test failure) when libtiff refuses.
  bool Write(const QString& path) const;
};
