/*
 * Builds the image page of the export wizards, the list model behind it, and small widget builders
 * shared with the album pages. The page owns the model, which reads and writes pictures through
 * the selection's image list. The picker, the toggle and Re-order change that list and then tell
 * the model to reset or repaint. Thumbnails arrive in stages: data() notes a missing icon in
 * fWanted and starts a zero-interval timer; RequestWanted reads the blobs on this thread and hands
 * decoding to the thread pool; Decoded puts each result in the cache or in fMissing and repaints
 * its row. Both kinds of drop go through dropMimeData and are applied later through Run, which
 * resets the model and reports errors.
 */
#include "export/ui/frm_export_wizard_images.h"

#include "catalogue/foto.h"
#include "catalogue/foto_ids_mime.h"
#include "common/log.h"
#include "imaging/foto_image.h"

#include <QComboBox>
#include <QDir>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QGroupBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <exception>

namespace {

// Room for about 2,000 thumbnails of the list's size.
constexpr int kIconCacheKilobytes = 64 * 1024;

// The rows of a drag within the list, tagged with the list they came from.
QByteArray EncodeRows(const void* source, std::vector<int> rows) {
  // Sorting makes the payload independent of the order in which the view passed the selected
  // indexes, so rows {5, 2, 9} encode as the tag, then ";2,5,9".
  std::sort(rows.begin(), rows.end());
  QStringList parts;
  for (int row : rows) parts << QString::number(row);
  // The tag is the model's address, so another model, such as another wizard window's, decodes a
  // different number and ignores the drag.
  return QByteArray::number(quintptr(source)) + ';' + parts.join(QLatin1Char(',')).toLatin1();
}

// The rows of a drag that came from source; empty for a drag from elsewhere.
std::vector<int> DecodeRows(const void* source, const QByteArray& data) {
  const QList<QByteArray> parts = data.split(';');
  // The payload must split into exactly a tag and a row list. Any other shape, or a tag from
  // another model, yields no rows, and canDropMimeData then treats the drop as not being a row
  // drag.
  if (parts.size() != 2 || parts[0].toULongLong() != quintptr(source)) return {};
  std::vector<int> rows;
  // Parts that do not parse as integers are skipped. An empty list after ';' gives one empty part
  // that fails toInt, so no rows come back.
  for (const QByteArray& part : parts[1].split(',')) {
    bool ok = false;
    const int row = part.toInt(&ok);
    if (ok) rows.push_back(row);
  }
  return rows;
}

// The frame a picture shows in while its thumbnail is on its way, or when it has none.
QImage Placeholder(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  // With a transparent background only the grey outline shows against the view.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setPen(QColor(0xc0, 0xc0, 0xc0));
  // For size 96 the frame is 96 wide and 72 high and starts 12 pixels down, leaving equal space
  // above and below. The -1 adjustment keeps the pen's right and bottom edges inside the image.
  painter.drawRect(QRect(0, size / 8, size, size * 3 / 4).adjusted(0, 0, -1, -1));
  return image;
}

// A thumbnail scaled into a square, centred, so that every caption sits on the same line.
QImage Icon(const QImage& thumbnail, int size) {
  // A null thumbnail gives a null icon, which Decoded records in fMissing so the picture is never
  // asked for again.
  if (thumbnail.isNull()) return {};
  // A 160×120 thumbnail becomes 96×72 and is drawn at (0, 12); a 120×160 one becomes 72×96 and is
  // drawn at (12, 0).
  const QImage scaled = thumbnail.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
  icon.fill(Qt::transparent);
  QPainter painter(&icon);
  painter.drawImage((size - scaled.width()) / 2, (size - scaled.height()) / 2, scaled);
  return icon;
}

}  // namespace

