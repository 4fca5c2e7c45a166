#pragma once
// Where the main strip and the side bar go, as a pure function of the monitors. On a desktop where
// the window manager places windows these are requests: the windows ask for them and accept what
// they get.

#include <QList>
#include <QMargins>
#include <QRect>

struct TMonitor {
  QRect Geometry;  // the whole monitor
  QRect WorkArea;  // without panels and docks
};

class TScreenLayout {
 public:
  static constexpr int kStripHeight = 105;
  static constexpr int kMinSideBarWidth = 40;
  static constexpr int kDefaultSideBarWidth = 200;

  // Monitor 0 with fewer than two monitors, else monitor 1.
  static int ChooseMonitor(int monitorCount) { return monitorCount < 2 ? 0 : 1; }
  // The index actually usable: index when that monitor exists, else 0.
  static int UsableMonitor(const QList<TMonitor>& monitors, int index);

  // The main window: the chosen monitor's full width at its left edge and top, 105 pixels high.
  // Empty when there is no monitor at all.
  static QRect Strip(const QList<TMonitor>& monitors, int index);

  // The side bar's client rectangle: its frame's top edge at the strip's bottom edge, at the stored
  // left edge and size (a width below 40 becomes 200), its height cut so that its frame (the window
  // manager's decoration, frame) ends at the work area's bottom, and the whole frame within the work area.
  static QRect SideBar(const QRect& strip, const QRect& workArea, int left, int width, int height,
                       const QMargins& frame = {});

  // frame moved, and where it is larger than area made smaller, so that it lies within area; frame as
  // it is when area is empty.
  static QRect FitWithin(const QRect& frame, const QRect& area);
  // The work area of the monitor that holds most of frame (the first monitor when none does).
  static QRect WorkAreaOf(const QList<TMonitor>& monitors, const QRect& frame);

  // Where new free windows cascade: beside the side bar on the strip's monitor; with two screens in
  // use, on the other monitor's work area.
  static QRect CascadeArea(const QList<TMonitor>& monitors, int index, int screenMode);
};
