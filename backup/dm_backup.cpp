/*
 * Runs backups and restores of the archive and keeps the catalogue of sets. A backup is RunBackup:
 * CheckOptions, then CollectFiles fills fCandidates from the selection query. CopyToDisk or
 * WriteToDisc writes them and fills fWritten, and SaveBackup records the set, its files and the
 * photo marks in one transaction. A restore resolves sources with UseDiscImage and
 * RestoreFileList; RestoreFiles copies the files back and moves the catalogue's paths. Every step
 * reports through Report, which passes fProgress to the handler and keeps log lines in fLog; Fail
 * also collects fFailures and counts Failed.
 */
#include "backup/dm_backup.h"

#include "backup/file_copy.h"
#include "catalogue/foto.h"
#include "common/dm_burner.h"
#include "common/log.h"
#include "common/vx_files.h"
#include "store/dm_main.h"
#include "store/fb_service.h"
#include "store/transaction_scope.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <set>

namespace {

const QString kWhere = QStringLiteral("TdmBackup");
// The extension of a database copy made by Firebird's backup; a set of an older program holds a
// plain copy of the database file instead.
const QString kDatabaseBackupExtension = QStringLiteral(".fbk");

// Strips trailing slashes and backslashes but keeps a lone one, so "/" stays "/" and "D:\Backup\\"
// becomes "D:\Backup".
QString WithoutTrailingSeparator(QString path) {
  while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))) path.chop(1);
  return path;
}

// The root of the volume holding path, with a trailing separator (what the catalogue keeps as the
// drive a set was written to).
QString VolumeRootOf(const QString& path) {
  const QString root = QStorageInfo(path).rootPath();
  // An undeterminable volume gives an empty root, which is recorded as "/".
  if (root.isEmpty()) return QStringLiteral("/");
  return root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
}

}  // namespace

TdmBackup::TdmBackup(TdmMain& main) : fMain(main) {
  ::Log(kWhere + QStringLiteral(".Create"), QStringLiteral("ready"));
}

TdmBackup::~TdmBackup() {
  ::Log(kWhere + QStringLiteral(".Destroy"), QStringLiteral("ready"));
}

// --- progress ---------------------------------------------------------------------------------------

bool TdmBackup::Report(const QString& detail, const QString& logLine) {
  // The handler sees this call's detail and log line only. LogLine is cleared afterwards, so a
  // later report without a line does not repeat it. Once the handler answers true, fCancelled
  // stays set until a run resets it, and every later Report returns false.
  fProgress.Detail = detail;
  fProgress.LogLine = logLine;
  if (!logLine.isEmpty()) fLog << logLine;
  if (fHandler && fHandler(fProgress)) fCancelled = true;
  fProgress.LogLine.clear();
  return !fCancelled;
}

// Starts a stage at position 0 of count. The stage name goes to the log only when logged is true.
bool TdmBackup::Stage(const QString& stage, int count, bool logged) {
  fProgress.Stage = stage;
  fProgress.Count = count;
  fProgress.Position = 0;
  return Report({}, logged ? stage : QString());
}

void TdmBackup::Fail(const QString& line) {
  fFailures << line;
  ++fTotals.Failed;
  ::Log(kWhere, QStringLiteral("Error: ") + line);
  // The current detail is passed on, so the progress display stays on the file at hand while the
  // failure line is logged.
  Report(fProgress.Detail, line);
}

QString TdmBackup::DatabasePath() const {
  return fMain.DatabasePath();
}

QString TdmBackup::DatabaseServer() const {
  // The session's database string is the bare path for a local archive, "server:path" otherwise.
  const QString connection = fMain.Database().IsOpen() ? fMain.Database().DatabaseString() : QString();
  const QString path = fMain.DatabasePath();
  // Example: connection "host:/data/a.fdb" with path "/data/a.fdb" gives "host". A connection
  // equal to the path, or one not ending in ":" plus the path, gives an empty server.
  if (connection.isEmpty() || connection == path || !connection.endsWith(QLatin1Char(':') + path)) return {};
  return connection.left(connection.size() - path.size() - 1);
}

// --- the catalogue of sets ----------------------------------------------------------------------------

std::vector<std::unique_ptr<TBackup>> TdmBackup::ListBackups() {
  std::vector<std::unique_ptr<TBackup>> sets;
  // Newest set first.
  TFbQuery q(fMain.Database(), QStringLiteral("select id from backup order by backup_date desc"));
  std::vector<int> ids;
  q.Open();
  while (q.Next()) ids.push_back(q.Value(0).toInt());
  // All ids are read before any set is loaded, and each set is then loaded by its own read.
  for (int id : ids) sets.push_back(TPersObj::CreateLoaded<TBackup>(id));
  return sets;
}

std::vector<std::unique_ptr<TBackupFile>> TdmBackup::ListBackupFiles(int setId) {
  std::vector<std::unique_ptr<TBackupFile>> files;
  // The rows are read as the persistent objects read them, in one statement rather than one per file.
  const std::vector<TRowData> rows = TPersistence::ReadRows(
      QStringLiteral("select * from backupfile where backupid = :backupid\norder by backup_file"),
      {{QStringLiteral("backupid"), setId}});
  for (const TRowData& row : rows) {
    auto file = std::make_unique<TBackupFile>();
    file->LoadFromRow(row);
    // The listing depends on the restore options set beforehand: the database row is kept only
    // with RestoreDatabase, and photo files only with RestorePictures.
    const bool keep = file->IsDatabase() ? fRestore.RestoreDatabase : fRestore.RestorePictures;
    if (keep) files.push_back(std::move(file));
  }
  return files;
}

bool TdmBackup::BackupNameExists(const QString& name) {
  // Exact name match. Any existing row means the name is taken.
  return TFbQuery::SingleValue(fMain.Database(), QStringLiteral("select count(*) from backup where name = :name"),
                               {{QStringLiteral("name"), name}})
             .toInt() > 0;
}