namespace export_wizard_ui {

// Only exceptions derived from std::exception are caught; any other type passes through. The
// message is logged under where and shown in a warning titled with window's title, or without a
// title when window is null.
bool Guarded(QWidget* window, const QString& where, const std::function<void()>& action) {
  try {
    action();
    return true;
  } catch (const std::exception& e) {
    const QString message = QString::fromUtf8(e.what());
    Log(where, QStringLiteral("Error: ") + message);
    QMessageBox::warning(window, window ? window->windowTitle() : QString(), message);
  }
  return false;
}

QTreeWidget* NewAlbumList(const QString& name) {
  auto* list = new QTreeWidget;
  list->setObjectName(name);
  // The rows have no children, so root decoration would only add an empty indent.
  list->setRootIsDecorated(false);
  list->setHeaderLabels(
      {QStringLiteral("Album"), QStringLiteral("HTML-page Title"), QStringLiteral("HTML-page filename")});
  list->header()->setSectionResizeMode(QHeaderView::Stretch);
  return list;
}

void ShowAlbumRows(QTreeWidget* list, const std::vector<TExportAlbumRow>& rows, bool checkable) {
  // The same albums: only the marks change. (This runs from the list's own itemChanged too, where
  // the item that changed must live on.)
  bool same = list->topLevelItemCount() == int(rows.size());
  // The comparison stops at the first row whose name or checkability differs, and the list is then
  // rebuilt from scratch.
  for (int i = 0; same && i < list->topLevelItemCount(); ++i)
    same = list->topLevelItem(i)->text(0) == rows[size_t(i)].Name &&
           bool(list->topLevelItem(i)->flags() & Qt::ItemIsUserCheckable) == checkable;
  if (same) {
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = list->topLevelItem(i);
      // Without check boxes, setCurrentItem runs for each row marked Checked in turn, so when
      // several are marked the last one ends up current.
      if (checkable)
        item->setCheckState(0, rows[size_t(i)].Checked ? Qt::Checked : Qt::Unchecked);
      else if (rows[size_t(i)].Checked)
        list->setCurrentItem(item);
    }
    return;
  }
  list->clear();
  for (const TExportAlbumRow& row : rows) {
    auto* item = new QTreeWidgetItem(list, {row.Name, row.PageTitle, row.PageName});
    // Checkability is set or cleared explicitly, so the comparison on the next call reads the mode
    // this call used.
    item->setFlags(checkable ? item->flags() | Qt::ItemIsUserCheckable : item->flags() & ~Qt::ItemIsUserCheckable);
    if (checkable) {
      item->setCheckState(0, row.Checked ? Qt::Checked : Qt::Unchecked);
    } else if (row.Checked) {
      list->setCurrentItem(item);
    }
  }
}

QWidget* NewComboRow(const QString& caption, QComboBox* combo) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel(caption));
  layout->addWidget(combo);
  // The trailing stretch keeps the combo at its own width instead of letting it fill the row.
  layout->addStretch();
  return row;
}

QPushButton* NewToggle(const QString& name) {
  auto* toggle = new QPushButton;
  toggle->setObjectName(name);
  toggle->setAutoDefault(false);
  return toggle;
}

QWidget* NewListPage(const QString& name, QWidget* top, QWidget* list, QPushButton* toggle) {
  auto* page = new QWidget;
  page->setObjectName(name);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(toggle);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(top);
  // The list takes stretch factor 1, so it gets all spare height while top and the button row keep
  // their natural sizes.
  layout->addWidget(list, 1);
  layout->addLayout(buttons);
  return page;
}

// buttons is indexed by each mode's integer value, so every mode passed must be below 4. Slots of
// modes not in modes are left as they were.
QGroupBox* NewModeGroup(const std::vector<TExportSelection>& modes,
                        const std::function<QString(TExportSelection)>& describe, std::array<QRadioButton*, 4>& buttons,
                        const std::function<void(TExportSelection)>& chosen) {
  auto* group = new QGroupBox(QStringLiteral("Output selection"));
  group->setObjectName(QStringLiteral("OutputSelection"));
  auto* layout = new QVBoxLayout(group);
  layout->setSpacing(2);
  for (TExportSelection mode : modes) {
    auto* button = new QRadioButton(SelectionCaption(mode));
    button->setObjectName(QStringLiteral("Mode%1").arg(int(mode)));
    auto* description = new QLabel(describe(mode));
    description->setWordWrap(true);
    description->setContentsMargins(22, 0, 0, 4);
    layout->addWidget(button);
    layout->addWidget(description);
    buttons[size_t(mode)] = button;
    // toggled fires both for the button turned off and for the one turned on; only the one turned
    // on calls chosen. The lambda holds its own copies of chosen and mode.
    QObject::connect(button, &QRadioButton::toggled, group, [chosen, mode](bool on) {
      if (on) chosen(mode);
    });
  }
  return group;
}

}  // namespace export_wizard_ui

