#pragma once
// The documents window: the documents of one owner (a series, a batch, a
// photo) or, in browse mode, every document of the archive, to choose one.
// The owner's association is changed here and saved by the owner's dialog.

#include "store/ui/frm_default_dlg.h"

#include <QDialog>

#include <functional>

class QPushButton;
class QTreeWidget;
class TCatalogue;
class TDocument;
class TPOAssociation;
class TPersObj;

class TfrmDocuments : public QDialog {
  Q_OBJECT
 public:
  // Runs a document dialog on a document in a mode; answers the dialog's result.
  using TRunDialog = std::function<int(TfrmDefaultDlg& dialog, TPersObj* document, TfrmDefaultDlg::TMode mode)>;

  // The documents of owner, kept in its association.
  TfrmDocuments(QWidget* parent, TCatalogue& catalogue, TPersObj& owner, TPOAssociation& documents);
  // Browse mode: every document; double-click and OK choose one.
  TfrmDocuments(QWidget* parent, TCatalogue& catalogue);

  bool BrowseMode() const { return !fAssociation; }
  // The document the window closed with in browse mode.
  TDocument* Chosen() const { return fChosen; }
  // Whether documents were added, changed or deleted.
  bool Changed() const { return fChanged; }

  void Fill();
  TDocument* Selected() const;
  void Select(const TDocument* document);

  // The commands. Add answers the new document (nullptr when none was saved).
  TDocument* Add();
  void Edit();
  bool Delete();
  bool Open();
  bool Choose();

  // The document dialogs run through here; the default is a modal run.
  void SetRunDialog(TRunDialog run) { fRun = std::move(run); }

  QTreeWidget* List() const { return fList; }

 private:
  void Build();
  void UpdateButtons();

  TCatalogue& fCatalogue;
  TPersObj* fOwner = nullptr;
  TPOAssociation* fAssociation = nullptr;
  TDocument* fChosen = nullptr;
  bool fChanged = false;
  TRunDialog fRun;
  QTreeWidget* fList = nullptr;
  QPushButton *fEdit = nullptr, *fDelete = nullptr, *fOpen = nullptr, *fOk = nullptr;
};
