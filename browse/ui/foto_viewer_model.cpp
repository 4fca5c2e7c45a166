/*
 * Lists the viewer's photos and fetches each thumbnail only when the view paints it. A
 * DecorationRole call takes the item's own thumbnail or the loader's cache. Failing both, it marks
 * the item Loading and queues its id in fWanted, and a zero-interval timer sends every id queued
 * in that paint to the loader in one RequestWanted call. The loader answers through
 * ThumbnailReady, which records Ready or Broken and redraws the row. When the loader goes Idle,
 * items still Loading but no longer queued drop back to Unknown, so their next paint asks again.
 */
#include "browse/ui/foto_viewer_model.h"

#include "browse/thumbnail_loader.h"
#include "browse/ui/drag_out_hook.h"
#include "catalogue/foto_ids_mime.h"
#include "common/log.h"

#include <QMimeData>

#include <exception>

TFotoViewerModel::TFotoViewerModel(TThumbnailLoader& thumbnails, QObject* parent)
    : QAbstractListModel(parent), fThumbnails(thumbnails) {
  // Single-shot with zero interval: it fires once control returns to the event loop, after the
  // paint that queued the ids, so a whole paint becomes one request.
  fRequestTimer.setSingleShot(true);
  fRequestTimer.setInterval(0);
  connect(&fRequestTimer, &QTimer::timeout, this, &TFotoViewerModel::RequestWanted);
  connect(&fThumbnails, &TThumbnailLoader::ThumbnailReady, this, &TFotoViewerModel::ThumbnailReady);
  connect(&fThumbnails, &TThumbnailLoader::Idle, this, &TFotoViewerModel::LoaderIdle);
}

int TFotoViewerModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(fItems.size());
}

void TFotoViewerModel::SetState(TImageItem& item, const QImage& image, const QString& problem) const {
  item.ThumbProblem = problem;
  // The image alone decides the state: a null image is Broken and any other is Ready, even when a
  // problem text comes with it.
  item.ThumbState = image.isNull() ? TImageItem::TThumbState::Broken : TImageItem::TThumbState::Ready;
}

QVariant TFotoViewerModel::data(const QModelIndex& index, int role) const {
  // rowCount() is called with an invalid parent here, so it returns the full item count.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  // data is const but writes the item's thumbnail state, which is why fItems is mutable.
  TImageItem& item = fItems[size_t(index.row())];
  switch (role) {
    case Qt::DisplayRole:
      return item.Caption;
    case Qt::ToolTipRole: {
      if (!fHints) return {};
      QString hint = item.Hint.trimmed();
      // Hint "Beach" with problem "cannot decode" gives "Beach\ncannot decode"; with an empty hint
      // only the problem shows, with no leading newline.
      if (!item.ThumbProblem.isEmpty()) hint += (hint.isEmpty() ? QString() : QStringLiteral("\n")) + item.ThumbProblem;
      return hint;
    }
    case Qt::DecorationRole: {
      if (!item.Thumbnail.isNull()) return item.Thumbnail;
      TThumbnail cached;
      if (fThumbnails.Cached(item.Id, &cached)) {
        SetState(item, cached.Image, cached.Problem);
        return cached.Image;
      }
      // Not read yet, or dropped from the cache since: ask (once) and draw the empty frame meanwhile.
      if (item.ThumbState != TImageItem::TThumbState::Loading) {
        item.ThumbState = TImageItem::TThumbState::Loading;
        fWanted << item.Id;
        if (!fRequestTimer.isActive()) fRequestTimer.start();
      }
      return QImage();
    }
    default:
      return {};
  }
}

Qt::ItemFlags TFotoViewerModel::flags(const QModelIndex& index) const {
  return QAbstractListModel::flags(index) | Qt::ItemIsDragEnabled;
}

QStringList TFotoViewerModel::mimeTypes() const {
  return {TFotoIdsMime::MimeType};
}

QMimeData* TFotoViewerModel::mimeData(const QModelIndexList& indexes) const {
  std::vector<int> ids;
  // Invalid indexes are skipped and the ids keep the order the view passes them in.
  for (const QModelIndex& index : indexes)
    if (index.isValid()) ids.push_back(At(index.row()).Id);
  return TDragOutHook::CreateMimeData(ids);
}

