/*
 * Keeps the keyword text in column "keyword" next to the base fields, and shows it as its own tree
 * node.
 */
#include "catalogue/keyword.h"

void TKeyword::FillTreeNode(TTreeNode& node) {
  node.Text = DisplayText();
  node.Object = this;
}

void TKeyword::LoadFromRow(const TRowData& row) {
  TPersObj::LoadFromRow(row);
  fKeyword = row.AsString(QStringLiteral("keyword"));
}

void TKeyword::SaveToRow(TRowData& row) {
  TPersObj::SaveToRow(row);
  row.SetValue(QStringLiteral("keyword"), fKeyword);
}
