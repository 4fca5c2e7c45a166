// The main window's rules without a window: window list, cascade, refresh routing, screen layout.
#include "app/refresh_router.h"
#include "app/screen_layout.h"
#include "app/window_list.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

namespace {

// Next on an empty list answers -1; from -1 it starts at 0, and from the last index it wraps to 0.
TEST(WindowList, NextWrapsFromTheLastToTheFirst) {
  TWindowList list;
  int a = 0, b = 0, c = 0;
  EXPECT_EQ(list.Next(-1), -1);
  list.Register(&a, "A", TWindowKind::DataBrowser);
  list.Register(&b, "B", TWindowKind::Tree);
  list.Register(&c, "C", TWindowKind::ImageWindow);
  // The count staying 3 and index 1 reading "B2" show that re-registering a pointer keeps its
  // place and only takes the new caption.
  list.Register(&b, "B2", TWindowKind::Tree);  // once only, newer caption
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.At(1).Caption, "B2");
  EXPECT_EQ(list.Next(-1), 0);
  EXPECT_EQ(list.Next(0), 1);
  EXPECT_EQ(list.Next(2), 0);
  list.Unregister(&b);
  // Removing b closes the gap: c moves from index 2 to 1, and Next(1) then wraps to 0.
  EXPECT_EQ(list.IndexOf(&c), 1);
  EXPECT_EQ(list.Next(1), 0);
}

TEST(Cascade, StepsDownAndRightAndRestartsNearTheEdges) {
  // Side bar 200 wide from the left edge, 105 from the top; a work area of 800 x 600.
  TCascade cascade = TCascade::BesideSideBar(QRect(0, 105, 200, 495), QRect(0, 0, 800, 600));
  // The first point lies 2 right of the bar's right side (0 + 200) and 10 below its top (105);
  // each Take then steps 20 right and 20 down.
  EXPECT_EQ(cascade.Take(), QPoint(202, 115));
  EXPECT_EQ(cascade.Take(), QPoint(222, 135));
  // 115 + 20k must stay at most 600 - 150: positions up to y = 435, then the cascade starts again.
  QPoint last;
  int taken = 2;
  // Peek shows the next point without taking it, so the loop stops just before the restart and
  // leaves it for the final Take.
  while (cascade.Peek() != QPoint(202, 115)) {
    last = cascade.Take();
    ++taken;
  }
  // Step k = 16 is the last: x 202 + 320 = 522, y 115 + 320 = 435; steps 0 to 16 make 17 points.
  EXPECT_EQ(last, QPoint(202 + 20 * 16, 435));
  EXPECT_EQ(taken, 17);
  EXPECT_EQ(cascade.Take(), QPoint(202, 115));
}

// For each screen layout, the side bar and 40 cascaded windows must stay inside the chosen
// monitor's work area.
TEST(Placement, EveryWindowTheProgramPlacesLiesWithinTheWorkArea) {
  // Frames as a window manager draws them: a title bar and thin borders.
  const QMargins frame(4, 26, 4, 4);
  const struct {
    const char* Name;
    QList<TMonitor> Monitors;
    int Monitor;
    int StoredLeft, StoredWidth, StoredHeight;  // the side bar as the settings keep it
  } cases[] = {
      {"one screen", {{QRect(0, 0, 1600, 1000), QRect(0, 0, 1600, 1000)}}, 0, 0, 200, 900},
      {"a panel at the top", {{QRect(0, 0, 1600, 1000), QRect(0, 32, 1600, 968)}}, 0, 0, 200, 2000},
      {"a small screen", {{QRect(0, 0, 800, 600), QRect(0, 0, 800, 560)}}, 0, 0, 250, 700},
      {"a side bar stored off the screen",
       {{QRect(0, 0, 1280, 800), QRect(0, 0, 1280, 800)}}, 0, 1500, 300, 600},
      {"the second of two screens",
       {{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040)}, {QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 984)}},
       1, 1920, 200, 900},
  };
  // 2600 x 1500 is larger than every work area below, and 700 x 900 is taller than the small
  // screen's 560, so FitWithin must shrink those.
  const QSize windows[] = {QSize(908, 530), QSize(908, 630), QSize(700, 900), QSize(2600, 1500)};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const int index = TScreenLayout::UsableMonitor(c.Monitors, c.Monitor);
    const QRect work = c.Monitors[index].WorkArea;
    const QRect strip = TScreenLayout::Strip(c.Monitors, index);
    // SideBar answers the inner rectangle; adding the frame back gives the outer one, so the check
    // also covers the title bar and borders.
    const QRect bar = TScreenLayout::SideBar(strip, work, c.StoredLeft, c.StoredWidth, c.StoredHeight, frame)
                          .marginsAdded(frame);
    EXPECT_TRUE(work.contains(bar)) << bar;
    // QRect's bottom() is inclusive (top + height - 1), hence the + 1 for the first row below the
    // strip.
    EXPECT_GE(bar.top(), strip.bottom() + 1);
    TCascade cascade = TCascade::BesideSideBar(bar, TScreenLayout::CascadeArea(c.Monitors, index, 0));
    for (int round = 0; round < 40; ++round) {
      const QSize size = windows[round % 4];
      const QRect placed = TScreenLayout::FitWithin(QRect(cascade.Take(size), size), work);
      EXPECT_TRUE(work.contains(placed)) << round << " " << placed;
      // Only a window larger than the screen is made smaller.
      if (size.width() <= work.width() && size.height() <= work.height()) EXPECT_EQ(placed.size(), size);
    }
    // A window restored from the last session where the screens no longer reach.
    const QRect restored = QRect(5000, -300, 900, 600);
    // A rectangle right of and above every screen; whichever work area WorkAreaOf picks must hold
    // it once fitted.
    EXPECT_TRUE(TScreenLayout::WorkAreaOf(c.Monitors, restored).contains(
        TScreenLayout::FitWithin(restored, TScreenLayout::WorkAreaOf(c.Monitors, restored))));
  }
}

