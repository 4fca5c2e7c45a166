/*
 * Builds the shared selection panel: an optional add row above a tree whose top-level items are
 * group headers and whose children are the entries the subclass reads. The subclass supplies the
 * entries and applies an entry to dropped photo ids. It may also add, rename, drag entries and
 * handle keys. Each entry item keeps its key, an entry marker and its text as read in item data
 * roles, so edits and drops can find the original entry. Every change rebuilds the tree from
 * ReadEntries with fFilling set, so item changes made during a fill are never taken for renames.
 */
#include "catalogue/ui/frm_selection_panel.h"

#include "catalogue/foto_ids_mime.h"
#include "common/log.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>
#include <map>

namespace {

// The item data roles: the entry's key, a marker that tells entries from group headers, and the
// text as read.
constexpr int kKeyRole = Qt::UserRole;
constexpr int kEntryRole = Qt::UserRole + 1;
constexpr int kTextRole = Qt::UserRole + 2;  // the text as read, for renames

// The tree takes only drops of photos from the thumbnail lists and passes keys to the panel first.
class TPanelTree : public QTreeWidget {
 public:
  using QTreeWidget::QTreeWidget;
  // The panel sets these hooks in its constructor. Each is checked before use, so an unset hook
  // makes the event do nothing, or, for keys, lets the tree handle it.
  std::function<void(QDropEvent*, QTreeWidgetItem*)> OnDrop;
  std::function<bool(QKeyEvent*)> OnKey;
  std::function<QMimeData*()> OnDrag;

 protected:
  // Entries go out as copies: the panel never loses one to a drop elsewhere.
  void startDrag(Qt::DropActions) override {
    // With no data, because nothing is selected or the panel's entries do not drag, no drag starts
    // at all.
    QMimeData* data = OnDrag ? OnDrag() : nullptr;
    if (!data) return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction, Qt::CopyAction);
  }
  void dragEnterEvent(QDragEnterEvent* event) override {
    // Only photo-id data is accepted, both when entering and when moving over the tree; everything
    // else is refused before the tree's default handling can take it.
    if (TFotoIdsMime::Carries(event->mimeData()))
      event->acceptProposedAction();
    else
      event->ignore();
  }
  void dragMoveEvent(QDragMoveEvent* event) override {
    if (TFotoIdsMime::Carries(event->mimeData()))
      event->acceptProposedAction();
    else
      event->ignore();
  }
  void dropEvent(QDropEvent* event) override {
    if (!TFotoIdsMime::Carries(event->mimeData())) {
      event->ignore();
      return;
    }
    event->acceptProposedAction();
    // The item under the drop point becomes the target. A group header or empty space gives a
    // non-entry, and the panel then applies every selected entry.
    if (OnDrop) OnDrop(event, itemAt(event->position().toPoint()));
  }
  void keyPressEvent(QKeyEvent* event) override {
    // The panel's handler gets the key first; only a key it does not handle reaches the tree.
    if (OnKey && OnKey(event)) return;
    QTreeWidget::keyPressEvent(event);
  }
};

// A text's group is its first non-space character, upper-cased: "  amsterdam" gives "A". A blank
// text gives an empty group and is left out of the tree.
QString GroupOf(const QString& text) {
  return text.trimmed().left(1).toUpper();
}

}  // namespace

TfrmSelectionPanel::TfrmSelectionPanel(QWidget* parent, TCatalogue& catalogue, const QString& caption,
                                       const QString& noun, bool canAdd, bool canRename)
    : QWidget(parent), fCatalogue(catalogue), fCaption(caption), fNoun(noun), fCanRename(canRename) {
  setWindowTitle(caption);
  setToolTip(Hint());
  setAcceptDrops(true);
  auto* tree = new TPanelTree(this);
  fTree = tree;
  fTree->setHeaderHidden(true);
  fTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Only the edit key starts in-place editing, which leaves the double click for EntryActivated.
  fTree->setEditTriggers(QAbstractItemView::EditKeyPressed);
  fTree->setDragDropMode(QAbstractItemView::DragDrop);
  fTree->setDragEnabled(true);
  fTree->setAcceptDrops(true);
  fTree->viewport()->setAcceptDrops(true);
  fTree->setToolTip(Hint());
  tree->OnDrop = [this](QDropEvent* event, QTreeWidgetItem* target) { Drop(event, target); };
  tree->OnDrag = [this] { return SelectedEntriesMimeData(); };
  tree->OnKey = [this](QKeyEvent* event) { return HandleKey(event); };
  // Any item change outside a fill whose text differs from the text as read is taken as a rename.
  connect(fTree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
    if (!fFilling && IsEntry(item) && item->text(0) != item->data(0, kTextRole).toString())
      RenameEntry(item, item->text(0));
  });
  connect(fTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    if (IsEntry(item)) EntryActivated(EntryOf(item));
  });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  // Without canAdd, fAddEdit stays null and AddTyped does nothing.
  if (canAdd) {
    fAddEdit = new QLineEdit(this);
    fAddEdit->setPlaceholderText(QStringLiteral("New %1").arg(noun));
    fAddButton = new QPushButton(QStringLiteral("Add"), this);
    connect(fAddEdit, &QLineEdit::returnPressed, this, [this] { AddTyped(); });
    connect(fAddButton, &QPushButton::clicked, this, [this] { AddTyped(); });
    auto* row = new QHBoxLayout;
    row->addWidget(fAddEdit, 1);
    row->addWidget(fAddButton);
    layout->addLayout(row);
  }
  layout->addWidget(fTree, 1);
}

