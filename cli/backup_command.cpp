/*
 * Implements the command line's backup, restore and repair commands on top of the backup and
 * repair modules. Each command parses its options out of the argument list, refuses leftovers,
 * checks how the options combine and fills the module's option record. It then runs the module
 * with a progress handler that prints log lines, keeps a counter on a terminal and passes Ctrl+C
 * back as a stop request. Results come out as text or as one JSON object. Backup exits with 1 when
 * no set was recorded; every command exits with kFinishedWithFailures when files failed, photos
 * were not found or the run was stopped.
 */
#include "cli/backup_command.h"

#include "backup/dm_backup.h"
#include "backup/dm_repair.h"
#include "catalogue/catalogue.h"
#include "cli/import_command.h"
#include "cli/model_commands.h"
#include "cli/options.h"
#include "cli/output.h"
#include "store/dm_main.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>
#include <climits>
#include <csignal>
#include <cstdio>

#include <unistd.h>

namespace quill::cli {

// The usage texts for the three commands; the restore one also appears in the restore usage error.
const char* const kBackupUsage =
    "backup (--to DIR | --iso FILE) [--incremental | --since DATE --until DATE | --category ID] [--all] [--copies] "
    "[--database] [--limit MB] [--name NAME] [--subdir NAME] [--max-files N] [--include-name] [--no-register] "
    "[--verbose] | backup list | backup reset (--set ID | --since DATE --until DATE | --everything) [--dummy] | "
    "backup delete ID";
const char* const kRestoreUsage =
    "restore SET (--to DIR | --original | --drive ROOT) [--from ROOT | --iso FILE] [--pictures-only | "
    "--database-only] [--update-database] [--overwrite] [--verbose]";
const char* const kRepairUsage = "repair [--thumbnails N] [--system]";

namespace {

// Ctrl+C stops a run between files; it then ends with its summary.
std::atomic<bool> gInterrupted{false};

// Prints the object as indented JSON, trimmed of its trailing newline.
void PrintJson(const QJsonObject& object) {
  Out(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented)).trimmed());
}

// Reads a date option through TextOption. An absent option gives an invalid date, which callers
// take as "not given"; text that is not in yyyy-MM-dd form is a usage error.
QDate DateOption(QStringList& args, const QString& name) {
  const QString text = TextOption(args, name, {});
  if (text.isEmpty()) return {};
  const QDate date = QDate::fromString(text, Qt::ISODate);
  if (!date.isValid()) throw TUsageError(QStringLiteral("%1 takes a date as yyyy-MM-dd").arg(name));
  return date;
}

// Shows the module's progress: its log lines as they come (the per-file ones with --verbose) and a
// counter on a terminal; answers the interruption.
class TProgressPrinter {
 public:
  // The counter appears only for text output when stderr is a terminal. The constructor resets the
  // interruption flag and routes SIGINT to it; the destructor restores the default handler and
  // wipes the counter line. The printer must therefore live exactly as long as the run.
  TProgressPrinter(bool json, bool verbose)
      : fJson(json), fVerbose(verbose), fCounter(!json && isatty(fileno(stderr))) {
    gInterrupted = false;
    std::signal(SIGINT, [](int) { gInterrupted = true; });
  }
  ~TProgressPrinter() {
    std::signal(SIGINT, SIG_DFL);
    if (fCounter) std::fprintf(stderr, "\r\033[K");
  }
  bool operator()(const TBackupProgress& p) {
    // Log lines are printed only for text output, and per-file lines only with --verbose. The
    // counter line is wiped first, so the log line does not land after it.
    if (!p.LogLine.isEmpty() && !fJson && (fVerbose || !PerFile(p.LogLine))) {
      if (fCounter) std::fprintf(stderr, "\r\033[K");
      Out(p.LogLine);
    }
    if (fCounter && !p.Detail.isEmpty())
      std::fprintf(stderr, "\r\033[K%d/%d %s %s", p.Position, p.Count, qPrintable(Printable(p.Stage)),
                   qPrintable(Printable(p.Detail)));
    // The answer is the stop request handed back to the module: true once Ctrl+C has been pressed.
    return gInterrupted.load();
  }

