/*
 * Keeps an object's settings as "Class.name=value" lines and moves them between the object, text
 * blobs and files. Subclasses write their fields in SaveValues through the Write* calls, which
 * append to the working list fList. They read them back in LoadValues through the Read* calls,
 * which find the first line of a key, by index while LoadIndexed runs. Files carry a marker line
 * and escaped values; LoadFromFile remembers both the file's lines and the object's own lines, so
 * SaveToFile can skip an unchanged file or merge what another program wrote since. Helpers turn
 * colours, font styles, numbers, booleans and dates into text and back.
 */
#include "store/text_blob_obj.h"

#include "common/log.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QLockFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>

namespace {

struct TColorName {
  const char* name;
  TColor value;
};

// The first name of a value is the one written; later ones are only read.
constexpr TColorName kColorNames[] = {
    {"clBlack", 0x000000},      {"clMaroon", 0x000080},   {"clGreen", 0x008000},  {"clOlive", 0x008080},
    {"clNavy", 0x800000},       {"clPurple", 0x800080},   {"clTeal", 0x808000},   {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},     {"clRed", 0x0000FF},      {"clLime", 0x00FF00},   {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},       {"clFuchsia", 0xFF00FF},  {"clAqua", 0xFFFF00},   {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6},  {"clCream", 0xF0FBFF},  {"clMedGray", 0xA4A0A0},
    {"clNone", clNone},         {"clDefault", clDefault}, {"clLtGray", 0xC0C0C0}, {"clDkGray", 0x808080},
};

const QString kDateFormat = QStringLiteral("dd-MM-yyyy");

// C locale, so numbers use "." whatever the user's locale; group separators are left out on output
// and refused on input.
QLocale NumberLocale() {
  QLocale locale = QLocale::c();
  locale.setNumberOptions(QLocale::RejectGroupSeparator | QLocale::OmitGroupSeparator);
  return locale;
}

// Settings files are written as UTF-8; those of the previous version are in the Windows code page.
QString DecodeFileText(const QByteArray& bytes) {
  // Strict UTF-8 comes first; on any invalid sequence the bytes are decoded again as windows-1252,
  // and if that codec is missing or fails, as Latin-1, which accepts any byte.
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8.decode(bytes);
  if (!utf8.hasError()) return text;
  QStringDecoder ansi("windows-1252");
  if (ansi.isValid()) {
    text = ansi.decode(bytes);
    if (!ansi.hasError()) return text;
  }
  return QString::fromLatin1(bytes);
}

}  // namespace