TfrmSelectionPanel::~TfrmSelectionPanel() = default;

QString TfrmSelectionPanel::Hint() const {
  return QStringLiteral("Drag a %1 over one or more selected image(s) to modify their %1s").arg(fNoun);
}

void TfrmSelectionPanel::Refresh() {
  // The selection is kept by its text and looked up again after the fill, ignoring case; if the
  // entry is gone, nothing is selected.
  const QString selected = SelectedEntry();
  Fill(ReadEntries());
  if (!selected.isEmpty()) SelectEntry(selected);
}

void TfrmSelectionPanel::Fill(const QList<TEntry>& entries) {
  fFilling = true;
  fTree->clear();
  // Groups in character order; entries in the order they were read.
  std::map<QString, QTreeWidgetItem*> groups;
  for (const TEntry& entry : entries) {
    const QString group = GroupOf(entry.Text);
    if (group.isEmpty()) continue;
    // The first pass only collects the groups; a group seen twice is kept once.
    groups.try_emplace(group, nullptr);
  }
  for (auto& [group, item] : groups) {
    item = new QTreeWidgetItem(fTree, {group});
    // Group headers are enabled only, so they cannot be selected, edited, dragged or dropped on.
    item->setFlags(Qt::ItemIsEnabled);
  }
  for (const TEntry& entry : entries) {
    const QString group = GroupOf(entry.Text);
    if (group.isEmpty()) continue;
    auto* item = new QTreeWidgetItem(groups[group], {entry.Text});
    item->setData(0, kKeyRole, entry.Key);
    item->setData(0, kEntryRole, true);
    // The text as read is kept apart from the shown text, which an in-place edit overwrites.
    item->setData(0, kTextRole, entry.Text);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled | Qt::ItemIsDragEnabled;
    if (fCanRename) flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
  }
  fTree->expandAll();
  fFilling = false;
}

bool TfrmSelectionPanel::IsEntry(const QTreeWidgetItem* item) {
  return item && item->data(0, kEntryRole).toBool();
}

TfrmSelectionPanel::TEntry TfrmSelectionPanel::EntryOf(const QTreeWidgetItem* item) {
  return {item->data(0, kTextRole).toString(), item->data(0, kKeyRole)};
}

QStringList TfrmSelectionPanel::Entries() const {
  QStringList texts;
  for (int g = 0; g < fTree->topLevelItemCount(); ++g) {
    const QTreeWidgetItem* group = fTree->topLevelItem(g);
    for (int i = 0; i < group->childCount(); ++i) texts << group->child(i)->text(0);
  }
  return texts;
}

// Returns the first entry in tree order whose text matches ignoring case.
QTreeWidgetItem* TfrmSelectionPanel::EntryItem(const QString& text) const {
  for (int g = 0; g < fTree->topLevelItemCount(); ++g) {
    QTreeWidgetItem* group = fTree->topLevelItem(g);
    for (int i = 0; i < group->childCount(); ++i)
      if (group->child(i)->text(0).compare(text, Qt::CaseInsensitive) == 0) return group->child(i);
  }
  return nullptr;
}

QTreeWidgetItem* TfrmSelectionPanel::SelectedItem() const {
  // The current item wins when it is a selected entry; otherwise the first selected entry in the
  // tree's selection order is used.
  QTreeWidgetItem* current = fTree->currentItem();
  if (IsEntry(current) && current->isSelected()) return current;
  for (QTreeWidgetItem* item : fTree->selectedItems())
    if (IsEntry(item)) return item;
  return nullptr;
}

QString TfrmSelectionPanel::SelectedEntry() const {
  const QTreeWidgetItem* item = SelectedItem();
  return item ? item->text(0) : QString();
}

bool TfrmSelectionPanel::SelectEntry(const QString& text) {
  QTreeWidgetItem* item = EntryItem(text);
  if (!item) return false;
  fTree->clearSelection();
  fTree->setCurrentItem(item);
  item->setSelected(true);
  fTree->scrollToItem(item);
  return true;
}

