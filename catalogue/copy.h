#pragma once
// A further file of a photo (table "reproducties"): an edited version, a print
// scan, a RAW extract. Owned by the photo's copy collection (link "fotoid").

#include "store/pers_obj.h"

class TCopy : public TPersObj {
  QUILL_PERSISTENT(TCopy, "reproducties", "reproid")
 public:
  QString Description() const { return fDescription; }
  void SetDescription(const QString& description) { SetField(fDescription, description); }
  QString DiskLabel() const { return fDiskLabel; }
  void SetDiskLabel(const QString& label) { SetField(fDiskLabel, label); }
  QString FileName() const { return fFileName; }
  void SetFileName(const QString& fileName) { SetField(fFileName, fileName); }
  int FotoId() const { return fFotoId; }
  void SetFotoId(int fotoId) { SetField(fFotoId, fotoId); }

  QString DisplayText() const override { return fFileName; }
  // File name, description, disk label.
  QStringList ListItemTexts() const override { return {fFileName, fDescription, fDiskLabel}; }
  void FillTreeNode(TTreeNode& node) override;
  void LoadFromRow(const TRowData& row) override;
  void SaveToRow(TRowData& row) override;

 private:
  QString fDescription;
  QString fDiskLabel;
  QString fFileName;
  int fFotoId = 0;
};
