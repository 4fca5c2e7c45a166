// The import run on real files into real archives: batches and numbering, the split rules, the
// orientation mend, RAW files, movies, pictures without EXIF, and the bad input a photographer's
// folders bring (broken pictures, vanishing files, a target that cannot be written, a cancel).

#include "intake/folder_import.h"

#include "catalogue_support.h"
#include "raw_dng_support.h"

#include "catalogue/catalogue.h"
#include "catalogue/foto.h"
#include "imaging/foto_image.h"
#include "common/program_folder.h"
#include "intake/exif_columns.h"
#include "imaging/exif_reader.h"
#include "intake/extended_file_info.h"
#include "intake/import_controller.h"
#include "intake/import_file_list.h"
#include "intake/import_run.h"
#include "store/import_options.h"
#include "store/import_settings.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>

#include <map>

namespace {

const QString kCameraFolder = QStringLiteral(QUILLORA_TESTDATA "/camera-jpeg");

class ImportRunTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    fSources = fDir.filePath(QStringLiteral("sources"));
    fTarget = fDir.filePath(QStringLiteral("images"));
    QDir().mkpath(fSources);
    fOptions.SetTargetDirectory(fTarget);
    fOptions.SetCopyToNewSubDir(false);
    fSettings.SetFirstBatchYear(2024);
    fSettings.SetFirstBatchNo(1);
    fSettings.SetDate(QDateTime(QDate(2024, 5, 17), QTime(10, 0)));
  }

  // A small real picture; JPEGs get the EXIF tags given ("Exif.Image.Orientation" -> "6").
  QString Picture(const QString& relative, QSize size = {64, 48}, const std::map<std::string, std::string>& exif = {}) {
    const QString path = QDir(fSources).filePath(relative);
    QDir().mkpath(QFileInfo(path).path());
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    // A mark in the top-left corner shows which way the pixels stand.
    for (int y = 0; y < size.height() / 4; ++y)
      for (int x = 0; x < size.width() / 4; ++x) image.setPixel(x, y, qRgb(250, 20, 20));
    EXPECT_TRUE(image.save(path, nullptr, 95)) << path.toStdString();
    if (!exif.empty()) {
      QStringList args;
      for (const auto& [key, value] : exif)
        args << QStringLiteral("-M")
             << QStringLiteral("set %1 %2").arg(QString::fromStdString(key), QString::fromStdString(value));
      args << path;
      EXPECT_EQ(QProcess::execute(QStringLiteral("exiv2"), args), 0);
    }
    return path;
  }

  static void SetModified(const QString& path, const QDateTime& time) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
  }

  TImportTotals Import(const QStringList& sources = {}, const TImportRun::TProgress& progress = {}) {
    TFolderImport request;
    request.Sources = sources.isEmpty() ? QStringList{fSources} : sources;
    request.PreviewProgram = fPreviewProgram;
    request.MovieProgram = fMovieProgram;
    request.Progress = [this, progress](TImportFileList& list) {
      fLines << list.ProgressText();
      return progress ? progress(list) : false;
    };
    return RunFolderImport(Catalogue(), request, fOptions, fSettings);
  }

  // Rows of every photo, by photo number.
  struct TRow {
    QString Batch, Number, File, Picture, Make, Model, Photographer;
    QDateTime Date, Time;
    int Width = 0, Height = 0;
    QByteArray Thumbnail;
  };
  std::map<QString, TRow> Rows() {
    std::map<QString, TRow> rows;
    TFbQuery q(fDm.Database(),
               QStringLiteral("select f.jaar, f.volgnr, p.fotonr, p.filename, p.defaultfilename, p.exifmake, "
                              "p.exifmodel, p.photographer, p.exifdate, p.exiftime, p.exifwidth, p.exifheight, "
                              "p.afbeelding from foto p join film f on f.filmid = p.filmid"));
    q.Open();
    while (q.Next()) {
      TRow row{q.Value(0).toString() + QLatin1Char('/') + q.Value(1).toString(),
               q.Value(2).toString(),
               q.Value(3).toString(),
               q.Value(4).toString(),
               q.Value(5).toString(),
               q.Value(6).toString(),
               q.Value(7).toString(),
               q.Value(8).toDateTime(),
               q.Value(9).toDateTime(),
               q.Value(10).toInt(),
               q.Value(11).toInt(),
               q.Value(12).toByteArray()};
      rows[row.Batch + QLatin1Char('_') + row.Number] = row;
    }
    return rows;
  }

  // Every file a photo row names exists.
  void ExpectNoRowPointsToMissingFile() {
    TFbQuery q(fDm.Database(), QStringLiteral("select filename, defaultfilename from foto"));
    q.Open();
    while (q.Next()) {
      for (int c = 0; c < 2; ++c)
        EXPECT_TRUE(QFileInfo::exists(q.Value(c).toString())) << q.Value(c).toString().toStdString();
    }
  }

  // Name and content digest of every file below folder.
  static std::map<QString, QByteArray> Snapshot(const QString& folder) {
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      QFile file(path);
      if (file.open(QIODevice::ReadOnly))
        files[path] = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
      else
        files[path] = "unreadable";
    }
    return files;
  }

  QStringList TargetFiles() const {
    QStringList names;
    QDirIterator it(fTarget, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) names << QFileInfo(it.next()).fileName();
    names.sort();
    return names;
  }

  static QByteArray Content(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  static bool CanWriteIn(const QString& folder) {
    QFile probe(QDir(folder).filePath(QStringLiteral(".probe")));
    const bool ok = probe.open(QIODevice::WriteOnly);
    if (ok) probe.remove();
    return ok;
  }

  bool Reported(const QString& start) const {
    return std::any_of(fLines.begin(), fLines.end(), [&](const QString& l) { return l.startsWith(start); });
  }

  QString fSources;
  QString fTarget;
  TImportOptions fOptions;
  TImportSettings fSettings;
  QString fPreviewProgram = QStandardPaths::findExecutable(QStringLiteral("dcraw"));
  QString fMovieProgram = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
  QStringList fLines;
};

