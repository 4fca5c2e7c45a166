#pragma once
// The EXIF display groups, in display order: "Photo info" (filled from the catalogue), "Exposure
// data", "Image data", "Camera settings", "Camera Id", "Exif version" and "Other". The program
// keeps one; the EXIF windows fill it from a photo's parsed exifXML (ParseExifXml) and its
// TPhotoInfo. A tag in no group is not shown.

#include "intake/exif_strings.h"

#include <QList>
#include <QStringList>

class TPhotoInfo;

class TExifData {
 public:
  static constexpr int PhotoInfoGroup = 0;

  TExifData();

  int Count() const { return int(fGroups.size()); }
  QStringList Titles() const;
  // The lines of group n; none for an n out of range.
  QStringList Lines(int n) const;
  const TExifStrings& Group(int n) const { return fGroups.at(n); }

  // Clears every group, then gives each the "name=value" lines whose name it holds, in the order
  // of lines. A line may land in more than one group.
  void Distribute(const QStringList& lines);
  // Replaces the "Photo info" lines by those of info.
  void FillPhotoInfo(const TPhotoInfo& info);

 private:
  QList<TExifStrings> fGroups;
};
