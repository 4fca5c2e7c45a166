// The real program: started on the offscreen platform in a temporary program folder and ended the
// way a session ends it (SIGTERM), which closes the main window the ordinary way.
#include "archive_fixture.h"
#include "store/application_settings.h"
#include "store/secret_store.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <fstream>
#include <string>

namespace {

class Quill4Run : public ArchiveTest {
 protected:
  QString Home() const { return fDir.filePath("home"); }

  void SetUp() override {
    ArchiveTest::SetUp();
    QDir().mkpath(Home());
  }

  // Starts quill4, waits until it handles SIGTERM (and, with waitFor, until it holds that file open and
  // waits in its event loop), ends it that way; answers its exit code.
  int RunAndEnd(const QStringList& args = {}, const QString& waitFor = {}) {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUILLORA_HOME", Home());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(QUILL4_PROGRAM), args);
    EXPECT_TRUE(program.waitForStarted());
    // The program takes SIGTERM over just before its event loop runs.
    const QDeadlineTimer deadline(60000);
    auto ready = [&] {
      return CatchesTerm(program.processId()) &&
             (waitFor.isEmpty() || (HasOpen(program.processId(), waitFor) && WaitsInEventLoop(program.processId())));
    };
    while (!ready() && !deadline.hasExpired() && program.state() == QProcess::Running) QThread::msleep(20);
    EXPECT_TRUE(CatchesTerm(program.processId())) << program.readAllStandardError().toStdString();
    ::kill(pid_t(program.processId()), SIGTERM);
    EXPECT_TRUE(program.waitForFinished(60000));
    return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
  }

  static bool CatchesTerm(qint64 pid) {
    // /proc files report no size; read them line by line.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
  }

  static bool HasOpen(qint64 pid, const QString& file) {
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    // The descriptors are links: to files, folders, sockets and devices alike.
    for (const QFileInfo& fd : fds.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
      if (fd.symLinkTarget() == file) return true;
    return false;
  }

  // The main thread sleeps in poll(): the start-up work is done.
  static bool WaitsInEventLoop(qint64 pid) {
    std::ifstream wchan("/proc/" + std::to_string(pid) + "/wchan");
    std::string where;
    std::getline(wchan, where);
    return where.find("poll") != std::string::npos;
  }

  QStringList Log() const {
    QFile file(QDir(Home()).filePath("log.txt"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
  }
};

TEST_F(Quill4Run, StartsOnTheRegisteredArchiveAndShutsDownInOrder) {
  const QString archive = NewArchive();
  TMemorySecretStore secrets(false);
  {
    TApplicationSettings settings(QDir(Home()).filePath("quill4.asf"), &secrets);
    settings.ArchiveList().Add("localhost", "Test", archive);
    settings.ArchiveState().QuickStart = false;
    settings.Save();
  }
  QFile stale(QDir(Home()).filePath("log.txt"));
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.write("a line of the previous run\r\n");
  stale.close();

  EXPECT_EQ(RunAndEnd({}, archive), 0);

  const QStringList log = Log();
  ASSERT_FALSE(log.isEmpty());
  EXPECT_FALSE(log.join('\n').contains("previous run"));
  qsizetype at = 0;
  for (const char* line :
       {"frmMain.Create", "RegOcx", "dmMain.Create", "dmFoto.Create", "dmDocument.Create", "TfrmMain.FormShow", "open ",
        "TfrmMain.RefreshScreenSize", "frmMain.Close", "free sidebar", "dmMain.Destroy"}) {
    const auto it = std::find_if(log.begin() + at, log.end(), [line](const QString& l) { return l.contains(line); });
    ASSERT_NE(it, log.end()) << "missing or out of order: " << line;
    at = it - log.begin();
  }
  EXPECT_FALSE(log.join(QLatin1Char(10)).contains("Error connecting"))
      << log.filter("Error").join(QLatin1Char(10)).toStdString();
  // Read as the program read it: a demo archive beside this test program is none of its business.
  qputenv("QUILLORA_HOME", Home().toUtf8());
  TApplicationSettings saved(QDir(Home()).filePath("quill4.asf"), &secrets);
  saved.Load();
  qunsetenv("QUILLORA_HOME");
  EXPECT_EQ(saved.CurrentAlbum(), -1);
  EXPECT_EQ(saved.ArchiveList().Count(), 1);
}

TEST_F(Quill4Run, UnreadableSettingsFileGivesDefaultsAndTheProgramStarts) {
  // A folder where the settings file should be: it can be neither read nor written.
  ASSERT_TRUE(QDir().mkpath(QDir(Home()).filePath("quill4.asf")));

  EXPECT_EQ(RunAndEnd({"-q"}), 0);

  const QString log = Log().join('\n');
  EXPECT_TRUE(log.contains("cannot read")) << log.toStdString();
  EXPECT_TRUE(log.contains("TfrmMain.FormShow"));
  EXPECT_TRUE(log.contains("frmMain.Close"));
}

}  // namespace
