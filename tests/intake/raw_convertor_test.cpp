// The picture of a lone RAW file in an import, and the external programs behind it: development
// into the group's target JPEG with the camera's EXIF, the embedded preview through dcraw, and a
// movie's picture through ffmpeg. Real DNG files, real programs, real log lines.

#include "intake/raw_convertor.h"

#include "raw_dng_support.h"
#include "temp_folder_test_base.h"

#include "imaging/exif_block.h"
#include "imaging/foto_image.h"
#include "common/log.h"
#include "intake/extended_file_info.h"
#include "store/raw_settings.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <memory>

namespace {

// Folder of camera JPEGs in the test data. One of them is copied as a .thm file so that its EXIF
// sits beside a .crw source.
const QString kCamera = QStringLiteral(QUILLORA_TESTDATA "/camera-jpeg/");

class RawConvertorTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    // The log is written into the test's own folder in appending mode, so LogText can read back
    // the lines that the code under test wrote. TearDown finalizes it.
    TLog::Instance().Init(TLog::Mode::Appending, dir.path());
  }
  void TearDown() override { TLog::Instance().Finalize(); }

  // All log lines are joined into one text, so a test can search it with contains() for a message
  // or a file path.
  static QString LogText() { return TLog::Instance().Lines().join(QLatin1Char('\n')); }

  // Creates the parent folders first. Cases use paths such as "src60/x.dng", so each case gets its
  // own folder while keeping the name x.dng. It uses EXPECT rather than ASSERT because gtest's
  // ASSERT only works in functions returning void.
  QString Dng(const QString& relative, const TTestDng& dng = {}) {
    const QString path = Path(relative);
    QDir().mkpath(QFileInfo(path).path());
    EXPECT_TRUE(dng.Write(path));
    return path;
  }
  QByteArray Noise() const {
    QByteArray noise(32 * 1024, '\0');
    // The fixed seed 11 gives the same 32 KiB each run. fillRange writes size / 4 = 8192 quint32
    // values, which covers the whole array. No known file format starts with these bytes.
    QRandomGenerator(11).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    return noise;
  }

  // The group of the given source files, copied into "target" as photo 1 of batch 2024/001.
  std::unique_ptr<TExtendedFileInfo> CopiedGroup(const QStringList& sources) {
    // The first source becomes the group and the others are merged into it, such as the .thm
    // beside a .crw. Year 2024, batch 1 and photo 1 give the target names F2024_001_001.* that the
    // tests expect.
    auto group = std::make_unique<TExtendedFileInfo>(TFileInfo(sources.first()));
    for (const QString& source : sources.mid(1)) group->Merge(TFileInfo(source));
    TImportCopyOptions options;
    options.TargetDirectory = Path(QStringLiteral("target"));
    options.Year = 2024;
    options.BatchNumber = 1;
    options.PhotoNumber = 1;
    QDir().mkpath(options.TargetDirectory);
    // Only a result above zero counts as a copy. When it fails, CopyError's text is printed with
    // the failure.
    EXPECT_GT(group->CopyToTarget(options), 0) << group->CopyError().toStdString();
    return group;
  }
  QStringList TargetFiles() const {
    // Hidden files are listed too, so a stray temporary would show up. Sorting by name makes
    // comparisons with fixed lists independent of directory order.
    return QDir(Path(QStringLiteral("target"))).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }

  static QString Tag(const QString& file, const char* key) {
    TExifBlock block;
    // A file whose EXIF cannot be opened gives "(unreadable)" rather than an empty text, so it
    // never matches an expected empty make.
    return block.Open(file) ? block.Tag(QLatin1String(key)) : QStringLiteral("(unreadable)");
  }

  TRawSettings settings;
};

// --- development ----------------------------------------------------------------------------------

TEST_F(RawConvertorTest, DevelopedJpegHasTheQualityOfTheCompressOption) {
  // Without compression the quality is 99 whatever the compression value is. With compression, the
  // value passed becomes the JPEG quality: 60 gives 60 and 85 gives 85.
  const struct {
    bool Compress;
    int Compression;
    int Quality;
  } cases[] = {{false, 60, 99}, {true, 60, 60}, {true, 85, 85}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Quality);
    auto group = CopiedGroup({Dng(QStringLiteral("src%1/x.dng").arg(c.Quality))});
    TRawExifData data;
    // The arguments after the data are the compress flag, the settings, fast extraction (off here)
    // and the compression value.
    ASSERT_TRUE(ImportRawFile(*group, &data, c.Compress, settings, false, c.Compression));
    const QString jpeg = group->TargetImagePath();
    EXPECT_EQ(QFileInfo(jpeg).fileName(), "F2024_001_001.jpg");
    // 96 by 64 is the default sensor size of TTestDng. Orientation 1 keeps it unturned.
    EXPECT_EQ(QImage(jpeg).size(), QSize(96, 64));
    EXPECT_EQ(EstimateJpegQuality(jpeg), c.Quality);
    EXPECT_EQ(data.Make, "Quilltest");
    EXPECT_EQ(data.Width, 96);
    // Every case copies to the same target names, so both files are removed before the next case.
    QFile::remove(jpeg);
    QFile::remove(group->TargetRawPath());
  }
}

