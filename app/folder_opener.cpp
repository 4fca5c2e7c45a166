/*
 * Decides which folder to open for a path that may not exist, asking through the given callback
 * only when the path is missing.
 */
#include "app/folder_opener.h"

#include "common/log.h"

#include <QDir>
#include <QFileInfo>

QString TFolderOpener::Question(const QString& folder) {
  return QStringLiteral("Directory [%1] not found. \nCreate directory now?").arg(folder);
}

QString TFolderOpener::Resolve(const QString& folder, const TAsk& ask, const QString& fallback) {
  if (folder.trimmed().isEmpty()) return {};
  if (QFileInfo(folder).isDir()) return folder;
  // With no ask callback, a missing folder is treated like Cancel and opens nothing.
  switch (ask ? ask(Question(folder)) : TFolderAnswer::Cancel) {
    case TFolderAnswer::Yes:
      // mkpath also creates missing parent folders. It returns false when creation fails, which is
      // logged and opens nothing.
      if (QDir().mkpath(folder)) return folder;
      Log(QStringLiteral("TFolderOpener.Resolve"), QStringLiteral("Error: cannot create ") + folder);
      return {};
    case TFolderAnswer::No:
      return fallback;
    case TFolderAnswer::Cancel:
      return {};
  }
  return {};
}
