/*
 * Parses the build's dotted version once, then returns its first one to four numbers joined by
 * dots, with absent segments written as zero.
 */
#include "common/version.h"

#include <QVersionNumber>

#ifndef QUILLORA_VERSION
#define QUILLORA_VERSION "0.0.0.0"
#endif

QString VersionText(int parts) {
  static const QVersionNumber version = QVersionNumber::fromString(QStringLiteral(QUILLORA_VERSION));
  parts = qBound(1, parts, 4);
  QStringList numbers;
  for (int i = 0; i < parts; ++i) numbers << QString::number(version.segmentAt(i));  // missing segments read as 0
  return numbers.join(QLatin1Char('.'));
}
