#pragma once
// The log of a wizard's final page: what the run reported, time-stamped, as the user sees it and
// can save it. Not the program's trace (common/log.h): this one belongs to one run and one window.

#include <QString>
#include <QStringList>
#include <QTime>

#include <functional>

class TWizardLog {
 public:
  // Tests fix the time column; the default is the current local time.
  using Clock = std::function<QTime()>;

  explicit TWizardLog(Clock clock = {});

  // Adds "<time> - <message>". A message equal to the previous one adds nothing: a run that reports
  // the same state on every item would otherwise drown the log. Answers the line added, or an empty
  // string when nothing was added (also for an empty message).
  QString Add(const QString& message);

  QStringList Lines() const { return fLines; }
  bool IsEmpty() const { return fLines.isEmpty(); }
  void Clear();

  // Writes the lines to path, replacing the file: rich text when the name ends in ".rtf" (the print
  // wizard saves its log that way), else plain UTF-8 text. Answers false with the reason in error.
  bool SaveToFile(const QString& path, QString* error = nullptr) const;

  // The lines as a minimal RTF document: one paragraph per line, non-ASCII as \u escapes.
  static QByteArray RtfDocument(const QStringList& lines);

 private:
  Clock fClock;
  QStringList fLines;
  QString fLastMessage;
};
