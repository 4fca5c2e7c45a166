#pragma once

#include <QDateTime>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Appends an entry to the process-wide log (TLog::Instance()). Does nothing before the log is
// initialised or after it is finalised. "where" names the place ("TfrmMain.FormShow",
// "TdmFoto.Create"), "what" the event ("start", "ready", "Exception: ...").
void Log(const QString& where, const QString& what);

// The program's trace: lines are collected in memory while the program runs and written to
// "log.txt" in the program folder once, at the end.
class TLog {
 public:
  enum class Mode {
    MainProgram,  // the previous run's log.txt is deleted at start
    Appending     // the presenter and the settings tool: log.txt is kept and appended to
  };
  using Clock = std::function<QDateTime()>;

  static inline const QString FileName = QStringLiteral("log.txt");

  TLog();
  TLog(const TLog&) = delete;
  TLog& operator=(const TLog&) = delete;

  static TLog& Instance();

  // Creates the buffer. An empty folder means WritableProgramFolder().
  void Init(Mode mode, const QString& folder = {});
  // Appends the buffer to log.txt (CR LF line ends) and frees it; write errors are ignored.
  void Finalize();
  bool IsActive() const;

  void Write(const QString& where, const QString& what);
  QStringList Lines() const;
  QString FilePath() const;

  // Tests replace the clock to control the seconds column; the default is the current local time.
  void SetClock(Clock clock);

 private:
  mutable QMutex mutex_;
  std::optional<QStringList> buffer_;
  QString lastWhere_;
  QDateTime reference_;  // invalid until the first entry
  QString folder_;
  QString version_;
  Clock clock_;
};

// Keeps the process-wide log open for the lifetime of a program's main function.
class TLogSession {
 public:
  explicit TLogSession(TLog::Mode mode, const QString& folder = {});
  ~TLogSession();
  TLogSession(const TLogSession&) = delete;
  TLogSession& operator=(const TLogSession&) = delete;
};
