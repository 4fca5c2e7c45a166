#pragma once
// The list of a browse window over its controller's rows: one column per defined column, rows read a
// page at a time as the view scrolls (canFetchMore/fetchMore), sorting through the controller. Rows of
// photos are dragged as photo ids (TFotoIdsMime).
//
//   TBrowseListModel model(controller);
//   view->setModel(&model);
//   model.Reload();  // after the controller refreshed

#include <QAbstractTableModel>
#include <QString>

#include <functional>

class QMimeData;
class TBrowseController;

class TBrowseListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  static constexpr int IdRole = Qt::UserRole;

  explicit TBrowseListModel(TBrowseController& controller, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QStringList mimeTypes() const override;
  // The ids of the rows of indexes, in list order, each once; nullptr unless the rows are photos.
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;
  // Sorts all rows (reading the rest first) on column in order.
  void sort(int column, Qt::SortOrder order) override;
  // A header click: the same column again reverses the direction, another sorts ascending.
  void SortOn(int column);

  // Whether the rows are photos that are dragged as photo ids.
  void SetDragsPhotos(bool on) { fDragsPhotos = on; }
  bool DragsPhotos() const { return fDragsPhotos; }

  // The controller's rows changed wholesale (a refresh, a sort, a removed row).
  void Reload();
  int IdAt(int row) const;
  // The row of the photo or entity with this id; -1 when it is not read (yet).
  int RowOf(int id) const;
  // The error of the last page that failed to read; empty when the rows came.
  QString FetchError() const { return fFetchError; }

 signals:
  // A page could not be read; the rows read so far stay.
  void FetchFailed(const QString& message);

 private:
  void SortWith(const std::function<void()>& sort);

  TBrowseController& fController;
  int fRows = 0;
  int fColumns = 0;
  QString fFetchError;
  bool fDragsPhotos = false;
};