void TdmBackup::ResetPhotos(int setId) {
  // The set's photos become new files again (backupid 0), so the next incremental run takes them.
  TFbQuery q(fMain.Database(), QStringLiteral("update foto set backupid = 0 where backupid = :backupid"));
  q.SetParam(QStringLiteral("backupid"), setId);
  q.Execute();
}

void TdmBackup::DeleteBackup(int setId) {
  TFbQuery q(fMain.Database(), QStringLiteral("delete from backup where id = :id"));
  q.SetParam(QStringLiteral("id"), setId);
  q.Execute();
}

TNamedIds TdmBackup::FillCategories() {
  return named_ids::Read(fMain.Database(),
                         QStringLiteral("select categorie, categorieid from categorie order by categorie"),
                         named_ids::TOrder::NameId);
}

qint64 TdmBackup::FreeMegabytes(const QString& driveRoot) {
  // A blank root answers 0 without asking the file system.
  if (driveRoot.trimmed().isEmpty()) return 0;
  return vx_files::FreeMegabytes(driveRoot);
}

// --- selection and collection ---------------------------------------------------------------------

QString TdmBackup::PeriodCondition(const QDate& start, const QDate& end) {
  // Both bounds are included by between. A photo's EXIF date decides when present, otherwise its
  // file date does.
  const QString from = QuotedStr(start.toString(QStringLiteral("yyyy.MM.dd")));
  const QString until = QuotedStr(end.toString(QStringLiteral("yyyy.MM.dd")));
  return QStringLiteral(
             " (foto.exifdate is not null and foto.exifdate between %1 and %2) or (foto.exifdate is null and "
             "foto.fdatetime between %1 and %2) ")
      .arg(from, until);
}

QString TdmBackup::SelectionSql() const {
  QString condition;
  // A period or a category selects by date or by album category. Every other mode, incremental
  // among them, selects the photos not yet in any set.
  switch (fOptions.SelectionMode) {
    case smPeriod:
      condition = PeriodCondition(fOptions.StartDate, fOptions.EndDate);
      break;
    case smCategory:
      condition = QStringLiteral("foto.reportageid in (select reportageid from reportage where categorie = %1)")
                      .arg(fOptions.CategoryId);
      break;
    default:
      condition = QStringLiteral("foto.backupid = 0");
      break;
  }
  // Example: a period with NewFilesOnly gives "foto.backupid = 0 and ( …period… )". Incremental
  // already holds that condition.
  if (fOptions.SelectionMode != smIncremental && fOptions.NewFilesOnly)
    condition = QStringLiteral("foto.backupid = 0 and (%1)").arg(condition);
  // The paths are read at the full length of their columns: a shorter cast would stop the whole
  // selection at the first longer path.
  QStringList lines;
  lines << QStringLiteral(
               "select cast(foto.fotoid as integer) as id, -1 as itemid,cast(foto.filename as varchar(400)) as "
               "filename, cast(foto.defaultfilename as varchar(400)) as defaultfilename from foto where ")
        << condition;
  // In a copy row, filename is the photo's own file, defaultfilename is the copy's file and itemid
  // is its reproid. Union drops duplicate rows.
  if (fOptions.IncludeCopies)
    lines << QStringLiteral(
                 "union select cast(reproducties.fotoid as integer) as id, reproid as itemid, cast(foto.filename as "
                 "varchar(400)) as filename, cast(reproducties.filename as varchar(400)) as defaultfilename from "
                 "foto, reproducties where foto.fotoid = reproducties.fotoid and")
          << QStringLiteral("(%1)").arg(condition);
  // Sorting by photo id keeps all rows of one photo together, which CollectFiles relies on to
  // group a photo's takes.
  lines << QStringLiteral("order by 1");
  return lines.join(QLatin1Char('\n'));
}

