/*
 * TframeComboTree is a drop-down chooser built from a read-only field, a button and a tree that
 * stays hidden at height zero until it is dropped. Nodes are added by hand or filled from the
 * album category query; each node keeps its id under kDataRole. fChosen points to the chosen node,
 * and Id, SetId and FindNode ignore nodes above fMinLevel. Clicks on the field, the button or the
 * frame toggle the tree, and a click on a node chooses it and folds the tree.
 */
#include "catalogue/ui/frame_combo_tree.h"

#include "catalogue/dm_album.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

// Each node's id is kept under kDataRole; a node without it, such as the root, has no id.
constexpr int kDataRole = Qt::UserRole;
constexpr int kIconRole = Qt::UserRole + 1;
// The deepest index into TCategoryTreeRow::Level; FillCategories never reads beyond it.
constexpr int kDeepestLevel = TCategoryTreeRow::Levels - 1;

}  // namespace

// The tree sits below the field row in the layout. With a fixed height of zero and hidden, it
// takes no room until it is dropped.
TframeComboTree::TframeComboTree(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* row = new QHBoxLayout;
  fField = new QLineEdit(NoneText, this);
  fField->setReadOnly(true);
  // The filter lets a press on the read-only field open the tree.
  fField->installEventFilter(this);
  fButton = new QToolButton(this);
  fButton->setArrowType(Qt::DownArrow);
  row->addWidget(fField, 1);
  row->addWidget(fButton);
  layout->addLayout(row);
  fTree = new QTreeWidget(this);
  fTree->setHeaderHidden(true);
  fTree->setFixedHeight(0);
  fTree->hide();
  layout->addWidget(fTree);
  connect(fButton, &QToolButton::clicked, this, &TframeComboTree::ToggleDropDown);
  // itemClicked is not sent for a click on a node's expand mark.
  connect(fTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { ChooseNode(node); });
}

// The new height applies at once only while the tree is dropped; otherwise it is used the next
// time it drops.
void TframeComboTree::SetTreeHeight(int height) {
  fTreeHeight = height;
  if (IsDropped()) fTree->setFixedHeight(height);
}

// Counts the ancestors: a top-level node is at 0, its child at 1, and a null node at 0.
int TframeComboTree::Level(const QTreeWidgetItem* node) {
  int level = 0;
  for (const QTreeWidgetItem* p = node ? node->parent() : nullptr; p; p = p->parent()) ++level;
  return level;
}

// With the root shown, categories start at level 1, so fMinLevel 1 makes the root answer -1.
int TframeComboTree::Id() const {
  if (!fChosen || Level(fChosen) < fMinLevel) return -1;
  const QVariant data = fChosen->data(0, kDataRole);
  return data.isValid() ? data.toInt() : -1;
}

QTreeWidgetItem* TframeComboTree::FindNode(int id) const {
  for (QTreeWidgetItemIterator it(fTree); *it; ++it) {
    const QVariant data = (*it)->data(0, kDataRole);
    if (data.isValid() && data.toInt() == id && Level(*it) >= fMinLevel) return *it;
  }
  return nullptr;
}

// An id of 0 or below, or one that is not found, leaves the field empty with nothing chosen and
// sends no OnChange.
void TframeComboTree::SetId(int id) {
  fField->clear();
  fChosen = nullptr;
  if (id <= 0) return;
  QTreeWidgetItem* node = FindNode(id);
  if (!node) return;
  fChosen = node;
  fTree->setCurrentItem(node);
  fTree->scrollToItem(node);
  fField->setText(node->text(0));
  emit OnChange();
}

// Gets no data, so choosing it gives Id -1.
QTreeWidgetItem* TframeComboTree::AddTopNode(const QString& text) {
  auto* node = new QTreeWidgetItem(fTree, {text});
  return node;
}

