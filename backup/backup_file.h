#pragma once
// One file of a backup set (table "backupfile"): where it came from and where it was written.

#include "store/pers_obj.h"

class TBackupFile : public TPersObj {
  QUILL_PERSISTENT(TBackupFile, "backupfile", "id")
 public:
  // FotoId of the archive's database file.
  static constexpr int kDatabase = -1;
  // ItemId of a photo's own files and of the database file; copies carry their REPROID.
  static constexpr int kOwnFile = -1;

  int FotoId() const { return fFotoId; }
  void SetFotoId(int id) { SetField(fFotoId, id); }
  int BackupId() const { return fBackupId; }
  void SetBackupId(int id) { SetField(fBackupId, id); }
  int ItemId() const { return fItemId; }
  void SetItemId(int id) { SetField(fItemId, id); }
  QString OriginalFile() const { return fOriginalFile; }
  void SetOriginalFile(const QString& file) { SetField(fOriginalFile, file); }
  // The full target path of a disk set; the bare file name of a disc set.
  QString BackupFile() const { return fBackupFile; }
  void SetBackupFile(const QString& file) { SetField(fBackupFile, file); }
  int DataSize() const { return fDataSize; }
  void SetDataSize(int size) { SetField(fDataSize, size); }

  bool IsDatabase() const { return fFotoId == kDatabase; }

  QString DisplayText() const override { return fOriginalFile; }
  // OriginalFile and the size in kilobytes ("#,###,###").
  QStringList ListItemTexts() const override;
  void LoadFromRow(const TRowData& row) override;
  void SaveToRow(TRowData& row) override;

  static QStringList ListCaptions();

 private:
  int fFotoId = 0;
  int fBackupId = 0;
  int fItemId = kOwnFile;
  QString fOriginalFile;
  QString fBackupFile;
  int fDataSize = 0;
};
