#include "app/dropped_files.h"

#include <QMimeData>
#include <QUrl>

#include "catalogue/foto_ids_mime.h"
#include "imaging/graphics_format_collection.h"

#include <QFileInfo>

TDroppedFiles TDroppedFiles::Sort(const QStringList& paths) {
  TDroppedFiles dropped;
  const TGraphicsFormatCollection& formats = TGraphicsFormatCollection::Instance();
  for (const QString& path : paths) {
    const QFileInfo info(path);
    if (info.isDir())
      dropped.Folders << path;
    else if (info.isFile() && formats.IsRegistered(path))
      dropped.Files << path;
    else
      dropped.Skipped << path;
  }
  return dropped;
}

QStringList TDroppedFiles::LocalPaths(const QMimeData* mime) {
  QStringList paths;
  // The program's own thumbnails are photos of the archive: they offer files only to other programs,
  // and reading those here would write the drag's copies for nothing.
  if (!mime || TFotoIdsMime::Carries(mime) || !mime->hasUrls()) return paths;
  for (const QUrl& url : mime->urls())
    if (url.isLocalFile()) paths << url.toLocalFile();
  return paths;
}
