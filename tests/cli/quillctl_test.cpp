// quillctl as a script sees it: exit status, one error line, readable output.

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "qt_printers.h"

namespace {

// Exit code and the full standard output and error of one finished run.
struct TRun {
  int status = -1;
  QString out, err;
};

class QuillctlTest : public ::testing::Test {
 protected:
  // Each call is a new quillctl process with QUILLORA_HOME pointed at the temporary folder, so the
  // registry and settings it writes stay inside the test and vanish with it. A run gets at most
  // 120 seconds.
  TRun Run(const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUILLORA_HOME"), fHome.path());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QUILLCTL_PATH), args);
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
  }
  QTemporaryDir fHome;
};

TEST_F(QuillctlTest, CreateThenInfo) {
  // The photos subfolder does not exist yet, so create succeeding also shows that it makes the
  // missing parent folder.
  const QString archive = fHome.filePath(QStringLiteral("photos/a.adb"));
  TRun created = Run({QStringLiteral("create"), archive});
  ASSERT_EQ(created.status, 0) << created.err.toStdString();

  TRun info = Run({QStringLiteral("--archive"), archive, QStringLiteral("--json"), QStringLiteral("info")});
  ASSERT_EQ(info.status, 0) << info.err.toStdString();
  const QJsonObject o = QJsonDocument::fromJson(info.out.toUtf8()).object();
  EXPECT_EQ(o.value(QStringLiteral("version")).toString(), QStringLiteral("4.4.0"));
  // 38 characters is a GUID in its braced text form: 36 plus the two braces.
  EXPECT_EQ(o.value(QStringLiteral("guid")).toString().size(), 38);
  // The -1 default makes a missing FOTO entry fail instead of reading as the expected 0.
  EXPECT_EQ(o.value(QStringLiteral("rows")).toObject().value(QStringLiteral("FOTO")).toInt(-1), 0);
}

// Every run is a new process: the registry lives in "quill4.asf".
TEST_F(QuillctlTest, RegistryCarriesOverBetweenRuns) {
  const QString folder = fHome.filePath(QStringLiteral("data"));
  TRun made = Run({QStringLiteral("new-archive"), QStringLiteral("Holiday"), folder});
  ASSERT_EQ(made.status, 0) << made.err.toStdString();

  // No --archive is given, so the list can only come from the registry file that the earlier
  // process left in QUILLORA_HOME.
  TRun list = Run({QStringLiteral("--json"), QStringLiteral("archives")});
  ASSERT_EQ(list.status, 0) << list.err.toStdString();
  const QJsonArray archives = QJsonDocument::fromJson(list.out.toUtf8()).array();
  ASSERT_EQ(archives.size(), 1);
  EXPECT_EQ(archives[0].toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Holiday"));
  EXPECT_TRUE(archives[0].toObject().value(QStringLiteral("current")).toBool());

  TRun info = Run({QStringLiteral("--json"), QStringLiteral("info")});  // no --archive: the current one
  ASSERT_EQ(info.status, 0) << info.err.toStdString();
  const QJsonObject o = QJsonDocument::fromJson(info.out.toUtf8()).object();
  EXPECT_EQ(o.value(QStringLiteral("archive")).toString(), folder + QStringLiteral("/Holiday.adb"));
  EXPECT_EQ(o.value(QStringLiteral("version")).toString(), QStringLiteral("4.4.0"));

  TRun again = Run({QStringLiteral("new-archive"), QStringLiteral("Holiday"), folder});
  // A second archive under the same name in the same folder is refused with exit status 1.
  EXPECT_EQ(again.status, 1);
  EXPECT_TRUE(again.err.contains(QStringLiteral("does already exist!"))) << again.err.toStdString();
}

// Names are printed as data: a "%1" stays as it is, a terminal escape shows as \x1b.
TEST_F(QuillctlTest, FileNamesArePrintedAsTheyAre) {
  const QString archive = fHome.filePath(QStringLiteral("names.adb"));
  ASSERT_EQ(Run({"create", archive}).status, 0);
  ASSERT_EQ(Run({"--archive", archive, "category", "add", "c"}).status, 0);
  ASSERT_EQ(Run({"--archive", archive, "series", "add", "s", "--category", "1"}).status, 0);
  ASSERT_EQ(Run({"--archive", archive, "batch", "add", "--series", "1"}).status, 0);
  const struct {
    const char* File;
    const char* Printed;
  } cases[] = {{"percent%1%2.jpg", "percent%1%2.jpg"}, {"red\x1b[31m.jpg", "red\\x1b[31m.jpg"}};
  for (const auto& c : cases) {
    const QString file = fHome.filePath(QString::fromUtf8(c.File));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLORA_TESTDATA "/camera-jpeg/Nikon_D70.jpg"), file));
    const TRun added = Run({"--archive", archive, "photo", "add", "1", file});
    ASSERT_EQ(added.status, 0) << added.err.toStdString();
    EXPECT_TRUE(added.out.contains(QString::fromUtf8(c.Printed))) << added.out.toStdString();
    // No raw ESC may reach the output, whatever the name contains.
    EXPECT_FALSE(added.out.contains(QChar(0x1b)));
  }
  // What the import refuses, "photo add" refuses: one rule for both.
  const struct {
    const char* Name;
    QByteArray Bytes;
    const char* Why;
  } notPictures[] = {{"empty.jpg", {}, "it is empty"}, {"noise.jpg", QByteArray(5000, 'x'), "not a picture"}};
  for (const auto& c : notPictures) {
    QFile file(fHome.filePath(QString::fromLatin1(c.Name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.Bytes);
    file.close();
    const TRun refused = Run({"--archive", archive, "photo", "add", "1", file.fileName()});
    EXPECT_EQ(refused.status, 1) << c.Name;
    EXPECT_TRUE(refused.err.contains(QString::fromLatin1(c.Why))) << refused.err.toStdString();
  }
  // A path longer than the archive keeps would be stored cut: it is refused.
  QString deep = fHome.path();
  while (deep.size() <= 400) deep += QLatin1Char('/') + QString(60, u'd');
  ASSERT_TRUE(QDir().mkpath(deep));
  const QString far = deep + QStringLiteral("/far.jpg");
  ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLORA_TESTDATA "/camera-jpeg/Nikon_D70.jpg"), far));
  const TRun refused = Run({"--archive", archive, "photo", "add", "1", far});
  EXPECT_EQ(refused.status, 1);
  EXPECT_TRUE(refused.err.contains(QStringLiteral("longer than the archive keeps"))) << refused.err.toStdString();
  // Only the two names accepted above are in batch 1; none of the refused files added a photo.
  EXPECT_EQ(
      QJsonDocument::fromJson(Run({"--archive", archive, "--json", "photo", "list", "1"}).out.toUtf8()).array().size(),
      2);
}

