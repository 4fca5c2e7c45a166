/*
 * Gives GoogleTest PrintTo overloads so that failing expectations on Qt strings, string lists,
 * variants and rectangles print readable text.
 */
#pragma once
// Readable GoogleTest output for Qt values.

#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
  *os << '[';
  // Each item is quoted, and every item but the first gets a leading comma, so {"a", "b"} prints
  // as ["a", "b"].
  for (qsizetype i = 0; i < l.size(); ++i) *os << (i ? ", \"" : "\"") << l[i].toStdString() << '"';
  *os << ']';
}
inline void PrintTo(const QVariant& v, std::ostream* os) {
  *os << v.toString().toStdString();
}
inline std::ostream& operator<<(std::ostream& os, const QRect& r) {
  // Prints the corner and then the size, so QRect(1, 2, 30, 40) reads as 1,2 30x40.
  return os << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}
inline void PrintTo(const QRect& r, std::ostream* os) {
  *os << r;
}
