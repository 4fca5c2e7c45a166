#include "app/ui/window_factory.h"

#include "catalogue/ui/frm_categorie.h"
#include "catalogue/ui/frm_film.h"
#include "catalogue/ui/frm_keywords.h"
#include "catalogue/ui/frm_kwaliteit.h"
#include "catalogue/ui/frm_locations.h"
#include "catalogue/ui/frm_reportage.h"
#include "store/ui/frm_new_archive_wizard.h"
#include "store/ui/frm_open_archive.h"

TWindowFactory DefaultWindowFactory() {
  TWindowFactory factory;
  factory.NewArchive = [](QWidget* parent, TdmMain& dm) {
    TfrmNewArchiveWizard wizard(parent, dm);
    wizard.exec();
    return wizard.Succeeded();
  };
  factory.OpenArchive = [](QWidget* parent, TdmMain& dm) -> const TArchiveObj* {
    TfrmOpenArchive dialog(parent, dm);
    return dialog.exec() == QDialog::Accepted ? dialog.Chosen() : nullptr;
  };
  factory.NewBatch = [](QWidget* parent, TCatalogue& catalogue) {
    TfrmFilm(parent, catalogue).Execute(nullptr, TfrmDefaultDlg::TMode::New);
  };
  factory.NewSeries = [](QWidget* parent, TCatalogue& catalogue) {
    TfrmReportage(parent, catalogue).Execute(nullptr, TfrmDefaultDlg::TMode::New);
  };
  factory.NewCategory = [](QWidget* parent, TCatalogue& catalogue) {
    TfrmCategorie(parent, catalogue).Execute(nullptr, TfrmDefaultDlg::TMode::New);
  };
  factory.Keywords = [](QWidget* parent, TCatalogue& catalogue) -> QWidget* {
    return TfrmKeywords::Create(parent, catalogue);
  };
  factory.Locations = [](QWidget* parent, TCatalogue& catalogue) -> QWidget* {
    return new TfrmLocations(parent, catalogue);
  };
  factory.Kwaliteit = [](QWidget* parent, TCatalogue& catalogue) -> QWidget* {
    return new TfrmKwaliteit(parent, catalogue);
  };
  // The folder import joins here once the import core is there.
  return factory;
}
