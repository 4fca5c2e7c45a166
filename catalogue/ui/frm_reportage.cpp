/*
 * Builds the series edit dialog from the default dialog's field helpers, each bound to a
 * getter/setter pair of the series, and hands the object and mode to SetObject only after all
 * fields exist. The category combo is filled from the catalogue's category list and refilled after
 * the New category dialog saves one. The location field offers the archive's location names.
 * Saving writes the series through the base class, then adds a new location to the archive's list
 * and remembers the category of a new series for the next new one.
 */
#include "catalogue/ui/frm_reportage.h"

#include "catalogue/catalogue.h"
#include "catalogue/categorie.h"
#include "catalogue/dm_foto.h"
#include "catalogue/dm_reportage.h"
#include "catalogue/reportage.h"
#include "catalogue/ui/frm_categorie.h"
#include "catalogue/ui/frm_documents.h"
#include "common/log.h"
#include "store/application_settings.h"
#include "store/archive_state.h"

namespace {
const QString kWhere = QStringLiteral("TfrmReportage");
}  // namespace

TfrmReportage::TfrmReportage(QWidget* parent, TCatalogue& catalogue, TReportage* object, TMode mode)
    : TfrmDefaultDlg(parent, TReportage::StaticClass(), QStringLiteral("Series")), fCatalogue(catalogue) {
  AddText<TReportage>(QStringLiteral("Series name"), &TReportage::Name, &TReportage::SetName)
      .Required(QStringLiteral("Series name"));
  TField& category =
      AddChoice<TReportage>(QStringLiteral("Category"), {}, &TReportage::Category, &TReportage::SetCategory)
          .Required(QStringLiteral("Select or add a category"));
  // The choice field's editor is kept as a combo box so the category list can be refilled later.
  // Both FillCategories and NewCategory use it without a null check.
  fCategory = qobject_cast<QComboBox*>(category.Editor);
  fCategory->setPlaceholderText(QStringLiteral("Select or add a category"));
  FillCategories();
  AddRowButton(category, QStringLiteral("New category"), [this] { NewCategory(); });
  AddTextChoice<TReportage>(QStringLiteral("Location"), catalogue.Foto().Locations().Names(), &TReportage::Location,
                            &TReportage::SetLocation);
  AddDate<TReportage>(QStringLiteral("Date from"), &TReportage::PeriodFrom, &TReportage::SetPeriodFrom);
  AddDate<TReportage>(QStringLiteral("until"), &TReportage::PeriodUntil, &TReportage::SetPeriodUntil);
  AddCommand(QStringLiteral("Docs"), [this] { ShowDocuments(); });
  // By default the category dialog runs modally. SetRunCategoryDialog replaces this, so a caller
  // can run the dialog another way.
  fRunCategory = [](TfrmDefaultDlg& dialog) { return dialog.exec(); };
  SetObject(object, mode);
}

TReportage* TfrmReportage::Series() const {
  return As<TReportage>();
}

void TfrmReportage::FillCategories() {
  // The chosen category id survives the clear and is found again by its data. With nothing chosen,
  // or when the id is no longer listed, the index becomes -1 and the combo shows its placeholder.
  const QVariant chosen = fCategory->currentData();
  fCategory->clear();
  // A database error is only logged; the combo is left with whatever was added before the error.
  try {
    for (const auto& [name, id] : fCatalogue.Reportage().Categories()) fCategory->addItem(name, id);
  } catch (const EDatabaseError& e) {
    Log(kWhere + QStringLiteral(".Categories"), QStringLiteral("Error: ") + e.Message());
  }
  fCategory->setCurrentIndex(chosen.isValid() ? fCategory->findData(chosen) : -1);
}

void TfrmReportage::NewCategory() {
  // Outside an edit the new category could not be set on the series, so the command does nothing.
  if (!IsEditing()) return;
  TfrmCategorie dialog(this, fCatalogue, nullptr, TMode::New);
  fRunCategory(dialog);
  const TPersObj* category = dialog.Object();
  // A dialog that was cancelled leaves no object, or an unsaved one; only a saved, undeleted
  // category is listed and selected.
  if (!category || category->IsNew() || category->IsDeleted()) return;
  FillCategories();
  fCategory->setCurrentIndex(fCategory->findData(category->Id()));
}

std::unique_ptr<TPersObj> TfrmReportage::CreateObject() {
  auto series = TPersObj::CreateNew<TReportage>();
  // A new series starts in the category that SaveObject recorded for the last new series.
  series->SetCategory(AppSettings().ArchiveState().Category);
  return series;
}

bool TfrmReportage::SaveObject() {
  // Newness is read before the base save, because that save can change it.
  const bool wasNew = Series()->IsNew();
  // The series' documents are saved with it.
  if (!TfrmDefaultDlg::SaveObject()) return false;
  // A location typed here joins the archive's location list.
  const QString location = Series()->Location().trimmed();
  // A location is added only when its trimmed text is non-blank and not yet listed. A failed add
  // is logged, and the save still counts as done.
  if (!location.isEmpty() && !fCatalogue.Foto().Locations().Contains(location)) {
    try {
      fCatalogue.Foto().Locations().Add(location);
    } catch (const EDatabaseError& e) {
      Log(kWhere + QStringLiteral(".Save"), QStringLiteral("Error: ") + e.Message());
    }
  }
  if (wasNew) AppSettings().ArchiveState().Category = Series()->Category();
  return true;
}

void TfrmReportage::ObjectReloaded() {
  // On a reload, the documents held for the series are cleared, so no links from before the reload
  // remain.
  Series()->Documents().Clear();
}

void TfrmReportage::ShowDocuments() {
  // The documents dialog edits the series' own document list in place.
  TfrmDocuments documents(this, fCatalogue, *Series(), Series()->Documents());
  documents.exec();
  // Outside an edit nothing else would write the links.
  if (documents.Changed() && !IsEditing() && !Series()->IsNew()) Series()->Documents().Save();
}