TEST_F(RawConvertorTest, TheExifOfTheFormatsSourceGoesIntoTheDevelopedJpeg) {
  // .dng keeps its EXIF inside; .crw in the camera's .thm file beside it.
  const QString thm = Path(QStringLiteral("src-thm/x.thm"));
  // QFile::copy does not create folders, so the thm's folder must exist first.
  QDir().mkpath(QFileInfo(thm).path());
  ASSERT_TRUE(QFile::copy(kCamera + "Canon_40D.jpg", thm));
  TTestDng turned;
  // Orientation 6 means a quarter turn, so an upright picture of the 96 by 64 sensor is 64 by 96.
  turned.Orientation = 6;
  // The .crw sources are DNG files under another extension, so their EXIF must come from the .thm
  // file. When there is no .thm, the JPEG gets no make or model at all.
  const struct {
    const char* What;
    QStringList Sources;
    const char* Make;
    const char* Model;
  } cases[] = {
      {"embedded", {Dng(QStringLiteral("src-dng/x.dng"), turned)}, "Quilltest", "QT-1 Mark II"},
      {"thumbnail file beside it", {Dng(QStringLiteral("src-thm/x.crw"), turned), thm}, "Canon", "Canon EOS 40D"},
      {"thumbnail file missing", {Dng(QStringLiteral("src-none/x.crw"), turned)}, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    auto group = CopiedGroup(c.Sources);
    ASSERT_TRUE(ImportRawFile(*group, nullptr, false, settings, false, 60));
    const QString jpeg = group->TargetImagePath();
    EXPECT_EQ(QImage(jpeg).size(), QSize(64, 96));  // turned upright
    EXPECT_EQ(Tag(jpeg, "Exif.Image.Make"), c.Make);
    EXPECT_EQ(Tag(jpeg, "Exif.Image.Model"), c.Model);
    // Orientation and pixel dimensions are checked only where an EXIF source exists.
    if (*c.Make) {
      // Upright pixels must not be turned again by a viewer; the size is the JPEG's own.
      EXPECT_EQ(Tag(jpeg, "Exif.Image.Orientation"), "1");
      EXPECT_EQ(Tag(jpeg, "Exif.Photo.PixelXDimension"), "64");
      EXPECT_EQ(Tag(jpeg, "Exif.Photo.PixelYDimension"), "96");
    }
    if (c.Sources.first().endsWith(".dng")) {
      for (const char* key : {"Exif.Photo.ISOSpeedRatings", "Exif.Photo.FNumber", "Exif.Photo.ExposureTime",
                              "Exif.Photo.FocalLength", "Exif.Photo.DateTimeOriginal"}) {
        // The source must hold the tag, or the equality below would pass with two empty texts.
        EXPECT_FALSE(Tag(c.Sources.first(), key).isEmpty()) << key;
        EXPECT_EQ(Tag(jpeg, key), Tag(c.Sources.first(), key)) << key;
      }
      // The RAW file's own layout (its preview strip, the sensor data, DNG calibration) stays out.
      TExifBlock block;
      // ASSERT stops the case here, so HasTag never runs on a block that failed to open.
      ASSERT_TRUE(block.Open(jpeg));
      for (const char* key :
           {"Exif.Image.ImageWidth", "Exif.Image.StripOffsets", "Exif.Image.Compression", "Exif.Image.DNGVersion",
            "Exif.Image.ColorMatrix1", "Exif.SubImage1.ImageWidth", "Exif.Image.SubIFDs"})
        EXPECT_FALSE(block.HasTag(QLatin1String(key))) << key;
    }
    // All cases share the target folder and the F2024_001_001 names, so it is emptied between
    // cases.
    for (const QString& file : TargetFiles()) QFile::remove(Path(QStringLiteral("target/") + file));
  }
}

TEST_F(RawConvertorTest, AnExtractedPreviewIsKeptWhenFastExtractionIsOn) {
  // With fast extraction on, a JPEG already at the target path counts as the picture and nothing
  // is developed. With it off, development replaces that JPEG.
  const struct {
    bool Fast;
    bool Developed;
  } cases[] = {{true, false}, {false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Fast);
    auto group = CopiedGroup({Dng(QStringLiteral("src%1/x.dng").arg(c.Fast))});
    const QString jpeg = group->TargetImagePath();
    // A 10 by 10 blue JPEG is planted where the developed picture would go.
    QImage preview(10, 10, QImage::Format_RGB888);
    preview.fill(Qt::blue);
    ASSERT_TRUE(preview.save(jpeg, "JPG"));
    TRawExifData data;
    // Either way the stale make must be overwritten: it is emptied when nothing is developed and
    // set to the camera's make otherwise.
    data.Make = QStringLiteral("stale");
    EXPECT_TRUE(ImportRawFile(*group, &data, false, settings, c.Fast, 60));
    EXPECT_EQ(QImage(jpeg).size(), c.Developed ? QSize(96, 64) : QSize(10, 10));
    EXPECT_EQ(data.Make, c.Developed ? "Quilltest" : "");
    QFile::remove(jpeg);
    QFile::remove(group->TargetRawPath());
  }
}

TEST_F(RawConvertorTest, ARawFileThatCannotBeDevelopedIsLoggedAndLeavesNoPicture) {
  const QString raw = Make(QStringLiteral("src/x.nef"), Noise());
  auto group = CopiedGroup({raw});
  TRawExifData data;
  data.Make = QStringLiteral("stale");
  // Compression is on here, yet the import still fails on bytes that are no RAW file.
  EXPECT_FALSE(ImportRawFile(*group, &data, true, settings, false, 60));
  // The output data is reset to its default, not left stale.
  EXPECT_EQ(data, TRawExifData());
  // Only the copied RAW file remains: no JPEG, whole or partial.
  EXPECT_EQ(TargetFiles(), QStringList{"F2024_001_001.nef"});
  const QString log = LogText();
  EXPECT_TRUE(log.contains("uRawConvertor.ImportRawFile")) << log.toStdString();
  // The error line carries the target RAW path in brackets, so a reader of the log can find the
  // file.
  EXPECT_TRUE(log.contains(QStringLiteral("Error raw-processing [%1]: ").arg(group->TargetRawPath())))
      << log.toStdString();
}

// --- embedded preview through dcraw -----------------------------------------------------------------

TEST_F(RawConvertorTest, ThePreviewProgramPutsTheEmbeddedPreviewInPlaceOfTheImage) {
  const QString dcraw = FindPreviewProgram();
  ASSERT_FALSE(dcraw.isEmpty()) << "dcraw is installed with the project's packages";
  const QColor colour(30, 160, 90);
  // dcraw writes a JPEG preview as it is and an uncompressed one as a PPM, which becomes a JPEG.
  for (const bool jpegPreview : {true, false}) {
    SCOPED_TRACE(jpegPreview);
    TTestDng dng;
    dng.JpegPreview = jpegPreview;
    dng.PreviewColor = colour;
    auto group = CopiedGroup({Dng(QStringLiteral("src%1/x.dng").arg(jpegPreview), dng)});
    ASSERT_TRUE(ExtractFastPreview(*group, dcraw)) << LogText().toStdString();
    const QImage preview(group->TargetImagePath());
    // 48 by 32 is the default preview size of TTestDng, which tells the preview apart from a 96 by
    // 64 development.
    ASSERT_EQ(preview.size(), QSize(48, 32));
    const QColor centre = preview.pixelColor(24, 16);
    // A tolerance of 8 per channel allows for JPEG colour loss.
    EXPECT_NEAR(centre.red(), colour.red(), 8);
    EXPECT_NEAR(centre.green(), colour.green(), 8);
    EXPECT_NEAR(centre.blue(), colour.blue(), 8);
    if (!jpegPreview) {
      // Only the preview converted from PPM has a known quality of 99. The JPEG preview keeps the
      // quality it was written with.
      EXPECT_EQ(EstimateJpegQuality(group->TargetImagePath()), 99);
    }
    // No .ppm or other intermediate file is left beside the RAW file.
    EXPECT_EQ(TargetFiles(), QStringList({"F2024_001_001.dng", "F2024_001_001.jpg"}));
    // With the preview there, the import does not develop the file.
    TRawExifData data;
    // Fast extraction is on, so the extracted preview stays and its 48 by 32 size is unchanged.
    EXPECT_TRUE(ImportRawFile(*group, &data, false, settings, true, 60));
    EXPECT_EQ(QImage(group->TargetImagePath()).size(), QSize(48, 32));
    for (const QString& file : TargetFiles()) QFile::remove(Path(QStringLiteral("target/") + file));
  }
}

TEST_F(RawConvertorTest, WithoutAWorkingPreviewProgramNothingIsLeftBehind) {
  const QString dcraw = FindPreviewProgram();
  ASSERT_FALSE(dcraw.isEmpty());
  // The cases are an empty program path, a program path inside the temp folder where nothing
  // exists, and the real dcraw given noise.
  const struct {
    const char* What;
    QString Program;
    bool NoiseFile;
  } cases[] = {
      {"no program", QString(), false},
      {"program missing", Path(QStringLiteral("bin/dcraw")), false},
      {"not a RAW file", dcraw, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const QString source = c.NoiseFile ? Make(QStringLiteral("noise/x.nef"), Noise()) : Dng(QStringLiteral("ok/x.dng"));
    auto group = CopiedGroup({source});
    EXPECT_FALSE(ExtractFastPreview(*group, c.Program));
    // Only the copied RAW file is left: no JPEG and no PPM.
    EXPECT_EQ(TargetFiles(), QStringList{QFileInfo(group->TargetRawPath()).fileName()});
    // Each failure is logged with the RAW file's path.
    EXPECT_TRUE(LogText().contains(group->TargetRawPath())) << LogText().toStdString();
    // The next case copies to the same target name, so the RAW file is removed.
    QFile::remove(group->TargetRawPath());
  }
}

TEST_F(RawConvertorTest, AnExistingTargetImageIsNeverReplacedByThePreview) {
  auto group = CopiedGroup({Dng(QStringLiteral("src/x.dng"))});
  // A file with the text "mine" sits at the target image path before extraction.
  Make(QStringLiteral("target/F2024_001_001.jpg"), "mine");
  EXPECT_FALSE(ExtractFastPreview(*group, FindPreviewProgram()));
  // The call returns false and the file's content stays "mine".
  EXPECT_EQ(Content(group->TargetImagePath()), "mine");
  EXPECT_EQ(TargetFiles(), QStringList({"F2024_001_001.dng", "F2024_001_001.jpg"}));
}

// --- movie picture through ffmpeg -------------------------------------------------------------------

TEST_F(RawConvertorTest, AMoviesFirstFrameBecomesItsPicture) {
  const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
  ASSERT_FALSE(ffmpeg.isEmpty()) << "ffmpeg is installed with the project's packages";
  // The movie's name holds a space, and the thumbnail call must still succeed with it.
  const QString movie = Path(QStringLiteral("clip one.mp4"));
  QProcess make;
  // ffmpeg's lavfi test source makes one second of a 320 by 240 pattern at 10 frames per second.
  make.start(ffmpeg, {"-v", "error", "-f", "lavfi", "-i", "testsrc=duration=1:size=320x240:rate=10", movie});
  // Waits up to 60 seconds for ffmpeg.
  ASSERT_TRUE(make.waitForFinished(60000));
  ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();

  const QString picture = Path(QStringLiteral("clip one.jpg"));
  ASSERT_TRUE(MakeMovieThumbnail(movie, picture, ffmpeg)) << LogText().toStdString();
  // The picture has the movie's frame size.
  EXPECT_EQ(QImage(picture, "JPG").size(), QSize(320, 240));
}

TEST_F(RawConvertorTest, AMovieWithoutAWorkingProgramGetsNoPicture) {
  const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
  ASSERT_FALSE(ffmpeg.isEmpty());
  const struct {
    const char* What;
    QString Program;
  } cases[] = {
      {"no program", QString()},
      {"program missing", Path(QStringLiteral("bin/ffmpeg"))},
      {"not a movie", ffmpeg},
  };
  // Noise named .mp4 gives the real ffmpeg something to fail on in the last case.
  const QString movie = Make(QStringLiteral("broken.mp4"), Noise());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const QString picture = Path(QStringLiteral("broken.jpg"));
    EXPECT_FALSE(MakeMovieThumbnail(movie, picture, c.Program));
    // No picture file is left behind, whole or partial.
    EXPECT_FALSE(QFileInfo::exists(picture));
    // The log names the movie's path.
    EXPECT_TRUE(LogText().contains(movie)) << LogText().toStdString();
  }
}

}  // namespace
