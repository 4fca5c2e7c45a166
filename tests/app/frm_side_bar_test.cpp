/*
 * Tests the side bar, covering its group captions and hints, and its geometry and open group read
 * from a TSideBarState and written back to it. It also covers a stay-on-top toggle in its window
 * menu and closing that only hides. Further cases drop photo ids on the album label, which links
 * the photos to the working album and updates the label's count. A last check shows that selection
 * panels from the default window factory sit in their groups.
 */
#include "catalogue/foto_ids_mime.h"
#include "app/ui/frm_side_bar.h"
#include "catalogue/ui/frm_selection_panel.h"
#include "app/working_album.h"
#include "main_window_fixture.h"
#include "store/side_bar_state.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QToolButton>

namespace {

// Captions are indexed 0 to gCount-1 in the order listed; hints are per group and also set as each
// panel's tooltip.
TEST(SideBar, GroupsInOrderWithTheirHints) {
  TSideBarState state;
  TfrmSideBar bar(state);
  QStringList captions;
  for (int g = 0; g < TfrmSideBar::gCount; ++g) captions << TfrmSideBar::GroupCaption(g);
  EXPECT_EQ(captions,
            (QStringList{"My Archive", "Albums", "Series", "Batches", "Locations", "Image quality", "Keywords"}));
  EXPECT_EQ(TfrmSideBar::GroupHint(TfrmSideBar::gSeries), "Click item to browse images");
  EXPECT_EQ(TfrmSideBar::GroupHint(TfrmSideBar::gKeywords),
            "Drag a keyword over one or more selected image(s) to modify their keywords");
  EXPECT_EQ(bar.Panel(TfrmSideBar::gBatches)->toolTip(), "Click item to browse images");
  EXPECT_EQ(bar.AlbumLabel()->text(), "[None]");
  EXPECT_TRUE(bar.AlbumLabel()->font().underline());
  // The stored group (default 4) is open, the others closed.
  EXPECT_EQ(bar.ActiveGroup(), TfrmSideBar::gLocations);
  EXPECT_FALSE(bar.Panel(TfrmSideBar::gAlbums)->isVisibleTo(&bar));
  EXPECT_TRUE(bar.Panel(TfrmSideBar::gLocations)->isVisibleTo(&bar));
}

TEST(SideBar, GeometryComesFromTheStateAndGoesBack) {
  TSideBarState state;
  state.Width = 30;  // too narrow: the default width
  state.Height = 420;
  state.PageIndex = TfrmSideBar::gAlbums;
  {
    // The bar lives only in this block, so the checks after it see what the bar wrote into the
    // state by the time it was destroyed.
    TfrmSideBar bar(state);
    EXPECT_EQ(bar.width(), 200);
    EXPECT_EQ(bar.height(), 420);
    EXPECT_EQ(bar.ActiveGroup(), TfrmSideBar::gAlbums);
    bar.setGeometry(5, 110, 250, 380);
    bar.SetActiveGroup(TfrmSideBar::gSeries);
  }
  EXPECT_EQ(QRect(state.Left, state.Top, state.Width, state.Height), QRect(5, 110, 250, 380));
  EXPECT_EQ(state.PageIndex, int(TfrmSideBar::gSeries));
}

// The stay-on-top action is the first in the window menu and toggles on each trigger; closing
// hides the bar without deleting it.
TEST(SideBar, StayOnTopFromItsWindowMenuAndClosingOnlyHides) {
  TSideBarState state;
  TfrmSideBar bar(state);
  bar.show();
  QAction* stay = bar.WindowMenu()->actions().value(0);
  ASSERT_NE(stay, nullptr);
  EXPECT_EQ(stay->text(), "Stay on top");
  stay->trigger();
  EXPECT_TRUE(bar.StayOnTop());
  EXPECT_TRUE(bar.isVisible());
  stay->trigger();
  EXPECT_FALSE(bar.StayOnTop());
  bar.close();
  EXPECT_FALSE(bar.isVisible());
  EXPECT_FALSE(bar.testAttribute(Qt::WA_DeleteOnClose));
}

// Sends the drag events straight to the album label of the started main window, so these tests
// need Start first.
class AlbumDrop : public MainWindowTest {
 protected:
  // Drags photo ids over the album label and drops them; answers whether the drag was accepted.
  bool DragAndDrop(const QByteArray& ids) {
    QLabel* label = fMain->SideBar()->AlbumLabel();
    QMimeData mime;
    mime.setData(TFotoIdsMime::MimeType, ids);
    // The enter event decides acceptance; the drop is sent either way, and only the enter result
    // is returned.
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(label, &enter);
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(label, &drop);
    return enter.isAccepted();
  }
};

// Album 5 has photos 1 to 3 with only photo 1 linked, so its label reads "Walks (1)".
TEST_F(AlbumDrop, ThumbnailsDroppedOnTheLabelJoinTheWorkingAlbum) {
  const QString b = RegisterArchive("b.adb", "Beta");
  AddAlbumWithPhotos(b, 5, "Walks", {1, 2, 3}, {1});
  fSettings->SetCurrentAlbum(5);
  TfrmMain& main = Start();
  ASSERT_EQ(main.SideBar()->AlbumLabel()->text(), "Walks (1)");

  EXPECT_TRUE(DragAndDrop("1,2,3"));  // 1 is in the album already

  // Three links, not four: the already linked photo 1 is not added twice.
  EXPECT_EQ(AlbumLinks(5), 3);
  EXPECT_EQ(main.SideBar()->AlbumLabel()->text(), "Walks (3)");
  EXPECT_EQ(main.WorkingAlbum()->PhotoCount(), 3);
}

// No current album is set, so the label shows "[None]" and the drag is refused with no links
// written.
TEST_F(AlbumDrop, WithoutAWorkingAlbumTheDropIsRefused) {
  const QString b = RegisterArchive("b.adb", "Beta");
  AddAlbumWithPhotos(b, 5, "Walks", {1, 2}, {});
  TfrmMain& main = Start();
  ASSERT_FALSE(main.WorkingAlbum()->IsSet());

  EXPECT_FALSE(DragAndDrop("1,2"));

  EXPECT_EQ(AlbumLinks(5), 0);
  EXPECT_EQ(main.SideBar()->AlbumLabel()->text(), "[None]");
}

}  // namespace

namespace {

TEST_F(MainWindowTest, SelectionPanelsAreDockedInTheirGroups) {
  RegisterArchive("a.adb", "Alpha");
  // Only the three selection-panel windows are taken from the default factory; the rest of
  // fFactory stays as the fixture has it.
  const TWindowFactory windows = DefaultWindowFactory();
  fFactory.Keywords = windows.Keywords;
  fFactory.Locations = windows.Locations;
  fFactory.Kwaliteit = windows.Kwaliteit;
  TfrmMain& main = Start();
  for (int group : {TfrmSideBar::gLocations, TfrmSideBar::gImageQuality, TfrmSideBar::gKeywords}) {
    // Each of the three groups must hold a selection panel whose caption equals the group caption.
    auto* panel = qobject_cast<TfrmSelectionPanel*>(main.SideBar()->Panel(group));
    ASSERT_NE(panel, nullptr) << group;
    EXPECT_EQ(panel->Caption(), TfrmSideBar::GroupCaption(group));
  }
}

}  // namespace