 private:
  // A per-file line is recognised by its text: a copy line ends in " copied", and a restore line
  // starts with "Restore: ".
  static bool PerFile(const QString& line) {
    return line.endsWith(QLatin1String(" copied")) || line.startsWith(QLatin1String("Restore: "));
  }
  bool fJson, fVerbose, fCounter;
};

QJsonObject TotalsJson(const TdmBackup& backup, double seconds) {
  const TBackupTotals& t = backup.Totals();
  // The byte count goes in as a double, the number type a JSON value holds.
  return {{QStringLiteral("set"), t.SetId},
          {QStringLiteral("candidates"), t.Candidates},
          {QStringLiteral("files"), t.Files},
          {QStringLiteral("bytes"), double(t.Bytes)},
          {QStringLiteral("photos"), t.Photos},
          {QStringLiteral("failed"), t.Failed},
          {QStringLiteral("skipped"), t.Skipped},
          {QStringLiteral("recorded"), t.Recorded},
          {QStringLiteral("cancelled"), t.Cancelled},
          {QStringLiteral("failures"), QJsonArray::fromStringList(backup.Failures())},
          {QStringLiteral("log"), QJsonArray::fromStringList(backup.Log())},
          {QStringLiteral("seconds"), seconds}};
}

QString Megabytes(qint64 bytes) {
  // Converts to megabytes with one decimal, 1 MB being 1048576 bytes: 5242880 bytes gives "5.0".
  return QString::number(bytes / 1048576.0, 'f', 1);
}

int ListSets(TdmBackup& backup, bool json) {
  QJsonArray list;
  const auto sets = backup.ListBackups();
  // In the header, a positive field width right-aligns and a negative one left-aligns, matching
  // the justified columns of the rows below.
  if (!json && !sets.empty())
    Out(QStringLiteral("%1  %2 %3 %4 %5 %6")
            .arg(QStringLiteral("ID"), 4)
            .arg(QStringLiteral("Backup"), -30)
            .arg(QStringLiteral("Date"), -19)
            .arg(QStringLiteral("Restored"), -10)
            .arg(QStringLiteral("Files"), 8)
            .arg(QStringLiteral("Size (MB)"), 10));
  for (const auto& set : sets) {
    if (json) {
      list.append(QJsonObject{{QStringLiteral("id"), set->Id()},
                              {QStringLiteral("name"), set->Name()},
                              {QStringLiteral("date"), set->BackupDate().toString(Qt::ISODate)},
                              {QStringLiteral("restored"), ListDate(set->RestoreDate())},
                              {QStringLiteral("restoreCount"), set->RestoreCount()},
                              {QStringLiteral("files"), set->FileCount()},
                              {QStringLiteral("bytes"), set->DataSize()},
                              {QStringLiteral("medium"), set->BackupMedium() == TBackup::mdDisc ? "disc" : "disk"},
                              {QStringLiteral("drive"), set->BackupDrive()},
                              {QStringLiteral("volume"), set->Volume()}});
    } else {
      // The name is the user's text: padded, never read as a place holder.
      Out(QString::number(set->Id()).rightJustified(4) + QStringLiteral("  ") + set->Name().leftJustified(30) +
          QLatin1Char(' ') + set->BackupDate().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).leftJustified(19) +
          QLatin1Char(' ') + ListDate(set->RestoreDate()).leftJustified(10) + QLatin1Char(' ') +
          QString::number(set->FileCount()).rightJustified(8) + QLatin1Char(' ') +
          Megabytes(set->DataSize()).rightJustified(10));
    }
  }
  if (json)
    Out(QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Indented)).trimmed());
  else if (sets.empty())
    Out(QStringLiteral("No backup sets."));
  // Listing always succeeds, even when there are no sets.
  return 0;
}

std::unique_ptr<TBackup> ExistingSet(const QString& text) {
  bool ok = false;
  const int id = text.toInt(&ok);
  // A set id must be a positive integer; "abc", 0 or -3 are usage errors.
  if (!ok || id <= 0) throw TUsageError(QStringLiteral("a backup set is named by its id: %1").arg(text));
  auto set = TPersObj::CreateLoaded<TBackup>(id);
  // The set exists only when loading gives back an object with the id that was asked for.
  if (set->Id() != id) throw std::runtime_error(QStringLiteral("no backup set %1").arg(id).toStdString());
  return set;
}