// The shared camera JPEGs: every one is catalogued with its thumbnail and EXIF, the damaged one
// with what decodes of it and a warning; the sources stay as they were, and a second run into the
// same batch goes on with the numbering.
TEST_F(ImportRunTest, CameraFolderIsCataloguedAndASecondRunContinuesTheBatch) {
  const auto before = Snapshot(kCameraFolder);
  const int pictures = static_cast<int>(QDir(kCameraFolder).entryList({QStringLiteral("*.jpg")}).size());

  const TImportTotals first = Import({kCameraFolder});
  EXPECT_EQ(first.Groups, pictures);
  EXPECT_EQ(first.Photos, pictures);
  EXPECT_EQ(first.Failures, 0);
  EXPECT_EQ(first.Damaged, 1);
  EXPECT_TRUE(Reported(QStringLiteral("Damaged picture ") + kCameraFolder + QStringLiteral("/corrupted.jpg")));
  EXPECT_EQ(Snapshot(kCameraFolder), before);

  auto rows = Rows();
  ASSERT_EQ(static_cast<int>(rows.size()), pictures);
  for (const auto& [key, row] : rows) {
    SCOPED_TRACE(key.toStdString());
    EXPECT_EQ(row.Batch, QStringLiteral("2024/001"));
    EXPECT_TRUE(QFileInfo(row.File).fileName().startsWith(QStringLiteral("F2024_001_")));
    EXPECT_FALSE(ThumbnailFromBlob(row.Thumbnail).isNull());
  }
  // The make column as exiv2 reads the source's tag (samples without one have it empty).
  TFbQuery q(fDm.Database(), QStringLiteral("select omschrijving, exifmake from foto"));
  q.Open();
  while (q.Next()) {
    QProcess exiv2;
    exiv2.start(QStringLiteral("exiv2"),
                {"-g", "Exif.Image.Make", "-Pv", kCameraFolder + QLatin1Char('/') + q.Value(0).toString() + ".jpg"});
    exiv2.waitForFinished();
    EXPECT_EQ(q.Value(1).toString(), StrippedCameraText(QString::fromUtf8(exiv2.readAllStandardOutput())))
        << q.Value(0).toString().toStdString();
  }
  ExpectNoRowPointsToMissingFile();

  fLines.clear();
  const TImportTotals second = Import({kCameraFolder + QStringLiteral("/Nikon_D70.jpg")});
  EXPECT_EQ(second.Photos, 1);
  EXPECT_EQ(Count(QStringLiteral("select count(*) from film")), 1);
  EXPECT_EQ(Rows().rbegin()->second.Number, QString::asprintf("%.3d", pictures + 1));
}

