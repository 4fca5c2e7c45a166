/*
 * TReportage stores a series row and its document links. LoadFromRow and SaveToRow map each field
 * to its column, and Save writes the row, any cascade on deletion and the document association in
 * one cascade scope.
 */
#include "catalogue/reportage.h"

#include "catalogue/cascade_scope.h"
#include "catalogue/catalogue.h"
#include "catalogue/film.h"
#include "catalogue/row_values.h"

#include <QLocale>

// Both period ends start at the start of today; the documents association links to the
// archive-wide documents through SED_ASSOC.
TReportage::TReportage()
    : fPeriodFrom(QDate::currentDate().startOfDay()),
      fPeriodUntil(QDate::currentDate().startOfDay()),
      fDocuments(TCatalogue::DocumentMaster(), this, QStringLiteral("SED_ASSOC")) {}

TReportage::~TReportage() = default;

QStringList TReportage::ListItemTexts() const {
  const QLocale locale;
  return {fName, fLocation, locale.toString(fPeriodFrom.date(), QLocale::ShortFormat),
          locale.toString(fPeriodUntil.date(), QLocale::ShortFormat)};
}

void TReportage::FillTreeNode(TTreeNode& node) {
  node.Text = DisplayText();
  node.Object = this;
}

void TReportage::LoadFromRow(const TRowData& row) {
  TPersObj::LoadFromRow(row);
  fCategory = row.AsInteger(QStringLiteral("categorie"));
  fName = row.AsString(QStringLiteral("omschrijving"));
  fLocation = row.AsString(QStringLiteral("locatie"));
  fPeriodFrom = row.AsDateTime(QStringLiteral("periodeVan"));
  fPeriodUntil = row.AsDateTime(QStringLiteral("periodeTot"));
  fFlickrKey = row.AsString(QStringLiteral("flickrkey"));
  fFlickrUser = row.AsString(QStringLiteral("flickruser"));
}

void TReportage::SaveToRow(TRowData& row) {
  TPersObj::SaveToRow(row);
  row.SetValue(QStringLiteral("categorie"), fCategory);
  row.SetValue(QStringLiteral("omschrijving"), fName);
  row.SetValue(QStringLiteral("locatie"), fLocation);
  // Invalid date-times are written as NULL through catalogue_row::DateTime.
  row.SetValue(QStringLiteral("periodeVan"), catalogue_row::DateTime(fPeriodFrom));
  row.SetValue(QStringLiteral("periodeTot"), catalogue_row::DateTime(fPeriodUntil));
  row.SetValue(QStringLiteral("flickrkey"), fFlickrKey);
  row.SetValue(QStringLiteral("flickruser"), fFlickrUser);
}

// Each step must succeed before cascade.Commit is reached; any early false leaves the scope
// uncommitted.
bool TReportage::Save() {
  TCascadeScope cascade;
  if (!TPersObj::Save()) return false;
  if (IsDeleted()) {
    // A deleted series gathers its batches by reportageid and removes them all. After its document
    // links are deleted, the association is emptied before its own save.
    TPOCollectionOf<TFilm> batches(this, QStringLiteral("reportageid"));
    batches.RemoveAll();
    if (!batches.Save() || !fDocuments.DeleteAllLinks()) return false;
    fDocuments.Clear();
  }
  if (!fDocuments.Save()) return false;
  return cascade.Commit();
}
