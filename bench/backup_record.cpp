// Times the recording of one backup set of many files (the catalogue alone: no file is copied):
// the set's row, a row per file and the photos' marks, in one transaction, as a run records them.
//
//   bench_backup_record [--files N] [--runs N]

#include "backup/dm_backup.h"
#include "bench_support.h"
#include "store/archive_factory.h"
#include "store/dm_main.h"
#include "store/transaction_scope.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using namespace bench;

// Uses the template archive lying beside the executable when there is one; otherwise builds a new
// archive inside the work folder and copies from that, so the built file goes away with the
// temporary folder.
QString TemplatePath(const QTemporaryDir& work) {
  const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(quill::store::TemplateFileName);
  if (QFileInfo::exists(beside)) return beside;
  const QString built = work.filePath(QStringLiteral("template.adb"));
  quill::store::BuildArchive(built);
  return built;
}

// files photos, each with one file, written straight into the table: the bench times the record,
// not the making of the photos.
void FillPhotos(TdmMain& main, int files) {
  // All the inserts share one transaction and are committed once at the end; a failed commit
  // throws through Fail, which ends the run before anything is timed.
  TFbDatabase& db = main.Database();
  TTransactionScope transaction(&db);
  // Every photo gets batch 1 and backupid 0, so no photo is marked before the first run. Its
  // filename is the same path that main later gives the candidate with the same id.
  TFbQuery insert(db, QStringLiteral("insert into foto (fotoid, filmid, fotonr, filename, defaultfilename, "
                                     "searchfilename, backupid) values (:id, 1, :nr, :file, :file, :search, 0)"));
  for (int id = 1; id <= files; ++id) {
    // Six-digit zero-padded number: id 42 gives IMG_000042.jpg.
    const QString name = QStringLiteral("IMG_%1.jpg").arg(id, 6, 10, QLatin1Char('0'));
    insert.SetParam(QStringLiteral("id"), id);
    // The photo number wraps at 1000: id 1042 gives "42".
    insert.SetParam(QStringLiteral("nr"), QString::number(id % 1000));
    insert.SetParam(QStringLiteral("file"), QStringLiteral("/photos/2024/") + name);
    insert.SetParam(QStringLiteral("search"), name.toUpper());
    insert.Execute();
  }
  if (!transaction.Commit()) Fail(QStringLiteral("the photos could not be written"));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int files = 100000;
  int runs = 3;
  const QStringList args = app.arguments();
  // Arguments are read in pairs. A flag left without a value, or an unknown flag, is skipped. A
  // value that is not a number reads as 0 and is caught by the check below.
  for (int i = 1; i + 1 < args.size(); i += 2) {
    if (args[i] == QLatin1String("--files")) files = args[i + 1].toInt();
    if (args[i] == QLatin1String("--runs")) runs = args[i + 1].toInt();
  }
  // Exit code 2 is for bad usage; 1 is for a failure inside the run.
  if (files < 1 || runs < 1) {
    std::fprintf(stderr, "usage: bench_backup_record [--files N] [--runs N]\n");
    return 2;
  }
  try {
    QTemporaryDir work;
    const QString archive = work.filePath(QStringLiteral("record.adb"));
    quill::store::CopyTemplate(TemplatePath(work), archive);
    TdmMain main;
    main.Connect(archive);
    FillPhotos(main, files);
    TdmBackup backup(main);
    double best = 1e300;
    for (int run = 1; run <= runs; ++run) {
      backup.Options().BackupName = QStringLiteral("Record %1").arg(run);
      // Each run adds every file again, with a written path under /backup and the candidate's own
      // 3 << 20 (3 MiB) size.
      for (int id = 1; id <= files; ++id) {
        TBackupCandidate candidate{id, TBackupFile::kOwnFile,
                                   QStringLiteral("/photos/2024/IMG_%1.jpg").arg(id, 6, 10, QLatin1Char('0')), 3 << 20};
        backup.AddWrittenFile(
            candidate,
            QStringLiteral("/backup/batch_%1/IMG_%2.jpg").arg(id / 5001 + 1).arg(id, 6, 10, QLatin1Char('0')),
            candidate.Size);
      }
      // Only SaveBackup is timed; adding the files above is not.
      QElapsedTimer clock;
      clock.start();
      if (!backup.SaveBackup()) Fail(backup.Failures().join(QLatin1Char('\n')));
      const double ms = double(clock.nsecsElapsed()) / 1e6;
      best = std::min(best, ms);
      // Checks that the save marked every photo with the new set's id; any other count fails the
      // bench.
      const int marked = TFbQuery::SingleValue(
                             main.Database(),
                             QStringLiteral("select count(*) from foto where backupid = %1").arg(backup.Totals().SetId))
                             .toInt();
      if (marked != files) Fail(QStringLiteral("%1 of %2 photos marked").arg(marked).arg(files));
      // Rows per second is files / ms * 1000: 100000 files in 2000 ms gives 50000.
      std::printf("run %d: %d files recorded in %.0f ms (%.0f rows per second)\n", run, files, ms, files / ms * 1000);
    }
    std::printf("best: %.0f ms, %.0f file rows per second (with the set's row and the marks)\n", best,
                files / best * 1000);
    main.Disconnect();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_backup_record: %s\n", e.what());
    return 1;
  }
  return 0;
}
