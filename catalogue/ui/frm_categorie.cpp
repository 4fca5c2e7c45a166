/*
 * Builds the series category dialog on the default dialog with one required name field, read and
 * written through the category's getter and setter, then binds the object in the given mode.
 */
#include "catalogue/ui/frm_categorie.h"

#include "catalogue/categorie.h"

TfrmCategorie::TfrmCategorie(QWidget* parent, TCatalogue& catalogue, TCategorie* object, TMode mode)
    : TfrmDefaultDlg(parent, TCategorie::StaticClass(), QStringLiteral("Category")) {
  AddText<TCategorie>(QStringLiteral("Name"), &TCategorie::Name, &TCategorie::SetName)
      .Required(QStringLiteral("Category name"));
  SetObject(object, mode);
}

TCategorie* TfrmCategorie::Categorie() const {
  return As<TCategorie>();
}
