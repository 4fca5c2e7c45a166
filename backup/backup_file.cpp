/*
 * Maps one backup file record to and from its catalogue row and builds its list texts. The size
 * column shows rounded kilobytes through GroupedNumber. The base class handles its columns before
 * this record handles its own.
 */
#include "backup/backup_file.h"

#include "backup/backup.h"

#include <cmath>

QStringList TBackupFile::ListItemTexts() const {
  // Example: 1536 bytes is 1.5 KB and rounds to 2. A file under 512 bytes rounds to 0, which
  // GroupedNumber shows as empty.
  return {fOriginalFile, GroupedNumber(std::llround(fDataSize / 1024.0))};
}

QStringList TBackupFile::ListCaptions() {
  return {QStringLiteral("Filename"), QStringLiteral("Size (Kb)")};
}

void TBackupFile::LoadFromRow(const TRowData& row) {
  // The base class reads its own columns first.
  TPersObj::LoadFromRow(row);
  fFotoId = row.AsInteger(QStringLiteral("fotoid"));
  fBackupId = row.AsInteger(QStringLiteral("backupid"));
  fItemId = row.AsInteger(QStringLiteral("itemid"));
  fOriginalFile = row.AsString(QStringLiteral("original_file"));
  fBackupFile = row.AsString(QStringLiteral("backup_file"));
  fDataSize = row.AsInteger(QStringLiteral("datasize"));
}

void TBackupFile::SaveToRow(TRowData& row) {
  TPersObj::SaveToRow(row);
  row.SetValue(QStringLiteral("fotoid"), fFotoId);
  row.SetValue(QStringLiteral("backupid"), fBackupId);
  row.SetValue(QStringLiteral("itemid"), fItemId);
  row.SetValue(QStringLiteral("original_file"), fOriginalFile);
  row.SetValue(QStringLiteral("backup_file"), fBackupFile);
  row.SetValue(QStringLiteral("datasize"), fDataSize);
}
