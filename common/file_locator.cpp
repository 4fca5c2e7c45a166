/*
 * Finds a stored photo path again once the file is no longer there. It checks the path itself,
 * then a ranked list of candidates built from the remembered folder, the remembered volume root
 * and every mounted volume root, and finally asks the NotFound handler. One mutex guards the
 * remembered root and folder, the handler and the volume functions, and TryCandidates relies on it
 * being held. A hit moves root_ so the next lookup tries that volume first. A file the user chose
 * sets both root_ and folder_, and the caller's disk label.
 */
#include "common/file_locator.h"

#include "common/vx_files.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSet>

namespace {

// cleanPath collapses the double slash that an empty folder leaves, so Join("/media/d", "",
// "x.jpg") gives "/media/d/x.jpg".
QString Join(const QString& root, const QString& folder, const QString& name) {
  return QDir::cleanPath(root + u'/' + folder + u'/' + name);
}

// Burning programs and older file systems turned these characters into "_".
QString ReplacedName(QString name) {
  // For example, "a-b#1.jpg" becomes "a_b_1.jpg".
  return name.replace(u'-', u'_').replace(u'#', u'_');
}

}  // namespace

// An empty function falls back to the vx_files function for mounted volumes or labels, so tests
// can inject their own volumes.
TFileLocator::TFileLocator(VolumeRoots volumeRoots, LabelOf labelOf)
    : volumeRoots_(volumeRoots ? std::move(volumeRoots) : VolumeRoots(&vx_files::MountedVolumeRoots)),
      labelOf_(labelOf ? std::move(labelOf) : LabelOf(&vx_files::VolumeLabel)) {}

TFileLocator& TFileLocator::Instance() {
  static TFileLocator locator;
  return locator;
}

void TFileLocator::SetNotFound(NotFound notFound) {
  QMutexLocker lock(&mutex_);
  notFound_ = std::move(notFound);
}

QString TFileLocator::RememberedRoot() const {
  QMutexLocker lock(&mutex_);
  return root_;
}

QString TFileLocator::RememberedFolder() const {
  QMutexLocker lock(&mutex_);
  return folder_;
}

// Runs only with mutex_ held, because it reads and sets root_. It returns empty when the stored
// path yields no file name. The remembered folder is tried first, then the remembered root, then
// each volume in the order volumeRoots_ gave.
QString TFileLocator::TryCandidates(const QString& storedPath, const QStringList& roots) {
  const vx_files::TStoredPath stored = vx_files::SplitStoredPath(storedPath, roots);
  if (stored.name.isEmpty()) return QString();
  const QString replaced = ReplacedName(stored.name);

  struct Candidate {
    QString path;
    QString root;  // the volume to remember when the file is found here
  };
  QList<Candidate> candidates;
  if (!folder_.isEmpty())
    candidates.append({Join(folder_, QString(), stored.name),
                       vx_files::SplitStoredPath(Join(folder_, QString(), stored.name), roots).root});
  if (!root_.isEmpty()) {
    candidates.append({Join(root_, QString(), stored.name), root_});
    candidates.append({Join(root_, QString(), replaced), root_});
  }
  for (const QString& root : roots) {
    candidates.append({Join(root, stored.folder, stored.name), root});
    candidates.append({Join(root, QString(), stored.name), root});
    candidates.append({Join(root, stored.folder, replaced), root});
    candidates.append({Join(root, QString(), replaced), root});
  }

  // The same path can come up twice, e.g. when the stored folder is empty and both Joins per root
  // are equal, so each path is tested only once.
  QSet<QString> tried;
  for (const Candidate& candidate : candidates) {
    if (tried.contains(candidate.path)) continue;
    tried.insert(candidate.path);
    // An unreadable or vanished volume simply has no such file.
    if (vx_files::FileExists(candidate.path)) {
      // Only the volume is remembered here; folder_ changes only when the user picks a file.
      root_ = candidate.root;
      return candidate.path;
    }
  }
  return QString();
}

QString TFileLocator::Locate(const QString& path, QString& diskLabel) {
  if (vx_files::FileExists(path)) return path;

  NotFound notFound;
  QStringList roots;
  {
    QMutexLocker lock(&mutex_);
    // Asked on every miss, so a volume mounted since the last lookup is searched too.
    roots = volumeRoots_();
    const QString found = TryCandidates(path, roots);
    if (!found.isEmpty()) return found;
    // The handler is copied so it can run without the lock; a SetNotFound during the dialog does
    // not affect this call.
    notFound = notFound_;
  }

  // The handler may run a modal dialog; the lock is not held meanwhile.
  const std::optional<QString> chosen = notFound ? notFound(path, diskLabel) : std::nullopt;
  // No answer or an empty path counts as a cancel, and nothing is remembered.
  if (!chosen || chosen->isEmpty()) return QString();

  QMutexLocker lock(&mutex_);
  root_ = vx_files::SplitStoredPath(*chosen, roots).root;
  folder_ = QFileInfo(*chosen).absolutePath();
  // The caller's expected label is overwritten with the chosen volume's actual label.
  diskLabel = labelOf_(root_);
  return *chosen;
}
