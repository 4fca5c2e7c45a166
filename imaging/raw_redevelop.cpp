#include "imaging/raw_redevelop.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString WithoutExtension(const QString& path) {
  const QFileInfo info(path);
  return info.dir().filePath(info.completeBaseName());
}

}  // namespace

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