// The catalogue end to end on a fresh archive, as a script would drive it.
TEST_F(QuillctlTest, ModelFromCategoryToAlbumAndCascadeDelete) {
  const QString archive = fHome.filePath(QStringLiteral("model.adb"));
  ASSERT_EQ(Run({"create", archive}).status, 0);
  const QString photo = QStringLiteral(QUILLORA_TESTDATA "/camera-jpeg/Canon_40D.jpg");
  // Each step needs the ids of the one before it. On a fresh archive the category, series, batch
  // and album each get id 1, and the two photos get ids 1 and 2.
  const QStringList steps[] = {
      {"category", "add", "Travel"},
      {"series", "add", "Alps", "--category", "1"},
      {"batch", "add", "--series", "1", "--year", "2024"},
      {"photo", "add", "1", photo, photo},
      {"photo", "tag", "1", "snow", "it's cold"},
      {"photo", "tag", "2", "SNOW"},
      {"album", "add", "Best"},
      {"album", "add-photos", "1", "1", "2"},
  };
  for (const QStringList& step : steps) {
    const TRun r = Run(QStringList{"--archive", archive} + step);
    ASSERT_EQ(r.status, 0) << step.join(' ').toStdString() << ": " << r.err.toStdString();
  }
  auto json = [&](const QStringList& command) {
    const TRun r = Run(QStringList{"--archive", archive, "--json"} + command);
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    return QJsonDocument::fromJson(r.out.toUtf8()).array();
  };
  const QJsonArray photos = json({"photo", "list", "1"});
  ASSERT_EQ(photos.size(), 2);
  EXPECT_EQ(photos[0].toObject().value("number").toString(), QStringLiteral("001"));
  EXPECT_EQ(photos[1].toObject().value("number").toString(), QStringLiteral("002"));
  EXPECT_EQ(photos[1].toObject().value("keywords").toString(), QStringLiteral("snow"));  // found, not made twice
  // Two keywords remain: snow and it's cold. SNOW was not added as a third.
  EXPECT_EQ(json({"keyword", "list"}).size(), 2);
  EXPECT_EQ(json({"album", "photos", "1"}).size(), 2);
  // References to rows that do not exist are errors, and change nothing.
  const QStringList dangling[] = {{"album", "add-photos", "1", "1", "99999"},
                                  {"album", "add-photos", "99999", "1"},
                                  {"album", "add", "Lost", "--category", "99999"}};
  for (const QStringList& d : dangling) {
    const TRun r = Run(QStringList{"--archive", archive} + d);
    EXPECT_EQ(r.status, 1) << d.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("no "))) << r.err.toStdString();
  }
  // Still one album, so the refused "Lost" album was not created.
  EXPECT_EQ(json({"album", "list"}).size(), 1);

  // Deleting category 1 takes its series, batch and photos with it, as the three checks that
  // follow show.
  ASSERT_EQ(Run({"--archive", archive, "category", "delete", "1"}).status, 0);
  EXPECT_TRUE(json({"batch", "list"}).isEmpty());
  EXPECT_TRUE(json({"album", "photos", "1"}).isEmpty());  // the photos left the album with their batch
  EXPECT_EQ(json({"keyword", "list"}).size(), 2);         // keywords stay
}

