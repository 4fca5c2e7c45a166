#pragma once
// The five layouts of a browse window (the list alone, or beside, above or below the image panel) and
// the split sizes they keep in the application settings.

class TApplicationSettings;

enum class TBrowserLayout { FullScreen, Left, Top, Right, Bottom };

class TBrowseLayout {
 public:
  // Narrower side panels are widened to kWidenedSide when a layout is entered.
  static constexpr int kNarrowestSide = 100;
  static constexpr int kWidenedSide = 400;

  // Leaving a layout: its split size (left width, right width, top height, bottom height) goes into the
  // settings; a window wider than its monitor keeps its side widths in separate values.
  static void StoreSplit(TApplicationSettings& settings, TBrowserLayout layout, int size, bool wide);
  // Entering a layout: the stored size (0 for the full-screen list), a side narrower than
  // kNarrowestSide widened to kWidenedSide.
  static int RestoreSplit(const TApplicationSettings& settings, TBrowserLayout layout, bool wide);
  // Beside the image panel the icons stand in one column; above or below it in one row.
  static bool IconsInOneColumn(TBrowserLayout layout) {
    return layout == TBrowserLayout::Left || layout == TBrowserLayout::Right;
  }
  static bool IconsInOneRow(TBrowserLayout layout) {
    return layout == TBrowserLayout::Top || layout == TBrowserLayout::Bottom;
  }
};