bool TdmBackup::CollectFiles() {
  fCandidates.clear();
  fCancelled = false;
  fProgress.Step = 1;
  fProgress.StepCount = 3;
  Stage(QStringLiteral("Collecting files to backup"), 0);
  // A limit of 0 MB means no limit, because take checks limit > 0. Example: 100 MB gives
  // 104,857,600 bytes.
  const qint64 limit = fOptions.SizeLimitMB * 1048576;
  qint64 total = 0;

  if (fOptions.IncludeDatabase) {
    const QString path = DatabasePath();
    const QString line = backup_files::FileNamePart(path) + QStringLiteral(" = database");
    // The database counts toward the limit, but it is never taken out again: photoStart is first
    // set after it.
    TBackupCandidate database{TBackupFile::kDatabase, TBackupFile::kOwnFile, path, QFileInfo(path).size()};
    fCandidates.push_back(database);
    total += database.Size;
    // Cancelling at this report ends the collection before the query runs.
    if (!Report(line, line)) return false;
  }

  TFbQuery q(fMain.Database(), SelectionSql());
  q.Open();
  // INT_MIN matches no photo id, so the first row always starts a new photo.
  int previous = INT_MIN;
  size_t photoStart = fCandidates.size();
  bool fileExists = false;
  // Every take is checked against the limit first; a photo whose files do not all fit is taken out
  // again, so that a photo is never split between two sets.
  const auto take = [&](int photo, int item, const QString& path) {
    const qint64 size = QFileInfo(path).size();
    // The check uses ">=", so a set stays below the limit. Example: limit 104,857,600, total
    // 104,000,000 and a 900,000-byte file: the file is refused and the photo's earlier takes are
    // removed.
    if (limit > 0 && total + size >= limit) {
      for (size_t i = photoStart; i < fCandidates.size(); ++i) total -= fCandidates[i].Size;
      fCandidates.erase(fCandidates.begin() + qsizetype(photoStart), fCandidates.end());
      return false;
    }
    fCandidates.push_back({photo, item, path, size});
    total += size;
    fProgress.Position = int(fCandidates.size());
    // Only the detail is reported here. A cancel is picked up by the loop through fCancelled.
    Report(backup_files::FileNamePart(path));
    return true;
  };
  bool full = false;
  while (!fCancelled && !full && q.Next()) {
    const int id = q.Value(0).toInt();
    const int item = q.Value(1).toInt();
    const QString file = q.Value(2).toString();
    const QString defaultFile = q.Value(3).toString();
    if (id != previous) {
      previous = id;
      photoStart = fCandidates.size();
      // Whether the own file exists is kept for the later rows of the same photo.
      fileExists = !file.isEmpty() && vx_files::FileExists(file);
      // The photo's own file, whichever row of the photo comes first: a copy's id never goes with it.
      if (fileExists && !take(id, TBackupFile::kOwnFile, file)) full = true;
    }
    // A row adds nothing when it has no default file, or when its default file is the own file's
    // stored path.
    if (full || defaultFile.isEmpty() || vx_files::SameStoredPath(defaultFile, file)) continue;
    // A default file with the same name as an existing own file is not taken either, even in
    // another folder. Example: "IMG_1.JPG" against "img_1.jpg".
    if (fileExists &&
        backup_files::FileNamePart(defaultFile).compare(backup_files::FileNamePart(file), Qt::CaseInsensitive) == 0)
      continue;
    if (!vx_files::FileExists(defaultFile)) continue;
    if (!take(id, item, defaultFile)) full = true;
  }
  q.Close();
  // Only a limit stop writes this line. The photos after the one that did not fit stay unselected.
  if (full)
    Report({}, QStringLiteral("Size limit of %1 MB reached: the remaining photos are left for the next backup")
                   .arg(fOptions.SizeLimitMB));
  // A cancelled collection keeps its partial candidate list and returns false.
  fTotals.Candidates = int(fCandidates.size());
  return !fCancelled;
}

void TdmBackup::RemoveCandidate(int index) {
  // An out-of-range index is ignored. Later candidates shift down by one.
  if (index >= 0 && index < int(fCandidates.size())) fCandidates.erase(fCandidates.begin() + index);
}

qint64 TdmBackup::CandidateBytes() const {
  qint64 total = 0;
  for (const TBackupCandidate& c : fCandidates) total += c.Size;
  return total;
}

// --- writing ------------------------------------------------------------------------------------------

bool TdmBackup::BackupDatabaseTo(const QString& target, qint64* size) {
  try {
    // The server's output lines become progress details. The callback answers true, stopping the
    // backup, once the run is cancelled.
    quill::store::BackupDatabase(DatabaseServer(), DatabasePath(), target, fMain.Credentials(),
                                 [this](const QString& line) { return !Report(line.trimmed()); });
  } catch (const EDatabaseError& e) {
    Fail(QStringLiteral("The database could not be backed up: %1").arg(e.Message()));
    return false;
  }
  *size = QFileInfo(target).size();
  // A backup run through a database server may write the file on the server's machine, where this
  // path does not lead.
  if (!QFileInfo::exists(target)) {
    Fail(QStringLiteral("The server wrote the database backup on its own machine, not at %1").arg(target));
    return false;
  }
  return true;
}

// The record's DataSize is clamped by ColumnSize, while fTotals.Bytes adds the full size.
void TdmBackup::AddWrittenFile(const TBackupCandidate& candidate, const QString& backupFile, qint64 size) {
  auto file = std::make_unique<TBackupFile>();
  file->SetFotoId(candidate.PhotoId);
  file->SetItemId(candidate.ItemId);
  file->SetOriginalFile(candidate.Path);
  file->SetBackupFile(backupFile);
  file->SetDataSize(ColumnSize(size));
  fWritten.push_back(std::move(file));
  ++fTotals.Files;
  fTotals.Bytes += size;
}

