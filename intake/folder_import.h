#pragma once
// One import of files and folders from start to end, as the import wizard runs it without its
// window: list the sources, make the target folder, run, record the series' change. The command
// line and the main window's dropped folders use it.

#include "intake/import_run.h"

#include <QStringList>

#include <functional>
#include <optional>

class TCatalogue;
class TFilm;
class TImportOptions;
class TImportSettings;
class TImportViewer;

struct TFolderImport {
  QStringList Sources;  // folders (read recursively) and files
  TImportRun::TProgress Progress;
  TImportViewer* Viewer = nullptr;
  std::function<void(TFilm& batch, bool continued)> BatchStarted;
  // Tests set these to run without the programs; empty strings mean "absent".
  std::optional<QString> PreviewProgram;
  std::optional<QString> MovieProgram;
};

// Runs the import of request.Sources with options and settings (a year of -1 becomes this year, a
// first batch number of -1 the year's next free one, claimed against other programs; no target series
// becomes the day's import series). Raises when the target folder cannot be
// made or a photo cannot be written; the totals tell the rest.
TImportTotals RunFolderImport(TCatalogue& catalogue, const TFolderImport& request, TImportOptions& options,
                              TImportSettings& settings);
