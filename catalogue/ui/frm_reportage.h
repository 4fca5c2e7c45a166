#pragma once
// The series dialog ("Series"): name, category (with "New category"),
// location, period and the series' documents ("Docs").

#include "store/ui/frm_default_dlg.h"

#include <functional>

class TCatalogue;
class TCategorie;
class TReportage;

class TfrmReportage : public TfrmDefaultDlg {
 public:
  // Runs the category dialog for "New category"; answers its result.
  using TRunCategoryDialog = std::function<int(TfrmDefaultDlg& dialog)>;

  TfrmReportage(QWidget* parent, TCatalogue& catalogue, TReportage* object = nullptr, TMode mode = TMode::New);

  TReportage* Series() const;
  // "New category": the category dialog in new mode; a saved category joins the list, chosen.
  void NewCategory();
  void ShowDocuments();
  void SetRunCategoryDialog(TRunCategoryDialog run) { fRunCategory = std::move(run); }

 protected:
  std::unique_ptr<TPersObj> CreateObject() override;
  bool SaveObject() override;
  void ObjectReloaded() override;

 private:
  void FillCategories();

  TCatalogue& fCatalogue;
  QComboBox* fCategory = nullptr;
  TRunCategoryDialog fRunCategory;
};
