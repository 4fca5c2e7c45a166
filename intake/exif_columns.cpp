/*
 * Turns a TExifReader's tags into the EXIF columns of a photo. Read opens a file and calls Of,
 * which pulls out the values, normalises the exposure and blanks control characters. ApplyTo then
 * copies the values into a TFoto and answers Complete. A std::exception caught while reading
 * yields columns with Present false, which ApplyTo treats as nothing to write.
 */
#include "intake/exif_columns.h"

#include "imaging/exif_xml.h"

#include "catalogue/foto.h"
#include "common/vx_utils.h"

#include <cmath>
#include <exception>

namespace {

// exiftime holds a time of day; the date under it is the archive's zero day.
const QDate kTimeBase(1899, 12, 30);

QString Text(const TExifReader& reader, const char* key) {
  // A missing tag gives an empty text.
  const TExifTag* tag = reader.TagWithKey(QLatin1String(key));
  return tag ? vx_utils::TrimCharactersUpTo(tag->Text) : QString();
}

// Whole seconds or tenths: 30 -> "30 sec", 1.34 -> "1.3 sec", 0.8 -> "0.8 sec".
QString SecondsText(double seconds) {
  // Rounding to tenths comes before the whole-second check, so 1.96 s becomes 20 tenths and reads
  // "2 sec".
  const qint64 tenths = std::llround(seconds * 10);
  if (tenths % 10 == 0) return QStringLiteral("%1 sec").arg(tenths / 10);
  return QStringLiteral("%1.%2 sec").arg(tenths / 10).arg(tenths % 10);
}

// -1 when the text is not a whole number.
qint64 WholeNumber(const QString& text) {
  bool ok = false;
  const qint64 value = text.trimmed().toLongLong(&ok);
  return ok ? value : -1;
}

}  // namespace

QString StrippedCameraText(const QString& text) {
  return vx_utils::TrimCharactersUpTo(text, u'.');
}

QString NormalisedExposure(const QString& text) {
  // Example: "10/1250 sec" loses "sec" and splits at the slash into 10 and 1250; 0.008 s has the
  // reciprocal 125, giving "1/125 sec".
  QString bare = QString(text).remove(QLatin1String("sec"), Qt::CaseInsensitive).trimmed();
  if (bare.endsWith(u's', Qt::CaseInsensitive)) bare = bare.chopped(1).trimmed();  // exiv2's "1/160 s"
  double seconds = 0;
  const qsizetype slash = bare.indexOf(u'/');
  if (slash >= 0) {
    const qint64 numerator = WholeNumber(bare.left(slash));
    const qint64 denominator = WholeNumber(bare.mid(slash + 1));
    // A missing, zero or negative part, or one that is not a whole number, keeps the original
    // text.
    if (numerator <= 0 || denominator <= 0) return text;
    seconds = double(numerator) / double(denominator);
  } else {
    bool ok = false;
    seconds = bare.toDouble(&ok);
    // !(seconds > 0) also rejects NaN.
    if (!ok || !(seconds > 0) || !std::isfinite(seconds)) return text;
  }
  // The reciprocal of one second or longer rounds to 1 or 0: such times read as seconds.
  if (seconds >= 1) return SecondsText(seconds);
  const qint64 reciprocal = std::llround(1 / seconds);
  if (reciprocal >= 2) return QStringLiteral("1/%1 sec").arg(reciprocal);
  // A reciprocal below 2 means a time above 2/3 s: 0.7 s rounds 1.43 down to 1, so it reads "0.7
  // sec".
  return SecondsText(seconds);
}

