/*
 * Builds the photo viewer's thumbnail items, either from a row of the viewer's statement or from a
 * photo the import just made. It derives the file marks from the stored names and composes the
 * hover hint. ShotMark compares neighbouring items to mark a burst of shots, and ImageItemHint
 * lays out the hint's name-value lines.
 */
#include "browse/image_item.h"

#include "catalogue/foto.h"
#include "common/vx_files.h"
#include "imaging/graphics_format_collection.h"
#include "store/fb_database.h"

#include <QFileInfo>

namespace {

QString HintLine(const QString& name, const QString& value) {
  // Names are padded to 12 characters so the colons line up; "Photographer" exactly fills that
  // width.
  return name.leftJustified(12) + QStringLiteral(": ") + value + QLatin1Char('\n');
}

QString FieldText(const TFbQuery& row, const QString& field) {
  const int index = row.FieldIndex(field);
  // An absent or null field gives an empty text, and present values are trimmed.
  return index < 0 || row.IsNull(index) ? QString() : row.Value(index).toString().trimmed();
}

}  // namespace

void TImageItem::FillFromRow(const TFbQuery& row, bool checkFiles) {
  Id = row.Value(QStringLiteral("id")).toInt();
  Caption = FieldText(row, QStringLiteral("caption"));
  Filename = FieldText(row, QStringLiteral("filename"));
  DiskLabel = FieldText(row, QStringLiteral("cd"));
  OriginalFileName = FieldText(row, QStringLiteral("originalfilename"));
  QualityIndex = row.Value(QStringLiteral("quality_index")).toInt();
  Photographer = FieldText(row, QStringLiteral("photographer"));
  Width = row.Value(QStringLiteral("exifwidth")).toInt();
  Height = row.Value(QStringLiteral("exifheight")).toInt();
  FocalLength = FieldText(row, QStringLiteral("exiffocallength"));
  Aperture = FieldText(row, QStringLiteral("exifaperture"));
  const int timeIndex = row.FieldIndex(QStringLiteral("exiftime"));
  if (timeIndex >= 0 && !row.IsNull(timeIndex)) {
    const QVariant value = row.Value(timeIndex);
    // A time field may arrive as a date-time or as a bare time. A valid date-time gives its time
    // of day; otherwise the value is read as a time.
    ShotTime =
        value.canConvert<QDateTime>() && value.toDateTime().isValid() ? value.toDateTime().time() : value.toTime();
  }

  const QDateTime date = row.Value(QStringLiteral("exifdate")).toDateTime();
  // "when" joins the date and time with a space only if both exist. A date alone gives
  // "dd-MM-yyyy", and a time alone gives "HH:mm:ss" with no leading space.
  QString when = date.isValid() ? date.date().toString(QStringLiteral("dd-MM-yyyy")) : QString();
  if (ShotTime.isValid()) when += (when.isEmpty() ? QString() : QStringLiteral(" ")) + ShotTime.toString("HH:mm:ss");
  Hint = ImageItemHint(when, Aperture, FieldText(row, QStringLiteral("exifexposure")), FocalLength,
                       FieldText(row, QStringLiteral("omschrijving")), FieldText(row, QStringLiteral("locatie")),
                       FieldText(row, QStringLiteral("quality")), Photographer);

  // The file marks come only from the stored names. The disk is touched only when checkFiles is
  // set; otherwise the read-only and missing marks stay false on a fresh item.
  SetFileMarks();
  if (checkFiles) {
    IsProtected = vx_files::IsReadOnly(Filename) || vx_files::IsReadOnly(OriginalFileName);
    // An item without a picture file name is never marked missing.
    IsMissing = !Filename.isEmpty() && !vx_files::FileExists(Filename);
  }
}

TImageItem TImageItem::FromImportedPhoto(TFoto& photo) {
  TImageItem item;
  item.Id = photo.Id();
  item.Caption = photo.DisplayText();
  item.Filename = photo.DefaultFileName();
  item.OriginalFileName = photo.FileName();
  item.DiskLabel = photo.DiskLabel();
  item.QualityIndex = photo.Quality();
  item.Photographer = photo.Photographer();
  item.Hint = QStringLiteral("%1\n%2\n%3").arg(photo.Description(), photo.Location(), photo.DefaultFileName());
  item.Thumbnail = photo.Thumbnail();
  // A null thumbnail from the import marks the item broken, so the loader is not asked for it.
  item.ThumbState = item.Thumbnail.isNull() ? TThumbState::Broken : TThumbState::Ready;
  item.SetFileMarks();
  return item;
}

void TImageItem::SetFileMarks() {
  // An item counts as a copy only when an original name is stored and it is not the same stored
  // path as the picture.
  IsCopy = !OriginalFileName.isEmpty() && !vx_files::SameStoredPath(Filename, OriginalFileName);
  const auto& formats = TGraphicsFormatCollection::Instance();
  IsRaw = formats.IsRaw(OriginalFileName);
  IsMovie = formats.IsMovie(OriginalFileName);
}

int ShotMark(const TImageItem& previous, const TImageItem& current) {
  // With previous at 10:00:00 and current at 10:00:45, both 4000x3000 with the same focal length
  // and aperture, the mark is 2. A different aperture gives 1, and a current time of 10:01:05 (65
  // seconds apart) gives 0.
  if (!current.ShotTime.isValid() || current.ShotTime == QTime(0, 0) || !previous.ShotTime.isValid()) return 0;
  if (std::abs(previous.ShotTime.secsTo(current.ShotTime)) > 60) return 0;
  if (previous.Width != current.Width || previous.Height != current.Height) return 0;
  if (previous.FocalLength == current.FocalLength && previous.Aperture == current.Aperture) return 2;
  return 1;
}

QString ImageItemHint(const QString& dateTime, const QString& aperture, const QString& exposure,
                      const QString& focalLength, const QString& remarks, const QString& location,
                      const QString& quality, const QString& photographer) {
  // The date line is written even when the date text is empty; the other lines are left out when
  // empty.
  QString hint = HintLine(QStringLiteral("Date/time"), dateTime);
  const std::pair<QString, QString> optional[] = {
      {QStringLiteral("Aperture"), aperture},        {QStringLiteral("Exposure"), exposure},
      {QStringLiteral("Focal length"), focalLength}, {QStringLiteral("Remarks"), remarks},
      {QStringLiteral("Location"), location},        {QStringLiteral("Quality"), quality},
      {QStringLiteral("Photographer"), photographer}};
  for (const auto& [name, value] : optional)
    if (!value.isEmpty()) hint += HintLine(name, value);
  return hint;
}
