/*
 * Imports the pictures of one or more folders into the archive through RunFolderImport. The
 * archive's stored import options are the defaults, and the command-line options override them.
 * The TFolderImport request carries absolute source paths and two callbacks. BatchStarted records
 * each batch, as a JSON entry or a printed line. Progress drives the terminal counter, picks out
 * problem messages by their leading text, and returns the Ctrl+C flag to stop the run between
 * groups. Application settings are saved after the run.
 */
#include "cli/import_command.h"
#include "cli/output.h"

#include "catalogue/catalogue.h"
#include "catalogue/film.h"
#include "catalogue/foto.h"
#include "catalogue/reportage.h"
#include "cli/model_commands.h"
#include "cli/options.h"
#include "intake/folder_import.h"
#include "intake/import_file_list.h"
#include "store/application_settings.h"
#include "store/dm_main.h"
#include "store/import_options.h"
#include "store/import_settings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <atomic>
#include <climits>
#include <csignal>
#include <cstdio>

#include <unistd.h>

namespace quill::cli {

const char* const kImportUsage =
    "import FOLDER... [--target DIR] [--year N] [--batch N] [--series ID] [--type 0|1|2] [--limit N] "
    "[--keywords K;K]";

namespace {

// Ctrl+C stops the run between groups; what is copied by then is catalogued.
std::atomic<bool> gInterrupted{false};

void Line(const QString& text) {
  Out(text);
}

}  // namespace

int RunImport(TCatalogue& catalogue, const QStringList& arguments, bool json) {
  QStringList args = arguments;
  TImportOptions options;
  // The stored options are loaded first, so every option below falls back to the archive's own
  // value.
  catalogue.Main().LoadImportOptions(options);
  TImportSettings settings;
  settings.SetDate(QDateTime::currentDateTime());

  QString target = TextOption(args, QStringLiteral("--target"), options.TargetDirectory());
  // -1 for year, batch and series means the option was not given.
  settings.SetFirstBatchYear(NumberOption(args, QStringLiteral("--year"), 1800, 9999, -1));
  settings.SetFirstBatchNo(NumberOption(args, QStringLiteral("--batch"), 0, 999, -1));
  settings.SetTargetSeries(NumberOption(args, QStringLiteral("--series"), 0, INT_MAX, -1));
  // A missing series is detected when the loaded object's id differs from the one asked for.
  // Series 0 is accepted without this check.
  if (settings.TargetSeries() > 0 &&
      TPersObj::CreateLoaded<TReportage>(settings.TargetSeries())->Id() != settings.TargetSeries())
    throw std::runtime_error(QStringLiteral("no series with id %1").arg(settings.TargetSeries()).toStdString());
  options.SetBatchProcessingType(NumberOption(args, QStringLiteral("--type"), 0, 2, options.BatchProcessingType()));
  options.SetMaxImagesPerBatch(NumberOption(args, QStringLiteral("--limit"), 1, 100000, options.MaxImagesPerBatch()));
  options.SetKeywords(TextOption(args, QStringLiteral("--keywords"), options.Keywords()));
  RefuseUnknownOptions(args);
  // What remains after the options are read are the source folders. No source at all is a usage
  // error.
  if (args.isEmpty()) throw TUsageError(QStringLiteral("usage: quillctl ") + QLatin1String(kImportUsage));
  // Every source is checked before any copying starts, so a typo ends the command with nothing
  // imported.
  for (const QString& source : args)
    if (!QFileInfo::exists(source))
      throw std::runtime_error(QStringLiteral("%1 does not exist").arg(source).toStdString());

  // The target falls back from --target to the stored import options, and then to the archive's
  // default image folder.
  if (target.isEmpty()) {
    target = catalogue.Main().DefaultImageFolder();
    if (target.isEmpty())
      throw TUsageError(QStringLiteral("the archive has no import target directory: give --target DIR"));
  }
  options.SetTargetDirectory(QDir(target).absolutePath());

  TFolderImport request;
  for (const QString& source : args) request.Sources << QFileInfo(source).absoluteFilePath();
  QJsonArray batches;
  request.BatchStarted = [&](TFilm& batch, bool continued) {
    if (json) {
      batches.append(QJsonObject{{QStringLiteral("id"), batch.Id()},
                                 {QStringLiteral("batch"), batch.DisplayText()},
                                 {QStringLiteral("continued"), continued}});
    } else {
      Line(QStringLiteral("Batch %1 (%2): %3")
               .arg(batch.DisplayText(), continued ? QStringLiteral("continued") : QStringLiteral("new"),
                    batch.Description()));
    }
  };
  // Failures and notes go to the screen as they happen; the steps themselves are in log.txt.
  QJsonArray problems;
  // On a terminal a counter shows the run is moving; it is overwritten in place.
  const bool counter = !json && isatty(fileno(stderr));
  // At the "Copy" step, position 0 of 12 shows as "1 of 12" because the position counts from zero.
  request.Progress = [&](TImportFileList& list) {
    const QString& text = list.ProgressText();
    if (counter && text == QLatin1String("Copy"))
      std::fprintf(stderr, "\r%d of %d", list.ProgressPosition() + 1, list.Count());
    else if (counter && text == QLatin1String("Finished import"))
      std::fprintf(stderr, "\r\033[K");
    // Problems are recognised only by these exact message beginnings. A message worded differently
    // is neither printed nor collected.
    const bool problem = text.startsWith(QLatin1String("-- ")) || text.startsWith(QLatin1String("Copy failed")) ||
                         text.startsWith(QLatin1String("Not catalogued")) ||
                         text.startsWith(QLatin1String("Damaged picture"));
    if (counter && problem) std::fprintf(stderr, "\r\033[K");
    if (problem) {
      if (json)
        problems.append(text);
      else
        Line(text);
    }
    // Returning true asks the import to stop between groups. Everything copied by then stays
    // catalogued.
    return gInterrupted.load();
  };
  // The flag is reset before the handler is installed, so an earlier interrupt in the same process
  // does not carry over.
  gInterrupted = false;
  std::signal(SIGINT, [](int) { gInterrupted = true; });

  QElapsedTimer clock;
  clock.start();
  const TImportTotals totals = RunFolderImport(catalogue, request, options, settings);
  // The default handler is restored as soon as the import returns, before the report is printed.
  std::signal(SIGINT, SIG_DFL);
  const double seconds = clock.elapsed() / 1000.0;
  if (json) {
    QJsonObject o{{QStringLiteral("target"), options.TargetPath()}, {QStringLiteral("batches"), batches},
                  {QStringLiteral("groups"), totals.Groups},        {QStringLiteral("photos"), totals.Photos},
                  {QStringLiteral("copies"), totals.Copies},        {QStringLiteral("failures"), totals.Failures},
                  {QStringLiteral("damaged"), totals.Damaged},      {QStringLiteral("excluded"), totals.Excluded},
                  {QStringLiteral("messages"), problems},           {QStringLiteral("seconds"), seconds}};
    Line(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented)).trimmed());
  } else {
    Line(QStringLiteral("Target: %1").arg(options.TargetPath()));
    Line(QStringLiteral("Imported %1 groups: %2 photos, %3 files copied, %4 failures%5%6 in %7 s")
             .arg(totals.Groups)
             .arg(totals.Photos)
             .arg(totals.Copies)
             .arg(totals.Failures)
             .arg(totals.Damaged ? QStringLiteral(", %1 damaged").arg(totals.Damaged) : QString())
             .arg(totals.Excluded ? QStringLiteral(", %1 excluded").arg(totals.Excluded) : QString())
             .arg(seconds, 0, 'f', 1));
    if (totals.Cancelled) Line(QStringLiteral("Stopped on request: the remaining groups were not imported."));
  }
  // The settings are saved after a cancelled run too, since this line runs whenever
  // RunFolderImport returns.
  AppSettings().Save();
  // A run that finished but left files out says so in its status, so that scripts notice; the
  // files are listed above. Damaged pictures are catalogued: they are warnings, not failures.
  return totals.Failures > 0 ? kFinishedWithFailures : 0;
}

}  // namespace quill::cli
