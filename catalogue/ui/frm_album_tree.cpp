/*
 * Shows the catalogue's categories and albums as a tree in a Qt window, under one root node, and
 * lets the user select, rename, move and edit them. RefreshTree rebuilds all nodes from the
 * catalogue's category and album rows. Each node keeps its key, class name, table name and parent
 * id in item data roles, which ObjectOf and KindOf read back. TAlbumTreeView passes mouse, key,
 * context-menu and drag-drop events to the window, which checks each drop, saves it and then moves
 * nodes. The fUpdating flag stops changes made by code from reaching RenameNode, and fJustDropped
 * keeps a drop's selection from opening an album.
 */
#include "catalogue/ui/frm_album_tree.h"

#include "catalogue/album.h"
#include "catalogue/album_category.h"
#include "catalogue/catalogue.h"
#include "catalogue/foto_ids_mime.h"
#include "catalogue/ui/frm_fav_cat.h"
#include "catalogue/ui/frm_favoriet.h"
#include "common/log.h"
#include "store/database_error.h"

#include <QApplication>
#include <QDrag>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <memory>

namespace {

// Prefix of every log source written here, followed by the method name such as ".RefreshTree".
const QString kWhere = QStringLiteral("TfrmAlbumTree");
// Stored in ClassRole of each album node; KindOf compares against it, and it also sets the
// document icon in NewNode.
const QString kAlbumClass = QStringLiteral("TAlbum");
const QString kCategoryClass = QStringLiteral("TAlbumCategory");
// Manhattan distance in pixels a left-button press must move before it starts a drag: a press at
// (5,5) moved to (12,8) gives 7+3 = 10 and drags.
constexpr int kDragThreshold = 10;
// Height in pixels of the band at the top and bottom of the viewport where a drag scrolls the
// tree.
constexpr int kScrollMargin = 14;
// Milliseconds between scroll steps; each tick moves the scroll bar one single step.
constexpr int kScrollInterval = 100;
// A dragged category is refused over nodes from this level on.
constexpr int kDeepestDropLevel = 4;

// One popup entry. The tag goes into the action's data and decides visibility in
// SetCommandVisibility. BuildPopup dispatches on the caption, so changing a caption changes which
// handler runs.
struct TPopupItem {
  const char* Caption;
  int Tag;
};
// In menu order.
const TPopupItem kPopupItems[] = {
    {"New category", TfrmAlbumTree::kTagAny},
    {"New album", TfrmAlbumTree::kTagAny},
    {"View album category", TfrmAlbumTree::kCategory},
    {"Modify category", TfrmAlbumTree::kCategory},
    {"Delete category", TfrmAlbumTree::kCategory},
    {"Reset albums", TfrmAlbumTree::kCategory},
    {"View albums", TfrmAlbumTree::kCategory},
    {"Export to HTML", TfrmAlbumTree::kCategory},
    {"Export to Disk", TfrmAlbumTree::kCategory},
    {"Export to XML", TfrmAlbumTree::kCategory},
    {"Open Command window here", TfrmAlbumTree::kCategory},
    {"Open File Explorer here", TfrmAlbumTree::kCategory},
    {"View album", TfrmAlbumTree::kAlbum},
    {"Modify album", TfrmAlbumTree::kAlbum},
    {"Delete album", TfrmAlbumTree::kAlbum},
    {"Reset albums", TfrmAlbumTree::kAlbum},
    {"Remove from website", TfrmAlbumTree::kAlbum},
    {"Select", TfrmAlbumTree::kAlbum},
    {"Export to HTML", TfrmAlbumTree::kAlbum},
    {"Export to Disk", TfrmAlbumTree::kAlbum},
    {"Export to XML", TfrmAlbumTree::kAlbum},
    {"Upload to Flickr", TfrmAlbumTree::kAlbum},
    {"Goto Flickr", TfrmAlbumTree::kAlbum},
    {"Browse album", TfrmAlbumTree::kAlbum},
    {"Browse images", TfrmAlbumTree::kAlbum},
    {"Open Command window here", TfrmAlbumTree::kAlbum},
    {"Open File Explorer here", TfrmAlbumTree::kAlbum},
};

// Category levels of a category node and everything below it (1: no sub-categories).
int CategoryDepth(const QTreeWidgetItem* node) {
  // Albums are skipped. Example: a category with a sub-category that has its own sub-category
  // gives 1 + 1 + 1 = 3.
  int deepest = 0;
  for (int i = 0; i < node->childCount(); ++i)
    if (TfrmAlbumTree::KindOf(node->child(i)) == TfrmAlbumTree::kCategory)
      deepest = std::max(deepest, CategoryDepth(node->child(i)));
  return deepest + 1;
}

// True when node is ancestor itself or lies anywhere below it; a null node gives false.
bool IsWithin(const QTreeWidgetItem* node, const QTreeWidgetItem* ancestor) {
  for (; node; node = node->parent())
    if (node == ancestor) return true;
  return false;
}

// Expands the node and all its descendants, depth first.
void ExpandAll(QTreeWidgetItem* node) {
  node->setExpanded(true);
  for (int i = 0; i < node->childCount(); ++i) ExpandAll(node->child(i));
}

// Depth-first walk that records album ids and descends into every non-album child, so albums in
// sub-categories are included. An album key that is not numeric adds -1.
void CollectAlbums(const QTreeWidgetItem* node, std::vector<int>& ids) {
  for (int i = 0; i < node->childCount(); ++i) {
    const QTreeWidgetItem* child = node->child(i);
    if (TfrmAlbumTree::KindOf(child) == TfrmAlbumTree::kAlbum)
      ids.push_back(TfrmAlbumTree::ObjectOf(child).KeyAsNumber());
    else
      CollectAlbums(child, ids);
  }
}

// Sets the wait cursor for one scope; the destructor restores it even when an exception leaves the
// scope.
class TWaitCursor {
 public:
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// Parses Key as an int and gives -1 when it is not one, so "12" gives 12 and "abc" gives -1.
// Callers use -1 as "no object".
int TTreeObject::KeyAsNumber() const {
  bool ok = false;
  const int key = Key.toInt(&ok);
  return ok ? key : -1;
}

// The tree control: starts drags of its own nodes, takes thumbnails and its own nodes, and hands
// keys, clicks and drops to the window.
class TAlbumTreeView : public QTreeWidget {
 public:
  // Drops are enabled on both the widget and its viewport, because drag events for a tree arrive
  // through the viewport.
  explicit TAlbumTreeView(TfrmAlbumTree& owner) : QTreeWidget(&owner), fOwner(owner) {
    setHeaderHidden(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // The window scrolls while dragging, and starts renames itself.
    setAutoScroll(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Right-clicks arrive in contextMenuEvent, which prepares the window's popup before showing
    // it.
    setContextMenuPolicy(Qt::DefaultContextMenu);
  }

 protected:
  // Records where the press happened. Only a left-button press over a node becomes a drag
  // candidate, and fDragged is reset so the release can tell whether this press dragged.
  void mousePressEvent(QMouseEvent* event) override {
    fPressAt = event->position().toPoint();
    fPressed = event->button() == Qt::LeftButton ? itemAt(fPressAt) : nullptr;
    fDragged = false;
    QTreeWidget::mousePressEvent(event);
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    // Starts a drag once the left button is held and the pointer has moved kDragThreshold or more
    // from the press point.
    if (fPressed && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - fPressAt).manhattanLength() >= kDragThreshold) {
      QTreeWidgetItem* node = fPressed;
      // Cleared first so that one press starts at most one drag.
      fPressed = nullptr;
      // The root and any node without a key have kind kNone and cannot be dragged; their moves go
      // to the base class.
      if (TfrmAlbumTree::KindOf(node) != TfrmAlbumTree::kNone) {
        fDragged = true;
        // Made current because IsOwnNode, DragOver and dropEvent identify the dragged node through
        // currentItem.
        setCurrentItem(node);
        const TTreeObject object = TfrmAlbumTree::ObjectOf(node);
        auto* data = new QMimeData;
        // The payload is "ClassName;Key", which IsOwnNode later compares with the current item.
        data->setData(TfrmAlbumTree::NodeMimeType, (object.ClassName + QLatin1Char(';') + object.Key).toUtf8());
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        // exec blocks until the drag ends. Auto-scroll is then stopped for a drag that ended
        // anywhere, and the event is not passed on.
        drag->exec(Qt::MoveAction);
        fOwner.StopAutoScroll();
        return;
      }
    }
    QTreeWidget::mouseMoveEvent(event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    // A press that started no drag ends what a drop left behind.
    if (!fDragged) fOwner.fJustDropped = false;
    fPressed = nullptr;
    // Taken before the base handler runs; a left click on empty space clears the window's
    // selection state through SelectNode(nullptr).
    const bool onEmpty = !itemAt(event->position().toPoint());
    QTreeWidget::mouseReleaseEvent(event);
    if (onEmpty && event->button() == Qt::LeftButton) fOwner.SelectNode(nullptr);
  }
  // Album nodes open ModifyAlbum. Every other node goes to ModifyCategory, which returns at once
  // unless the node is a category.
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    QTreeWidget::mouseDoubleClickEvent(event);
    if (QTreeWidgetItem* node = itemAt(event->position().toPoint())) {
      setCurrentItem(node);
      if (TfrmAlbumTree::KindOf(node) == TfrmAlbumTree::kAlbum)
        fOwner.ModifyAlbum();
      else
        fOwner.ModifyCategory();
    }
  }
  // Return or Enter during an in-place edit is left to the editor. Ctrl+Enter opens the modify
  // dialog for the current node, and a plain Enter selects it as a click would. F2 renames and F5
  // rebuilds the tree.
  void keyPressEvent(QKeyEvent* event) override {
    switch (event->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (state() == QAbstractItemView::EditingState) break;
        if (event->modifiers() & Qt::ControlModifier) {
          if (fOwner.SelectedKind() == TfrmAlbumTree::kAlbum)
            fOwner.ModifyAlbum();
          else
            fOwner.ModifyCategory();
        } else {
          fOwner.SelectNode(currentItem());
        }
        event->accept();
        return;
      case Qt::Key_F2:
        fOwner.StartRename();
        event->accept();
        return;
      case Qt::Key_F5:
        fOwner.RefreshTree();
        event->accept();
        return;
      default:
        break;
    }
    QTreeWidget::keyPressEvent(event);
  }
  // A right-click on a node makes it current, because menu handlers act on currentItem. On empty
  // space, visibility is computed for a null node while the current item stays as it was.
  void contextMenuEvent(QContextMenuEvent* event) override {
    QTreeWidgetItem* node = itemAt(event->pos());
    if (node) setCurrentItem(node);
    fOwner.PreparePopup(node);
    fOwner.PopupMenu()->popup(event->globalPos());
  }

  // Enter and move both go through DragOver, so acceptance is checked again at each pointer
  // position.
  void dragEnterEvent(QDragEnterEvent* event) override { DragOver(event); }
  void dragMoveEvent(QDragMoveEvent* event) override { DragOver(event); }
  void dragLeaveEvent(QDragLeaveEvent* event) override {
    fOwner.StopAutoScroll();
    event->accept();
  }
  // The target is checked again at the drop point. Photo ids are handled first, then this tree's
  // own nodes; any other data is refused.
  void dropEvent(QDropEvent* event) override {
    fOwner.StopAutoScroll();
    QTreeWidgetItem* target = itemAt(event->position().toPoint());
    const QMimeData* data = event->mimeData();
    if (TFotoIdsMime::Carries(data)) {
      if (!fOwner.CanDropPhotos(target)) return event->ignore();
      event->acceptProposedAction();
      fOwner.DropPhotos(TFotoIdsMime::Ids(data), target);
    } else if (IsOwnNode(data)) {
      QTreeWidgetItem* dragged = currentItem();
      if (!fOwner.CanDropNode(dragged, target)) return event->ignore();
      event->setDropAction(Qt::MoveAction);
      event->accept();
      fOwner.DropNode(dragged, target);
    } else {
      event->ignore();
    }
  }

 private:
  // A node of this tree: the one selected when the drag started, named by the drag.
  bool IsOwnNode(const QMimeData* data) const {
    if (!data->hasFormat(TfrmAlbumTree::NodeMimeType)) return false;
    // The drag payload is compared with the current item, which mouseMoveEvent set to the dragged
    // node. If the current item changes during a drag, the payload no longer matches and the drag
    // is refused.
    const TTreeObject object = TfrmAlbumTree::ObjectOf(currentItem());
    return data->data(TfrmAlbumTree::NodeMimeType) == (object.ClassName + QLatin1Char(';') + object.Key).toUtf8();
  }

  // Collapsed targets are expanded while hovered so deeper nodes can be reached. Auto-scroll is
  // updated before the drop check, so the tree scrolls even over targets that refuse the drop.
  void DragOver(QDragMoveEvent* event) {
    const QPoint at = event->position().toPoint();
    const QMimeData* data = event->mimeData();
    const bool photos = TFotoIdsMime::Carries(data);
    const bool node = IsOwnNode(data);
    if (!photos && !node) return event->ignore();
    QTreeWidgetItem* target = itemAt(at);
    if (target && !target->isExpanded()) target->setExpanded(true);
    fOwner.UpdateAutoScroll(at);
    const bool accepted = photos ? fOwner.CanDropPhotos(target) : fOwner.CanDropNode(currentItem(), target);
    if (!accepted) return event->ignore();
    // Node drags are always moves; photo drags keep the action the source proposed.
    if (node) {
      event->setDropAction(Qt::MoveAction);
      event->accept();
    } else {
      event->acceptProposedAction();
    }
  }

  TfrmAlbumTree& fOwner;
  QPoint fPressAt;
  // The node under the last left-button press, held until the drag starts or the mouse is
  // released.
  QTreeWidgetItem* fPressed = nullptr;
  // True when the current press started a drag; mouseReleaseEvent reads it.
  bool fDragged = false;
};

// The tree view takes this window as its owner, so events and drops reach the window's methods.
TfrmAlbumTree::TfrmAlbumTree(QWidget* parent, TCatalogue& catalogue) : QWidget(parent), fCatalogue(catalogue) {
  Log(kWhere + QStringLiteral(".Create"), QStringLiteral("start"));
  setWindowTitle(Caption);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  fTree = new TAlbumTreeView(*this);
  layout->addWidget(fTree);
  connect(fTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { SelectNode(node); });
  // itemChanged also fires for setText and setData calls made in code, so fUpdating lets only user
  // edits reach RenameNode.
  connect(fTree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* node, int) {
    if (!fUpdating) RenameNode(node, node->text(0));
  });
  fScrollTimer = new QTimer(this);
  fScrollTimer->setInterval(kScrollInterval);
  // Each tick moves the scroll bar one single step up when fScrollDirection is negative and down
  // otherwise.
  connect(fScrollTimer, &QTimer::timeout, this, [this] {
    fTree->verticalScrollBar()->triggerAction(fScrollDirection < 0 ? QAbstractSlider::SliderSingleStepSub
                                                                   : QAbstractSlider::SliderSingleStepAdd);
  });
  BuildPopup();
  // Delete mode calls Execute with the dialog's own object and mode; other modes run the dialog
  // modally with exec. The result is what RunDialog returns.
  fRunDialog = [](TfrmDefaultDlg& dialog) {
    return dialog.Mode() == TfrmDefaultDlg::TMode::Delete ? dialog.Execute(dialog.Object(), dialog.Mode())
                                                          : dialog.exec();
  };
  fShowMessage = [this](const QString& text) { QMessageBox::information(this, Caption, text); };
  Log(kWhere + QStringLiteral(".Create"), QStringLiteral("ready"));
}

TfrmAlbumTree::~TfrmAlbumTree() {
  Log(kWhere + QStringLiteral(".Destroy"), QStringLiteral("ready"));
}

// Adds one action per kPopupItems entry in table order. Captions that appear twice, such as "Reset
// albums", become two actions with different tags and the same handler. Captions not handled here
// are emitted as CommandRequested with the kind and numeric key of the current node; the key is -1
// when there is no numeric key.
void TfrmAlbumTree::BuildPopup() {
  fPopup = new QMenu(this);
  for (const TPopupItem& item : kPopupItems) {
    const QString caption = QString::fromUtf8(item.Caption);
    QAction* action = fPopup->addAction(caption);
    action->setData(item.Tag);
    connect(action, &QAction::triggered, this, [this, caption] {
      const int kind = SelectedKind();
      const int id = ObjectOf(fTree->currentItem()).KeyAsNumber();
      if (caption == QLatin1String("New category")) return NewCategory();
      if (caption == QLatin1String("New album")) return NewAlbum();
      if (caption == QLatin1String("View album category")) return ViewCategory();
      if (caption == QLatin1String("Modify category")) return ModifyCategory();
      if (caption == QLatin1String("Delete category")) return DeleteCategory();
      if (caption == QLatin1String("Reset albums")) return ResetAlbums();
      if (caption == QLatin1String("View album")) return ViewAlbum();
      if (caption == QLatin1String("Modify album")) return ModifyAlbum();
      if (caption == QLatin1String("Delete album")) return DeleteAlbum();
      if (caption == QLatin1String("Select")) return SelectWorkingAlbum();
      emit CommandRequested(caption, kind, id);
    });
  }
}

// Returns the first action with that caption. For captions listed twice, that is the
// category-tagged action, because it comes first in kPopupItems.
QAction* TfrmAlbumTree::Command(const QString& caption) const {
  for (QAction* action : fPopup->actions())
    if (action->text() == caption) return action;
  return nullptr;
}

// Shows an action when its tag equals the node's kind or is kTagAny. "New category" is also hidden
// for albums and from level hideNewCategoryFrom down: with a limit of 4, a category at level 3
// offers it and one at level 4 does not.
void TfrmAlbumTree::SetCommandVisibility(const QTreeWidgetItem* node, int hideNewCategoryFrom) {
  const int kind = KindOf(node);
  const int level = node ? Level(node) : 0;
  for (QAction* action : fPopup->actions()) {
    const int tag = action->data().toInt();
    bool visible = tag == kind || tag == kTagAny;
    if (action->text() == QLatin1String("New category"))
      visible = visible && kind != kAlbum && level < hideNewCategoryFrom;
    action->setVisible(visible);
  }
}

// Selection and new nodes use kShownLevels as the limit; only the context menu uses
// kDeepestDropLevel.
void TfrmAlbumTree::PreparePopup(const QTreeWidgetItem* node) {
  // In the menu a category at level 4 or deeper offers no "New category".
  SetCommandVisibility(node, kDeepestDropLevel);
}

void TfrmAlbumTree::ShowMessage(const QString& text) {
  // Goes through the stored callback and does nothing when none is set.
  if (fShowMessage) fShowMessage(text);
}

int TfrmAlbumTree::RunDialog(TfrmDefaultDlg& dialog) {
  // Gives QDialog::Rejected when no dialog runner is set.
  return fRunDialog ? fRunDialog(dialog) : QDialog::Rejected;
}

// --- nodes -------------------------------------------------------------------------------------------

QTreeWidgetItem* TfrmAlbumTree::RootNode() const {
  // The root is the first top-level item; there is none after clear until RefreshTree adds it
  // again.
  return fTree->topLevelItemCount() > 0 ? fTree->topLevelItem(0) : nullptr;
}

// The root and null carry no KeyRole data and give a default object, so KindOf returns kNone for
// them.
TTreeObject TfrmAlbumTree::ObjectOf(const QTreeWidgetItem* node) {
  TTreeObject object;
  if (!node || !node->data(0, KeyRole).isValid()) return object;
  object.Key = node->data(0, KeyRole).toString();
  object.ClassName = node->data(0, ClassRole).toString();
  object.TableName = node->data(0, TableRole).toString();
  object.ParentId = node->data(0, ParentRole).toInt();
  return object;
}

// Counts ancestors: the root is 0, a top category is 1, and an album in a top category is 2.
int TfrmAlbumTree::Level(const QTreeWidgetItem* node) {
  int level = 0;
  for (const QTreeWidgetItem* p = node ? node->parent() : nullptr; p; p = p->parent()) ++level;
  return level;
}

int TfrmAlbumTree::KindOf(const QTreeWidgetItem* node) {
  const QString cls = ObjectOf(node).ClassName;
  if (cls == kAlbumClass) return kAlbum;
  if (cls == kCategoryClass) return kCategory;
  return kNone;
}

QString TfrmAlbumTree::KeyAt(const QPoint& point) const {
  return ObjectOf(fTree->itemAt(point)).Key;
}

int TfrmAlbumTree::SelectedKind() const {
  return KindOf(fTree->currentItem());
}

QString TfrmAlbumTree::SelectedKey() const {
  return ObjectOf(fTree->currentItem()).Key;
}

// Scans the whole tree in order and returns the first album node with that id, or null.
QTreeWidgetItem* TfrmAlbumTree::AlbumNode(int albumId) const {
  for (QTreeWidgetItemIterator it(fTree); *it; ++it)
    if (KindOf(*it) == kAlbum && ObjectOf(*it).KeyAsNumber() == albumId) return *it;
  return nullptr;
}

// Returns the first category node with that id in tree order; RefreshTree also hangs albums under
// that first node.
QTreeWidgetItem* TfrmAlbumTree::CategoryNode(int categoryId) const {
  for (QTreeWidgetItemIterator it(fTree); *it; ++it)
    if (KindOf(*it) == kCategory && ObjectOf(*it).KeyAsNumber() == categoryId) return *it;
  return nullptr;
}

// A website id of 0 or more takes precedence over a local directory. The number is kept in
// IconRole; the icon drawn comes from the style in NewNode.
int TfrmAlbumTree::CategoryIconOf(const TAlbumCategory& category) {
  if (category.WebsiteId() >= 0) return kWebsiteIcon;
  if (!category.LocalDirectory().trimmed().isEmpty()) return kLocalIcon;
  return kCategoryIcon;
}

// Saves and restores fUpdating instead of clearing it, so a call made inside RefreshTree or
// another update keeps the guard on. Nodes are marked editable so StartRename can open an editor
// even though the view has no edit triggers.
QTreeWidgetItem* TfrmAlbumTree::NewNode(QTreeWidgetItem* parent, const QString& text, const TTreeObject& object,
                                        int icon) {
  const bool updating = fUpdating;
  fUpdating = true;
  auto* node = new QTreeWidgetItem(parent, {text});
  node->setData(0, KeyRole, object.Key);
  node->setData(0, ClassRole, object.ClassName);
  node->setData(0, TableRole, object.TableName);
  node->setData(0, ParentRole, object.ParentId);
  node->setData(0, IconRole, icon);
  node->setData(0, NameRole, text);
  node->setIcon(0, style()->standardIcon(object.ClassName == kAlbumClass ? QStyle::SP_FileIcon : QStyle::SP_DirIcon));
  node->setFlags(node->flags() | Qt::ItemIsEditable);
  fUpdating = updating;
  return node;
}

// Sets the current node and scrolls it into view; it emits no selection signals of its own.
void TfrmAlbumTree::MakeCurrent(QTreeWidgetItem* node) {
  fTree->setCurrentItem(node);
  fTree->scrollToItem(node);
}

// Records the selected node's key, kind and parent key before clear deletes every item, so the
// same node or its parent can be found again after the rebuild.
void TfrmAlbumTree::RefreshTree() {
  QTreeWidgetItem* selected = fTree->currentItem();
  const int selectedKey = ObjectOf(selected).KeyAsNumber();
  const bool selectedAlbum = KindOf(selected) == kAlbum;
  const int parentKey = selected ? ObjectOf(selected->parent()).KeyAsNumber() : -1;

  fUpdating = true;
  // The pointer would dangle after clear, and resetting it lets the next click on any node take
  // effect.
  fClickedLast = nullptr;
  fTree->clear();
  auto* root = new QTreeWidgetItem(fTree, {RootText});
  root->setData(0, IconRole, kRootIcon);
  root->setIcon(0, style()->standardIcon(QStyle::SP_DriveHDIcon));

  QTreeWidgetItem* selectNode = nullptr;
  QTreeWidgetItem* parentNode = nullptr;
  QHash<int, QTreeWidgetItem*> categories;  // the first node of each category, in tree order
  try {
    // Each category row is a path of ids by level, and a negative id means the row has no category
    // at that level. A node is created only when the id differs from the one at the same level in
    // the previous row. For example, rows (1,2) and (1,3) give one node for 1 with two children.
    int previous[TCategoryTreeRow::Levels] = {-2, -2, -2, -2, -2};
    QTreeWidgetItem* lastAt[TCategoryTreeRow::Levels] = {};
    for (const TCategoryTreeRow& row : fCatalogue.Album().CategoryTree()) {
      for (int level = 0; level < TCategoryTreeRow::Levels; ++level) {
        const TIdName& category = row.Level[level];
        if (category.Id < 0 || category.Id == previous[level]) continue;
        // Each category is loaded to get its parent id and its icon.
        const auto loaded = TPersObj::CreateLoaded<TAlbumCategory>(category.Id);
        TTreeObject object{QString::number(category.Id), kCategoryClass, TAlbumCategory::StaticClass().TableName,
                           loaded->ParentId()};
        QTreeWidgetItem* node =
            NewNode(level == 0 ? root : lastAt[level - 1], category.Name, object, CategoryIconOf(*loaded));
        lastAt[level] = node;
        if (!categories.contains(category.Id)) categories.insert(category.Id, node);
        if (!parentNode && category.Id == parentKey) parentNode = node;
        if (!selectNode && !selectedAlbum && category.Id == selectedKey) selectNode = node;
      }
      for (int level = 0; level < TCategoryTreeRow::Levels; ++level) previous[level] = row.Level[level].Id;
    }
    for (const TAlbumTreeRow& album : fCatalogue.Album().AlbumTree()) {
      // Albums go under the first node of their category; albums whose category has no node are
      // left out.
      QTreeWidgetItem* category = categories.value(album.CategoryId);
      if (!category) continue;  // deeper than the tree shows, or no category at all
      QTreeWidgetItem* node = NewNode(
          category, album.Name,
          {QString::number(album.Id), kAlbumClass, TAlbum::StaticClass().TableName, album.CategoryId}, kAlbumIcon);
      if (!selectNode && selectedAlbum && album.Id == selectedKey) selectNode = node;
    }
  } catch (const EDatabaseError& e) {
    Log(kWhere + QStringLiteral(".RefreshTree"), QStringLiteral("Error: ") + e.Message());
  }
  root->setExpanded(true);
  fUpdating = false;

  // Reselects the same node if it still exists; otherwise its former parent is made current and
  // fully expanded. If neither exists, nothing is made current.
  if (selectNode) {
    MakeCurrent(selectNode);
    selectNode->setExpanded(true);
  } else if (parentNode) {
    MakeCurrent(parentNode);
    ExpandAll(parentNode);
  }
}

// Makes the album current without going through SelectNode, so no ContextChanged or AlbumChosen is
// emitted.
bool TfrmAlbumTree::SelectAlbum(int albumId) {
  QTreeWidgetItem* node = AlbumNode(albumId);
  if (!node) return false;
  MakeCurrent(node);
  return true;
}

// The tree is rebuilt from the catalogue each time the window is shown.
void TfrmAlbumTree::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  RefreshTree();
}

// Returns null and adds nothing when the album's category has no node.
QTreeWidgetItem* TfrmAlbumTree::AddAlbumNode(const TAlbum& album) {
  QTreeWidgetItem* category = CategoryNode(album.CategoryId());
  if (!category) return nullptr;
  QTreeWidgetItem* node =
      NewNode(category, album.Name(), {QString::number(album.Id()), kAlbumClass, album.TableName(), album.CategoryId()},
              kAlbumIcon);
  MakeCurrent(node);
  SetCommandVisibility(node, kShownLevels);
  return node;
}

// Renames the node and re-parents it under its current category node. Removing and adding places
// it last among its siblings, even when the category is unchanged.
void TfrmAlbumTree::UpdateAlbumNode(const TAlbum& album) {
  QTreeWidgetItem* node = AlbumNode(album.Id());
  QTreeWidgetItem* category = CategoryNode(album.CategoryId());
  if (!node || !category) return;
  fUpdating = true;
  node->setText(0, album.Name());
  node->setData(0, NameRole, album.Name());
  node->setData(0, ParentRole, album.CategoryId());
  node->parent()->removeChild(node);
  category->addChild(node);
  fUpdating = false;
  MakeCurrent(node);
}

// A parent id of 0 or less puts the category under the root. The icon number is always
// kCategoryIcon here, unlike in RefreshTree.
QTreeWidgetItem* TfrmAlbumTree::AddCategoryNode(const TAlbumCategory& category) {
  QTreeWidgetItem* parent = category.ParentId() > 0 ? CategoryNode(category.ParentId()) : RootNode();
  if (!parent) return nullptr;
  QTreeWidgetItem* node = NewNode(
      parent, category.Name(),
      {QString::number(category.Id()), kCategoryClass, category.TableName(), category.ParentId()}, kCategoryIcon);
  MakeCurrent(node);
  SetCommandVisibility(node, kShownLevels);
  return node;
}

// --- selecting -----------------------------------------------------------------------------------------

void TfrmAlbumTree::SelectNode(QTreeWidgetItem* node) {
  if (!node) {
    fClickedLast = nullptr;
    SetCommandVisibility(nullptr, kShownLevels);
    emit ContextChanged(kNone);
    return;
  }
  if (node == fClickedLast) return;
  fClickedLast = node;
  SetCommandVisibility(node, kShownLevels);
  emit ContextChanged(KindOf(node));
  if (KindOf(node) != kAlbum) return;
  // The selection a drop made opens no viewer.
  if (fJustDropped) {
    fJustDropped = false;
    return;
  }
  emit AlbumChosen(ObjectOf(node).KeyAsNumber());
}

// --- drag and drop ----------------------------------------------------------------------------------

bool TfrmAlbumTree::CanDropPhotos(const QTreeWidgetItem* target) const {
  return KindOf(target) == kAlbum;
}

// An album may go anywhere except onto its own category. A category is refused over nodes at level
// kDeepestDropLevel or deeper, and a drop on an album means that album's category. For example, a
// category of depth 2 dropped under a level-2 category gives 2 + 2 = 4, which must not exceed
// kShownLevels.
bool TfrmAlbumTree::CanDropNode(const QTreeWidgetItem* dragged, const QTreeWidgetItem* target) const {
  if (!dragged || !target || dragged == target) return false;
  const int kind = KindOf(dragged);
  if (kind == kAlbum) return target != dragged->parent();
  if (kind != kCategory || Level(target) >= kDeepestDropLevel) return false;
  const QTreeWidgetItem* destination = KindOf(target) == kAlbum ? target->parent() : target;
  // Below itself the chain would loop.
  if (IsWithin(destination, dragged)) return false;
  // Sub-categories pushed deeper than the tree shows would vanish from it.
  return Level(destination) + CategoryDepth(dragged) <= kShownLevels;
}

// Checks the move again and saves the new parent to the store before touching the tree. A load
// that does not return the same id ends the drop with no change.
bool TfrmAlbumTree::DropNode(QTreeWidgetItem* dragged, QTreeWidgetItem* target) {
  const TTreeObject object = ObjectOf(dragged);
  const int key = object.KeyAsNumber();
  if (key < 0 || !CanDropNode(dragged, target)) return false;
  const int kind = KindOf(dragged);
  QTreeWidgetItem* destination = KindOf(target) == kAlbum ? target->parent() : target;
  if (destination == RootNode() && kind == kAlbum) return false;  // an album stays in its category
  // The root stands for parent -1.
  const int newParent = destination == RootNode() ? -1 : ObjectOf(destination).KeyAsNumber();
  bool saved = false;
  try {
    if (kind == kAlbum) {
      const auto album = TPersObj::CreateLoaded<TAlbum>(key);
      if (album->Id() != key) return false;
      album->SetCategoryId(newParent);
      saved = album->Save();
    } else {
      const auto category = TPersObj::CreateLoaded<TAlbumCategory>(key);
      if (category->Id() != key) return false;
      // The archive decides too: the tree shows only five levels of it.
      if (!category->CanMoveUnder(newParent)) {
        ShowMessage(QStringLiteral("Category [%1] cannot be placed under itself or one of its sub-categories")
                        .arg(category->Name()));
        return false;
      }
      category->SetParentId(newParent);
      saved = category->Save();
    }
  } catch (const EDatabaseError& e) {
    Log(kWhere + QStringLiteral(".Drop"), QStringLiteral("Error: ") + e.Message());
    ShowMessage(e.Message());
    return false;
  }
  if (!saved) return false;  // the failure was shown
  fUpdating = true;
  // The node is moved only after a successful save, appended last under the destination, and its
  // ParentRole is updated to match.
  dragged->parent()->removeChild(dragged);
  destination->addChild(dragged);
  dragged->setData(0, ParentRole, newParent);
  fUpdating = false;
  AfterDrop(target);
  return true;
}

// Returns a default result without adding anything when the target is not an album.
TAddToAlbumResult TfrmAlbumTree::DropPhotos(const std::vector<int>& photoIds, QTreeWidgetItem* target) {
  if (!CanDropPhotos(target)) return {};
  const TAddToAlbumResult result = AddToAlbum(photoIds, ObjectOf(target).KeyAsNumber());
  AfterDrop(target);
  return result;
}

// Makes the target current, repaints the viewport, and sets fJustDropped so the drop's selection
// does not open the album.
void TfrmAlbumTree::AfterDrop(QTreeWidgetItem* target) {
  MakeCurrent(target);
  fTree->viewport()->update();
  fJustDropped = true;
}

// With a viewport 200 pixels high, y below 14 scrolls up, y of 186 or more scrolls down, and
// anything between stops the timer. A running timer is not restarted, so its interval is not reset
// on each move.
void TfrmAlbumTree::UpdateAutoScroll(const QPoint& point) {
  const int height = fTree->viewport()->height();
  fScrollDirection = point.y() < kScrollMargin ? -1 : point.y() >= height - kScrollMargin ? 1 : 0;
  if (fScrollDirection == 0)
    fScrollTimer->stop();
  else if (!fScrollTimer->isActive())
    fScrollTimer->start();
}

void TfrmAlbumTree::StopAutoScroll() {
  fScrollDirection = 0;
  fScrollTimer->stop();
}

// The wait cursor is restored before any message is shown. AlbumContentsChanged is emitted even
// when the store failed, and every error is logged before the messages appear.
TAddToAlbumResult TfrmAlbumTree::AddToAlbum(const std::vector<int>& photoIds, int albumId) {
  TAddToAlbumResult result;
  {
    TWaitCursor wait;
    try {
      result = fCatalogue.Album().AddToAlbum(photoIds, albumId);
    } catch (const EDatabaseError& e) {
      result.Errors << e.Message();
    }
  }
  emit AlbumContentsChanged(albumId);
  for (const QString& error : result.Errors)
    Log(kWhere + QStringLiteral(".AddToAlbum"), QStringLiteral("Error: ") + error);
  // Photos in the album already are no error; a failure is shown as what it is.
  if (result.Duplicates > 0) ShowMessage(QStringLiteral("Some duplicates are ignored"));
  if (!result.Errors.isEmpty()) ShowMessage(result.Errors.join(QLatin1Char('\n')));
  return result;
}

// --- rename in place ---------------------------------------------------------------------------------

void TfrmAlbumTree::StartRename() {
  QTreeWidgetItem* node = fTree->currentItem();
  if (KindOf(node) != kNone) fTree->editItem(node);
}

// Runs after the user's edit has already changed the text, so the previous name comes from
// NameRole. restore() puts the old text back under fUpdating and returns false.
bool TfrmAlbumTree::RenameNode(QTreeWidgetItem* node, const QString& text) {
  const int kind = KindOf(node);
  if (kind == kNone) return false;
  const QString old = node->data(0, NameRole).toString();
  const auto restore = [&] {
    fUpdating = true;
    node->setText(0, old);
    fUpdating = false;
    return false;
  };
  if (text == old) return true;
  // A name is what the tree and every list show: a blank one would leave an empty row.
  if (text.trimmed().isEmpty()) return restore();
  try {
    // Nothing in the node changes until the store accepts the new name; NameRole is then updated
    // so the next rename compares against it.
    const int key = ObjectOf(node).KeyAsNumber();
    if (kind == kAlbum)
      fCatalogue.Album().RenameAlbum(key, text);
    else
      fCatalogue.Album().RenameCategory(key, text);
  } catch (const EDatabaseError& e) {
    Log(kWhere + QStringLiteral(".Rename"), QStringLiteral("Error: ") + e.Message());
    ShowMessage(e.Message());
    return restore();
  }
  fUpdating = true;
  node->setText(0, text);
  node->setData(0, NameRole, text);
  fUpdating = false;
  return true;
}

// --- commands ------------------------------------------------------------------------------------------

int TfrmAlbumTree::PresetCategory() const {
  QTreeWidgetItem* node = fTree->currentItem();
  switch (KindOf(node)) {
    case kCategory:
      return ObjectOf(node).KeyAsNumber();
    case kAlbum:
      return ObjectOf(node).ParentId;
    default:
      return -1;
  }
}

// For an album, only that album is reset. For a category, its effective layout must have a photo
// page image size above the default. If it does, every album below the node, including those in
// sub-categories, is reset with that layout; a database error stops the loop partway.
void TfrmAlbumTree::ResetAlbums() {
  QTreeWidgetItem* node = fTree->currentItem();
  const int kind = KindOf(node);
  const int key = ObjectOf(node).KeyAsNumber();
  if (kind == kNone || key < 0) return;
  TWaitCursor wait;
  try {
    if (kind == kAlbum) {
      fCatalogue.Album().ResetAlbum(key);
      return;
    }
    const auto category = TPersObj::CreateLoaded<TAlbumCategory>(key);
    const QString layout = category->EffectiveLayout();
    if (TdmAlbum::PhotoPageImageSize(layout) <= TdmAlbum::DefaultPhotoPageImageSize) {
      ShowMessage(QStringLiteral("WebLayout of category [%1] has not been set yet").arg(category->Name()));
      return;
    }
    std::vector<int> albums;
    CollectAlbums(node, albums);
    for (int id : albums) fCatalogue.Album().ResetAlbum(id, layout);
  } catch (const EDatabaseError& e) {
    Log(kWhere + QStringLiteral(".ResetAlbums"), QStringLiteral("Error: ") + e.Message());
    ShowMessage(e.Message());
  }
}

// The dialog is preset with the selected category or the selected album's category. A node is
// added only when the dialog saved an album that is neither new nor deleted.
void TfrmAlbumTree::NewAlbum() {
  TfrmFavoriet dialog(this, fCatalogue, nullptr, TfrmDefaultDlg::TMode::New);
  const int category = PresetCategory();
  if (category > 0) dialog.PresetCategory(category);
  RunDialog(dialog);
  const TAlbum* album = dialog.Album();
  if (!dialog.Changed() || !album || album->IsNew() || album->IsDeleted()) return;
  if (dialog.SelectChecked()) emit WorkingAlbumChosen(album->Id());
  AddAlbumNode(*album);
}

// The album is reloaded by id before the dialog opens. After a change, UpdateAlbumNode moves the
// node if its category changed.
void TfrmAlbumTree::ModifyAlbum() {
  if (SelectedKind() != kAlbum) return;
  const int id = ObjectOf(fTree->currentItem()).KeyAsNumber();
  const auto album = TPersObj::CreateLoaded<TAlbum>(id);
  if (album->Id() != id) return;
  TfrmFavoriet dialog(this, fCatalogue, album.get(), TfrmDefaultDlg::TMode::Modify);
  RunDialog(dialog);
  if (!dialog.Changed() || album->IsDeleted()) return;
  if (dialog.SelectChecked()) emit WorkingAlbumChosen(album->Id());
  UpdateAlbumNode(*album);
}

void TfrmAlbumTree::DeleteAlbum() {
  if (SelectedKind() != kAlbum) return;
  const int id = ObjectOf(fTree->currentItem()).KeyAsNumber();
  const auto album = TPersObj::CreateLoaded<TAlbum>(id);
  if (album->Id() != id) return;
  TfrmFavoriet dialog(this, fCatalogue, album.get(), TfrmDefaultDlg::TMode::Delete);
  RunDialog(dialog);
  // Only a deletion that actually happened rebuilds the tree and notifies listeners.
  if (!dialog.Changed() || !album->IsDeleted()) return;
  // The notice skips its sender: the tree rebuilds itself.
  RefreshTree();
  emit AlbumDeleted(id);
  emit DataChanged(kAlbumClass);
}

// Opens a non-modal view that deletes itself on close.
void TfrmAlbumTree::ViewAlbum() {
  if (SelectedKind() != kAlbum) return;
  const int id = ObjectOf(fTree->currentItem()).KeyAsNumber();
  std::shared_ptr<TAlbum> album = TPersObj::CreateLoaded<TAlbum>(id);
  if (album->Id() != id) return;
  auto* dialog = new TfrmFavoriet(this, fCatalogue, album.get(), TfrmDefaultDlg::TMode::View);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // The album lives as long as the window that shows it.
  connect(dialog, &QObject::destroyed, this, [album] {});
  dialog->show();
}

// Nothing happens for a category; the root or no selection emits -1.
void TfrmAlbumTree::SelectWorkingAlbum() {
  const int kind = SelectedKind();
  if (kind == kCategory) return;
  emit WorkingAlbumChosen(kind == kAlbum ? ObjectOf(fTree->currentItem()).KeyAsNumber() : -1);
}

// The new category's parent is preset from the selection, as PresetCategory gives it; the node is
// added only for a saved, undeleted category.
void TfrmAlbumTree::NewCategory() {
  TfrmFavCat dialog(this, fCatalogue, nullptr, TfrmDefaultDlg::TMode::New);
  const int parent = PresetCategory();
  if (parent > 0) dialog.PresetParent(parent);
  RunDialog(dialog);
  const TAlbumCategory* category = dialog.Category();
  if (!dialog.Changed() || !category || category->IsNew() || category->IsDeleted()) return;
  AddCategoryNode(*category);
}

// Any change rebuilds the whole tree, because the name, the parent or the icon may differ, and
// listeners get DataChanged with an empty class name.
void TfrmAlbumTree::ModifyCategory() {
  if (SelectedKind() != kCategory) return;
  const int id = ObjectOf(fTree->currentItem()).KeyAsNumber();
  const auto category = TPersObj::CreateLoaded<TAlbumCategory>(id);
  if (category->Id() != id) return;
  TfrmFavCat dialog(this, fCatalogue, category.get(), TfrmDefaultDlg::TMode::Modify);
  RunDialog(dialog);
  if (!dialog.Changed()) return;
  RefreshTree();
  emit DataChanged(QString());
}

// The tree is rebuilt only when the category was really deleted.
void TfrmAlbumTree::DeleteCategory() {
  if (SelectedKind() != kCategory) return;
  const int id = ObjectOf(fTree->currentItem()).KeyAsNumber();
  const auto category = TPersObj::CreateLoaded<TAlbumCategory>(id);
  if (category->Id() != id) return;
  TfrmFavCat dialog(this, fCatalogue, category.get(), TfrmDefaultDlg::TMode::Delete);
  RunDialog(dialog);
  if (!dialog.Changed() || !category->IsDeleted()) return;
  RefreshTree();
  emit DataChanged(kCategoryClass);
}

// A modal view only; nothing in the tree changes afterwards.
void TfrmAlbumTree::ViewCategory() {
  if (SelectedKind() != kCategory) return;
  const int id = ObjectOf(fTree->currentItem()).KeyAsNumber();
  const auto category = TPersObj::CreateLoaded<TAlbumCategory>(id);
  if (category->Id() != id) return;
  TfrmFavCat dialog(this, fCatalogue, category.get(), TfrmDefaultDlg::TMode::View);
  RunDialog(dialog);
}
