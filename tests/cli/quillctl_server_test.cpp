// Two quillctl programs at once on one archive on a real Firebird server, as a studio sharing an
// archive has them: imports and photo additions never number two batches or photos alike, and every
// catalogued photo has its complete file, every copied file its photo.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "qt_printers.h"

namespace {

class QuillctlServerTest : public ::testing::Test {
 protected:
  // The create runs on the plain local path. Only the commands after it go through the server
  // address, which is why the permissions are opened first.
  void SetUp() override {
    // The server runs as its own user: it must reach the archive and its folder.
    QFile::setPermissions(fHome.path(), QFileDevice::Permissions(0x7777));
    fArchive = fHome.filePath(QStringLiteral("shared.adb"));
    ASSERT_EQ(Wait(Start({"create", fArchive})), 0);
    // 0x6666 sets read and write for owner, user, group and others, so the server's own user can
    // open the archive file; 0x7777 on folders adds execute as well.
    QFile::setPermissions(fArchive, QFileDevice::Permissions(0x6666));
    fServerArchive = QStringLiteral("127.0.0.1:") + fArchive;
  }

  // Returns as soon as the process has started, without waiting for it. That lets two runs
  // overlap; each returned process must later be passed to Wait.
  std::unique_ptr<QProcess> Start(const QStringList& args) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUILLORA_HOME"), fHome.path());
    p->setProcessEnvironment(env);
    p->start(QStringLiteral(QUILLCTL_PATH), args);
    EXPECT_TRUE(p->waitForStarted());
    return p;
  }
  // Appends stdout followed by stderr to fOutput, so fOutput.last() always holds the output of the
  // process waited for most recently. The timeout is 300 seconds.
  int Wait(const std::unique_ptr<QProcess>& p) {
    EXPECT_TRUE(p->waitForFinished(300000));
    fOutput << QString::fromUtf8(p->readAllStandardOutput() + p->readAllStandardError());
    return p->exitCode();
  }
  // Expects exit 0 and parses the latest output as a JSON array; output that is not an array
  // yields an empty array, which the size checks then catch.
  QJsonArray Json(const QStringList& args) {
    auto p = Start(QStringList{"--archive", fServerArchive, "--json"} + args);
    EXPECT_EQ(Wait(p), 0) << fOutput.last().toStdString();
    return QJsonDocument::fromJson(fOutput.last().toUtf8()).array();
  }
  QString Folder(const QString& name) {
    const QString folder = fHome.filePath(name);
    QDir().mkpath(folder);
    // Every folder the imports use is opened to all users, like the home folder, for the server's
    // own user.
    QFile::setPermissions(folder, QFileDevice::Permissions(0x7777));
    return folder;
  }

  QTemporaryDir fHome;
  QString fArchive, fServerArchive;
  QStringList fOutput;
};

TEST_F(QuillctlServerTest, TwoImportsAtOnceNumberApartAndEveryFileHasItsRow) {
  const QString camera = QStringLiteral(QUILLORA_TESTDATA "/camera-jpeg");
  const QStringList pictures = QDir(camera).entryList({QStringLiteral("*.jpg")});
  const QString target = Folder(QStringLiteral("images"));
  QStringList sources;
  for (const QString& card : {QStringLiteral("card1"), QStringLiteral("card2")}) {
    sources << Folder(card);
    for (const QString& picture : pictures) ASSERT_TRUE(QFile::copy(camera + '/' + picture, sources.last() + '/' + picture));
  }

  // Both imports are started before either is waited for, so they run at the same time against the
  // same target folder.
  auto first = Start({"--archive", fServerArchive, "import", sources[0], "--target", target});
  auto second = Start({"--archive", fServerArchive, "import", sources[1], "--target", target});
  EXPECT_EQ(Wait(first), 0) << fOutput.join('\n').toStdString();
  EXPECT_EQ(Wait(second), 0) << fOutput.join('\n').toStdString();

  const QJsonArray batches = Json({"batch", "list"});
  ASSERT_EQ(batches.size(), 2) << fOutput.last().toStdString();
  QSet<QString> numbers;
  QSet<QString> catalogued;
  for (const QJsonValue& batch : batches) {
    const QJsonObject b = batch.toObject();
    // Year and number are joined into one key, so two batches numbered alike would leave the set
    // with one entry instead of the two checked below.
    numbers.insert(b.value(QStringLiteral("year")).toString() + '/' + b.value(QStringLiteral("number")).toString());
    const QJsonArray photos = Json({"photo", "list", QString::number(b.value(QStringLiteral("id")).toInt())});
    EXPECT_EQ(photos.size(), pictures.size());
    QSet<QString> photoNumbers;
    for (const QJsonValue& photo : photos) {
      const QJsonObject p = photo.toObject();
      photoNumbers.insert(p.value(QStringLiteral("number")).toString());
      const QFileInfo file(p.value(QStringLiteral("file")).toString());
      ASSERT_TRUE(file.isFile()) << file.filePath().toStdString();
      // Canonical paths make the catalogue comparable with the files found by walking the target
      // below, however either path is spelled.
      catalogued.insert(file.canonicalFilePath());
      // Complete: as large as one of the pictures it was copied from.
      bool complete = false;
      // A copy counts as complete if its size equals any source picture's size; a truncated copy
      // matches none of them.
      for (const QString& picture : pictures) complete = complete || QFileInfo(camera + '/' + picture).size() == file.size();
      EXPECT_TRUE(complete) << file.filePath().toStdString();
    }
    // As many distinct numbers as photos means no number repeats within a batch.
    EXPECT_EQ(photoNumbers.size(), photos.size());
  }
  EXPECT_EQ(numbers.size(), 2);
  // Both filed under the day's import series, made once.
  EXPECT_EQ(Json({"series", "list"}).size(), 1) << fOutput.last().toStdString();
  // No copied file without its photo.
  QDirIterator it(target, {QStringLiteral("*.jpg")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) EXPECT_TRUE(catalogued.contains(QFileInfo(it.next()).canonicalFilePath())) << it.filePath().toStdString();
}

TEST_F(QuillctlServerTest, TwoProgramsAddingToOneBatchNeverShareANumber) {
  // A category, a series in it and a batch in that series are made in order, each getting id 1 on
  // this fresh archive.
  for (const QStringList& step : {QStringList{"category", "add", "c"}, QStringList{"series", "add", "s", "--category", "1"},
                                  QStringList{"batch", "add", "--series", "1"}})
    ASSERT_EQ(Wait(Start(QStringList{"--archive", fServerArchive} + step)), 0) << fOutput.last().toStdString();
  const QString picture = QStringLiteral(QUILLORA_TESTDATA "/camera-jpeg/Nikon_D70.jpg");
  QStringList add{"--archive", fServerArchive, "photo", "add", "1"};
  // The same picture is given 15 times, so each of the two programs adds 15 photos to batch 1 at
  // once.
  for (int i = 0; i < 15; ++i) add << picture;
  auto first = Start(add);
  auto second = Start(add);
  EXPECT_EQ(Wait(first), 0) << fOutput.join('\n').toStdString();
  EXPECT_EQ(Wait(second), 0) << fOutput.join('\n').toStdString();
  QSet<QString> numbers;
  const QJsonArray photos = Json({"photo", "list", "1"});
  for (const QJsonValue& photo : photos) numbers.insert(photo.toObject().value(QStringLiteral("number")).toString());
  EXPECT_EQ(photos.size(), 30);
  // 2 runs × 15 photos gives 30 photos, and 30 distinct numbers means neither run reused a number
  // the other had taken.
  EXPECT_EQ(numbers.size(), 30);
}

}  // namespace
