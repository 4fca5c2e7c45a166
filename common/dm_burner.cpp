#include "common/dm_burner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int64_t kSectorBytes = 2048;
constexpr qsizetype kMaxLabelLength = 32;  // ISO 9660 volume id
constexpr int kPollMs = 200;               // how often a silent run still asks the callback about cancel
constexpr int kStopMs = 30000;             // a drive may need a while to abort a write cleanly

// The arguments every run starts with. -no_rc keeps the user's startup files out; FAILURE stops the
// run, and any SORRY still gives a non-zero exit; UPDATE brings the "Writing:" progress lines.
QStringList CommonArguments() {
  return {QStringLiteral("-no_rc"),        QStringLiteral("-abort_on"), QStringLiteral("FAILURE"),
          QStringLiteral("-return_with"),  QStringLiteral("SORRY"),     QStringLiteral("32"),
          QStringLiteral("-report_about"), QStringLiteral("UPDATE")};
}

// A word of xorriso's quoted input, with backslash codes enabled inside double quotes: this carries
// every byte but NUL (quotes, "#", newlines, non-UTF-8 names) and never reads as a command.
QByteArray QuotedWord(const QString& text) {
  QByteArray word = "\"";
  for (const char c : QFile::encodeName(text)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\\') {
      word += "\\\\";
    } else if (byte == '"' || byte < 0x20 || byte == 0x7f) {
      word += "\\x" + QByteArray::number(byte, 16).rightJustified(2, '0');
    } else {
      word += c;
    }
  }
  return word + '"';
}

// Anything under /dev is a drive, an explicit libburn address is taken as given; the rest is an
// image file, written through xorriso's stdio pseudo-drive.
bool IsImageFile(const QString& target) {
  return !target.startsWith(QLatin1String("/dev/")) && !target.startsWith(QLatin1String("stdio:")) &&
         !target.startsWith(QLatin1String("mmc:"));
}

QString DriveAddress(const QString& target) {
  return IsImageFile(target) ? QStringLiteral("stdio:") + QFileInfo(target).absoluteFilePath() : target;
}

// xorriso's problem lines look like "xorriso : FAILURE : text" or "libburn : SORRY : text".
bool IsProblemLine(const QString& line) {
  static const QRegularExpression problem(QStringLiteral("^[\\w-]+ *: (FATAL|FAILURE|SORRY|ABORT) : "));
  return problem.match(line).hasMatch();
}

QString Grouped(double value) {
  QString text = QString::number(value, 'f', 2);
  for (qsizetype i = text.indexOf(QLatin1Char('.')) - 3; i > 0; i -= 3) text.insert(i, QLatin1Char(','));
  return text;
}

QString Attribute(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).simplified() : QString();
}

int PercentOf(std::int64_t part, std::int64_t total) {
  return total > 0 ? static_cast<int>(std::clamp<std::int64_t>(part * 100 / total, 0, 100)) : 0;
}

}  // namespace

QString TdmBurner::VolumeLabel(const QString& mediaName, const QDate& today) {
  const QString name = mediaName.trimmed();
  if (name.isEmpty()) return QStringLiteral("export_") + today.toString(QStringLiteral("yyyyMMdd"));
  QString label;
  for (const char32_t c : name.toUcs4()) {
    const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
                      c == '_' || c == '-' || c == '.';
    label += kept ? QChar(static_cast<char16_t>(c)) : QLatin1Char('_');
  }
  // A cut may leave a blank at the end, which no reader would show.
  return label.left(kMaxLabelLength).trimmed();
}

