#pragma once
// A category of series (table "categorie"): a flat list of names at the top
// of the archive's tree category -> series -> batch -> photo.

#include "store/pers_obj.h"

class TCategorie : public TPersObj {
  QUILL_PERSISTENT(TCategorie, "categorie", "categorieid")
 public:
  QString Name() const { return fName; }
  void SetName(const QString& name) { SetField(fName, name); }

  QString DisplayText() const override { return fName; }
  void FillTreeNode(TTreeNode& node) override;
  void LoadFromRow(const TRowData& row) override;
  void SaveToRow(TRowData& row) override;
  // All or nothing; a deleted category takes its series along, and with them everything below.
  bool Save() override;

 private:
  QString fName;
};