struct RefreshCase {
  const char* name;
  QString changed;
  QStringList reloaded;
};

class RefreshRouting : public ::testing::TestWithParam<RefreshCase> {};

// Each window is the address of a local int; the names map turns the targets back into labels so
// the order can be compared as strings.
TEST_P(RefreshRouting, ReachesTheWindowsShowingTheClassButNotTheSender) {
  int photos = 0, batches = 0, albumsTree = 0, seriesTree = 0, batchesTree = 0, keywords = 0, myArchive = 0, other = 0,
      sender = 0;
  const std::vector<TRefreshTarget> windows = {
      {&photos, TRefreshKind::Browse, {"TFoto"}},          {&batches, TRefreshKind::Browse, {"TFilm", "TReportage"}},
      {&albumsTree, TRefreshKind::AlbumsTree, {}},         {&seriesTree, TRefreshKind::SeriesTree, {}},
      {&batchesTree, TRefreshKind::BatchesTree, {}},       {&keywords, TRefreshKind::SelectionPanel, {}},
      {&myArchive, TRefreshKind::MyArchive, {}},           {&other, TRefreshKind::Other, {}},
      {&sender, TRefreshKind::Browse, {"TFoto", "TFilm"}},
  };
  const QHash<const void*, QString> names = {{&photos, "photos"},
                                             {&batches, "batches"},
                                             {&albumsTree, "albumsTree"},
                                             {&seriesTree, "seriesTree"},
                                             {&batchesTree, "batchesTree"},
                                             {&keywords, "keywords"},
                                             {&myArchive, "myArchive"},
                                             {&other, "other"},
                                             {&sender, "sender"}};
  QStringList reloaded;
  // The expected lists keep the windows' order, and sender, though a Browse of TFoto and TFilm,
  // must never appear.
  for (const void* window : RefreshTargets(windows, GetParam().changed, &sender)) reloaded << names.value(window);
  EXPECT_EQ(reloaded, GetParam().reloaded);
}

// A Browse window is reached only when its classes hold the changed one, or when nothing is named;
// SeriesTree only for TFilm or nothing; Other never.
INSTANTIATE_TEST_SUITE_P(
    Notices, RefreshRouting,
    ::testing::Values(
        RefreshCase{"photo", "TFoto", {"photos", "albumsTree", "batchesTree", "keywords", "myArchive"}},
        RefreshCase{"batch", "TFilm", {"batches", "albumsTree", "seriesTree", "batchesTree", "keywords", "myArchive"}},
        RefreshCase{"album", "TAlbum", {"albumsTree", "batchesTree", "keywords", "myArchive"}},
        RefreshCase{
            "none", "", {"photos", "batches", "albumsTree", "seriesTree", "batchesTree", "keywords", "myArchive"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Fewer than two monitors give monitor 0; two or more give monitor 1.
TEST(ScreenLayout, StripGoesOnTheSecondMonitorWhenThereIsOne) {
  EXPECT_EQ(TScreenLayout::ChooseMonitor(0), 0);
  EXPECT_EQ(TScreenLayout::ChooseMonitor(1), 0);
  EXPECT_EQ(TScreenLayout::ChooseMonitor(2), 1);
  EXPECT_EQ(TScreenLayout::ChooseMonitor(3), 1);

  const QList<TMonitor> monitors = {{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040)},
                                    {QRect(1920, 0, 1280, 1024), QRect(1920, 30, 1280, 994)}};
  // The strip takes the whole screen's width from its top edge, not the work area's (which on
  // monitor 1 starts at y 30), and is 105 high.
  EXPECT_EQ(TScreenLayout::Strip(monitors, 1), QRect(1920, 0, 1280, 105));
  EXPECT_EQ(TScreenLayout::Strip(monitors, 0), QRect(0, 0, 1920, 105));
  // A monitor that went away: the first one.
  EXPECT_EQ(TScreenLayout::Strip(monitors.mid(0, 1), 1), QRect(0, 0, 1920, 105));
  EXPECT_TRUE(TScreenLayout::Strip({}, 0).isNull());
  // With third argument 1 the cascade uses the strip monitor's work area; with 2 it uses the first
  // monitor's.
  EXPECT_EQ(TScreenLayout::CascadeArea(monitors, 1, 1), QRect(1920, 30, 1280, 994));
  EXPECT_EQ(TScreenLayout::CascadeArea(monitors, 1, 2), QRect(0, 0, 1920, 1040));
}

TEST(ScreenLayout, SideBarSitsBelowTheStripAndEndsAtTheWorkArea) {
  const QRect strip(0, 0, 1600, 105);
  const QRect work(0, 0, 1600, 960);
  // The bar starts right below the strip at y 105; a stored height of 2000 is cut to 960 - 105 =
  // 855, and a width under 40 becomes 200.
  EXPECT_EQ(TScreenLayout::SideBar(strip, work, 0, 190, 550), QRect(0, 105, 190, 550));
  EXPECT_EQ(TScreenLayout::SideBar(strip, work, 10, 190, 2000), QRect(10, 105, 190, 855));
  EXPECT_EQ(TScreenLayout::SideBar(strip, work, 0, 39, 550).width(), 200);
  EXPECT_EQ(TScreenLayout::SideBar(strip, work, 0, 40, 550).width(), 40);
}

}  // namespace
