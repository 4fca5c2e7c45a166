/*
 * Reads one file's EXIF through TExifBlock and copies its entries into a tag list. It renames a
 * few standard tags to the display groups' names and replaces long binary texts with a byte count.
 * Every later query is a linear scan of that list. Open must come first: it resets the file name,
 * the block and the tags, so a failed open leaves an empty list and Present() false. The typed
 * getters read a tag's raw value by exiv2 key, trim it and turn its first number into a double.
 * ExifCaptureDate wraps a whole open-and-read in a catch-all so it can run over long file lists.
 */
#include "imaging/exif_reader.h"

#include "common/vx_utils.h"

#include <QFileInfo>
#include <QHash>

#include <exception>

namespace {

// exiv2 names a few standard tags differently from the names the display groups use.
const QHash<QString, QString>& StandardNames() {
  // Built once, on first use. Both RelatedImageLength keys map to one name, so TagNamed returns
  // whichever of them comes first in the list.
  static const QHash<QString, QString> names{
      {QStringLiteral("Exif.Photo.PixelXDimension"), QStringLiteral("ExifImageWidth")},
      {QStringLiteral("Exif.Photo.PixelYDimension"), QStringLiteral("ExifImageLength")},
      {QStringLiteral("Exif.Image.ExifTag"), QStringLiteral("ExifOffset")},
      {QStringLiteral("Exif.Photo.InteroperabilityTag"), QStringLiteral("InteroperabilityOffset")},
      {QStringLiteral("Exif.Photo.RelatedImageLength"), QStringLiteral("RelatedImageHeight")},
      {QStringLiteral("Exif.Iop.RelatedImageLength"), QStringLiteral("RelatedImageHeight")},
      {QStringLiteral("Exif.Photo.CameraOwnerName"), QStringLiteral("OwnerName")},
  };
  return names;
}

// Undecoded makernotes and data dumps print as tens of kilobytes of byte numbers that nobody reads,
// and every photo would carry them in its tag text. The user comment is text in a binary type.
constexpr qsizetype kLongBinaryText = 1024;

// Only Undefined and Byte tags whose text is over 1024 characters count. The user comment is
// exempt, so Comment() and the XML dump still get its words.
bool IsLongBinary(const TExifTag& tag) {
  return (tag.Type == QLatin1String("Undefined") || tag.Type == QLatin1String("Byte")) &&
         tag.Text.size() > kLongBinaryText && tag.Key != QLatin1String("Exif.Photo.UserComment");
}

// Camera strings are padded with blanks and NULs.
QString Trimmed(const QString& text) {
  return vx_utils::TrimCharactersUpTo(text, u' ');
}

// Uses only the first blank-separated token: "1/160 2/1" gives 0.00625 and "72" gives 72.0. An
// empty or unparsable token, or a zero denominator, gives nullopt.
std::optional<double> NumberOf(const QString& raw) {
  const QString first = raw.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
  bool ok = false;
  const qsizetype slash = first.indexOf(QLatin1Char('/'));
  if (slash < 0) {
    const double value = first.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
  }
  bool denominatorOk = false;
  const double numerator = first.left(slash).toDouble(&ok);
  const double denominator = first.mid(slash + 1).toDouble(&denominatorOk);
  if (!ok || !denominatorOk || denominator == 0) return std::nullopt;
  return numerator / denominator;
}

}  // namespace

TExifReader::TExifReader() = default;
TExifReader::~TExifReader() = default;
TExifReader::TExifReader(TExifReader&&) noexcept = default;
TExifReader& TExifReader::operator=(TExifReader&&) noexcept = default;

bool TExifReader::Supports(const QString& file) {
  static const QStringList extensions{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("jpe"),
                                      QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("nef")};
  return extensions.contains(QFileInfo(file).suffix().toLower());
}

// The reset comes before the extension check, so even an unsupported file forgets the previous
// one.
bool TExifReader::Open(const QString& file) {
  fFile = file;
  fTags.clear();
  fBlock = TExifBlock();
  if (!Supports(file)) return false;
  try {
    if (!fBlock.Open(file)) return false;
    fTags = fBlock.ExifEntries();
  } catch (const std::exception&) {
    // TExifBlock catches exiv2's errors; anything else still means "no EXIF".
    fTags.clear();
    return false;
  }
  const QHash<QString, QString>& names = StandardNames();
  // Renaming happens here, before Tags(), TagNamed or Number see the list. The shortened text
  // reports tag.Size, not the length of the text it replaces.
  for (TExifTag& tag : fTags) {
    tag.Name = names.value(tag.Key, tag.Name);
    if (IsLongBinary(tag)) tag.Text = QStringLiteral("(%1 bytes)").arg(tag.Size);
  }
  return Present();
}

