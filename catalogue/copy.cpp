/*
 * Copies a copy's description, disk label, file name and photo id between the object and its row,
 * and shows it in the tree by its display text.
 */
#include "catalogue/copy.h"

void TCopy::FillTreeNode(TTreeNode& node) {
  node.Text = DisplayText();
  node.Object = this;
}

void TCopy::LoadFromRow(const TRowData& row) {
  TPersObj::LoadFromRow(row);
  fDescription = row.AsString(QStringLiteral("omschrijving"));
  fDiskLabel = row.AsString(QStringLiteral("disklabel"));
  fFileName = row.AsString(QStringLiteral("filename"));
  fFotoId = row.AsInteger(QStringLiteral("fotoid"));
}

void TCopy::SaveToRow(TRowData& row) {
  TPersObj::SaveToRow(row);
  row.SetValue(QStringLiteral("omschrijving"), fDescription);
  row.SetValue(QStringLiteral("disklabel"), fDiskLabel);
  row.SetValue(QStringLiteral("filename"), fFileName);
  row.SetValue(QStringLiteral("fotoid"), fFotoId);
}
