#pragma once
// Size and place of the main window's side bar and its active group.

#include "store/text_blob_obj.h"

class TSideBarState : public TTextBlobObj {
 public:
  TSideBarState();

  void SaveValues() const override;
  void LoadValues() override;

  int Width = 190;
  int Height = 550;
  int Left = 0;
  int Top = 0;
  int PageIndex = 4;  // the active side-bar group
  int RepTopHeight = 180;
  int RepCenterHeight = 180;
};
