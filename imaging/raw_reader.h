#pragma once
// Camera RAW files through LibRaw: develop one into an RGB picture, or read only its shooting data.
//
// Threads: a reader holds no shared state (the thread-safe LibRaw build is linked), so readers of
// separate files may run on separate threads; one reader is used by one thread at a time.

#include "store/raw_settings.h"

#include <QImage>
#include <QString>

// The shooting data of a RAW file. Everything is empty or zero until a read succeeds, and a value
// the file does not record stays empty or zero.
struct TRawExifData {
  QString Iso;              // "400"
  double ExposureTime = 0;  // seconds
  double Aperture = 0;      // f-number
  QString FocalLength;      // rounded to whole millimetres: "35 mm"
  QString Model;            // as the decoder names them, at most 64 characters
  QString Make;
  // Capture time "yyyy-MM-dd HH:mm:ss" in local time, as vx_utils::ParseDate and
  // vx_utils::ParseTimeAfterDate read it back.
  QString Timestamp;
  int Width = 0;  // of the developed picture: sides already swapped for a quarter turn
  int Height = 0;
  // How the sensor data is turned to stand upright (LibRaw's flip: 0 none, 3 half turn, 5 quarter
  // turn left, 6 quarter turn right). The developed picture has this turn applied already.
  int Flip = 0;

  bool operator==(const TRawExifData&) const = default;
};

class TRawReader {
 public:
  explicit TRawReader(const QString& fileName = {});

  // --- inputs ---------------------------------------------------------------------------------
  const QString& FileName() const { return fFileName; }
  void SetFileName(const QString& fileName) { fFileName = fileName; }
  const TRawParameters& Parameters() const { return fParameters; }
  void SetParameters(const TRawParameters& parameters) { fParameters = parameters; }

  // --- work -----------------------------------------------------------------------------------
  // Develops the file with the inputs into an 8-bit sRGB picture, turned upright. Answers
  // Success(); on failure the picture is null, the shooting data empty and ErrorText() says why.
  bool Develop();
  // Reads the shooting data only, without decoding the sensor data: quick, and Image() stays null.
  // Width and Height are those Develop would give.
  bool ReadCameraData();

  // --- results --------------------------------------------------------------------------------
  bool Success() const { return fSuccess; }
  // RGB888; null unless Develop succeeded.
  const QImage& Image() const { return fImage; }
  const TRawExifData& ExifData() const { return fExif; }
  // Why the last Develop or ReadCameraData failed; empty after a success.
  const QString& ErrorText() const { return fError; }

 private:
  void Reset();

  QString fFileName;
  TRawParameters fParameters;

  bool fSuccess = false;
  QImage fImage;
  TRawExifData fExif;
  QString fError;
};
