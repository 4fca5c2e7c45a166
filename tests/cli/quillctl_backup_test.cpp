// quillctl backup, restore and repair as a script sees them, on archives that quillctl itself filled:
// byte-identical restores, a database copy that validates, incremental runs, kills in the middle,
// a target that fills up, files that are there already, disc images and a deleted backup folder.

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <unistd.h>

#include "qt_printers.h"

namespace {

struct TRun {
  int status = -1;
  QString out, err;
  QJsonObject Json() const { return QJsonDocument::fromJson(out.toUtf8()).object(); }
};

class QuillctlBackupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fArchive = Path("a.adb");
    ASSERT_EQ(Run({"create", fArchive}).status, 0);
  }
  QString Path(const QString& relative) const { return fHome.filePath(relative); }
  QProcessEnvironment Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUILLORA_HOME"), fHome.path());
    return env;
  }
  TRun Run(const QStringList& args) {
    QProcess p;
    p.setProcessEnvironment(Environment());
    p.start(QStringLiteral(QUILLCTL_PATH), args);
    EXPECT_TRUE(p.waitForFinished(300000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
  }
  TRun On(const QStringList& args) { return Run(QStringList{"--archive", fArchive} + args); }

  // count pictures of about bytes each imported into
  // the archive from folder sources/name; answers the imported files.
  QStringList ImportPictures(const QString& name, int count, int bytes) {
    const QString folder = Path("sources/" + name);
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
      const QString file = folder + QStringLiteral("/%1_%2.jpg").arg(name).arg(i, 4, 10, QLatin1Char('0'));
      // A camera picture with its own padding after its end (which readers ignore).
      EXPECT_TRUE(QFile::copy(QStringLiteral(QUILLORA_TESTDATA "/camera-jpeg/Nikon_D70.jpg"), file));
      QFile f(file);
      f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
      f.open(QIODevice::Append);
      f.write(file.toUtf8());
      if (f.size() < bytes) f.write(QByteArray(bytes - int(f.size()), 'x'));
    }
    const TRun imported = On({"--json", "import", folder, "--target", Path("images")});
    EXPECT_EQ(imported.status, 0) << imported.err.toStdString();
    return Files(Path("images"));
  }
  static QStringList Files(const QString& folder) {
    QStringList files;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) files << it.next();
    files.sort();
    return files;
  }
  static bool Cmp(const QString& a, const QString& b) { return QProcess::execute("cmp", {"-s", a, b}) == 0; }
  // One number from the archive (read with isql, beside quillctl, once quillctl has ended).
  int Sql(const QString& select) {
    QProcess isql;
    isql.start("isql-fb", {"-user", "sysdba", "-password", "x", "-q", fArchive});
    isql.write(("set list on; " + select + ";\n").toUtf8());
    isql.closeWriteChannel();
    isql.waitForFinished();
    const QString out = QString::fromUtf8(isql.readAllStandardOutput()).trimmed();
    return out.section(QRegularExpression("\\s+"), -1).toInt();
  }
  int OrphanMarks() {
    return Sql("select count(*) from foto where backupid > 0 and backupid not in (select id from backup)");
  }

  QTemporaryDir fHome;
  QString fArchive;
};

// What a user does first: an incremental backup with the database, a restore into a new folder,
// and later an incremental run that takes only what came in since.
TEST_F(QuillctlBackupTest, IncrementalBackupRestoresByteForByteWithADatabaseThatValidates) {
  const TRun imported = On({"import", QUILLORA_TESTDATA "/camera-jpeg", "--target", Path("images")});
  ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
  const QStringList pictures = Files(Path("images"));
  ASSERT_GT(pictures.size(), 10);

  const TRun backup = On({"--json", "backup", "--to", Path("backups"), "--incremental", "--database"});
  ASSERT_EQ(backup.status, 0) << backup.err.toStdString() << backup.out.toStdString();
  EXPECT_EQ(backup.Json()["files"].toInt(), pictures.size() + 1);
  EXPECT_EQ(backup.Json()["photos"].toInt(), pictures.size());
  EXPECT_EQ(backup.Json()["set"].toInt(), 1);

  const TRun restore = On({"restore", "1", "--to", Path("restored")});
  ASSERT_EQ(restore.status, 0) << restore.err.toStdString() << restore.out.toStdString();
  for (const QString& picture : pictures)
    EXPECT_TRUE(Cmp(picture, Path("restored/") + QFileInfo(picture).fileName())) << picture.toStdString();
  const QString database = Path("restored/a.adb");
  QProcess gfix;
  gfix.setProcessChannelMode(QProcess::MergedChannels);
  gfix.start("gfix", {"-v", "-full", "-user", "sysdba", database});
  ASSERT_TRUE(gfix.waitForFinished());
  EXPECT_EQ(gfix.exitCode(), 0);
  EXPECT_TRUE(gfix.readAll().trimmed().isEmpty());
  const TRun info = Run({"--archive", database, "--json", "info"});
  ASSERT_EQ(info.status, 0) << info.err.toStdString();
  EXPECT_EQ(info.Json()["rows"].toObject()["FOTO"].toInt(), pictures.size());

  const TRun list = On({"--json", "backup", "list"});
  const QJsonArray sets = QJsonDocument::fromJson(list.out.toUtf8()).array();
  ASSERT_EQ(sets.size(), 1);
  EXPECT_EQ(sets[0].toObject()["restoreCount"].toInt(), 1);

  ImportPictures("later", 3, 5000);
  const TRun second = On({"--json", "backup", "--to", Path("backups"), "--incremental"});
  ASSERT_EQ(second.status, 0) << second.err.toStdString();
  EXPECT_EQ(second.Json()["files"].toInt(), 3);
  EXPECT_EQ(second.Json()["set"].toInt(), 2);
}