// --- the list's model -------------------------------------------------------------------------

TExportImageListModel::TExportImageListModel(TExportWizardSelection& selection, QObject* parent)
    : QAbstractListModel(parent),
      fSelection(selection),
      fCaptionFont(QStringLiteral("arial"), 7),
      fPlaceholder(QPixmap::fromImage(Placeholder(kIconSize))),
      fIcons(kIconCacheKilobytes) {
  // A single-shot zero-interval timer fires once control is back in the event loop, so all data()
  // calls from one paint pass collect in fWanted and lead to one read.
  fRequestTimer.setSingleShot(true);
  fRequestTimer.setInterval(0);
  connect(&fRequestTimer, &QTimer::timeout, this, &TExportImageListModel::RequestWanted);
}

TExportImageListModel::~TExportImageListModel() {
  // Each watcher is disconnected first, so no result or finished signal reaches a model being
  // destroyed. cancel drops decodes not yet started, and the wait that follows lets running ones
  // end before the watchers go.
  for (auto& watcher : fWatchers) {
    watcher->disconnect(this);
    watcher->cancel();
  }
  for (auto& watcher : fWatchers) watcher->waitForFinished();
}

int TExportImageListModel::rowCount(const QModelIndex& parent) const {
  // After Release the model reports no rows, so the view stops reading an image list that is no
  // longer the page's.
  return parent.isValid() || fReleased ? 0 : Images().Count();
}

QVariant TExportImageListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const TAlbumImageItem& item = Images().Item(index.row());
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return item.Caption;
    case Qt::CheckStateRole:
      // Check marks come from the item's Selected flag, which setData sets through SetChecked.
      return item.Selected ? Qt::Checked : Qt::Unchecked;
    case Qt::FontRole:
      return fCaptionFont;
    case Qt::ToolTipRole:
      return item.Caption + QLatin1Char('\n') + QDir::toNativeSeparators(item.File);
    case Qt::DecorationRole: {
      if (const QPixmap* icon = fIcons.object(item.PhotoId)) return *icon;
      // Not read yet (or dropped from the cache since): asked for once, read with the others in sight.
      if (!fMissing.contains(item.PhotoId) && !fLoading.contains(item.PhotoId)) {
        fWanted.insert(item.PhotoId);
        if (!fRequestTimer.isActive()) fRequestTimer.start();
      }
      return fPlaceholder;
    }
    default:
      return {};
  }
}

bool TExportImageListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.row() >= rowCount()) return false;
  if (role == Qt::CheckStateRole) {
    // Only Qt::Checked counts as checked; a partial state unchecks the picture.
    Images().SetChecked(index.row(), value.toInt() == Qt::Checked);
  } else if (role == Qt::EditRole) {
    Images().SetCaption(index.row(), value.toString());
  } else {
    return false;
  }
  // DisplayRole is included because an edited caption is what the view displays.
  emit dataChanged(index, index, {role, Qt::DisplayRole});
  emit Changed();
  return true;
}

Qt::ItemFlags TExportImageListModel::flags(const QModelIndex& index) const {
  // The invalid index is the list's empty area. Enabling drops there lets pictures be dropped
  // after the last one.
  if (!index.isValid()) return Qt::ItemIsDropEnabled;
  return QAbstractListModel::flags(index) | Qt::ItemIsUserCheckable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled |
         Qt::ItemIsDropEnabled;
}

QStringList TExportImageListModel::mimeTypes() const {
  return {kRowsMimeType, TFotoIdsMime::MimeType};
}

