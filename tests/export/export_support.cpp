/*
 * Fixture helpers for the export tests. SetUp lays out sources, images, home and out folders under
 * the temporary directory, points QUILLORA_HOME at home for the test's length and builds an export
 * controller with a fixed start time; TearDown undoes these in reverse order. A test copies camera
 * samples with Camera, brings them in with Import, groups and annotates them with MakeAlbum and
 * Describe, then runs Export and inspects the result through FilesBelow, SizeOf and Meta. Import
 * must follow Camera, since it reads the copied files and then answers the highest photo ids in
 * the foto table.
 */
#include "export_support.h"

#include "catalogue/album.h"
#include "catalogue/album_category.h"
#include "catalogue/dm_album.h"
#include "catalogue/foto.h"
#include "intake/folder_import.h"
#include "store/application_settings.h"
#include "store/fb_database.h"
#include "store/import_options.h"
#include "store/import_settings.h"

#include <QDirIterator>
#include <QImageReader>
#include <QProcess>

void ExportArchiveTest::SetUp() {
  CatalogueTest::SetUp();
  // Only sources and home are created here; images and out are left for the import and the export
  // to make.
  fSources = fDir.filePath("sources");
  fImages = fDir.filePath("images");
  fHome = fDir.filePath("home");
  fOut = fDir.filePath("out");
  QDir().mkpath(fSources);
  QDir().mkpath(fHome);
  // The previous value is kept so TearDown can put it back; qgetenv answers a null array when the
  // variable was unset, which TearDown tells apart from a set but empty one.
  fOldHome = qgetenv("QUILLORA_HOME");
  qputenv("QUILLORA_HOME", fHome.toUtf8());
  fController = std::make_unique<TExportController>(fDm);
  // The start time is fixed so that anything the controller derives from it comes out the same on
  // every run, whatever the clock says.
  fController->SetStartTime(QDateTime(QDate(2026, 12, 14), QTime(9, 30)));
}

void ExportArchiveTest::TearDown() {
  // The controller is dropped first because it was built on fDm, which the base TearDown releases
  // at the end.
  fController.reset();
  // Watermark settings live in the application settings rather than the fixture, so they are
  // emptied here to keep one test's values from reaching the next.
  AppSettings().WatermarkSettings().SetValues({});
  if (fOldHome.isNull())
    qunsetenv("QUILLORA_HOME");
  else
    qputenv("QUILLORA_HOME", fOldHome);
  CatalogueTest::TearDown();
}

QString ExportArchiveTest::Camera(const QString& sample, const QString& name) {
  const QString path = QDir(fSources).filePath(name);
  // The sample is copied rather than imported in place, so each test works on its own file in
  // fSources.
  EXPECT_TRUE(QFile::copy(QStringLiteral(QUILLORA_TESTDATA "/camera-jpeg/") + sample, path));
  // Owner read and write are set on the copy so that later writes to it succeed even when the
  // shared sample is read-only.
  QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  return path;
}

std::vector<int> ExportArchiveTest::Import(const QStringList& files) {
  TImportOptions options;
  options.SetTargetDirectory(fImages);
  options.SetCopyToNewSubDir(false);
  TImportSettings settings;
  settings.SetFirstBatchYear(2024);
  settings.SetFirstBatchNo(1);
  settings.SetDate(QDateTime(QDate(2024, 6, 1), QTime(12, 0)));  // the batches' month, whatever today is
  TFolderImport request;
  request.Sources = files;
  request.PreviewProgram = QString();
  const TImportTotals totals = RunFolderImport(Catalogue(), request, options, settings);
  // Every given file must come in as exactly one photo; a duplicate or unreadable file shows up
  // here as a count mismatch.
  EXPECT_EQ(totals.Photos, files.size());
  std::vector<int> ids;
  TFbQuery q(fDm.Database(), "select fotoid from foto order by fotoid");
  q.Open();
  while (q.Next()) ids.push_back(q.Value(0).toInt());
  // Takes the last files.size() ids of the ascending list, clamped to the number of rows found;
  // with 4 photos already stored and 3 imported, ids[4..6] are answered. This relies on the new
  // photos getting the highest ids.
  return std::vector<int>(ids.end() - std::min<qsizetype>(files.size(), ids.size()), ids.end());
}

int ExportArchiveTest::MakeAlbum(const QString& name, const std::vector<int>& photos, const QString& category) {
  auto album = TPersObj::CreateNew<TAlbum>();
  album->SetName(name);
  if (!category.isEmpty()) {
    auto cat = TPersObj::CreateNew<TAlbumCategory>();
    cat->SetName(category);
    EXPECT_TRUE(cat->Save());
    album->SetCategoryId(cat->Id());
  }
  EXPECT_TRUE(album->Save());
  TdmAlbum albums(fDm);
  EXPECT_EQ(albums.AddToAlbum(photos, album->Id()).Added, int(photos.size()));
  int position = 0;
  // The prefix increment gives the first photo position 10, the next 20 and so on, so the list
  // order becomes the album order.
  for (int photo : photos) albums.SetPosition(album->Id(), photo, position += 10, {});
  return album->Id();
}

void ExportArchiveTest::Describe(int photo, const QString& description, const QStringList& keywords,
                                 const QString& photographer) {
  auto foto = TPersObj::CreateLoaded<TFoto>(photo);
  foto->SetDescription(description);
  foto->SetPhotographer(photographer);
  foto->AddKeywords(keywords);
  // On a failed save the assertion prints the collected fShown lines to show why.
  ASSERT_TRUE(foto->Save()) << fShown.join('\n').toStdString();
}

QString ExportArchiveTest::Caption(int photo) {
  return TPersObj::CreateLoaded<TFoto>(photo)->DisplayText();
}

QStringList ExportArchiveTest::Stored(int album) {
  QStringList photos;
  for (const TAlbumPhotoItem& item : TdmAlbum(fDm).AlbumPhotos(album))
    photos << item.Caption + "@" + QString::number(item.Position);
  return photos;
}

QString ExportArchiveTest::PhotoFile(int photo) {
  return TPersObj::CreateLoaded<TFoto>(photo)->FileName();
}

std::vector<std::unique_ptr<TAlbumImages>> ExportArchiveTest::Albums(const std::vector<int>& ids) {
  std::vector<std::unique_ptr<TAlbumImages>> albums;
  for (int id : ids) albums.push_back(std::make_unique<TAlbumImages>(id));
  return albums;
}

QStringList ExportArchiveTest::Export(const TExportValues& settings, const std::vector<int>& albums,
                                      const TExportController::TProgress& progress) {
  fController->Run(settings, Albums(albums), {}, progress);
  return fController->Log();
}

QString ExportArchiveTest::Meta(const QString& file, const QString& key) {
  QProcess exiv2;
  // -K picks the single key and -P v prints its value alone, so the output needs only trimming; a
  // missing key or a missing exiv2 program both yield "".
  exiv2.start("exiv2", {"-q", "-K", key, "-P", "v", file});
  exiv2.waitForFinished();
  return QString::fromUtf8(exiv2.readAllStandardOutput()).trimmed();
}

QSize ExportArchiveTest::SizeOf(const QString& file) {
  // An unreadable or missing file gives an invalid QSize rather than failing.
  return QImageReader(file).size();
}

QStringList ExportArchiveTest::FilesBelow(const QString& folder) {
  QStringList files;
  // Hidden files are included so stray dot files written by an export are also counted.
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
  files.sort();
  return files;
}
