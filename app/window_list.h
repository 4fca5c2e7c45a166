#pragma once
// The open work windows as the main window lists them: caption and kind per window, the order in
// which F6 walks them, and the cascade that places new free windows.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

enum class TWindowKind { DataBrowser, ImageBrowser, Tree, SelectionPanel, ImageWindow, Other };

struct TWindowEntry {
  const void* Window = nullptr;  // identifies the window; never dereferenced here
  QString Caption;
  TWindowKind Kind = TWindowKind::Other;
};

class TWindowList {
 public:
  // A window registered twice keeps one entry, with the newer caption and kind.
  void Register(const void* window, const QString& caption, TWindowKind kind);
  void Unregister(const void* window);
  void SetCaption(const void* window, const QString& caption);

  int Count() const { return int(fEntries.size()); }
  const TWindowEntry& At(int index) const { return fEntries.at(size_t(index)); }
  int IndexOf(const void* window) const;  // -1 when absent

  // The entry after current, wrapping from the last to the first; the first when current is not an
  // entry; -1 when the list is empty.
  int Next(int current) const;

 private:
  std::vector<TWindowEntry> fEntries;
};

// Places free windows one below the other: the first at origin, each further one 20 pixels lower and
// further right; when a position would come within 150 pixels of the area's bottom or right edge the
// cascade starts again at origin.
class TCascade {
 public:
  static constexpr int kStep = 20;
  static constexpr int kMargin = 150;

  TCascade() = default;
  TCascade(const QPoint& origin, const QRect& area) : fOrigin(origin), fArea(area), fNext(origin) {}
  // The side bar's right edge + 2, its top + 10, within the screen's work area.
  static TCascade BesideSideBar(const QRect& sideBar, const QRect& area);

  // The next position. With the size of the window's frame, the window lies wholly within the area:
  // a window that would reach past its bottom or right edge starts the cascade again, and one larger
  // than the area keeps to its top left corner.
  QPoint Take(const QSize& frame = {});
  QPoint Peek() const { return fNext; }

 private:
  QPoint fOrigin;
  QRect fArea;
  QPoint fNext;
};
