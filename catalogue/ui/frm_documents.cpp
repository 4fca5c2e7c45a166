/*
 * Lists documents in two columns and runs the document dialog on them to add, edit and delete
 * them. Given an owner's association, it lists and changes that association; without one (browse
 * mode), it lists the catalogue's whole document collection, and OK or a double-click closes it
 * with the selected document as Chosen. Each list item holds a raw pointer to its document, so the
 * list is refilled after every command and the selection is restored by pointer. The dialog runner
 * is a replaceable function that runs Execute by default.
 */
#include "catalogue/ui/frm_documents.h"

#include "catalogue/catalogue.h"
#include "catalogue/dm_document.h"
#include "catalogue/document.h"
#include "catalogue/ui/frm_document.h"
#include "common/shell.h"
#include "store/po_association.h"

#include <QDialogButtonBox>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmDocuments::TfrmDocuments(QWidget* parent, TCatalogue& catalogue, TPersObj& owner, TPOAssociation& documents)
    : QDialog(parent), fCatalogue(catalogue), fOwner(&owner), fAssociation(&documents) {
  Build();
}

TfrmDocuments::TfrmDocuments(QWidget* parent, TCatalogue& catalogue) : QDialog(parent), fCatalogue(catalogue) {
  Build();
}

void TfrmDocuments::Build() {
  // The caption is taken from the owner, which is null in browse mode.
  setWindowTitle(TdmDocument::Caption(fOwner));
  resize(520, 320);
  fList = new QTreeWidget(this);
  fList->setHeaderLabels({QStringLiteral("Document"), QStringLiteral("Link")});
  fList->setRootIsDecorated(false);
  fList->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  auto* buttons = new QDialogButtonBox(this);
  auto* add = buttons->addButton(QStringLiteral("Add"), QDialogButtonBox::ActionRole);
  fEdit = buttons->addButton(QStringLiteral("Edit"), QDialogButtonBox::ActionRole);
  fDelete = buttons->addButton(QStringLiteral("Delete"), QDialogButtonBox::ActionRole);
  fOpen = buttons->addButton(QStringLiteral("Open"), QDialogButtonBox::ActionRole);
  // Only browse mode gets an OK button; otherwise fOk stays null, and UpdateButtons checks for
  // that.
  if (BrowseMode()) {
    fOk = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::ActionRole);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(fOk, &QPushButton::clicked, this, [this] { Choose(); });
  } else {
    buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
  }
  connect(add, &QPushButton::clicked, this, [this] { Add(); });
  connect(fEdit, &QPushButton::clicked, this, [this] { Edit(); });
  connect(fDelete, &QPushButton::clicked, this, [this] { Delete(); });
  connect(fOpen, &QPushButton::clicked, this, [this] { Open(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(fList, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
  connect(fList, &QTreeWidget::itemDoubleClicked, this, [this] {
    if (BrowseMode()) Choose();
  });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fList);
  layout->addWidget(buttons);
  fRun = [](TfrmDefaultDlg& dialog, TPersObj* document, TfrmDefaultDlg::TMode mode) {
    return dialog.Execute(document, mode);
  };
  Fill();
}

void TfrmDocuments::Fill() {
  // The selected document is remembered by pointer before clear() deletes the items, and is
  // selected again after the list is rebuilt.
  const TDocument* selected = Selected();
  fList->clear();
  // Owner mode lists the association, used here as a collection; browse mode lists the catalogue's
  // whole collection.
  TPOCollection& documents = fAssociation ? static_cast<TPOCollection&>(*fAssociation) : fCatalogue.Documents();
  QFileIconProvider icons;
  for (TDocument* document : TdmDocument::Sorted(documents)) {
    auto* item = new QTreeWidgetItem(fList, document->ListItemTexts());
    const QString link = document->Link().trimmed();
    // Web addresses and blank links get the network icon; any other link gets the icon of the file
    // at that path.
    item->setIcon(0, TfrmDocument::IsAddress(link) || link.isEmpty() ? icons.icon(QFileIconProvider::Network)
                                                                     : icons.icon(QFileInfo(link)));
    item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(document)));
  }
  Select(selected);
  UpdateButtons();
}

TDocument* TfrmDocuments::Selected() const {
  const QList<QTreeWidgetItem*> items = fList->selectedItems();
  // Only the first selected item counts.
  return items.isEmpty() ? nullptr : static_cast<TDocument*>(items.first()->data(0, Qt::UserRole).value<void*>());
}

void TfrmDocuments::Select(const TDocument* document) {
  fList->clearSelection();
  // A null document ends the loop at once and leaves nothing selected; otherwise items are matched
  // by pointer.
  for (int i = 0; document && i < fList->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = fList->topLevelItem(i);
    if (item->data(0, Qt::UserRole).value<void*>() == document) {
      item->setSelected(true);
      fList->setCurrentItem(item);
    }
  }
}

void TfrmDocuments::UpdateButtons() {
  const bool selected = Selected();
  fEdit->setEnabled(selected);
  fDelete->setEnabled(selected);
  fOpen->setEnabled(selected);
  if (fOk) fOk->setEnabled(selected);
}

TDocument* TfrmDocuments::Add() {
  // The archive-wide collection holds the new document from the start (it loads before taking it).
  TDocuments& master = fCatalogue.Documents();
  TDocument* document = master.AddNew(TPersObj::CreateNew<TDocument>());
  TfrmDocument dialog(this, fCatalogue, document, TfrmDefaultDlg::TMode::New);
  fRun(dialog, document, TfrmDefaultDlg::TMode::New);
  if (document->IsNew()) {
    master.Remove(document);  // never saved: nothing to keep
    return nullptr;
  }
  // In owner mode the saved document also joins the association; the association is only changed
  // here, and Changed tells the caller that it needs saving.
  if (fAssociation) fAssociation->Include(document);
  fChanged = true;
  Fill();
  Select(document);
  return document;
}

void TfrmDocuments::Edit() {
  TDocument* document = Selected();
  if (!document) return;
  TfrmDocument dialog(this, fCatalogue, document, TfrmDefaultDlg::TMode::Modify);
  fRun(dialog, document, TfrmDefaultDlg::TMode::Modify);
  // Changed is set only when the dialog reports a change, but the list is refilled either way so
  // edited texts show.
  if (dialog.Changed()) fChanged = true;
  Fill();
}

bool TfrmDocuments::Delete() {
  TDocument* document = Selected();
  if (!document) return false;
  // The dialog is built in view mode but run in Delete mode. Success is judged by the document
  // being marked deleted, not by the runner's result.
  TfrmDocument dialog(this, fCatalogue, document, TfrmDefaultDlg::TMode::View);
  fRun(dialog, document, TfrmDefaultDlg::TMode::Delete);
  if (!document->IsDeleted()) return false;
  // In owner mode the deleted document also leaves the association.
  if (fAssociation) fAssociation->Remove(document);
  fChanged = true;
  Fill();
  return true;
}

bool TfrmDocuments::Open() {
  const TDocument* document = Selected();
  // Needs a selection and a non-blank link, and answers the result of opening the trimmed link.
  return document && !document->Link().trimmed().isEmpty() && vx_utils::OpenDocument(document->Link().trimmed());
}

bool TfrmDocuments::Choose() {
  // Outside browse mode, or with nothing selected, nothing is chosen and the window stays open.
  if (!BrowseMode() || !Selected()) return false;
  fChosen = Selected();
  accept();
  return true;
}
