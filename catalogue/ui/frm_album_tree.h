#pragma once
// The "Albums" tree: the album categories under one root node, each album
// under its category. Selecting an album asks for a photo viewer on it;
// thumbnails dropped on an album add their photos to it; albums and categories
// are moved by dragging them onto categories and the root, and renamed in
// place; the album commands of the main window act on the selected node.
//
// The windows of other subsystems (photo viewer, browsers, exports) are
// reached through signals; the main window connects them:
//
//   auto* albums = new TfrmAlbumTree(sideBar, catalogue);
//   connect(albums, &TfrmAlbumTree::AlbumChosen, ..., [](int id) { /* viewer on the album */ });
//   connect(albums, &TfrmAlbumTree::WorkingAlbumChosen, ...);
//   connect(albums, &TfrmAlbumTree::ContextChanged, ...);  // fill the context tool bar from PopupMenu()

#include "catalogue/dm_album.h"
#include "store/ui/frm_default_dlg.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QMenu;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TAlbum;
class TAlbumCategory;
class TCatalogue;

// What a node of a tree carries: the entity's id in decimal, its class and
// table, and for an album the category it is filed in.
struct TTreeObject {
  QString Key = QStringLiteral("-1");
  QString ClassName;
  QString TableName;
  int ParentId = -1;

  // -1 when the key is not a number.
  int KeyAsNumber() const;
};

class TfrmAlbumTree : public QWidget {
  Q_OBJECT
 public:
  // Kind of a node: also the tag of the pop-up entries that fit it.
  enum TKind { kNone = -1, kCategory = 0, kAlbum = 1 };
  static constexpr int kTagAny = 99;
  // Indexes into the program's shared image list.
  static constexpr int kRootIcon = 7, kWebsiteIcon = 10, kLocalIcon = 35, kCategoryIcon = 92, kAlbumIcon = 13;
  // Category levels shown below the root.
  static constexpr int kShownLevels = 5;
  static inline const QString Caption = QStringLiteral("Albums");
  static inline const QString RootText = QStringLiteral("Root category");
  // Nodes dragged inside the tree: "class name;key".
  static inline const QString NodeMimeType = QStringLiteral("application/x-quillora-albumnode");
  // Node data roles beyond the text.
  enum TRole { KeyRole = Qt::UserRole, ClassRole, TableRole, ParentRole, IconRole, NameRole };

  // Runs a dialog the tree opens (modal); answers its result.
  using TRunDialog = std::function<int(TfrmDefaultDlg& dialog)>;
  using TShowMessage = std::function<void(const QString& text)>;

  TfrmAlbumTree(QWidget* parent, TCatalogue& catalogue);
  ~TfrmAlbumTree() override;

  QTreeWidget* Tree() const { return fTree; }
  QTreeWidgetItem* RootNode() const;
  static TTreeObject ObjectOf(const QTreeWidgetItem* node);
  // The root is at level 0, root categories at 1.
  static int Level(const QTreeWidgetItem* node);
  static int KindOf(const QTreeWidgetItem* node);
  // The key of the node at a point of the tree's viewport; "-1" without one.
  QString KeyAt(const QPoint& point) const;
  QTreeWidgetItem* AlbumNode(int albumId) const;
  QTreeWidgetItem* CategoryNode(int categoryId) const;

  // 1 album, 0 album category, -1 the root or nothing.
  int SelectedKind() const;
  // The selected node's key; "-1" without one.
  QString SelectedKey() const;

  // Builds the tree again, selecting the node selected before (or its parent).
  void RefreshTree();
  // Selects the album's node and makes it visible; false when it is not shown.
  bool SelectAlbum(int albumId);
  // Touches the album and links the photos to it (wait cursor). Photos in it
  // already are reported as "Some duplicates are ignored", real errors as
  // themselves.
  TAddToAlbumResult AddToAlbum(const std::vector<int>& photoIds, int albumId);
  // Keeping the tree in step after the dialogs.
  QTreeWidgetItem* AddAlbumNode(const TAlbum& album);
  void UpdateAlbumNode(const TAlbum& album);
  QTreeWidgetItem* AddCategoryNode(const TAlbumCategory& category);
  // "Reset albums" on the selected node (wait cursor).
  void ResetAlbums();