TEST_F(QuillctlTest, DemoArchiveHoldsItsPicturesOnce) {
  // Two runs of demo: the second still reports 3 FOTO rows and leaves one registry entry, so
  // repeating it does not add the pictures again.
  for (int run = 0; run < 2; ++run) {
    const TRun r = Run({"--json", "demo", "--pictures", "3"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(o.value("rows").toObject().value("FOTO").toInt(), 3) << "run " << run;
  }
  const QJsonArray archives = QJsonDocument::fromJson(Run({"--json", "archives"}).out.toUtf8()).array();
  ASSERT_EQ(archives.size(), 1);
  EXPECT_EQ(archives[0].toObject().value("name").toString(), QStringLiteral("Demo Quillora 4"));
}

TEST_F(QuillctlTest, ErrorsAreOneLineWithTheRightStatus) {
  // A file that is not an archive, holding known bytes, so its content can be checked after every
  // run has failed.
  const QString existing = fHome.filePath(QStringLiteral("keep.adb"));
  {
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("precious");
  }
  const struct {
    QStringList args;
    int status;
  } cases[] = {
      {{QStringLiteral("create"), existing}, 1},  // never overwrites
      {{QStringLiteral("--archive"), fHome.filePath(QStringLiteral("none.adb")), QStringLiteral("info")}, 1},
      {{QStringLiteral("--archive"), existing, QStringLiteral("info")}, 1},  // not a database
      {{QStringLiteral("no-such-command")}, 2},
      {{QStringLiteral("create")}, 2},
      {{QStringLiteral("--bogus"), QStringLiteral("info")}, 2},
  };
  // Each error is a single line starting with quillctl: , with status 1 for a failure and 2 for a
  // usage error.
  for (const auto& c : cases) {
    const TRun r = Run(c.args);
    EXPECT_EQ(r.status, c.status) << c.args.join(' ').toStdString();
    EXPECT_EQ(r.err.trimmed().count(QLatin1Char('\n')), 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("quillctl: "))) << r.err.toStdString();
  }
  QFile f(existing);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The create that was refused left the existing file exactly as it was.
  EXPECT_EQ(f.readAll(), QByteArray("precious"));
}

}  // namespace

