#pragma once
// The "Photo info" lines of the EXIF displays: what the catalogue knows of a photo and its file,
// beside the camera's tags.

#include <QStringList>
#include <QtGlobal>

class TFoto;

class TPhotoInfo {
 public:
  // photo is not owned and must outlive this; width and height are the picture's.
  TPhotoInfo(const TFoto& photo, qint64 fileSize, int width, int height)
      : fPhoto(photo), fFileSize(fileSize), fWidth(width), fHeight(height) {}

  // "Caption=2009 / 012 - 007", "File name=F2009_012_007.jpg", "File size=1.25 Mb",
  // "Width=4000 pixels", "Height=3000 pixels", "Location=...", "Quality=***": trimmed name "="
  // trimmed value, in this order.
  QStringList Lines() const;

 private:
  const TFoto& fPhoto;
  qint64 fFileSize;
  int fWidth;
  int fHeight;
};
