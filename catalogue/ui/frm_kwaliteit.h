#pragma once
// The quality panel ("Image quality"): the quality grades. Dropping photos on
// a grade gives them that quality. The grades are a fixed list: nothing is
// added or renamed here.

#include "catalogue/ui/frm_selection_panel.h"

class TfrmKwaliteit : public TfrmSelectionPanel {
  Q_OBJECT
 public:
  TfrmKwaliteit(QWidget* parent, TCatalogue& catalogue);

 protected:
  QList<TEntry> ReadEntries() override;
  TAssignResult Apply(const TEntry& entry, const std::vector<int>& photoIds) override;
  QMimeData* EntriesMimeData(const QList<TEntry>& entries) const override;
};