int ResetMarks(TdmMain& main, TdmBackup& backup, QStringList args, bool json) {
  const int setId = NumberOption(args, QStringLiteral("--set"), 1, INT_MAX, 0);
  const QDate since = DateOption(args, QStringLiteral("--since"));
  const QDate until = DateOption(args, QStringLiteral("--until"));
  const bool everything = FlagOption(args, QStringLiteral("--everything"));
  const bool dummy = FlagOption(args, QStringLiteral("--dummy"));
  RefuseUnknownOptions(args);
  if (!args.isEmpty()) throw TUsageError(QStringLiteral("unexpected argument %1").arg(args.first()));
  // Exactly one of set, period and everything must be given, and a period needs both dates.
  // --since alone makes the sum 1 but fails the second test.
  if (int(setId > 0) + int(since.isValid() || until.isValid()) + int(everything) != 1 ||
      since.isValid() != until.isValid())
    throw TUsageError(QStringLiteral("give one of --set ID, --since DATE --until DATE or --everything"));
  int changed = 0;
  if (setId > 0) {
    if (dummy) throw TUsageError(QStringLiteral("--dummy goes with a period or --everything"));
    // Called only for its check: an unknown id throws before any photo is touched.
    ExistingSet(QString::number(setId));
    // The count is taken before ResetPhotos, which changes these photos' marks.
    changed = TFbQuery::SingleValue(main.Database(), QStringLiteral("select count(*) from foto where backupid = :id"),
                                    {{QStringLiteral("id"), setId}})
                  .toInt();
    backup.ResetPhotos(setId);
  } else {
    // "All files" is the period the wizard uses for it.
    backup.Options().SelectionMode = dummy ? smResetDummy : smResetNew;
    backup.Options().StartDate = everything ? QDate(1800, 1, 1) : since;
    backup.Options().EndDate = everything ? QDate(2099, 12, 31) : until;
    // The module's answer is the number of photos it marked.
    changed = backup.ResetBackupStatus();
  }
  if (json)
    PrintJson({{QStringLiteral("changed"), changed}});
  else
    Out(QStringLiteral("%1 photos marked as %2")
            .arg(changed)
            .arg(dummy ? QStringLiteral("\"dummy backup\"") : QStringLiteral("\"new file\"")));
  return 0;
}

}  // namespace

