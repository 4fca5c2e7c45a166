// Export runs on albums made by the program's own import and album commands: the log and counts,
// the pictures written (size, EXIF, XMP, watermark, transparency), clearing and its refusals, the
// presentation package, discs written to ISO files, cancelling, and the web album hooks.

#include "export_support.h"

#include "catalogue/album.h"
#include "catalogue/dm_album.h"
#include "catalogue/foto.h"
#include "raw_dng_support.h"
#include "common/program_folder.h"
#include "store/application_settings.h"

#include <QImage>
#include <QProcess>
#include <QThread>

#include <atomic>

namespace {

// Builds on ExportArchiveTest: each test imports photos, groups them into albums, runs the
// controller into fOut and then reads back the files and the log. The helpers below fill in export
// values, find an album's output folder, set a text watermark and compare the log line by line.
class ExportControllerTest : public ExportArchiveTest {
 protected:
  // One photo per import, so each id is known.
  int ImportOne(const QString& file) { return Import({file}).back(); }

  // Sets up a plain export to the local disk under fOut. Only the local-disk destination is set,
  // the longer side goes to size (200 unless given) and quality is 85. Tests change the returned
  // copy to add options.
  TExportValues LocalExport(int size = 200) {
    TExportValues v;
    v.ExportDestinations.set(edLocalDisk);
    v.Directory = fOut;
    v.Size = size;
    v.Quality = 85;
    return v;
  }

  // Asks the album itself for its folder under fOut, passing the trailing slash. The tests append
  // a bare file name to the result, so it ends with a separator.
  QString AlbumFolder(int album) { return TPersObj::CreateLoaded<TAlbum>(album)->LocalPathUnder(fOut + "/"); }

  // Stores a text watermark in the application settings, where the export reads it whenever
  // UseWatermarkText is set. The fixed font, size and full opacity let two runs be compared pixel
  // by pixel.
  void WatermarkText(const QString& text) {
    TWatermarkValues marks;
    marks.TextWatermark = text;
    marks.TextAlignment = 8;
    marks.TextOpacity = 255;
    marks.TextFontSize = 14;
    marks.TextFontName = "DejaVu Sans";
    AppSettings().WatermarkSettings().SetValues(marks);
  }

