// The "Albums" tree on a real archive: building and re-selection, selecting,
// the pop-up entries, drops of photos and moves of nodes (with the refusal of
// cyclic chains), auto-scroll, rename in place, "Reset albums" and the album
// commands through their dialogs.

#include "ui_album_support.h"

#include "catalogue/album.h"
#include "catalogue/foto_ids_mime.h"
#include "catalogue/ui/frm_album_tree.h"
#include "catalogue/ui/frm_fav_cat.h"
#include "catalogue/ui/frm_favoriet.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

namespace {

using TMode = TfrmDefaultDlg::TMode;

// The tree as indented lines: "  Trips [10]".
QStringList Dump(const QTreeWidgetItem* node, int depth = 0) {
  // Each line is two spaces per depth, then the node text, then its IconRole value in brackets.
  QStringList lines{QString(depth * 2, QLatin1Char(' ')) + node->text(0) + QStringLiteral(" [") +
                    node->data(0, TfrmAlbumTree::IconRole).toString() + QLatin1Char(']')};
  // Children follow their parent depth-first, so the list keeps the tree's own order.
  for (int i = 0; i < node->childCount(); ++i) lines += Dump(node->child(i), depth + 1);
  return lines;
}

void DropAt(QWidget* target, const QPoint& at, QMimeData* data) {
  // The events only point at the mime data, so the unique_ptr deletes it once both events have
  // been delivered. Callers pass ownership in with a raw new.
  std::unique_ptr<QMimeData> owned(data);
  // The enter event goes first, as in a real drag, so anything the view does on entering has
  // happened before the drop arrives. Both events offer copy and move.
  QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
}

// Each test gets two root categories, Trips with website 7 and Family with a long chain below it.
// It also gets albums at several depths and four photos in batch 30, all shown in a real 300 by
// 500 window.
class AlbumTreeTest : public AlbumWindowsTest {
 protected:
  void SetUp() override {
    AlbumWindowsTest::SetUp();
    AddWebsite(7, QStringLiteral("Harbour"));
    // Family > Kids > Games > Chess > Openings > Endgames is six categories deep, so Endgames
    // falls one level below what the tree shows.
    AddFavCats({{1, -1, "Trips", "", 7},
                {2, 1, "Sea", "/data/sea"},
                {3, 2, "Dunes"},
                {4, -1, "Family"},
                {5, 4, "Kids"},
                {6, 5, "Games"},
                {8, 6, "Chess"},
                {9, 8, "Openings"},
                {12, 9, "Endgames"}});
    AddAlbum(20, 3, QStringLiteral("Beach"));
    AddAlbum(21, 3, QStringLiteral("Anchors"));
    AddAlbum(22, 4, QStringLiteral("Birthdays"));
    AddAlbum(23, 12, QStringLiteral("Rooks"));  // six levels down: deeper than the tree shows
    AddAlbum(24, 77, QStringLiteral("Lost"));   // its category is not there
    AddBatch(30, 0, QStringLiteral("2009"), QStringLiteral("001"));
    // id - 39 padded to three digits names photos 40 to 43 as 001 to 004.
    for (int id : {40, 41, 42, 43}) AddPhoto(id, 30, QString::asprintf("%.3d", id - 39));
    fTree = std::make_unique<TfrmAlbumTree>(nullptr, Catalogue());
    // Messages are collected instead of shown, so tests can check their text.
    fTree->SetShowMessage([this](const QString& text) { fMessages << text; });
    fTree->resize(300, 500);
    fTree->show();
    // Nodes only get real geometry once the window is exposed, and At and the mouse clicks depend
    // on that geometry.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fTree.get()));
  }
  void TearDown() override {
    // The window is destroyed before the base teardown, because it was built on that fixture's
    // catalogue.
    fTree.reset();
    AlbumWindowsTest::TearDown();
  }
  QTreeWidgetItem* Album(int id) { return fTree->AlbumNode(id); }
  QTreeWidgetItem* Category(int id) { return fTree->CategoryNode(id); }
  QPoint At(QTreeWidgetItem* node) {
    // Scrolls first so the returned centre lies inside the viewport, where the clicks and drops
    // land.
    fTree->Tree()->scrollToItem(node);
    return fTree->Tree()->visualItemRect(node).center();
  }
  // Returned as a QVariant so that a root category shows up as a null value.
  QVariant Parent(int category) {
    return Value(QStringLiteral("select parentcatid from favcat where favcatid = %1").arg(category));
  }
  int AlbumCategory(int album) {
    return Value(QStringLiteral("select favcatid from favorieten where favorietid = %1").arg(album)).toInt();
  }