bool TdmBackup::CopyToDisk() {
  fIncompletePhotos.clear();
  const QString sub = WithoutTrailingSeparator(fOptions.SubDirName);
  QString root = WithoutTrailingSeparator(fOptions.TargetDirectory);
  // Example: target "/mnt/b/" with IncludeNameInPath and name "June" gives "/mnt/b/June", made
  // absolute below.
  if (fOptions.IncludeNameInPath) root = QDir(root).filePath(fOptions.BackupName);
  root = QDir(root).absolutePath();
  if (!QDir().mkpath(root)) {
    Fail(QStringLiteral("Directory could not be created: ") + root);
    return false;
  }
  // The volume root is what SaveBackup records as the set's drive.
  fDriveWritten = VolumeRootOf(root);
  fProgress.Step = 2;
  Stage(QStringLiteral("Copying files"), int(fCandidates.size()));

  const int count = int(fCandidates.size());
  int number = 0;
  int inFolder = 0;
  QString folder;
  bool ok = true;
  for (int i = 0; i < count && !fCancelled; ++i) {
    const TBackupCandidate& c = fCandidates[size_t(i)];
    // A folder takes MaxFilesPerDir + 1 files; a folder an earlier run left is never reused.
    if (folder.isEmpty() || inFolder > fOptions.MaxFilesPerDir) {
      // Folders are numbered "sub_1", "sub_2" and so on, and an existing number is skipped.
      // Example: sub "set" with set_1 present starts at set_2.
      do {
        folder = QDir(root).filePath(QStringLiteral("%1_%2").arg(sub).arg(++number));
      } while (QFileInfo::exists(folder));
      if (!QDir().mkpath(folder)) {
        Fail(QStringLiteral("Directory could not be created: ") + folder);
        return false;
      }
      inFolder = 0;
      Report({}, QStringLiteral("Directory created: ") + folder);
    }
    QString name = backup_files::FileNamePart(c.Path);
    // The database copy is named after the database file plus ".fbk", e.g. "archive.fdb.fbk".
    if (c.IsDatabase()) name += kDatabaseBackupExtension;
    const QString detail = QStringLiteral("%1 (%2 / %3)").arg(name).arg(i).arg(count);
    fProgress.Position = i;
    // A source that already lies where its copy would go is neither copied, recorded nor marked
    // incomplete.
    if (vx_files::SamePath(QDir(folder).filePath(name), c.Path)) {
      Report(detail, detail + QStringLiteral(" not backuped, file already exists on target drive"));
      continue;
    }
    // Two files of one name in one folder: the later one gets a name of its own, and that name is
    // what the catalogue records.
    const QString target = backup_files::FreeName(folder, name);
    Report(detail);
    qint64 size = c.Size;
    bool written = false;
    if (c.IsDatabase()) {
      written = BackupDatabaseTo(target, &size);
    } else if (!vx_files::FileExists(c.Path)) {
      Fail(QStringLiteral("%1 is missing: it was removed after the files were selected").arg(c.Path));
    } else {
      QString error;
      // The size is read again, because the file may have changed since collection.
      size = QFileInfo(c.Path).size();
      written = backup_files::CopyFile(c.Path, target, &error);
      if (!written) {
        Fail(error);
        // A full target takes no further file: the run stops here and records what it wrote.
        const qint64 free = QStorageInfo(folder).bytesAvailable();
        // A negative free count, meaning unknown, is not treated as full. Only a copy failure
        // where the file no longer fits stops the run.
        if (free >= 0 && free < size) {
          Fail(QStringLiteral("The target %1 is full: the remaining files are left for the next backup").arg(root));
          // A full target makes the result false, but RunBackup still records a disk set's copied
          // files.
          ok = false;
          if (c.PhotoId >= 0) fIncompletePhotos.push_back(c.PhotoId);
          break;
        }
      }
    }
    if (!written) {
      // A photo with an unwritten file is unmarked by SaveBackup, so the next incremental run
      // takes it again.
      if (c.PhotoId >= 0) fIncompletePhotos.push_back(c.PhotoId);
      continue;
    }
    AddWrittenFile(c, target, size);
    // Only written files count toward the folder's limit.
    ++inFolder;
    fProgress.Position = i + 1;
    Report(detail, QFileInfo(target).fileName() + QStringLiteral(" copied"));
  }
  if (fCancelled) Report({}, QStringLiteral("Processing cancelled"));
  return ok && !fCancelled;
}

bool TdmBackup::WriteToDisc() {
  fIncompletePhotos.clear();
  fProgress.Step = 2;
  Stage(QStringLiteral("Adding files ..."), int(fCandidates.size()), false);
  // The staging folder lives until this method returns, so the database backup is still there
  // while the disc is burnt.
  QTemporaryDir staging;  // the database backup before it goes onto the disc
  TBurnJob job;
  job.Target = fOptions.DiscTarget;
  job.Label = TdmBurner::VolumeLabel(fOptions.VolumeName, QDate::currentDate());
  struct TPending {
    TBackupCandidate Candidate;
    QString DiscName;
    qint64 Size;
  };
  std::vector<TPending> pending;
  std::set<QString> names;
  for (const TBackupCandidate& c : fCandidates) {
    if (fCancelled) break;
    QString source = c.Path;
    QString name = backup_files::FileNamePart(c.Path);
    qint64 size = c.Size;
    if (c.IsDatabase()) {
      name += kDatabaseBackupExtension;
      source = staging.filePath(name);
      // A failed database backup is skipped; BackupDatabaseTo has already reported it.
      if (!BackupDatabaseTo(source, &size)) continue;
    } else if (!vx_files::FileExists(source)) {
      Fail(QStringLiteral("%1 is missing: it was removed after the files were selected").arg(source));
      if (c.PhotoId >= 0) fIncompletePhotos.push_back(c.PhotoId);
      continue;
    } else {
      size = QFileInfo(source).size();
    }
    // Every file lies in the root of the disc: equal names are told apart as in a disk folder.
    if (names.count(name)) {
      const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
      const QString base = dot > 0 ? name.left(dot) : name;
      const QString extension = dot > 0 ? name.mid(dot) : QString();
      int n = 2;
      while (names.count(QStringLiteral("%1_%2%3").arg(base, QString::number(n), extension))) ++n;
      name = QStringLiteral("%1_%2%3").arg(base, QString::number(n), extension);
    }
    names.insert(name);
    job.Files.push_back({source, name});
    pending.push_back({c, name, size});
    // The position counts files queued for the disc, not files written.
    ++fProgress.Position;
    Report(source);
  }
  if (fCancelled) {
    Report({}, QStringLiteral("Processing cancelled"));
    return false;
  }
  fDriveWritten = fOptions.DiscTarget;
  // Both stages use a 0–100 scale, which the burner's percentage fills, and neither goes to the
  // log.
  Stage(QStringLiteral("Initializing"), 100, false);
  Stage(QStringLiteral("Burning"), 100, false);
  Report({}, QStringLiteral("Start burn"));
  TdmBurner burner;
  QString error;
  const bool burnt = burner.Burn(
      job,
      [this](const TBurnStatus& status) {
        // The burner's percentage drives the position. Answering true asks the burner to stop once
        // the run is cancelled.
        if (status.Phase == TBurnPhase::Finalizing) fProgress.Stage = QStringLiteral("Finalizing");
        fProgress.Position = status.Percent;
        return !Report(TdmBurner::ProgressText(status));
      },
      &error);
  if (!burnt) {
    // A cancel from the burner or from the handler ends as a cancel, not a failure.
    if (burner.Failure() == TBurnFailure::Cancelled || fCancelled) {
      fCancelled = true;
      Report({}, QStringLiteral("Processing cancelled"));
    } else if (burner.Failure() == TBurnFailure::NotStarted) {
      Fail(QStringLiteral("Error while starting burn") + (error.isEmpty() ? QString() : QStringLiteral(": ") + error));
    } else {
      Fail(QStringLiteral("Error while burning: ") + error);
    }
    return false;
  }
  Report({}, QStringLiteral("Burning complete"));
  // Files are recorded only after a complete burn, under their names on the disc and with the
  // sizes read before the burn.
  for (const TPending& p : pending) AddWrittenFile(p.Candidate, p.DiscName, p.Size);
  return true;
}

