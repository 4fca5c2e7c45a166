#pragma once
// The photo columns filled from a file's EXIF, in two steps so that the reading can run on worker
// threads: TExifColumns::Read (any thread, no database) reads a file into plain values, and
// ApplyTo (the session's thread) puts them into a photo.
//
//   exifMake, exifModel   make and model, stripped of blanks, controls and !"#$%&'()*+,-. at both ends
//   exifdate, exiftime    the capture date-time: the day at midnight, the time on 30 December 1899
//   exifHeight, exifWidth the pixel size
//   exifIsColor           "Color"
//   exifFlash             "Yes" when the flash fired, else "No"
//   exifFocalLength, exifAperture, exifWhiteBalance, exifDpi (X resolution), exifColorSpace,
//   exifISO               the tag's display text ("135.0 mm", "F7.1", "Auto", "72", "sRGB", "100")
//   exifExposure          the exposure time, normalised (NormalisedExposure)
//   exifComments          the comment
//   photographer          the owner name without double quotes; empty when there is none
//   exifXML               the text of all tags (exif_xml.h)

#include "imaging/exif_reader.h"

#include <QDateTime>
#include <QString>

class TFoto;

struct TExifColumns {
  // An EXIF block was read. Without one the other values mean nothing and a photo is left alone.
  bool Present = false;
  QString Make;
  QString Model;
  QDateTime Date;  // 1900-01-01 when the file has no readable date
  QDateTime Time;
  int Height = 0;
  int Width = 0;
  QString IsColor;
  QString Flash;
  QString FocalLength;
  QString Exposure;
  QString Aperture;
  QString WhiteBalance;
  QString Dpi;
  QString ColorSpace;
  QString Iso;
  QString Comments;
  QString Photographer;
  QString Xml;

  static TExifColumns Of(const TExifReader& reader);
  // Reads file; never raises, callable from any thread.
  static TExifColumns Read(const QString& file);

  // A date after 1900-01-01 and a make: what makes the EXIF worth having.
  bool Complete() const;

  bool operator==(const TExifColumns&) const = default;

  // Without an EXIF block: false, photo untouched. Otherwise every column above is set (the
  // photographer too, emptied when there is no owner name) and the answer is Complete().
  bool ApplyTo(TFoto& photo) const;
};

// Reads file's EXIF into photo (reusing reader when it has just opened that file, as the import
// does after asking the orientation; otherwise reader opens file). Answers as ApplyTo.
bool ReadExifInto(TExifReader& reader, TFoto& photo, const QString& file);
bool ReadExifInto(TFoto& photo, const QString& file);

// Make and model as stored: every character up to and including "." cut from both ends.
QString StrippedCameraText(const QString& text);
// text with every control character (line breaks, tabs, escapes) a blank, trimmed.
QString WithoutControlCharacters(const QString& text);

// An exposure time ("10/1250 sec", "1/60", "0.5", "30/1 s") as stored:
//   below one second    "1/%d sec" with the reciprocal rounded: 10/1250 -> "1/125 sec";
//                       from 2/3 s on, where that would read "1/1 sec", tenths: 4/5 -> "0.8 sec"
//   one second and more whole seconds or tenths: 1/1 -> "1 sec", 13/10 -> "1.3 sec", 30/1 -> "30 sec"
// Text that is not a positive time is kept as it is.
QString NormalisedExposure(const QString& text);