// The camera folder: one line for the new batch, the broken picture named, a summary; a second
// run into the same batch says it continues it. Wrong options are usage errors.
TEST_F(QuillctlTest, ImportPrintsBatchesFailuresAndASummary) {
  const QString archive = fHome.filePath(QStringLiteral("a.adb"));
  ASSERT_EQ(Run({QStringLiteral("create"), archive}).status, 0);
  const QString camera = QFileInfo(QStringLiteral(QUILLORA_TESTDATA "/camera-jpeg")).canonicalFilePath();
  const QString target = fHome.filePath(QStringLiteral("images"));
  const QStringList common{"--archive", archive, "import"};

  // Year 2023 and batch 4 pick the batch; the two keywords are separated by a semicolon.
  const TRun first = Run(
      common + QStringList{camera, "--target", target, "--year", "2023", "--batch", "4", "--keywords", "zoo;cameras"});
  ASSERT_EQ(first.status, 0) << first.err.toStdString();
  // The batch number is shown padded to three digits, so batch 4 appears as 004.
  EXPECT_TRUE(first.out.contains(QStringLiteral("Batch 2023 /  004 (new): ") + camera)) << first.out.toStdString();
  EXPECT_TRUE(first.out.contains(QStringLiteral("Damaged picture ") + camera + QStringLiteral("/corrupted.jpg")));
  // 21 groups are imported and the one damaged picture in the folder is counted apart from them.
  EXPECT_TRUE(
      first.out.contains(QStringLiteral("Imported 21 groups: 21 photos, 21 files copied, 0 failures, 1 damaged")))
      << first.out.toStdString();

  // With --json, the same year and batch given again continue the existing batch, and the second
  // import adds one photo.
  const TRun second = Run(QStringList{"--json"} + common +
                          QStringList{camera + "/Nikon_D70.jpg", "--target", target, "--year", "2023", "--batch", "4"});
  ASSERT_EQ(second.status, 0) << second.err.toStdString();
  const QJsonObject o = QJsonDocument::fromJson(second.out.toUtf8()).object();
  EXPECT_EQ(o.value(QStringLiteral("photos")).toInt(), 1);
  EXPECT_TRUE(
      o.value(QStringLiteral("batches")).toArray().at(0).toObject().value(QStringLiteral("continued")).toBool());

  // Option values that do not parse, or no source at all, are usage errors with status 2; a folder
  // or series that does not exist is a failure with status 1.
  const struct {
    QStringList Args;
    int Status;
  } wrong[] = {
      {{"--type", "3", camera}, 2},
      {{"--limit", "many", camera}, 2},
      {{"--colour", "red", camera}, 2},
      {{}, 2},
      {{fHome.filePath(QStringLiteral("nowhere"))}, 1},
      {{"--series", "99999", camera}, 1},  // a series that does not exist
  };
  for (const auto& w : wrong) {
    const TRun run = Run(common + w.Args + QStringList{"--target", target});
    EXPECT_EQ(run.status, w.Status) << w.Args.join(' ').toStdString();
    // stderr is not trimmed here, so exactly one newline means one line ended by its newline.
    EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
  }

  // A run that finished but left a file out has a status of its own, and the help says so.
  const QString odd = fHome.filePath(QStringLiteral("odd"));
  QDir().mkpath(odd);
  QFile noise(odd + QStringLiteral("/noise.jpg"));
  ASSERT_TRUE(noise.open(QIODevice::WriteOnly));
  noise.write(QByteArray(5000, 'x'));
  noise.close();
  // good.jpg is a real picture, so the run completes while still leaving files out.
  QFile::copy(camera + QStringLiteral("/Nikon_D70.jpg"), odd + QStringLiteral("/good.jpg"));
  // A name that is no UTF-8 text (as older cameras and systems write them) is reported, not dropped.
  const QByteArray latin1Name = QFile::encodeName(odd) + "/caf\xe9.jpg";  // Latin-1, not UTF-8
  {
    QFile good(camera + QStringLiteral("/Nikon_D70.jpg"));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray bytes = good.readAll();
    const QByteArray& name = latin1Name;
    // The file is made with POSIX open on the raw bytes, so the name reaches the disc without
    // passing through QString.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
    ::close(fd);
  }
  const TRun partly = Run(common + QStringList{odd, "--target", target});
  // Status 3 means the run finished but left at least one file out.
  EXPECT_EQ(partly.status, 3) << partly.out.toStdString();
  EXPECT_TRUE(
      partly.out.contains(QStringLiteral("Not catalogued: ") + odd + QStringLiteral("/noise.jpg: not a picture")))
      << partly.out.toStdString();
  EXPECT_TRUE(partly.out.contains(QStringLiteral("is not valid UTF-8 text"))) << partly.out.toStdString();
  // The two failures are noise.jpg and the file whose name is not UTF-8.
  EXPECT_TRUE(partly.out.contains(QStringLiteral("2 failures"))) << partly.out.toStdString();
  ::unlink(latin1Name.constData());  // the toolkit cannot remove what it cannot name
  // The help for import must document status 3.
  EXPECT_TRUE(Run({"help", "import"}).out.contains(QStringLiteral("exit status 3")));
}