// --- recording ------------------------------------------------------------------------------------------

bool TdmBackup::SaveBackup() {
  TFbDatabase& db = fMain.Database();
  fProgress.Step = 3;
  Stage(QStringLiteral("Save backup data"), int(fWritten.size()));
  qint64 bytes = 0;
  std::set<int> photos;
  for (const auto& file : fWritten) {
    // The set's total adds the clamped per-file sizes. The database file, with FotoId −1, marks no
    // photo.
    bytes += file->DataSize();
    if (file->FotoId() >= 0) photos.insert(file->FotoId());
  }
  // A photo with any unwritten file is left out of the count of photos in the set.
  for (int incomplete : fIncompletePhotos) photos.erase(incomplete);

  // The set, its files and the marks in one transaction: a failure or a kill on the way leaves no
  // file row and no mark of a set that does not exist, so an incremental run takes those photos again.
  bool saved = false;
  QString error;
  int setId = 0;
  try {
    TTransactionScope transaction(&db);
    auto set = TPersObj::CreateNew<TBackup>();
    set->SetName(fOptions.BackupName);
    set->SetBackupDate(QDateTime::currentDateTime());
    set->SetVolume(fOptions.VolumeName);
    set->SetComplete(true);
    set->SetFileCount(int(fWritten.size()));
    set->SetDataSize(ColumnSize(bytes));
    set->SetBackupMedium(fOptions.Medium);
    set->SetBackupDrive(fDriveWritten);
    // The new set's id is read before saving, for the file rows and the photo marks below.
    setId = set->Id();
    // Throwing skips the rest of the transaction and lands in the catch with this message.
    if (!set->Save()) throw EDatabaseError(QStringLiteral("the row of the set could not be written"));

    if (!fWritten.empty()) {
      // Ids for the whole set in one step of the counter.
      int id = TPersObj::ReserveIds(db, TBackupFile::StaticClass().ClassName, int(fWritten.size()));
      TPersObj::EndIdReservation(db, TBackupFile::StaticClass().ClassName);
      TFbQuery insert(db, QStringLiteral("insert into backupfile (id, fotoid, backupid, itemid, original_file, "
                                         "backup_file, datasize, fdatetime) values (:id, :fotoid, :backupid, "
                                         ":itemid, :original_file, :backup_file, :datasize, :fdatetime)"));
      const QDateTime stamp = QDateTime::currentDateTime();
      // The set id and the timestamp are the same for every row, so they are bound once.
      insert.SetParam(QStringLiteral("backupid"), setId);
      insert.SetParam(QStringLiteral("fdatetime"), stamp);
      int position = 0;
      for (const auto& file : fWritten) {
        insert.SetParam(QStringLiteral("id"), id++);
        insert.SetParam(QStringLiteral("fotoid"), file->FotoId());
        insert.SetParam(QStringLiteral("itemid"), file->ItemId());
        insert.SetParam(QStringLiteral("original_file"), file->OriginalFile());
        insert.SetParam(QStringLiteral("backup_file"), file->BackupFile());
        insert.SetParam(QStringLiteral("datasize"), file->DataSize());
        insert.Execute();
        fProgress.Position = ++position;
        // A progress report every 1024 rows keeps the handler calls few on large sets.
        if ((position & 1023) == 0) Report(file->OriginalFile());
      }
    }
    if (fOptions.RegisterBackup && !photos.empty()) {
      // One statement marks every photo of the set; the few whose files were not all written are
      // put back to "new file" so that the next incremental run takes them.
      TFbQuery mark(db, QStringLiteral("merge into foto f using (select distinct fotoid from backupfile where "
                                       "backupid = :backupid and fotoid >= 0) b on f.fotoid = b.fotoid when "
                                       "matched then update set f.backupid = :backupid"));
      mark.SetParam(QStringLiteral("backupid"), setId);
      // The merge marks every photo with a file row in this set, including incomplete ones. Those
      // are reset just below.
      mark.Execute();
      if (!fIncompletePhotos.empty()) {
        // The backupid condition resets only marks this set made.
        TFbQuery unmark(db, QStringLiteral("update foto set backupid = 0 where fotoid = :id and backupid = :backupid"));
        unmark.SetParam(QStringLiteral("backupid"), setId);
        for (int photo : fIncompletePhotos) {
          unmark.SetParam(QStringLiteral("id"), photo);
          unmark.Execute();
        }
      }
    }
    saved = transaction.Commit();
    if (!saved) error = QStringLiteral("the transaction was rolled back");
  } catch (const std::exception& e) {
    error = QString::fromUtf8(e.what());
  }
  // The written list is cleared whether or not the set was recorded.
  fWritten.clear();
  fProgress.Step = fProgress.StepCount;
  if (!saved) {
    Fail(QStringLiteral("Error: ") + error);
    Report({}, QStringLiteral("Backup failed: the set was not recorded"));
    return false;
  }
  fTotals.SetId = setId;
  fTotals.Recorded = true;
  // Photos counts only when marks were written.
  fTotals.Photos = fOptions.RegisterBackup ? int(photos.size()) : 0;
  Report({}, QStringLiteral("Backup finished"));
  return true;
}