int RunBackup(TCatalogue& catalogue, const QStringList& arguments, bool json) {
  QStringList args = arguments;
  TdmBackup backup(catalogue.Main());
  // With no arguments, none of the sub-commands matches and parsing goes on as a backup run.
  if (args.value(0) == QLatin1String("list")) {
    if (args.size() != 1) throw TUsageError(QStringLiteral("backup list takes no arguments"));
    return ListSets(backup, json);
  }
  if (args.value(0) == QLatin1String("reset")) return ResetMarks(catalogue.Main(), backup, args.mid(1), json);
  if (args.value(0) == QLatin1String("delete")) {
    if (args.size() != 2) throw TUsageError(QStringLiteral("usage: quillctl backup delete ID"));
    const auto set = ExistingSet(args[1]);
    // The photos are unmarked before the set record is deleted, so they count as new files again.
    backup.ResetPhotos(set->Id());
    backup.DeleteBackup(set->Id());
    if (!json)
      Out(QStringLiteral("Backup set %1 \"%2\" deleted; its photos count as new files")
              .arg(QString::number(set->Id()), set->Name()));
    return 0;
  }

  TBackupOptions& o = backup.Options();
  const QString to = TextOption(args, QStringLiteral("--to"), {});
  const QString iso = TextOption(args, QStringLiteral("--iso"), {});
  const bool incremental = FlagOption(args, QStringLiteral("--incremental"));
  const QDate since = DateOption(args, QStringLiteral("--since"));
  const QDate until = DateOption(args, QStringLiteral("--until"));
  const int category = NumberOption(args, QStringLiteral("--category"), 1, INT_MAX, 0);
  // By default only new files are backed up; --all lifts that.
  o.NewFilesOnly = !FlagOption(args, QStringLiteral("--all"));
  o.IncludeCopies = FlagOption(args, QStringLiteral("--copies"));
  o.IncludeDatabase = FlagOption(args, QStringLiteral("--database"));
  o.SizeLimitMB = NumberOption(args, QStringLiteral("--limit"), 1, INT_MAX, 0);
  const QDateTime start = QDateTime::currentDateTime();
  o.BackupName = TextOption(args, QStringLiteral("--name"), {});
  // The default subdirectory is the start time as yyyyMMdd_hhmm, so runs within the same minute
  // share it.
  o.SubDirName = TextOption(args, QStringLiteral("--subdir"), start.toString(QStringLiteral("yyyyMMdd_hhmm")));
  // Without --max-files, at most 5000 files go into one directory.
  o.MaxFilesPerDir = NumberOption(args, QStringLiteral("--max-files"), 1, 99999999, 5000);
  o.IncludeNameInPath = FlagOption(args, QStringLiteral("--include-name"));
  o.RegisterBackup = !FlagOption(args, QStringLiteral("--no-register"));
  const bool verbose = FlagOption(args, QStringLiteral("--verbose"));
  RefuseUnknownOptions(args);
  if (!args.isEmpty()) throw TUsageError(QStringLiteral("unexpected argument %1").arg(args.first()));
  // Exactly one target is needed: giving both, or neither, is refused.
  if (to.isEmpty() == iso.isEmpty()) throw TUsageError(QStringLiteral("give --to DIR or --iso FILE"));
  const bool period = since.isValid() || until.isValid();
  if (int(incremental) + int(period) + int(category > 0) > 1)
    throw TUsageError(QStringLiteral("give one of --incremental, --since/--until or --category"));
  if (period && !(since.isValid() && until.isValid()))
    throw TUsageError(QStringLiteral("a period needs --since DATE and --until DATE"));
  // With no selector option the run is incremental, so --incremental only serves to exclude the
  // others.
  o.SelectionMode = period ? smPeriod : category > 0 ? smCategory : smIncremental;
  o.StartDate = since;
  o.EndDate = until;
  o.CategoryId = category;
  if (o.BackupName.isEmpty()) {
    // A name of its own: the date and time of the run, numbered when two runs share a minute.
    const QString base = QStringLiteral("Backup ") + start.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    o.BackupName = base;
    // Numbering starts at 2: the plain name is tried first, then "base (2)", "base (3)" and so on
    // until a name is free.
    for (int n = 2; backup.BackupNameExists(o.BackupName); ++n)
      o.BackupName = QStringLiteral("%1 (%2)").arg(base).arg(n);
  }
  if (iso.isEmpty()) {
    o.Medium = TBackup::mdDisk;
    // Targets are made absolute here, so the module never depends on the working directory.
    o.TargetDirectory = QDir(to).absolutePath();
  } else {
    o.Medium = TBackup::mdDisc;
    o.DiscTarget = QFileInfo(iso).absoluteFilePath();
    // A disc image takes the set's name as its volume name.
    o.VolumeName = o.BackupName;
  }
  // The module's own checks come last, and any message from them ends the command as an error.
  const QString problem = backup.CheckOptions();
  if (!problem.isEmpty()) throw std::runtime_error(problem.toStdString());

  QElapsedTimer clock;
  clock.start();
  {
    // The printer is scoped to the run, so SIGINT gets its default back as soon as the run ends.
    TProgressPrinter printer(json, verbose);
    backup.SetProgressHandler([&printer](const TBackupProgress& p) { return printer(p); });
    backup.RunBackup();
  }
  // Milliseconds are turned into seconds for both outputs.
  const double seconds = clock.elapsed() / 1000.0;
  const TBackupTotals& t = backup.Totals();
  if (json) {
    QJsonObject o2 = TotalsJson(backup, seconds);
    o2.insert(QStringLiteral("name"), o.BackupName);
    PrintJson(o2);
  } else if (t.Recorded) {
    Out(QStringLiteral("Backup set %1 \"%2\": %3 files, %4 MB, %5 photos marked, %6 files failed, in %7 s")
            .arg(QString::number(t.SetId), o.BackupName, QString::number(t.Files), Megabytes(t.Bytes),
                 QString::number(t.Photos), QString::number(t.Failed), QString::number(seconds, 'f', 1)));
  } else if (t.Cancelled) {
    Out(QStringLiteral("Stopped on request: nothing was recorded; the files copied so far stay in the target."));
  }
  // A run that was neither recorded nor cancelled failed, and its last failure line is given as
  // the reason; with no failure lines, value() gives an empty text.
  if (!t.Recorded && !t.Cancelled) {
    Err(QStringLiteral("the backup set was not recorded: %1")
            .arg(backup.Failures().value(backup.Failures().size() - 1)));
    return 1;
  }
  // A stopped run and a run with failed files both give the failure exit code, so scripts can tell
  // either from a full success.
  return t.Failed > 0 || t.Cancelled ? kFinishedWithFailures : 0;
}