// Without a parent, the node goes beside the tree's last node. With top-level A whose last child
// is B, the node becomes B's sibling under A; with a childless top-level C, it goes under C.
QTreeWidgetItem* TframeComboTree::AddChildNode(const QString& text, int data, QTreeWidgetItem* parent) {
  if (!parent && fTree->topLevelItemCount() > 0) {
    // The last node of the tree: a top-level node itself, or the parent of a deeper one.
    QTreeWidgetItem* last = fTree->topLevelItem(fTree->topLevelItemCount() - 1);
    while (last->childCount() > 0) last = last->child(last->childCount() - 1);
    parent = last->parent() ? last->parent() : last;
  }
  auto* node = parent ? new QTreeWidgetItem(parent, {text}) : new QTreeWidgetItem(fTree, {text});
  node->setData(0, kDataRole, data);
  return node;
}

void TframeComboTree::Clear() {
  fChosen = nullptr;
  fTree->clear();
  fField->setText(NoneText);
}

void TframeComboTree::FillCategories(TdmAlbum& albums) {
  Clear();
  QTreeWidgetItem* root = fShowRoot ? AddTopNode(RootText) : nullptr;
  // A negative fMaxLevel reads every level; larger values are capped at kDeepestLevel.
  const int deepest = fMaxLevel < 0 ? kDeepestLevel : std::min(fMaxLevel, kDeepestLevel);
  // Starts at -2, which no category id (0 or above) equals, so the first row always makes its
  // nodes.
  int previous[TCategoryTreeRow::Levels] = {-2, -2, -2, -2, -2};
  QTreeWidgetItem* lastAt[TCategoryTreeRow::Levels] = {};
  for (const TCategoryTreeRow& row : albums.CategoryTree()) {
    for (int level = 0; level <= deepest; ++level) {
      const TIdName& category = row.Level[level];
      // A level break: a node is made only when this level's id differs from the previous row's.
      // Rows (1,5), (1,6), (2,7) give 1 with children 5 and 6, and 2 with child 7.
      if (category.Id < 0 || category.Id == previous[level]) continue;
      QTreeWidgetItem* parent = level == 0 ? root : lastAt[level - 1];
      auto* node = parent ? new QTreeWidgetItem(parent, {category.Name}) : new QTreeWidgetItem(fTree, {category.Name});
      node->setData(0, kDataRole, category.Id);
      node->setData(0, kIconRole, CategoryIcon);
      lastAt[level] = node;
    }
    // All levels are remembered, including those below deepest.
    for (int level = 0; level < TCategoryTreeRow::Levels; ++level) previous[level] = row.Level[level].Id;
  }
  if (root) root->setExpanded(true);
  // A category can be placed neither under itself nor under one of its descendants.
  if (fExcludedId >= 0) {
    for (QTreeWidgetItemIterator it(fTree); *it; ++it) {
      const QVariant data = (*it)->data(0, kDataRole);
      if (data.isValid() && data.toInt() == fExcludedId) {
        // Deleting a tree item removes its children with it; the loop ends at the first match.
        delete *it;
        break;
      }
    }
  }
}

// Visible relative to the frame, so it also answers while the frame itself is hidden.
bool TframeComboTree::IsDropped() const {
  return fTree->isVisibleTo(this);
}

void TframeComboTree::ToggleDropDown() {
  if (!isEnabled()) return;
  if (IsDropped()) {
    Fold();
    return;
  }
  fTree->setFixedHeight(fTreeHeight);
  fTree->show();
  fTree->setFocus();
}

void TframeComboTree::Fold() {
  fTree->setFixedHeight(0);
  fTree->hide();
}

bool TframeComboTree::ChooseNode(QTreeWidgetItem* node) {
  if (!node || Level(node) < fMinLevel) return false;
  fChosen = node;
  fField->setText(node->text(0));
  Fold();
  emit OnChange();
  return true;
}

QString TframeComboTree::Text() const {
  return fField->text();
}

void TframeComboTree::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) ToggleDropDown();
  QWidget::mousePressEvent(event);
}

// The press is consumed so that the line edit does not handle it as well.
bool TframeComboTree::eventFilter(QObject* watched, QEvent* event) {
  if (watched == fField && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    ToggleDropDown();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// Disabling the frame folds a dropped tree.
void TframeComboTree::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange && !isEnabled()) Fold();
  QWidget::changeEvent(event);
}