// Only row numbers go into the drag, tagged with this model; a drag started here never carries
// photo ids.
QMimeData* TExportImageListModel::mimeData(const QModelIndexList& indexes) const {
  std::vector<int> rows;
  for (const QModelIndex& index : indexes)
    if (index.isValid()) rows.push_back(index.row());
  auto* data = new QMimeData;
  data->setData(kRowsMimeType, EncodeRows(this, rows));
  return data;
}

bool TExportImageListModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int, int, const QModelIndex&) const {
  // Without an album there is nowhere to move or add pictures, and after Release nothing is
  // accepted.
  if (fReleased || !Images().Album() || !data) return false;
  return !DecodeRows(this, data->data(kRowsMimeType)).empty() || TFotoIdsMime::Carries(data);
}

bool TExportImageListModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                         const QModelIndex& parent) {
  if (!canDropMimeData(data, action, row, column, parent)) return false;
  // On a picture, or between two: the picture there is the target; after the last one: the end.
  const int target = parent.isValid() ? parent.row() : (row >= 0 && row < rowCount() ? row : -1);
  const std::vector<int> rows = DecodeRows(this, data->data(kRowsMimeType));
  // A row drag from this model wins; photo ids are only read when the payload holds no rows of
  // ours.
  const std::vector<int> photos = rows.empty() ? TFotoIdsMime::Ids(data) : std::vector<int>();
  // The view is still in its drop event: the list changes under it afterwards.
  QMetaObject::invokeMethod(
      this,
      [this, rows, photos, target] {
        // The lambda holds copies of the rows, ids and target, because the mime data is gone by
        // the time it runs.
        if (!rows.empty())
          MoveRows(rows, target);
        else
          AddPhotos(photos);
      },
      Qt::QueuedConnection);
  // With CopyAction as the only drop action, the view removes no source rows after a true return.
  return true;
}

// change runs inside a model reset, so the view rereads every row. The reset is ended even when
// change throws, so begin and end always pair up. Changed is emitted either way; a failure is
// logged and passed to Failed for the page to show, and the call returns false.
bool TExportImageListModel::Run(const std::function<void()>& change) {
  QString error;
  beginResetModel();
  try {
    change();
  } catch (const std::exception& e) {
    error = QString::fromUtf8(e.what());
  }
  endResetModel();
  emit Changed();
  if (error.isEmpty()) return true;
  Log(QStringLiteral("TExportImageListModel"), QStringLiteral("Error: ") + error);
  emit Failed(error);
  return false;
}

void TExportImageListModel::Reload() {
  beginResetModel();
  // Pending requests are dropped because their rows may be gone. Cached icons stay, since they are
  // keyed by photo id and not by row.
  fWanted.clear();
  endResetModel();
}

void TExportImageListModel::ChecksChanged() {
  // One dataChanged over all rows, for example rows 0 to 9 for ten pictures, repaints the check
  // boxes without a reset.
  if (rowCount() > 0) emit dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
  emit Changed();
}

void TExportImageListModel::Release() {
  beginResetModel();
  // The flag is set inside the reset, so rowCount already answers 0 when endResetModel makes the
  // view reload.
  fReleased = true;
  fWanted.clear();
  endResetModel();
}

void TExportImageListModel::MoveRows(const std::vector<int>& rows, int targetRow) {
  // Run calls the lambda before it returns, so capturing by reference reaches the live arguments.
  Run([&] { Images().MoveSelected(rows, targetRow); });
}

void TExportImageListModel::Reorder() {
  Run([&] { Images().Reorder(); });
}

void TExportImageListModel::AddPhotos(const std::vector<int>& photoIds) {
  Run([&] { Images().AddPhotos(photoIds); });
}

// This is a linear scan over the list. It answers -1 when the photo is no longer shown, for
// example after another album was picked.
int TExportImageListModel::RowOf(int photoId) const {
  for (int row = 0; row < rowCount(); ++row)
    if (Images().Item(row).PhotoId == photoId) return row;
  return -1;
}

