/*
 * Builds the selection wizard's pages and keeps them in step with TExportWizardXmlModel. Each
 * widget handler passes the user's change into the model, then redraws from the model (ShowMode,
 * ShowAlbums, Fill) and calls Recheck so the page checks run again. Moving forward lets the model
 * enter the new page under Guarded and refills the page only if that succeeded; moving back only
 * refills. Every redraw blocks the widget's signals, so showing the model never feeds back into
 * it.
 */
#include "export/ui/frm_export_wizard.h"

#include "export/ui/frm_export_wizard_images.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmExportWizard::TfrmExportWizard(const QString& name, const QString& title, const QString& introduction,
                                   TdmMain& main, TApplicationSettings& app, QWidget* parent)
    : TfrmWizard(name, parent) {
  // The model is created before any page is built, because the page builders and the image page
  // all read from it.
  fXml = std::make_unique<TExportWizardXmlModel>(main, app);
  SetIntroduction(title, introduction);
  BuildSelectionPage();
  BuildAlbumPage();
  fImages = new TfrmExportWizardImages(*fXml);
  AddWizardPage(TXmlWizardPage::Images, fImages);
  connect(fImages, &TfrmExportWizardImages::Changed, this, &TfrmWizard::Recheck);

  AddCheck(QStringLiteral("Album"), fAlbumList, [this] { return fXml->AlbumCheck(); });
  // Moving forward is refused, and the wizard stays on the current page, when the model's
  // EnterPage fails. The page is refilled only after the model has entered it.
  SetNextHook([this](int, int entered) {
    const TXmlWizardPage page = PageOf(entered);
    if (!Guarded(QStringLiteral("EnterPage"), [&] { fXml->EnterPage(page); })) return false;
    Fill(page);
    return true;
  });
  // Moving back never fails; the page is only redrawn from the model's current state.
  SetPreviousHook([this](int, int entered) {
    Fill(PageOf(entered));
    return true;
  });
  // Checks the model's starting mode on its radio button and hides or shows the album page to
  // match.
  ShowMode();
}

TfrmExportWizard::~TfrmExportWizard() = default;

int TfrmExportWizard::AddWizardPage(TXmlWizardPage page, QWidget* widget) {
  const int index = AddPage(widget, TExportWizardXmlModel::PageCaption(page));
  // Records which wizard index belongs to the page, so that PageIndex and PageOf can convert
  // between the two.
  fPages.Set(page, index);
  return index;
}

int TfrmExportWizard::PageIndex(TXmlWizardPage page) const {
  return fPages.IndexOf(page, Model().FinalPage());
}

TXmlWizardPage TfrmExportWizard::PageOf(int index) const {
  return fPages.PageOf(index);
}

bool TfrmExportWizard::Guarded(const QString& where, const std::function<void()>& action) {
  // The action's name is prefixed with the window's object name, for example
  // "ExportWizard.SetMode". The result is false when the action failed, which is how the next hook
  // refuses to move on.
  return export_wizard_ui::Guarded(this, objectName() + QLatin1Char('.') + where, action);
}

void TfrmExportWizard::reject() {
  // During a run closing hides the window, asks the run to stop and closes it once the run returned.
  if (Model().IsRunning())
    close();
  else
    TfrmWizard::reject();
}

void TfrmExportWizard::BuildSelectionPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("SelectionPage"));
  QGroupBox* modes =
      export_wizard_ui::NewModeGroup(TExportWizardXmlModel::Modes(), TExportWizardXmlModel::ModeDescription,
                                     fModeButtons, [this](TExportSelection mode) { SetMode(mode); });
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(modes);
  layout->addStretch();
  // The selection page is this window's own: its caption is the export wizard's.
  fPages.Set(TXmlWizardPage::Selection,
             AddPage(page, ExportPageCaption(TExportWizardPage::Selection, TExportSelection::AlbumCategory)));
}

