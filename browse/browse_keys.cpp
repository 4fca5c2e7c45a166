/*
 * Maps a key press to a browse command; only the exact modifier set counts, so Ctrl+Shift+A gives
 * None. Ctrl+Insert and plain F3 give commands only in list browsers.
 */
#include "browse/browse_keys.h"

TBrowseCommand TBrowseKeys::CommandFor(int key, Qt::KeyboardModifiers modifiers, bool listBrowser) {
  // The keypad flag is stripped first, so Ctrl with the keypad's Page Up still gives
  // PreviousValue.
  const Qt::KeyboardModifiers m = modifiers & ~Qt::KeypadModifier;
  if (m == Qt::ControlModifier) {
    switch (key) {
      case Qt::Key_A:
        return TBrowseCommand::SelectAll;
      case Qt::Key_PageUp:
        return TBrowseCommand::PreviousValue;
      case Qt::Key_PageDown:
        return TBrowseCommand::NextValue;
      case Qt::Key_Insert:
        return listBrowser ? TBrowseCommand::New : TBrowseCommand::None;
      default:
        return TBrowseCommand::None;
    }
  }
  if (m == (Qt::ControlModifier | Qt::AltModifier)) {
    switch (key) {
      case Qt::Key_L:
        return TBrowseCommand::LayoutLeft;
      case Qt::Key_R:
        return TBrowseCommand::LayoutRight;
      case Qt::Key_B:
        return TBrowseCommand::LayoutBottom;
      case Qt::Key_T:
        return TBrowseCommand::LayoutTop;
      case Qt::Key_F:
        return TBrowseCommand::LayoutFull;
      default:
        return TBrowseCommand::None;
    }
  }
  // F3 needs no modifier at all; Shift+F3 or any other key falls through to None.
  if (m == Qt::NoModifier && key == Qt::Key_F3 && listBrowser) return TBrowseCommand::Modify;
  return TBrowseCommand::None;
}