  std::unique_ptr<TfrmAlbumTree> fTree;
  QStringList fMessages;
};

TEST_F(AlbumTreeTest, CategoriesHangUnderTheRootAndAlbumsUnderTheirCategory) {
  EXPECT_EQ(fTree->windowTitle(), QStringLiteral("Albums"));
  // By name on every level; the fifth level is the deepest shown, so Endgames and its album are
  // missing, as is the album whose category is not there.
  EXPECT_EQ(Dump(fTree->RootNode()),
            QStringList({"Root category [7]", "  Family [92]", "    Kids [92]", "      Games [92]",
                         "        Chess [92]", "          Openings [92]", "    Birthdays [13]", "  Trips [10]",
                         "    Sea [35]", "      Dunes [92]", "        Anchors [13]", "        Beach [13]"}));
  // ObjectOf reads the key, class, table and parent id stored on the node.
  const TTreeObject album = TfrmAlbumTree::ObjectOf(Album(20));
  EXPECT_EQ(album.Key, QStringLiteral("20"));
  EXPECT_EQ(album.ClassName, QStringLiteral("TAlbum"));
  EXPECT_EQ(album.TableName, QStringLiteral("favorieten"));
  EXPECT_EQ(album.ParentId, 3);
  EXPECT_EQ(TfrmAlbumTree::ObjectOf(Category(2)).TableName, QStringLiteral("favcat"));
  // The root node and a point off every node both give key -1.
  EXPECT_EQ(TfrmAlbumTree::ObjectOf(fTree->RootNode()).Key, QStringLiteral("-1"));
  EXPECT_EQ(fTree->KeyAt(QPoint(-5, -5)), QStringLiteral("-1"));
  EXPECT_EQ(fTree->KeyAt(At(Album(22))), QStringLiteral("22"));
  // Levels count from the root node at 0: Family 1, Kids 2, Games 3, Chess 4. Openings at 5 is the
  // deepest level shown.
  EXPECT_EQ(TfrmAlbumTree::Level(Category(8)), 4);
}

TEST_F(AlbumTreeTest, ARebuildSelectsTheNodeSelectedBeforeOrElseItsParent) {
  fTree->Tree()->setCurrentItem(Album(21));
  EXPECT_EQ(fTree->SelectedKind(), TfrmAlbumTree::kAlbum);
  AddFavCats({{10, 1, "Mountains"}});
  // The rebuild keeps album 21 selected and adds a node for the new Mountains category.
  fTree->RefreshTree();
  EXPECT_EQ(fTree->SelectedKey(), QStringLiteral("21"));
  EXPECT_EQ(fTree->SelectedKind(), TfrmAlbumTree::kAlbum);
  EXPECT_NE(Category(10), nullptr);

  // An album and a category that share an id are told apart.
  AddFavCats({{22, 4, "Cousins"}});
  // The first refresh builds category 22's node. The second checks that the selection comes back
  // as a category, not as album 22.
  fTree->RefreshTree();
  fTree->Tree()->setCurrentItem(Category(22));
  fTree->RefreshTree();
  EXPECT_EQ(fTree->SelectedKind(), TfrmAlbumTree::kCategory);
  EXPECT_EQ(fTree->SelectedKey(), QStringLiteral("22"));

  // The selected album has gone: its category is selected with everything below it open.
  fTree->Tree()->setCurrentItem(Album(22));
  // The row is removed behind the tree's back, and only RefreshTree notices.
  Exec(QStringLiteral("delete from favorieten where favorietid = 22"));
  fTree->RefreshTree();
  // Album 22 sat directly under Family (4), so Family becomes the selection.
  EXPECT_EQ(fTree->SelectedKey(), QStringLiteral("4"));
  // Games (6), two levels below Family, is open as well.
  EXPECT_TRUE(Category(6)->isExpanded());
  // SelectAlbum reports whether the album has a node. Album 23 lies under Endgames, below the
  // deepest level shown, so it has none.
  EXPECT_TRUE(fTree->SelectAlbum(20));
  EXPECT_EQ(fTree->SelectedKey(), QStringLiteral("20"));
  EXPECT_FALSE(fTree->SelectAlbum(23));  // not shown
}

TEST_F(AlbumTreeTest, ClickingAnAlbumAsksForAViewerOnceUnlessADropSelectedIt) {
  QSignalSpy chosen(fTree.get(), &TfrmAlbumTree::AlbumChosen);
  QSignalSpy context(fTree.get(), &TfrmAlbumTree::ContextChanged);
  QTest::mouseClick(fTree->Tree()->viewport(), Qt::LeftButton, {}, At(Album(20)));
  // One click gives exactly one AlbumChosen carrying the album id.
  ASSERT_EQ(chosen.size(), 1);
  EXPECT_EQ(chosen.at(0).at(0).toInt(), 20);
  EXPECT_EQ(context.last().at(0).toInt(), TfrmAlbumTree::kAlbum);
  // A second click on the same album must not ask for a viewer again.
  QTest::mouseClick(fTree->Tree()->viewport(), Qt::LeftButton, {}, At(Album(20)));
  EXPECT_EQ(chosen.size(), 1);  // the node clicked last
  QTest::mouseClick(fTree->Tree()->viewport(), Qt::LeftButton, {}, At(Category(4)));
  EXPECT_EQ(context.last().at(0).toInt(), TfrmAlbumTree::kCategory);
  // Empty space below the last node: only the entries for any node.
  QTest::mouseClick(fTree->Tree()->viewport(), Qt::LeftButton, {}, QPoint(5, fTree->Tree()->viewport()->height() - 3));
  // Context -1 stands for no node. Only the entries that need no node stay visible.
  EXPECT_EQ(context.last().at(0).toInt(), -1);
  EXPECT_FALSE(fTree->Command(QStringLiteral("Modify album"))->isVisible());
  EXPECT_TRUE(fTree->Command(QStringLiteral("New album"))->isVisible());

  // A drop sets the flag; the selection it suppresses clears it again.
  DropAt(fTree->Tree()->viewport(), At(Album(22)), TFotoIdsMime::Create({40}));
  EXPECT_TRUE(fTree->JustDropped());
  // The SelectNode that follows a drop uses up the flag and emits no AlbumChosen, so the count
  // stays 1. The next selection emits again.
  fTree->SelectNode(Album(22));
  EXPECT_FALSE(fTree->JustDropped());
  EXPECT_EQ(chosen.size(), 1);
  fTree->SelectNode(Album(21));
  EXPECT_EQ(chosen.size(), 2);
}

TEST_F(AlbumTreeTest, ThePopupShowsTheEntriesThatFitTheNode) {
  // PreparePopup sets each action's visibility for the given node. The lambda collects the visible
  // captions in menu order.
  const auto visible = [this](QTreeWidgetItem* node) {
    fTree->PreparePopup(node);
    QStringList captions;
    for (QAction* action : fTree->PopupMenu()->actions())
      if (action->isVisible()) captions << action->text();
    return captions;
  };
  const QStringList category = {"New category",
                                "New album",
                                "View album category",
                                "Modify category",
                                "Delete category",
                                "Reset albums",
                                "View albums",
                                "Export to HTML",
                                "Export to Disk",
                                "Export to XML",
                                "Open Command window here",
                                "Open File Explorer here"};
  // Nullptr and the root share the short list. Categories at levels 1 and 3 get the full category
  // list.
  const struct {
    QTreeWidgetItem* node;
    QStringList expected;
  } cases[] = {
      {nullptr, {"New category", "New album"}},
      {fTree->RootNode(), {"New category", "New album"}},
      {Category(1), category},
      {Category(6), category},
      {Category(8), category.mid(1)},  // level 4: no "New category"
      {Album(20),
       {"New album", "View album", "Modify album", "Delete album", "Reset albums", "Remove from website", "Select",
        "Export to HTML", "Export to Disk", "Export to XML", "Upload to Flickr", "Goto Flickr", "Browse album",
        "Browse images", "Open Command window here", "Open File Explorer here"}},
  };
  // On failure the node text is printed to tell the cases apart. The nullptr case prints nothing.
  for (const auto& c : cases) EXPECT_EQ(visible(c.node), c.expected) << (c.node ? c.node->text(0).toStdString() : "");
  for (QAction* action : fTree->PopupMenu()->actions()) {
    // Each action carries a data tag, and only these three values are accepted.
    const int tag = action->data().toInt();
    EXPECT_TRUE(tag == 0 || tag == 1 || tag == 99) << action->text().toStdString();
  }
  // Commands served elsewhere go out with the node they act on.
  QSignalSpy requested(fTree.get(), &TfrmAlbumTree::CommandRequested);
  fTree->Tree()->setCurrentItem(Category(2));
  fTree->Command(QStringLiteral("View albums"))->trigger();
  ASSERT_EQ(requested.size(), 1);
  // The arguments are the caption, 0 and Sea's id 2, taken from the current node.
  EXPECT_EQ(requested.at(0), QVariantList({QStringLiteral("View albums"), 0, 2}));
}

TEST_F(AlbumTreeTest, PhotosDroppedOnAnAlbumAreLinkedAndOnlyDuplicatesAreCalledSo) {
  QSignalSpy contents(fTree.get(), &TfrmAlbumTree::AlbumContentsChanged);
  // Photo 41 is already in album 20 before any drop.
  Link(20, 41);
  // A category takes no thumbnails.
  DropAt(fTree->Tree()->viewport(), At(Category(3)), TFotoIdsMime::Create({40}));
  // Still only the link made at the start.
  EXPECT_EQ(Count(QStringLiteral("select count(*) from al_assoc")), 1);
  // The root accepts no photos either.
  EXPECT_FALSE(fTree->CanDropPhotos(fTree->RootNode()));

  DropAt(fTree->Tree()->viewport(), At(Album(20)), TFotoIdsMime::Create({40, 41, 42}));
  // Photos 40 and 42 are new and 41 was already there, so there are three links. The one duplicate
  // produces the duplicates message.
  EXPECT_EQ(Links(20), 3);
  EXPECT_EQ(fMessages, QStringList({"Some duplicates are ignored"}));
  // The album dropped on becomes the selection. AlbumContentsChanged fires once, carrying its id.
  EXPECT_EQ(fTree->SelectedKey(), QStringLiteral("20"));
  ASSERT_EQ(contents.size(), 1);
  EXPECT_EQ(contents.at(0).at(0).toInt(), 20);

  // A real failure is shown as itself; the photos around it are still added.
  fMessages.clear();
  // From here on, any insert of photo 42 into al_assoc fails.
  Refuse(QStringLiteral("al_assoc"), QStringLiteral("before insert"), QStringLiteral("new.childid = 42"));
  // DropPhotos is called directly with the target node. Photos 40 and 43 go in and 42 fails.
  const TAddToAlbumResult result = fTree->DropPhotos({40, 42, 43}, Album(21));
  EXPECT_EQ(result.Added, 2);
  EXPECT_EQ(Links(21), 2);
  ASSERT_EQ(fMessages.size(), 1);
  // The message is the database error itself, not the duplicates text.
  EXPECT_NE(fMessages[0], QStringLiteral("Some duplicates are ignored"));
  EXPECT_TRUE(fMessages[0].contains(QStringLiteral("refused by the test"))) << fMessages[0].toStdString();
}

TEST_F(AlbumTreeTest, DropRulesForAlbumsAndCategories) {
  AddFavCats({{11, 3, "Shells"}});  // Trips > Sea > Dunes > Shells: four levels
  fTree->RefreshTree();
  // A dropped category's own depth is added to the target's level. Family under Trips (level 1)
  // would sit at 2, putting Openings, four levels below it, at 6, past 5. Kids under Trips puts
  // Openings at exactly 5.
  const struct {
    QTreeWidgetItem* dragged;
    QTreeWidgetItem* target;
    bool allowed;
    const char* why;
  } cases[] = {
      {Album(20), Category(3), false, "an album onto its own category"},
      {Album(20), Category(4), true, "an album onto another category"},
      {Album(20), Album(22), true, "an album onto an album of another category"},
      {Album(20), fTree->RootNode(), true, "an album onto the root (where nothing happens)"},
      {Category(5), fTree->RootNode(), true, "a category onto the root"},
      {Category(4), Category(4), false, "a category onto itself"},
      {Category(4), Category(6), false, "a category below itself"},
      {Category(1), Album(20), false, "a category onto an album below itself"},
      {Category(4), Category(8), false, "onto a node at level 4"},
      {Category(4), Category(1), false, "sub-categories would sink below the fifth level"},
      {Category(5), Category(1), true, "the deepest sub-category lands on the fifth level"},
      {Category(6), Category(1), true, "two levels under a root category fit"},
      {Category(2), Category(4), true, "a category with three levels under a root"},
      {fTree->RootNode(), Category(4), false, "the root is not dragged"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // Only the check runs here; nothing is moved.
    EXPECT_EQ(fTree->CanDropNode(c.dragged, c.target), c.allowed);
  }
}

TEST_F(AlbumTreeTest, DroppedNodesAreFiledWhereTheyLandAndSaved) {
  // A category dropped on the root becomes a root category, stored with NULL, its node last.
  fTree->Tree()->setCurrentItem(Category(5));
  // The node payload is the class name and the key, separated by a semicolon.
  auto* nodeData = new QMimeData;
  nodeData->setData(TfrmAlbumTree::NodeMimeType, "TAlbumCategory;5");
  DropAt(fTree->Tree()->viewport(), At(fTree->RootNode()), nodeData);
  EXPECT_TRUE(Parent(5).isNull());
  QTreeWidgetItem* root = fTree->RootNode();
  // The moved node is appended as the root's last child rather than sorted in by name.
  EXPECT_EQ(root->child(root->childCount() - 1), Category(5));
  EXPECT_EQ(fTree->SelectedKind(), TfrmAlbumTree::kNone);  // the target
  EXPECT_TRUE(fTree->JustDropped());

  // An album dropped on an album of another category goes to that category.
  EXPECT_TRUE(fTree->DropNode(Album(20), Album(22)));
  EXPECT_EQ(AlbumCategory(20), 4);
  EXPECT_EQ(Album(20)->parent(), Category(4));
  // The parent id stored on the node follows the move too.
  EXPECT_EQ(TfrmAlbumTree::ObjectOf(Album(20)).ParentId, 4);

  // A category dropped on a category: its parent.
  EXPECT_TRUE(fTree->DropNode(Category(2), Category(4)));
  EXPECT_EQ(Parent(2).toInt(), 4);
  EXPECT_EQ(Category(2)->parent(), Category(4));

  // An album on the root stays where it is.
  EXPECT_FALSE(fTree->DropNode(Album(21), fTree->RootNode()));
  EXPECT_EQ(AlbumCategory(21), 3);
}

TEST_F(AlbumTreeTest, AMoveThatWouldCloseALoopInTheArchiveIsRefused) {
  // Someone else filed Family under Trips after the tree was built: in the tree Trips may still
  // go under Family, in the archive that would loop.
  Exec(QStringLiteral("update favcat set parentcatid = 1 where favcatid = 4"));
  // The tree-only check still allows the move.
  ASSERT_TRUE(fTree->CanDropNode(Category(1), Category(4)));
  // DropNode checks the chain in the archive and refuses. Row and node stay put, and a single
  // message names Trips.
  EXPECT_FALSE(fTree->DropNode(Category(1), Category(4)));
  EXPECT_TRUE(Parent(1).isNull());
  EXPECT_EQ(Category(1)->parent(), fTree->RootNode());
  ASSERT_EQ(fMessages.size(), 1);
  EXPECT_TRUE(fMessages[0].contains(QStringLiteral("Trips"))) << fMessages[0].toStdString();
}

TEST_F(AlbumTreeTest, DraggingNearAnEdgeScrollsTheTree) {
  // Sixty extra root categories make the list taller than the viewport.
  for (int id = 100; id < 160; ++id) AddFavCats({{id, -1, "Extra"}});
  fTree->RefreshTree();
  QCoreApplication::processEvents();  // the scroll range follows the rows a moment later
  QScrollBar* bar = fTree->Tree()->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  const int height = fTree->Tree()->viewport()->height();
  const struct {
    int y;
    int direction;
  } cases[] = {{3, -1}, {13, -1}, {14, 0}, {height / 2, 0}, {height - 15, 0}, {height - 14, 1}, {height - 1, 1}};
  for (const auto& c : cases) {
    fTree->UpdateAutoScroll(QPoint(10, c.y));
    EXPECT_EQ(fTree->AutoScrollDirection(), c.direction) << c.y;
    EXPECT_EQ(fTree->AutoScrollTimer()->isActive(), c.direction != 0) << c.y;
  }
  // While a direction is set, the timer fires every 100 ms.
  EXPECT_EQ(fTree->AutoScrollTimer()->interval(), 100);
  fTree->UpdateAutoScroll(QPoint(10, height - 2));
  // Near the bottom edge the timer moves the scroll bar down, within at most five seconds.
  EXPECT_TRUE(QTest::qWaitFor([bar] { return bar->value() > 0; }, 5000));
  fTree->StopAutoScroll();
  EXPECT_FALSE(fTree->AutoScrollTimer()->isActive());
}

TEST_F(AlbumTreeTest, RenamingInPlaceWritesTheNameUnchanged) {
  const struct {
    QTreeWidgetItem* node;
    QString sql;
  } cases[] = {
      {Album(20), "select favomschrijving from favorieten where favorietid = 20"},
      {Category(3), "select favcategorienaam from favcat where favcatid = 3"},
  };
  for (const auto& c : cases) {
    // Swaps the column word to read fdatetime instead: "select favomschrijving from ..." becomes
    // "select fdatetime from ...".
    const QString stamp =
        Value(c.sql.section(' ', 0, 0) + QStringLiteral(" fdatetime ") + c.sql.section(' ', 2)).toString();
    // What the editor does when editing ends.
    c.node->setText(0, QStringLiteral("Bob's \"best\""));
    // The apostrophe and double quotes reach the row unchanged.
    EXPECT_EQ(Value(c.sql).toString(), QStringLiteral("Bob's \"best\""));
    // The rename leaves the row's timestamp as it was.
    EXPECT_EQ(Value(c.sql.section(' ', 0, 0) + QStringLiteral(" fdatetime ") + c.sql.section(' ', 2)).toString(),
              stamp);
    // A blank name is refused and the old one comes back.
    EXPECT_FALSE(fTree->RenameNode(c.node, QStringLiteral("  ")));
    EXPECT_EQ(c.node->text(0), QStringLiteral("Bob's \"best\""));
    EXPECT_EQ(Value(c.sql).toString(), QStringLiteral("Bob's \"best\""));
  }
  // The root node cannot be renamed.
  EXPECT_FALSE(fTree->RenameNode(fTree->RootNode(), QStringLiteral("Top")));
  // F2 opens the editor on the selected node.
  fTree->Tree()->setCurrentItem(Album(21));
  fTree->Tree()->setFocus();
  QTest::keyClick(fTree->Tree(), Qt::Key_F2);
  // The inline editor is a QLineEdit child of the viewport.
  auto* editor = fTree->Tree()->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->setText(QStringLiteral("Coral"));
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();  // the editor commits through a queued call
  EXPECT_EQ(Value(QStringLiteral("select favomschrijving from favorieten where favorietid = 21")).toString(),
            QStringLiteral("Coral"));
  EXPECT_EQ(Album(21)->text(0), QStringLiteral("Coral"));
}

TEST_F(AlbumTreeTest, ResetAlbumsNeedsACategoryLayoutWithItsOwnImageSize) {
  Exec(QStringLiteral("update favcat set favcatdefaults = 'TDetailsLayout.FSize=150' where favcatid = 4"));
  Exec(
      QStringLiteral("update favcat set favcatdefaults = 'TDetailsLayout.FSize=640', inherit_defaults = 'F' "
                     "where favcatid = 1"));
  // Sea and Dunes inherit, so the nearest layout of their own is Trips' 640.
  Exec(QStringLiteral("update favcat set inherit_defaults = 'T' where favcatid in (2, 3)"));
  // Three albums start with their own directory, source 2 and layout x, so any reset is visible.
  Exec(
      QStringLiteral("update favorieten set favlocaldir = 'own', favlayoutsource = 2, favlayout = 'x' "
                     "where favorietid in (20, 21, 22)"));
  // Joins directory, layout source and layout with |, with nulls shown as empty.
  const auto albumRow = [this](int id) {
    return Value(QStringLiteral("select coalesce(favlocaldir, '') || '|' || favlayoutsource || '|' || "
                                "coalesce(favlayout, '') from favorieten where favorietid = %1")
                     .arg(id))
        .toString();
  };
  // 150 is the default: the category has no layout of its own yet.
  fTree->Tree()->setCurrentItem(Category(4));
  fTree->ResetAlbums();
  EXPECT_EQ(fMessages, QStringList({"WebLayout of category [Family] has not been set yet"}));
  // The refused reset leaves album 22 untouched.
  EXPECT_EQ(albumRow(22), QStringLiteral("own|2|x"));

  // Sea inherits Trips' layout: every album below it, on all levels, takes it.
  fMessages.clear();
  fTree->Tree()->setCurrentItem(Category(2));
  fTree->ResetAlbums();
  EXPECT_TRUE(fMessages.isEmpty());
  // The directory is cleared, the source becomes 1 and the layout is replaced with Trips'
  // defaults.
  EXPECT_EQ(albumRow(20), QStringLiteral("|1|TDetailsLayout.FSize=640"));
  EXPECT_EQ(albumRow(21), QStringLiteral("|1|TDetailsLayout.FSize=640"));

  // One album: back to its category's settings, its own layout kept.
  fTree->Tree()->setCurrentItem(Album(22));
  fTree->ResetAlbums();
  // Album 22 keeps its layout x; only its directory and source are reset.
  EXPECT_EQ(albumRow(22), QStringLiteral("|1|x"));
}

TEST_F(AlbumTreeTest, NewAlbumAndCategoryNodesJoinTheTree) {
  QSignalSpy working(fTree.get(), &TfrmAlbumTree::WorkingAlbumChosen);
  bool select = false;
  // The runner fills the form instead of showing it. It returns Accepted when Ok succeeds and
  // Rejected otherwise.
  fTree->SetRunDialog([&](TfrmDefaultDlg& dialog) {
    if (auto* album = dynamic_cast<TfrmFavoriet*>(&dialog)) {
      qobject_cast<QLineEdit*>(album->Editor(QStringLiteral("Name")))->setText(QStringLiteral("Waves"));
      // select is captured by reference, so the second NewAlbum below ticks the box. The caption
      // is looked up as written, trailing space included.
      qobject_cast<QCheckBox*>(album->Editor(QStringLiteral("Select ")))->setChecked(select);
    } else {
      qobject_cast<QLineEdit*>(dialog.Editor(QStringLiteral("Name")))->setText(QStringLiteral("Rivers"));
    }
    return dialog.Ok() ? int(QDialog::Accepted) : int(QDialog::Rejected);
  });
  // The selected album's category is the new album's.
  fTree->Tree()->setCurrentItem(Album(20));
  fTree->NewAlbum();
  // New ids come from the counter that SetUp moved, so the album is found by its name.
  const int waves = Value(QStringLiteral("select favorietid from favorieten where favomschrijving = 'Waves'")).toInt();
  EXPECT_EQ(AlbumCategory(waves), 3);
  ASSERT_NE(Album(waves), nullptr);
  EXPECT_EQ(Album(waves)->parent(), Category(3));
  EXPECT_EQ(fTree->SelectedKey(), QString::number(waves));
  EXPECT_EQ(working.size(), 0);  // "Select " not ticked

  select = true;
  fTree->NewAlbum();
  ASSERT_EQ(working.size(), 1);
  // The second album has Select ticked, so it is offered as the working album. Its id is higher
  // than the first.
  EXPECT_GT(working.at(0).at(0).toInt(), waves);

  // A new category under the selected one.
  fTree->Tree()->setCurrentItem(Category(1));
  fTree->NewCategory();
  const int rivers = Value(QStringLiteral("select favcatid from favcat where favcategorienaam = 'Rivers'")).toInt();
  EXPECT_EQ(Parent(rivers).toInt(), 1);
  ASSERT_NE(Category(rivers), nullptr);
  EXPECT_EQ(Category(rivers)->parent(), Category(1));
  // A new root category shows under the root at once.
  fTree->Tree()->setCurrentItem(fTree->RootNode());
  // The first Rivers is renamed so that the name lookup finds only the new one.
  Exec(QStringLiteral("update favcat set favcategorienaam = 'Old rivers' where favcatid = %1").arg(rivers));
  fTree->NewCategory();
  const int root = Value(QStringLiteral("select favcatid from favcat where favcategorienaam = 'Rivers'")).toInt();
  EXPECT_TRUE(Parent(root).isNull());
  EXPECT_EQ(Category(root)->parent(), fTree->RootNode());
}

TEST_F(AlbumTreeTest, DeletingTheSelectedAlbumOrCategoryThroughItsDialog) {
  QSignalSpy deleted(fTree.get(), &TfrmAlbumTree::AlbumDeleted);
  QSignalSpy changed(fTree.get(), &TfrmAlbumTree::DataChanged);
  TfrmDefaultDlg::TAnswer answer = TfrmDefaultDlg::TAnswer::No;
  QString question;
  // Every dialog's question is answered from answer, and its text is recorded.
  fTree->SetRunDialog([&](TfrmDefaultDlg& dialog) {
    dialog.SetQuestion([&](const QString& text) {
      question = text;
      return answer;
    });
    return dialog.DeleteObject() ? int(QDialog::Accepted) : int(QDialog::Rejected);
  });
  fTree->Tree()->setCurrentItem(Album(21));
  fTree->DeleteAlbum();
  // With No the album stays: its node is still there and no AlbumDeleted is emitted.
  EXPECT_EQ(question, QStringLiteral("Album Anchors  will be deleted"));
  EXPECT_NE(Album(21), nullptr);
  EXPECT_EQ(deleted.size(), 0);

  answer = TfrmDefaultDlg::TAnswer::Yes;
  fTree->DeleteAlbum();
  // Yes removes the row and the node, and DataChanged names the album class.
  EXPECT_EQ(Count(QStringLiteral("select count(*) from favorieten where favorietid = 21")), 0);
  EXPECT_EQ(Album(21), nullptr);
  ASSERT_EQ(deleted.size(), 1);
  EXPECT_EQ(deleted.at(0).at(0).toInt(), 21);
  EXPECT_EQ(changed.last().at(0).toString(), QStringLiteral("TAlbum"));

  fTree->Tree()->setCurrentItem(Category(2));
  fTree->DeleteCategory();
  EXPECT_EQ(question, QStringLiteral("Album category Sea  will be deleted"));
  // Deleting Sea removes Dunes below it, and album 20 in Dunes as well.
  EXPECT_EQ(Count(QStringLiteral("select count(*) from favcat where favcatid in (2, 3)")), 0);
  EXPECT_EQ(Count(QStringLiteral("select count(*) from favorieten where favorietid = 20")), 0);
  EXPECT_EQ(Category(2), nullptr);
  EXPECT_EQ(changed.last().at(0).toString(), QStringLiteral("TAlbumCategory"));
}

}  // namespace