const TExifTag* TExifReader::TagNamed(const QString& name) const {
  for (const TExifTag& tag : fTags)
    if (tag.Name == name) return &tag;
  return nullptr;
}

const TExifTag* TExifReader::TagWithKey(const QString& key) const {
  for (const TExifTag& tag : fTags)
    if (tag.Key == key) return &tag;
  return nullptr;
}

QString TExifReader::Value(const QString& key) const {
  const TExifTag* tag = TagWithKey(key);
  // Reads Raw, not the display Text, so units and formatting added for display do not appear.
  return tag ? Trimmed(tag->Raw) : QString();
}

QString TExifReader::Make() const {
  return Value(QStringLiteral("Exif.Image.Make"));
}

QString TExifReader::Model() const {
  return Value(QStringLiteral("Exif.Image.Model"));
}

QString TExifReader::DateTimeText() const {
  // The first non-empty key wins, in this order; an all-blank value trims to empty and falls
  // through to the next key.
  for (const char* key : {"Exif.Photo.DateTimeOriginal", "Exif.Photo.DateTimeDigitized", "Exif.Image.DateTime"}) {
    const QString text = Value(QLatin1String(key));
    if (!text.isEmpty()) return text;
  }
  return {};
}

namespace {

// A missing, unparsable, zero or negative value moves on to the next key. A fractional value is
// truncated by the int conversion: 4000.7 gives 4000.
int FirstPositive(const TExifReader& reader, std::initializer_list<const char*> keys, int fallback) {
  for (const char* key : keys)
    if (const TExifTag* tag = reader.TagWithKey(QLatin1String(key)))
      if (const auto value = NumberOf(tag->Raw); value && *value > 0) return int(*value);
  return fallback;
}

}  // namespace

int TExifReader::Width() const {
  return FirstPositive(*this, {"Exif.Photo.PixelXDimension", "Exif.Image.ImageWidth"}, fBlock.PixelSize().width());
}

int TExifReader::Height() const {
  return FirstPositive(*this, {"Exif.Photo.PixelYDimension", "Exif.Image.ImageLength"}, fBlock.PixelSize().height());
}

bool TExifReader::FlashUsed() const {
  const TExifTag* tag = TagWithKey(QStringLiteral("Exif.Photo.Flash"));
  const auto value = tag ? NumberOf(tag->Raw) : std::nullopt;
  // Flash 25 (0x19) has bit 0 set and gives true; 16 gives false, and so does an absent tag.
  return value && (qint64(*value) & 1) != 0;  // bit 0: the flash fired
}

QString TExifReader::Comment() const {
  if (const TExifTag* tag = TagWithKey(QStringLiteral("Exif.Photo.UserComment"))) {
    QString text = tag->Text;
    // exiv2 shows the character set first: charset=Ascii, charset="Unicode".
    if (text.startsWith(QLatin1String("charset="))) {
      // For 'charset="Unicode" Harbour' the quote is at 8, so end falls just past the closing
      // quote and mid(end + 1) skips the blank. For 'charset=Ascii Harbour' end is the first
      // blank. With no closing quote or no blank, end is 0 or -1 and the text becomes empty.
      qsizetype end = text.indexOf(u'"') == 8 ? text.indexOf(u'"', 9) + 1 : text.indexOf(u' ');
      text = end <= 0 ? QString() : text.mid(end + 1);
    }
    text = Trimmed(text);
    if (!text.isEmpty()) return text;
  }
  // Reached when the user comment is absent or empty after trimming.
  return Trimmed(fBlock.Comment());
}

std::optional<double> TExifReader::Number(const QString& name) const {
  // Looks up by the renamed display name, not by exiv2 key.
  const TExifTag* tag = TagNamed(name);
  return tag ? NumberOf(tag->Raw) : std::nullopt;
}

int TExifReader::Orientation() const {
  const auto value = Number(QStringLiteral("Orientation"));
  // qRound turns 6.0 into 6; -1 also covers a value that does not parse.
  return value ? qRound(*value) : -1;
}

bool TExifReader::WriteInto(const QString& jpeg) const {
  // Saves the block read by the last Open. A reader that never opened a file answers false.
  return fBlock.IsOpen() && fBlock.SaveTo(jpeg);
}

// The catch-all also takes in errors from the date conversion, so one bad file only yields
// NoDateTime().
QDateTime ExifCaptureDate(const QString& file) {
  try {
    TExifReader reader;
    if (reader.Open(file)) {
      const QString text = reader.DateTimeText();
      if (!text.isEmpty()) return vx_utils::ExifDateTime(text);
    }
  } catch (...) {
    // A capture date is asked for long lists of files: one bad file gives "no date".
  }
  return vx_utils::NoDateTime();
}
