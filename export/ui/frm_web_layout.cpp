/*
 * Edits a web layout held as blob text. The constructor parses the text into fLayout, and
 * ShowLayout spreads it over the controls and the two TframeWebExport pages. LayoutText rebuilds
 * text from a copy of fLayout overlaid with the controls. The Copy menu replaces fLayout with the
 * layout of the global file, of the category, or of the nearest ancestor category that has a
 * website id; FindCategories finds these once. UpdateEnabled keeps dependent controls in step with
 * the check boxes and the layout type. accept runs the optional fStore hook: EditGlobalFile sets
 * it to write the file, while Edit only returns the text.
 */
#include "export/ui/frm_web_layout.h"
#include "export/ui/form_widgets.h"

#include "catalogue/album_category.h"
#include "common/log.h"
#include "export/ui/frame_web_export.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSet>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>

namespace {

using export_ui::NewCheckBox;
using export_ui::NewSpinBox;

// Used as the source prefix in log lines.
const QString kWhere = QStringLiteral("TfrmWebLayout");
// The combo box index is the stored layout type; indices 4 and 5, the two gallery types, are the
// ones UpdateEnabled gives a column count.
const char* const kLayoutTypes[] = {"Banner above",     "Banner right-side", "Banner below",
                                    "Banner left-side", "Gallery standard",  "Gallery table"};

QLineEdit* NewLineEdit(const QString& name) {
  auto* edit = new QLineEdit;
  edit->setObjectName(name);
  return edit;
}

// A line edit for a button picture with a button that browses for one.
QWidget* PictureRow(QLineEdit*& edit, const QString& name) {
  return export_ui::NewPathRow(edit, name, QStringLiteral("Select button image"),
                               QStringLiteral("Images (*.gif *.png *.jpg *.jpeg);;All files (*)"));
}

}  // namespace

