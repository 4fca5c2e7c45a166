#pragma once
// Thumbnails dragged out of the program carry files for the program they are dropped on. Which files
// (the photos' own or smaller copies) is the export's business, above this folder: the program sets
// the hook once at start. Without it a drag carries only the photo ids, as drags within the program
// always do.

#include <QList>
#include <QStringList>

#include <functional>
#include <vector>

class QMimeData;

struct TDragOutHook {
  // The files for the photos, in their order; photos without a file are left out.
  using TFiles = std::function<QStringList(const QList<int>& fotoIds)>;
  static inline TFiles Files;

  // The data of a drag of these photos: their ids, and, with the hook set, the files as URLs. The
  // files are made only when a receiver asks for the URLs, so a drag within the program (onto an
  // album, a keyword) writes nothing. The caller (or the drag) owns it.
  static QMimeData* CreateMimeData(const std::vector<int>& fotoIds);
};
