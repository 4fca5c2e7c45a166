#pragma once
// The document dialog ("Document"): a name and a link, which is a file or a
// web address.

#include "store/ui/frm_default_dlg.h"

class TCatalogue;
class TDocument;

class TfrmDocument : public TfrmDefaultDlg {
 public:
  TfrmDocument(QWidget* parent, TCatalogue& catalogue, TDocument* object = nullptr, TMode mode = TMode::New);

  TDocument* Document() const;

  // Whether a link is a web address rather than a file.
  static bool IsAddress(const QString& link);
};