  // Selecting a node (a click, or Enter); nullptr is a click on empty space.
  void SelectNode(QTreeWidgetItem* node);
  bool JustDropped() const { return fJustDropped; }

  // --- drag and drop -------------------------------------------------------------------------
  // Thumbnails are taken over albums only.
  bool CanDropPhotos(const QTreeWidgetItem* target) const;
  // A node dragged inside the tree: not an album onto its own category, not
  // a category onto a node at level 4 or deeper, onto itself or below
  // itself, nor where its sub-categories would end up deeper than the tree
  // shows.
  bool CanDropNode(const QTreeWidgetItem* dragged, const QTreeWidgetItem* target) const;
  // Files the dragged album or category under the target (its category for
  // an album, none for the root) and moves its node; false when refused or
  // not written.
  bool DropNode(QTreeWidgetItem* dragged, QTreeWidgetItem* target);
  TAddToAlbumResult DropPhotos(const std::vector<int>& photoIds, QTreeWidgetItem* target);
  // Auto-scroll for a drag at a point of the viewport: -1 up, 1 down, 0 none.
  void UpdateAutoScroll(const QPoint& point);
  void StopAutoScroll();
  int AutoScrollDirection() const { return fScrollDirection; }
  QTimer* AutoScrollTimer() const { return fScrollTimer; }

  // --- rename in place -----------------------------------------------------------------------
  // F2: edits the selected category's or album's name.
  void StartRename();
  // Writes the new name of a category or album; false (old text back) when
  // refused or not written.
  bool RenameNode(QTreeWidgetItem* node, const QString& text);

  // --- commands ------------------------------------------------------------------------------
  // The pop-up menu: every entry's data is its tag (0 category, 1 album, 99 any).
  QMenu* PopupMenu() const { return fPopup; }
  QAction* Command(const QString& caption) const;
  // Shows the entries that fit a node (nullptr: empty space).
  void PreparePopup(const QTreeWidgetItem* node);

  void NewAlbum();
  void ModifyAlbum();
  void DeleteAlbum();
  void ViewAlbum();
  void SelectWorkingAlbum();
  void NewCategory();
  void ModifyCategory();
  void DeleteCategory();
  void ViewCategory();

  void SetRunDialog(TRunDialog run) { fRunDialog = std::move(run); }
  void SetShowMessage(TShowMessage show) { fShowMessage = std::move(show); }

 signals:
  // An album was selected: the main window shows it in a photo viewer.
  void AlbumChosen(int albumId);
  // "Select" or a ticked "Select " in the album dialog: the album (-1: none)
  // becomes the working album, stored as "currentAlbum".
  void WorkingAlbumChosen(int albumId);
  void AlbumDeleted(int albumId);
  // Photos were added to the album (the working-album label shows its count).
  void AlbumContentsChanged(int albumId);
  // Catalogue data changed here: the main window refreshes the other windows.
  void DataChanged(const QString& entityClass);
  // The context commands now fit this tag (-1 after a click on empty space:
  // only the entries for any node).
  void ContextChanged(int tag);
  // A command served elsewhere ("View albums", "Browse album", "Browse
  // images", the exports, Flickr, "Remove from website", the folder
  // commands) on the selected album or category.
  void CommandRequested(const QString& command, int kind, int id);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  friend class TAlbumTreeView;
  void BuildPopup();
  void ShowMessage(const QString& text);
  int RunDialog(TfrmDefaultDlg& dialog);
  QTreeWidgetItem* NewNode(QTreeWidgetItem* parent, const QString& text, const TTreeObject& object, int icon);
  void MakeCurrent(QTreeWidgetItem* node);
  // The category a new album or category would be filed in: the selected
  // category or the selected album's; -1 for none.
  int PresetCategory() const;
  void SetCommandVisibility(const QTreeWidgetItem* node, int hideNewCategoryFrom);
  void AfterDrop(QTreeWidgetItem* target);
  static int CategoryIconOf(const TAlbumCategory& category);

  TCatalogue& fCatalogue;
  QTreeWidget* fTree = nullptr;
  QMenu* fPopup = nullptr;
  QTimer* fScrollTimer = nullptr;
  int fScrollDirection = 0;
  QTreeWidgetItem* fClickedLast = nullptr;
  bool fJustDropped = false;
  bool fUpdating = false;
  TRunDialog fRunDialog;
  TShowMessage fShowMessage;
};
