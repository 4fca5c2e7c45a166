/*
 * Builds the selection pages of the export wizard as a view over a TExportWizardModel that the
 * window owns. The constructor creates the model first, then the selection, category, album and
 * image pages, recording each page's wizard index so that indexes and pages can be mapped both
 * ways. Clicks on mode buttons, pickers, list checks and toggles go into the model, and the
 * affected list is then rebuilt from the model with its signals blocked, so the rebuild is not
 * taken as a new click. Next asks the model whether the page may be left, enters the new page in
 * the model, fills it and lets the derived wizard veto; Previous only refills. Model calls run
 * through Guarded, which shows an archive error and answers false.
 */
#include "export/ui/frm_export_wizard_base.h"

#include "catalogue/dm_album.h"
#include "catalogue/ui/frame_combo_tree.h"
#include "export/ui/frm_export_wizard_images.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A row of a label and the category picker it names; the label stays beside the picker's field when
// the picker's tree drops down below it.
QWidget* PickerRow(const QString& caption, TframeComboTree* picker) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(caption);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The label is as tall as the picker's field, and the top alignment below keeps it level with
  // that field; stretch 1 gives the picker the remaining width.
  label->setFixedHeight(picker->Field()->sizeHint().height());
  layout->addWidget(label, 0, Qt::AlignTop);
  layout->addWidget(picker, 1);
  return row;
}

TframeComboTree* NewCategoryPicker(const QString& name, bool showRoot) {
  auto* picker = new TframeComboTree;
  picker->setObjectName(name);
  // Only the parent picker shows its root; ShowPicker puts it there when the model has no
  // category.
  picker->SetMinLevel(0);
  picker->SetMaxLevel(4);
  picker->SetShowRoot(showRoot);
  return picker;
}

}  // namespace

TfrmExportWizardBase::TfrmExportWizardBase(const QString& name, TdmMain& main, TExportKind kind,
                                           TApplicationSettings& app, const QDateTime& start, QWidget* parent)
    : TfrmWizard(name, parent), fMain(main) {
  // The model must exist before any page is built, because AddExportPage and the introduction read
  // its captions.
  fExport = std::make_unique<TExportWizardModel>(main, kind, app, start);
  SetIntroduction(fExport->PageCaption(TExportWizardPage::Intro), TExportWizardModel::IntroductionText());
  BuildSelectionPage();
  BuildCategoryPage();
  BuildAlbumPage();
  // The image page works on the same model; its Changed signal triggers a recheck so Next follows
  // its checks.
  fImages = new TfrmExportWizardImages(*fExport);
  AddExportPage(TExportWizardPage::Images, fImages);
  connect(fImages, &TfrmExportWizardImages::Changed, this, &TfrmWizard::Recheck);

  // Each check ties a list to the model's own test of it, so whether Next is allowed is decided by
  // the model, not the widgets.
  AddCheck(QStringLiteral("Category"), fCategoryList, [this] { return fExport->CategoryCheck(); });
  AddCheck(QStringLiteral("Album"), fAlbumList, [this] { return fExport->AlbumCheck(); });
  AddCheck(QStringLiteral("Image"), fImages->List(), [this] { return fExport->ImageCheck(); });
  SetNextHook([this](int left, int entered) { return NextHook(left, entered); });
  // Going back asks nothing of the model: the entered page is refilled and the move is always
  // allowed.
  SetPreviousHook([this](int, int entered) {
    Fill(PageOf(entered));
    return true;
  });
  // Shows the model's starting mode: its radio button, and which list pages are hidden.
  ShowMode();
}

TfrmExportWizardBase::~TfrmExportWizardBase() = default;

bool TfrmExportWizardBase::Guarded(const QString& where, const std::function<void()>& action) {
  // The place is named as object name plus the given text, e.g. the object name followed by
  // ".SetMode".
  return export_wizard_ui::Guarded(this, objectName() + QLatin1Char('.') + where, action);
}

int TfrmExportWizardBase::AddExportPage(TExportWizardPage page, QWidget* widget) {
  const int index = AddPage(widget, fExport->PageCaption(page));
  // PageIndex and PageOf read this mapping back.
  fPages.Set(page, index);
  return index;
}

int TfrmExportWizardBase::PageIndex(TExportWizardPage page) const {
  return fPages.IndexOf(page, Model().FinalPage());
}

TExportWizardPage TfrmExportWizardBase::PageOf(int index) const {
  return fPages.PageOf(index);
}

// --- pages ---------------------------------------------------------------------------------------

