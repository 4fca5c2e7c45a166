/*
 * Builds slide lists in which each slide has FotoId 0 and no movie. The slides come either from a
 * folder tree, where Collect recurses into each sub-folder as the sorted listing reaches it and
 * appends to one shared list, or from given paths as they stand.
 */
#include "presentation/slide.h"

#include <QDir>
#include <QFileInfo>

namespace {

void Collect(const QDir& dir, TSlideList& slides) {
  const QFileInfoList entries =
      dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& entry : entries) {
    if (entry.isDir()) {
      if (!entry.isSymLink()) Collect(QDir(entry.filePath()), slides);  // a link could lead round in a circle
    } else if (kSlideExtensions.contains(entry.suffix().toLower())) {
      slides.append({entry.filePath(), 0, {}});
    }
  }
}

}  // namespace

TSlideList CollectSlides(const QString& folder) {
  TSlideList slides;
  if (!folder.isEmpty()) Collect(QDir(folder), slides);
  return slides;
}

TSlideList SlidesOfFiles(const QStringList& files) {
  TSlideList slides;
  for (const QString& file : files) slides.append({file, 0, {}});
  return slides;
}
