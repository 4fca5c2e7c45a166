/*
 * Compares browse texts for a column sort. Captions compare as whole numbers or
 * case-insensitively, and other cells first try to read as dates or times. The direction only
 * flips the sign of the result.
 */
#include "browse/browse_sort.h"

#include <QDateTime>

#include <optional>

namespace {

bool IsWholeNumber(const QString& text) {
  if (text.isEmpty()) return false;
  for (const QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

// Whole numbers of any length: fewer significant digits is smaller, then digit by digit.
int CompareNumbers(const QString& a, const QString& b) {
  // Leading zeros are dropped but one digit is always kept, so "000" becomes "0". Comparing "007"
  // with "10" turns into "7" against "10", and the shorter one answers -1.
  auto significant = [](const QString& s) {
    qsizetype at = 0;
    while (at + 1 < s.size() && s[at] == QLatin1Char('0')) ++at;
    return s.mid(at);
  };
  const QString x = significant(a), y = significant(b);
  // Lengths decide first, so numbers too long for any integer type still compare correctly.
  if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
  const int c = x.compare(y);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int Sign(int value) {
  return value < 0 ? -1 : value > 0 ? 1 : 0;
}

std::optional<QDateTime> ReadMoment(const QString& text) {
  const QString t = text.trimmed();
  // The plain date format is tried first, and the date-time format only when that fails.
  for (const char* format : {"dd-MM-yyyy", "dd-MM-yyyy hh:mm:ss"}) {
    const QDateTime moment = QDateTime::fromString(t, QLatin1String(format));
    if (moment.isValid()) return moment;
  }
  const QTime time = QTime::fromString(t, QStringLiteral("hh:mm:ss"));
  // A time of day alone counts from the empty date, as stored times do.
  if (time.isValid()) return QDateTime(QDate(1899, 12, 30), time);
  return std::nullopt;
}

}  // namespace

int CompareBrowseCaptions(const QString& a, const QString& b) {
  if (IsWholeNumber(a) && IsWholeNumber(b)) return CompareNumbers(a, b);
  return Sign(a.compare(b, Qt::CaseInsensitive));
}

int CompareBrowseCells(const QString& a, const QString& b) {
  if (const auto first = ReadMoment(a)) {
    const auto second = ReadMoment(b);
    // When a reads as a moment and b does not, a sorts after b. When a does not read as a moment,
    // the caption rules apply whatever b is.
    if (!second) return 1;
    return *first < *second ? -1 : *first > *second ? 1 : 0;
  }
  return CompareBrowseCaptions(a, b);
}

int CompareBrowseTexts(const QString& a, const QString& b, int column, int direction) {
  const int result = column <= 0 ? CompareBrowseCaptions(a, b) : CompareBrowseCells(a, b);
  // A descending sort just negates the result, so equal texts stay equal in both directions.
  return result * (direction < 0 ? -1 : 1);
}