TfrmWebLayout::TfrmWebLayout(const QString& layoutText, int categoryId, bool editingGlobalFile, QWidget* parent,
                             TApplicationSettings& settings)
    : QDialog(parent), fCategoryId(categoryId) {
  setObjectName(QStringLiteral("TfrmWebLayout"));
  setWindowTitle(QStringLiteral("Weblayout settings"));
  // The layout is parsed before any control exists; the constructor shows it only at the end, once
  // every control is built.
  fLayout.LoadFromBlobText(layoutText);

  fMenuBar = new QMenuBar(this);
  QMenu* copy = fMenuBar->addMenu(QStringLiteral("&Copy"));
  copy->setObjectName(QStringLiteral("CopyMenu"));
  fCopyGlobal = copy->addAction(QStringLiteral("Global settings"), this, &TfrmWebLayout::CopyGlobal);
  fCopyCategory = copy->addAction(QStringLiteral("Category settings"), this, &TfrmWebLayout::CopyCategory);
  fCopyWebsite = copy->addAction(QStringLiteral("Website settings"), this, &TfrmWebLayout::CopyWebsite);
  fCopyGlobal->setObjectName(QStringLiteral("CopyGlobal"));
  fCopyCategory->setObjectName(QStringLiteral("CopyCategory"));
  fCopyWebsite->setObjectName(QStringLiteral("CopyWebsite"));
  // FindCategories sets fCategoryId and fWebsiteCategoryId, so it must run before the two enable
  // checks below; it also resets fCategoryId from the initializer to -1 unless the category loads.
  FindCategories(categoryId);
  // Copying the global settings is disabled while the global file itself is being edited.
  fCopyGlobal->setEnabled(!editingGlobalFile);
  fCopyCategory->setEnabled(fCategoryId > 0);
  fCopyWebsite->setEnabled(fWebsiteCategoryId > 0);

  fBanner = new TframeWebExport(settings);
  fBanner->setObjectName(QStringLiteral("Banner"));
  fDetails = new TframeWebExport(settings);
  fDetails->setObjectName(QStringLiteral("Details"));
  fPages = new QTabWidget;
  fPages->setObjectName(QStringLiteral("Pages"));
  fPages->addTab(fBanner, QStringLiteral("Thumbnail properties"));
  fPages->addTab(fDetails, QStringLiteral("Image Properties"));

  auto* keys = new QVBoxLayout;
  keys->addWidget(CreateLayoutGroup());
  keys->addWidget(CreateNavigationGroup());
  keys->addWidget(CreateReorderGroup());
  keys->addStretch();
  // Wide enough for file names and mail addresses without scrolling them.
  for (QLineEdit* edit : {fNavPrev, fNavHome, fNavNext, fCGIScript, fMailId, fThanks}) edit->setMinimumWidth(200);
  auto* columns = new QHBoxLayout;
  columns->addLayout(keys);
  columns->addWidget(fPages, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->setObjectName(QStringLiteral("Buttons"));
  connect(buttons, &QDialogButtonBox::accepted, this, &TfrmWebLayout::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TfrmWebLayout::reject);
  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(fMenuBar);
  layout->addLayout(columns);
  layout->addWidget(buttons);

  ShowLayout(fLayout);
}

QWidget* TfrmWebLayout::CreateLayoutGroup() {
  auto* group = new QGroupBox(QStringLiteral("Layout"));
  fLayoutType = new QComboBox;
  fLayoutType->setObjectName(QStringLiteral("LayoutType"));
  for (const char* type : kLayoutTypes) fLayoutType->addItem(QString::fromLatin1(type));
  fColumns = new QSpinBox;
  fColumns->setObjectName(QStringLiteral("Columns"));
  fColumns->setRange(1, 50);
  fColumns->setToolTip(QStringLiteral("Thumbnails per row of a gallery"));
  fShowAlt = NewCheckBox(QStringLiteral("ShowAlt"), QStringLiteral("Show ALT text"));
  fShowAlt->setToolTip(QStringLiteral("Photo pages give their picture a text with the photo's data"));
  // Changing the layout type re-runs UpdateEnabled, which turns the column count on only for
  // gallery types.
  connect(fLayoutType, &QComboBox::currentIndexChanged, this, &TfrmWebLayout::UpdateEnabled);
  auto* form = new QFormLayout(group);
  form->addRow(QStringLiteral("Layout type"), fLayoutType);
  form->addRow(QStringLiteral("Columns"), fColumns);
  form->addRow(fShowAlt);
  return group;
}

QWidget* TfrmWebLayout::CreateNavigationGroup() {
  auto* group = new QGroupBox(QStringLiteral("Navigation"));
  fNavigation = NewCheckBox(QStringLiteral("Navigation"), QStringLiteral("Navigation buttons"));
  fNavigation->setToolTip(QStringLiteral("Previous, home and next buttons on the photo pages"));
  fNavButtonsAtTop = NewCheckBox(QStringLiteral("NavButtonsAtTop"), QStringLiteral("Buttons above the photo"));
  fArchButtons = NewCheckBox(QStringLiteral("ArchButtons"), QStringLiteral("Use the program's button images"));
  for (QCheckBox* box : {fNavigation, fArchButtons})
    connect(box, &QCheckBox::toggled, this, &TfrmWebLayout::UpdateEnabled);
  auto* form = new QFormLayout(group);
  form->addRow(fNavigation);
  form->addRow(fNavButtonsAtTop);
  form->addRow(fArchButtons);
  form->addRow(QStringLiteral("Previous"), PictureRow(fNavPrev, QStringLiteral("NavPrev")));
  form->addRow(QStringLiteral("Home"), PictureRow(fNavHome, QStringLiteral("NavHome")));
  form->addRow(QStringLiteral("Next"), PictureRow(fNavNext, QStringLiteral("NavNext")));
  return group;
}

QWidget* TfrmWebLayout::CreateReorderGroup() {
  auto* group = new QGroupBox(QStringLiteral("Re-orders"));
  group->setToolTip(QStringLiteral("Kept with the layout; the generated pages do not offer re-orders"));
  fReorder = NewCheckBox(QStringLiteral("Reorder"), QStringLiteral("Offer re-orders"));
  fUseCGI = NewCheckBox(QStringLiteral("UseCGI"), QStringLiteral("Order through a CGI script"));
  fCGIScript = NewLineEdit(QStringLiteral("CGIScript"));
  fMailId = NewLineEdit(QStringLiteral("MailId"));
  fThanks = NewLineEdit(QStringLiteral("Thanks"));
  for (QCheckBox* box : {fReorder, fUseCGI}) connect(box, &QCheckBox::toggled, this, &TfrmWebLayout::UpdateEnabled);
  auto* form = new QFormLayout(group);
  form->addRow(fReorder);
  form->addRow(fUseCGI);
  form->addRow(QStringLiteral("CGI script"), fCGIScript);
  form->addRow(QStringLiteral("E-mail id"), fMailId);
  form->addRow(QStringLiteral("Thank-you text"), fThanks);
  return group;
}

void TfrmWebLayout::FindCategories(int categoryId) {
  // Both ids start at -1, so a categoryId of 0 or less leaves the category and website copy
  // actions disabled.
  fCategoryId = -1;
  fWebsiteCategoryId = -1;
  if (categoryId <= 0) return;
  try {
    // The given category first, then up its parents; a chain that loops ends at the first repeat.
    QSet<int> seen;
    // Example: category 7 with parent 3, where 3 has a website id. The first pass sets fCategoryId
    // to 7 and moves to 3; the second pass sets fWebsiteCategoryId to 3. If 7 has a website id
    // itself, both ids become 7. A chain 7 → 3 → 7 stops at the second 7.
    for (int id = categoryId; id > 0 && !seen.contains(id);) {
      seen.insert(id);
      const auto category = TPersObj::CreateLoaded<TAlbumCategory>(id);
      // If the first category does not load, fCategoryId stays -1 as well.
      if (category->Id() != id) break;  // the row has gone
      if (id == categoryId) fCategoryId = id;
      if (category->WebsiteId() > 0) {
        fWebsiteCategoryId = id;
        break;
      }
      id = category->ParentId();
    }
  } catch (const std::exception& e) {
    Log(kWhere + QStringLiteral(".Categories"), QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
  }
}

// A throw from load or from parsing happens before fLayout.CopyFrom, so fLayout and the controls
// stay as they were; the warning box takes the action's text as its title.
void TfrmWebLayout::CopyFrom(const QString& what, const std::function<QString()>& load) {
  try {
    TWebLayout source;
    source.LoadFromBlobText(load());
    fLayout.CopyFrom(source);
    ShowLayout(fLayout);
  } catch (const std::exception& e) {
    const QString error = QString::fromUtf8(e.what());
    Log(kWhere + QStringLiteral(".Copy"), QStringLiteral("Error: ") + error);
    QMessageBox::warning(this, what, error);
  }
}

void TfrmWebLayout::CopyGlobal() {
  // Does nothing while the action is disabled, which is the case when editing the global file.
  if (!fCopyGlobal->isEnabled()) return;
  CopyFrom(fCopyGlobal->text(), [] {
    TWebLayout global;
    // The global file is read again on each copy and turned into text, so it takes the same path
    // through CopyFrom as the category copies.
    global.LoadFromFile(TWebLayout::DefaultFile());
    return global.SaveToBlobText();
  });
}

void TfrmWebLayout::CopyCategory() {
  // Like CopyGlobal, does nothing when no category was found, even if called directly.
  if (fCategoryId <= 0) return;
  CopyFrom(fCopyCategory->text(),
           [this] { return TPersObj::CreateLoaded<TAlbumCategory>(fCategoryId)->EffectiveLayout(); });
}

void TfrmWebLayout::CopyWebsite() {
  if (fWebsiteCategoryId <= 0) return;
  CopyFrom(fCopyWebsite->text(),
           [this] { return TPersObj::CreateLoaded<TAlbumCategory>(fWebsiteCategoryId)->EffectiveLayout(); });
}

void TfrmWebLayout::ShowLayout(const TWebLayout& layout) {
  const TWebLayoutValues& v = layout.Values;
  // A type this version does not know shows no entry and is kept.
  fLayoutType->setCurrentIndex(v.flayouttype >= 0 && v.flayouttype < fLayoutType->count() ? v.flayouttype : -1);
  fColumns->setValue(v.fcolumns);
  fShowAlt->setChecked(v.FshowAlt);
  fNavigation->setChecked(v.Fnavigation);
  fNavButtonsAtTop->setChecked(v.FNavButtonsAtTop);
  fArchButtons->setChecked(v.Farch_buttons);
  fNavPrev->setText(v.Fnav_prev);
  fNavHome->setText(v.Fnav_home);
  fNavNext->setText(v.Fnav_next);
  fReorder->setChecked(v.Fnabestellen);
  fUseCGI->setChecked(v.FuseCGI);
  fCGIScript->setText(v.FCGIScript);
  fMailId->setText(v.Fmailid);
  fThanks->setText(v.Fbedankt);
  fBanner->ShowValues(layout.Banner.Values);
  fDetails->ShowValues(layout.Details.Values);
  // This is called explicitly because setChecked emits toggled only when the state changes; the
  // enabled states must also reflect values that came in unchanged.
  UpdateEnabled();
}

QString TfrmWebLayout::LayoutText() const {
  TWebLayout layout;
  // Working on a copy keeps the method const and carries over every field that has no control
  // here.
  layout.CopyFrom(fLayout);
  TWebLayoutValues& v = layout.Values;
  // A blank combo box (index -1) means an unknown type was loaded, so the stored type is kept.
  if (fLayoutType->currentIndex() >= 0) v.flayouttype = fLayoutType->currentIndex();
  v.fcolumns = fColumns->value();
  v.FshowAlt = fShowAlt->isChecked();
  v.Fnavigation = fNavigation->isChecked();
  v.FNavButtonsAtTop = fNavButtonsAtTop->isChecked();
  v.Farch_buttons = fArchButtons->isChecked();
  v.Fnav_prev = fNavPrev->text();
  v.Fnav_home = fNavHome->text();
  v.Fnav_next = fNavNext->text();
  v.Fnabestellen = fReorder->isChecked();
  v.FuseCGI = fUseCGI->isChecked();
  v.FCGIScript = fCGIScript->text();
  v.Fmailid = fMailId->text();
  v.Fbedankt = fThanks->text();
  layout.Banner.Values = fBanner->Values();
  layout.Details.Values = fDetails->Values();
  return layout.SaveToBlobText();
}

void TfrmWebLayout::UpdateEnabled() {
  fColumns->setEnabled(fLayoutType->currentIndex() >= 4);
  const bool navigation = fNavigation->isChecked();
  fNavButtonsAtTop->setEnabled(navigation);
  fArchButtons->setEnabled(navigation);
  for (QLineEdit* edit : {fNavPrev, fNavHome, fNavNext})
    edit->parentWidget()->setEnabled(navigation && !fArchButtons->isChecked());
  const bool reorder = fReorder->isChecked();
  fUseCGI->setEnabled(reorder);
  // The script field needs both re-orders and the CGI option turned on.
  fCGIScript->setEnabled(reorder && fUseCGI->isChecked());
  fMailId->setEnabled(reorder);
  fThanks->setEnabled(reorder);
}

void TfrmWebLayout::accept() {
  // A hook that returns false, such as on a failed write, keeps the dialog open with the user's
  // edits.
  if (fStore && !fStore(LayoutText())) return;
  QDialog::accept();
}

std::optional<QString> TfrmWebLayout::Edit(QWidget* parent, const QString& layoutText, int categoryId,
                                           TApplicationSettings& settings) {
  // No hook is set here, so OK just closes the dialog; the text is read afterwards from the
  // dialog, which is still alive.
  TfrmWebLayout dialog(layoutText, categoryId, false, parent, settings);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.LayoutText();
}

bool TfrmWebLayout::EditGlobalFile(QWidget* parent, const QString& path, TApplicationSettings& settings) {
  // The object that read the file writes it back: what another program changed in it meanwhile is kept.
  TWebLayout global;
  global.LoadFromFile(path);
  // Category id -1 disables the category and website copies, and editingGlobalFile disables the
  // global copy, so the Copy menu has nothing enabled.
  TfrmWebLayout dialog(global.SaveToBlobText(), -1, true, parent, settings);
  dialog.fStore = [&](const QString& text) {
    try {
      // The same object is cleared, loaded from the dialog's text and saved to the path; a throw
      // at any of these steps shows the warning and keeps the dialog open.
      global.ClearWorkingList();
      global.LoadFromBlobText(text);
      global.SaveToFile(path);
      return true;
    } catch (const std::exception& e) {
      const QString error = QString::fromUtf8(e.what());
      Log(kWhere + QStringLiteral(".Ok"), QStringLiteral("Error: ") + error);
      QMessageBox::warning(&dialog, dialog.windowTitle(), error);
      return false;
    }
  };
  // True only when the file was written, since accept closes only after the hook succeeds.
  return dialog.exec() == QDialog::Accepted;
}
