#pragma once
// The category dialog: the name of a series category.

#include "store/ui/frm_default_dlg.h"

class TCatalogue;
class TCategorie;

class TfrmCategorie : public TfrmDefaultDlg {
 public:
  TfrmCategorie(QWidget* parent, TCatalogue& catalogue, TCategorie* object = nullptr, TMode mode = TMode::New);

  TCategorie* Categorie() const;
};
