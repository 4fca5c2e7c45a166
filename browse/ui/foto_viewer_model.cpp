#include "browse/ui/foto_viewer_model.h"

#include "browse/ui/thumbnail_source.h"
#include "catalogue/foto_ids_mime.h"

#include <QMimeData>

TFotoViewerModel::TFotoViewerModel(TThumbnailSource& thumbnails, QObject* parent)
    : QAbstractListModel(parent), fThumbnails(thumbnails) {
  connect(&fThumbnails, &TThumbnailSource::ThumbnailReady, this, &TFotoViewerModel::ThumbnailReady);
}

int TFotoViewerModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(fItems.size());
}

QVariant TFotoViewerModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const TImageItem& item = At(index.row());
  switch (role) {
    case Qt::DisplayRole:
      return item.Caption;
    case Qt::ToolTipRole:
      return fHints ? QVariant(item.Hint.trimmed()) : QVariant();
    case Qt::DecorationRole:
      if (item.ThumbState == TImageItem::TThumbState::Unknown) {
        // Painting asks for it: fetch now, draw the frame meanwhile.
        auto& mutableItem = const_cast<TFotoViewerModel*>(this)->At(index.row());
        QImage cached;
        bool broken = false;
        if (fThumbnails.Cached(item.Id, &cached, &broken)) {
          mutableItem.Thumbnail = cached;
          mutableItem.ThumbState = broken ? TImageItem::TThumbState::Broken : TImageItem::TThumbState::Ready;
        } else {
          mutableItem.ThumbState = TImageItem::TThumbState::Loading;
          fThumbnails.Request({item.Id});
        }
      }
      return item.Thumbnail;
    default:
      return {};
  }
}

Qt::ItemFlags TFotoViewerModel::flags(const QModelIndex& index) const {
  return QAbstractListModel::flags(index) | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

QStringList TFotoViewerModel::mimeTypes() const {
  return {TFotoIdsMime::MimeType};
}

QMimeData* TFotoViewerModel::mimeData(const QModelIndexList& indexes) const {
  std::vector<int> ids;
  for (const QModelIndex& index : indexes)
    if (index.isValid()) ids.push_back(At(index.row()).Id);
  return TFotoIdsMime::Create(ids);
}

int TFotoViewerModel::RowOf(int fotoId) const {
  for (size_t i = 0; i < fItems.size(); ++i)
    if (fItems[i].Id == fotoId) return static_cast<int>(i);
  return -1;
}

QList<int> TFotoViewerModel::Ids() const {
  QList<int> ids;
  for (const auto& item : fItems) ids << item.Id;
  return ids;
}

void TFotoViewerModel::Clear() {
  beginResetModel();
  fItems.clear();
  endResetModel();
}

void TFotoViewerModel::Append(TImageItem item) {
  if (!fItems.empty()) {
    TImageItem& previous = fItems.back();
    item.SequenceMark = ShotMark(previous, item);
    previous.SequenceStart = item.SequenceMark != 0 && previous.SequenceMark != item.SequenceMark;
  }
  const int row = rowCount();
  beginInsertRows({}, row, row);
  fItems.push_back(std::move(item));
  endInsertRows();
}

void TFotoViewerModel::Remove(int fotoId) {
  const int row = RowOf(fotoId);
  if (row < 0) return;
  beginRemoveRows({}, row, row);
  fItems.erase(fItems.begin() + row);
  endRemoveRows();
}

void TFotoViewerModel::Changed(int fotoId, bool thumbnailToo) {
  const int row = RowOf(fotoId);
  if (thumbnailToo) {
    fThumbnails.Forget(fotoId);
    if (row >= 0) At(row).ThumbState = TImageItem::TThumbState::Unknown;
  }
  if (row >= 0) emit dataChanged(index(row), index(row));
}

void TFotoViewerModel::ThumbnailReady(int fotoId, const QImage& image, bool broken) {
  const int row = RowOf(fotoId);
  if (row < 0) return;
  TImageItem& item = At(row);
  item.Thumbnail = image;
  item.ThumbState = broken ? TImageItem::TThumbState::Broken : TImageItem::TThumbState::Ready;
  emit dataChanged(index(row), index(row), {Qt::DecorationRole});
}
