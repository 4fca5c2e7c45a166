#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

// Writing an export's files to a CD/DVD, or to an ISO image file, through the xorriso program.

// An optical drive of this machine.
struct TBurnWriter {
  QString Device;  // "/dev/sr0"
  QString Name;    // "vendor model (/dev/sr0)", or the device alone when the drive does not say
};

// One file of a burn: where it is on disk and where it goes on the disc ("Album/sub/x.jpg").
struct TBurnFile {
  QString Source;
  QString DiscPath;
};

struct TBurnJob {
  // A drive ("/dev/sr0"), or the path of an ISO image file to write. An existing image file is
  // replaced only when the new one is complete.
  QString Target;
  QString Label;  // the volume id; made acceptable with VolumeLabel
  std::vector<TBurnFile> Files;
};

enum class TBurnPhase { Starting, Writing, Finalizing, Done };

struct TBurnStatus {
  std::int64_t BytesWritten = 0;
  std::int64_t BytesTotal = 0;  // 0 until xorriso has told the image size
  int Percent = 0;
  TBurnPhase Phase = TBurnPhase::Starting;
};

// Called with each new status, and regularly while xorriso is silent; true cancels the burn.
using TBurnCallback = std::function<bool(const TBurnStatus&)>;

// Why the last Burn or Blank failed: the caller words "could not start" differently from a failure
// during the run, and says nothing alarming after a cancel.
enum class TBurnFailure { None, NotStarted, Failed, Cancelled };

class TdmBurner {
 public:
  // The disc label: the media name, or "export_yyyyMMdd" when it is blank. ISO 9660 allows at most
  // 32 characters, so the name is trimmed and cut to 32; everything but ASCII letters, digits,
  // blank, "_", "-" and "." becomes "_" so that every reader shows the same label.
  static QString VolumeLabel(const QString& mediaName, const QDate& today);

  // Where file goes on the disc: its path below exportDirectory ("Album/sub/x.jpg"), the prefix
  // matched ignoring letter case, "/" and "\" both separators; a file outside it goes to the root.
  static QString DiscPath(const QString& file, const QString& exportDirectory);

  // The optical drives of this machine, and the same read from another sysfs and /dev (tests).
  static std::vector<TBurnWriter> Writers();
  static std::vector<TBurnWriter> WritersUnder(const QString& sysRoot, const QString& devRoot);

  // "1,234.50/2,000.00 MB 61%": MiB written and in total, whatever the locale.
  static QString ProgressText(const TBurnStatus& status);

  // Folds one line of xorriso's output into status; false when the line says nothing about it.
  static bool ReadProgressLine(const QString& line, TBurnStatus* status);

  // The xorriso program; a bare name is looked up on PATH.
  void SetProgram(const QString& program) { program_ = program; }
  QString Program() const { return program_; }

  // Writes job's files at the drive's highest speed and closes the medium. Synchronous: run it on a
  // worker thread when a window must stay responsive. On failure false, a one-line error (xorriso's
  // own problem line when it gave one) and Failure() says which kind.
  bool Burn(const TBurnJob& job, const TBurnCallback& callback, QString* error);

  // Erases a rewritable medium when it holds data (a blank one is left alone).
  bool Blank(const QString& device, const TBurnCallback& callback, QString* error);

  TBurnFailure Failure() const { return failure_; }

 private:
  // Runs xorriso to its end, reporting progress into status; partialFile (when not empty) is
  // removed when the run does not succeed.
  bool Run(const QStringList& arguments, const QString& partialFile, TBurnStatus* status, const TBurnCallback& callback,
           QString* error);
  bool Fail(TBurnFailure kind, const QString& message, QString* error);

  QString program_ = QStringLiteral("xorriso");
  TBurnFailure failure_ = TBurnFailure::None;
};
