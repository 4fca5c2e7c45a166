/*
 * Builds a tree browser over the catalogue from the nodes that TTreeData::Build returns, and keeps
 * each item's level, key and entity class in item data roles that every other method reads back.
 * Rebuild is the one place the tree is filled; drops, deletes and closed dialogs that changed
 * something all go through it, and it puts the selection back by level and key. In the series tree
 * the viewport's drag events are caught by eventFilter, judged by CanDrop and carried out by
 * DropNode through TSeriesTreeDrop. View and delete load the node's entity and open the dialog
 * that matches its class name.
 */
#include "browse/ui/frm_tree_data.h"

#include "catalogue/catalogue.h"
#include "catalogue/categorie.h"
#include "catalogue/film.h"
#include "catalogue/reportage.h"
#include "catalogue/ui/frm_categorie.h"
#include "catalogue/ui/frm_film.h"
#include "catalogue/ui/frm_reportage.h"
#include "store/dm_main.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTreeWidget>
#include <QVBoxLayout>

using TMode = TfrmDefaultDlg::TMode;

TfrmTreeData::TfrmTreeData(QWidget* parent, TCatalogue& catalogue, TTreeKind kind)
    : QWidget(parent), fCatalogue(catalogue), fData(TTreeData::Definition(kind)) {
  // The object name tells the two kinds of tree apart.
  setObjectName(kind == TTreeKind::Batches ? QStringLiteral("TfrmFilmTree") : QStringLiteral("TfrmRepTree"));
  setWindowTitle(fData.Caption());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  fTree = new QTreeWidget(this);
  fTree->setHeaderHidden(true);
  fTree->setColumnCount(1);
  fTree->setSelectionMode(QAbstractItemView::SingleSelection);
  fTree->setContextMenuPolicy(Qt::CustomContextMenu);
  // Only the series tree moves nodes by drag and drop; the batches tree never accepts a drop.
  if (kind == TTreeKind::Series) {
    fTree->setDragEnabled(true);
    fTree->setAcceptDrops(true);
    fTree->setDropIndicatorShown(true);
    fTree->setDragDropMode(QAbstractItemView::InternalMove);
    // The drops are judged and carried out here, never by the widget's own item move.
    fTree->viewport()->installEventFilter(this);
  }
  layout->addWidget(fTree, 1);
  // Hidden until a rebuild fails, then it shows fError under the tree.
  fStatus = new QLabel(this);
  fStatus->hide();
  layout->addWidget(fStatus);
  BuildMenu();

  // The double-clicked item is made current first because ViewNode only acts on the current item.
  connect(fTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    fTree->setCurrentItem(item);
    ViewNode();
  });
  connect(fTree, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* item) { emit NodeSelected(item ? LevelOf(item) : -1); });
  // A right-click on a node makes it current, so the menu acts on that node; on empty space the
  // earlier current node stays the target.
  connect(fTree, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    if (QTreeWidgetItem* item = fTree->itemAt(pos)) fTree->setCurrentItem(item);
    fMenu->popup(fTree->viewport()->mapToGlobal(pos));
  });
  Rebuild();
}

// The filter is removed first so that the viewport, which is destroyed later with the child
// widgets, no longer sends events into this half-destroyed object.
TfrmTreeData::~TfrmTreeData() {
  fTree->viewport()->removeEventFilter(this);
  // The dialog is released before the object it was given a pointer to.
  fViewDialog.reset();
  fViewObject.reset();
}

void TfrmTreeData::BuildMenu() {
  fMenu = new QMenu(this);
  fMenu->addAction(QStringLiteral("Browse batches"), this, [this] { BrowseNode(TBrowserType::Films); });
  fMenu->addAction(QStringLiteral("Browse photo's"), this, [this] { BrowseNode(TBrowserType::Fotos); });
  fMenu->addAction(QStringLiteral("View images"), this, [this] { BrowseNode(TBrowserType::FotoViewer); });
  fMenu->addSeparator();
  fMenu->addAction(QStringLiteral("View"), this, [this] { ViewNode(); });
  fMenu->addAction(QStringLiteral("Delete"), this, [this] { DeleteNode(); });
  fMenu->addAction(QStringLiteral("Refresh"), this, [this] { Rebuild(); });
}

// Both are static and answer -1 or an empty key for a null item.
int TfrmTreeData::LevelOf(const QTreeWidgetItem* item) {
  return item ? item->data(0, LevelRole).toInt() : -1;
}

QString TfrmTreeData::KeyOf(const QTreeWidgetItem* item) {
  return item ? item->data(0, KeyRole).toString() : QString();
}

QTreeWidgetItem* TfrmTreeData::Current() const {
  return fTree->currentItem();
}

// Walks every item depth first and returns the first whose level and key both match exactly.
QTreeWidgetItem* TfrmTreeData::Find(int level, const QString& key) const {
  for (QTreeWidgetItemIterator it(fTree); *it; ++it)
    if (LevelOf(*it) == level && KeyOf(*it) == key) return *it;
  return nullptr;
}