// Answers the first problem found, in the order checked, or an empty string when the options pass.
QString TdmBackup::CheckOptions() {
  const QString name = fOptions.BackupName.trimmed();
  if (name.isEmpty()) return QStringLiteral("Name is required");
  if (BackupNameExists(fOptions.BackupName)) return QStringLiteral("Backup already exists");
  // The name may become a folder below the target: it must not lead anywhere else.
  if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name == QLatin1String(".") ||
      name == QLatin1String(".."))
    return QStringLiteral("Backup-name contains invalid characters");
  // The length check applies only when the column's length is known, i.e. above 0.
  if (fOptions.BackupName.size() > TPersistence::ColumnLength(QStringLiteral("backup"), QStringLiteral("name")) &&
      TPersistence::ColumnLength(QStringLiteral("backup"), QStringLiteral("name")) > 0)
    return QStringLiteral("Backup-name is too long");
  if (fOptions.Medium == TBackup::mdDisc) {
    if (fOptions.VolumeName.trimmed().isEmpty()) return QStringLiteral("Volume name is required");
    if (fOptions.DiscTarget.trimmed().isEmpty()) return QStringLiteral("CD/DVD drive is required");
  } else {
    if (fOptions.TargetDirectory.trimmed().isEmpty()) return QStringLiteral("Directory is required");
    const QString sub = WithoutTrailingSeparator(fOptions.SubDirName.trimmed());
    if (sub.isEmpty()) return QStringLiteral("Subdirectory name is required");
    // The subfolder name becomes part of each folder name, so it must stay one path component.
    if (sub.contains(QLatin1Char('/')) || sub.contains(QLatin1Char('\\')) || sub == QLatin1String(".."))
      return QStringLiteral("Subdirectory name contains invalid characters");
  }
  return {};
}

// With collected true, the candidates left by an earlier CollectFiles, after any RemoveCandidate,
// are written as they are.
TBackupTotals TdmBackup::RunBackup(bool collected) {
  fLog.clear();
  fFailures.clear();
  fWritten.clear();
  // The state of any earlier run is dropped before the checks.
  fTotals = {};
  fCancelled = false;
  fProgress = {};
  fProgress.StepCount = 3;
  const QString problem = CheckOptions();
  if (!problem.isEmpty()) {
    // An option problem is a failure of the run, with nothing collected or written.
    Fail(problem);
    return fTotals;
  }
  if (collected) {
    fTotals.Candidates = int(fCandidates.size());
  } else {
    Report({}, QStringLiteral("Searching files to backup"));
    CollectFiles();
    // The count line is skipped after a cancel.
    if (!fCancelled) Report({}, QStringLiteral("%1 files to backup").arg(fCandidates.size()));
  }
  if (!fCancelled) {
    Report({}, QStringLiteral("Start backup"));
    const bool written = fOptions.Medium == TBackup::mdDisc ? WriteToDisc() : CopyToDisk();
    // A disc that was not written holds nothing to record; a disk set holds what was copied.
    if (!fCancelled && (written || fOptions.Medium == TBackup::mdDisk)) SaveBackup();
  }
  if (fCancelled) {
    // The cancel line is logged only when the last log line is not already this line.
    if (fLog.isEmpty() || fLog.last() != QLatin1String("Processing cancelled"))
      Report({}, QStringLiteral("Processing cancelled"));
    fTotals.Cancelled = true;
    // A cancelled run reports no files or bytes, whatever was already copied.
    fTotals.Files = 0;
    fTotals.Bytes = 0;
  }
  return fTotals;
}

// --- restoring ------------------------------------------------------------------------------------------

QString TdmBackup::SourceOf(const QString& backupFile) const {
  const QString root = fRestore.SourceRoot.trimmed();
  // Without a source root, the stored path is used as it is.
  if (root.isEmpty()) return backupFile;
  if (!backupFile.contains(QLatin1Char('/')) && !backupFile.contains(QLatin1Char('\\')))
    return QDir(root).filePath(backupFile);  // a disc keeps bare names
  const vx_files::TStoredPath split = vx_files::SplitStoredPath(backupFile);
  // A stored path already on the given root is kept. Otherwise its folder and name are placed
  // below the new root.
  if (vx_files::SameStoredPath(WithoutTrailingSeparator(split.root), WithoutTrailingSeparator(root))) return backupFile;
  const QString below = split.folder.isEmpty() ? split.name : split.folder + QLatin1Char('/') + split.name;
  return QDir(root).filePath(below);
}

QString TdmBackup::RestoreTarget(const TBackupFile& file) const {
  const QString original = file.OriginalFile();
  switch (fRestore.RestoreMode) {
    case rmDirectory:
      // Every file lands directly in the chosen folder, and its folder part is dropped.
      return QDir(fRestore.RestoreDirectory).absoluteFilePath(backup_files::FileNamePart(original));
    case rmDrive: {
      const vx_files::TStoredPath split = vx_files::SplitStoredPath(original);
      const QString below = split.folder.isEmpty() ? split.name : split.folder + QLatin1Char('/') + split.name;
      // The original's folder is kept below the chosen drive, and only its root is replaced.
      return QDir(fRestore.RestoreDrive).absoluteFilePath(below);
    }
    default:
      // A path of another system has no place here: it restores to another folder or volume.
      return vx_files::IsWindowsPath(original) ? QString() : original;
  }
}

