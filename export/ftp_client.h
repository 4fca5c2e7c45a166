#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// A website's FTP account.
struct TFtpLogin {
  QString Host;   // "ftp.example.org", "ftp.example.org:2121" or "[::1]:2121"; a leading "ftp://" is accepted
  int Port = 21;  // used when Host names no port
  QString User;
  QString Password;
  bool Passive = true;  // false: active mode, the server connects back to us
};

// One name of a remote directory listing.
struct TFtpEntry {
  QString Name;
  qint64 Size = -1;  // -1 when the server did not tell
  bool IsDirectory = false;
};

// Why the last call failed, for callers that act on the kind (retry, stop the run, tell the user).
enum class TFtpFailure {
  None,
  NotConnected,    // Connect was not called or failed
  InvalidName,     // a name that is not one path component; nothing was sent
  LocalFile,       // the local file could not be read
  Connect,         // host unknown or not reachable
  Login,           // the server refused the user name or password
  Refused,         // the server answered with an error (no such folder, no permission, disk full, ...)
  ConnectionLost,  // the connection broke off
  Timeout,         // the server stopped answering or the transfer stalled
  Cancelled        // the cancel check asked to stop
};

// An FTP client for uploading a web album: one login and one control connection kept for a whole
// run, a current remote directory, uploads that appear under their final name only when complete.
// All paths are relative to the login's home directory. Error texts are one line and never contain
// the password. Not thread-safe: one thread uses an instance; the cancel check may read state that
// other threads set.
class TFtpClient {
 public:
  using CancelCheck = std::function<bool()>;  // true: stop the running transfer
  using Progress = std::function<void(qint64 sent, qint64 total)>;

  static constexpr int DefaultConnectTimeout = 30;  // seconds
  static constexpr int DefaultStallTimeout = 60;    // seconds without a byte or an answer

  TFtpClient();
  ~TFtpClient();
  TFtpClient(const TFtpClient&) = delete;
  TFtpClient& operator=(const TFtpClient&) = delete;

  // Takes effect from the next call on.
  void SetTimeouts(int connectSeconds, int stallSeconds);
  // Polled during every call that talks to the server; a cancelled call fails with Cancelled.
  void SetCancelCheck(CancelCheck check);
  // Reported while a file is uploaded.
  void SetProgress(Progress progress);

  // Logs in and checks the login; the current directory becomes the login's home.
  bool Connect(const TFtpLogin& login, QString* error);
  bool IsConnected() const;
  // "/" for the login's home, else "/a/b".
  QString CurrentDirectory() const;
  // A path starting with "/" goes from the login's home, any other from the current directory;
  // ".." goes up, but never above the home. With create, missing directories are made.
  bool ChangeDirectory(const QString& path, bool create, QString* error);
  // The entries of the current directory, directories marked.
  std::optional<std::vector<TFtpEntry>> List(QString* error);
  // Deletes one file of the current directory.
  bool Delete(const QString& name, QString* error);
  // Stores localFile as remoteName in the current directory, replacing a file of that name. The data
  // goes to a temporary name first and is renamed when complete, so a failed upload never leaves a
  // partial file under remoteName. bytesSent (optional) receives the bytes transferred.
  bool Upload(const QString& localFile, const QString& remoteName, qint64* bytesSent, QString* error);
  // The size of a file in the current directory, -1 when unknown.
  qint64 RemoteSize(const QString& name);
  // Sends QUIT and closes the connection.
  void Close();

  TFtpFailure LastFailure() const;

  // True for a name that is exactly one path component (no "/", "\", "." or "..", no line breaks).
  static bool IsValidName(const QString& name);
  // One line of a LIST answer (Unix "ls -l" style or DOS style); nullopt for other lines.
  static std::optional<TFtpEntry> ParseListLine(const QString& line);
  // One line of an MLSD answer; nullopt for the "." and ".." entries and malformed lines.
  static std::optional<TFtpEntry> ParseMlsdLine(const QString& line);

 private:
  struct TPrivate;
  std::unique_ptr<TPrivate> d_;
};
