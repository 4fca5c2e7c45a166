#include "presentation/slide_picture.h"

#include <QFileInfo>
#include <QImageReader>

QSize FitSize(const QSize& size, const QSize& target) {
  if (size.isEmpty() || target.isEmpty()) return {};
  return size.scaled(target, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QImage LoadSlidePicture(const QString& file, const QSize& target, QString* error) {
  QImageReader reader(file);
  const QSize full = reader.size();
  if (!reader.canRead() || !full.isValid()) {
    if (error) *error = reader.errorString();
    return {};
  }
  const QSize fitted = FitSize(full, target);
  if (fitted.isValid()) reader.setScaledSize(fitted);
  // Below 50 Qt's JPEG reader takes the fast integer DCT and scales the rest nearest-neighbour,
  // as the show draws its pictures anyway.
  reader.setQuality(25);
  QImage picture = reader.read();
  if (picture.isNull() && error) *error = reader.errorString();
  return picture;
}

QString SlideCaption(const QString& file, bool withExtension) {
  const QFileInfo info(file);
  return withExtension ? info.fileName() : info.completeBaseName();
}
