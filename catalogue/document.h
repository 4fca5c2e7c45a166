#pragma once
// A document (a file or a web address) attached to series, batches and photos
// through SED_ASSOC, FID_ASSOC and FOD_ASSOC; all documents of an archive live
// in the archive-wide document collection, the master of those links.

#include "store/po_collection.h"

class TDocument : public TPersObj {
  QUILL_PERSISTENT(TDocument, "document", "documentid")
 public:
  QString Name() const { return fName; }
  void SetName(const QString& name) { SetField(fName, name); }
  QString Link() const { return fLink; }
  void SetLink(const QString& link) { SetField(fLink, link); }

  QString DisplayText() const override { return fName; }
  QStringList ListItemTexts() const override { return {fName, fLink}; }
  void FillTreeNode(TTreeNode& node) override;
  void LoadFromRow(const TRowData& row) override;
  void SaveToRow(TRowData& row) override;

 private:
  QString fName;
  QString fLink;
};

// The archive-wide document collection: every row of "document".
using TDocuments = TPOCollectionOf<TDocument>;
