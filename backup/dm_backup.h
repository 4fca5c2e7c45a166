#pragma once
// The backup data module: backup runs (which photos, the candidate files within a size limit,
// numbered folders on a disk or a disc image, the archive database through Firebird's own backup,
// and the set recorded in the catalogue), restores of a set, the marks that incremental runs go by,
// and the catalogue of sets.
//
// A wizard fills Options() or RestoreOptions(), registers its progress handler (which answers true
// to cancel), runs RunBackup / RestoreFiles and shows Log(). Everything runs on the caller's thread
// and ends between files when cancelled; what went wrong with single files is in Failures().
//
//   TdmBackup backup(main);
//   backup.Options().BackupName = "Weekly";
//   backup.Options().TargetDirectory = "/media/anna/USB/backup";
//   backup.SetProgressHandler([&](const TBackupProgress& p) { show(p); return cancelled; });
//   const TBackupTotals totals = backup.RunBackup();

#include "backup/backup.h"
#include "backup/backup_file.h"
#include "catalogue/named_ids.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QTemporaryDir;
class TdmMain;

// One file a run is to write: a photo's own file, a copy's file, or the archive's database.
struct TBackupCandidate {
  int PhotoId = 0;  // TBackupFile::kDatabase for the database
  int ItemId = TBackupFile::kOwnFile;
  QString Path;
  qint64 Size = 0;  // bytes, 64 bits: files of 2 GiB and more count in full against the limit
  bool IsDatabase() const { return PhotoId == TBackupFile::kDatabase; }
};

// What the progress handler sees; LogLine is empty when the call logs nothing.
struct TBackupProgress {
  QString Stage;
  QString Detail;
  QString LogLine;
  int Step = 0;
  int StepCount = 0;
  int Position = 0;
  int Count = 0;
  int ItemPercent() const { return Count > 0 ? Position * 100 / Count : 0; }
  int OverallPercent() const { return StepCount > 0 ? Step * 100 / StepCount : 0; }
};
// Answers true to cancel the run.
using TBackupProgressHandler = std::function<bool(const TBackupProgress&)>;

enum TBackupSelection : int {
  smIncremental = 0,  // every photo not yet backed up
  smPeriod = 1,       // photos taken (else catalogued) from StartDate to EndDate
  smCategory = 2,     // photos of the series of one category
  smResetNew = 3,     // resets only: back to "new file"
  smResetDummy = 4,   // resets only: to "dummy backup"
};

struct TBackupOptions {
  QString BackupName;
  int SelectionMode = smIncremental;
  QDate StartDate;
  QDate EndDate;
  int CategoryId = 0;
  bool NewFilesOnly = true;  // periods and categories: only photos not yet backed up
  bool IncludeCopies = false;
  bool IncludeDatabase = false;
  bool RegisterBackup = true;
  qint64 SizeLimitMB = 0;  // 0: no limit
  int Medium = TBackup::mdDisk;
  QString VolumeName;
  // Disk sets.
  QString TargetDirectory;
  bool IncludeNameInPath = false;
  QString SubDirName = QStringLiteral("batch");
  int MaxFilesPerDir = 5000;
  // Disc sets: a drive ("/dev/sr0") or an ISO image file to write.
  QString DiscTarget;
};

enum TRestoreMode : int { rmOriginal = 0, rmDirectory = 1, rmDrive = 2 };

struct TRestoreOptions {
  int RestoreMode = rmOriginal;
  QString RestoreDirectory;
  QString RestoreDrive;  // the root of the volume that takes the stored folders
  bool RestorePictures = true;
  bool RestoreDatabase = false;
  bool UpdateDatabase = false;
  bool ReplaceExisting = false;
  // Where the set's medium is now: its files are read under this root instead of the one they were
  // written to (a disc's files under it by their bare names). Empty: where they were written.
  QString SourceRoot;
};

struct TBackupTotals {
  int SetId = 0;  // the recorded set; 0 when none was recorded
  int Candidates = 0;
  int Files = 0;  // written (or restored)
  qint64 Bytes = 0;
  int Photos = 0;  // photos marked with the set
  int Failed = 0;  // files that could not be written, read or restored: each has a line in Failures()
  int Skipped = 0;
  bool Cancelled = false;
  bool Recorded = false;  // the set is in the catalogue (backup) / the restore is noted on the set
};

class TdmBackup {
 public:
  explicit TdmBackup(TdmMain& main);
  ~TdmBackup();
  TdmBackup(const TdmBackup&) = delete;
  TdmBackup& operator=(const TdmBackup&) = delete;

  TBackupOptions& Options() { return fOptions; }
  TRestoreOptions& RestoreOptions() { return fRestore; }
  void SetProgressHandler(TBackupProgressHandler handler) { fHandler = std::move(handler); }

