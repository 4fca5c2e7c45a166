/*
 * Builds the data of a photo drag. It always carries the photo ids, and when Files is set it also
 * offers a list of file URLs, made from the ids only when a receiver first asks for that list.
 */
#include "browse/ui/drag_out_hook.h"

#include "catalogue/foto_ids_mime.h"

#include <QMimeData>
#include <QUrl>

namespace {

const QString kUriList = QStringLiteral("text/uri-list");

class TDragOutMimeData : public QMimeData {
 public:
  TDragOutMimeData(const std::vector<int>& ids, TDragOutHook::TFiles files) : fFiles(std::move(files)) {
    setData(TFotoIdsMime::MimeType, TFotoIdsMime::Encode(ids));
    for (const int id : ids) fIds << id;
  }

  // The URL list is offered before it exists, so receivers see it among the formats from the
  // start.
  bool hasFormat(const QString& mimeType) const override {
    return mimeType == kUriList || QMimeData::hasFormat(mimeType);
  }

  QStringList formats() const override {
    QStringList formats = QMimeData::formats();
    if (!formats.contains(kUriList)) formats << kUriList;
    return formats;
  }

 protected:
  QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
    // fMade makes Files run at most once per drag; later requests read the URLs stored by setUrls.
    if (mimeType == kUriList && !fMade) {
      fMade = true;
      QList<QUrl> urls;
      for (const QString& file : fFiles(fIds)) urls << QUrl::fromLocalFile(file);
      // Kept as the data's own URLs: a receiver that asks again gets the same files.
      const_cast<TDragOutMimeData*>(this)->setUrls(urls);
    }
    return QMimeData::retrieveData(mimeType, type);
  }

 private:
  TDragOutHook::TFiles fFiles;
  QList<int> fIds;
  mutable bool fMade = false;
};

}  // namespace

QMimeData* TDragOutHook::CreateMimeData(const std::vector<int>& fotoIds) {
  // Without a Files callback the drag carries the plain id data only.
  if (!Files) return TFotoIdsMime::Create(fotoIds);
  return new TDragOutMimeData(fotoIds, Files);
}
