/*
 * Picks a folder and a free file name for an edit copy of a photo, copies the bytes there and
 * starts the configured editor on the copy. A caller asks EditCopyFolder first, then EditCopyPath
 * inside that folder, then MakeEditCopy and OpenInEditor, and each step passes on only a path or a
 * flag.
 */
#include "catalogue/edit_copy.h"

#include "common/shell.h"
#include "common/vx_files.h"
#include "common/vx_utils.h"

#include <QDir>
#include <QFileInfo>

QString EditCopyPath(const QString& folder, const QString& batchYear, const QString& batchNumber,
                     const QString& photoNumber, const QString& extension) {
  // A folder without a trailing separator gets "/" so the name is joined to it rather than glued
  // on; an empty folder stays empty and gives a path relative to the working directory.
  QString base = folder;
  if (!base.isEmpty() && !base.endsWith(QLatin1Char('/')) && !base.endsWith(QDir::separator()))
    base += QLatin1Char('/');
  QString suffix = extension;
  // Accepts "jpg" as well as ".jpg"; an empty extension gives a name without one.
  if (!suffix.isEmpty() && !suffix.startsWith(QLatin1Char('.'))) suffix.prepend(QLatin1Char('.'));
  // With copies 1 and 2 already present, folder "D:/p", year "2009", batch "012", photo "7" and
  // ".jpg" give "D:/p/f2009_012_7 copy(3).jpg". The loop has no upper bound.
  for (int n = 1;; ++n) {
    const QString path =
        QStringLiteral("%1f%2_%3_%4 copy(%5)%6").arg(base, batchYear, batchNumber, photoNumber).arg(n).arg(suffix);
    if (!QFileInfo::exists(path)) return path;
  }
}

QString EditCopyFolder(const QString& batchDirectory, const QString& locatedFile,
                       const std::function<QString()>& askFolder,
                       const std::function<bool(const QString&)>& isCdDrive) {
  // The caller's CD test when one is given, else the library's.
  const auto onCd = [&isCdDrive](const QString& path) {
    return isCdDrive ? isCdDrive(path) : vx_files::IsCDDrive(path);
  };
  // A batch folder that is blank, missing or on a CD is passed over for the located file's folder.
  if (vx_utils::IsNotBlank(batchDirectory) && QFileInfo(batchDirectory).isDir() && !onCd(batchDirectory))
    return QDir::cleanPath(batchDirectory);
  if (vx_utils::IsNotBlank(locatedFile)) {
    const QString folder = QFileInfo(locatedFile).absolutePath();
    if (QFileInfo(folder).isDir() && !onCd(folder)) return folder;
  }
  // A missing askFolder or an answer of only blanks counts as a cancel and gives an empty result.
  const QString chosen = askFolder ? askFolder().trimmed() : QString();
  return chosen.isEmpty() ? QString() : QDir::cleanPath(chosen);
}

bool MakeEditCopy(const QString& source, const QString& target, QString* error) {
  const vx_files::TCopyResult result = vx_files::CopyFileContents(source, target);
  // error receives the copy's message whether or not the copy succeeded.
  if (error) *error = result.message;
  return result.ok;
}

bool OpenInEditor(const QString& program, const QStringList& arguments, const QString& file) {
  if (vx_utils::IsBlank(program)) return false;
  return vx_utils::OpenWithParameter(program, QStringList(arguments) << file);
}