  // --- the catalogue of sets ---------------------------------------------------------------------
  // Every set, newest first.
  std::vector<std::unique_ptr<TBackup>> ListBackups();
  // The set's files by their backup file, the photos' files only with RestorePictures and the
  // database only with RestoreDatabase.
  std::vector<std::unique_ptr<TBackupFile>> ListBackupFiles(int setId);
  bool BackupNameExists(const QString& name);
  // The set's photos become new files again.
  void ResetPhotos(int setId);
  // The set's row only: its file rows and the files on the medium stay.
  void DeleteBackup(int setId);
  // Series categories by name: (categorie, categorieid).
  TNamedIds FillCategories();
  // Free space of the volume holding path, in MiB; 0 for an empty path.
  static qint64 FreeMegabytes(const QString& driveRoot);

  // --- a backup run -----------------------------------------------------------------------------
  // The message of the first check a run's options fail, as the wizard shows it; empty when none.
  QString CheckOptions();
  // Clears the candidates and fills them by the selection; false when cancelled or failed.
  bool CollectFiles();
  const std::vector<TBackupCandidate>& Candidates() const { return fCandidates; }
  // The summary page's "Delete file from list".
  void RemoveCandidate(int index);
  qint64 CandidateBytes() const;
  // Copies the candidates into numbered folders below the target; keeps a TBackupFile per file.
  bool CopyToDisk();
  // Writes the candidates into the root of a disc (or an ISO image file) through xorriso.
  bool WriteToDisc();
  // A file written elsewhere: kept to be recorded like the copied ones.
  void AddWrittenFile(const TBackupCandidate& candidate, const QString& backupFile, qint64 size);
  int WrittenFileCount() const { return int(fWritten.size()); }
  // Records the set, its files and the photos' marks in one transaction: all of it or nothing.
  bool SaveBackup();
  // The whole run as the wizard's OK starts it: collect (unless collected already), write, record.
  TBackupTotals RunBackup(bool collected = false);

  // --- restoring --------------------------------------------------------------------------------
  // ListBackupFiles with each BackupFile read from where the medium is now (SourceRoot).
  std::vector<std::unique_ptr<TBackupFile>> RestoreFileList(int setId);
  // Reads a disc set from an image file instead of a drive: the image's files are extracted
  // (xorriso, no mount needed) into a temporary folder that becomes the source root, kept while
  // this module lives. False, with a line in Failures(), when that fails.
  bool UseDiscImage(const QString& isoFile);
  // Where a stored backup file is read now.
  QString SourceOf(const QString& backupFile) const;
  // Where a file goes under the restore options; empty when it has no place on this system (a
  // stored Windows path restored to its original location).
  QString RestoreTarget(const TBackupFile& file) const;
  // Restores the listed files (a list from RestoreFileList) and notes the restore on the set.
  TBackupTotals RestoreFiles(int setId, std::vector<std::unique_ptr<TBackupFile>> files);
  // The marks of SelectionMode smResetNew or smResetDummy for photos of StartDate..EndDate; answers
  // the number of photos changed.
  int ResetBackupStatus();

  // --- what the last run said -------------------------------------------------------------------
  const QStringList& Log() const { return fLog; }
  const QStringList& Failures() const { return fFailures; }
  const TBackupTotals& Totals() const { return fTotals; }

  // Builds the selection statement (exposed for the tests of the three selections).
  QString SelectionSql() const;
  static QString PeriodCondition(const QDate& start, const QDate& end);

 private:
  bool Report(const QString& detail, const QString& logLine = {});
  bool Stage(const QString& stage, int count, bool logged = true);
  void Fail(const QString& line);
  QString DatabasePath() const;
  QString DatabaseServer() const;
  bool BackupDatabaseTo(const QString& target, qint64* size);
  bool RestoreDatabaseTo(const QString& source, const QString& target, bool* replacedOpen);
  bool UpdateCatalogue(const TBackupFile& file, const QString& target);
  void NoteRestore(int setId);

  TdmMain& fMain;
  TBackupOptions fOptions;
  TRestoreOptions fRestore;
  TBackupProgressHandler fHandler;
  TBackupProgress fProgress;
  std::vector<TBackupCandidate> fCandidates;
  std::vector<std::unique_ptr<TBackupFile>> fWritten;
  std::vector<int> fIncompletePhotos;  // photos with a file that was not written
  QString fDriveWritten;               // BACKUPDRIVE of the set being written
  QStringList fLog;
  QStringList fFailures;
  TBackupTotals fTotals;
  bool fCancelled = false;
  std::unique_ptr<QTemporaryDir> fImageFolder;
};
