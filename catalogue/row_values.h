#pragma once
// Column values the way the archive stores them.

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace catalogue_row {

// An unset date-time is written as NULL.
inline QVariant DateTime(const QDateTime& value) {
  return value.isValid() ? QVariant(value) : QVariant();
}

// Booleans live in CHAR(1) columns as 'T' or 'F'.
inline QString Flag(bool value) {
  return value ? QStringLiteral("T") : QStringLiteral("F");
}
inline bool IsSet(const QVariant& value) {
  return value.toString().trimmed().compare(QLatin1String("T"), Qt::CaseInsensitive) == 0;
}

}  // namespace catalogue_row
