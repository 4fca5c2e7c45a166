/*
 * Moves a document's name and link to and from the row columns "name" and "link" after the base
 * class's own columns, and labels its tree node with the name.
 */
#include "catalogue/document.h"

void TDocument::FillTreeNode(TTreeNode& node) {
  node.Text = DisplayText();
  node.Object = this;
}

void TDocument::LoadFromRow(const TRowData& row) {
  TPersObj::LoadFromRow(row);
  fName = row.AsString(QStringLiteral("name"));
  fLink = row.AsString(QStringLiteral("link"));
}

void TDocument::SaveToRow(TRowData& row) {
  TPersObj::SaveToRow(row);
  row.SetValue(QStringLiteral("name"), fName);
  row.SetValue(QStringLiteral("link"), fLink);
}
