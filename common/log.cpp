/*
 * Collects log lines in memory between Init and Finalize and writes them to one file in the
 * program's writable folder. TLog is a mutex-guarded singleton. Write formats a line only while a
 * buffer exists. Finalize puts the buffer after whatever the file already holds and ends the
 * session. TLogSession ties Init and Finalize to a scope. The clock can be replaced through
 * SetClock, so that timings are predictable.
 */
#include "common/log.h"

#include "common/program_folder.h"
#include "common/version.h"

#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QTextStream>

#include <cstdlib>

namespace {

const char* const kTimeFormat = "dd-MM-yyyy HH:mm:ss";

QStringList ReadLines(const QString& path) {
  QStringList lines;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return lines;
  QTextStream in(&file);
  QString line;
  while (in.readLineInto(&line)) lines << line;
  return lines;
}

}  // namespace

// Does nothing unless a session has been started with Init.
void Log(const QString& where, const QString& what) {
  TLog::Instance().Write(where, what);
}

TLog::TLog() : clock_([] { return QDateTime::currentDateTime(); }) {}

TLog& TLog::Instance() {
  static TLog log;
  return log;
}

// MainProgram mode deletes the previous file; any other mode keeps it, so Finalize appends to it.
// A buffer left by an earlier Init without Finalize is discarded, and the place and time
// references start over.
void TLog::Init(Mode mode, const QString& folder) {
  QMutexLocker lock(&mutex_);
  folder_ = folder.isEmpty() ? WritableProgramFolder() : folder;
  version_ = VersionText(4);
  if (mode == Mode::MainProgram) QFile::remove(QDir(folder_).filePath(FileName));
  buffer_.emplace();
  lastWhere_.clear();
  reference_ = QDateTime();
}

void TLog::Finalize() {
  QMutexLocker lock(&mutex_);
  // Finalize without a session, or a second time, does nothing.
  if (!buffer_) return;
  const QString path = QDir(folder_).filePath(FileName);
  // Lines of another program that shares the folder (or of this run's start, when appending)
  // are kept ahead of ours.
  QStringList lines = ReadLines(path);
  lines << *buffer_;
  QFile file(path);
  // When the file cannot be opened, the buffered lines are lost, because the buffer is reset
  // regardless.
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    QTextStream out(&file);
    // Lines always end in CRLF on every platform; ReadLines opens in Text mode, so old line ends
    // do not pile up.
    for (const QString& line : lines) out << line << "\r\n";
  }
  buffer_.reset();
}

bool TLog::IsActive() const {
  QMutexLocker lock(&mutex_);
  return buffer_.has_value();
}

void TLog::Write(const QString& where, const QString& what) {
  QMutexLocker lock(&mutex_);
  if (!buffer_) return;
  const QDateTime now = clock_();
  // The first entry becomes the reference, so it shows no seconds.
  if (!reference_.isValid()) reference_ = now;
  // Whole seconds either way: a clock set back still shows the gap.
  const qint64 secs = std::llabs(reference_.msecsTo(now)) / 1000;
  const QByteArray version = version_.toUtf8();
  const QByteArray time = now.toString(QLatin1String(kTimeFormat)).toUtf8();
  const QByteArray place = where.toUtf8();
  const QByteArray text = what.toUtf8();
  // A separator line comes before the first entry and before each entry whose place differs from
  // the previous one.
  if (where != lastWhere_) {
    buffer_->append(QString::asprintf("%-10s | %-15s | %-38s - | %s", version.constData(), time.constData(),
                                      place.constData(), "-------------------------------"));
    lastWhere_ = where;
  }
  if (secs != 0)
    buffer_->append(QString::asprintf("%-10s | %-15s | %-40s | %3d secs | %s", version.constData(), time.constData(),
                                      place.constData(), int(secs), text.constData()));
  else
    buffer_->append(QString::asprintf("%-10s | %-15s | %-40s |          | %s", version.constData(), time.constData(),
                                      place.constData(), text.constData()));
  // The reference moves only with a timed entry, so slow steps of sub-second pieces still add up.
  if (secs > 0) reference_ = now;
}

QStringList TLog::Lines() const {
  QMutexLocker lock(&mutex_);
  // The result is a copy, and it is empty when no session is active.
  return buffer_ ? *buffer_ : QStringList();
}

QString TLog::FilePath() const {
  QMutexLocker lock(&mutex_);
  return QDir(folder_).filePath(FileName);
}

void TLog::SetClock(Clock clock) {
  QMutexLocker lock(&mutex_);
  // An empty clock restores the wall clock.
  clock_ = clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); });
}

// Starts the session in the constructor; the destructor writes the file, so lines logged before an
// early return are still kept.
TLogSession::TLogSession(TLog::Mode mode, const QString& folder) {
  TLog::Instance().Init(mode, folder);
}

TLogSession::~TLogSession() {
  TLog::Instance().Finalize();
}
