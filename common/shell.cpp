/*
 * Hands programs, folders, documents and terminals to the desktop through detached processes and
 * the desktop URL handler, returning whether the start succeeded.
 */
#include "common/shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QUrl>

namespace vx_utils {

bool OpenWithParameter(const QString& program, const QStringList& arguments) {
  return QProcess::startDetached(program, arguments);
}

bool ExploreFolder(const QString& folder) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QDir(folder).absolutePath()));
}

bool OpenDocument(const QString& pathOrUrl) {
  // Relative paths resolve against the current folder, and text without a scheme counts as a local
  // file.
  const QUrl url = QUrl::fromUserInput(pathOrUrl, QDir::currentPath(), QUrl::AssumeLocalFile);
  return url.isValid() && QDesktopServices::openUrl(url);
}

bool OpenCommandPrompt(const QString& folder, const QString& terminal) {
  return QProcess::startDetached(terminal, {}, folder.isEmpty() ? QDir::currentPath() : folder);
}

}  // namespace vx_utils
