#pragma once
// A real FTP server for the tests: pyftpdlib serving one folder to one user on a free loopback
// port, with its debug log (every command) in a file.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QString>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>

namespace ftp_test {

// Characters that would break a URL if the login were pasted into one.
const QString kUser = QStringLiteral("quill");
const QString kPassword = QStringLiteral("S3cr:t@#/ü pass");

inline QString PythonWithPyftpdlib() {
  // The Debian package installs into the system interpreter, which a user's PATH may hide.
  QStringList candidates = {QStringLiteral("/usr/bin/python3")};
  const QString onPath = QStandardPaths::findExecutable(QStringLiteral("python3"));
  if (!onPath.isEmpty()) candidates << onPath;
  for (const QString& python : candidates) {
    QProcess probe;
    probe.start(python, {QStringLiteral("-c"), QStringLiteral("import pyftpdlib")});
    if (probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
      return python;
  }
  return {};
}

// A loopback port that nothing listens on: the one the system picks for port 0.
inline int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  ::close(fd);
  return port;
}

// pyftpdlib serving one folder to one user, with its debug log (every command) in a file.
class TFtpServer {
 public:
  TFtpServer(const QString& home, const QString& logFile) : home_(home), logFile_(logFile) {}
  ~TFtpServer() { Stop(); }

  bool Start(QString* error) {
    const QString python = PythonWithPyftpdlib();
    if (python.isEmpty()) {
      *error = QStringLiteral("no python3 with pyftpdlib (package python3-pyftpdlib)");
      return false;
    }
    port_ = FreePort();
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.setStandardOutputFile(logFile_);
    // pyftpdlib 1.5.7 asks a closed file for its descriptor while logging after a write error (a full
    // disk), fails there and never answers the client; this start-up mends that one call.
    const QString mended = QStringLiteral(
        "import runpy, pyftpdlib.handlers as h\n"
        "ask = h.DTPHandler.use_sendfile\n"
        "def use_sendfile(self):\n"
        "    try:\n"
        "        return ask(self)\n"
        "    except ValueError:\n"
        "        return False\n"
        "h.DTPHandler.use_sendfile = use_sendfile\n"
        "runpy.run_module('pyftpdlib', run_name='__main__', alter_sys=True)\n");
    process_.start(
        python, {QStringLiteral("-c"), mended, QStringLiteral("-i"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                 QString::number(port_), QStringLiteral("-u"), kUser, QStringLiteral("-P"), kPassword,
                 QStringLiteral("-d"), home_, QStringLiteral("-w"), QStringLiteral("-D")});
    if (!process_.waitForStarted(10000)) {
      *error = process_.errorString();
      return false;
    }
    // Ready once it announces that it listens.
    QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired() && process_.state() == QProcess::Running) {
      if (Log().contains(">>> starting FTP server")) return true;
      QThread::msleep(50);
    }
    *error = QStringLiteral("pyftpdlib did not start: ") + QString::fromUtf8(Log());
    return false;
  }

  void Stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(10000);
  }

  void Kill() { Stop(); }
  void Freeze() { ::kill(pid_t(process_.processId()), SIGSTOP); }

  int Port() const { return port_; }
  QByteArray Log() const {
    QFile file(logFile_);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  int SessionsOpened() const { return int(Log().count("FTP session opened")); }

 private:
  QString home_;
  QString logFile_;
  int port_ = 0;
  QProcess process_;
};

// Bytes that an ASCII-mode transfer or a truncation would change.
inline QByteArray Contents(int size, quint32 seed) {
  QByteArray data(size, Qt::Uninitialized);
  QRandomGenerator generator(seed);
  for (char& c : data) c = char(generator.bounded(256));
  if (size >= 4) data.replace(0, 4, QByteArray("\r\n\0\n", 4));
  return data;
}

// The files below a folder, relative path to contents.
inline std::map<QString, QByteArray> FilesBelow(const QString& folder) {
  std::map<QString, QByteArray> files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile file(path);
    files[QDir(folder).relativeFilePath(path)] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  return files;
}

}  // namespace ftp_test
