// quillctl webalbum --upload as a script uses it: a website and an album category made with
// quillctl, the password given on standard input, the gallery arriving on a real FTP server.

#include "ftp_server_support.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace ftp_test;

struct TRun {
  int status = -1;
  QString out, err;
};

class QuillctlUploadTest : public ::testing::Test {
 protected:
  // Starts quillctl on the a.adb archive in the temporary home, so every call shares that one
  // archive. It writes input to standard input and then closes the channel, so a command that
  // reads its password from standard input sees the end of the input instead of waiting for more.
  // It allows 120 seconds.
  TRun Run(const QStringList& args, const QByteArray& input = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUILLORA_HOME", fHome.path());
    p.setProcessEnvironment(env);
    p.start(QUILLCTL_PATH, QStringList{"--archive", fHome.filePath("a.adb")} + args);
    // Empty input is written too; the write is then a no-op and closing the channel still gives
    // the program an immediate end of input.
    p.write(input);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
  }
  QTemporaryDir fHome;
};

TEST_F(QuillctlUploadTest, AGalleryGoesToTheWebsiteOfItsCategory) {
  const QString serverHome = fHome.filePath("server");
  QDir().mkpath(serverHome);
  // The FTP server serves serverHome and keeps its log beside it in the temporary home, so
  // everything is removed with fHome.
  TFtpServer server(serverHome, fHome.filePath("ftp.log"));
  QString error;
  // A server that cannot be started skips the test with its reason rather than failing it.
  if (!server.Start(&error)) GTEST_SKIP() << error.toStdString();

  // The archive is created with QProcess::execute, which inherits the test's own environment
  // without the QUILLORA_HOME entry that Run inserts.
  ASSERT_EQ(QProcess::execute(QUILLCTL_PATH, {"create", fHome.filePath("a.adb")}), 0);
  ASSERT_EQ(Run({"import", QUILLORA_TESTDATA "/camera-jpeg", "--target", fHome.filePath("images")}).status, 0);
  // The password reaches quillctl only through standard input, ended by a newline, because of
  // --password-stdin; the later check on the output relies on it never being on a command line.
  const TRun site = Run({"website", "add", "Loop", "--host", QString("127.0.0.1:%1").arg(server.Port()), "--user",
                         kUser, "--password-stdin", "--dir", "pub"},
                        kPassword.toUtf8() + "\n");
  ASSERT_EQ(site.status, 0) << site.err.toStdString();
  // On this fresh archive the website just added has id 1, the category id 1 and the album id 1;
  // the following steps refer to them by those numbers.
  ASSERT_EQ(Run({"album-category", "add", "Trips", "--website", "1"}).status, 0);
  ASSERT_EQ(Run({"album", "add", "Holiday", "--category", "1"}).status, 0);
  // Album 1 receives photos 1, 2 and 3, the first three the import catalogued.
  ASSERT_EQ(Run({"album", "add-photos", "1", "1", "2", "3"}).status, 0);

  const QString web = fHome.filePath("web");
  const TRun run = Run({"webalbum", "--album", "1", "--to", web, "--layout", "4", "--upload"});
  EXPECT_EQ(run.status, 0) << run.err.toStdString() << run.out.toStdString();
  EXPECT_TRUE(run.out.contains("files uploaded")) << run.out.toStdString();
  // The upload report must not echo the password it was given.
  EXPECT_FALSE(run.out.contains(kPassword));
  const auto local = FilesBelow(web + "/Trips/Holiday");
  EXPECT_EQ(local.size(), 10u);  // the gallery, three photo pages, three large pictures, three thumbnails
  // The server's copy under pub/Trips/Holiday must list exactly the files written locally, so a
  // file missing on the server or an extra one fails.
  EXPECT_EQ(FilesBelow(serverHome + "/pub/Trips/Holiday"), local);
}

}  // namespace