// An import killed halfway (kill -9) leaves nothing for good: a re-run of the same import catalogues
// every picture, takes away the copies no photo points to, and leaves no temporary file.
TEST_F(QuillctlTest, AKilledImportIsMadeGoodByTheNextRun) {
  const QString archive = fHome.filePath(QStringLiteral("kill.adb"));
  ASSERT_EQ(Run({"create", archive}).status, 0);
  const QString source = fHome.filePath(QStringLiteral("card"));
  QDir().mkpath(source);
  // 400 copies make the import long enough to be caught partway.
  const int pictures = 400;
  for (int i = 0; i < pictures; ++i)
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLORA_TESTDATA "/camera-jpeg/Canon_40D.jpg"),
                            source + QStringLiteral("/p%1.jpg").arg(i, 3, 10, QLatin1Char('0'))));
  const QString target = fHome.filePath(QStringLiteral("images"));
  const QStringList import{"--archive", archive, "import", source, "--target", target};
  // Counts hidden files as well, so any temporary file left in the target is counted too.
  const auto copied = [&target] {
    int files = 0;
    for (QDirIterator it(target, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext(); it.next())
      ++files;
    return files;
  };

  QProcess killed;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QUILLORA_HOME"), fHome.path());
  killed.setProcessEnvironment(env);
  killed.start(QStringLiteral(QUILLCTL_PATH), import);
  ASSERT_TRUE(killed.waitForStarted());
  // Killed once it has copied a good part, before it is done.
  QElapsedTimer clock;
  clock.start();
  while (copied() < pictures / 3 && clock.elapsed() < 60000 && killed.state() == QProcess::Running) QThread::msleep(5);
  killed.kill();
  killed.waitForFinished();
  ASSERT_LT(copied(), pictures + 2) << "the run ended before it was killed";

  // The same import, run again unchanged, must repair what the killed run left.
  const TRun again = Run(import);
  ASSERT_EQ(again.status, 0) << again.err.toStdString();

  // Every picture is catalogued, every file has its photo, and no temporary file is left.
  const TRun rows = Run({"--archive", archive, "--json", "browse", "photos", "--item", "Quality", "--value", "4"});
  QSet<QString> remarks, files;
  for (const QJsonValue& row : QJsonDocument::fromJson(rows.out.toUtf8()).array()) {
    remarks.insert(row.toObject().value(QStringLiteral("Remark")).toString());
    files.insert(row.toObject().value(QStringLiteral("Filename")).toString());
  }
  EXPECT_EQ(remarks.size(), pictures);
  // Every file in the target, hidden ones included, must be the Filename of a listed photo, so an
  // orphan copy or a temporary file fails here.
  for (QDirIterator it(target, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
    const QString file = it.next();
    EXPECT_TRUE(files.contains(file)) << file.toStdString();
  }
}

namespace {

// The ids in a `browse --json` answer, in list order.
QList<int> Ids(const QString& json) {
  // An entry with no id field is added as 0.
  QList<int> ids;
  for (const QJsonValue& row : QJsonDocument::fromJson(json.toUtf8()).array())
    ids << row.toObject().value(QStringLiteral("id")).toInt();
  return ids;
}

// A photographer's first hour: a card imported without choosing anything, then looked at. Every
// imported photo is listed for its batch, its series and its quality, in the photo browser and the
// viewer, and its batch by the batch browser; the data is made by the program's own import only.
TEST_F(QuillctlTest, EveryImportedPhotoIsListedByTheBrowsers) {
  const QString folder = fHome.filePath(QStringLiteral("data"));
  ASSERT_EQ(Run({QStringLiteral("new-archive"), QStringLiteral("Card"), folder}).status, 0);
  const QString camera = QFileInfo(QStringLiteral(QUILLORA_TESTDATA "/camera-jpeg")).canonicalFilePath();
  // No --archive and no --target: the archive made current by new-archive is used, and the target
  // is decided by the program.
  const TRun imported = Run({QStringLiteral("--json"), QStringLiteral("import"), camera});
  ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
  const QJsonObject summary = QJsonDocument::fromJson(imported.out.toUtf8()).object();
  const int photos = summary.value(QStringLiteral("photos")).toInt();
  // One photo per .jpg file in the camera folder.
  EXPECT_EQ(photos, int(QDir(camera).entryList({QStringLiteral("*.jpg")}).size()));
  // Beside the archive, as no target was given.
  EXPECT_TRUE(summary.value(QStringLiteral("target")).toString().startsWith(folder + QStringLiteral("/Images/")));
  // The id of the first batch in the summary, kept as text to pass as an option value.
  const QString batch = QString::number(
      summary.value(QStringLiteral("batches")).toArray().at(0).toObject().value(QStringLiteral("id")).toInt());

  const auto browse = [this](QStringList args) {
    const TRun run = Run(QStringList{QStringLiteral("--json"), QStringLiteral("browse")} + args);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    return run.out;
  };
  const QString batches = browse({QStringLiteral("batches")});
  // Exactly one batch exists, and it is the one the import reported.
  ASSERT_EQ(Ids(batches), QList<int>{batch.toInt()});
  const QJsonObject row = QJsonDocument::fromJson(batches.toUtf8()).array().at(0).toObject();
  // The automatic series is named "Import " followed by today's date in year-month-day form.
  const QString series = QStringLiteral("Import ") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
  EXPECT_EQ(row.value(QStringLiteral("Series")).toString(), series);
  EXPECT_EQ(row.value(QStringLiteral("Type")).toString(), QStringLiteral("Digital"));
  EXPECT_EQ(row.value(QStringLiteral("Brand")).toString(), QStringLiteral("(none)"));

  const QList<int> seriesIds = Ids(browse({QStringLiteral("series")}));
  ASSERT_EQ(seriesIds.size(), 1);
  const QString seriesId = QString::number(seriesIds[0]);
  // The batch listing is the reference that every other view must match.
  const QList<int> byBatch = Ids(browse({"photos", "--item", "Year/batch", "--value", batch}));
  EXPECT_EQ(byBatch.size(), photos);
  const struct {
    QStringList Args;
  } views[] = {
      {{"photos", "--item", "Series", "--value", seriesId}},  {{"photos", "--item", "Quality", "--value", "4"}},
      {{"viewer", "--item", "Year/Batch", "--value", batch}}, {{"viewer", "--item", "Series", "--value", seriesId}},
      {{"viewer", "--item", "Quality", "--value", "4"}},
  };
  // Views may order rows differently, so both lists are sorted before comparing; the same ids must
  // appear, none missing and none extra.
  for (const auto& view : views) {
    QList<int> ids = Ids(browse(view.Args));
    std::sort(ids.begin(), ids.end());
    QList<int> expected = byBatch;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ids, expected) << view.Args.join(' ').toStdString();
  }

  // People read a caption, the columns and a count.
  const TRun people = Run({"browse", "photos", "--item", "Year/batch", "--value", batch});
  // Without --json the output begins with a caption and ends with a record count.
  EXPECT_TRUE(people.out.startsWith(QStringLiteral("Photo's by Year/batch: "))) << people.out.toStdString();
  EXPECT_TRUE(people.out.contains(QStringLiteral("Records: %1").arg(photos)));

  const struct {
    QStringList Args;
  } wrong[] = {
      {{"browse", "pictures"}}, {{"browse", "photos", "--value", "1"}}, {{"browse", "photos", "--item", "Colour"}}};
  // An unknown view, a value without an item and an unknown item are all usage errors.
  for (const auto& w : wrong) EXPECT_EQ(Run(w.Args).status, 2) << w.Args.join(' ').toStdString();
}

}  // namespace

