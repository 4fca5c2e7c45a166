#pragma once
// One graphics format of the registry (TGraphicsFormatCollection): a file extension and what the
// system does with files that carry it.

#include <QString>

// Where a format keeps its metadata. The numbers are the order of the texts in graphicformats.xml.
enum TExifType {
  extNone = 0,          // "extnone"
  extEmbeddedJpeg = 1,  // "extembeddedjpeg"
  extEmbeddedTiff = 2,  // "extembeddedtiff"
  extExternalJpeg = 3,  // "extexternaljpeg": in the thumbnail file beside it, a JPEG structure
  extExternalTiff = 4   // "extexternaltiff": in the thumbnail file beside it, a TIFF structure
};

// The type of an exifType text, letter case ignored; an unknown text gives extNone.
TExifType ExifTypeFromText(const QString& text);
// "extnone" ... "extexternaltiff".
QString ExifTypeText(TExifType type);
// The two types whose metadata lives in the camera's thumbnail file.
bool IsExternalExifType(TExifType type);

struct TGraphicsFormat {
  QString Name;          // display name, as read
  QString Ext;           // ".cr2": lower case with the leading dot; the key
  QString ThumbnailExt;  // ".thm": the file the camera writes beside this one, or empty
  TExifType ExifType = extNone;
  bool IsRaw = false;
  QString ExifTool;  // program that copies metadata from a RAW file to its developed JPEG, or empty
  bool IsMovie = false;

  bool operator==(const TGraphicsFormat& other) const = default;
};