TEST_F(ImportRunTest, ContinuingABatchNumbersAfterItsHighestPhoto) {
  AddCategory(1, QStringLiteral("c"));
  AddSeries(2, 1, QStringLiteral("s"));
  AddBatch(3, 2, QStringLiteral("2024"), QStringLiteral("001"));
  AddPhoto(4, 3, QStringLiteral("041"));
  AddPhoto(5, 3, QStringLiteral("007"));
  Picture(QStringLiteral("a.jpg"));
  Picture(QStringLiteral("b.jpg"));
  Import();
  EXPECT_EQ(Count(QStringLiteral("select count(*) from film")), 1);
  EXPECT_EQ(Value(QStringLiteral("select max(fotonr) from foto where filmid = 3")).toString(), QStringLiteral("043"));
  EXPECT_TRUE(TargetFiles().contains(QStringLiteral("F2024_001_042.jpg")));
}

// A full batch (photo 999) goes on in the next batch; a year whose batch 999 exists takes no new one.
TEST_F(ImportRunTest, AFullBatchContinuesInTheNextAndTheLastBatchOfAYearIsNotPassed) {
  AddCategory(1, QStringLiteral("c"));
  AddSeries(2, 1, QStringLiteral("s"));
  AddBatch(3, 2, QStringLiteral("2024"), QStringLiteral("001"));
  AddPhoto(4, 3, QStringLiteral("999"));
  Picture(QStringLiteral("a.jpg"));
  Picture(QStringLiteral("b.jpg"));
  fSettings.SetFirstBatchNo(1);
  const TImportTotals totals = Import();
  EXPECT_EQ(totals.Photos, 2);
  EXPECT_EQ(Count(QStringLiteral("select count(*) from foto where filmid = 3")), 1);
  EXPECT_EQ(Value(QStringLiteral("select count(*) from foto p join film f on f.filmid = p.filmid where f.jaar = "
                                 "'2024' and f.volgnr = '002' and p.fotonr in ('001', '002')"))
                .toInt(),
            2);

  AddBatch(9, 2, QStringLiteral("2025"), QStringLiteral("999"));
  fSettings.SetFirstBatchYear(2025);
  fSettings.SetFirstBatchNo(-1);  // the next free number of 2025: there is none
  try {
    Import();
    ADD_FAILURE() << "an import past batch 999 ran";
  } catch (const std::exception& e) {
    EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("no further batch"))) << e.what();
  }
  EXPECT_EQ(Count(QStringLiteral("select count(*) from film where jaar = '2025'")), 1);
}

