/*
 * Maps a website's fields to and from a database row under fixed column names, after the base
 * object's own columns, and supplies its tree node text and web root.
 */
#include "catalogue/website.h"

#include "catalogue/row_values.h"

QString TWebsite::WebRoot() const {
  // A directory of only whitespace gives an empty root; otherwise the untrimmed directory gets a
  // slash, so "photos" gives "photos/".
  return fHtmlDir.trimmed().isEmpty() ? QString() : fHtmlDir + QLatin1Char('/');
}

void TWebsite::FillTreeNode(TTreeNode& node) {
  node.Text = DisplayText();
  node.Object = this;
}

void TWebsite::LoadFromRow(const TRowData& row) {
  TPersObj::LoadFromRow(row);
  fName = row.AsString(QStringLiteral("name"));
  fFtpHost = row.AsString(QStringLiteral("ftphost"));
  fHtmlDir = row.AsString(QStringLiteral("htmldir"));
  fUserId = row.AsString(QStringLiteral("userid"));
  fPassword = row.AsString(QStringLiteral("pwd"));
  // The passive flag is read through IsSet and written through Flag, so it keeps the same stored
  // form both ways.
  fPassiveFtp = catalogue_row::IsSet(row.Value(QStringLiteral("passiveftp")));
}

void TWebsite::SaveToRow(TRowData& row) {
  TPersObj::SaveToRow(row);
  row.SetValue(QStringLiteral("name"), fName);
  row.SetValue(QStringLiteral("ftphost"), fFtpHost);
  row.SetValue(QStringLiteral("htmldir"), fHtmlDir);
  row.SetValue(QStringLiteral("userid"), fUserId);
  row.SetValue(QStringLiteral("pwd"), fPassword);
  row.SetValue(QStringLiteral("passiveftp"), catalogue_row::Flag(fPassiveFtp));
}
