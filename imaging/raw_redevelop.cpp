/*
 * Computes the exposure steps of the pseudo-HDR images and names each step's JPEG and the HDR
 * result beside the RAW file.
 */
#include "imaging/raw_redevelop.h"

#include "common/vx_files.h"

QList<int> HdrSteps(int count, int stops) {
  // Only three images one stop apart start at -1; any other count starts at -2, so 4 at 1 stop
  // gives -2 -1 0 1, not centred on 0.
  const int start = count == 3 && stops == 1 ? -1 : -2;
  QList<int> steps;
  for (int i = 0; i < count; ++i) steps << start + i * stops;
  return steps;
}

QString HdrImageFileName(const QString& rawPath, int step) {
  return QString::asprintf("%s_hdr_%d.jpg", qUtf8Printable(vx_files::WithoutExtension(rawPath)), step);
}

QString HdrResultFileName(const QString& rawPath) {
  return QString::asprintf("%s_hdr_.jpg", qUtf8Printable(vx_files::WithoutExtension(rawPath)));
}
