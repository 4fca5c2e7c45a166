#pragma once
// The viewer's thumbnails as a list model. Thumbnails are asked for only when the view paints an
// item, so only visible items are fetched and decoded; they arrive later from the thumbnail source.

#include "browse/ui/image_item.h"

#include <QAbstractListModel>

#include <vector>

class TThumbnailSource;

class TFotoViewerModel : public QAbstractListModel {
  Q_OBJECT
 public:
  explicit TFotoViewerModel(TThumbnailSource& thumbnails, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;

  const TImageItem& At(int row) const { return fItems.at(static_cast<size_t>(row)); }
  TImageItem& At(int row) { return fItems.at(static_cast<size_t>(row)); }
  int RowOf(int fotoId) const;  // -1 when not listed
  QList<int> Ids() const;

  void Clear();
  // Appends, computing the item's shot mark against the last item.
  void Append(TImageItem item);
  void Remove(int fotoId);
  // The item changed (its row or its thumbnail): redraws it and reads the thumbnail again.
  void Changed(int fotoId, bool thumbnailToo);

  void SetHints(bool on) { fHints = on; }
  bool Hints() const { return fHints; }

 private:
  void ThumbnailReady(int fotoId, const QImage& image, bool broken);

  TThumbnailSource& fThumbnails;
  std::vector<TImageItem> fItems;
  bool fHints = true;
};