// Killed while copying and while recording: the archive opens, no photo carries the mark of a set
// that does not exist, and the next incremental run takes every photo that no recorded set holds.
TEST_F(QuillctlBackupTest, AKilledBackupLeavesNoHalfRecordedSet) {
  const int photos = 150;
  ImportPictures("card", photos, 2 << 20);
  const struct {
    const char* Name;
    std::function<bool(const QString& out)> Reached;
  } points[] = {
      {"copying", [&](const QString&) { return Files(Path("backups")).size() >= photos / 4; }},
      {"recording", [](const QString& out) { return out.contains("Save backup data"); }},
  };
  for (const auto& point : points) {
    SCOPED_TRACE(point.Name);
    QDir(Path("backups")).removeRecursively();
    ASSERT_EQ(On({"backup", "reset", "--everything"}).status, 0);
    QProcess killed;
    killed.setProcessEnvironment(Environment());
    killed.start(QStringLiteral(QUILLCTL_PATH),
                 {"--archive", fArchive, "backup", "--to", Path("backups"), "--incremental", "--verbose"});
    ASSERT_TRUE(killed.waitForStarted());
    QString out;
    QElapsedTimer clock;
    clock.start();
    while (killed.state() == QProcess::Running && clock.elapsed() < 120000 && !point.Reached(out)) {
      killed.waitForReadyRead(1);
      out += QString::fromUtf8(killed.readAllStandardOutput());
    }
    // The copying is long enough to be caught in the middle; the recording may be done first.
    if (QLatin1String(point.Name) == QLatin1String("copying"))
      EXPECT_EQ(killed.state(), QProcess::Running) << "the run ended before it was killed";
    killed.kill();  // SIGKILL
    killed.waitForFinished();

    ASSERT_EQ(On({"info"}).status, 0);
    EXPECT_EQ(OrphanMarks(), 0);
    const int unmarked = Sql("select count(*) from foto where backupid = 0");
    const TRun next = On({"--json", "backup", "--to", Path("backups"), "--incremental"});
    ASSERT_EQ(next.status, 0) << next.err.toStdString();
    EXPECT_EQ(next.Json()["files"].toInt(), unmarked);
    EXPECT_EQ(Sql("select count(*) from foto where backupid = 0"), 0);
  }
}

// A target that fills up: one line, the run stops, what fits is recorded and marked, and the next
// run takes the rest. Needs root to mount the small file system.
TEST_F(QuillctlBackupTest, AFullTargetStopsWithOneLineAndRecordsWhatFits) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  const QString full = Path("full");
  QDir().mkpath(full);
  if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=1m", "tmpfs", full}) != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here";
  struct Unmount {
    QString folder;
    ~Unmount() { QProcess::execute("umount", {folder}); }
  } unmount{full};
  ImportPictures("card", 6, 300000);

  const TRun filled = On({"--json", "backup", "--to", full});
  EXPECT_EQ(filled.status, 3) << filled.err.toStdString();
  const QJsonObject result = filled.Json();
  EXPECT_TRUE(result["recorded"].toBool());
  EXPECT_GE(result["files"].toInt(), 1);
  EXPECT_LT(result["files"].toInt(), 6);
  EXPECT_EQ(result["photos"].toInt(), result["files"].toInt());
  const QStringList failures = result["failures"].toVariant().toStringList();
  EXPECT_EQ(failures.filter("is full").size(), 1) << failures.join('\n').toStdString();

  const TRun rest = On({"--json", "backup", "--to", Path("backups")});
  ASSERT_EQ(rest.status, 0) << rest.err.toStdString();
  EXPECT_EQ(rest.Json()["files"].toInt(), 6 - result["files"].toInt());
}

