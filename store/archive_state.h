#pragma once
// What the user chose last for a new batch and an import, offered as the defaults next time, and the
// start-up choices.

#include "store/text_blob_obj.h"

class TArchiveState : public TTextBlobObj {
 public:
  TArchiveState();

  void SaveValues() const override;
  void LoadValues() override;

  int Category = 0;
  int Series = 0;
  int FilmBrand = 0;
  int FilmType = 0;
  QString FilmASA = QStringLiteral("400");
  int FotoQuality = 8;
  QString FilmDir;
  QString ImportDir;
  bool QuickStart = true;   // show the start-up options dialog
  int QuickStartIndex = 0;  // its last choice
  bool ShowPreviousWindows = false;
  int MaxPreviousWindows = 1;
};