namespace {

// quillctl export on an archive that quillctl itself filled: the album's pictures with their
// metadata and the watermark text, one line per missing picture, a disc image, and the usage.
class QuillctlExportTest : public QuillctlTest {
 protected:
  // Each export test starts from an archive filled by quillctl itself: the camera folder imported,
  // and album 1 (Holiday) holding photos 1 to 3. Photo 1 is tagged snow.
  void SetUp() override {
    fArchive = fHome.filePath("a.adb");
    ASSERT_EQ(Run({"create", fArchive}).status, 0);
    const TRun imported =
        Run({"--archive", fArchive, "import", QUILLORA_TESTDATA "/camera-jpeg", "--target", fHome.filePath("images")});
    ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
    ASSERT_EQ(Run({"--archive", fArchive, "album", "add", "Holiday"}).status, 0);
    ASSERT_EQ(Run({"--archive", fArchive, "album", "add-photos", "1", "1", "2", "3"}).status, 0);
    ASSERT_EQ(Run({"--archive", fArchive, "photo", "tag", "1", "snow"}).status, 0);
  }
  // The photos of album 1, as quillctl lists them with --json.
  QJsonArray AlbumPhotos() {
    return QJsonDocument::fromJson(Run({"--archive", fArchive, "--json", "album", "photos", "1"}).out.toUtf8()).array();
  }
  // exiv2 with -K and -P v prints only the value of that one key, which is then trimmed; a missing
  // key gives an empty string.
  static QString Meta(const QString& file, const QString& key) {
    QProcess exiv2;
    exiv2.start("exiv2", {"-q", "-K", key, "-P", "v", file});
    exiv2.waitForFinished();
    return QString::fromUtf8(exiv2.readAllStandardOutput()).trimmed();
  }
  QString fArchive;
};

TEST_F(QuillctlExportTest, AnAlbumGoesOutWithItsMetadataAndAMissingPictureIsNamed) {
  const QJsonArray photos = AlbumPhotos();
  ASSERT_EQ(photos.size(), 3);
  QString tagged, gone;
  for (const QJsonValue& photo : photos) {
    // With three photos, id 1 is kept as tagged; ids 2 and 3 are each written to gone in turn, so
    // the later one wins and only that file is deleted, matching 2 of 3 exported.
    if (photo.toObject()["id"].toVariant().toInt() == 1)
      tagged = photo.toObject()["file"].toString();
    else
      gone = photo.toObject()["file"].toString();
  }
  ASSERT_TRUE(QFile::remove(gone)) << gone.toStdString();

  const QString out = fHome.filePath("out");
  const TRun run = Run({"--archive", fArchive, "export", "--album", "1", "--to", out, "--size", "800",
                        "--watermark-text", "(c) {PHOTOGRAPHER}"});
  // A missing picture gives exit status 3 but is reported on stdout, so stderr stays empty.
  EXPECT_EQ(run.status, 3) << run.err.toStdString();
  EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
  EXPECT_TRUE(run.out.contains("image [" + gone + "] is not found - skipped")) << run.out.toStdString();
  EXPECT_TRUE(run.out.contains("Exported 2 of 3 pictures (1 not found, 0 with errors, 2 files written)"))
      << run.out.toStdString();
  // Pictures go into a subfolder named after the album.
  const QString first = out + "/Holiday/" + QFileInfo(tagged).fileName();
  EXPECT_EQ(Meta(first, "Xmp.dc.subject"), "snow");
  // --size 800 is expected in the exported picture's width field.
  EXPECT_EQ(Meta(first, "Exif.Photo.PixelXDimension"), "800");
  EXPECT_FALSE(Meta(first, "Exif.Image.Make").isEmpty());
}

TEST_F(QuillctlExportTest, ADiscImageHoldsTheAlbumFolder) {
  const QString iso = fHome.filePath("holiday.iso");
  const TRun run = Run({"--archive", fArchive, "--json", "export", "--album", "1", "--iso", iso, "--size", "300"});
  ASSERT_EQ(run.status, 0) << run.err.toStdString() << run.out.toStdString();
  const QJsonObject result = QJsonDocument::fromJson(run.out.toUtf8()).object();
  EXPECT_EQ(result["copied"].toInt(), 3);
  EXPECT_FALSE(result["burnFailed"].toBool());
  QProcess xorriso;
  // xorriso lists every file in the image, to look for the album folder's pictures.
  xorriso.start("xorriso", {"-indev", iso, "-find", "/", "-type", "f"});
  ASSERT_TRUE(xorriso.waitForFinished());
  const QString listing = QString::fromUtf8(xorriso.readAllStandardOutput());
  for (const QJsonValue& photo : AlbumPhotos())
    EXPECT_TRUE(listing.contains("/Holiday/" + QFileInfo(photo.toObject()["file"].toString()).fileName()))
        << listing.toStdString();
}

TEST_F(QuillctlExportTest, AWebAlbumIsAGalleryWithAPagePerPhoto) {
  const QString web = fHome.filePath("web");
  const TRun run = Run({"--archive", fArchive, "webalbum", "--album", "1", "--to", web, "--layout", "4"});
  ASSERT_EQ(run.status, 0) << run.err.toStdString() << run.out.toStdString();
  EXPECT_TRUE(run.out.contains("Exported 3 of 3 pictures")) << run.out.toStdString();
  QFile index(web + "/Holiday/index.html");
  ASSERT_TRUE(index.open(QIODevice::ReadOnly));
  const QByteArray gallery = index.readAll();
  for (const QJsonValue& photo : AlbumPhotos()) {
    const QString base = QFileInfo(photo.toObject()["file"].toString()).completeBaseName();
    // The gallery page refers to each photo's small image, named as the base name plus _s.jpg.
    EXPECT_TRUE(gallery.contains(("SRC=\"" + base + "_s.jpg\"").toUtf8())) << base.toStdString();
    for (const QString& file : {base + ".html", base + "_l.jpg", base + "_s.jpg"})
      EXPECT_TRUE(QFile::exists(web + "/Holiday/" + file)) << file.toStdString();
  }
  // Layout 6 is refused as a usage error, while layout 4 above is accepted.
  EXPECT_EQ(Run({"--archive", fArchive, "webalbum", "--album", "1", "--to", web, "--layout", "6"}).status, 2);
}

TEST_F(QuillctlExportTest, WrongOptionsAreUsageErrors) {
  // Options that cannot be combined or parsed give status 2; an album or watermark file that does
  // not exist gives status 1.
  const struct {
    QStringList args;
    int status;
  } cases[] = {
      {{"export", "--to", "x"}, 2},     // nothing chosen
      {{"export", "--album", "1"}, 2},  // nowhere to go
      {{"export", "--album", "1", "--photos", "2", "--to", "x"}, 2},
      {{"export", "--album", "one", "--to", "x"}, 2},
      {{"export", "--album", "1", "--to", "x", "--case", "sideways"}, 2},
      {{"export", "--album", "1", "--to", "x", "--quality", "101"}, 2},
      {{"export", "--album", "99", "--to", "x"}, 1},  // no such album
      {{"export", "--album", "1", "--to", "x", "--watermark-image", "/no/logo.png"}, 1},
  };
  for (const auto& c : cases) {
    const TRun r = Run(QStringList{"--archive", fArchive} + c.args);
    EXPECT_EQ(r.status, c.status) << c.args.join(' ').toStdString() << ": " << r.err.toStdString();
    EXPECT_EQ(r.err.trimmed().count('\n'), 0) << r.err.toStdString();
  }
}

// A full disk and a read-only folder: each picture that cannot be written is one line and one
// count, the run goes on, and what was written stays. Needs root to mount the small file systems.
TEST_F(QuillctlExportTest, AFullDiskAndAReadOnlyFolderAreReportedPictureByPicture) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  const QString full = fHome.filePath("full");
  const QString readOnly = fHome.filePath("readonly");
  QDir().mkpath(full);
  QDir().mkpath(readOnly);
  // If a tmpfs cannot be mounted at all the test is skipped; once one has worked, a failing
  // read-only mount is a failure.
  if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=160k", "tmpfs", full}) != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here";
  ASSERT_EQ(QProcess::execute("mount", {"-t", "tmpfs", "-o", "ro,size=64k", "tmpfs", readOnly}), 0);
  // The destructor unmounts both folders even when an assertion ends the test early.
  struct Unmount {
    QStringList folders;
    ~Unmount() {
      for (const QString& f : folders) QProcess::execute("umount", {f});
    }
  } unmount{{full, readOnly}};