// A restore leaves a file that changed since as it is (exit 3, one line) unless --overwrite; a
// backup folder deleted meanwhile is one line.
TEST_F(QuillctlBackupTest, RestoreNeverOverwritesWithoutConsent) {
  ImportPictures("card", 3, 10000);
  ASSERT_EQ(On({"backup", "--to", Path("backups")}).status, 0);
  ASSERT_EQ(On({"restore", "1", "--to", Path("restored")}).status, 0);
  const QString changed = Files(Path("restored")).value(1);
  {
    QFile f(changed);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("changed since");
  }
  const TRun refused = On({"restore", "1", "--to", Path("restored")});
  EXPECT_EQ(refused.status, 3);
  EXPECT_EQ(refused.out.count(" - duplicate file"), 1) << refused.out.toStdString();
  EXPECT_TRUE(refused.out.contains("--overwrite")) << refused.out.toStdString();
  QFile f(changed);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("changed since"));
  f.close();
  EXPECT_EQ(On({"restore", "1", "--to", Path("restored"), "--overwrite"}).status, 0);
  const QStringList originals = Files(Path("images")).filter("/" + QFileInfo(changed).fileName());
  ASSERT_EQ(originals.size(), 1);
  EXPECT_TRUE(Cmp(changed, originals[0]));

  QDir(Path("backups")).removeRecursively();
  const TRun gone = On({"restore", "1", "--to", Path("restored2")});
  EXPECT_EQ(gone.status, 3);
  EXPECT_EQ(gone.out.count("No file of the backup set is found"), 1) << gone.out.toStdString();
  EXPECT_FALSE(QFileInfo::exists(Path("restored2")) && !Files(Path("restored2")).isEmpty());
}

// A disc set written into an ISO image comes back from the image, byte for byte.
TEST_F(QuillctlBackupTest, ADiscImageSetRestoresFromTheImage) {
  const QStringList pictures = ImportPictures("card", 4, 20000);
  const TRun written = On({"--json", "backup", "--iso", Path("set.iso"), "--name", "Disc 1"});
  ASSERT_EQ(written.status, 0) << written.err.toStdString() << written.out.toStdString();
  EXPECT_EQ(written.Json()["files"].toInt(), 4);
  const TRun restored = On({"restore", "1", "--to", Path("restored"), "--iso", Path("set.iso")});
  ASSERT_EQ(restored.status, 0) << restored.err.toStdString() << restored.out.toStdString();
  for (const QString& picture : pictures)
    EXPECT_TRUE(Cmp(picture, Path("restored/") + QFileInfo(picture).fileName())) << picture.toStdString();
}

// Thumbnails lost from the archive come back from the files; the system repair runs beside it.
TEST_F(QuillctlBackupTest, RepairMakesLostThumbnailsAgain) {
  const QStringList pictures = ImportPictures("card", 3, 10000);
  Sql("update foto set afbeelding = null; commit; select 0 from rdb$database");
  ASSERT_TRUE(QFile::remove(pictures[2]));
  const TRun repaired = On({"--json", "repair", "--thumbnails", "100", "--system"});
  EXPECT_EQ(repaired.status, 3) << repaired.err.toStdString();  // one file is gone
  const QJsonObject result = repaired.Json();
  EXPECT_EQ(result["missingBefore"].toInt(), 3);
  EXPECT_EQ(result["repaired"].toInt(), 2);
  EXPECT_EQ(result["notFound"].toArray().size(), 1);
  EXPECT_TRUE(result["log"].toVariant().toStringList().contains("End system repair"));
}

TEST_F(QuillctlBackupTest, WrongOptionsAreUsageErrors) {
  const struct {
    QStringList args;
    int status;
  } cases[] = {
      {{"backup"}, 2},
      {{"backup", "--to", "x", "--iso", "y"}, 2},
      {{"backup", "--to", "x", "--incremental", "--category", "1"}, 2},
      {{"backup", "--to", "x", "--since", "2020-01-01"}, 2},
      {{"backup", "--to", "x", "--since", "yesterday", "--until", "2020-01-01"}, 2},
      {{"backup", "--to", "x", "--name", "a/b"}, 1},
      {{"restore", "1"}, 2},
      {{"restore", "one", "--to", "x"}, 2},
      {{"restore", "9", "--to", "x"}, 1},
      {{"repair"}, 2},
      {{"backup", "reset"}, 2},
  };
  for (const auto& c : cases) {
    const TRun r = On(c.args);
    EXPECT_EQ(r.status, c.status) << c.args.join(' ').toStdString() << ": " << r.err.toStdString();
    EXPECT_EQ(r.err.trimmed().count('\n'), 0) << r.err.toStdString();
  }
}

}  // namespace