  // Expected lines ending in "*" match by what comes before it.
  static void ExpectLog(const QStringList& log, const QStringList& expected) {
    // A wrong count stops the comparison at once and prints the whole log, because once lines
    // shift every later line would mismatch.
    ASSERT_EQ(log.size(), expected.size()) << log.join('\n').toStdString();
    for (int i = 0; i < log.size(); ++i) {
      // chopped(1) drops the '*', so a varying tail, such as the reason a file was not written, is
      // not compared.
      if (expected[i].endsWith('*'))
        EXPECT_TRUE(log[i].startsWith(expected[i].chopped(1))) << i << ": " << log[i].toStdString();
      else
        EXPECT_EQ(log[i], expected[i]) << i;
    }
  }
};

TEST_F(ExportControllerTest, AnAlbumGoesOutScaledWithItsMetadataAndEveryStepIsLogged) {
  const int good = ImportOne(Camera("Canon_40D.jpg", "good.jpg"));
  // A 60 x 40 PNG with an opaque red left half and a fully transparent right half, to check that
  // transparency survives scaling.
  QImage alpha(60, 40, QImage::Format_ARGB32);
  alpha.fill(Qt::transparent);
  for (int x = 0; x < 30; ++x)
    for (int y = 0; y < 40; ++y) alpha.setPixel(x, y, qRgba(200, 30, 30, 255));
  ASSERT_TRUE(alpha.save(fSources + "/logo.png"));
  const int png = ImportOne(fSources + "/logo.png");
  // This photo's file is deleted after the import, so the run finds it missing.
  const int missing = ImportOne(Camera("Nikon_D70.jpg", "missing.jpg"));
  // This file is overwritten with text below, so it is still found but cannot be written as a
  // picture.
  const int damaged = ImportOne(Camera("Pentax_K10D.jpg", "damaged.jpg"));
  ASSERT_TRUE(QFile::remove(PhotoFile(missing)));
  {
    QFile file(PhotoFile(damaged));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("this is no picture at all");
  }
  Describe(good, "Harbour at dawn", {"harbour", "boats"}, "Anna Berg");
  const int album = MakeAlbum("Summer", {good, png, missing, damaged}, "Trips");
  WatermarkText("(c) {PHOTOGRAPHER}");

  TExportValues v = LocalExport();
  v.UseWatermarkText = true;
  // The progress callback counts its calls and checks that the position never passes the total.
  // Returning false lets the run go on.
  int calls = 0;
  const QStringList log = Export(v, {album}, [&](const TExportController& c) {
    ++calls;
    EXPECT_LE(c.Position(), c.Total());
    return false;
  });

  const QString folder = AlbumFolder(album);
  const QString goodName = QFileInfo(PhotoFile(good)).fileName();
  const QString damagedName = QFileInfo(PhotoFile(damaged)).fileName();
  // The missing photo is reported while the album is gathered, before its counts. The damaged one
  // fails only when it is written, so the album shows 0 errors while the final summary counts 1
  // invalid image and only 2 files copied.
  ExpectLog(log, {
                     "    Category [Trips]",
                     "        Album [Summer]",
                     "          image [" + PhotoFile(missing) + "] is not found - skipped",
                     "          4 images selected",
                     "          1 images not found",
                     "          0 images with errors",
                     "          copy files to directory: " + QDir::cleanPath(folder),
                     "          file [" + damagedName + "] is not written - *",
                     "          2 files copied",
                     "Ready",
                     "  4 images selected",
                     "  1 images not found",
                     "  1 invalid images",
                     "  0 files uploaded",
                     "  0.000000 Mb uploaded",
                 });
  // There are more progress calls than log lines, so the callback also fires for steps that write
  // no line.
  EXPECT_GT(calls, log.size());
  // Position ends equal to Total even though one photo was missing and one failed, so skipped work
  // still moves the progress on.
  EXPECT_EQ(fController->Position(), fController->Total());
  EXPECT_EQ(fController->Total(), 1 + 3);
  EXPECT_EQ(fController->StatusText(), "Ready");

  const QString out = folder + goodName;
  EXPECT_EQ(SizeOf(out), QSize(200, 136));  // 100 x 68, enlarged to the longer side
  EXPECT_EQ(Meta(out, "Exif.Image.Make"), "Canon");
  // PixelXDimension is rewritten to the scaled width of 200, while Make is copied from the camera
  // file.
  EXPECT_EQ(Meta(out, "Exif.Photo.PixelXDimension"), "200");
  // Creator, keywords and caption come from the Describe call above and land in XMP and IPTC.
  EXPECT_EQ(Meta(out, "Xmp.dc.creator"), "Anna Berg");
  EXPECT_TRUE(Meta(out, "Xmp.dc.subject").contains("harbour")) << Meta(out, "Xmp.dc.subject").toStdString();
  EXPECT_EQ(Meta(out, "Iptc.Application2.Caption"), "Harbour at dawn");
  // The transparent half of the PNG stays transparent.
  const QImage pngOut(folder + QFileInfo(PhotoFile(png)).fileName());
  // Scaling 60 x 40 to 200 wide gives 133.3 rows, written as 133.
  ASSERT_EQ(pngOut.size(), QSize(200, 133));
  // x 190 lies in the transparent right half and x 10 in the opaque left half.
  EXPECT_EQ(qAlpha(pngOut.pixel(190, 60)), 0);
  EXPECT_EQ(qAlpha(pngOut.pixel(10, 60)), 255);
  // Only the good JPEG and the PNG count as written; the missing and damaged photos add nothing.
  EXPECT_EQ(fController->WrittenFiles().size(), 2);

  // The text lands in the bottom-right corner; the rest of the picture is as without it.
  TExportValues plain = LocalExport();
  // A second run without the watermark, into another folder, gives the picture to compare against.
  plain.Directory = fDir.filePath("plain");
  Export(plain, {album});
  const QImage marked(out);
  const QImage unmarked(TPersObj::CreateLoaded<TAlbum>(album)->LocalPathUnder(plain.Directory + "/") + goodName);
  ASSERT_EQ(marked.size(), unmarked.size());
  // In the 200 x 136 picture the top-left 96 x 64 block matches and the bottom-right 80 x 36 block
  // differs, which places the text in that corner.
  EXPECT_EQ(marked.copy(0, 0, 96, 64), unmarked.copy(0, 0, 96, 64));
  EXPECT_NE(marked.copy(120, 100, 80, 36), unmarked.copy(120, 100, 80, 36));
}

TEST_F(ExportControllerTest, AMovieGoesOutAsItIsAndARawOriginalGoesAlongWhenAsked) {
  const QString clip = fSources + "/clip.mp4";
  // ffmpeg's lavfi test source makes a one-second 160 x 120 clip, so the test needs ffmpeg on the
  // path.
  ASSERT_EQ(QProcess::execute("ffmpeg", {"-loglevel", "error", "-f", "lavfi", "-i",
                                         "testsrc=duration=1:size=160x120:rate=5", "-pix_fmt", "yuv420p", clip}),
            0);
  const int movie = ImportOne(clip);
  TTestDng dng;
  ASSERT_TRUE(dng.Write(fSources + "/shot.dng"));
  const int raw = ImportOne(fSources + "/shot.dng");
  const int album = MakeAlbum("Mixed", {movie, raw});
  TExportValues v = LocalExport(64);
  v.IncludeRAW = true;
  Export(v, {album});
  const QString movieFile = PhotoFile(movie);
  const QString rawFile = PhotoFile(raw);
  // The photo's default picture is a different file from the DNG, so the listing below expects the
  // RAW and the picture as two entries.
  const QString picture = TPersObj::CreateLoaded<TFoto>(raw)->DefaultFileName();
  // The movie and the RAW go out under their own names. The picture is scaled to 64 wide.
  EXPECT_EQ(FilesBelow(fOut),
            QStringList({"Mixed/" + QFileInfo(movieFile).fileName(), "Mixed/" + QFileInfo(rawFile).fileName(),
                         "Mixed/" + QFileInfo(picture).fileName()}));
  QFile in(movieFile), out(fOut + "/Mixed/" + QFileInfo(movieFile).fileName());
  ASSERT_TRUE(in.open(QIODevice::ReadOnly) && out.open(QIODevice::ReadOnly));
  // The bytes match, so the movie is copied and not re-encoded.
  EXPECT_EQ(in.readAll(), out.readAll());
  EXPECT_EQ(SizeOf(fOut + "/Mixed/" + QFileInfo(picture).fileName()).width(), 64);
  // Copied counts all three files, the RAW included.
  EXPECT_EQ(fController->Totals().Copied, 3);

  // Without the option the RAW file stays home.
  TExportValues plain = LocalExport(64);
  plain.Directory = fDir.filePath("plain");
  Export(plain, {album});
  // Only the movie and the picture are there; the RAW was not copied.
  EXPECT_EQ(FilesBelow(plain.Directory).size(), 2);
}

TEST_F(ExportControllerTest, ALogoThatIsNoPictureIsLeftOutWithALine) {
  const int a = ImportOne(Camera("Canon_40D.jpg", "a.jpg"));
  const int album = MakeAlbum("Logo", {a});
  const QString logo = fDir.filePath("logo.png");
  {
    // A file named logo.png that holds text, so the watermark image cannot be read.
    QFile file(logo);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
  }
  TWatermarkValues marks;
  marks.ImageWatermark = logo;
  AppSettings().WatermarkSettings().SetValues(marks);
  TExportValues v = LocalExport();
  v.UseWatermarkImage = true;
  const QStringList log = Export(v, {album});
  // The watermark line comes first, before any category line, so the logo is checked once before
  // the albums are worked through.
  EXPECT_EQ(log.first(), "  watermark image [" + logo + "] cannot be read - left out");
  EXPECT_EQ(fController->Totals().Copied, 1);
  // The photo is still written, at the same 200 x 136 as without a watermark.
  EXPECT_EQ(SizeOf(AlbumFolder(album) + QFileInfo(PhotoFile(a)).fileName()), QSize(200, 136));
}

TEST_F(ExportControllerTest, FullSizeAndRenamedFilesFollowTheirRules) {
  const int a = ImportOne(Camera("Canon_40D.jpg", "a.jpg"));
  const int b = ImportOne(Camera("Nikon_D70.jpg", "b.jpg"));
  const int album = MakeAlbum("Names", {a, b});
  TExportValues v = LocalExport();
  // With the prefix trip_, two-digit numbering and ExportCase 1, the test expects TRIP_01.JPG and
  // TRIP_02.JPG, upper case down to the extension.
  v.FullSize = true;
  v.RenameFile = true;
  v.ExportFilePrefix = "trip_";
  v.ExportFileNrDigits = 2;
  v.ExportCase = 1;
  Export(v, {album});
  const QString folder = AlbumFolder(album);
  EXPECT_EQ(FilesBelow(fOut), QStringList({"Names/TRIP_01.JPG", "Names/TRIP_02.JPG"}));
  // Full size without text or watermark is the file itself.
  QFile source(PhotoFile(a)), copy(folder + "TRIP_01.JPG");
  ASSERT_TRUE(source.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
  EXPECT_EQ(source.readAll(), copy.readAll());

  // A full-size export with a watermark is drawn, not copied.
  WatermarkText("(c)");
  v.UseWatermarkText = true;
  // ForceImages is set because the folder already holds TRIP_01.JPG from the first run.
  v.ForceImages = true;
  Export(v, {album});
  QFile marked(folder + "TRIP_01.JPG");
  ASSERT_TRUE(marked.open(QIODevice::ReadOnly) && source.seek(0));
  EXPECT_NE(source.readAll(), marked.readAll());
  // Full size here means the camera file's 100 x 68, not the 200 that LocalExport asks for.
  EXPECT_EQ(SizeOf(folder + "TRIP_01.JPG"), QSize(100, 68));
}

TEST_F(ExportControllerTest, ClearingRefusesFoldersThatHoldTheSystemTheArchiveOrItsPhotos) {
  const int photo = ImportOne(Camera("Canon_40D.jpg", "a.jpg"));
  QDir().mkpath(fDir.filePath("free"));
  // Each folder is paired with whether ClearRefusal should give a reason; an empty string means
  // clearing is allowed.
  struct {
    QString folder;
    bool refused;
  } const cases[] = {
      {"/", true},
      {QDir::homePath(), true},
      {"/usr/lib", true},
      {"/etc", true},
      {"/tmp", true},
      {fDir.path(), true},                           // holds the archive's database
      {QFileInfo(PhotoFile(photo)).path(), true},    // the photos themselves
      {fImages + "/..", true},                       // above them
      {fHome, true},                                 // the program folder
      {fDir.filePath("free/Windows/export"), true},  // another system's folder
      {fDir.filePath("free"), false},
      {fOut, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder.toStdString());
    // The refusal text is printed on failure, so the reason shows.
    EXPECT_EQ(!fController->ClearRefusal(c.folder).isEmpty(), c.refused)
        << fController->ClearRefusal(c.folder).toStdString();
  }
  // ClearFolder on a refused folder returns -1, and the photo still exists afterwards.
  EXPECT_EQ(fController->ClearFolder(QFileInfo(PhotoFile(photo)).path()), -1);
  EXPECT_TRUE(QFile::exists(PhotoFile(photo)));
}

TEST_F(ExportControllerTest, ClearingBeforeEmptiesOnlyTheAlbumFolderAndAfterOnlyWhatTheRunWrote) {
  const int a = ImportOne(Camera("Canon_40D.jpg", "a.jpg"));
  const int album = MakeAlbum("Clean", {a});
  const QString folder = AlbumFolder(album);
  // A subfolder with a file, a loose file in the album folder and a file directly in fOut mark out
  // what clearing may and may not remove.
  QDir().mkpath(folder + "keep");
  for (const QString& f : {folder + "old.jpg", folder + "keep/inner.jpg", fOut + "/mine.txt"}) {
    // Opening each file for writing creates it empty.
    QFile file(f);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  TExportValues v = LocalExport();
  v.ClearExportBefore = true;
  Export(v, {album});
  const QString name = "Clean/" + QFileInfo(PhotoFile(a)).fileName();
  // Clearing before removed only old.jpg. The subfolder's file and the file outside the album
  // folder remain.
  EXPECT_EQ(FilesBelow(fOut), QStringList({name, "Clean/keep/inner.jpg", "mine.txt"}));

  v.ClearExportBefore = false;
  v.ClearExportAfter = true;
  // With ForceImages the photo is written again in this run, and ClearExportAfter then removes it.
  // The two files this run did not write stay.
  v.ForceImages = true;
  Export(v, {album});
  EXPECT_EQ(FilesBelow(fOut), QStringList({"Clean/keep/inner.jpg", "mine.txt"}));
}

TEST_F(ExportControllerTest, APresentationPackageCarriesTheSettingsFileAndThePresenter) {
  const int a = ImportOne(Camera("Canon_40D.jpg", "a.jpg"));
  const int album = MakeAlbum("Show", {a});
  for (const char* name : {"autorun.inf", "quillshow4"}) {
    // Program files the package should carry. Each holds its own name, so a copied file can be
    // recognised.
    QFile file(ProgramFile(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(name);
  }
  // The test expects showTime 7 from this state to appear in the package's settings file.
  AppSettings().PresentationState().SetValues({true, false, 7, 4});
  TExportValues v = LocalExport();
  v.ExportDestinations.set(edPresentation);
  Export(v, {album});
  // Besides the album folder, the package puts the two program files, a settings file and a shell
  // script at the top of fOut.
  EXPECT_EQ(FilesBelow(fOut), QStringList({"Show/" + QFileInfo(PhotoFile(a)).fileName(), "autorun.inf", "quillshow4",
                                           "quillshow4.asf", "quillshow4.sh"}));
  QFile settings(fOut + "/quillshow4.asf");
  ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
  EXPECT_TRUE(settings.readAll().contains("TPresentationState.showTime=7\r\n"));
  // Resets the presentation state so later tests start from default values.
  AppSettings().PresentationState().SetValues({});
}

TEST_F(ExportControllerTest, ADiscImageHoldsTheAlbumFoldersAndOnlyASuccessfulBurnClears) {
  const int a = ImportOne(Camera("Canon_40D.jpg", "a.jpg"));
  const int b = ImportOne(Camera("Nikon_D70.jpg", "b.jpg"));
  const int first = MakeAlbum("One", {a});
  const int second = MakeAlbum("Two", {b});
  const QString iso = fDir.filePath("disc.iso");
  // The burn goes to an ISO file, not to a drive.
  fController->SetBurnTarget(iso);
  TExportValues v = LocalExport();
  v.ExportDestinations.set(edDisc);
  v.ClearExportAfter = true;
  v.DvdMediaName = "Holiday 2024";
  bool completed = false;
  // The completion callback records whether burning was over by the time it ran.
  fController->SetCompletion([&](const TExportController& c) { completed = !c.Burning(); });
  QStringList log = Export(v, {first, second});
  EXPECT_TRUE(log.contains("  burning complete")) << log.join('\n').toStdString();
  EXPECT_TRUE(completed);
  EXPECT_FALSE(fController->BurnFailed());
  EXPECT_EQ(fController->Total(), 2 + 3 + 4 + 1);
  QProcess xorriso;
  // xorriso lists every file in the image, so the test needs xorriso installed. Both album folders
  // must sit at the root.
  xorriso.start("xorriso", {"-indev", iso, "-find", "/", "-type", "f"});
  ASSERT_TRUE(xorriso.waitForFinished());
  const QString listing = QString::fromUtf8(xorriso.readAllStandardOutput());
  EXPECT_TRUE(listing.contains("/One/" + QFileInfo(PhotoFile(a)).fileName())) << listing.toStdString();
  EXPECT_TRUE(listing.contains("/Two/" + QFileInfo(PhotoFile(b)).fileName())) << listing.toStdString();
  // ClearExportAfter emptied fOut after the successful burn.
  EXPECT_TRUE(FilesBelow(fOut).isEmpty()) << FilesBelow(fOut).join(' ').toStdString();

  // A writer that fails leaves the export where it is.
  const QString failing = fDir.filePath("failing-xorriso");
  {
    QFile script(failing);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script prints a failure line to stderr and exits with 5, so it stands in as a writer
    // that fails.
    script.write("#!/bin/sh\necho 'xorriso : FAILURE : Cannot write to medium' >&2\nexit 5\n");
  }
  // The script must be executable for the controller to start it.
  QFile(failing).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  fController->Burner().SetProgram(failing);
  log = Export(v, {first, second});
  EXPECT_TRUE(fController->BurnFailed());
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const QString& l) {
    return l.startsWith("  error while burning: ") && l.contains("Cannot write to medium");
  })) << log.join('\n').toStdString();
  // After the failed burn the two pictures stay in fOut, although ClearExportAfter is still set.
  EXPECT_EQ(FilesBelow(fOut).size(), 2);
}

TEST_F(ExportControllerTest, ACancelStopsThePictureWorkAndTheRunStillEndsWithItsSummary) {
  std::vector<int> photos;
  for (const char* sample : {"Canon_40D.jpg", "Nikon_D70.jpg", "Pentax_K10D.jpg", "Kodak_CX7530.jpg"})
    photos.push_back(ImportOne(Camera(sample, sample)));
  const int first = MakeAlbum("First", photos);
  const int second = MakeAlbum("Second", photos);
  TExportValues v = LocalExport();
  v.ExportDestinations.set(edDisc);
  fController->SetBurnTarget(fDir.filePath("never.iso"));
  // With one worker and the callback's count, the cancel falls on the second item report that
  // starts with "Image: ".
  fController->SetWorkers(1);
  int images = 0;
  // Returning true cancels the run. The callback does this at the second image report.
  const QStringList log = Export(v, {first, second}, [&](const TExportController& c) {
    return c.LastReport() == TExportController::TReportKind::Item && c.ItemText().startsWith("Image: ") &&
           ++images == 2;
  });
  EXPECT_TRUE(fController->Cancelled());
  // Even after a cancel, the summary still closes the log.
  EXPECT_EQ(log.last(), "  0.000000 Mb uploaded");
  EXPECT_TRUE(log.contains("Ready"));
  // Only two photos were selected before the cancel, and nothing reached fOut or the ISO file.
  EXPECT_EQ(fController->Totals().Selected, 2);
  EXPECT_TRUE(FilesBelow(fOut).isEmpty());
  EXPECT_FALSE(QFile::exists(fDir.filePath("never.iso")));

  // Cancel from another thread while the pictures are written.
  fController->SetWorkers(0);
  v.ExportDestinations.reset(edDisc);
  // The thread spins until the first progress callback, so Cancel arrives while the run is under
  // way and not before it starts.
  std::atomic_bool started{false};
  QThread* canceller = QThread::create([&] {
    while (!started) QThread::yieldCurrentThread();
    fController->Cancel();
  });
  canceller->start();
  Export(v, {first, second}, [&](const TExportController&) {
    started = true;
    return false;
  });
  canceller->wait();
  delete canceller;
  EXPECT_TRUE(fController->Cancelled());
  // Fewer than all 8 pictures (two albums of four) were written.
  EXPECT_LT(FilesBelow(fOut).size(), 8);
}

// Records what the controller asks of a web album generator: the seam the web album plugs into.
class RecordingWebExporter : public IWebExporter {
 public:
  // Records html and upload as 1 or 0; the test expects html set and upload not.
  void Prepare(const TExportValues&, const QString& exportDirectory, bool html, bool upload,
               const TExportImageStyle&) override {
    calls << QStringLiteral("prepare %1 %2").arg(html).arg(upload);
  }
  // The returned address shows up in the log as the album's url line.
  QString BeginAlbum(const TAlbumImages& album, const QString&, const QString&, TExportFileList&) override {
    calls << "begin " + album.Album().DisplayText();
    return "http://example.test/" + album.Album().DirectoryName();
  }
  bool AddImage(const TAlbumImages&, const TAlbumImageItem& item, const QString& file, TExportFileList& files,
                QString* error) override {
    calls << "image " + QFileInfo(file).fileName();
    // A caption containing "bad" makes AddImage fail with an error text, which the controller logs
    // as an invalid image.
    if (item.Caption.contains("bad")) {
      *error = "no page";
      return false;
    }
    return true;
  }
  std::vector<TWebImageError> EndAlbum(const TAlbumImages& album, TExportFileList&) override {
    calls << "end " + album.Album().DisplayText();
    // No per-image errors are reported at the end of an album.
    return {};
  }
  // The upload methods report nothing uploaded.
  TUploadCount UploadAlbum(const TAlbumImages&, const TExportFileList&, const TExportReport&) override { return {}; }
  TUploadCount UploadFile(const QString&, const TExportReport&) override { return {}; }
  void QueueUpload(const TAlbumImages&, const QString& file) override {
    // Recorded, but the expected list has no queue entry, because upload is off.
    calls << "queue " + QFileInfo(file).fileName();
  }
  TUploadCount UploadList(const TExportReport&) override { return {}; }
  // Every hook call, in order, for the test to compare.
  QStringList calls;
};

TEST_F(ExportControllerTest, WebPagesAreMadeThroughTheWebExporterPictureByPicture) {
  const int a = ImportOne(Camera("Canon_40D.jpg", "a.jpg"));
  const int b = ImportOne(Camera("Nikon_D70.jpg", "b.jpg"));
  const int album = MakeAlbum("Web", {a, b});
  // Gives photo b the caption "bad one" in this album, so the recorder refuses its page.
  TdmAlbum(fDm).SetPosition(album, b, 20, "bad one");
  RecordingWebExporter web;
  fController->SetWebExporter(&web);
  TExportValues v = LocalExport();
  v.ExportDestinations.set(edHtml);
  const QStringList log = Export(v, {album});
  // One prepare, then begin, one image per photo in album order, then end.
  EXPECT_EQ(web.calls, QStringList({"prepare 1 0", "begin Web", "image " + QFileInfo(PhotoFile(a)).fileName(),
                                    "image " + QFileInfo(PhotoFile(b)).fileName(), "end Web"}));
  EXPECT_TRUE(log.contains("          url: http://example.test/Web"));
  EXPECT_TRUE(log.contains("          image [" + PhotoFile(b) + "] is invalid - skipped"));
  // The refused page counts as one invalid image.
  EXPECT_EQ(fController->Totals().Invalid, 1);
}

TEST_F(ExportControllerTest, AFreeSelectionIsExportedAsOneUnnamedAlbum) {
  const int a = ImportOne(Camera("Canon_40D.jpg", "a.jpg"));
  const int b = ImportOne(Camera("Nikon_D70.jpg", "b.jpg"));
  std::vector<std::unique_ptr<TAlbumImages>> albums;
  // A TAlbumImages built straight from photo ids and named Selection, not from an album in the
  // archive.
  albums.push_back(std::make_unique<TAlbumImages>("Selection", std::vector<int>{b, a}));
  TExportValues v = LocalExport(50);
  // Run takes the albums directly, along with the category name Picked. Its category line is
  // checked without the leading spaces that album exports log.
  fController->Run(v, std::move(albums), "Picked", {});
  EXPECT_EQ(fController->Log().first(), "Category [Picked]");
  EXPECT_EQ(FilesBelow(fOut), QStringList({"Selection/" + QFileInfo(PhotoFile(a)).fileName(),
                                           "Selection/" + QFileInfo(PhotoFile(b)).fileName()}));
  // 50 is the width because the sample's longer side is its width.
  EXPECT_EQ(SizeOf(fOut + "/Selection/" + QFileInfo(PhotoFile(b)).fileName()).width(), 50);
}

}  // namespace
