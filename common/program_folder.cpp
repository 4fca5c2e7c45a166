/*
 * Finds the program folder through a chain of fallbacks and builds paths on it; ProgramFile and
 * WritableProgramFolder both call ProgramFolder, so the environment override reaches them too.
 */
#include "common/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString ProgramFolder() {
  const QString home = qEnvironmentVariable("QUILLORA_HOME");
  if (!home.isEmpty()) return QDir::cleanPath(QDir(home).absolutePath());
  if (QCoreApplication::instance()) return QDir::cleanPath(QCoreApplication::applicationDirPath());
  // Before (or without) an application object, e.g. while static objects are set up.
  const QFileInfo self(QStringLiteral("/proc/self/exe"));
  // The link is resolved to the executable itself, whose folder is taken; without it, the current
  // folder is the last resort.
  if (self.exists()) return QFileInfo(self.canonicalFilePath()).absolutePath();
  return QDir::currentPath();
}

QString ProgramFile(const QString& name) {
  return QDir(ProgramFolder()).filePath(name);
}

QString WritableProgramFolder() {
  const QString folder = ProgramFolder();
  if (QFileInfo(folder).isWritable()) return folder;
  const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  QDir().mkpath(config);
  return QDir::cleanPath(config);
}
