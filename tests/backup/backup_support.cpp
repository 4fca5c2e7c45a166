/*
 * Fixture helpers that build a catalogue through the normal import and drive the disk backup
 * module on it. SetUp derives the sources, images and backups folders from the test directory and
 * points QUILLORA_HOME at a private home folder, which TearDown puts back. It also makes one
 * TdmBackup over the fixture's data module, and Backup and CandidatePhotos overwrite that object's
 * options before each use. Picture writes source files, Import turns them into photos, and
 * SameBytes and FilesBelow check what landed on disk.
 */
#include "backup_support.h"

#include "catalogue/categorie.h"
#include "catalogue/copy.h"
#include "catalogue/foto.h"
#include "catalogue/reportage.h"
#include "intake/folder_import.h"
#include "store/import_options.h"
#include "store/import_settings.h"

#include <QDirIterator>
#include <QImage>
#include <QRandomGenerator>

void BackupTest::SetUp() {
  CatalogueTest::SetUp();
  fSources = fDir.filePath("sources");
  fImages = fDir.filePath("images");
  fBackups = fDir.filePath("backups");
  QDir().mkpath(fSources);
  // The caller's value is kept here: TearDown unsets the variable when this is null and restores
  // it otherwise.
  fOldHome = qgetenv("QUILLORA_HOME");
  QDir().mkpath(fDir.filePath("home"));
  qputenv("QUILLORA_HOME", fDir.filePath("home").toUtf8());
  // Made after QUILLORA_HOME points at the test home, and released in TearDown before the
  // environment and the base fixture are torn down.
  fBackup = std::make_unique<TdmBackup>(fDm);
}

void BackupTest::TearDown() {
  fBackup.reset();
  if (fOldHome.isNull())
    qunsetenv("QUILLORA_HOME");
  else
    qputenv("QUILLORA_HOME", fOldHome);
  CatalogueTest::TearDown();
}

int BackupTest::MakeSeries(const QString& category, const QString& series, int* categoryId) {
  auto c = TPersObj::CreateNew<TCategorie>();
  c->SetName(category);
  EXPECT_TRUE(c->Save());
  auto s = TPersObj::CreateNew<TReportage>();
  s->SetName(series);
  s->SetCategory(c->Id());
  EXPECT_TRUE(s->Save());
  // categoryId may be null, in which case the category id is simply not reported.
  if (categoryId) *categoryId = c->Id();
  return s->Id();
}

QString BackupTest::Picture(const QString& name, const QDate& taken, int bytes) {
  const QString path = QDir(fSources).filePath(name);
  QDir().mkpath(QFileInfo(path).absolutePath());
  // Noise of a seed of its own, so every picture has its own bytes; then padding after the end of
  // the picture (which readers ignore) up to the size asked.
  QImage image(64, 48, QImage::Format_RGB32);
  QRandomGenerator random(uint(qHash(name)));
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, random.generate() | 0xff000000u);
  EXPECT_TRUE(image.save(path, "JPG", 85)) << path.toStdString();
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadWrite));
  // Padding only grows the file, so bytes is a minimum: a JPEG already larger than, say, the
  // default 20000 is left as written.
  if (file.size() < bytes) {
    file.seek(file.size());
    file.write(QByteArray(bytes - int(file.size()), '\0'));
  }
  // The modification time becomes noon of taken, local time, e.g. 2024-06-01 12:00.
  file.setFileTime(QDateTime(taken, QTime(12, 0)), QFileDevice::FileModificationTime);
  return path;
}

std::vector<int> BackupTest::Import(const QStringList& files, int series) {
  TImportOptions options;
  // Each call bumps fImports, so the first import lands in images/import1, the next in
  // images/import2.
  options.SetTargetDirectory(QDir(fImages).filePath(QStringLiteral("import%1").arg(++fImports)));
  options.SetCopyToNewSubDir(false);
  options.SetRenameCopiedFiles(false);
  TImportSettings settings;
  settings.SetFirstBatchYear(2024);
  settings.SetFirstBatchNo(-1);
  // A series of 0 or below leaves the target series unset.
  if (series > 0) settings.SetTargetSeries(series);
  TFolderImport request;
  request.Sources = files;
  request.PreviewProgram = QString();
  const int before = Count("select count(*) from foto");
  const TImportTotals totals = RunFolderImport(Catalogue(), request, options, settings);
  // Every file given must have become a photo.
  EXPECT_EQ(totals.Photos, files.size());
  std::vector<int> ids;
  TFbQuery q(fDm.Database(), "select fotoid from foto order by fotoid");
  q.Open();
  while (q.Next()) ids.push_back(q.Value(0).toInt());
  // The slice assumes new photos get higher fotoids than existing ones: with 3 photos before and 2
  // imported, the ordered list has 5 ids and the last 2 are returned.
  return std::vector<int>(ids.begin() + before, ids.end());
}

int BackupTest::AddCopyFile(int photo, const QString& file) {
  auto foto = TPersObj::CreateLoaded<TFoto>(photo);
  auto copy = TPersObj::CreateNew<TCopy>();
  copy->SetFileName(file);
  copy->SetDescription(QStringLiteral("edit"));
  TCopy* added = foto->AddCopy(std::move(copy));
  EXPECT_TRUE(foto->Save()) << fShown.join('\n').toStdString();
  // The id is read after Save, while foto still holds the copy.
  return added->Id();
}

QString BackupTest::PhotoFile(int photo) {
  return TPersObj::CreateLoaded<TFoto>(photo)->FileName();
}

TBackupTotals BackupTest::Backup(TBackupOptions options) {
  // The counter is shared by every test in the process, so default names run Set 1, Set 2 and so
  // on, and never repeat.
  static int run = 0;
  if (options.BackupName.isEmpty()) options.BackupName = QStringLiteral("Set %1").arg(++run);
  if (options.TargetDirectory.isEmpty()) options.TargetDirectory = fBackups;
  // The whole option set is replaced, so nothing carries over from an earlier run.
  fBackup->Options() = options;
  return fBackup->RunBackup();
}

std::vector<int> BackupTest::CandidatePhotos(const TBackupOptions& options) {
  fBackup->Options() = options;
  EXPECT_TRUE(fBackup->CollectFiles());
  std::vector<int> photos;
  for (const TBackupCandidate& c : fBackup->Candidates())
    if (photos.empty() || photos.back() != c.PhotoId) photos.push_back(c.PhotoId);
  return photos;
}

bool BackupTest::SameBytes(const QString& a, const QString& b) {
  QFile x(a), y(b);
  // Answers false when either file cannot be opened; two empty files compare equal.
  return x.open(QIODevice::ReadOnly) && y.open(QIODevice::ReadOnly) && x.readAll() == y.readAll();
}

QStringList BackupTest::FilesBelow(const QString& folder) {
  QStringList files;
  // Hidden files are included; paths come back relative with '/' and sorted, so lists compare
  // independently of disk order.
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
  files.sort();
  return files;
}
