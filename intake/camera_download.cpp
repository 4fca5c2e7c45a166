/*
 * Keeps the pictures fetched for one camera import in a temporary folder of their own, inside the
 * given parent or else the system's temporary folder. Save and SaveFile each take a free,
 * sanitised name from FreePath, put the file there and record its path. DeleteDownloaded removes
 * only recorded paths, and the destructor calls it before the folder itself is removed
 * automatically.
 */
#include "intake/camera_download.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

bool Reserved(QChar c) {
  return c.unicode() < 0x20 || c.unicode() == 0x7F || QStringLiteral("/\\:*?\"<>|").contains(c);
}

}  // namespace

TCameraDownload::TCameraDownload(const QString& parent) {
  const QString pattern = QStringLiteral("quillora-camera-XXXXXX");
  if (!parent.trimmed().isEmpty() && QDir().mkpath(parent))
    fDir = std::make_unique<QTemporaryDir>(QDir(parent).filePath(pattern));
  // If even the system temporary folder cannot be made, IsValid stays false and every Save answers
  // an empty path.
  if (!fDir || !fDir->isValid()) fDir = std::make_unique<QTemporaryDir>(QDir::temp().filePath(pattern));
  // The run deletes its own files; the folder goes when the download ends.
  fDir->setAutoRemove(true);
}

TCameraDownload::~TCameraDownload() {
  DeleteDownloaded();
}

bool TCameraDownload::IsValid() const {
  return fDir && fDir->isValid();
}

QString TCameraDownload::Folder() const {
  return IsValid() ? fDir->path() : QString();
}

QString TCameraDownload::SafeName(const QString& deviceName) {
  // Only the last path element counts, whichever separator the device used.
  QString name = deviceName.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
  for (QChar& c : name)
    if (Reserved(c)) c = QLatin1Char('_');
  name = name.trimmed();
  while (name.startsWith(QLatin1Char('.'))) name.remove(0, 1);
  // Keeping the right end keeps the extension.
  if (name.size() > 200) name = name.right(200);
  QFileInfo info(name);
  // Example: "DCIM/" leaves an empty last element and "..." loses all its dots, so both end as
  // "picture"; "..x:1.jpg" becomes "x_1.jpg".
  if (info.completeBaseName().trimmed().isEmpty())
    name = QStringLiteral("picture") + (info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix());
  return name;
}

QString TCameraDownload::FreePath(const QString& deviceName) const {
  const QString safe = SafeName(deviceName);
  const QFileInfo info(safe);
  const QString ext = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
  const QString base = info.suffix().isEmpty() ? safe : safe.left(safe.size() - ext.size());
  QString path = QDir(Folder()).filePath(safe);
  // Example: with IMG_1.JPG taken, the next names tried are IMG_1 (2).JPG, IMG_1 (3).JPG and so
  // on.
  for (int n = 2; QFileInfo::exists(path); ++n)
    path = QDir(Folder()).filePath(QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(ext));
  return path;
}

QString TCameraDownload::Save(const QString& deviceName, const QByteArray& data) {
  if (!IsValid()) return {};
  const QString path = FreePath(deviceName);
  QSaveFile out(path);
  // QSaveFile writes beside the path and renames only on commit, so a failed or short write leaves
  // nothing under path and records nothing.
  if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit()) return {};
  fFiles << path;
  return path;
}

QString TCameraDownload::SaveFile(const QString& deviceName, const QString& file) {
  if (!IsValid() || !QFileInfo(file).isFile()) return {};
  const QString path = FreePath(deviceName);
  // If the move fails, a copy is tried, which leaves the original file where it was.
  if (!QFile::rename(file, path) && !QFile::copy(file, path)) return {};
  fFiles << path;
  return path;
}

bool TCameraDownload::DeleteDownloaded() {
  bool all = true;
  QStringList left;
  for (const QString& file : fFiles) {
    // A file that is already gone counts as deleted; one that cannot be removed stays listed, so a
    // later call tries it again.
    if (QFileInfo::exists(file) && !QFile::remove(file)) {
      all = false;
      left << file;
    }
  }
  fFiles = left;
  return all;
}
