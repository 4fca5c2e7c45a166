/*
 * Small file helpers for backup and restore: a copy through the common copy, a byte comparison, a
 * file name cut from a stored path, and a free name in a folder.
 */
#include "backup/file_copy.h"

#include "common/vx_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace backup_files {

bool CopyFile(const QString& source, const QString& target, QString* error) {
  const vx_files::TCopyResult copied = vx_files::CopyFileContents(source, target, {}, true);
  // error is written only on failure, and only when the caller passed one.
  if (!copied && error) *error = copied.message;
  return bool(copied);
}

bool SameContents(const QString& a, const QString& b) {
  QFile first(a);
  QFile second(b);
  if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly)) return false;
  // Different sizes answer false without reading; equal sizes are compared in 1 MB chunks.
  if (first.size() != second.size()) return false;
  while (!first.atEnd()) {
    const QByteArray x = first.read(1 << 20);
    if (x != second.read(x.size()) || (x.isEmpty() && first.error() != QFileDevice::NoError)) return false;
  }
  return true;
}

QString FileNamePart(const QString& path) {
  const qsizetype at = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
  return path.mid(at + 1);
}

QString FreeName(const QString& folder, const QString& name) {
  const QDir dir(folder);
  QString candidate = dir.filePath(name);
  if (!QFileInfo::exists(candidate)) return candidate;
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  // A dot at position 0 starts no extension, so ".profile" becomes ".profile_2", while "x.tar.gz"
  // becomes "x.tar_2.gz".
  const QString base = dot > 0 ? name.left(dot) : name;
  const QString extension = dot > 0 ? name.mid(dot) : QString();
  for (int n = 2;; ++n) {
    candidate = dir.filePath(QStringLiteral("%1_%2%3").arg(base, QString::number(n), extension));
    if (!QFileInfo::exists(candidate)) return candidate;
  }
}

}  // namespace backup_files
