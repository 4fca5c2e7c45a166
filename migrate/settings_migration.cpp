#include "migrate/settings_migration.h"

#include "common/log.h"
#include "common/vx_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace quill::migrate {

namespace {

const QString kWhere = QStringLiteral("Transora");
const QString kNewName = QStringLiteral("Quillora 4");
const QString kOldName = QStringLiteral("Quillora 3");
constexpr qint64 kChunkSize = 1 << 16;

// The reason a copy failed, empty when it did not.
QString CopyBytes(const QString& source, const QString& target) {
  // Unbuffered: read() then reports errors as -1 instead of a short buffer, and ends at the real
  // end of the data rather than at the size the file system claims.
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return in.errorString();
  QSaveFile out(target);
  if (!out.open(QIODevice::WriteOnly)) return out.errorString();
  QByteArray chunk(kChunkSize, Qt::Uninitialized);
  for (;;) {
    const qint64 n = in.read(chunk.data(), chunk.size());
    if (n < 0) return in.errorString();  // out is discarded when it goes out of scope uncommitted
    if (n == 0) break;
    if (out.write(chunk.constData(), n) != n) return out.errorString();
  }
  if (!out.commit()) return out.errorString();
  return {};
}

}  // namespace

QString OldProgramFolder(const QString& programFolder) {
  QString folder = programFolder;
  const qsizetype at = folder.indexOf(kNewName, 0, Qt::CaseInsensitive);
  if (at >= 0) folder.replace(at, kNewName.size(), kOldName);
  return folder;
}

TMigrationPaths MigrationPaths(const QString& programFolder) {
  return {QDir(OldProgramFolder(programFolder)).filePath(kSourceFileName),
          QDir(programFolder).filePath(kTargetFileName)};
}

QString CopySettingsFile(const QString& source, const QString& target) {
  const QString reason = CopyBytes(source, target);
  if (reason.isEmpty()) return {};
  return QStringLiteral("Copy (%1 to %2) failed:\n%3").arg(source, target, reason);
}

TMigrationResult MigrateSettings(const QString& programFolder) {
  const TMigrationPaths paths = MigrationPaths(programFolder);
  if (!vx_files::FileExists(paths.source)) {
    Log(kWhere, QStringLiteral("nothing to copy (%1 not found)").arg(paths.source));
    return {};
  }
  // Anything already at the target (a file, a folder, a link) is the user's and stays as it is.
  const QFileInfo target(paths.target);
  if (target.exists() || target.isSymLink()) {
    Log(kWhere, QStringLiteral("nothing to copy (%1 exists)").arg(paths.target));
    return {};
  }
  const QString message = CopySettingsFile(paths.source, paths.target);
  if (!message.isEmpty()) {
    Log(kWhere, "Error: " + message);
    return {TMigrationOutcome::Failed, message};
  }
  Log(kWhere, QStringLiteral("copied %1 to %2").arg(paths.source, paths.target));
  return {TMigrationOutcome::Copied, {}};
}

TMigrationResult RunTransora(const QString& programFolder, const QString& logFolder) {
  const TLogSession session(TLog::Mode::Appending, logFolder);
  Log(kWhere, QStringLiteral("start"));
  return MigrateSettings(programFolder);
}

}  // namespace quill::migrate