bool TfrmSelectionPanel::AddTyped() {
  if (!fAddEdit) return false;
  const QString text = fAddEdit->text().trimmed();
  if (text.isEmpty()) return false;
  QString listed;
  try {
    // An exception from the subclass is logged under a name built from the caption without spaces,
    // so "Image quality" gives TfrmImagequality.Add. The typed text stays in the field.
    listed = AddEntry(text);
  } catch (const std::exception& e) {
    Log(QStringLiteral("Tfrm%1.Add").arg(fCaption.simplified().remove(' ')),
        QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
    return false;
  }
  // An empty answer means nothing was added, and the field keeps its text.
  if (listed.isEmpty()) return false;
  fAddEdit->clear();
  Fill(ReadEntries());
  // When the answer is not listed under its own text, the first shown entry that sorts after it
  // ignoring case is selected: "Delft" among "Amsterdam" and "Eindhoven" selects "Eindhoven". If
  // no entry sorts after it, nothing is selected.
  if (!SelectEntry(listed)) {
    // Not listed under its own text: the first entry that sorts after it.
    for (const QString& entry : Entries())
      if (entry.compare(listed, Qt::CaseInsensitive) > 0 && SelectEntry(entry)) break;
  }
  return true;
}

bool TfrmSelectionPanel::RenameEntry(QTreeWidgetItem* item, const QString& text) {
  if (!IsEntry(item)) return false;
  const TEntry entry = EntryOf(item);
  const QString name = text.trimmed();
  bool renamed = false;
  // A blank or unchanged name never reaches the subclass and counts as refused.
  if (!name.isEmpty() && name != entry.Text) {
    try {
      renamed = Rename(entry, name);
    } catch (const std::exception& e) {
      Log(QStringLiteral("Tfrm%1.Rename").arg(fCaption.simplified().remove(' ')),
          QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
    }
  }
  // Rebuilt later, outside the item's own change signal.
  QMetaObject::invokeMethod(
      this,
      [this, name, renamed] {
        // This runs from the event loop after RenameEntry returns, and the fill deletes the edited
        // item. The name and the outcome are therefore captured by value.
        Fill(ReadEntries());
        if (renamed) SelectEntry(name);
      },
      Qt::QueuedConnection);
  // A refused rename puts the text as read back at once, with fFilling set so the restore is not
  // taken for another rename.
  if (!renamed) {
    fFilling = true;
    item->setText(0, entry.Text);
    fFilling = false;
  }
  return renamed;
}

TAssignResult TfrmSelectionPanel::DropPhotos(const std::vector<int>& photoIds, QTreeWidgetItem* target) {
  QList<TEntry> entries;
  if (IsEntry(target)) {
    entries << EntryOf(target);
  } else {
    for (QTreeWidgetItem* item : fTree->selectedItems())
      if (IsEntry(item)) entries << EntryOf(item);
  }
  // The results of each applied entry are summed: two selected entries over three photos, each
  // changing all three, give Changed 6.
  TAssignResult total;
  for (const TEntry& entry : entries) {
    const TAssignResult result = Apply(entry, photoIds);
    total.Changed += result.Changed;
    total.Unchanged += result.Unchanged;
    total.Errors << result.Errors;
  }
  Log(QStringLiteral("Tfrm%1.Drop").arg(fCaption.simplified().remove(' ')),
      QStringLiteral("%1 photo(s), %2 changed").arg(photoIds.size()).arg(total.Changed));
  // The other windows are told only when some entry changed a photo, and then only the photo
  // windows.
  if (total.Changed > 0) emit DataChanged(QStringLiteral("TFoto"));
  return total;
}

QMimeData* TfrmSelectionPanel::SelectedEntriesMimeData() const {
  QList<TEntry> entries;
  for (QTreeWidgetItem* item : fTree->selectedItems())
    if (IsEntry(item)) entries << EntryOf(item);
  return entries.isEmpty() ? nullptr : EntriesMimeData(entries);
}

void TfrmSelectionPanel::Drop(QDropEvent* event, QTreeWidgetItem* target) {
  DropPhotos(TFotoIdsMime::Ids(event->mimeData()), target);
}

// Every show reads the entries again, so the panel catches up with changes made while it was
// hidden.
void TfrmSelectionPanel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Refresh();
}

void TfrmSelectionPanel::dragEnterEvent(QDragEnterEvent* event) {
  if (TFotoIdsMime::Carries(event->mimeData()))
    event->acceptProposedAction();
  else
    event->ignore();
}

void TfrmSelectionPanel::dragMoveEvent(QDragMoveEvent* event) {
  if (TFotoIdsMime::Carries(event->mimeData()))
    event->acceptProposedAction();
  else
    event->ignore();
}

void TfrmSelectionPanel::dropEvent(QDropEvent* event) {
  // Outside the tree: every selected entry.
  if (!TFotoIdsMime::Carries(event->mimeData())) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  // A null target makes DropPhotos apply every selected entry.
  Drop(event, nullptr);
}
