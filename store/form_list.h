#pragma once
// The work windows open at the last exit, kept so the next start can open the browse windows again.
// The main window records them and creates the windows; this list only keeps their descriptions.

#include "store/text_blob_obj.h"

#include <QList>

// One window as recorded at exit.
struct TFormRecord {
  enum class TKind { Other, Browse, Tree };

  QString ClassName{};
  int Top = 0;
  int Left = 0;
  int Width = 0;
  int Height = 0;
  bool Docked = false;  // a tree window sitting inside another window
  TKind Kind = TKind::Other;
  QString SelItem{};  // browse window: the selected item
  int Level = 0;      // tree window: the selected level
  QString SelId{};    // the selected id (browse) or key (tree)
};

class TFormList : public TTextBlobObj {
 public:
  TFormList();

  void SaveValues() const override;
  void LoadValues() override;

  // Appends the window's entry.
  void Record(const TFormRecord& window);
  int Count() const { return int(fEntries.size()); }
  void Clear() { fEntries.clear(); }

  // The browse windows to open again, in the order they were recorded: none unless showPreviousWindows,
  // at most maxPreviousWindows. A position or size that is missing or not a number reads 100. A list that
  // is used is emptied (it is filled again at the next exit); one that is not stays for a later request.
  QList<TFormRecord> RestoreEntries(bool showPreviousWindows, int maxPreviousWindows);

 private:
  QStringList fEntries;  // as stored: "classname=...|top=...|..."
};
