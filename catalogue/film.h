#pragma once
// A batch (table "film"): the photos of one film roll or one download from a
// card or folder, known to the user by its year and three-digit number within
// that year, in one series.

#include "store/po_association.h"

#include <QDateTime>
#include <QStringList>

class TFilm : public TPersObj {
  QUILL_PERSISTENT(TFilm, "film", "filmid")
 public:
  TFilm();
  ~TFilm() override;

  // The film speeds offered for a batch.
  static QStringList IsoValues();

  int FilmType() const { return fFilmType; }
  void SetFilmType(int type) { SetField(fFilmType, type); }
  int Brand() const { return fBrand; }
  void SetBrand(int brand) { SetField(fBrand, brand); }
  int ReportageId() const { return fReportageId; }
  void SetReportageId(int id) { SetField(fReportageId, id); }
  QString Year() const { return fYear; }
  void SetYear(const QString& year) { SetField(fYear, year); }
  QString Month() const { return fMonth; }
  // A month number as text ("3", "03"); stored as two digits ("03").
  void SetMonth(const QString& month);
  QString Description() const { return fDescription; }
  void SetDescription(const QString& description) { SetField(fDescription, description); }
  QString FileDirectory() const { return fFileDirectory; }
  void SetFileDirectory(const QString& folder) { SetField(fFileDirectory, folder); }
  QString Number() const { return fNumber; }
  void SetNumber(const QString& number) { SetField(fNumber, number); }
  QDateTime Date() const { return fDate; }
  void SetDate(const QDateTime& date) { SetField(fDate, date); }
  QString Iso() const { return fIso; }
  void SetIso(const QString& iso) { SetField(fIso, iso); }

  // Documents of the batch (FID_ASSOC), master: the archive-wide documents.
  TPOAssociation& Documents() { return fDocuments; }

  // "2009 /  012".
  QString DisplayText() const override;
  // Caption, description, ISO.
  QStringList ListItemTexts() const override;
  void FillTreeNode(TTreeNode& node) override;
  void LoadFromRow(const TRowData& row) override;
  void SaveToRow(TRowData& row) override;
  // All or nothing. A deleted batch takes its photos along (with their links and copies) and
  // its document links; when the setting DeleteImageFileAllowed is on, the photos' files go to
  // the trash after the commit, and then the batch folder when no file is left in it.
  bool Save() override;

 private:
  int fFilmType = 0;
  int fBrand = 0;
  int fReportageId = 0;
  QString fYear;
  QString fMonth;
  QString fDescription;
  QString fFileDirectory;
  QString fNumber;
  QDateTime fDate;
  QString fIso;

  TPOAssociation fDocuments;
};
