/*
 * Shows the archive registry as a one-level, single-selection list and lets the user open, add or
 * remove an archive from it. Each row keeps its position in the registry as item data, and
 * Selected and Select use that position to move between rows and registry entries. OK and a
 * double-click both run Ok, which closes the dialog only after TdmMain connects without throwing;
 * Chosen is set just before that. Add and Delete change the registry and then rebuild the whole
 * list with FillList, which keeps the selection where it can.
 */
#include "store/ui/frm_open_archive.h"

#include "common/log.h"
#include "store/application_settings.h"
#include "store/archive_list.h"
#include "store/dm_main.h"
#include "store/ui/frm_new_archive_wizard.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QString kCaption = QStringLiteral("Open archive");
}  // namespace

// Delegates to the full constructor, over the registry held by the application settings.
TfrmOpenArchive::TfrmOpenArchive(QWidget* parent, TdmMain& dm)
    : TfrmOpenArchive(parent, dm, AppSettings().ArchiveList()) {}

// The dialog holds references to dm and archives, so both must outlive it.
TfrmOpenArchive::TfrmOpenArchive(QWidget* parent, TdmMain& dm, TArchiveList& archives)
    : QDialog(parent), fDm(dm), fArchives(archives) {
  setWindowTitle(kCaption);
  resize(560, 320);
  fList = new QTreeWidget(this);
  fList->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Database")});
  fList->setRootIsDecorated(false);
  fList->setSelectionMode(QAbstractItemView::SingleSelection);
  // Only the name column fits its contents; the database column takes the space that is left.
  fList->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  auto* buttons = new QDialogButtonBox(this);
  fOk = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  auto* add = buttons->addButton(QStringLiteral("Add"), QDialogButtonBox::ActionRole);
  fDelete = buttons->addButton(QStringLiteral("Delete"), QDialogButtonBox::ActionRole);
  // OK decides itself whether the dialog closes.
  disconnect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  // Ok closes the dialog only when the connection works, so a failed connection leaves the dialog
  // open for another choice.
  connect(fOk, &QPushButton::clicked, this, [this] { Ok(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(add, &QPushButton::clicked, this, [this] { Add(); });
  connect(fDelete, &QPushButton::clicked, this, [this] { Delete(); });
  // Keeps the OK and Delete buttons and the title in step with the selection.
  connect(fList, &QTreeWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });
  // A double-click does the same as OK, including staying open when the connection fails.
  connect(fList, &QTreeWidget::itemDoubleClicked, this, [this] { Ok(); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fList);
  layout->addWidget(buttons);

  // The default message is a warning box; SetMessage can replace it, or clear it so that failures
  // are only logged.
  fMessage = [this](const QString& text) { QMessageBox::warning(this, kCaption, text); };
  // The default wizard works on the same data module and registry, and it counts as success only
  // when it is accepted.
  fRunWizard = [this] {
    TfrmNewArchiveWizard wizard(this, fDm, fArchives);
    return wizard.exec() == QDialog::Accepted;
  };
  // Runs last, because SelectionChanged inside FillList uses fOk and fDelete.
  FillList();
}

void TfrmOpenArchive::FillList() {
  // The selection is taken as a registry entry before the rows are cleared, so it can be found
  // again in the new rows.
  const TArchiveObj* selected = Selected();
  fList->clear();
  const QList<TArchiveList::TRow> rows = fArchives.Rows(true);
  for (int i = 0; i < rows.size(); ++i) {
    auto* item = new QTreeWidgetItem(fList, {rows[i].Caption, rows[i].Path});
    static const QStyle::StandardPixmap icons[] = {QStyle::SP_DriveHDIcon, QStyle::SP_MessageBoxWarning,
                                                   QStyle::SP_DriveNetIcon};
    // qBound keeps the icon index inside the three-entry table: an Icon of 5 shows SP_DriveNetIcon
    // and -1 shows SP_DriveHDIcon.
    item->setIcon(0, style()->standardIcon(icons[qBound(0, rows[i].Icon, 2)]));
    // Every entry is listed, so the row is the registry's position.
    item->setData(0, Qt::UserRole, i);
  }
  // Entries are matched by pointer, so an entry that is no longer in the registry is not selected
  // again.
  Select(selected);
  SelectionChanged();
}

TArchiveObj* TfrmOpenArchive::Selected() const {
  const QList<QTreeWidgetItem*> items = fList->selectedItems();
  // The first selected row's stored position is looked up in the registry; with no selection the
  // result is nullptr.
  return items.isEmpty() ? nullptr : fArchives.Item(items.first()->data(0, Qt::UserRole).toInt());
}

void TfrmOpenArchive::Select(const TArchiveObj* entry) {
  fList->clearSelection();
  // A null entry stops the loop at once, so the call only clears the selection.
  for (int i = 0; entry && i < fList->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = fList->topLevelItem(i);
    if (fArchives.Item(item->data(0, Qt::UserRole).toInt()) == entry) {
      item->setSelected(true);
      fList->setCurrentItem(item);
    }
  }
}

void TfrmOpenArchive::SelectionChanged() {
  const TArchiveObj* entry = Selected();
  fOk->setEnabled(entry);
  fDelete->setEnabled(entry);
  // With an entry named "Alpha" selected, the title reads "Open archive: Alpha".
  setWindowTitle(entry ? kCaption + QStringLiteral(": ") + entry->Name : kCaption);
}

bool TfrmOpenArchive::Ok() {
  TArchiveObj* entry = Selected();
  // A double-click or an OK click with nothing selected does nothing.
  if (!entry) return false;
  try {
    fDm.Connect(entry->Path, entry->Server);
  } catch (const std::exception& e) {
    const QString message =
        QStringLiteral("Error connecting to database \"%1\"\n- %2 -").arg(entry->Path, QString::fromUtf8(e.what()));
    Log(QStringLiteral("TfrmOpenArchive.OK"), QStringLiteral("Error: ") + message);
    if (fMessage) fMessage(message);
    return false;
  }
  // Set before accept, so Chosen is already valid when exec returns.
  fChosen = entry;
  accept();
  return true;
}

void TfrmOpenArchive::Delete() {
  // Only the registry entry goes; the database file is left alone.
  if (const TArchiveObj* entry = Selected()) {
    // The selection is cleared first, so FillList finds nothing to restore and no row is selected
    // after the delete.
    fList->clearSelection();
    fArchives.Delete(entry);
    FillList();
  }
}

void TfrmOpenArchive::Add() {
  // Nothing happens when no wizard is set or when the wizard reports that no archive came in.
  if (fRunWizard && fRunWizard()) {
    FillList();
    // FillList runs first so that the registry's current entry has a row to select.
    Select(fArchives.Current());
  }
}
