/*
 * Builds the "Photo info" display lines from the photo's catalogue fields plus the file size and
 * pixel sizes handed in by the caller; the photo is only read, and every value is turned into text
 * here.
 */
#include "intake/photo_info.h"

#include "catalogue/foto.h"

namespace {

// Stored Windows paths ("D:\foto\x.jpg") count as well as native ones.
QString FileNamePart(const QString& path) {
  // Each lastIndexOf answers -1 when its separator is absent, so a bare "x.jpg" gives cut -1 and
  // mid(0) keeps the whole name, while "D:\foto\x.jpg" keeps "x.jpg".
  const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
  return path.mid(cut + 1);
}

QString Line(const QString& name, const QString& value) {
  return name.trimmed() + u'=' + value.trimmed();
}

}  // namespace

QStringList TPhotoInfo::Lines() const {
  // The size is bytes over 1048576 with two decimals (1310720 bytes give "1.25 Mb"), and Quality
  // repeats '*' that many times, with a zero or negative quality giving an empty value.
  return {
      Line(QStringLiteral("Caption"), fPhoto.DisplayText()),
      Line(QStringLiteral("File name"), FileNamePart(fPhoto.DefaultFileName())),
      Line(QStringLiteral("File size"), QString::asprintf("%.2f Mb", double(fFileSize) / 1048576.0)),
      Line(QStringLiteral("Width"), QString::asprintf("%d pixels", fWidth)),
      Line(QStringLiteral("Height"), QString::asprintf("%d pixels", fHeight)),
      Line(QStringLiteral("Location"), fPhoto.Location()),
      Line(QStringLiteral("Quality"), QString(std::max(fPhoto.Quality(), 0), u'*')),
  };
}