// TColor keeps red in the low byte and blue in the third, so 0x123456 gives red 0x56, green 0x34
// and blue 0x12. clNone becomes transparent and clDefault an invalid QColor, which ColorFromQColor
// turns back into clDefault.
QColor ColorToQColor(TColor color) {
  if (color == clNone) return QColor(Qt::transparent);
  if (color == clDefault) return QColor();
  return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

TColor ColorFromQColor(const QColor& color) {
  if (!color.isValid()) return clDefault;
  return TColor(color.red()) | (TColor(color.green()) << 8) | (TColor(color.blue()) << 16);
}

// A value found in the table is written under its first name there; any other value is written as
// "$" and eight upper-case hex digits, so 0x123456 becomes "$00123456".
QString ColorToText(TColor color) {
  for (const TColorName& entry : kColorNames)
    if (entry.value == color) return QString::fromLatin1(entry.name);
  return QLatin1Char('$') + QStringLiteral("%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

// Names match ignoring case and surrounding blanks; a "$" needs at least one hex digit after it.
std::optional<TColor> ColorFromText(const QString& text) {
  const QString t = text.trimmed();
  for (const TColorName& entry : kColorNames)
    if (t.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0) return entry.value;
  bool ok = false;
  if (t.startsWith(QLatin1Char('$'))) {
    const uint value = t.mid(1).toUInt(&ok, 16);
    if (ok && t.size() > 1) return TColor(value);
    return std::nullopt;
  }
  // Some writers stored the number itself, signed for the special values.
  const int value = t.toInt(&ok, 10);
  if (ok) return TColor(value);
  return std::nullopt;
}

// Writes the indices of the set bits, joined by "|": bits 0 and 2 give "0|2", and no bits give an
// empty string.
QString FontStylesToText(TFontStyles styles) {
  QStringList parts;
  for (size_t i = 0; i < styles.size(); ++i)
    if (styles.test(i)) parts << QString::number(i);
  return parts.join(QLatin1Char('|'));
}

// Parts that are not numbers or lie outside the bitset are skipped, so an empty or garbled text
// yields no styles.
TFontStyles FontStylesFromText(const QString& text) {
  TFontStyles styles;
  for (const QString& part : text.split(QLatin1Char('|'))) {
    bool ok = false;
    const int ordinal = part.trimmed().toInt(&ok);
    if (ok && ordinal >= 0 && ordinal < int(styles.size())) styles.set(size_t(ordinal));
  }
  return styles;
}

namespace {

// The first line of a file whose values are escaped: "\" stands for a backslash and "\n" for a line
// break, so that no value ever makes a line of its own. Files without it (older ones) read raw.
const QString kEscapedMarker = QStringLiteral(";values escaped");

// Backslashes are doubled before line breaks become "\n", so the escapes added here are not
// doubled again. CR LF is replaced before a lone CR, so the pair gives a single "\n". Only the
// part after the first "=" changes: "a=x\y" becomes "a=x\\y".
QString EscapedLine(const QString& line) {
  const qsizetype eq = line.indexOf(u'=');
  QString value = line.mid(eq + 1);
  value.replace(u'\\', QStringLiteral("\\\\"));
  value.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
  value.replace(u'\r', QStringLiteral("\\n"));
  value.replace(u'\n', QStringLiteral("\\n"));
  return line.left(eq + 1) + value;
}

// Reverses EscapedLine after the first "=": "\n" becomes a line break, a backslash before any
// other character yields that character, and a backslash at the very end stays. A line without "="
// comes back unchanged.
QString UnescapedLine(const QString& line) {
  const qsizetype eq = line.indexOf(u'=');
  if (eq < 0) return line;
  QString value;
  const QString escaped = line.mid(eq + 1);
  for (qsizetype i = 0; i < escaped.size(); ++i) {
    if (escaped[i] == u'\\' && i + 1 < escaped.size()) {
      const QChar next = escaped[++i];
      value += next == u'n' ? QChar(u'\n') : next;
    } else {
      value += escaped[i];
    }
  }
  return line.left(eq + 1) + value;
}

// Lines without "=" have no key, so ByKey and the second loop of Merged pass over them.
QString KeyOf(const QString& line) {
  const qsizetype eq = line.indexOf(u'=');
  return eq < 0 ? QString() : line.left(eq).trimmed().toLower();
}

// The first line of each key (lower case) of "key=value" lines.
QHash<QString, QString> ByKey(const QStringList& lines) {
  QHash<QString, QString> values;
  for (const QString& line : lines)
    if (const QString key = KeyOf(line); !key.isEmpty() && !values.contains(key)) values.insert(key, line);
  return values;
}

}  // namespace

TTextBlobObj::TTextBlobObj(const QString& className) : fClassName(className) {
  Log(fClassName + QStringLiteral(".Create"), QStringLiteral("start"));
  Log(fClassName + QStringLiteral(".Create"), QStringLiteral("ready"));
}

TTextBlobObj::~TTextBlobObj() {
  Log(fClassName + QStringLiteral(".Destroy"), QStringLiteral("start"));
  fList.clear();
  Log(fClassName + QStringLiteral(".Destroy"), QStringLiteral("ready"));
}

// Starts a fresh working list; subclasses call this first in their SaveValues, before their Write*
// calls.
void TTextBlobObj::SaveValues() const {
  fList.clear();
}

void TTextBlobObj::Assign(const TTextBlobObj& other) {
  // Copies only between objects with the same class name, ignoring case, because every line
  // carries that name as prefix and another class would find none of its keys.
  if (&other == this || other.ClassName().compare(ClassName(), Qt::CaseInsensitive) != 0) return;
  const QStringList lines = other.ValuesText();
  // ValuesText filled the other object's working list; it is emptied again here.
  other.ClearWorkingList();
  fList.clear();
  LoadFromStrings(lines);
}

// Appends to fList rather than replacing it, so callers that want only these lines clear it first.
void TTextBlobObj::LoadFromStrings(const QStringList& lines) {
  fList.append(lines);
  LoadIndexed();
}

void TTextBlobObj::LoadIndexed() {
  // While the values are read the lines do not change: one pass builds an index, and a file of many
  // entries (the archive registry) loads in linear time. The first line of a key counts, as a search
  // from the top found it.
  fIndex = ByKey(fList);
  fIndexed = true;
  try {
    LoadValues();
  } catch (...) {
    // The index is dropped on failure too, so later reads scan fList rather than a stale index.
    fIndexed = false;
    fIndex.clear();
    throw;
  }
  fIndexed = false;
  fIndex.clear();
}

// The lines are appended to the caller's list, after whatever it already holds.
void TTextBlobObj::SaveToStrings(QStringList& lines) const {
  fList.clear();
  SaveValues();
  lines.append(fList);
}

namespace {

// mine, with what another program changed in the file since it read as raw (mine as of then being
// base): a key the other program changed, added or removed takes its line, unless mine changed too.
QStringList Merged(const QStringList& mine, const QStringList& base, const QStringList& raw, const QStringList& disk) {
  const QHash<QString, QString> baseLines = ByKey(base), rawLines = ByKey(raw), diskLines = ByKey(disk),
                                mineLines = ByKey(mine);
  QStringList merged;
  for (const QString& line : mine) {
    const QString key = KeyOf(line);
    // A key counts as theirs when its first line on disk differs from the one read, which includes
    // added and removed keys. Example: base, raw and mine hold "C.a=1" and disk holds "C.a=2";
    // mine is unchanged, so the disk line is taken. Had mine become "C.a=3", mine would stay. Had
    // disk dropped the key, it would be left out.
    const bool theirs = !key.isEmpty() && rawLines.value(key) != diskLines.value(key);
    if (theirs && baseLines.value(key) == line) {
      if (diskLines.contains(key)) merged << diskLines.value(key);
      continue;
    }
    merged << line;
  }
  // Keys the other program added and this object does not write are appended after the object's
  // own lines, in the order they have on disk.
  for (const QString& line : disk) {
    const QString key = KeyOf(line);
    if (!key.isEmpty() && !rawLines.contains(key) && !mineLines.contains(key)) merged << line;
  }
  return merged;
}

QStringList ReadFileLines(const QString& path, bool* read) {
  QFile file(path);
  *read = file.open(QIODevice::ReadOnly);
  if (!*read) return {};
  QStringList lines = TTextBlobObj::SplitLines(DecodeFileText(file.readAll()));
  // The marker is dropped and the values unescaped only when the marker is the first line; other
  // files keep their lines raw.
  if (!lines.isEmpty() && lines.first() == kEscapedMarker) {
    lines.removeFirst();
    for (QString& line : lines) line = UnescapedLine(line);
  }
  return lines;
}

}  // namespace

void TTextBlobObj::LoadFromFile(const QString& path) {
  QStringList lines;
  QFile file(path);
  bool read = false;
  // A missing or unreadable file loads as no lines, so LoadValues finds no entries.
  if (file.exists()) {
    lines = ReadFileLines(path, &read);
    if (!read)
      Log(ClassName() + QStringLiteral(".LoadFromFile"),
          QStringLiteral("Error: cannot read %1: %2").arg(path, file.errorString()));
  }
  fList.clear();
  LoadFromStrings(lines);
  fList.clear();
  // After a successful read, the file's lines and this object's lines as saved right then are kept
  // for SaveToFile. Otherwise all three are emptied, and SaveToFile later writes without merging.
  fFileBasePath = read ? path : QString();
  fFileRaw = read ? lines : QStringList();
  fFileBase = read ? ValuesText() : QStringList();
  fList.clear();
}

void TTextBlobObj::SaveToFile(const QString& path) const {
  QStringList lines;
  SaveToStrings(lines);
  fList.clear();
  const bool known = !fFileBasePath.isEmpty() && fFileBasePath == path;
  // Nothing changed, and the file already reads as it would be written: it stays as it is, with
  // whatever another program wrote to it meanwhile.
  if (known && lines == fFileBase && fFileRaw == fFileBase && QFileInfo::exists(path)) return;

  // Programs sharing the file take turns; a lock left by a crashed one goes stale.
  QLockFile lock(path + QStringLiteral(".lock"));
  // Both times are in milliseconds: the call waits up to 10 s for the lock, and a lock counts as
  // stale after 30 s.
  lock.setStaleLockTime(30000);
  if (!lock.tryLock(10000))
    Log(ClassName() + QStringLiteral(".SaveToFile"),
        QStringLiteral("-- %1 is locked by another program: written all the same").arg(path));
  QStringList written = lines;
  if (known) {
    bool read = false;
    const QStringList disk = ReadFileLines(path, &read);
    // The file is read again under the lock and merged only if its lines differ from those last
    // read or written.
    if (read && disk != fFileRaw) written = Merged(lines, fFileBase, fFileRaw, disk);
  }
  // Every line ends in CR LF; a line break inside a value is escaped and read back as one.
  QByteArray bytes = kEscapedMarker.toUtf8() + "\r\n";
  for (const QString& line : written) bytes += EscapedLine(line).toUtf8() + "\r\n";
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
  // leaves the old file in place; any failure throws ESettingsFileError.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    throw ESettingsFileError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
  // The base becomes what this object wrote and the raw lines what the file now holds, so the next
  // save compares against this one.
  fFileBasePath = path;
  fFileBase = lines;
  fFileRaw = written;
}

void TTextBlobObj::LoadFromBlobText(const QString& text) {
  fList = SplitLines(text);
  LoadIndexed();
}

// Blob text is neither escaped nor marked: each line gets CR LF, which SplitLines reads back.
QString TTextBlobObj::SaveToBlobText() const {
  QString text;
  for (const QString& line : ValuesText()) text += line + QStringLiteral("\r\n");
  fList.clear();
  return text;
}

QStringList TTextBlobObj::ValuesText() const {
  fList.clear();
  SaveValues();
  return fList;
}

QStringList TTextBlobObj::SplitLines(const QString& text) {
  static const QRegularExpression kBreak(QStringLiteral("\r\n|\r|\n"));
  if (text.isEmpty()) return {};
  QStringList lines = text.split(kBreak);
  // A final line break would leave an empty last element: "a\r\nb\r\n" gives "a" and "b", while an
  // empty line inside, as in "a\n\nb", stays.
  if (lines.last().isEmpty()) lines.removeLast();
  return lines;
}

// Reads "True" or "False" in any case, or an integer where any nonzero value counts as true, so
// the "-1" that WriteBool writes reads back as true.
std::optional<bool> TTextBlobObj::BoolFromText(const QString& text) {
  const QString t = text.trimmed();
  if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
  if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
  bool ok = false;
  const qlonglong value = t.toLongLong(&ok);
  if (ok) return value != 0;
  return std::nullopt;
}

std::optional<double> TTextBlobObj::FloatFromText(const QString& text) {
  QString t = text.trimmed();
  // A comma is taken as the decimal point only when there is no dot: "1,5" reads as 1.5.
  if (t.contains(QLatin1Char(',')) && !t.contains(QLatin1Char('.'))) t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double value = NumberLocale().toDouble(t, &ok);
  if (ok) return value;
  return std::nullopt;
}

QString TTextBlobObj::FloatToText(double value) {
  // The shortest text that reads back as the same double.
  return NumberLocale().toString(value, 'g', QLocale::FloatingPointShortest);
}

QString TTextBlobObj::SingleToText(float value) {
  // Seven significant digits: what a single holds, without the noise of its conversion to double.
  return NumberLocale().toString(double(value), 'g', 7);
}

// Tries dd-MM-yyyy, the form that is written, then ISO.
std::optional<QDate> TTextBlobObj::DateFromText(const QString& text) {
  const QString t = text.trimmed();
  QDate date = QDate::fromString(t, kDateFormat);
  if (!date.isValid()) date = QDate::fromString(t, Qt::ISODate);
  if (date.isValid()) return date;
  return std::nullopt;
}

QString TTextBlobObj::DateToText(const QDate& date) {
  return date.toString(kDateFormat);
}

std::optional<QString> TTextBlobObj::FindValue(const QString& name) const {
  const QString key = fClassName + QLatin1Char('.') + name;
  // While LoadIndexed runs, the lookup uses the lower-cased key in the index; otherwise it scans
  // the lines, comparing without case. Both return the trimmed value of the first line whose key
  // is "ClassName.name".
  if (fIndexed) {
    const auto found = fIndex.constFind(key.toLower());
    if (found != fIndex.cend()) return found->mid(found->indexOf(u'=') + 1).trimmed();
    return std::nullopt;
  }
  for (const QString& line : fList) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0) continue;
    if (QStringView(line).left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) return line.mid(eq + 1).trimmed();
  }
  return std::nullopt;
}

QString TTextBlobObj::ReadString(const QString& name, const QString& defaultValue) const {
  const std::optional<QString> value = FindValue(name);
  // An empty value counts as missing and yields the default.
  return value && !value->isEmpty() ? *value : defaultValue;
}

int TTextBlobObj::ReadInteger(const QString& name, int defaultValue) const {
  const std::optional<QString> value = FindValue(name);
  if (!value || value->isEmpty()) return defaultValue;
  bool ok = false;
  const int result = value->toInt(&ok);
  if (ok) return result;
  // Text that is not a whole int is logged and replaced by the default.
  LogBadValue(name, *value);
  return defaultValue;
}

int TTextBlobObj::ReadCount(const QString& name) const {
  // Kept between 0 and the number of lines being read: a stored count of 50 over 20 lines gives
  // 20, and a negative count gives 0.
  return std::clamp(ReadInteger(name, 0), 0, int(fList.size()));
}

bool TTextBlobObj::ReadBool(const QString& name, bool defaultValue) const {
  const std::optional<QString> value = FindValue(name);
  if (!value || value->isEmpty()) return defaultValue;
  // Text that is neither a boolean word nor a number reads as false, and nothing is logged.
  return BoolFromText(*value).value_or(false);
}

double TTextBlobObj::ReadFloat(const QString& name, double defaultValue) const {
  const std::optional<QString> value = FindValue(name);
  if (!value || value->isEmpty()) return defaultValue;
  if (const std::optional<double> result = FloatFromText(*value)) return *result;
  LogBadValue(name, *value);
  return defaultValue;
}

float TTextBlobObj::ReadSingle(const QString& name, float defaultValue) const {
  return float(ReadFloat(name, double(defaultValue)));
}

QDate TTextBlobObj::ReadDate(const QString& name, const QDate& defaultValue) const {
  const std::optional<QString> value = FindValue(name);
  if (!value || value->isEmpty()) return defaultValue;
  if (const std::optional<QDate> result = DateFromText(*value)) return *result;
  LogBadValue(name, *value);
  return defaultValue;
}

TColor TTextBlobObj::ReadColor(const QString& name, TColor defaultValue) const {
  const std::optional<QString> value = FindValue(name);
  if (!value || value->isEmpty()) return defaultValue;
  if (const std::optional<TColor> result = ColorFromText(*value)) return *result;
  LogBadValue(name, *value);
  return defaultValue;
}

TFontStyles TTextBlobObj::ReadFontStyles(const QString& name, TFontStyles defaultValue) const {
  const std::optional<QString> value = FindValue(name);
  if (!value || value->isEmpty()) return defaultValue;
  // Unknown parts are skipped, and nothing is logged.
  return FontStylesFromText(*value);
}

void TTextBlobObj::WriteString(const QString& name, const QString& value) const {
  // The value is trimmed before it is written, and the lines follow the order of the calls.
  fList.append(fClassName + QLatin1Char('.') + name + QLatin1Char('=') + value.trimmed());
}

void TTextBlobObj::WriteInteger(const QString& name, int value) const {
  WriteString(name, QString::number(value));
}

void TTextBlobObj::WriteBool(const QString& name, bool value) const {
  WriteString(name, value ? QStringLiteral("-1") : QStringLiteral("0"));
}

void TTextBlobObj::WriteFloat(const QString& name, double value) const {
  WriteString(name, FloatToText(value));
}

void TTextBlobObj::WriteSingle(const QString& name, float value) const {
  WriteString(name, SingleToText(value));
}

void TTextBlobObj::WriteDate(const QString& name, const QDate& value) const {
  WriteString(name, DateToText(value));
}

void TTextBlobObj::WriteColor(const QString& name, TColor value) const {
  WriteString(name, ColorToText(value));
}

void TTextBlobObj::WriteFontStyles(const QString& name, TFontStyles value) const {
  WriteString(name, FontStylesToText(value));
}

void TTextBlobObj::LogBadValue(const QString& name, const QString& text) const {
  Log(fClassName + QStringLiteral(".Read"), QStringLiteral("Error: bad value for %1: %2").arg(name, text));
}