TExifColumns TExifColumns::Of(const TExifReader& reader) {
  TExifColumns columns;
  // Without an EXIF block every value keeps its default and Present stays false.
  if (!reader.Present()) return columns;
  columns.Present = true;
  columns.Make = StrippedCameraText(reader.Make());
  columns.Model = StrippedCameraText(reader.Model());
  const QDateTime taken = vx_utils::ExifDateTime(reader.DateTimeText());
  // The capture moment is split over two columns: Date keeps the day at midnight, and Time keeps
  // the clock time on the fixed base day.
  columns.Date = QDateTime(taken.date(), QTime(0, 0));
  columns.Time = QDateTime(kTimeBase, taken.time());
  columns.Height = reader.Height();
  columns.Width = reader.Width();
  columns.IsColor = QStringLiteral("Color");
  columns.Flash = reader.FlashUsed() ? QStringLiteral("Yes") : QStringLiteral("No");
  columns.FocalLength = Text(reader, "Exif.Photo.FocalLength");
  if (const TExifTag* exposure = reader.TagWithKey(QStringLiteral("Exif.Photo.ExposureTime")))
    columns.Exposure = NormalisedExposure(vx_utils::TrimCharactersUpTo(exposure->Raw));
  columns.Aperture = Text(reader, "Exif.Photo.FNumber");
  columns.WhiteBalance = Text(reader, "Exif.Photo.WhiteBalance");
  columns.Dpi = Text(reader, "Exif.Image.XResolution");
  columns.ColorSpace = Text(reader, "Exif.Photo.ColorSpace");
  columns.Iso = Text(reader, "Exif.Photo.ISOSpeedRatings");
  columns.Comments = reader.Comment();
  // The owner is looked up by tag name rather than by full key, and double quotes are removed
  // before trimming.
  if (const TExifTag* owner = reader.TagNamed(QStringLiteral("OwnerName")))
    columns.Photographer = vx_utils::TrimCharactersUpTo(QString(owner->Text).remove(u'"'));
  // The tag dump is kept as ExifXmlDump gives it; the blanking below covers only the listed text
  // columns.
  columns.Xml = ExifXmlDump(reader.Tags());
  // A picture's texts go into the archive, lists and settings files: a line break or another
  // control character in them must not become a line of its own anywhere.
  for (QString* text : {&columns.Make, &columns.Model, &columns.FocalLength, &columns.Exposure, &columns.Aperture,
                        &columns.WhiteBalance, &columns.Dpi, &columns.ColorSpace, &columns.Iso, &columns.Comments,
                        &columns.Photographer})
    *text = WithoutControlCharacters(*text);
  return columns;
}

QString WithoutControlCharacters(const QString& text) {
  QString clean = text;
  for (QChar& c : clean)
    if (c.category() == QChar::Other_Control) c = u' ';
  // Example: "a\tb\n" becomes "a b " and then "a b" after trimming.
  return clean.trimmed();
}

TExifColumns TExifColumns::Read(const QString& file) {
  try {
    TExifReader reader;
    reader.Open(file);
    return Of(reader);
  } catch (const std::exception&) {
    // The default has Present false, so ApplyTo leaves the photo alone.
    return {};
  }
}

bool TExifColumns::Complete() const {
  return Present && Date.date() > vx_utils::NoDate() && !Make.isEmpty();
}

bool TExifColumns::ApplyTo(TFoto& photo) const {
  if (!Present) return false;
  // Every column is written, empty ones too, so values from an earlier read are overwritten.
  photo.SetExifMake(Make);
  photo.SetExifModel(Model);
  photo.SetExifDate(Date);
  photo.SetExifTime(Time);
  photo.SetExifHeight(Height);
  photo.SetExifWidth(Width);
  photo.SetExifIsColor(IsColor);
  photo.SetExifFlash(Flash);
  photo.SetExifFocalLength(FocalLength);
  photo.SetExifExposure(Exposure);
  photo.SetExifAperture(Aperture);
  photo.SetExifWhiteBalance(WhiteBalance);
  photo.SetExifDpi(Dpi);
  photo.SetExifColorSpace(ColorSpace);
  photo.SetExifIso(Iso);
  photo.SetExifComments(Comments);
  photo.SetPhotographer(Photographer);
  photo.SetExifXml(Xml);
  return Complete();
}

bool ReadExifInto(TExifReader& reader, TFoto& photo, const QString& file) {
  // Opening is skipped when reader already holds this file.
  if (reader.File() != file) reader.Open(file);
  TExifColumns columns;
  try {
    columns = TExifColumns::Of(reader);
  } catch (const std::exception&) {
    // An exception while reading leaves photo unchanged.
    return false;
  }
  return columns.ApplyTo(photo);
}

bool ReadExifInto(TFoto& photo, const QString& file) {
  return TExifColumns::Read(file).ApplyTo(photo);
}