// Seven groups over batches of at most three, and over batches that start at photo 998 (a batch
// ends at photo 999: numbers are three digits and never wrap to 000): consecutive batches.
TEST_F(ImportRunTest, TheLimitAndTheLastNumberSplitARunIntoConsecutiveBatches) {
  QImage tiny(4, 3, QImage::Format_RGB32);
  tiny.fill(Qt::gray);
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    tiny.save(&buffer, "JPG");
  }
  for (int i = 0; i < 7; ++i) WriteFile(QDir(fSources).filePath(QString::asprintf("p%04d.jpg", i)), bytes);
  fOptions.SetBatchProcessingUseExif(false);
  const struct {
    const char* Name;
    int Limit, StartNo;
    QStringList Batches;  // number:photos:first-last
  } cases[] = {
      {"limit", 3, 1, {"007:3:001-003", "008:3:001-003", "009:1:001-001"}},
      {"last number", 1000, 998, {"007:2:998-999", "008:2:998-999", "009:2:998-999", "010:1:998-998"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Exec(QStringLiteral("delete from foto"));
    Exec(QStringLiteral("delete from film"));
    QDir(fTarget).removeRecursively();
    fSettings.SetFirstBatchNo(7);
    fOptions.SetMaxImagesPerBatch(c.Limit);
    fOptions.SetPhotoStartNo(c.StartNo);
    const TImportTotals totals = Import();
    EXPECT_EQ(totals.Photos, 7);
    EXPECT_EQ(totals.Batches, c.Batches.size());
    TFbQuery q(fDm.Database(),
               QStringLiteral("select f.volgnr, count(*), min(p.fotonr), max(p.fotonr) from foto p join film f on "
                              "f.filmid = p.filmid group by f.volgnr order by f.volgnr"));
    q.Open();
    QStringList batches;
    while (q.Next())
      batches << QStringLiteral("%1:%2:%3-%4")
                     .arg(q.Value(0).toString(), q.Value(1).toString(), q.Value(2).toString(), q.Value(3).toString());
    EXPECT_EQ(batches, c.Batches);
  }
}

// One batch per folder (type 1) or per day the files were written (type 2, whatever EXIF says).
TEST_F(ImportRunTest, SplitRulesByFolderAndByFileDay) {
  struct TCase {
    int Type;
    int Limit;
    QStringList Expected;  // batch/photo of a, b, c
  };
  const TCase cases[] = {
      {0, 1000, {"2024/001_001", "2024/001_002", "2024/001_003"}},
      {1, 1000, {"2024/001_001", "2024/001_002", "2024/002_001"}},
      {2, 1000, {"2024/001_001", "2024/002_001", "2024/002_002"}},
      // The limit splits within a folder and within a day as well.
      {1, 1, {"2024/001_001", "2024/002_001", "2024/003_001"}},
      {2, 1, {"2024/001_001", "2024/002_001", "2024/003_001"}},
  };
  const std::map<std::string, std::string> sameExifDate{{"Exif.Photo.DateTimeOriginal", "2020:01:01 12:00:00"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(QStringLiteral("type %1, limit %2").arg(c.Type).arg(c.Limit).toStdString());
    Exec(QStringLiteral("delete from foto"));
    Exec(QStringLiteral("delete from film"));
    QDir(fSources).removeRecursively();
    QDir(fTarget).removeRecursively();
    SetModified(Picture(QStringLiteral("one/a.jpg"), {64, 48}, sameExifDate),
                QDateTime(QDate(2021, 3, 1), QTime(9, 0)));
    SetModified(Picture(QStringLiteral("one/b.jpg"), {64, 48}, sameExifDate),
                QDateTime(QDate(2021, 3, 2), QTime(9, 0)));
    SetModified(Picture(QStringLiteral("two/c.jpg"), {64, 48}, sameExifDate),
                QDateTime(QDate(2021, 3, 2), QTime(9, 5)));
    fOptions.SetBatchProcessingType(c.Type);
    fOptions.SetMaxImagesPerBatch(c.Limit);
    Import();
    QStringList got;
    for (const auto& [key, row] : Rows()) got << key;
    got.sort();
    EXPECT_EQ(got, c.Expected);
  }
}

// An excluded TIFF neither takes a photo number nor counts toward the limit.
TEST_F(ImportRunTest, ExcludedFilesTakeNoNumberAndDoNotCount) {
  Picture(QStringLiteral("a.jpg"));
  Picture(QStringLiteral("b.tif"));
  Picture(QStringLiteral("c.jpg"));
  fOptions.SetMaxImagesPerBatch(2);
  fOptions.SetBatchProcessingUseExif(false);
  const TImportTotals totals = Import();
  EXPECT_EQ(totals.Excluded, 1);
  EXPECT_EQ(TargetFiles(), (QStringList{"F2024_001_001.jpg", "F2024_001_002.jpg"}));
  EXPECT_EQ(Count(QStringLiteral("select count(*) from film")), 1);
}

// A landscape frame with orientation 6 is turned and its tag reset; a portrait one is left.
TEST_F(ImportRunTest, OrientationOfLandscapeFramesIsMended) {
  const std::map<std::string, std::string> turned{{"Exif.Image.Orientation", "6"}, {"Exif.Image.Make", "Testcam"}};
  Picture(QStringLiteral("a_landscape.jpg"), {64, 48}, turned);
  Picture(QStringLiteral("b_portrait.jpg"), {48, 64}, turned);
  fOptions.SetBatchProcessingUseExif(false);
  Import();
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  const TRow& landscape = rows.at(QStringLiteral("2024/001_001"));
  const TRow& portrait = rows.at(QStringLiteral("2024/001_002"));

  QImage turnedImage(landscape.Picture);
  EXPECT_EQ(turnedImage.size(), QSize(48, 64));
  // Turned clockwise: the red corner now stands top right.
  EXPECT_GT(qRed(turnedImage.pixel(44, 2)), 200);
  TExifReader exif;
  ASSERT_TRUE(exif.Open(landscape.Picture));
  EXPECT_EQ(exif.Orientation(), 1);
  EXPECT_EQ(exif.Make(), QStringLiteral("Testcam"));
  EXPECT_EQ(ThumbnailFromBlob(landscape.Thumbnail).size(), QSize(192, 256));

  EXPECT_EQ(QImage(portrait.Picture).size(), QSize(48, 64));
  ASSERT_TRUE(exif.Open(portrait.Picture));
  EXPECT_EQ(exif.Orientation(), 6);
}

// Without EXIF the photo keeps "Import" / "from disk" and the file's own date and time; the
// options' keywords and the settings' photographer and location are given to it.
TEST_F(ImportRunTest, PictureWithoutExifKeepsTheFileDate) {
  SetModified(Picture(QStringLiteral("plain.png")), QDateTime(QDate(2019, 7, 4), QTime(15, 30, 12)));
  fOptions.SetKeywords(QStringLiteral("harbour; boats,\r\nevening"));
  fSettings.SetPhotographer(QStringLiteral("Anna"));
  fSettings.SetLocation(QStringLiteral("Quay's end"));
  Import();
  const TRow row = Rows().begin()->second;
  EXPECT_EQ(row.Make, QStringLiteral("Import"));
  EXPECT_EQ(row.Model, QStringLiteral("from disk"));
  EXPECT_EQ(row.Date.date(), QDate(2019, 7, 4));
  EXPECT_EQ(row.Time.time(), QTime(15, 30, 12));
  EXPECT_EQ(row.Photographer, QStringLiteral("Anna"));
  EXPECT_EQ(Value(QStringLiteral("select locatie from foto")).toString(), QStringLiteral("Quay's end"));
  EXPECT_EQ(Count(QStringLiteral("select count(*) from kw_assoc")), 3);
  EXPECT_TRUE(row.File.endsWith(QStringLiteral("F2024_001_001.png")));
}

// A movie gets a picture made by the movie tool, or the placeholder without the tool.
TEST_F(ImportRunTest, MoviesGetAPictureOrThePlaceholder) {
  if (fMovieProgram.isEmpty()) GTEST_SKIP() << "ffmpeg is not installed";
  const QString clip = QDir(fSources).filePath(QStringLiteral("clip.mp4"));
  ASSERT_EQ(QProcess::execute(fMovieProgram, {"-loglevel", "error", "-f", "lavfi", "-i",
                                              "testsrc=duration=1:size=160x120:rate=5", "-pix_fmt", "yuv420p", clip}),
            0);
  QFile::copy(QStringLiteral(QUILLORA_RESOURCES "/NoMovieThumbnail.jpg"), ProgramFile("NoMovieThumbnail.jpg"));
  struct TCase {
    bool WithTool;
    bool PlaceholderExpected;
  };
  for (const TCase c : {TCase{true, false}, TCase{false, true}}) {
    SCOPED_TRACE(c.WithTool);
    Exec(QStringLiteral("delete from foto"));
    Exec(QStringLiteral("delete from film"));
    QDir(fTarget).removeRecursively();
    fMovieProgram = c.WithTool ? QStandardPaths::findExecutable(QStringLiteral("ffmpeg")) : QString();
    Import();
    const TRow row = Rows().begin()->second;
    EXPECT_TRUE(row.File.endsWith(QStringLiteral("F2024_001_001.mp4")));
    EXPECT_EQ(row.Picture == ProgramFile("NoMovieThumbnail.jpg"), c.PlaceholderExpected) << row.Picture.toStdString();
    EXPECT_FALSE(ThumbnailFromBlob(row.Thumbnail).isNull());
  }
}

// A lone RAW file: with the preview program its embedded preview becomes the picture, without it
// the developed image does; the camera data comes along either way.
TEST_F(ImportRunTest, RawFilesWithAndWithoutThePreviewProgram) {
  const QString raw = QDir(fSources).filePath(QStringLiteral("shot.dng"));
  const TTestDng dng;
  ASSERT_TRUE(dng.Write(raw));
  const QSize preview(dng.PreviewWidth, dng.PreviewHeight);
  struct TCase {
    bool WithProgram;
  };
  for (const TCase c : {TCase{true}, TCase{false}}) {
    SCOPED_TRACE(c.WithProgram);
    if (c.WithProgram && QStandardPaths::findExecutable(QStringLiteral("dcraw")).isEmpty()) continue;
    Exec(QStringLiteral("delete from foto"));
    Exec(QStringLiteral("delete from film"));
    QDir(fTarget).removeRecursively();
    fPreviewProgram = c.WithProgram ? QStandardPaths::findExecutable(QStringLiteral("dcraw")) : QString();
    Import();
    const TRow row = Rows().begin()->second;
    EXPECT_TRUE(row.File.endsWith(QStringLiteral("F2024_001_001.dng")));
    EXPECT_TRUE(row.Picture.endsWith(QStringLiteral("F2024_001_001.jpg")));
    const QSize picture = QImage(row.Picture).size();
    if (c.WithProgram)
      EXPECT_EQ(picture, preview);
    else
      EXPECT_GT(picture.width(), preview.width());  // the developed sensor data
    EXPECT_FALSE(ThumbnailFromBlob(row.Thumbnail).isNull());
    ExpectNoRowPointsToMissingFile();
  }
}

// Files that break, vanish or cannot be written each get a line; the run goes on with the next
// group, no row points to a missing file and the sources are left as they were.
TEST_F(ImportRunTest, BadInputIsReportedAndTheRunGoesOn) {
  Picture(QStringLiteral("a/good.jpg"));
  Picture(QStringLiteral("b/good.jpg"));  // same base name in another folder: its own photo
  QByteArray broken = Content(Picture(QStringLiteral("c/broken.jpg"), {400, 300}));
  broken.truncate(broken.size() / 2);
  WriteFile(QDir(fSources).filePath(QStringLiteral("c/broken.jpg")), broken);
  WriteFile(QDir(fSources).filePath(QStringLiteral("d/noise.jpg")), QByteArray(5000, 'x'));
  WriteFile(QDir(fSources).filePath(QStringLiteral("d/unknown.nef")), QByteArray(5000, 'y'));
  // Stray bytes before the end marker, as some cameras write them: the picture is whole.
  QByteArray stray = Content(Picture(QStringLiteral("f/stray.jpg")));
  stray.insert(stray.size() - 2, "\x01\x02\x03");
  WriteFile(QDir(fSources).filePath(QStringLiteral("f/stray.jpg")), stray);
  QFile::copy(QStringLiteral(QUILLORA_RESOURCES "/NoRawThumbnail.jpg"), ProgramFile("NoRawThumbnail.jpg"));
  const QString vanishing = Picture(QStringLiteral("e/vanishing.jpg"));
  const auto before = Snapshot(fSources);
  fOptions.SetBatchProcessingUseExif(false);

  // The file goes while the run is under way, after the list was made.
  const TImportTotals totals = Import({}, [&](TImportFileList& list) {
    if (list.ProgressText().startsWith(QLatin1String("Start copying"))) QFile::remove(vanishing);
    return false;
  });
  EXPECT_EQ(totals.Photos, 5);
  EXPECT_EQ(totals.Failures, 2);
  EXPECT_EQ(totals.Damaged, 1);
  // A RAW file nothing can read is kept, with the placeholder as its picture.
  EXPECT_EQ(Value(QStringLiteral("select defaultfilename from foto where omschrijving = 'unknown'")).toString(),
            ProgramFile("NoRawThumbnail.jpg"));
  EXPECT_TRUE(Reported(QStringLiteral("-- The RAW file ")));
  EXPECT_TRUE(Reported(QStringLiteral("Copy failed")));
  // Half a picture is catalogued with the half that decodes; noise is no picture at all.
  EXPECT_TRUE(Reported(QStringLiteral("Damaged picture ") + QDir(fSources).filePath(QStringLiteral("c/broken.jpg"))));
  EXPECT_FALSE(ThumbnailFromBlob(
                   Value(QStringLiteral("select afbeelding from foto where omschrijving = 'broken'")).toByteArray())
                   .isNull());
  EXPECT_TRUE(Reported(QStringLiteral("Not catalogued: ") + QDir(fSources).filePath(QStringLiteral("d/noise.jpg")) +
                       QStringLiteral(": not a picture")));
  ExpectNoRowPointsToMissingFile();
  EXPECT_EQ(TargetFiles().size(), 5);
  auto after = Snapshot(fSources);
  after[vanishing] = before.at(vanishing);
  EXPECT_EQ(after, before);
}

TEST_F(ImportRunTest, ReadOnlyTargetCopiesNothingAndMakesNoRows) {
  Picture(QStringLiteral("a.jpg"));
  Picture(QStringLiteral("b.jpg"));
  QDir().mkpath(fTarget);
  QFile::setPermissions(fTarget, QFile::ReadOwner | QFile::ExeOwner);
  // The super-user writes anywhere permissions say no; an immutable folder stops even him.
  bool immutable = false;
  if (CanWriteIn(fTarget)) immutable = QProcess::execute(QStringLiteral("chattr"), {"+i", fTarget}) == 0;
  const auto restore = qScopeGuard([&] {
    if (immutable) QProcess::execute(QStringLiteral("chattr"), {"-i", fTarget});
    QFile::setPermissions(fTarget, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  });
  if (CanWriteIn(fTarget)) GTEST_SKIP() << "the target folder cannot be made read-only here";
  const TImportTotals totals = Import();
  EXPECT_EQ(totals.Photos, 0);
  EXPECT_EQ(totals.Failures, 2);
  EXPECT_EQ(Count(QStringLiteral("select count(*) from foto")), 0);
  EXPECT_EQ(Count(QStringLiteral("select count(*) from film")), 0);
}

// A cancel in the middle: what was copied is catalogued, nothing else is copied.
TEST_F(ImportRunTest, CancelStopsBetweenGroups) {
  for (int i = 0; i < 12; ++i) Picture(QString::asprintf("p%02d.jpg", i));
  fOptions.SetBatchProcessingUseExif(false);
  int copies = 0;
  const TImportTotals totals =
      Import({}, [&](TImportFileList& list) { return list.ProgressText() == QLatin1String("Copy") && ++copies >= 5; });
  EXPECT_TRUE(totals.Cancelled);
  EXPECT_EQ(totals.Photos, 5);
  EXPECT_EQ(TargetFiles().size(), 5);
  EXPECT_EQ(Count(QStringLiteral("select count(*) from foto")), 5);
  EXPECT_TRUE(fLines.endsWith(QStringLiteral("Finished import")));
}

// The file work runs ahead on other threads; the archive must not tell the difference.
TEST_F(ImportRunTest, LookAheadGivesTheSameArchiveAsOneGroupAtATime) {
  for (int i = 0; i < 9; ++i)
    SetModified(Picture(QString::asprintf("p%d.jpg", i)), QDateTime(QDate(2022, 1, 1), QTime(12, 0, 9 - i)));
  const auto runWith = [&](int lookAhead) {
    Exec(QStringLiteral("delete from foto"));
    Exec(QStringLiteral("delete from film"));
    QDir(fTarget).removeRecursively();
    TImportFileList list;
    list.AddDirectory(fSources);
    TImportController controller(Catalogue(), fOptions, fSettings);
    TImportRun run(Catalogue(), list, controller);
    run.SetLookAhead(lookAhead);
    run.Execute();
    QStringList rows;
    TFbQuery q(fDm.Database(), QStringLiteral("select fotonr, omschrijving from foto order by fotoid"));
    q.Open();
    while (q.Next()) rows << q.Value(0).toString() + QLatin1Char(' ') + q.Value(1).toString();
    return rows;
  };
  const QStringList inTurn = runWith(1);
  EXPECT_EQ(inTurn.first(), QStringLiteral("001 p8"));  // oldest file first
  EXPECT_EQ(runWith(8), inTurn);
}

}  // namespace