void TfrmExportWizardBase::BuildSelectionPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("SelectionPage"));
  // A click on one of the four mode buttons calls SetMode, which ignores the mode already in
  // force.
  QGroupBox* modes = export_wizard_ui::NewModeGroup({TExportSelection::Categories, TExportSelection::AlbumCategory,
                                                     TExportSelection::OneAlbum, TExportSelection::UserSelection},
                                                    SelectionDescription, fModeButtons,
                                                    [this](TExportSelection mode) { SetMode(mode); });
  // The layout is kept so the derived wizard can add its own groups below the mode group through
  // SelectionLayout.
  fSelectionLayout = new QVBoxLayout(page);
  fSelectionLayout->setContentsMargins(0, 0, 0, 0);
  fSelectionLayout->addWidget(modes);
  AddExportPage(TExportWizardPage::Selection, page);
}

void TfrmExportWizardBase::BuildCategoryPage() {
  fParentPicker = NewCategoryPicker(QStringLiteral("ParentCategory"), true);
  fCategoryList = new QTreeWidget;
  fCategoryList->setObjectName(QStringLiteral("Categories"));
  fCategoryList->setRootIsDecorated(false);
  fCategoryList->setHeaderLabels({QStringLiteral("Category"), QStringLiteral("Website"), QStringLiteral("Directory")});
  fCategoryList->header()->setSectionResizeMode(QHeaderView::Stretch);
  fCategoryToggle = export_wizard_ui::NewToggle(QStringLiteral("CategoryToggle"));
  AddExportPage(TExportWizardPage::Categories,
                export_wizard_ui::NewListPage(QStringLiteral("CategoryPage"),
                                              PickerRow(QStringLiteral("Parent category"), fParentPicker),
                                              fCategoryList, fCategoryToggle));

  connect(fParentPicker, &TframeComboTree::OnChange, this, [this] { PickCategory(fParentPicker); });
  connect(fCategoryList, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
    // Only column 0 holds the check box. The row's position is passed to the model, which works
    // because ShowCategories builds rows in the order of CategoryRows.
    if (column != 0) return;
    fExport->SetCategoryChecked(fCategoryList->indexOfTopLevelItem(item), item->checkState(0) == Qt::Checked);
    Recheck();
  });
  // What the toggle does is decided by the model; the list and the toggle's caption are then
  // rebuilt from it.
  connect(fCategoryToggle, &QPushButton::clicked, this, [this] {
    fExport->PressCategoryToggle();
    ShowCategories();
    Recheck();
  });
}

void TfrmExportWizardBase::BuildAlbumPage() {
  fAlbumCategoryPicker = NewCategoryPicker(QStringLiteral("AlbumCategory"), false);
  fAlbumList = export_wizard_ui::NewAlbumList(QStringLiteral("Albums"));
  fAlbumToggle = export_wizard_ui::NewToggle(QStringLiteral("AlbumToggle"));
  AddExportPage(TExportWizardPage::Albums,
                export_wizard_ui::NewListPage(QStringLiteral("AlbumPage"),
                                              PickerRow(QStringLiteral("Album Category"), fAlbumCategoryPicker),
                                              fAlbumList, fAlbumToggle));

  connect(fAlbumCategoryPicker, &TframeComboTree::OnChange, this, [this] { PickCategory(fAlbumCategoryPicker); });
  connect(fAlbumList, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
    if (column != 0) return;
    // As with categories, the row position is the model's album index.
    fExport->SetAlbumChecked(fAlbumList->indexOfTopLevelItem(item), item->checkState(0) == Qt::Checked);
    // One album: checking one unchecks the others.
    ShowAlbums();
    Recheck();
  });
  connect(fAlbumToggle, &QPushButton::clicked, this, [this] {
    fExport->PressAlbumToggle();
    ShowAlbums();
    Recheck();
  });
}

// --- opening and the mode ------------------------------------------------------------------------

void TfrmExportWizardBase::OpenForAlbum(int categoryId, int albumId) {
  TExportWizardPage page = TExportWizardPage::Selection;
  // If the model call fails the window is left as it was; otherwise mode and options are refreshed
  // before the page the model chose is shown.
  if (!Guarded(QStringLiteral("OpenForAlbum"), [&] { page = fExport->OpenForAlbum(categoryId, albumId); })) return;
  ShowMode();
  ShowOptions();
  TfrmWizard::ShowPage(PageIndex(page));
}

void TfrmExportWizardBase::OpenForCategory(int categoryId) {
  TExportWizardPage page = TExportWizardPage::Selection;
  if (!Guarded(QStringLiteral("OpenForCategory"), [&] { page = fExport->OpenForCategory(categoryId); })) return;
  ShowMode();
  ShowOptions();
  TfrmWizard::ShowPage(PageIndex(page));
}

