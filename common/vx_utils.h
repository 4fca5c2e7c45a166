#pragma once
// common/: utilities every folder may use (files and volumes, dates and texts, logging, the program
// folder, the file locator, list export). Uses Qt only; nothing of the archive, no widgets (its
// one dialog lives in common/ui/).

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>
#include <stdexcept>
#include <utility>

// Small text, date and process helpers shared by every program.
namespace vx_utils {

// Raised by the date parsers; Message() is the text shown to the user.
class EDateError : public std::runtime_error {
 public:
  explicit EDateError(const QString& message);
  QString Message() const;
};

// --- dates and times -------------------------------------------------------------------------

// 1 January 1900: the value that stands for "no date" in the archive.
QDate NoDate();
QDateTime NoDateTime();

int MonthOf(const QDate& date);
int YearOf(const QDate& date);

// Hours * 3600 + minutes * 60 + seconds, plus 1 when the milliseconds exceed 500.
int SecondsOfDay(const QTime& time);

// The separators of the user's locale: taken from its short date and time formats, "-" and ":"
// when the format has none. The parsers take them as parameters so results do not depend on the
// machine they run on.
QChar DateSeparator();
QChar TimeSeparator();
// The user's short date format (QDate::fromString syntax).
QString SystemDateFormat();

// Whether text converts to a date with the given QDate::fromString format.
bool IsDate(const QString& text, const QString& format = SystemDateFormat());

// Reads "dd-mm-yyyy" or "yyyy-mm-dd". "/", "\", ":" and "-" all count as the separator: when one
// stands at the third position the text is day-month-year (characters 1-2, 4-5, 7-10), else
// year-month-day (1-4, 6-7, 9-10). An impossible date raises EDateError "<text> Is geen geldige
// datum"; a caller that carries on after the error uses NoDate(), which is what TryParseDate
// answers then.
QDate ParseDate(const QString& text, QChar dateSeparator = DateSeparator());
std::optional<QDate> TryParseDate(const QString& text, QChar dateSeparator = DateSeparator());

// Reads the time after the first blank of "date time" text ("01-02-2006 13:45:10"; hours,
// minutes and seconds, the latter two optional). The blank must be at the eighth character or
// later. Failure raises EDateError "<text> Is geen geldige datum/tijd"; the value standing in for
// a failed time is midnight.
QTime ParseTimeAfterDate(const QString& text, QChar timeSeparator = TimeSeparator());
std::optional<QTime> TryParseTimeAfterDate(const QString& text, QChar timeSeparator = TimeSeparator());

// EXIF "yyyy:MM:dd HH:mm:ss" read by position: an impossible date gives NoDate(), an impossible
// time midnight. The result is local time.
QDateTime ExifDateTime(const QString& text);

// --- text --------------------------------------------------------------------------------------

struct TDigitSplit {
  int number = 0;  // the digits as a number; 0 when there are none (or too many for an int)
  QString rest;    // every other character, in order
};
TDigitSplit SplitDigits(const QString& text);

// "0" * width + n, cut to the right-most width characters: (7, 3) -> "007", (1234, 3) -> "234".
QString ZeroPadded(int n, int width);

int CountCharacter(const QString& text, QChar c);

bool IsBlank(const QString& text);
bool IsNotBlank(const QString& text);

// The parts before and after the first separator; both empty when it does not occur.
std::pair<QString, QString> SplitAt(const QString& text, const QString& separator);

// Splits at every separator; a trailing separator gives no empty last item ("a,b," -> a, b;
// "" -> nothing).
QStringList SplitList(const QString& text, QChar separator);

// The text before the first blank / after the last blank; the whole text when it has no blank.
QString FirstWord(const QString& text);
QString LastWord(const QString& text);

// Replaces every pattern of the list in turn.
QString ReplaceAll(QString text, const QStringList& patterns, const QString& replacement);

// Index of sub in text searched from index from (0-based), -1 when absent.
int PositionAfter(const QString& sub, const QString& text, int from);

// Removes from both ends every character whose code is at most maxCode (' ' by default: blanks
// and control characters).
QString TrimCharactersUpTo(const QString& text, char16_t maxCode = u' ');

bool UrlEndsWithSlash(const QString& url);
QString UrlWithSlash(const QString& url);

// text followed by c repeated n times.
QString RepeatCharacter(const QString& text, QChar c, int n);

// Whether text is not empty and consists of the digits 0-9 only.
bool IsNumber(const QString& text);

// --- system ------------------------------------------------------------------------------------

// Starts program with its arguments (no shell involved) in the current folder, its output going
// to ours, and waits. Answers the exit code; -1 when it cannot start, crashes or is still
// running after timeoutMs (then it is killed). A negative timeout waits without limit.
int RunAndWait(const QString& program, const QStringList& arguments = {}, int timeoutMs = -1);

// Whether the machine runs a 64-bit system. On Windows this asked whether a 32-bit process ran
// under emulation on a 64-bit system; here a 64-bit build answers true, and a 32-bit build asks
// the kernel's architecture.
bool Is64BitSystem();

}  // namespace vx_utils
