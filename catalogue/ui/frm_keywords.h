#pragma once
// The keyword panel ("Keywords"): every keyword of the archive. Dropping
// photos on a keyword links it to them. There is at most one keyword panel:
// it follows the archive-wide keyword list through its one change callback.
//
// Keys on the tree: "." removes the selected keyword from the archive, "q"
// renames it (as F2 does), "t" reads the list again.

#include "catalogue/ui/frm_selection_panel.h"

class TfrmKeywords : public TfrmSelectionPanel {
  Q_OBJECT
 public:
  // The one panel; nullptr (and nothing made) while another exists.
  static TfrmKeywords* Create(QWidget* parent, TCatalogue& catalogue);
  static TfrmKeywords* Instance();
  ~TfrmKeywords() override;

  // Removes the selected keyword from the archive (its links are no longer shown).
  bool RemoveSelected();

 signals:
  // Double-click on a keyword: the search window opens with it ("Find photo's").
  void FindRequested(const QString& keyword);

 protected:
  QList<TEntry> ReadEntries() override;
  TAssignResult Apply(const TEntry& entry, const std::vector<int>& photoIds) override;
  QMimeData* EntriesMimeData(const QList<TEntry>& entries) const override;
  QString AddEntry(const QString& text) override;
  bool Rename(const TEntry& entry, const QString& text) override;
  bool HandleKey(QKeyEvent* event) override;
  void EntryActivated(const TEntry& entry) override;

 private:
  TfrmKeywords(QWidget* parent, TCatalogue& catalogue);
  void Follow();
};
