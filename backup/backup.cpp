/*
 * Maps a backup set to and from its catalogue row and builds its list texts. The free helpers
 * format numbers and dates for those lists and clamp byte counts into the 32-bit columns.
 * LoadFromRow and SaveToRow both hand the base class its columns first, then handle the set's own
 * columns by name. AssignFrom copies the fields it sets through the setters, so a copied value is
 * recorded as a change.
 */
#include "backup/backup.h"

#include "catalogue/row_values.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

const QDate kZeroDate(1899, 12, 30);

}  // namespace

QString GroupedNumber(qint64 value) {
  if (value == 0) return {};
  QString digits = QString::number(value < 0 ? -value : value);
  // Commas are inserted from the right in steps of three. Example: "1234567" gets one at 4 and
  // then at 1, giving "1,234,567".
  for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, QLatin1Char(','));
  // The sign is added after grouping, so it never gets a comma of its own.
  return value < 0 ? QLatin1Char('-') + digits : digits;
}

QString ListDate(const QDateTime& date) {
  if (!date.isValid() || date.date() == kZeroDate) return {};
  return date.toString(QStringLiteral("dd-MM-yyyy"));
}

int ColumnSize(qint64 bytes) {
  // Example: 3 GiB gives INT_MAX, and a negative count gives 0.
  return int(std::clamp<qint64>(bytes, 0, INT_MAX));
}

QStringList TBackup::ListItemTexts() const {
  return {fName, ListDate(fBackupDate), ListDate(fRestoreDate), GroupedNumber(fFileCount),
          GroupedNumber(std::llround(fDataSize / 1048576.0))};
}

QStringList TBackup::ListCaptions() {
  return {QStringLiteral("Backup"), QStringLiteral("Date"), QStringLiteral("Restored"), QStringLiteral("Files"),
          QStringLiteral("Size")};
}

void TBackup::AssignFrom(const TPersObj& other) {
  // A source of another type leaves this object unchanged.
  const auto* source = dynamic_cast<const TBackup*>(&other);
  if (!source) return;
  SetName(source->fName);
  SetBackupDate(source->fBackupDate);
  SetRestoreDate(source->fRestoreDate);
  SetRestoreCount(source->fRestoreCount);
  SetDataSize(source->fDataSize);
  SetFileCount(source->fFileCount);
  SetDbFile(source->fDbFile);
}

void TBackup::LoadFromRow(const TRowData& row) {
  // The base class reads its own columns first, then this set reads its columns by name.
  TPersObj::LoadFromRow(row);
  fName = row.AsString(QStringLiteral("name"));
  fBackupDate = row.AsDateTime(QStringLiteral("backup_date"));
  fRestoreDate = row.AsDateTime(QStringLiteral("restore_date"));
  fRestoreCount = row.AsInteger(QStringLiteral("restore_count"));
  fDataSize = row.AsInteger(QStringLiteral("datasize"));
  fFileCount = row.AsInteger(QStringLiteral("filecount"));
  fDbFile = row.AsString(QStringLiteral("db_file"));
  fVolume = row.AsString(QStringLiteral("volume"));
  // The complete column is read through catalogue_row::IsSet, not as a plain integer.
  fComplete = catalogue_row::IsSet(row.Value(QStringLiteral("complete")));
  fBackupMedium = row.AsInteger(QStringLiteral("backupmedium"));
  fBackupDrive = row.AsString(QStringLiteral("backupdrive"));
}

void TBackup::SaveToRow(TRowData& row) {
  TPersObj::SaveToRow(row);
  row.SetValue(QStringLiteral("name"), fName);
  // Dates are converted with catalogue_row::DateTime before they are written.
  row.SetValue(QStringLiteral("backup_date"), catalogue_row::DateTime(fBackupDate));
  row.SetValue(QStringLiteral("restore_date"), catalogue_row::DateTime(fRestoreDate));
  row.SetValue(QStringLiteral("restore_count"), fRestoreCount);
  row.SetValue(QStringLiteral("datasize"), fDataSize);
  row.SetValue(QStringLiteral("filecount"), fFileCount);
  row.SetValue(QStringLiteral("db_file"), fDbFile);
  row.SetValue(QStringLiteral("volume"), fVolume);
  // The flag goes through catalogue_row::Flag, the write-side counterpart of IsSet.
  row.SetValue(QStringLiteral("complete"), catalogue_row::Flag(fComplete));
  row.SetValue(QStringLiteral("backupmedium"), fBackupMedium);
  row.SetValue(QStringLiteral("backupdrive"), fBackupDrive);
}
