/*
 * Finds a slide file that has moved by building candidate paths from a stored path's folders and
 * name under volume roots and testing each with isFile. Parts reduces the stored path to its
 * components whatever its separators or drive letter. The remembered root is set by every hit and
 * tried among the first. It is the only state kept between calls, so later slides from the same
 * disc are found without the full search.
 */
#include "presentation/slide_locator.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <utility>

namespace {

QString RootOf(const QString& path) {
  return QStorageInfo(path).rootPath();
}

QString Join(const QString& root, const QString& rest) {
  return QDir::cleanPath(root + QLatin1Char('/') + rest);
}

// A Windows path ("D:\foto\x.jpg") as stored elsewhere splits the same way.
QStringList Parts(const QString& path) {
  QString p = QDir::fromNativeSeparators(path);
  p.replace(QLatin1Char('\\'), QLatin1Char('/'));
  // "D:\foto\x.jpg" loses its drive and gives the parts foto and x.jpg.
  if (p.size() > 1 && p.at(1) == QLatin1Char(':')) p = p.mid(2);
  return p.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

}  // namespace

TSlideLocator::TSlideLocator(QStringList roots) : fRoots(std::move(roots)) {}

QStringList TSlideLocator::Roots() const {
  // Without fixed roots the volumes are listed anew on each call, so a disc mounted since the last
  // call is searched.
  if (!fRoots.isEmpty()) return fRoots;
  QStringList roots;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
    if (volume.isValid() && volume.isReady()) roots << volume.rootPath();
  return roots;
}

QString TSlideLocator::Locate(const QString& path) {
  if (QFileInfo(path).isFile()) return path;
  const QStringList parts = Parts(path);
  if (parts.isEmpty()) return path;
  const QString name = parts.last();
  QString altered = name;
  altered.replace(QLatin1Char('-'), QLatin1Char('_')).replace(QLatin1Char('#'), QLatin1Char('_'));
  // When the name has no "-" or "#", it is tried once only.
  const QStringList names = altered == name ? QStringList{name} : QStringList{name, altered};

  const QStringList roots = Roots();
  const QString current = fRoots.isEmpty() ? RootOf(QDir::currentPath()) : fRoots.first();
  const QString remembered = fRemembered.isEmpty() ? current : fRemembered;
  auto found = [this](const QString& root, const QString& candidate) {
    if (!QFileInfo(candidate).isFile()) return false;
    fRemembered = root;
    return true;
  };
  QString candidate;
  for (const QString& n : names)
    for (const QString& root : {current, remembered})
      if (found(root, candidate = Join(root, n))) return candidate;
  for (const QString& root : roots)
    for (const QString& n : names)
      for (int depth = 0; depth < parts.size(); ++depth) {  // the last depth: the name in the root
        // Parts pics, trip and x.jpg give the candidates root/pics/trip/x.jpg, root/trip/x.jpg and
        // root/x.jpg.
        const QStringList folders = parts.mid(depth, parts.size() - 1 - depth);
        if (found(root, candidate = Join(root, folders.join(QLatin1Char('/')) + QLatin1Char('/') + n)))
          return candidate;
      }
  return path;
}
