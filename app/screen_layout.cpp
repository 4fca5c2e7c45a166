#include "app/screen_layout.h"

#include <algorithm>

int TScreenLayout::UsableMonitor(const QList<TMonitor>& monitors, int index) {
  return index >= 0 && index < monitors.size() ? index : 0;
}

QRect TScreenLayout::Strip(const QList<TMonitor>& monitors, int index) {
  if (monitors.isEmpty()) return {};
  const QRect monitor = monitors[UsableMonitor(monitors, index)].Geometry;
  return QRect(monitor.x(), monitor.y(), monitor.width(), kStripHeight);
}

QRect TScreenLayout::SideBar(const QRect& strip, const QRect& workArea, int left, int width, int height) {
  const int top = strip.y() + strip.height();
  if (width < kMinSideBarWidth) width = kDefaultSideBarWidth;
  const int workBottom = workArea.y() + workArea.height();
  if (workArea.isValid() && top + height > workBottom) height = std::max(0, workBottom - top);
  return QRect(left, top, width, height);
}

QRect TScreenLayout::CascadeArea(const QList<TMonitor>& monitors, int index, int screenMode) {
  if (monitors.isEmpty()) return {};
  const int own = UsableMonitor(monitors, index);
  if (screenMode == 2 && monitors.size() > 1) return monitors[own == 0 ? 1 : 0].WorkArea;
  return monitors[own].WorkArea;
}
