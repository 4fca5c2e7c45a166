/*
 * Computes window rectangles from a list of monitors without touching any real window.
 * UsableMonitor turns a stored index into one that exists, Strip and CascadeArea use it, and
 * SideBar places its result beneath the strip and keeps it inside the work area through FitWithin.
 */
#include "app/screen_layout.h"

#include <algorithm>

int TScreenLayout::UsableMonitor(const QList<TMonitor>& monitors, int index) {
  // A negative or too-large index falls back to 0. For example, index 1 with a single monitor
  // gives 0.
  return index >= 0 && index < monitors.size() ? index : 0;
}

QRect TScreenLayout::Strip(const QList<TMonitor>& monitors, int index) {
  if (monitors.isEmpty()) return {};
  const QRect monitor = monitors[UsableMonitor(monitors, index)].Geometry;
  return QRect(monitor.x(), monitor.y(), monitor.width(), kStripHeight);
}

QRect TScreenLayout::SideBar(const QRect& strip, const QRect& workArea, int left, int width, int height,
                             const QMargins& frame) {
  // top is the client's top, so the frame's own top edge sits right at the strip's bottom.
  const int top = strip.y() + strip.height() + frame.top();
  if (width < kMinSideBarWidth) width = kDefaultSideBarWidth;
  const int workBottom = workArea.y() + workArea.height();
  // Example: work area bottom 1040, top 130, frame bottom 5, height 1000. Since 1135 > 1040, the
  // height becomes 905. std::max keeps it from going negative when top is already below the work
  // area.
  if (workArea.isValid() && top + height + frame.bottom() > workBottom)
    height = std::max(0, workBottom - top - frame.bottom());
  const QRect client(left + frame.left(), top, width, height);
  if (!workArea.isValid()) return client;
  // The frame-inclusive rectangle is fitted, so its decoration stays on screen too, and then the
  // frame is taken off again to give the client rectangle.
  return FitWithin(client.marginsAdded(frame), workArea).marginsRemoved(frame);
}

QRect TScreenLayout::FitWithin(const QRect& frame, const QRect& area) {
  if (!area.isValid()) return frame;
  const int width = std::min(frame.width(), area.width());
  const int height = std::min(frame.height(), area.height());
  // The width is already capped at the area's width, so the clamp's upper bound is never below its
  // lower bound. Example: area x 0, width 1920, frame x 1800, width 300 gives x 1620.
  const int x = std::clamp(frame.x(), area.x(), area.x() + area.width() - width);
  const int y = std::clamp(frame.y(), area.y(), area.y() + area.height() - height);
  return QRect(x, y, width, height);
}

QRect TScreenLayout::WorkAreaOf(const QList<TMonitor>& monitors, const QRect& frame) {
  if (monitors.isEmpty()) return {};
  int best = 0;
  // Starting at -1 makes the first monitor win when none intersects (area 0 > -1). On a tie the
  // earlier monitor is kept.
  qint64 bestArea = -1;
  for (int i = 0; i < monitors.size(); ++i) {
    const QRect common = monitors[i].Geometry.intersected(frame);
    const qint64 area = common.isValid() ? qint64(common.width()) * common.height() : 0;
    if (area > bestArea) {
      bestArea = area;
      best = i;
    }
  }
  return monitors[best].WorkArea;
}

QRect TScreenLayout::CascadeArea(const QList<TMonitor>& monitors, int index, int screenMode) {
  if (monitors.isEmpty()) return {};
  const int own = UsableMonitor(monitors, index);
  // With screenMode 2 and at least two monitors, the other monitor is used: monitor 1 when the own
  // index is 0, otherwise monitor 0.
  if (screenMode == 2 && monitors.size() > 1) return monitors[own == 0 ? 1 : 0].WorkArea;
  return monitors[own].WorkArea;
}