QString TdmBurner::DiscPath(const QString& file, const QString& exportDirectory) {
  const QString path = QDir::cleanPath(QString(file).replace(QLatin1Char('\\'), QLatin1Char('/')));
  const QString directory = QDir::cleanPath(QString(exportDirectory).replace(QLatin1Char('\\'), QLatin1Char('/')));
  if (!directory.isEmpty()) {
    const QString prefix = directory.endsWith(QLatin1Char('/')) ? directory : directory + QLatin1Char('/');
    if (path.size() > prefix.size() && path.startsWith(prefix, Qt::CaseInsensitive)) return path.mid(prefix.size());
  }
  return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

std::vector<TBurnWriter> TdmBurner::Writers() {
  return WritersUnder(QStringLiteral("/sys"), QStringLiteral("/dev"));
}

std::vector<TBurnWriter> TdmBurner::WritersUnder(const QString& sysRoot, const QString& devRoot) {
  // A drive counts when its device node exists; sysfs only adds what the drive calls itself.
  static const QRegularExpression driveName(QStringLiteral("^sr(\\d+)$"));
  QMap<int, QString> names;  // by number, so that sr2 comes before sr10
  const QStringList entries =
      QDir(devRoot).entryList({QStringLiteral("sr*")}, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
  for (const QString& entry : entries) {
    const QRegularExpressionMatch match = driveName.match(entry);
    if (match.hasMatch()) names.insert(match.captured(1).toInt(), entry);
  }
  std::vector<TBurnWriter> writers;
  for (const QString& name : names) {
    const QString device = QDir(devRoot).filePath(name);
    const QString info = QDir(sysRoot).filePath(QStringLiteral("block/") + name + QStringLiteral("/device/"));
    const QString description =
        QStringList{Attribute(info + QStringLiteral("vendor")), Attribute(info + QStringLiteral("model"))}
            .join(QLatin1Char(' '))
            .trimmed();
    writers.push_back({device, description.isEmpty() ? device : description + QStringLiteral(" (%1)").arg(device)});
  }
  return writers;
}

QString TdmBurner::ProgressText(const TBurnStatus& status) {
  constexpr double kMiB = 1024.0 * 1024.0;
  return QStringLiteral("%1/%2 MB %3%")
      .arg(Grouped(static_cast<double>(status.BytesWritten) / kMiB),
           Grouped(static_cast<double>(status.BytesTotal) / kMiB), QString::number(status.Percent));
}

bool TdmBurner::ReadProgressLine(const QString& line, TBurnStatus* status) {
  // "Image size   : 195520s" (from -print_size) comes before the writing starts.
  static const QRegularExpression imageSize(QStringLiteral("^Image size\\s*:\\s*(\\d+)s"));
  // "xorriso : UPDATE : Writing:   8192s    4.2%   fifo 100%  buf  50%"; past the expected end
  // xorriso gives a size instead of the percentage.
  static const QRegularExpression writing(QStringLiteral("^xorriso : UPDATE : Writing:\\s+(\\d+)s(?:\\s+([\\d.]+)%)?"));
  // "xorriso : UPDATE : Blanking  ( 12.0% done in 3 seconds )", the same for formatting.
  static const QRegularExpression erasing(
      QStringLiteral("^xorriso : UPDATE : (?:Blanking|Formatting)\\s+\\(\\s*([\\d.]+)% done"));

  if (const auto match = imageSize.match(line); match.hasMatch()) {
    status->BytesTotal = match.captured(1).toLongLong() * kSectorBytes;
    return true;
  }
  if (const auto match = writing.match(line); match.hasMatch()) {
    status->Phase = TBurnPhase::Writing;
    status->BytesWritten = match.captured(1).toLongLong() * kSectorBytes;
    if (status->BytesTotal > 0) status->BytesWritten = std::min(status->BytesWritten, status->BytesTotal);
    status->Percent = match.hasCaptured(2)
                          ? std::clamp(static_cast<int>(std::floor(match.captured(2).toDouble())), 0, 100)
                          : PercentOf(status->BytesWritten, status->BytesTotal);
    return true;
  }
  if (const auto match = erasing.match(line); match.hasMatch()) {
    status->Phase = TBurnPhase::Writing;
    status->Percent = std::clamp(static_cast<int>(std::floor(match.captured(1).toDouble())), 0, 100);
    return true;
  }
  // A drive closes track and session after the data; an image file is complete once "produced".
  if (line.startsWith(QLatin1String("xorriso : UPDATE : Closing track/session")) ||
      line.startsWith(QLatin1String("ISO image produced:"))) {
    status->Phase = TBurnPhase::Finalizing;
    if (status->BytesTotal > 0) status->BytesWritten = status->BytesTotal;
    status->Percent = 100;
    return true;
  }
  return false;
}

bool TdmBurner::Fail(TBurnFailure kind, const QString& message, QString* error) {
  failure_ = kind;
  if (error) *error = message;
  return false;
}

bool TdmBurner::Burn(const TBurnJob& job, const TBurnCallback& callback, QString* error) {
  failure_ = TBurnFailure::None;
  if (job.Files.empty()) return Fail(TBurnFailure::Failed, QStringLiteral("There are no files to burn."), error);

  // The file list goes through a file, so the command line stays short however many files there are.
  QTemporaryFile list(QDir(QDir::tempPath()).filePath(QStringLiteral("quillora_burn_XXXXXX.txt")));
  if (!list.open()) {
    return Fail(TBurnFailure::Failed, QStringLiteral("Cannot write the list of files to burn: ") + list.errorString(),
                error);
  }
  for (const TBurnFile& file : job.Files) {
    QString discPath = QString(file.DiscPath).replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (discPath.startsWith(QLatin1Char('/'))) discPath.remove(0, 1);
    if (discPath.isEmpty()) discPath = QFileInfo(file.Source).fileName();
    list.write("-map " + QuotedWord(QFileInfo(file.Source).absoluteFilePath()) + ' ' +
               QuotedWord(QLatin1Char('/') + discPath) + '\n');
  }
  if (!list.flush()) {
    return Fail(TBurnFailure::Failed, QStringLiteral("Cannot write the list of files to burn: ") + list.errorString(),
                error);
  }

  // An image is written beside its final name and renamed when complete: an existing image stays
  // until then, and a cancelled or failed run leaves nothing that looks like a finished one.
  const bool toImage = IsImageFile(job.Target);
  const QString image = toImage ? QFileInfo(job.Target).absoluteFilePath() : QString();
  const QString partial = toImage ? image + QStringLiteral(".part") : QString();
  if (toImage) QFile::remove(partial);

  // Names come as UTF-8 whatever the locale; the list file is quoted as QuotedWord says; Joliet
  // gives Windows readers the full names; -close on finalizes track and disc; -print_size tells the
  // total for the progress before the writing starts.
  QStringList arguments = CommonArguments();
  arguments << QStringLiteral("-local_charset") << QStringLiteral("UTF-8") << QStringLiteral("-backslash_codes")
            << QStringLiteral("in_double_quotes") << QStringLiteral("-outdev")
            << DriveAddress(toImage ? partial : job.Target) << QStringLiteral("-joliet") << QStringLiteral("on")
            << QStringLiteral("-volid") << VolumeLabel(job.Label, QDate::currentDate()) << QStringLiteral("-speed")
            << QStringLiteral("max") << QStringLiteral("-close") << QStringLiteral("on") << QStringLiteral("-dummy")
            << QStringLiteral("off") << QStringLiteral("-options_from_file") << list.fileName()
            << QStringLiteral("-print_size") << QStringLiteral("-commit");

  TBurnStatus status;
  if (!Run(arguments, partial, &status, callback, error)) return false;
  if (toImage) {
    QFile::remove(image);
    if (!QFile::rename(partial, image)) {
      QFile::remove(partial);
      return Fail(TBurnFailure::Failed, QStringLiteral("Cannot create the image file %1").arg(image), error);
    }
  }
  status.Phase = TBurnPhase::Done;
  status.BytesWritten = status.BytesTotal;
  status.Percent = 100;
  if (callback) callback(status);
  return true;
}

bool TdmBurner::Blank(const QString& device, const TBurnCallback& callback, QString* error) {
  failure_ = TBurnFailure::None;
  QStringList arguments = CommonArguments();
  arguments << QStringLiteral("-outdev") << DriveAddress(device) << QStringLiteral("-blank")
            << QStringLiteral("as_needed");
  TBurnStatus status;
  if (!Run(arguments, QString(), &status, callback, error)) return false;
  status.Phase = TBurnPhase::Done;
  status.Percent = 100;
  if (callback) callback(status);
  return true;
}

bool TdmBurner::Run(const QStringList& arguments, const QString& partialFile, TBurnStatus* status,
                    const TBurnCallback& callback, QString* error) {
  const QString name = QFileInfo(program_).fileName();
  QProcess process;
  // One stream keeps xorriso's results (the image size) in order with its messages.
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program_, arguments);
  if (!process.waitForStarted(-1)) {
    return Fail(TBurnFailure::NotStarted, QStringLiteral("Cannot start %1: %2").arg(name, process.errorString()),
                error);
  }

  bool cancel = callback && callback(*status);
  QString problem;  // the first one is the cause; later ones tend to be its consequences
  QByteArray pending;
  const auto readLines = [&](bool all) {
    pending += process.readAll();
    qsizetype end;
    while (!cancel && ((end = pending.indexOf('\n')) >= 0 || (all && !pending.isEmpty()))) {
      if (end < 0) end = pending.size();
      const QString line = QString::fromUtf8(pending.left(end)).trimmed();
      pending.remove(0, end + 1);
      if (problem.isEmpty() && IsProblemLine(line)) problem = line;
      if (ReadProgressLine(line, status) && callback) cancel = callback(*status);
    }
  };
  while (!cancel) {
    const bool finished = process.waitForFinished(kPollMs) || process.state() == QProcess::NotRunning;
    const TBurnStatus before = *status;
    readLines(finished);
    if (finished) break;
    // A silent stretch (adding many files, a slow drive) still lets the caller cancel.
    const bool reported = before.Phase != status->Phase || before.BytesWritten != status->BytesWritten ||
                          before.BytesTotal != status->BytesTotal || before.Percent != status->Percent;
    if (!cancel && !reported && callback) cancel = callback(*status);
  }

  const auto removePartial = [&] {
    if (!partialFile.isEmpty()) QFile::remove(partialFile);
  };
  if (cancel) {
    // A terminated xorriso aborts the write and releases the drive; kill only if it does not end.
    process.terminate();
    if (!process.waitForFinished(kStopMs)) {
      process.kill();
      process.waitForFinished(-1);
    }
    removePartial();
    return Fail(TBurnFailure::Cancelled, QStringLiteral("The burn was cancelled."), error);
  }
  if (process.exitStatus() == QProcess::CrashExit || process.exitCode() != 0) {
    removePartial();
    if (!problem.isEmpty()) return Fail(TBurnFailure::Failed, problem, error);
    return Fail(TBurnFailure::Failed,
                process.exitStatus() == QProcess::CrashExit
                    ? QStringLiteral("%1 stopped unexpectedly").arg(name)
                    : QStringLiteral("%1 ended with exit status %2").arg(name).arg(process.exitCode()),
                error);
  }
  return true;
}