void TfrmExportWizardBase::SetMode(TExportSelection mode) {
  // Reselecting the current mode does nothing. Even when the model call fails, the view is
  // refreshed, so the radio buttons fall back to the model's mode.
  if (mode == fExport->Mode()) return;
  Guarded(QStringLiteral("SetMode"), [&] { fExport->SetMode(mode); });
  ShowMode();
  ShowOptions();
  Recheck();
}

void TfrmExportWizardBase::ShowMode() {
  const TExportSelection mode = fExport->Mode();
  {
    QRadioButton* button = ModeButton(mode);
    // Without the blocker, setChecked would signal the mode group and call SetMode again.
    const QSignalBlocker blocker(button);
    button->setChecked(true);
  }
  for (TExportWizardPage page : {TExportWizardPage::Categories, TExportWizardPage::Albums, TExportWizardPage::Images})
    SetPageHidden(PageIndex(page), fExport->PageHidden(page));
  // The image page's caption depends on the mode, so it is reset with every mode change.
  SetPageCaption(PageIndex(TExportWizardPage::Images), fExport->PageCaption(TExportWizardPage::Images));
}

bool TfrmExportWizardBase::NextHook(int left, int entered) {
  const TExportWizardPage from = PageOf(left);
  const TExportWizardPage to = PageOf(entered);
  // Order matters: the model may refuse to leave, entering may fail, and only then is the page
  // filled and the derived wizard asked; any false keeps the current page.
  if (!fExport->MayLeave(from)) return false;
  if (!Guarded(QStringLiteral("EnterPage"), [&] { fExport->EnterPage(to); })) return false;
  Fill(to);
  return Entering(from, to);
}

void TfrmExportWizardBase::reject() {
  // During a run closing hides the window, asks the run to stop and closes it once the run returned.
  if (Model().IsRunning())
    close();
  else
    TfrmWizard::reject();
}

// --- showing the model ---------------------------------------------------------------------------

void TfrmExportWizardBase::Fill(TExportWizardPage page) {
  switch (page) {
    case TExportWizardPage::Categories:
      ShowPicker(fParentPicker);
      ShowCategories();
      break;
    case TExportWizardPage::Albums:
      ShowPicker(fAlbumCategoryPicker);
      ShowAlbums();
      break;
    case TExportWizardPage::Images:
      fImages->Refresh();
      break;
    default:
      break;
  }
  Recheck();
}

void TfrmExportWizardBase::ShowPicker(TframeComboTree* picker) {
  const int category = fExport->CategoryId();
  // Refilling is skipped only when the picker already stands on the model's category with a filled
  // tree, e.g. model category 7, picker on 7, tree not empty; category -1 always refills.
  if (picker->Id() == category && category != -1 && picker->Tree()->topLevelItemCount() > 0) return;
  // The blocker keeps FillCategories and SetId from firing OnChange, which would call PickCategory
  // and write back into the model.
  const QSignalBlocker blocker(picker);
  Guarded(QStringLiteral("FillCategories"), [&] {
    TdmAlbum albums(fMain);
    picker->FillCategories(albums);
  });
  picker->SetId(category);
  // No category: the parent picker stands on its root.
  if (picker->Id() == -1 && picker->ShowRoot() && picker->Tree()->topLevelItemCount() > 0)
    picker->ChooseNode(picker->Tree()->topLevelItem(0));
}

void TfrmExportWizardBase::PickCategory(TframeComboTree* picker) {
  // The category can change the options, so after the model takes it, only the list belonging to
  // this picker is rebuilt and the options are shown again.
  Guarded(QStringLiteral("SetCategory"), [&] { fExport->SetCategory(picker->Id()); });
  if (picker == fParentPicker)
    ShowCategories();
  else
    ShowAlbums();
  ShowOptions();
  Recheck();
}

void TfrmExportWizardBase::ShowCategories() {
  const QSignalBlocker blocker(fCategoryList);
  // The list is rebuilt from scratch; the blocker stops each setCheckState from reaching the model
  // through itemChanged.
  fCategoryList->clear();
  for (const TExportCategoryRow& row : fExport->CategoryRows()) {
    auto* item =
        new QTreeWidgetItem(fCategoryList, {row.Category.Name, row.Category.WebsiteName, row.Category.WebPath});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, row.Checked ? Qt::Checked : Qt::Unchecked);
  }
  fCategoryToggle->setText(fExport->CategoryToggleLabel());
}

void TfrmExportWizardBase::ShowAlbums() {
  const QSignalBlocker blocker(fAlbumList);
  export_wizard_ui::ShowAlbumRows(fAlbumList, fExport->AlbumRows(), true);
  fAlbumToggle->setText(fExport->AlbumToggleLabel());
}
