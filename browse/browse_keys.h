#pragma once
// The keys of a browse window and the commands they stand for.

#include <Qt>

enum class TBrowseCommand {
  None,
  SelectAll,      // Ctrl+A
  LayoutLeft,     // Ctrl+Alt+L
  LayoutRight,    // Ctrl+Alt+R
  LayoutBottom,   // Ctrl+Alt+B
  LayoutTop,      // Ctrl+Alt+T
  LayoutFull,     // Ctrl+Alt+F
  PreviousValue,  // Ctrl+Page Up: the previous value, then a refresh
  NextValue,      // Ctrl+Page Down
  New,            // Ctrl+Insert, list browsers only
  Modify,         // F3, list browsers only
};

class TBrowseKeys {
 public:
  // The command for key with modifiers (the keypad flag ignored); None for any other key.
  static TBrowseCommand CommandFor(int key, Qt::KeyboardModifiers modifiers, bool listBrowser);
};
