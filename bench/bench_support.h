#pragma once
// What the benchmarks share: failing loudly, timing the best of several runs, and running isql-fb
// on a script as the yardstick.

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <limits>
#include <stdexcept>

namespace bench {

// Raised for anything that makes the numbers meaningless; main reports it after cleaning up.
class EBenchFailure : public std::runtime_error {
 public:
  explicit EBenchFailure(const QString& message) : std::runtime_error(message.toStdString()) {}
};

[[noreturn]] inline void Fail(const QString& message) {
  throw EBenchFailure(message);
}

// One warm-up run (caches), then the best of runs, in milliseconds.
inline double Best(int runs, const std::function<double()>& once) {
  double best = std::numeric_limits<double>::max();
  for (int run = 0; run <= runs; ++run) {
    const double ms = once();
    if (run > 0) best = std::min(best, ms);
  }
  return best;
}

inline QString WriteScript(const QString& path, const QStringList& statements) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) Fail(QStringLiteral("cannot write ") + path);
  QTextStream out(&file);
  for (const QString& s : statements) out << s << ";\n";
  return path;
}

// The same attachment character set as the program's, so the engine converts the same texts.
inline QStringList IsqlArguments(const QString& script, const QString& archive) {
  return {QStringLiteral("-q"), QStringLiteral("-ch"), QStringLiteral("UTF8"), QStringLiteral("-i"), script, archive};
}

// Runs isql-fb once and answers its milliseconds; stdout goes to the null device unless captured.
// Fails on any error.
inline double RunIsql(const QString& isql, const QStringList& arguments, QByteArray* captured = nullptr) {
  QProcess process;
  if (!captured) process.setStandardOutputFile(QProcess::nullDevice());
  QElapsedTimer timer;
  timer.start();
  process.start(isql, arguments);
  if (!process.waitForFinished(-1)) Fail(QStringLiteral("isql-fb did not run: ") + process.errorString());
  const double ms = double(timer.nsecsElapsed()) / 1e6;
  const QByteArray errors = process.readAllStandardError();
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || !errors.trimmed().isEmpty())
    Fail(QStringLiteral("isql-fb failed (exit %1): %2").arg(process.exitCode()).arg(QString::fromUtf8(errors)));
  if (captured) *captured = process.readAllStandardOutput();
  return ms;
}

}  // namespace bench