int RunRestore(TCatalogue& catalogue, const QStringList& arguments, bool json) {
  QStringList args = arguments;
  TdmBackup backup(catalogue.Main());
  TRestoreOptions& r = backup.RestoreOptions();
  const QString to = TextOption(args, QStringLiteral("--to"), {});
  const bool original = FlagOption(args, QStringLiteral("--original"));
  const QString drive = TextOption(args, QStringLiteral("--drive"), {});
  const QString from = TextOption(args, QStringLiteral("--from"), {});
  const QString iso = TextOption(args, QStringLiteral("--iso"), {});
  const bool picturesOnly = FlagOption(args, QStringLiteral("--pictures-only"));
  const bool databaseOnly = FlagOption(args, QStringLiteral("--database-only"));
  r.UpdateDatabase = FlagOption(args, QStringLiteral("--update-database"));
  r.ReplaceExisting = FlagOption(args, QStringLiteral("--overwrite"));
  const bool verbose = FlagOption(args, QStringLiteral("--verbose"));
  RefuseUnknownOptions(args);
  // After option parsing, exactly the set id must remain.
  if (args.size() != 1) throw TUsageError(QStringLiteral("usage: quillctl %1").arg(QLatin1String(kRestoreUsage)));
  // Exactly one destination is needed: --to, --original or --drive.
  if (int(!to.isEmpty()) + int(original) + int(!drive.isEmpty()) != 1)
    throw TUsageError(QStringLiteral("give one of --to DIR, --original or --drive ROOT"));
  if (!from.isEmpty() && !iso.isEmpty()) throw TUsageError(QStringLiteral("give --from or --iso, not both"));
  if (picturesOnly && databaseOnly) throw TUsageError(QStringLiteral("give --pictures-only or --database-only"));
  // --original takes precedence; otherwise an empty --to means --drive, and a given one means the
  // directory.
  r.RestoreMode = original ? rmOriginal : to.isEmpty() ? rmDrive : rmDirectory;
  r.RestoreDirectory = to.isEmpty() ? QString() : QDir(to).absolutePath();
  r.RestoreDrive = drive.isEmpty() ? QString() : QDir(drive).absolutePath();
  r.RestorePictures = !databaseOnly;
  // In the original places the database would replace the archive itself: only when asked for alone.
  r.RestoreDatabase = !picturesOnly && (!original || databaseOnly);
  r.SourceRoot = from.isEmpty() ? QString() : QDir(from).absolutePath();
  const auto set = ExistingSet(args[0]);
  // A disc image is opened before the run; if that fails, the first failure text becomes the
  // error.
  if (!iso.isEmpty() && !backup.UseDiscImage(iso)) throw std::runtime_error(backup.Failures().value(0).toStdString());

  QElapsedTimer clock;
  clock.start();
  {
    TProgressPrinter printer(json, verbose);
    backup.SetProgressHandler([&printer](const TBackupProgress& p) { return printer(p); });
    // The whole file list of the set is restored in one call.
    backup.RestoreFiles(set->Id(), backup.RestoreFileList(set->Id()));
  }
  const double seconds = clock.elapsed() / 1000.0;
  const TBackupTotals& t = backup.Totals();
  if (json) {
    QJsonObject o = TotalsJson(backup, seconds);
    o.insert(QStringLiteral("name"), set->Name());
    PrintJson(o);
  } else {
    Out(QStringLiteral("Restored %1 files (%2 MB) of set %3 \"%4\": %5 failed, %6 already there, in %7 s")
            .arg(QString::number(t.Files), Megabytes(t.Bytes), QString::number(set->Id()), set->Name(),
                 QString::number(t.Failed), QString::number(t.Skipped), QString::number(seconds, 'f', 1)));
    // The hint appears only when some failure is a duplicate file, which --overwrite would
    // replace.
    if (backup.Failures().join(QLatin1Char('\n')).contains(QLatin1String(" - duplicate file")))
      Out(QStringLiteral("Files that are there already were left as they are; --overwrite replaces them."));
  }
  return t.Failed > 0 || t.Cancelled ? kFinishedWithFailures : 0;
}

