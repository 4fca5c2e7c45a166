/*
 * Sorts a picture's EXIF lines into titled groups for display. The constructor fixes the groups
 * and the tag names each one holds. Distribute empties every group and hands each "name=value"
 * line to the groups that hold that name, while FillPhotoInfo refills the group at PhotoInfoGroup
 * from a TPhotoInfo. Titles and Lines read the groups out in the order they were made.
 */
#include "intake/exif_data.h"

#include "intake/photo_info.h"

#include <QSet>

TExifData::TExifData() {
  // Each call appends one group, so the order of the calls below is the order of Titles and of the
  // indices Lines takes.
  const auto group = [this](const char* title, std::initializer_list<const char*> names) {
    QStringList list;
    for (const char* name : names) list << QLatin1String(name);
    fGroups.append(TExifStrings(QLatin1String(title), list));
  };
  group("Photo info", {"Caption", "File name", "File size", "Width", "Height", "Location", "Quality"});
  group("Exposure data",
        {"DateTime", "ExposureTime", "Flash", "FNumber", "FocalLength", "FocalLengthin35mmFilm", "ISOSpeedRatings"});
  group("Image data",
        {"ColorSpace", "ComponentsConfiguration", "CompressedBitsPerPixel", "CompressionRate", "CustomRendered",
         "DateTimeDigitized", "DateTimeOriginal", "ExifImageLength", "ExifImageWidth", "FileSource", "ImageNumber",
         "ImageType", "Orientation", "Whitebalance", "XResolution", "YResolution"});
  group("Camera settings", {"AFAssist",
                            "ApertureValue",
                            "AVShutterSpeed",
                            "CustomFunctions",
                            "DriveMode",
                            "ExposureLevel",
                            "ExposureMode",
                            "FirmwareVersion",
                            "FlashMode",
                            "FlashPixVersion",
                            "FocalPlaneResolutionUnit",
                            "FocalPlaneXResolution",
                            "FocalPlaneYResolution",
                            "FocusMode",
                            "MaxApertureValue",
                            "MeteringMode",
                            "MirrorLockup",
                            "SelfTimer",
                            "SensingMethod",
                            "ShutterAELockButton",
                            "ShutterSpeedValue"});
  group("Camera Id", {"Make", "CameraSerialNumber", "Model"});
  group("Exif version", {"ExifOffset", "ExifVersion"});
  group("Other",
        {"ExposureBiasValue", "ExposureInfo1", "ExposureInfo2", "InteroperabilityIndex", "InteroperabilityOffset",
         "InteroperabilityVersion", "MakerNote", "OwnerName", "PrimaryChromaticities", "RelatedImageHeight",
         "RelatedImageWidth", "ResolutionUnit", "SceneCaptureType", "UserComment", "WhiteBalance", "WhitePoint",
         "YCbCrCoefficients", "YCbCrPositioning"});
}

QStringList TExifData::Titles() const {
  QStringList titles;
  for (const TExifStrings& group : fGroups) titles << group.Title();
  return titles;
}

QStringList TExifData::Lines(int n) const {
  // An index outside 0..Count()-1 gives an empty list.
  return n >= 0 && n < Count() ? fGroups.at(n).Lines() : QStringList();
}

void TExifData::Distribute(const QStringList& lines) {
  for (TExifStrings& group : fGroups) {
    group.Clear();
    // A camera's maker notes and the thumbnail's directory repeat names of the main directory
    // ("FocalLength", "XResolution"); the first, the picture's own, is the one shown.
    QSet<QString> given;
    for (const QString& line : lines) {
      // The name is the text before the first '='; a line without one is its own name.
      const QString name = line.section(u'=', 0, 0);
      // Names already given are tracked in lower case, and the set is kept per group. So only the
      // first line of a name enters a group, and that line goes to every group that holds the
      // name.
      if (group.Holds(name) && !given.contains(name.toLower())) {
        given.insert(name.toLower());
        group.Add(line);
      }
    }
  }
}

void TExifData::FillPhotoInfo(const TPhotoInfo& info) {
  TExifStrings& group = fGroups[PhotoInfoGroup];
  // The group is cleared first so that a repeated call does not add the lines twice; the info
  // lines go in without the name check Distribute makes.
  group.Clear();
  for (const QString& line : info.Lines()) group.Add(line);
}