void TfrmExportWizard::BuildAlbumPage() {
  fCategories = new QComboBox;
  fCategories->setObjectName(QStringLiteral("AlbumCategory"));
  fCategories->setMinimumContentsLength(30);
  fCategoryRow = export_wizard_ui::NewComboRow(QStringLiteral("Album Category"), fCategories);
  fAlbumList = export_wizard_ui::NewAlbumList(QStringLiteral("Albums"));
  fAlbumToggle = export_wizard_ui::NewToggle(QStringLiteral("AlbumToggle"));
  AddWizardPage(TXmlWizardPage::Albums,
                export_wizard_ui::NewListPage(QStringLiteral("AlbumPage"), fCategoryRow, fAlbumList, fAlbumToggle));

  connect(fCategories, &QComboBox::currentIndexChanged, this, [this](int index) {
    const std::vector<TIdName>& categories = fXml->Categories();
    // A combo index of -1 (no current row) or one outside the model's list is ignored. Otherwise
    // the index maps directly to a category, because Fill adds the categories in the model's
    // order.
    if (index < 0 || index >= int(categories.size())) return;
    Guarded(QStringLiteral("SetCategory"), [&] { fXml->SetCategory(categories[size_t(index)].Id); });
    ShowAlbums();
    Recheck();
  });
  connect(fAlbumList, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
    // Only column 0 carries the check box. The row's top-level index is passed on as the album's
    // index in the model.
    if (column != 0) return;
    fXml->SetAlbumChecked(fAlbumList->indexOfTopLevelItem(item), item->checkState(0) == Qt::Checked);
    Recheck();
  });
  // One album: the one selected is the one exported.
  connect(fAlbumList, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    // In the other modes a change of the current row alone changes nothing.
    if (fXml->Mode() != TExportSelection::OneAlbum || !item) return;
    fXml->SetAlbumChecked(fAlbumList->indexOfTopLevelItem(item), true);
    Recheck();
  });
  connect(fAlbumToggle, &QPushButton::clicked, this, [this] {
    fXml->PressAlbumToggle();
    ShowAlbums();
    Recheck();
  });
}

void TfrmExportWizard::SetMode(TExportSelection mode) {
  // Nothing happens when the mode is unchanged, so the model is not reset when the already-checked
  // mode is reported again.
  if (mode == fXml->Mode()) return;
  Guarded(QStringLiteral("SetMode"), [&] { fXml->SetMode(mode); });
  ShowMode();
  Recheck();
}

void TfrmExportWizard::ShowMode() {
  QRadioButton* button = ModeButton(fXml->Mode());
  {
    // The blocker stops this programmatic check from reaching SetMode through the button's signal.
    const QSignalBlocker blocker(button);
    button->setChecked(true);
  }
  // Whether the album page is hidden depends on the mode and is decided by the model.
  SetPageHidden(PageIndex(TXmlWizardPage::Albums), fXml->PageHidden(TXmlWizardPage::Albums));
}

void TfrmExportWizard::Fill(TXmlWizardPage page) {
  if (page == TXmlWizardPage::Albums) {
    // Blocked so that clearing and refilling the combo does not call SetCategory with passing
    // indexes.
    const QSignalBlocker blocker(fCategories);
    fCategories->clear();
    int current = -1;
    for (const TIdName& category : fXml->Categories()) {
      // The current row is the one whose id matches the model's category. With no match it stays
      // -1 and the combo shows no category.
      if (category.Id == fXml->CategoryId()) current = fCategories->count();
      // Each entry shows the name with its id, for example "Holidays (12)".
      fCategories->addItem(QStringLiteral("%1 (%2)").arg(category.Name).arg(category.Id));
    }
    fCategories->setCurrentIndex(current);
    ShowAlbums();
  } else if (page == TXmlWizardPage::Images) {
    fImages->Refresh();
  }
  Recheck();
}

void TfrmExportWizard::ShowAlbums() {
  // Only the album category mode shows the category row and the toggle button, and passes
  // "several" to the list rows.
  const bool several = fXml->Mode() == TExportSelection::AlbumCategory;
  fCategoryRow->setVisible(several);
  fAlbumToggle->setVisible(several);
  // Blocked so that rebuilding the rows and their check states does not call SetAlbumChecked.
  const QSignalBlocker blocker(fAlbumList);
  export_wizard_ui::ShowAlbumRows(fAlbumList, fXml->AlbumRows(), several);
  fAlbumToggle->setText(fXml->AlbumToggleLabel());
}
