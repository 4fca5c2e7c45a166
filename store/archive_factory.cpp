/*
 * Creates archive database files in two ways: BuildArchive builds one from the base schema and
 * data statements and then lets TdmMain connect to it, and CopyTemplate duplicates an existing
 * template file. Both refuse an existing target and create the target's folder first. Failures
 * surface as EDatabaseError.
 */
#include "store/archive_factory.h"

#include "common/log.h"
#include "store/base_schema.h"
#include "store/dm_main.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quill::store {

void BuildArchive(const QString& path, const TDbCredentials& credentials) {
  // The existence check comes before the try block, so the cleanup below can only delete a file
  // this call created.
  if (QFileInfo::exists(path)) throw EDatabaseError(QStringLiteral("File already exists: %1").arg(path));
  const QString dir = QFileInfo(path).absolutePath();
  if (!QDir().mkpath(dir)) throw EDatabaseError(QStringLiteral("Cannot create folder %1").arg(dir));
  try {
    {
      // The inner block ends db's lifetime before TdmMain opens the same file.
      TFbDatabase db;
      db.Create(path, credentials);
      for (const QString& statement : BaseSchemaStatements()) db.Execute(statement);
      for (const QString& statement : BaseSchemaData()) db.Execute(statement);
    }
    TdmMain dm(credentials);
    QString problem;
    // Messages TdmMain would show are captured instead of shown; only the last one is kept, and it
    // becomes the error text.
    dm.Callbacks().ShowMessage = [&problem](const QString& text) { problem = text; };
    dm.Connect(path);
    const QString version = dm.DbVersion();
    dm.Disconnect();
    if (!problem.isEmpty()) throw EDatabaseError(problem);
    if (version != QLatin1String(TdmMain::CurrentVersion))
      throw EDatabaseError(QStringLiteral("Archive ended at version \"%1\"").arg(version));
  } catch (...) {
    // Any failure, including the message and version checks after Disconnect, deletes the partly
    // built file before the exception goes on.
    QFile::remove(path);
    throw;
  }
  Log(QStringLiteral("BuildArchive"), path);
}

void CopyTemplate(const QString& templatePath, const QString& targetPath) {
  if (!QFileInfo::exists(templatePath)) throw EDatabaseError(QStringLiteral("Template %1 not found").arg(templatePath));
  if (QFileInfo::exists(targetPath)) throw EDatabaseError(QStringLiteral("File %1 already exists").arg(targetPath));
  const QString dir = QFileInfo(targetPath).absolutePath();
  if (!QDir().mkpath(dir)) throw EDatabaseError(QStringLiteral("Cannot create folder %1").arg(dir));
  QFile source(templatePath);
  if (!source.copy(targetPath))
    throw EDatabaseError(
        QStringLiteral("Copy (%1 to %2) failed:\n%3").arg(templatePath, targetPath, source.errorString()));
  // The template may be read-only where it is installed; the archive must not be.
  QFile::setPermissions(targetPath, QFile::permissions(targetPath) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
}

}  // namespace quill::store
