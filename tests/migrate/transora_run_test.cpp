/*
 * Starts the built migration program as a separate process with the new generation's folder as its
 * program folder. Both output streams are collected, so the tests can require silence, and a
 * failed copy must still end with exit code 0 and a log entry.
 */
#include "migrate_fixture.h"
#include "qt_printers.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

class TransoraProgram : public MigrateFixture {
 protected:
  // Runs the built program with the new generation's folder as its program folder.
  void Run() {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // This environment variable gives the program its program folder.
    env.insert("QUILLORA_HOME", NewFolder());
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(root.path());
    process.start(QStringLiteral(TRANSORA_PROGRAM), QStringList());
    // A failed wait returns from Run, leaving exitCode at -1.
    ASSERT_TRUE(process.waitForFinished(60'000)) << process.errorString().toStdString();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    exitCode = process.exitCode();
    // Both streams together, so output on either fails the empty check.
    output = process.readAllStandardOutput() + process.readAllStandardError();
  }

  int exitCode = -1;
  QByteArray output;
};

TEST_F(TransoraProgram, CopiesTheOldSettingsSilently) {
  const char bytes[] = "[Main]\r\nName=Anna\r\n\x00\xff";
  const QByteArray settings(bytes, sizeof bytes - 1);
  Write(Source(), settings);

  Run();
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(output, QByteArray()) << "nothing on the console";
  EXPECT_EQ(Read(Target()), settings);
  EXPECT_TRUE(Read(LogFile()).contains(("| copied " + Source() + " to " + Target() + "\r\n").toUtf8()));
}

TEST_F(TransoraProgram, FailedCopyEndsNormallyAndSilently) {
  // The link looks like a readable settings file; reading through it fails.
  ASSERT_TRUE(QFile::link("/proc/self/mem", Source()));

  Run();
  EXPECT_EQ(exitCode, 0) << "a caller such as an installer goes on";
  EXPECT_EQ(output, QByteArray());
  EXPECT_FALSE(QFileInfo::exists(Target()));
  EXPECT_TRUE(Read(LogFile()).contains(("| Error: Copy (" + Source() + " to " + Target() + ") failed:\n").toUtf8()));
}

}  // namespace
