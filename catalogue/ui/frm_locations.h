#pragma once
// The location panel ("Locations"): the archive's location names. Dropping
// photos on a location sets it as their location; renaming asks whether
// series and photos follow; the Delete key takes a name out of the list
// (photos keep their text).

#include "catalogue/locations.h"
#include "catalogue/ui/frm_selection_panel.h"

class TfrmLocations : public TfrmSelectionPanel {
  Q_OBJECT
 public:
  TfrmLocations(QWidget* parent, TCatalogue& catalogue);

  // The rename questions go through here; the default asks with message boxes.
  void SetQuestion(TLocations::TQuestion question) { fQuestion = std::move(question); }
  bool RemoveSelected();

 protected:
  QList<TEntry> ReadEntries() override;
  TAssignResult Apply(const TEntry& entry, const std::vector<int>& photoIds) override;
  QMimeData* EntriesMimeData(const QList<TEntry>& entries) const override;
  QString AddEntry(const QString& text) override;
  bool Rename(const TEntry& entry, const QString& text) override;
  bool HandleKey(QKeyEvent* event) override;

 private:
  TLocations& Locations() const;
  TLocations::TQuestion fQuestion;
};