bool TdmBackup::UseDiscImage(const QString& isoFile) {
  fFailures.clear();
  // Held by pointer so that, once filled, the folder can move into fImageFolder and outlive this
  // call.
  auto folder = std::make_unique<QTemporaryDir>();
  QProcess xorriso;
  xorriso.setProcessChannelMode(QProcess::MergedChannels);
  xorriso.start(QStringLiteral("xorriso"), {QStringLiteral("-osirrox"), QStringLiteral("on"), QStringLiteral("-indev"),
                                            QFileInfo(isoFile).absoluteFilePath(), QStringLiteral("-extract"),
                                            QStringLiteral("/"), folder->path()});
  // Waits without a time limit for the extraction to end.
  const bool finished = xorriso.waitForFinished(-1);
  if (!folder->isValid() || !finished || xorriso.exitStatus() != QProcess::NormalExit || xorriso.exitCode() != 0) {
    const QStringList said = QString::fromLocal8Bit(xorriso.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QString problem = xorriso.errorString();
    for (const QString& line : said)
      if (line.contains(QLatin1String("FAILURE")) || line.contains(QLatin1String("SORRY"))) problem = line.trimmed();
    Fail(QStringLiteral("The disc image %1 could not be read: %2").arg(isoFile, problem));
    return false;
  }
  // The disc's files come out read-only; the folder must go again with the module.
  QDirIterator it(folder->path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString entry = it.next();
    QFile::setPermissions(entry, QFile::permissions(entry) | QFile::WriteOwner | QFile::ReadOwner);
  }
  // Later source lookups go through SourceOf below this folder. fImageFolder keeps the folder
  // alive until it is replaced or the module goes.
  fRestore.SourceRoot = folder->path();
  fImageFolder = std::move(folder);
  return true;
}

std::vector<std::unique_ptr<TBackupFile>> TdmBackup::RestoreFileList(int setId) {
  std::vector<std::unique_ptr<TBackupFile>> files = ListBackupFiles(setId);
  for (auto& file : files) {
    // Each file's BackupFile becomes the path it is read from now.
    file->SetBackupFile(SourceOf(file->BackupFile()));
  }
  return files;
}

bool TdmBackup::RestoreDatabaseTo(const QString& source, const QString& target, bool* replacedOpen) {
  // The open database is replaced in place only for a local connection whose file is this target.
  const bool open = fMain.IsConnected() && DatabaseServer().isEmpty() && vx_files::SamePath(target, DatabasePath());
  const QString server = DatabaseServer();
  // A target matching the path of an archive opened through a server is refused.
  if (fMain.IsConnected() && !server.isEmpty() && vx_files::SameStoredPath(target, DatabasePath())) {
    Fail(QStringLiteral("The database of the archive on %1 is restored on that server, not from here").arg(server));
    return false;
  }
  // Restored beside the target first, so that a failed restore leaves the old file whole.
  const QString staging = target + QStringLiteral(".restoring");
  // A leftover staging file from an earlier attempt is removed first.
  QFile::remove(staging);
  QString error;
  // An ".fbk" file goes through the database restore, with an empty server. Any other database
  // file is a plain copy from an older set.
  if (source.endsWith(kDatabaseBackupExtension, Qt::CaseInsensitive)) {
    try {
      quill::store::RestoreDatabase({}, source, staging, fMain.Credentials(),
                                    [this](const QString& line) { return !Report(line.trimmed()); });
    } catch (const EDatabaseError& e) {
      error = e.Message();
    }
  } else if (!backup_files::CopyFile(source, staging, &error)) {
    QFile::remove(staging);
  }
  if (!error.isEmpty()) {
    Fail(QStringLiteral("The database could not be restored to %1: %2").arg(target, error));
    return false;
  }
  const QString path = DatabasePath();
  // The session is closed only after the staging file is complete, right before the file is
  // swapped.
  if (open) fMain.Disconnect();
  std::error_code failed;
  // The rename puts the staging file over the target. On failure the old target stays.
  std::filesystem::rename(staging.toStdString(), target.toStdString(), failed);
  if (failed) {
    QFile::remove(staging);
    Fail(QStringLiteral("The database could not be put in place at %1: %2")
             .arg(target, QString::fromStdString(failed.message())));
  }
  if (open) {
    // The session opens again as it was opened: through the program's current archive when it
    // has one, else the same file.
    const bool reopened = fMain.Callbacks().CurrentArchive ? fMain.OpenCurrentArchive() : [&] {
      try {
        fMain.Connect(path);
        return true;
      } catch (const std::exception& e) {
        Fail(QStringLiteral("The restored archive could not be opened: %1").arg(QString::fromUtf8(e.what())));
        return false;
      }
    }();
    if (!reopened) return false;
    *replacedOpen = !failed;
  }
  // The result is true only when the restored file is in place.
  return !failed;
}

TBackupTotals TdmBackup::RestoreFiles(int setId, std::vector<std::unique_ptr<TBackupFile>> files) {
  fLog.clear();
  fFailures.clear();
  fTotals = {};
  fCancelled = false;
  fProgress = {};
  fProgress.StepCount = 1;
  fProgress.Step = 1;
  Stage(QStringLiteral("Restore files"), int(files.size()));
  // The database last: the catalogue's paths are updated before an archive is replaced.
  std::stable_partition(files.begin(), files.end(), [](const auto& f) { return !f->IsDatabase(); });

  // A medium that is not there at all is one line, not one per file.
  if (!files.empty() &&
      std::none_of(files.begin(), files.end(), [](const auto& f) { return QFileInfo::exists(f->BackupFile()); })) {
    // Only the first file's source is named, as an example of where files were looked for.
    Fail(QStringLiteral("No file of the backup set is found (looked for %1): is the medium attached, or the "
                        "folder moved?")
             .arg(files.front()->BackupFile()));
    return fTotals;
  }

  struct TMoved {
    const TBackupFile* File;
    QString Target;
  };
  // The entries point into files, which lives until this method returns.
  std::vector<TMoved> moved;
  bool replacedOpen = false;
  int position = 0;
  for (const auto& file : files) {
    if (fCancelled) break;
    const QString source = file->BackupFile();
    // An empty target means the original path has no place on this system.
    const QString target = RestoreTarget(*file);
    fProgress.Position = position++;
    QString detail;
    if (target.isEmpty()) {
      Fail(QStringLiteral("Skip: ") + file->OriginalFile() + QStringLiteral(" - no such place on this system"));
    } else {
      detail = QStringLiteral("Restore: ") + target;
      Report(detail);
      QDir().mkpath(QFileInfo(target).absolutePath());
      const bool exists = QFileInfo::exists(target);
      // An identical photo file is skipped without a failure and counted as Skipped. A database is
      // never compared.
      if (exists && !fRestore.ReplaceExisting && !file->IsDatabase() && QFileInfo::exists(source) &&
          backup_files::SameContents(source, target)) {
        detail = QStringLiteral("Skip: ") + target + QStringLiteral(" - the same file is there already");
        ++fTotals.Skipped;
      } else if (exists && !fRestore.ReplaceExisting) {
        // Nothing that is there is replaced without the user's word.
        detail = QStringLiteral("Skip: ") + target + QStringLiteral(" - duplicate file");
        Fail(detail);
        detail.clear();
      } else if (!QFileInfo::exists(source)) {
        detail = QStringLiteral("Skip: ") + source + QStringLiteral(" - file not found");
        Fail(detail);
        detail.clear();
      } else if (file->IsDatabase()) {
        if (RestoreDatabaseTo(source, target, &replacedOpen)) {
          ++fTotals.Files;
          fTotals.Bytes += QFileInfo(target).size();
        } else {
          detail.clear();
        }
      } else {
        QString error;
        if (backup_files::CopyFile(source, target, &error)) {
          ++fTotals.Files;
          fTotals.Bytes += QFileInfo(target).size();
          // Only copied photo files are queued for the catalogue update, and only with
          // UpdateDatabase.
          if (fRestore.UpdateDatabase) moved.push_back({file.get(), target});
        } else {
          Fail(error);
          detail.clear();
        }
      }
    }
    fProgress.Position = position;
    // The detail is also the log line. After a failure it is cleared, so the failure is not logged
    // twice.
    Report(detail, detail);
  }
  if (fCancelled) Report({}, QStringLiteral("Processing cancelled"));

  // When the open database was replaced, the catalogue is the restored one, so its paths are left
  // as they are.
  if (!moved.empty() && !replacedOpen) {
    // The catalogue follows the files in one transaction; only a column whose stored path is the
    // file's original one changes, so a photo is never pointed at one of its copies.
    try {
      TFbDatabase& db = fMain.Database();
      TTransactionScope transaction(&db);
      TFbQuery ownFile(db, QStringLiteral("update foto set filename = :target where fotoid = :id and filename = "
                                          ":original"));
      TFbQuery defaultFile(db, QStringLiteral("update foto set defaultfilename = :target, searchfilename = :search "
                                              "where fotoid = :id and defaultfilename = :original"));
      TFbQuery copyFile(db, QStringLiteral("update reproducties set filename = :target where reproid = :id and "
                                           "filename = :original"));
      for (const TMoved& m : moved) {
        const auto run = [&](TFbQuery& q, int id) {
          q.SetParam(QStringLiteral("target"), m.Target);
          q.SetParam(QStringLiteral("id"), id);
          q.SetParam(QStringLiteral("original"), m.File->OriginalFile());
          q.Execute();
        };
        // A photo row changes only where its column still holds the original path. Its search name
        // is worked out again from the new target.
        if (m.File->FotoId() >= 0) {
          run(ownFile, m.File->FotoId());
          defaultFile.SetParam(QStringLiteral("search"), TFoto::SearchNameFor(m.Target));
          run(defaultFile, m.File->FotoId());
        }
        // Copy files carry their reproid in ItemId. Own files and the database carry −1.
        if (m.File->ItemId() >= 0) run(copyFile, m.File->ItemId());
      }
      transaction.Commit();
      Report({}, QStringLiteral("Database updated: %1 files").arg(moved.size()));
    } catch (const std::exception& e) {
      Fail(QStringLiteral("Error: the catalogue was not updated: ") + QString::fromUtf8(e.what()));
    }
  }
  // The restore count is not written into a database that was just replaced.
  if (!replacedOpen) NoteRestore(setId);
  fTotals.Cancelled = fCancelled;
  Report({}, QStringLiteral("Ready"));
  return fTotals;
}

void TdmBackup::NoteRestore(int setId) {
  auto set = TPersObj::CreateLoaded<TBackup>(setId);
  if (set->Id() != setId) return;
  // Restore date is today at midnight. The count grows by one per restore run.
  set->SetRestoreDate(QDateTime(QDate::currentDate(), QTime(0, 0)));
  set->SetRestoreCount(set->RestoreCount() + 1);
  fTotals.Recorded = set->Save();
}

int TdmBackup::ResetBackupStatus() {
  // The dummy mode marks new files in the period as −1. Every other mode makes the period's
  // backed-up photos new again (0).
  const bool dummy = fOptions.SelectionMode == smResetDummy;
  const QString where = QStringLiteral("backupid %1 0 and (%2)")
                            .arg(dummy ? QStringLiteral("=") : QStringLiteral("<>"),
                                 PeriodCondition(fOptions.StartDate, fOptions.EndDate));
  TFbDatabase& db = fMain.Database();
  TTransactionScope transaction(&db);
  // The count is read in the same transaction just before the update, and it is what the method
  // answers.
  const int count = TFbQuery::SingleValue(db, QStringLiteral("select count(*) from foto where ") + where).toInt();
  TFbQuery q(db, QStringLiteral("update foto set backupid = %1 where ").arg(dummy ? -1 : 0) + where);
  q.Execute();
  transaction.Commit();
  return count;
}
