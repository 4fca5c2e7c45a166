#pragma once
// backup/: backup sets of the archive's files and database (TdmBackup), their restore, and the
// repair of thumbnails and bookkeeping (TDmRepair). Over store/, imaging/, catalogue/ and intake/;
// no widgets. The wizards fill the options of these modules, run them with a progress callback and
// show the lines they log.
//
// One backup set (table "backup"): what a backup run wrote, recorded at its end.

#include "store/pers_obj.h"

#include <QDateTime>

class TBackup : public TPersObj {
  QUILL_PERSISTENT(TBackup, "backup", "id")
 public:
  enum TMedium : int { mdDisc = 0, mdDisk = 1 };

  QString Name() const { return fName; }
  void SetName(const QString& name) { SetField(fName, name); }
  QDateTime BackupDate() const { return fBackupDate; }
  void SetBackupDate(const QDateTime& date) { SetField(fBackupDate, date); }
  QDateTime RestoreDate() const { return fRestoreDate; }
  void SetRestoreDate(const QDateTime& date) { SetField(fRestoreDate, date); }
  int RestoreCount() const { return fRestoreCount; }
  void SetRestoreCount(int count) { SetField(fRestoreCount, count); }
  // Bytes; the column holds 32 bits, so a set of 2 GiB or more is recorded as the largest it holds.
  int DataSize() const { return fDataSize; }
  void SetDataSize(int size) { SetField(fDataSize, size); }
  int FileCount() const { return fFileCount; }
  void SetFileCount(int count) { SetField(fFileCount, count); }
  QString DbFile() const { return fDbFile; }
  void SetDbFile(const QString& file) { SetField(fDbFile, file); }
  QString Volume() const { return fVolume; }
  void SetVolume(const QString& volume) { SetField(fVolume, volume); }
  bool Complete() const { return fComplete; }
  void SetComplete(bool complete) { SetField(fComplete, complete); }
  int BackupMedium() const { return fBackupMedium; }
  void SetBackupMedium(int medium) { SetField(fBackupMedium, medium); }
  // The root of the volume written to, with a trailing separator; for a disc image its file.
  QString BackupDrive() const { return fBackupDrive; }
  void SetBackupDrive(const QString& drive) { SetField(fBackupDrive, drive); }

  QString DisplayText() const override { return fName; }
  // Name, backup date, restore date ("dd-MM-yyyy", empty when never set), file count and size in
  // megabytes ("#,###,###").
  QStringList ListItemTexts() const override;
  void AssignFrom(const TPersObj& other) override;
  void LoadFromRow(const TRowData& row) override;
  void SaveToRow(TRowData& row) override;

  // The column captions of a list of sets.
  static QStringList ListCaptions();

 private:
  QString fName;
  QDateTime fBackupDate;
  QDateTime fRestoreDate;
  int fRestoreCount = 0;
  int fDataSize = 0;
  int fFileCount = 0;
  QString fDbFile;
  QString fVolume;
  bool fComplete = false;
  int fBackupMedium = mdDisk;
  QString fBackupDrive;
};

// Numbers as the lists show them: thousands grouped with ",", and nothing at all for 0.
QString GroupedNumber(qint64 value);
// A date as "dd-MM-yyyy"; empty for an unset date and for the zero date 30-12-1899.
QString ListDate(const QDateTime& date);
// Clamped into the 32-bit columns of the catalogue.
int ColumnSize(qint64 bytes);
