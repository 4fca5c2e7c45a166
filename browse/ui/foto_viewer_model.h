#pragma once
// The viewer's thumbnails as a list model. A thumbnail is asked for only when the view paints its
// item, so only visible items are read and decoded (by the browse thumbnail loader, off the
// user-interface thread); the requests of one paint go out together. The decoded pictures stay in the
// loader's bounded cache, not in the items, so a long list costs no more memory than the cache.

#include "browse/image_item.h"

#include <QAbstractListModel>
#include <QList>
#include <QTimer>

#include <vector>

class TThumbnailLoader;

class TFotoViewerModel : public QAbstractListModel {
  Q_OBJECT
 public:
  explicit TFotoViewerModel(TThumbnailLoader& thumbnails, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  // DecorationRole: the thumbnail (null while it is on its way or cannot be shown); asking starts the
  // read. ToolTipRole: the hint, with the reason a thumbnail cannot be shown.
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  // The list takes no drops through the model: the viewer judges drops of catalogue values itself,
  // and its own thumbnails are never dropped back in.
  bool canDropMimeData(const QMimeData*, Qt::DropAction, int, int, const QModelIndex&) const override { return false; }

  const TImageItem& At(int row) const { return fItems.at(static_cast<size_t>(row)); }
  TImageItem& At(int row) { return fItems.at(static_cast<size_t>(row)); }
  int RowOf(int fotoId) const;  // -1 when not listed
  QList<int> Ids() const;
  // The row's thumbnail as far as it is known (made by the import, or cached); never starts a read.
  QImage Thumbnail(int row) const;

  // Empties the list; thumbnail reads not yet started are dropped.
  void Clear();
  // Appends, computing the item's shot mark against the last item.
  void Append(TImageItem item);
  void Remove(int fotoId);
  // The item changed (its row or its thumbnail): redraws it and, for a new thumbnail, reads it again.
  void Changed(int fotoId, bool thumbnailToo);

  void SetHints(bool on) { fHints = on; }
  bool Hints() const { return fHints; }

 private:
  void RequestWanted();
  void ThumbnailReady(int fotoId, const QImage& image, const QString& problem);
  void LoaderIdle();
  void SetState(TImageItem& item, const QImage& image, const QString& problem) const;

  TThumbnailLoader& fThumbnails;
  mutable std::vector<TImageItem> fItems;  // the thumbnail state follows what painting asked for
  mutable QList<int> fWanted;              // asked for by this paint, read together
  mutable QTimer fRequestTimer;
  bool fHints = true;
};
