/*
 * Maps a series category to its categorie column and, on delete, removes its series under one
 * cascade scope.
 */
#include "catalogue/categorie.h"

#include "catalogue/cascade_scope.h"
#include "catalogue/reportage.h"

void TCategorie::FillTreeNode(TTreeNode& node) {
  node.Text = DisplayText();
  node.Object = this;
}

void TCategorie::LoadFromRow(const TRowData& row) {
  TPersObj::LoadFromRow(row);
  fName = row.AsString(QStringLiteral("categorie"));
}

void TCategorie::SaveToRow(TRowData& row) {
  TPersObj::SaveToRow(row);
  row.SetValue(QStringLiteral("categorie"), fName);
}

bool TCategorie::Save() {
  TCascadeScope cascade;
  if (!TPersObj::Save()) return false;
  if (IsDeleted()) {
    // The series whose categorie refers to this row; saving them after RemoveAll cascades below
    // them, and a failure returns before Commit.
    TPOCollectionOf<TReportage> series(this, QStringLiteral("categorie"));
    series.RemoveAll();
    if (!series.Save()) return false;
  }
  return cascade.Commit();
}
