#pragma once
// An archive whose photos came in through the import, in series of their own, as a photographer's
// archive is made; backups and restores run on it with the module's own calls.

#include "catalogue_support.h"

#include "backup/dm_backup.h"

#include <QDate>
#include <QStringList>

#include <vector>

class BackupTest : public CatalogueTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new series in a new category; answers the series id (the category id into *category).
  int MakeSeries(const QString& category, const QString& series, int* categoryId = nullptr);
  // A JPEG of about bytes bytes (noise compresses badly) dated taken, in the sources folder.
  QString Picture(const QString& name, const QDate& taken = QDate(2024, 6, 1), int bytes = 20000);
  // Imports the files into series (0: the day's import series) keeping their names, each import in
  // a batch folder of its own; answers the new photo ids in import order.
  std::vector<int> Import(const QStringList& files, int series = 0);
  // A copy (another file of the photo) made through the photo itself; answers its id.
  int AddCopyFile(int photo, const QString& file);

  // A disk backup of the options (BackupName and TargetDirectory filled when empty).
  TBackupTotals Backup(TBackupOptions options);
  // The photo ids among the candidates of options, in order, each once.
  std::vector<int> CandidatePhotos(const TBackupOptions& options);
  int Mark(int photo) { return Count(QStringLiteral("select backupid from foto where fotoid = %1").arg(photo)); }
  QString PhotoFile(int photo);

  static bool SameBytes(const QString& a, const QString& b);
  static QStringList FilesBelow(const QString& folder);

  QString fSources, fImages, fBackups;
  QByteArray fOldHome;
  std::unique_ptr<TdmBackup> fBackup;
  int fImports = 0;
};
