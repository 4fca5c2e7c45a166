/*
 * Runs one import from start to end: fills in a missing first batch year and target series on the
 * settings, builds the import file list from the request's sources, makes the target folder,
 * clears what killed imports left there, then hands the list and a controller to a TImportRun. The
 * settings are changed in place before the controller is built, so the controller and the run see
 * the chosen series. After a run that returns, the target series is saved again and the viewer, if
 * any, is told the import finished.
 */
#include "intake/folder_import.h"

#include "catalogue/catalogue.h"
#include "catalogue/dm_reportage.h"
#include "catalogue/reportage.h"
#include "intake/import_controller.h"
#include "intake/import_file_list.h"
#include "intake/import_journal.h"
#include "store/dm_main.h"
#include "store/fb_database.h"
#include "store/import_options.h"
#include "store/import_settings.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <stdexcept>

TImportTotals RunFolderImport(TCatalogue& catalogue, const TFolderImport& request, TImportOptions& options,
                              TImportSettings& settings) {
  // A negative year means none was chosen, and it becomes the current year.
  if (settings.FirstBatchYear() < 0) settings.SetFirstBatchYear(QDate::currentDate().year());
  // Every batch is filed under a series: without a choice, under the day's import series.
  if (settings.TargetSeries() <= 0) {
    // The day's import series follows the settings' date when it is valid, otherwise today.
    const QDate day = settings.Date().isValid() ? settings.Date().date() : QDate::currentDate();
    settings.SetTargetSeries(catalogue.Reportage().ImportSeries(day));
  }

  TImportFileList list;
  list.SetProgress(QStringLiteral("Building import-file list"), -1);
  if (request.Progress) request.Progress(list);
  // A path that is not an existing directory, a missing one included, is handed to AddFile.
  for (const QString& source : request.Sources) {
    if (QFileInfo(source).isDir())
      list.AddDirectory(source);
    else
      list.AddFile(source);
  }

  // The subfolder name is cleared before the target path is read, so the folder made below is the
  // path without it.
  options.ClearSubDirName();
  const QString target = options.TargetPath();
  if (!QDir().mkpath(target))
    throw std::runtime_error(QStringLiteral("the target folder %1 cannot be made").arg(target).toStdString());

  // What imports into this folder left when they were killed goes first: their temporary files, and
  // the copies no photo points to.
  TFbDatabase& db = catalogue.Main().Database();
  // The predicate tells CleanUp whether a file is still in use: a photo whose filename or
  // defaultfilename equals it yields a non-null fotoid, and the query stops at the first match.
  const int left = TImportJournal::CleanUp(options.TargetDirectory(), [&db](const QString& file) {
    return !TFbQuery::SingleValue(db, QStringLiteral("select first 1 fotoid from foto where filename = :f1 or "
                                                     "defaultfilename = :f2"),
                                  {{QStringLiteral("f1"), file}, {QStringLiteral("f2"), file}})
                .isNull();
  });
  // A progress line is reported only when something was removed.
  if (left > 0) {
    list.SetProgress(QStringLiteral("-- Removed %1 files an interrupted import left").arg(left), -1);
    if (request.Progress) request.Progress(list);
  }

  TImportController controller(catalogue, options, settings, request.Viewer);
  if (request.PreviewProgram) controller.SetPreviewProgram(*request.PreviewProgram);
  if (request.MovieProgram) controller.SetMovieProgram(*request.MovieProgram);
  if (request.Viewer) request.Viewer->SetImportCaption(QStringLiteral("Importing series: "));

  TImportRun run(catalogue, list, controller);
  run.BatchStarted = request.BatchStarted;
  try {
    run.Execute(request.Progress);
  } catch (...) {
    if (controller.Viewer()) controller.Viewer()->ImportFinished();
    throw;
  }

  // Saving the series again records that it changed.
  if (settings.TargetSeries() > 0) {
    auto series = TPersObj::CreateLoaded<TReportage>(settings.TargetSeries());
    // A series that does not load (Id 0 or below) is not saved.
    if (series->Id() > 0) {
      series->MarkModified();
      series->Save();
    }
  }
  if (controller.Viewer()) controller.Viewer()->ImportFinished();
  return run.Totals();
}
