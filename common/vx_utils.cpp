/*
 * Small free functions for text, dates, times and child processes, with no state shared between
 * calls. The date and time parsers first map every accepted separator to the one passed in, then
 * read fixed character positions through strict digit checks. The Try forms answer nullopt on bad
 * input, and the Parse forms turn that into EDateError. The locale separators are read only by
 * DateSeparator and TimeSeparator, which the header uses as default arguments.
 */
#include "common/vx_utils.h"

#include <QLocale>
#include <QProcess>
#include <QSysInfo>

namespace vx_utils {

namespace {

// The characters that WithSeparator maps to the caller's separator before a date or time is read
// by position.
const QString kDateSeparators = QStringLiteral("/\\:-");

// The first punctuation character of a locale format such as "dd.MM.yyyy" or "HH:mm".
QChar SeparatorOf(const QString& format, QChar fallback) {
  // An apostrophe quotes literal text in Qt date formats, so it is passed over and never taken as
  // the separator.
  for (const QChar c : format)
    if (c.isPunct() && c != u'\'') return c;
  return fallback;
}

QString WithSeparator(QString text, QChar separator) {
  for (const QChar c : kDateSeparators) text.replace(c, separator);
  return text;
}

// Strictly "0".."9": no sign or blanks, unlike QString::toInt.
std::optional<int> Digits(const QString& text) {
  // IsNumber rejects signs and blanks, which toInt would accept; toInt's ok flag still rejects a
  // run of digits too long for an int.
  if (text.isEmpty() || !IsNumber(text)) return std::nullopt;
  bool ok = false;
  const int value = text.toInt(&ok);
  return ok ? std::optional<int>(value) : std::nullopt;
}

// Reads a 4-character year and 2-character month and day at the given offsets, whatever stands
// between them; any non-digit field or impossible combination such as 31-02 gives nullopt.
std::optional<QDate> DateAt(const QString& text, int yearAt, int monthAt, int dayAt) {
  const auto year = Digits(text.mid(yearAt, 4));
  const auto month = Digits(text.mid(monthAt, 2));
  const auto day = Digits(text.mid(dayAt, 2));
  if (!year || !month || !day || !QDate::isValid(*year, *month, *day)) return std::nullopt;
  return QDate(*year, *month, *day);
}

}  // namespace

EDateError::EDateError(const QString& message) : std::runtime_error(message.toStdString()) {}

QString EDateError::Message() const {
  return QString::fromStdString(what());
}

QDate NoDate() {
  return QDate(1900, 1, 1);
}

QDateTime NoDateTime() {
  return QDateTime(NoDate(), QTime(0, 0));
}

int MonthOf(const QDate& date) {
  return date.month();
}

int YearOf(const QDate& date) {
  return date.year();
}

int SecondsOfDay(const QTime& time) {
  // Example: 10:00:00.750 gives 36000 + 1 = 36001, while exactly .500 is not rounded up and gives
  // 36000.
  return time.hour() * 3600 + time.minute() * 60 + time.second() + (time.msec() > 500 ? 1 : 0);
}

QChar DateSeparator() {
  const QChar c = SeparatorOf(SystemDateFormat(), u'-');
  // A locale whose short format separates its fields with a blank falls back to '-'.
  return c.isSpace() ? QChar(u'-') : c;
}

QChar TimeSeparator() {
  return SeparatorOf(QLocale::system().timeFormat(QLocale::ShortFormat), u':');
}

QString SystemDateFormat() {
  return QLocale::system().dateFormat(QLocale::ShortFormat);
}

bool IsDate(const QString& text, const QString& format) {
  return QDate::fromString(text, format).isValid();
}

std::optional<QDate> TryParseDate(const QString& text, QChar dateSeparator) {
  const QString normal = WithSeparator(text, dateSeparator);
  // "01/02/2006" with '-' becomes "01-02-2006"; its third character is '-', so the year is read at
  // 6, the month at 3 and the day at 0. "2006-02-01" has '0' there and is read from 0, 5 and 8.
  if (normal.size() > 2 && normal.at(2) == dateSeparator) return DateAt(normal, 6, 3, 0);
  return DateAt(normal, 0, 5, 8);
}

QDate ParseDate(const QString& text, QChar dateSeparator) {
  if (const auto date = TryParseDate(text, dateSeparator)) return *date;
  throw EDateError(QStringLiteral("%1 Is geen geldige datum").arg(text));
}

std::optional<QTime> TryParseTimeAfterDate(const QString& text, QChar timeSeparator) {
  const qsizetype blank = text.indexOf(u' ');
  // This also covers -1, when the text has no blank at all.
  if (blank < 7) return std::nullopt;
  const QString time = WithSeparator(text.mid(blank + 1).trimmed(), timeSeparator);
  const QStringList parts = time.split(timeSeparator);
  if (parts.size() > 3) return std::nullopt;
  // Minutes and seconds left out of the text stay 0: "13:45" gives 13:45:00. An empty part, as in
  // "13:", fails Digits.
  int hms[3] = {0, 0, 0};
  for (qsizetype i = 0; i < parts.size(); ++i) {
    const auto value = Digits(parts.at(i));
    if (!value) return std::nullopt;
    hms[i] = *value;
  }
  if (!QTime::isValid(hms[0], hms[1], hms[2])) return std::nullopt;
  return QTime(hms[0], hms[1], hms[2]);
}

QTime ParseTimeAfterDate(const QString& text, QChar timeSeparator) {
  if (const auto time = TryParseTimeAfterDate(text, timeSeparator)) return *time;
  throw EDateError(QStringLiteral("%1 Is geen geldige datum/tijd").arg(text));
}

QDateTime ExifDateTime(const QString& text) {
  // The separators at 4, 7, 10, 13 and 16 are never checked, so "2006:02:01 13:45:10" is read
  // purely by position.
  const QDate date = DateAt(text, 0, 5, 8).value_or(NoDate());
  const auto hour = Digits(text.mid(11, 2));
  const auto minute = Digits(text.mid(14, 2));
  const auto second = Digits(text.mid(17, 2));
  QTime time(0, 0);
  if (hour && minute && second && QTime::isValid(*hour, *minute, *second)) time = QTime(*hour, *minute, *second);
  return QDateTime(date, time);
}

TDigitSplit SplitDigits(const QString& text) {
  QString digits;
  TDigitSplit split;
  for (const QChar c : text) {
    if (c >= u'0' && c <= u'9')
      digits += c;
    else
      split.rest += c;
  }
  split.number = digits.toInt();  // 0 when empty or out of range
  return split;
}

QString ZeroPadded(int n, int width) {
  if (width <= 0) return QString();
  // Example: (7, 3) builds "0007" and keeps "007"; a width of 0 or less answers an empty string
  // before padding.
  return (QString(width, u'0') + QString::number(n)).right(width);
}

int CountCharacter(const QString& text, QChar c) {
  return int(text.count(c));
}

bool IsBlank(const QString& text) {
  return text.trimmed().isEmpty();
}

bool IsNotBlank(const QString& text) {
  return !IsBlank(text);
}

std::pair<QString, QString> SplitAt(const QString& text, const QString& separator) {
  // An empty separator is treated as not found, so the result is a pair of empty strings.
  const qsizetype at = separator.isEmpty() ? -1 : text.indexOf(separator);
  if (at < 0) return {};
  return {text.left(at), text.mid(at + separator.size())};
}

QStringList SplitList(const QString& text, QChar separator) {
  QStringList parts = text.split(separator);
  // Splitting "" gives one empty item, which is dropped here, so an empty text answers an empty
  // list.
  if (parts.last().isEmpty()) parts.removeLast();
  return parts;
}

QString FirstWord(const QString& text) {
  const qsizetype blank = text.indexOf(u' ');
  return blank < 0 ? text : text.left(blank);
}

QString LastWord(const QString& text) {
  const qsizetype blank = text.lastIndexOf(u' ');
  return blank < 0 ? text : text.mid(blank + 1);
}

QString ReplaceAll(QString text, const QStringList& patterns, const QString& replacement) {
  for (const QString& pattern : patterns)
    if (!pattern.isEmpty()) text.replace(pattern, replacement);
  return text;
}

int PositionAfter(const QString& sub, const QString& text, int from) {
  return int(text.indexOf(sub, from));
}

QString TrimCharactersUpTo(const QString& text, char16_t maxCode) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && text.at(begin).unicode() <= maxCode) ++begin;
  while (end > begin && text.at(end - 1).unicode() <= maxCode) --end;
  // When every character is at most maxCode, begin meets end and the result is empty.
  return text.mid(begin, end - begin);
}

