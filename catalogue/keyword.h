#pragma once
// A keyword that photos are tagged with; all keywords of an archive live in
// the archive-wide TGlobalKeywords, the master of every photo's keyword links.

#include "store/pers_obj.h"

class TKeyword : public TPersObj {
  QUILL_PERSISTENT(TKeyword, "keywords", "keywordid")
 public:
  // The archive keeps at most this many characters of a keyword.
  static constexpr int kMaxLength = 100;
  // A keyword as the archive keeps it: trimmed, cut to kMaxLength. Keywords are found and compared in
  // this form, so that a long one is never stored twice nor missed when it is removed.
  static QString StoredForm(const QString& text) { return text.trimmed().left(kMaxLength).trimmed(); }

  QString Keyword() const { return fKeyword; }
  void SetKeyword(const QString& keyword) { SetField(fKeyword, keyword); }

  QString DisplayText() const override { return fKeyword; }
  void FillTreeNode(TTreeNode& node) override;
  void LoadFromRow(const TRowData& row) override;
  void SaveToRow(TRowData& row) override;

 private:
  QString fKeyword;
};