int TFotoViewerModel::RowOf(int fotoId) const {
  // Linear scan that returns the first match; RequestWanted, ThumbnailReady and LoaderIdle each
  // call it per id.
  for (size_t i = 0; i < fItems.size(); ++i)
    if (fItems[i].Id == fotoId) return static_cast<int>(i);
  return -1;
}

QList<int> TFotoViewerModel::Ids() const {
  QList<int> ids;
  for (const auto& item : fItems) ids << item.Id;
  return ids;
}

QImage TFotoViewerModel::Thumbnail(int row) const {
  if (row < 0 || row >= rowCount()) return {};
  const TImageItem& item = At(row);
  if (!item.Thumbnail.isNull()) return item.Thumbnail;
  TThumbnail cached;
  return fThumbnails.Cached(item.Id, &cached) ? cached.Image : QImage();
}

void TFotoViewerModel::RequestWanted() {
  QList<int> ids;
  // Ids are deduplicated, and ids whose row is gone by the time the timer fires are dropped.
  // Example: queued [5, 7, 5, 9] with 9 removed sends [5, 7].
  for (int id : std::as_const(fWanted))
    if (!ids.contains(id) && RowOf(id) >= 0) ids << id;
  // Cleared before the request, so ids queued from now on start a new batch.
  fWanted.clear();
  if (ids.isEmpty()) return;
  try {
    fThumbnails.Request(ids);
  } catch (const std::exception& e) {
    // The blobs cannot be read: the cells stay empty and say why.
    const QString problem = QString::fromUtf8(e.what());
    Log(QStringLiteral("TFotoViewerModel.RequestWanted"), QStringLiteral("Error: ") + problem);
    // Each id here was listed when it was filtered. SetState with a null image marks it Broken and
    // gives its tooltip the error, and dataChanged redraws it.
    for (int id : ids) {
      const int row = RowOf(id);
      SetState(At(row), QImage(), problem);
      emit dataChanged(index(row), index(row));
    }
  }
}

void TFotoViewerModel::Clear() {
  beginResetModel();
  fItems.clear();
  fWanted.clear();
  // Cancelled reads never deliver, and ThumbnailReady would ignore them anyway because no row is
  // listed.
  fThumbnails.Cancel();
  endResetModel();
}

void TFotoViewerModel::Append(TImageItem item) {
  if (!fItems.empty()) {
    TImageItem& previous = fItems.back();
    // Only the new last item gets a mark, against the item before it. The previous item is flagged
    // as a sequence start when the new mark is nonzero and differs from the previous mark: marks 0
    // then 3 set it, 3 then 3 do not.
    item.SequenceMark = ShotMark(previous, item);
    previous.SequenceStart = item.SequenceMark != 0 && previous.SequenceMark != item.SequenceMark;
  }
  const int row = rowCount();
  beginInsertRows({}, row, row);
  fItems.push_back(std::move(item));
  endInsertRows();
}

// fWanted and the loader are left alone: RequestWanted drops ids that are no longer listed, and
// ThumbnailReady ignores them.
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
    // The old one, cached or on its way, is never shown again; the new one is read when painted.
    fThumbnails.Forget(fotoId);
    if (row >= 0) {
      TImageItem& item = At(row);
      item.Thumbnail = QImage();
      item.ThumbProblem.clear();
      // Unknown rather than Loading, so the next paint queues a new read.
      item.ThumbState = TImageItem::TThumbState::Unknown;
    }
  }
  if (row >= 0) emit dataChanged(index(row), index(row));
}

void TFotoViewerModel::ThumbnailReady(int fotoId, const QImage& image, const QString& problem) {
  const int row = RowOf(fotoId);
  if (row < 0) return;
  SetState(At(row), image, problem);
  // The tooltip role is included because the problem text may have changed.
  emit dataChanged(index(row), index(row), {Qt::DecorationRole, Qt::ToolTipRole});
}

void TFotoViewerModel::LoaderIdle() {
  // Reads dropped by a cancel never arrive: those items ask again when they are painted next.
  for (size_t i = 0; i < fItems.size(); ++i) {
    TImageItem& item = fItems[i];
    // Ids still in fWanted are skipped because the pending timer will request them.
    if (item.ThumbState != TImageItem::TThumbState::Loading || fWanted.contains(item.Id)) continue;
    item.ThumbState = TImageItem::TThumbState::Unknown;
    emit dataChanged(index(int(i)), index(int(i)), {Qt::DecorationRole});
  }
}