bool TfrmTreeData::Select(int level, const QString& key) {
  QTreeWidgetItem* item = Find(level, key);
  if (!item) return false;
  fTree->setCurrentItem(item);
  item->setExpanded(true);
  fTree->scrollToItem(item);
  return true;
}

void TfrmTreeData::Rebuild() {
  // Level and key of the current node and its parent are copied now because clear() deletes the
  // items.
  TTreeSelection remembered;
  if (QTreeWidgetItem* current = fTree->currentItem()) {
    remembered.Level = LevelOf(current);
    remembered.Key = KeyOf(current);
    if (QTreeWidgetItem* parent = current->parent()) {
      remembered.ParentLevel = LevelOf(parent);
      remembered.ParentKey = KeyOf(parent);
    }
  }
  fTree->clear();
  fError.clear();
  std::vector<TTreeDataNode> nodes;
  try {
    // A thrown error leaves nodes empty, so the tree stays empty and only the status line is
    // shown.
    nodes = fData.Build(fCatalogue.Main().Database());
  } catch (const std::exception& error) {
    fError = QStringLiteral("Reading the tree failed: %1").arg(QString::fromUtf8(error.what()));
  }
  fStatus->setText(fError);
  fStatus->setVisible(!fError.isEmpty());
  // Each node's Parent is an index into nodes, so a parent must come before its children for
  // items[Parent] to hold a created item.
  std::vector<QTreeWidgetItem*> items(nodes.size(), nullptr);
  for (size_t i = 0; i < nodes.size(); ++i) {
    const TTreeDataNode& node = nodes[i];
    const TTreeLevel& level = fData.Levels()[size_t(node.Level)];
    QTreeWidgetItem* item =
        node.Parent >= 0 ? new QTreeWidgetItem(items[size_t(node.Parent)]) : new QTreeWidgetItem(fTree);
    item->setText(0, node.Text);
    item->setData(0, LevelRole, node.Level);
    item->setData(0, KeyRole, node.Key);
    item->setData(0, ClassRole, level.ClassName);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // In the series tree every node can take a drop, but only nodes below level 0 can be dragged.
    if (fData.Kind() == TTreeKind::Series) {
      flags |= Qt::ItemIsDropEnabled;
      if (node.Level > 0) flags |= Qt::ItemIsDragEnabled;
    }
    item->setFlags(flags);
    items[i] = item;
  }
  // Reselect answers the index of the node to select again, or a negative value when none is
  // found, in which case nothing is selected.
  const int again = TTreeData::Reselect(nodes, remembered);
  if (again >= 0) {
    QTreeWidgetItem* item = items[size_t(again)];
    fTree->setCurrentItem(item);
    item->setExpanded(true);
    fTree->scrollToItem(item);
  }
}

// The key is read as an integer id, and a top-level node gets a ParentId of -1.
TSeriesTreeDrop::TNode TfrmTreeData::DropNodeOf(const QTreeWidgetItem* item) const {
  TSeriesTreeDrop::TNode node;
  if (!item) return node;
  node.Level = LevelOf(item);
  node.Id = KeyOf(item).toInt();
  node.ParentId = item->parent() ? KeyOf(item->parent()).toInt() : -1;
  return node;
}

bool TfrmTreeData::CanDrop(const QTreeWidgetItem* dragged, const QTreeWidgetItem* target) const {
  if (fData.Kind() != TTreeKind::Series || !dragged || !target) return false;
  return TSeriesTreeDrop::Accepts(DropNodeOf(dragged), DropNodeOf(target));
}

bool TfrmTreeData::DropNode(QTreeWidgetItem* dragged, QTreeWidgetItem* target) {
  if (!CanDrop(dragged, target)) return false;
  // The key is copied before Rebuild because the rebuild deletes the dragged item.
  const TSeriesTreeDrop::TNode node = DropNodeOf(dragged), onto = DropNodeOf(target);
  bool moved = false;
  try {
    moved = TSeriesTreeDrop::Apply(fCatalogue, node, onto);
  } catch (const std::exception& error) {
    Inform(QStringLiteral("Moving failed: %1").arg(QString::fromUtf8(error.what())));
    return false;
  }
  if (!moved) return false;
  const QString key = KeyOf(dragged);
  Rebuild();
  Select(node.Level, key);
  // A moved batch changes films; every other move changes series.
  emit EntitiesChanged(node.Level == TSeriesTreeDrop::kBatchLevel ? QStringLiteral("TFilm")
                                                                  : QStringLiteral("TReportage"));
  return true;
}

