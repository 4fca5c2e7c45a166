#pragma once
// A keyword that photos are tagged with; all keywords of an archive live in
// the archive-wide TGlobalKeywords, the master of every photo's keyword links.

#include "store/pers_obj.h"

class TKeyword : public TPersObj {
  QUILL_PERSISTENT(TKeyword, "keywords", "keywordid")
 public:
  QString Keyword() const { return fKeyword; }
  void SetKeyword(const QString& keyword) { SetField(fKeyword, keyword); }

  QString DisplayText() const override { return fKeyword; }
  void FillTreeNode(TTreeNode& node) override;
  void LoadFromRow(const TRowData& row) override;
  void SaveToRow(TRowData& row) override;

 private:
  QString fKeyword;
};