void TExportImageListModel::RequestWanted() {
  std::vector<int> ids;
  for (int id : std::as_const(fWanted))
    if (!fLoading.contains(id) && RowOf(id) >= 0) ids.push_back(id);
  fWanted.clear();
  if (ids.empty()) return;
  // The blobs are read here, on the archive session's thread; only decoding goes to the pool.
  std::vector<std::pair<int, QByteArray>> blobs;
  try {
    // One read fetches the whole batch, asking only for the id and the thumbnail column.
    for (const auto& photo : TFoto::ReadMany(ids, QStringLiteral("fotoid, afbeelding")))
      blobs.emplace_back(photo->Id(), photo->ThumbnailJpeg());
  } catch (const std::exception& e) {
    Log(QStringLiteral("TExportImageListModel.RequestWanted"), QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
    blobs.clear();
  }
  // Every id is marked missing first, and each id the read returned then moves to fLoading. For
  // ids {4, 7} with a blob only for 4, photo 4 is loading and photo 7 stays missing.
  for (int id : ids) fMissing.insert(id);  // until its picture arrives
  for (const auto& blob : blobs) {
    fMissing.remove(blob.first);
    fLoading.insert(blob.first);
  }
  if (blobs.empty()) return;
  // There is one watcher per batch, owned by fWatchers until its finished signal.
  auto watcher = std::make_unique<QFutureWatcher<TDecoded>>();
  QFutureWatcher<TDecoded>* raw = watcher.get();
  // Results reach this thread through the watcher's signals one by one as each decode ends, so
  // rows fill in without waiting for the whole batch.
  connect(raw, &QFutureWatcher<TDecoded>::resultReadyAt, this, [this, raw](int at) { Decoded(raw->resultAt(at)); });
  connect(raw, &QFutureWatcher<TDecoded>::finished, this, [this, raw] {
    const auto done = std::find_if(fWatchers.begin(), fWatchers.end(), [raw](const auto& w) { return w.get() == raw; });
    if (done == fWatchers.end()) return;
    // The watcher is still emitting finished here, so ownership is released and deletion deferred
    // with deleteLater rather than destroying it inside its own signal.
    done->release()->deleteLater();
    fWatchers.erase(done);
  });
  fWatchers.push_back(std::move(watcher));
  // The blobs move into the mapped call. Each pool task decodes and squares one thumbnail and
  // touches no model state.
  raw->setFuture(QtConcurrent::mapped(std::move(blobs), [](const std::pair<int, QByteArray>& blob) -> TDecoded {
    return {blob.first, Icon(ThumbnailFromBlob(blob.second), kIconSize)};
  }));
}

void TExportImageListModel::Decoded(const TDecoded& decoded) {
  fLoading.remove(decoded.PhotoId);
  if (decoded.Icon.isNull())
    fMissing.insert(decoded.PhotoId);
  else
    fIcons.insert(decoded.PhotoId, new QPixmap(QPixmap::fromImage(decoded.Icon)),
                  int(std::max<qsizetype>(1, decoded.Icon.sizeInBytes() / 1024)));
  // Only a row still in the list is repainted; an icon for a photo no longer shown just stays
  // cached.
  if (const int row = RowOf(decoded.PhotoId); row >= 0) emit dataChanged(index(row), index(row), {Qt::DecorationRole});
}

// --- the page ---------------------------------------------------------------------------------

TfrmExportWizardImages::TfrmExportWizardImages(TExportWizardSelection& selection, QWidget* parent)
    : QWidget(parent), fSelection(selection) {
  setObjectName(QStringLiteral("ImagePage"));
  fPicker = new QComboBox;
  fPicker->setObjectName(QStringLiteral("AlbumPicker"));
  fPicker->setMinimumContentsLength(30);
  fPickerRow = export_wizard_ui::NewComboRow(QStringLiteral("Album"), fPicker);

  // The model is a child of the page and shares its selection, so both see the same image list.
  fModel = new TExportImageListModel(selection, this);
  fList = new QListView;
  fList->setObjectName(QStringLiteral("Images"));
  fList->setModel(fModel);
  fList->setViewMode(QListView::IconMode);
  fList->setIconSize(QSize(TExportImageListModel::kIconSize, TExportImageListModel::kIconSize));
  // The grid cell is larger than the icon to leave room for the wrapped caption under it.
  fList->setGridSize(QSize(TExportImageListModel::kIconSize + 36, TExportImageListModel::kIconSize + 44));
  fList->setResizeMode(QListView::Adjust);
  // Static: a drag within the list goes through the model, which re-orders the album.
  fList->setMovement(QListView::Static);
  // Every cell is as big as the first: the view never asks for the pictures it does not show.
  fList->setUniformItemSizes(true);
  fList->setWordWrap(true);
  fList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  fList->setDragDropMode(QAbstractItemView::DragDrop);
  // A static list view leaves its viewport refusing drops: pictures are dropped on it all the same.
  fList->viewport()->setAcceptDrops(true);
  // CopyAction matches the only drag and drop action the model supports.
  fList->setDefaultDropAction(Qt::CopyAction);
  fList->setDropIndicatorShown(true);
  // Only the platform's edit key (F2) starts editing, so clicks on check boxes and drags never
  // open the caption editor.
  fList->setEditTriggers(QAbstractItemView::EditKeyPressed);

  fToggle = export_wizard_ui::NewToggle(QStringLiteral("ImageToggle"));
  fReorder = new QPushButton(QStringLiteral("Re-order"));
  fReorder->setObjectName(QStringLiteral("Reorder"));
  fReorder->setAutoDefault(false);
  fReorder->setToolTip(QStringLiteral("Sorts the pictures by caption"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(fToggle);
  buttons->addWidget(fReorder);
  buttons->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(fPickerRow);
  layout->addWidget(fList, 1);
  layout->addLayout(buttons);

  // This fires only for the user's choice, because Refresh blocks the combo's signals while it
  // fills it.
  connect(fPicker, &QComboBox::currentIndexChanged, this, &TfrmExportWizardImages::PickAlbum);
  connect(fToggle, &QPushButton::clicked, this, [this] {
    // The toggle flips the marks in the image list itself; the label is then reread and one
    // repaint covers every check box.
    fSelection.Images().PressToggle();
    fToggle->setText(fSelection.Images().ToggleLabel());
    fModel->ChecksChanged();
  });
  // Reorder goes through the model's Run, so a failure arrives as Failed and is shown by the
  // connection below.
  connect(fReorder, &QPushButton::clicked, fModel, &TExportImageListModel::Reorder);
  connect(fModel, &TExportImageListModel::Changed, this, &TfrmExportWizardImages::Changed);
  connect(fModel, &TExportImageListModel::Failed, this,
          [this](const QString& message) { QMessageBox::warning(window(), window()->windowTitle(), message); });
  Refresh();
}

void TfrmExportWizardImages::Refresh() {
  {
    // Without the blocker, clear, addItem and setCurrentIndex would emit currentIndexChanged and
    // call PickAlbum, changing the selection while the page only shows it.
    const QSignalBlocker blocker(fPicker);
    fPicker->clear();
    for (int i = 0; i < fSelection.PickerCount(); ++i) fPicker->addItem(fSelection.PickerName(i));
    fPicker->setCurrentIndex(fSelection.PickerIndex());
  }
  fPickerRow->setVisible(fSelection.PickerVisible());
  fPicker->setEnabled(fSelection.PickerEnabled());
  fToggle->setText(fSelection.Images().ToggleLabel());
  // The reset drops stale thumbnail requests and makes the view reread the rows for whichever
  // album is now current.
  fModel->Reload();
}

void TfrmExportWizardImages::Release() {
  fModel->Release();
}

void TfrmExportWizardImages::PickAlbum(int index) {
  // An error from choosing the album is logged and shown. The list reloads and Changed is emitted
  // whether or not the choice succeeded.
  export_wizard_ui::Guarded(window(), QStringLiteral("TfrmExportWizardImages.PickAlbum"),
                            [&] { fSelection.SelectPicker(index); });
  fModel->Reload();
  emit Changed();
}
