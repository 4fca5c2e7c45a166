#include "imaging/raw_redevelop.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString WithoutExtension(const QString& path) {
  const QFileInfo info(path);
  return info.dir().filePath(info.completeBaseName());
}

}  // namespace

QString NextCopyFileName(const QString& rawPath, const QString& jaar, const QString& volgnr, const QString& fotonr) {
  // The folder with its separator, so the name is formatted as one text.
  QString folder = QFileInfo(rawPath).path();
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  for (int n = 1;; ++n) {
    const QString name = QString::asprintf("%sf%s_%s_%s copy(%d)%s", qUtf8Printable(folder), qUtf8Printable(jaar),
                                           qUtf8Printable(volgnr), qUtf8Printable(fotonr), n, ".jpg");
    if (!QFileInfo::exists(name)) return name;
  }
}

QList<int> HdrSteps(int count, int stops) {
  const int start = count == 3 && stops == 1 ? -1 : -2;
  QList<int> steps;
  for (int i = 0; i < count; ++i) steps << start + i * stops;
  return steps;
}

QString HdrImageFileName(const QString& rawPath, int step) {
  return QString::asprintf("%s_hdr_%d.jpg", qUtf8Printable(WithoutExtension(rawPath)), step);
}

QString HdrResultFileName(const QString& rawPath) {
  return QString::asprintf("%s_hdr_.jpg", qUtf8Printable(WithoutExtension(rawPath)));
}
