#pragma once
// The batch dialog ("Batch"): year and number, month and date, the series the
// batch is filed in, film brand, type and speed, remarks, the folder of its
// files and its documents ("Docs").

#include "store/ui/frm_default_dlg.h"

class TCatalogue;
class TFilm;

class TfrmFilm : public TfrmDefaultDlg {
 public:
  TfrmFilm(QWidget* parent, TCatalogue& catalogue, TFilm* object = nullptr, TMode mode = TMode::New);

  TFilm* Film() const;
  // Opens the documents window on the batch's documents.
  void ShowDocuments();

 protected:
  // A new batch: this year, the next free number, today, and the choices made for the last new batch.
  std::unique_ptr<TPersObj> CreateObject() override;
  bool SaveObject() override;
  void ObjectReloaded() override;
  void FieldChanged(TField& field) override;

 private:
  QString CheckNumber() const;

  TCatalogue& fCatalogue;
  QLineEdit* fYear = nullptr;
  QLineEdit* fNumber = nullptr;
};