  // A large size at quality 100 makes the three pictures too big for 160 KB, so some cannot be
  // written; --flat puts them straight into the target.
  const TRun filled = Run({"--archive", fArchive, "--json", "export", "--album", "1", "--to", full, "--size", "1600",
                           "--quality", "100", "--flat"});
  EXPECT_EQ(filled.status, 3) << filled.err.toStdString();
  const QJsonObject result = QJsonDocument::fromJson(filled.out.toUtf8()).object();
  EXPECT_GE(result["invalid"].toInt(), 1);
  // Each of the three pictures is counted exactly once, either as copied or as invalid.
  EXPECT_EQ(result["copied"].toInt() + result["invalid"].toInt(), 3);
  const QStringList log = result["log"].toVariant().toStringList();
  // One "is not written" line per picture counted invalid.
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const QString& l) { return l.contains("is not written"); }),
            result["invalid"].toInt())
      << log.join('\n').toStdString();
  // Files reported as written are still there after the run went on past the full disk.
  for (const QJsonValue& file : result["files"].toArray()) EXPECT_TRUE(QFile::exists(file.toString()));

  const TRun refused = Run({"--archive", fArchive, "export", "--album", "1", "--to", readOnly});
  EXPECT_EQ(refused.status, 3);
  // Nothing can be written to the read-only mount, so each of the three pictures gets its line.
  EXPECT_EQ(refused.out.count("is not written"), 3) << refused.out.toStdString();
}

}  // namespace
