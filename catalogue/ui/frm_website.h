#pragma once
// The website dialog: a website that album categories publish to.

#include "store/ui/frm_default_dlg.h"

class TCatalogue;
class TWebsite;

class TfrmWebsite : public TfrmDefaultDlg {
 public:
  TfrmWebsite(QWidget* parent, TCatalogue& catalogue, TWebsite* object = nullptr, TMode mode = TMode::New);

  TWebsite* Website() const;
};