int RunRepair(TCatalogue& catalogue, const QStringList& arguments, bool json) {
  QStringList args = arguments;
  // A value of 0 means thumbnail repair is off; a given value must lie between 1 and 100000.
  const int maximum = NumberOption(args, QStringLiteral("--thumbnails"), 1, 100000, 0);
  const bool system = FlagOption(args, QStringLiteral("--system"));
  RefuseUnknownOptions(args);
  if (!args.isEmpty()) throw TUsageError(QStringLiteral("unexpected argument %1").arg(args.first()));
  // Without either option there is nothing to repair, so the command is refused.
  if (maximum == 0 && !system)
    throw TUsageError(QStringLiteral("Select at least 1 of the 2 options: --thumbnails N, --system"));

  TDmRepair repair(catalogue.Main());
  QStringList log;
  const bool counter = !json && isatty(fileno(stderr));
  // Every line goes into the log for the JSON output; text output also prints it at once, wiping
  // the counter first.
  const auto line = [&](const QString& text) {
    log << text;
    if (json) return;
    if (counter) std::fprintf(stderr, "\r\033[K");
    Out(text);
  };
  int step = 0;
  gInterrupted = false;
  // Here the interruption flag and the SIGINT handler are set by hand and stay in place across
  // both repairs until the default handler is restored below.
  std::signal(SIGINT, [](int) { gInterrupted = true; });
  // The progress callback counts steps for the counter and answers the repair module's stop
  // question.
  const auto progress = [&](const QString& status) {
    ++step;
    if (counter) std::fprintf(stderr, "\r\033[KRepairing: %s (%d)", qPrintable(Printable(status)), step);
    return gInterrupted.load();
  };
  QJsonObject result;
  TDmRepair::TThumbnailTotals thumbnails;
  int before = 0, after = 0;
  if (maximum > 0) {
    line(QStringLiteral("Start thumbnail repair"));
    // The repaired count is the drop in missing thumbnails, whatever the number tried: 120 missing
    // before and 20 after reports 100 repaired.
    before = repair.CountMissingThumbnails();
    line(QStringLiteral("%1 Missing thumbnails").arg(before));
    thumbnails = repair.RepairThumbnails(maximum, false, progress);
    after = repair.CountMissingThumbnails();
    for (const QString& photo : thumbnails.NotFound) line(photo + QStringLiteral(" - not found"));
    if (!thumbnails.Error.isEmpty()) line(thumbnails.Error);
    line(QStringLiteral("End thumbnail repair"));
    line(QStringLiteral("%1 Thumbnails repaired").arg(before - after));
    line(QStringLiteral("Still %1 thumbnails missing").arg(after));
  }
  if (system) {
    // The step counter starts again for the system repair.
    step = 0;
    line(QStringLiteral("Start system repair"));
    repair.RepairSystem(progress);
    line(QStringLiteral("End system repair"));
  }
  std::signal(SIGINT, SIG_DFL);
  if (counter) std::fprintf(stderr, "\r\033[K");
  // "Finished" is logged unless the thumbnail repair reports a stop.
  if (!thumbnails.Cancelled) line(QStringLiteral("Finished"));
  if (json)
    PrintJson({{QStringLiteral("missingBefore"), before},
               {QStringLiteral("missingAfter"), after},
               {QStringLiteral("tried"), thumbnails.Tried},
               {QStringLiteral("repaired"), before - after},
               {QStringLiteral("notFound"), QJsonArray::fromStringList(thumbnails.NotFound)},
               {QStringLiteral("error"), thumbnails.Error},
               {QStringLiteral("cancelled"), thumbnails.Cancelled},
               {QStringLiteral("log"), QJsonArray::fromStringList(log)}});
  // Photos not found, an error text or a stop make the run incomplete and give the failure exit
  // code.
  const bool incomplete = !thumbnails.NotFound.isEmpty() || !thumbnails.Error.isEmpty() || thumbnails.Cancelled;
  return incomplete ? kFinishedWithFailures : 0;
}

}  // namespace quill::cli