bool UrlEndsWithSlash(const QString& url) {
  return url.endsWith(u'/');
}

QString UrlWithSlash(const QString& url) {
  return UrlEndsWithSlash(url) ? url : url + u'/';
}

QString RepeatCharacter(const QString& text, QChar c, int n) {
  return n > 0 ? text + QString(n, c) : text;
}

bool IsNumber(const QString& text) {
  if (text.isEmpty()) return false;
  for (const QChar c : text)
    if (c < u'0' || c > u'9') return false;
  return true;
}

int RunAndWait(const QString& program, const QStringList& arguments, int timeoutMs) {
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.setInputChannelMode(QProcess::ForwardedInputChannel);
  process.start(program, arguments);
  if (!process.waitForStarted()) return -1;
  // Qt reads -1 as waiting without a limit, so any negative timeout is passed on as -1.
  if (!process.waitForFinished(timeoutMs < 0 ? -1 : timeoutMs)) {
    process.kill();
    // Waits for the killed process to end, so it is gone before the QProcess object is destroyed.
    process.waitForFinished();
    return -1;
  }
  // A crash gives -1 rather than whatever exit code Qt reports for it.
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

bool Is64BitSystem() {
  // The architecture check covers names containing "64", such as x86_64 and arm64, when the build
  // itself is 32-bit.
  return QSysInfo::WordSize == 64 || QSysInfo::currentCpuArchitecture().contains(QLatin1String("64"));
}

}  // namespace vx_utils
