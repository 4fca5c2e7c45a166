#pragma once
// Paths dropped from the file manager, sorted for the import: folders, files of a known graphics
// format, and the rest, which the import leaves out.

#include <QStringList>

class QMimeData;

struct TDroppedFiles {
  QStringList Folders;
  QStringList Files;    // registered in the graphics-format registry
  QStringList Skipped;  // unknown formats and paths that do not exist

  static TDroppedFiles Sort(const QStringList& paths);
  // The local files and folders of a drop; links to elsewhere are left out, and so is a drag of the
  // program's own thumbnails.
  static QStringList LocalPaths(const QMimeData* mime);
};
