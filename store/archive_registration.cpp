/*
 * Validates and registers archives. A new one is a template copy placed at NewArchivePath, and an
 * existing one is first connected through TdmMain. Either way, TArchiveList::Add records it and
 * makes it current only after the file work or the connection has succeeded. The Check functions
 * return the text to show the user, empty when the archive is acceptable, and the creating
 * functions run them again and throw that text as EArchiveError.
 */
#include "store/archive_registration.h"

#include "common/log.h"
#include "common/program_folder.h"
#include "store/archive_factory.h"
#include "store/archive_list.h"
#include "store/dm_main.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace quill::store {

namespace {
const QString kWhere = QStringLiteral("NewArchive");

bool IsLocalServer(const QString& server) {
  // Blank or whitespace-only server names count as local, as does "localhost" in any letter case.
  return server.trimmed().isEmpty() || server.trimmed().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0;
}
}  // namespace

QString DefaultArchiveFolder() {
  return QDir(ProgramFolder()).filePath(QStringLiteral("data"));
}

QString NewArchivePath(const QString& folder, const QString& name) {
  QString path = folder;
  if (!path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('\\'))) path += QLatin1Char('/');
  // Example: folder "C:/data" and name " Fam " give "C:/data/Fam.adb"; a folder already ending in
  // either slash gets no second one.
  return path + name.trimmed() + QStringLiteral(".adb");
}

QString CheckNewArchive(const TArchiveList& archives, const QString& name, const QString& folder) {
  if (name.trimmed().isEmpty()) return QStringLiteral("Archive name is required");
  if (folder.trimmed().isEmpty()) return QStringLiteral("Database directory is required");
  // The name becomes a file name: it must not reach into other folders.
  if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.trimmed() == QLatin1String("..") ||
      name.trimmed() == QLatin1String("."))
    return QStringLiteral("Archive name may not contain \"/\" or \"\\\"");
  const QString path = NewArchivePath(folder, name);
  // The registry check is exact, so the same path in other letter case passes here; CopyTemplate
  // still refuses a file that exists.
  if (archives.PathRegistered(path))
    return QStringLiteral("Archive: %1 does already exist!\nPlease choose another name or directory.").arg(path);
  return {};
}

TArchiveObj* CreateEmptyArchive(TArchiveList& archives, const QString& name, const QString& folder,
                                const QString& templatePath) {
  if (const QString problem = CheckNewArchive(archives, name, folder); !problem.isEmpty()) throw EArchiveError(problem);
  const QString path = NewArchivePath(folder, name);
  Log(kWhere, QStringLiteral("Create archive"));
  try {
    CopyTemplate(templatePath, path);  // creates the folder; never overwrites
  } catch (const std::exception& e) {
    const QString message = QStringLiteral("Creation of Archive Database failed:\n%1").arg(QString::fromUtf8(e.what()));
    Log(kWhere, QStringLiteral("Error: ") + message);
    throw EArchiveError(message);
  }
  Log(kWhere, QStringLiteral("New archive created"));
  return archives.Add(QStringLiteral("localhost"), name.trimmed(), path);
}

QString ServerLocalPath(const QString& server, const QString& path) {
  const QString s = server.trimmed();
  if (s.isEmpty()) return path;
  for (const QChar slash : {QLatin1Char('\\'), QLatin1Char('/')}) {
    const QString prefix = QString(2, slash) + s + slash;
    if (path.startsWith(prefix, Qt::CaseInsensitive)) return path.mid(prefix.size());
  }
  return path;
}

QString CheckExistingArchive(const QString& server, const QString& path) {
  if (path.trimmed().isEmpty()) return QStringLiteral("Existing archive is required");
  if (server.trimmed().isEmpty()) return QStringLiteral("Server name is required");
  // Only a local archive's file can be checked here; a remote path is left to the connection.
  if (IsLocalServer(server) && !QFileInfo::exists(path)) return QStringLiteral("Existing archive not found");
  return {};
}

TArchiveObj* AddExistingArchive(TArchiveList& archives, TdmMain& dm, const QString& server, const QString& path) {
  const QString serverName = IsLocalServer(server) ? QStringLiteral("localhost") : server.trimmed();
  const QString dbPath = IsLocalServer(server) ? QFileInfo(path).absoluteFilePath() : ServerLocalPath(serverName, path);
  // serverName is never empty at this point, so the server-name check in CheckExistingArchive
  // cannot fail for this caller.
  if (const QString problem = CheckExistingArchive(serverName, dbPath); !problem.isEmpty())
    throw EArchiveError(problem);
  Log(kWhere, QStringLiteral("Connect"));
  try {
    dm.Connect(dbPath, serverName);
  } catch (const std::exception& e) {
    Log(kWhere, QStringLiteral("Connection failed"));
    throw EArchiveError(QStringLiteral("Connection failed\n%1").arg(QString::fromUtf8(e.what())));
  }
  Log(kWhere, QStringLiteral("Connected"));
  Log(kWhere, QStringLiteral("Archive added"));
  // The file name, as the server would write it too.
  QString name = dbPath.section(QRegularExpression(QStringLiteral("[/\\\\]")), -1);
  // Example: dir\x.adb gives x.adb, and completeBaseName then gives x.
  name = QFileInfo(name).completeBaseName();
  return archives.Add(serverName, name, dbPath);
}

}  // namespace quill::store
