#pragma once
// The tree browsers "Batches" (years and their batches) and "Series" (categories, their series and the
// series' batches), built level by level from one ordered query. The selected node is picked again after
// every rebuild. In the series tree a batch is dragged onto another series and a series onto another
// category (TSeriesTreeDrop decides and stores); double-clicking a node shows its entity's dialog, and
// the browse commands ask the main window for a browser on the node:
//
//   auto* series = new TfrmTreeData(sideBar, catalogue, TTreeKind::Series);
//   connect(series, &TfrmTreeData::BrowseRequested, ..., [](TBrowserType type, QString item, QString key) {
//     /* a browser or viewer opened on (item, key) */ });

#include "browse/browse_definitions.h"
#include "browse/series_tree_drop.h"
#include "browse/tree_data.h"
#include "store/ui/frm_default_dlg.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class TCatalogue;
class TPersObj;

class TfrmTreeData : public QWidget {
  Q_OBJECT
 public:
  // Node data beyond the text.
  enum TRole { LevelRole = Qt::UserRole, KeyRole, ClassRole };
  // The warning "Delete category" gives for a category that still has series.
  static inline const QString CategoryInUse =
      QStringLiteral("Category \"%1\" cannot be deleted because it contains 1 or more Series. ");

  // Tells the user something (a refusal); the default is a message box.
  using TInform = std::function<void(const QString& text)>;
  // Runs an entity dialog (view or delete) and answers its result; the default is its own Execute.
  using TRunDialog = std::function<int(TfrmDefaultDlg& dialog, TPersObj* object, TfrmDefaultDlg::TMode mode)>;

  TfrmTreeData(QWidget* parent, TCatalogue& catalogue, TTreeKind kind);
  ~TfrmTreeData() override;

  const TTreeData& Definition() const { return fData; }
  QTreeWidget* Tree() const { return fTree; }
  QMenu* PopupMenu() const { return fMenu; }
  void SetInform(TInform inform) { fInform = std::move(inform); }
  void SetRunDialog(TRunDialog run) { fRunDialog = std::move(run); }

  // Reads the tree again and selects the node that was selected (or its parent), expanded and visible.
  // A failing query leaves the tree empty and says so in ErrorText().
  void Rebuild();
  QString ErrorText() const { return fError; }

  // The node of level with key; nullptr when there is none.
  QTreeWidgetItem* Find(int level, const QString& key) const;
  bool Select(int level, const QString& key);
  QTreeWidgetItem* Current() const;
  static int LevelOf(const QTreeWidgetItem* item);
  static QString KeyOf(const QTreeWidgetItem* item);

  // The series tree's drag and drop: whether dragged may be dropped on target, and the drop itself
  // (archive changed, tree rebuilt with the moved node selected). False when refused or not stored.
  bool CanDrop(const QTreeWidgetItem* dragged, const QTreeWidgetItem* target) const;
  bool DropNode(QTreeWidgetItem* dragged, QTreeWidgetItem* target);

  // "Browse batches", "Browse photo's", "View images" for the current node.
  void BrowseNode(TBrowserType type);
  // The view dialog of the current node's entity, non-modal.
  void ViewNode();
  // "Delete category" / "Delete series" / "Delete batch" for the current node through its dialog; a
  // category with series is refused with CategoryInUse. True when deleted.
  bool DeleteNode();

 signals:
  // A browser (or with FotoViewer the viewer) on the selection item and key.
  void BrowseRequested(TBrowserType type, const QString& itemCaption, const QString& key);
  void EntitiesChanged(const QString& className);
  // The selected node's level changed (-1 for none): the main window fills its context tool bar.
  void NodeSelected(int level);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TSeriesTreeDrop::TNode DropNodeOf(const QTreeWidgetItem* item) const;
  std::unique_ptr<TPersObj> LoadEntity(const QTreeWidgetItem* item) const;
  std::unique_ptr<TfrmDefaultDlg> CreateDialog(const QTreeWidgetItem* item, TPersObj* object,
                                               TfrmDefaultDlg::TMode mode);
  void Inform(const QString& text);
  void BuildMenu();

  TCatalogue& fCatalogue;
  TTreeData fData;
  QTreeWidget* fTree = nullptr;
  QLabel* fStatus = nullptr;
  QMenu* fMenu = nullptr;
  QString fError;
  TInform fInform;
  TRunDialog fRunDialog;
  std::unique_ptr<TPersObj> fViewObject;
  std::unique_ptr<TfrmDefaultDlg> fViewDialog;
};
