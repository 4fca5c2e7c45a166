#pragma once
// What the side bar's selection panels (keywords, locations, image quality)
// have in common: a tree of entries grouped under their upper-cased first
// character, an edit field that adds the typed text as an entry, F2 to rename
// an entry in place, and drops of photos from the thumbnail lists: a drop on
// an entry gives every dropped photo that entry, a drop elsewhere in the panel
// every selected entry.

#include "catalogue/photo_assign.h"

#include <QList>
#include <QVariant>
#include <QWidget>

#include <vector>

class QDropEvent;
class QKeyEvent;
class QLineEdit;
class QMimeData;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TCatalogue;

class TfrmSelectionPanel : public QWidget {
  Q_OBJECT
 public:
  // An entry: what it shows and what identifies it (an id, or the text itself).
  struct TEntry {
    QString Text;
    QVariant Key;
  };

  ~TfrmSelectionPanel() override;

  QString Caption() const { return fCaption; }
  // "Drag a %s over one or more selected image(s) to modify their %ss".
  QString Hint() const;

  QTreeWidget* Tree() const { return fTree; }
  QLineEdit* AddEdit() const { return fAddEdit; }

  // The entries as shown, group by group.
  QStringList Entries() const;
  QTreeWidgetItem* EntryItem(const QString& text) const;
  QString SelectedEntry() const;
  bool SelectEntry(const QString& text);

  // Adds the text of the edit field (the add button and Enter); true when an entry came of it.
  bool AddTyped();
  // Applies an entry (the one of target, else every selected one) to the photos; afterwards the
  // other windows are told.
  TAssignResult DropPhotos(const std::vector<int>& photoIds, QTreeWidgetItem* target);
  // What a drag of the selected entries carries to the thumbnail lists; nullptr when nothing is selected.
  QMimeData* SelectedEntriesMimeData() const;
  // Renames an entry in place; false (the old text back) when refused.
  bool RenameEntry(QTreeWidgetItem* item, const QString& text);

 public slots:
  // Reads the entries again, keeping the selection.
  void Refresh();

 signals:
  // Catalogue data changed here: the main window refreshes the other windows (an empty class:
  // all of them).
  void DataChanged(const QString& entityClass);

 protected:
  // noun: the singular the hint speaks of ("keyword").
  TfrmSelectionPanel(QWidget* parent, TCatalogue& catalogue, const QString& caption, const QString& noun, bool canAdd,
                     bool canRename);

  virtual QList<TEntry> ReadEntries() = 0;
  virtual TAssignResult Apply(const TEntry& entry, const std::vector<int>& photoIds) = 0;
  // Makes a new entry of the text; answers the text it is listed under (empty: none).
  virtual QString AddEntry(const QString& text) { return {}; }
  virtual bool Rename(const TEntry& entry, const QString& text) { return false; }
  // The drag data of entries (at least one); nullptr: the panel's entries are not dragged.
  virtual QMimeData* EntriesMimeData(const QList<TEntry>& entries) const { return nullptr; }
  // Keys of the panel's own (on the tree); true when handled.
  virtual bool HandleKey(QKeyEvent* event) { return false; }
  virtual void EntryActivated(const TEntry& entry) {}

  static TEntry EntryOf(const QTreeWidgetItem* item);
  static bool IsEntry(const QTreeWidgetItem* item);
  QTreeWidgetItem* SelectedItem() const;
  TCatalogue& Catalogue() const { return fCatalogue; }

  void showEvent(QShowEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void Fill(const QList<TEntry>& entries);
  void Drop(QDropEvent* event, QTreeWidgetItem* target);

  TCatalogue& fCatalogue;
  QString fCaption;
  QString fNoun;
  bool fCanRename;
  bool fFilling = false;
  QTreeWidget* fTree = nullptr;
  QLineEdit* fAddEdit = nullptr;
  QPushButton* fAddButton = nullptr;
};
