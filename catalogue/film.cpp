/*
 * Maps a batch to its row in "film" and saves it together with its document links in one cascade.
 * Save writes the base row first. For a deleted batch it then removes the photos and the document
 * links and queues file and folder removal for after the commit. The links are saved last and the
 * cascade is committed, so every failure returns false before the commit.
 */
#include "catalogue/film.h"

#include "catalogue/cascade_scope.h"
#include "catalogue/catalogue.h"
#include "catalogue/foto.h"
#include "catalogue/row_values.h"
#include "store/application_settings.h"

// Document links are kept in FID_ASSOC against the archive-wide document master.
TFilm::TFilm() : fDocuments(TCatalogue::DocumentMaster(), this, QStringLiteral("FID_ASSOC")) {}

TFilm::~TFilm() = default;

QStringList TFilm::IsoValues() {
  return {QStringLiteral("25"),  QStringLiteral("50"),   QStringLiteral("64"),   QStringLiteral("100"),
          QStringLiteral("125"), QStringLiteral("160"),  QStringLiteral("200"),  QStringLiteral("400"),
          QStringLiteral("800"), QStringLiteral("1600"), QStringLiteral("3200"), QStringLiteral("6400")};
}

void TFilm::SetMonth(const QString& month) {
  // Trims the text, reads it as a number and pads it to two digits: "3" and " 03 " both store
  // "03", and text that is not a number stores "00".
  SetField(fMonth, QString::asprintf("%2.2d", month.trimmed().toInt()));
}

QString TFilm::DisplayText() const {
  return fYear + QStringLiteral(" /  ") + fNumber;
}

QStringList TFilm::ListItemTexts() const {
  return {DisplayText(), fDescription, fIso};
}

void TFilm::FillTreeNode(TTreeNode& node) {
  node.Text = DisplayText();
  node.Object = this;
}

void TFilm::LoadFromRow(const TRowData& row) {
  TPersObj::LoadFromRow(row);
  fFilmType = row.AsInteger(QStringLiteral("filmtype"));
  fBrand = row.AsInteger(QStringLiteral("filmmerk"));
  fReportageId = row.AsInteger(QStringLiteral("reportageid"));
  fYear = row.AsString(QStringLiteral("jaar"));
  fMonth = row.AsString(QStringLiteral("maand"));
  fDescription = row.AsString(QStringLiteral("omschrijving"));
  fFileDirectory = row.AsString(QStringLiteral("filedirectory"));
  fNumber = row.AsString(QStringLiteral("volgnr"));
  fDate = row.AsDateTime(QStringLiteral("datum"));
  fIso = row.AsString(QStringLiteral("asa"));
}

void TFilm::SaveToRow(TRowData& row) {
  TPersObj::SaveToRow(row);
  row.SetValue(QStringLiteral("filmtype"), fFilmType);
  row.SetValue(QStringLiteral("filmmerk"), fBrand);
  row.SetValue(QStringLiteral("reportageid"), fReportageId);
  row.SetValue(QStringLiteral("jaar"), fYear);
  row.SetValue(QStringLiteral("maand"), fMonth);
  row.SetValue(QStringLiteral("omschrijving"), fDescription);
  row.SetValue(QStringLiteral("filedirectory"), fFileDirectory);
  row.SetValue(QStringLiteral("volgnr"), fNumber);
  row.SetValue(QStringLiteral("datum"), catalogue_row::DateTime(fDate));
  row.SetValue(QStringLiteral("asa"), fIso);
}

bool TFilm::Save() {
  // The scope spans the batch row, its photos and its links; every early false return below comes
  // before Commit.
  TCascadeScope cascade;
  if (!TPersObj::Save()) return false;
  if (IsDeleted()) {
    // The thumbnails are of no use to a delete: leave them unread.
    TFotoCollection photos(this, QStringLiteral("filmid"), false);
    if (AppSettings().Bool(TBoolSetting::DeleteImageFileAllowed)) {
      // Each photo's own files (default file, file and the copies' files) are queued photo by
      // photo; nothing is moved before the commit.
      TEnumerator each = photos.GetEnumerator();
      while (TPersObj* photo = each.Next()) TCascadeScope::TrashAfterCommit(static_cast<TFoto*>(photo)->OwnFiles());
      // A blank batch folder is not queued for removal.
      if (!fFileDirectory.trimmed().isEmpty()) TCascadeScope::RemoveFolderIfEmptyAfterCommit(fFileDirectory);
    }
    // The photos are removed through the collection, so their deletes are written by photos.Save
    // inside the cascade.
    photos.RemoveAll();
    // Document links are deleted by statement before the in-memory list is cleared, so the Save
    // below has none left to write.
    if (!photos.Save() || !fDocuments.DeleteAllLinks()) return false;
    fDocuments.Clear();
  }
  // Reached for kept batches too, where it writes pending link changes.
  if (!fDocuments.Save()) return false;
  return cascade.Commit();
}
