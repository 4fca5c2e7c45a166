/*
 * Keeps the main window's list of open windows and places new free windows in a cascade.
 * TWindowList is a vector keyed by window pointer and searched linearly through IndexOf, which
 * Register and SetCaption share. Next walks the indexes in registration order. TCascade hands out
 * its stored position on each Take, moves it one step down and right, and starts again at the
 * origin near the area's edges.
 */
#include "app/window_list.h"

#include "app/screen_layout.h"

#include <algorithm>

void TWindowList::Register(const void* window, const QString& caption, TWindowKind kind) {
  const int index = IndexOf(window);
  if (index >= 0) {
    fEntries[size_t(index)].Caption = caption;
    fEntries[size_t(index)].Kind = kind;
    return;
  }
  // New windows go to the end, so Next walks them in the order they were first registered.
  fEntries.push_back({window, caption, kind});
}

void TWindowList::Unregister(const void* window) {
  // Removes every entry of this window, and does nothing when it is absent; the indexes of later
  // entries drop by one.
  std::erase_if(fEntries, [window](const TWindowEntry& e) { return e.Window == window; });
}

void TWindowList::SetCaption(const void* window, const QString& caption) {
  const int index = IndexOf(window);
  if (index >= 0) fEntries[size_t(index)].Caption = caption;
}

int TWindowList::IndexOf(const void* window) const {
  const auto it =
      std::find_if(fEntries.begin(), fEntries.end(), [window](const TWindowEntry& e) { return e.Window == window; });
  return it == fEntries.end() ? -1 : int(it - fEntries.begin());
}

int TWindowList::Next(int current) const {
  if (fEntries.empty()) return -1;
  if (current < 0 || current >= Count()) return 0;
  // Example: with 3 entries, current 2 gives (2 + 1) % 3 = 0.
  return (current + 1) % Count();
}

TCascade TCascade::BesideSideBar(const QRect& sideBar, const QRect& area) {
  return TCascade(QPoint(sideBar.x() + sideBar.width() + 2, sideBar.y() + 10), area);
}

QPoint TCascade::Take(const QSize& frame) {
  QPoint position = fNext;
  const auto fits = [this, &frame](const QPoint& at) {
    // An empty frame or an empty area counts as fitting, so the stored position is kept.
    return frame.isEmpty() || fArea.isEmpty() || fArea.contains(QRect(at, frame));
  };
  if (!fits(position)) position = fOrigin;
  fNext = position + QPoint(kStep, kStep);
  const int bottom = fArea.y() + fArea.height();
  const int right = fArea.x() + fArea.width();
  // Example: with area (0,0,1000×800) and fNext moving to y 660, 660 > 800 − 150 sends the next
  // Take back to the origin.
  if (fNext.y() > bottom - kMargin || fNext.x() > right - kMargin) fNext = fOrigin;
  if (frame.isEmpty()) return position;
  return TScreenLayout::FitWithin(QRect(position, frame), fArea).topLeft();
}
