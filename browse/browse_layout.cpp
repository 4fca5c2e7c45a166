/*
 * Saves and restores a browse window's split size, keyed by layout and by whether the window is
 * wide, through the application settings.
 */
#include "browse/browse_layout.h"

#include "store/application_settings.h"

#include <optional>

namespace {

// Only the side layouts have separate wide keys. Full screen has no key, so storing does nothing
// and restoring answers 0.
std::optional<TIntSetting> SplitKey(TBrowserLayout layout, bool wide) {
  switch (layout) {
    case TBrowserLayout::Left:
      return wide ? TIntSetting::LeftBrowserWideWidth : TIntSetting::LeftBrowserWidth;
    case TBrowserLayout::Right:
      return wide ? TIntSetting::RightBrowserWideWidth : TIntSetting::RightBrowserWidth;
    case TBrowserLayout::Top:
      return TIntSetting::TopBrowserHeight;
    case TBrowserLayout::Bottom:
      return TIntSetting::BottomBrowserHeight;
    case TBrowserLayout::FullScreen:
      break;
  }
  return std::nullopt;
}

}  // namespace

void TBrowseLayout::StoreSplit(TApplicationSettings& settings, TBrowserLayout layout, int size, bool wide) {
  if (const auto key = SplitKey(layout, wide)) settings.SetInteger(*key, size);
}

int TBrowseLayout::RestoreSplit(const TApplicationSettings& settings, TBrowserLayout layout, bool wide) {
  const auto key = SplitKey(layout, wide);
  if (!key) return 0;
  const int size = settings.Integer(*key);
  // The widening applies only beside the image panel. A stored left width of 80 comes back as 400,
  // while a top height of 80 stays 80.
  if (IconsInOneColumn(layout) && size < kNarrowestSide) return kWidenedSide;
  return size;
}