bool TfrmTreeData::eventFilter(QObject* watched, QEvent* event) {
  if (watched == fTree->viewport()) {
    switch (event->type()) {
      case QEvent::DragEnter:
      // DragEnter is handled like DragMove, which the cast allows because the enter event derives
      // from the move event.
      case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        QTreeWidgetItem* target = fTree->itemAt(drag->position().toPoint());
        // Only drags started in this tree are accepted, and the dragged item is the current one
        // because a drag starts from the single selection.
        if (drag->source() == fTree && CanDrop(fTree->currentItem(), target))
          drag->acceptProposedAction();
        else
          drag->ignore();
        // Returning true keeps the view from acting on the event itself.
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        QTreeWidgetItem* target = fTree->itemAt(drop->position().toPoint());
        // Accepted as a copy so the view does not remove the dragged item itself: the rebuild places it.
        if (drop->source() == fTree && DropNode(fTree->currentItem(), target)) {
          drop->setDropAction(Qt::CopyAction);
          drop->accept();
        } else {
          drop->ignore();
        }
        return true;
      }
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TfrmTreeData::BrowseNode(TBrowserType type) {
  QTreeWidgetItem* item = fTree->currentItem();
  if (!item) return;
  // The node's level indexes the tree definition's levels for the caption passed to the browser.
  const TTreeLevel& level = fData.Levels()[size_t(LevelOf(item))];
  emit BrowseRequested(type, level.ItemCaption, KeyOf(item));
}

std::unique_ptr<TPersObj> TfrmTreeData::LoadEntity(const QTreeWidgetItem* item) const {
  // A null item or an unknown class name gives no object.
  const QString className = item ? item->data(0, ClassRole).toString() : QString();
  const int id = KeyOf(item).toInt();
  std::unique_ptr<TPersObj> object;
  if (className == QLatin1String("TFilm"))
    object = TPersObj::CreateLoaded<TFilm>(id);
  else if (className == QLatin1String("TReportage"))
    object = TPersObj::CreateLoaded<TReportage>(id);
  else if (className == QLatin1String("TCategorie"))
    object = TPersObj::CreateLoaded<TCategorie>(id);
  if (object && object->Id() != id) object.reset();  // gone meanwhile
  return object;
}

// The casts rely on object having been loaded by LoadEntity for the same class name.
std::unique_ptr<TfrmDefaultDlg> TfrmTreeData::CreateDialog(const QTreeWidgetItem* item, TPersObj* object, TMode mode) {
  const QString className = item->data(0, ClassRole).toString();
  if (className == QLatin1String("TFilm"))
    return std::make_unique<TfrmFilm>(this, fCatalogue, static_cast<TFilm*>(object), mode);
  if (className == QLatin1String("TReportage"))
    return std::make_unique<TfrmReportage>(this, fCatalogue, static_cast<TReportage*>(object), mode);
  if (className == QLatin1String("TCategorie"))
    return std::make_unique<TfrmCategorie>(this, fCatalogue, static_cast<TCategorie*>(object), mode);
  return nullptr;
}

void TfrmTreeData::ViewNode() {
  QTreeWidgetItem* item = fTree->currentItem();
  if (!item) return;
  try {
    // The old dialog goes before fViewObject is replaced, because it holds a pointer to the old
    // object.
    fViewDialog.reset();
    fViewObject = LoadEntity(item);
    if (!fViewObject) return;
    fViewDialog = CreateDialog(item, fViewObject.get(), TMode::View);
    if (!fViewDialog) return;
    // The dialog is non-modal, so it and its object are kept in members, and a closing dialog that
    // reports a change rebuilds the tree.
    connect(fViewDialog.get(), &TfrmDefaultDlg::Closed, this, [this](int, bool changed) {
      if (changed) Rebuild();
    });
    fViewDialog->show();
  } catch (const std::exception& error) {
    Inform(QString::fromUtf8(error.what()));
  }
}

bool TfrmTreeData::DeleteNode() {
  QTreeWidgetItem* item = fTree->currentItem();
  if (!item) return false;
  // The check uses the tree's own children, so it refuses before anything is loaded.
  if (item->data(0, ClassRole).toString() == QLatin1String("TCategorie") && item->childCount() > 0) {
    Inform(CategoryInUse.arg(item->text(0)));
    return false;
  }
  bool deleted = false;
  try {
    std::unique_ptr<TPersObj> object = LoadEntity(item);
    if (!object) return false;
    // The dialog is built in view mode and then run in delete mode; its result decides whether the
    // entity was deleted.
    std::unique_ptr<TfrmDefaultDlg> dialog = CreateDialog(item, object.get(), TMode::View);
    if (!dialog) return false;
    const int result =
        fRunDialog ? fRunDialog(*dialog, object.get(), TMode::Delete) : dialog->Execute(object.get(), TMode::Delete);
    deleted = result == QDialog::Accepted;
    dialog.reset();
  } catch (const std::exception& error) {
    Inform(QString::fromUtf8(error.what()));
  }
  if (deleted) {
    // The class is read before Rebuild, which deletes item.
    const QString className = item->data(0, ClassRole).toString();
    Rebuild();
    emit EntitiesChanged(className);
  }
  return deleted;
}

// The fInform hook replaces the message box when it is set.
void TfrmTreeData::Inform(const QString& text) {
  if (fInform)
    fInform(text);
  else
    QMessageBox::warning(this, windowTitle(), text);
}
