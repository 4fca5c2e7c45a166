/*
 * Presents the controller's rows to a Qt view. fRows counts only the rows the view has been told
 * about through an insert or a reset, and every accessor checks rows against it, so rows the
 * controller has read but not yet announced stay hidden. fetchMore and SortWith catch read errors,
 * close the statement and report them through FetchFailed. fColumns changes only in Reload, so
 * Reload must follow any change to the controller's columns before they show.
 */
#include "browse/ui/browse_list_model.h"

#include "browse/browse_controller.h"
#include "catalogue/foto_ids_mime.h"

#include <QMimeData>

#include <set>

TBrowseListModel::TBrowseListModel(TBrowseController& controller, QObject* parent)
    : QAbstractTableModel(parent), fController(controller) {}

int TBrowseListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : fRows;
}

int TBrowseListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : fColumns;
}

QVariant TBrowseListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= fRows) return {};
  // Safe to index: fRows is only ever copied from the controller's count.
  const TBrowseRow& row = fController.Rows().Rows()[index.row()];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
      if (index.column() < row.Texts.size()) return row.Texts[index.column()];
      // A row with fewer texts than columns shows its item caption in column 0 and a blank in the
      // others.
      return index.column() == 0 ? row.Item.Caption : QString();
    case Qt::TextAlignmentRole:
      if (index.column() < int(fController.Rows().Columns().size()))
        return QVariant::fromValue(fController.Rows().Columns()[index.column()].Alignment | Qt::AlignVCenter);
      return {};
    case IdRole:
      return row.Item.Id;
    default:
      return {};
  }
}

QVariant TBrowseListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Also guards against the column definitions being read past fColumns before the first Reload.
  if (orientation != Qt::Horizontal || section >= fColumns) return {};
  const TBrowseColumn& column = fController.Rows().Columns()[section];
  if (role == Qt::DisplayRole) return column.Caption;
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(column.Alignment | Qt::AlignVCenter);
  return {};
}

Qt::ItemFlags TBrowseListModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  // Only valid indexes become draggable; the flags of the root index stay the base ones.
  if (fDragsPhotos && index.isValid()) flags |= Qt::ItemIsDragEnabled;
  return flags;
}

QStringList TBrowseListModel::mimeTypes() const {
  return fDragsPhotos ? QStringList{TFotoIdsMime::MimeType} : QStringList{};
}

QMimeData* TBrowseListModel::mimeData(const QModelIndexList& indexes) const {
  if (!fDragsPhotos) return nullptr;
  // One index per cell: each row once, in list order.
  std::set<int> rows;
  for (const QModelIndex& index : indexes)
    if (index.isValid() && index.row() < fRows) rows.insert(index.row());
  if (rows.empty()) return nullptr;
  std::vector<int> ids;
  ids.reserve(rows.size());
  for (const int row : rows) ids.push_back(IdAt(row));
  return TFotoIdsMime::Create(ids);
}

bool TBrowseListModel::canFetchMore(const QModelIndex& parent) const {
  return !parent.isValid() && !fController.Rows().AtEnd();
}

void TBrowseListModel::fetchMore(const QModelIndex& parent) {
  if (parent.isValid() || fController.Rows().AtEnd()) return;
  // Cleared on every page, so FetchError only ever describes the latest attempt.
  fFetchError.clear();
  try {
    fController.FetchMore(TBrowseController::kDefaultPageSize);
  } catch (const std::exception& error) {
    // The rows read so far stay; the statement is closed so the view stops asking.
    fController.Rows().Close();
    fFetchError = QString::fromUtf8(error.what());
  }
  // Rows read before a failure are announced as well.
  const int count = fController.Rows().Count();
  if (count > fRows) {
    beginInsertRows({}, fRows, count - 1);
    fRows = count;
    endInsertRows();
  }
  // Emitted after the insert, so a handler already sees the rows that came.
  if (!fFetchError.isEmpty()) emit FetchFailed(fFetchError);
}

void TBrowseListModel::sort(int column, Qt::SortOrder order) {
  if (column < 0 || column >= fColumns) return;
  // The controller takes 1 for ascending and -1 for descending.
  SortWith([&] { fController.SetSort(column, order == Qt::AscendingOrder ? 1 : -1); });
}

void TBrowseListModel::SortOn(int column) {
  if (column < 0 || column >= fColumns) return;
  SortWith([&] { fController.SortOn(column); });
}

void TBrowseListModel::SortWith(const std::function<void()>& sort) {
  // Sorting reads the rest of the statement first, so the row count grows: a reset, not a layout change.
  beginResetModel();
  QString error;
  try {
    sort();
  } catch (const std::exception& e) {
    fController.Rows().Close();
    error = QString::fromUtf8(e.what());
  }
  // The count is taken whether or not the sort threw, so the view matches whatever rows are left.
  fRows = fController.Rows().Count();
  endResetModel();
  fFetchError = error;
  if (!error.isEmpty()) emit FetchFailed(error);
}

void TBrowseListModel::Reload() {
  beginResetModel();
  fRows = fController.Rows().Count();
  fColumns = int(fController.Rows().Columns().size());
  endResetModel();
}

int TBrowseListModel::IdAt(int row) const {
  return row >= 0 && row < fRows ? fController.Rows().Rows()[row].Item.Id : -1;
}

int TBrowseListModel::RowOf(int id) const {
  const int row = fController.Rows().IndexOfId(id);
  // A row that IndexOfId finds but the view has not been told about yet gives -1; a -1 from
  // IndexOfId stays -1.
  return row < fRows ? row : -1;
}
