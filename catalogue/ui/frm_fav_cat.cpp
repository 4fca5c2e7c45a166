/*
 * Builds the album category dialog: name, parent category, local directory, website, web
 * directory, whether web-layout defaults come from the parent, and a command to edit those
 * defaults. The website list holds a "new website" entry first, then the known websites, and a "no
 * website" entry last. The category may choose a website only while fWebsiteFree is set, that is,
 * when its chain has no website or that website is its own. fFillingWebsites is raised while the
 * list or the fields are filled, so parent changes then leave the shown website alone.
 */
#include "catalogue/ui/frm_fav_cat.h"

#include "catalogue/album_category.h"
#include "catalogue/catalogue.h"
#include "catalogue/dm_album.h"
#include "catalogue/ui/frame_combo_tree.h"
#include "catalogue/ui/frm_website.h"
#include "catalogue/ui/web_layout_hook.h"
#include "catalogue/website.h"
#include "common/log.h"
#include "store/database_error.h"

#include <QAction>
#include <QEvent>
#include <QFormLayout>

namespace {
const QString kWhere = QStringLiteral("TfrmFavCat");
}  // namespace

TfrmFavCat::TfrmFavCat(QWidget* parent, TCatalogue& catalogue, TAlbumCategory* object, TMode mode)
    : TfrmDefaultDlg(parent, TAlbumCategory::StaticClass(), QStringLiteral("Album category")), fCatalogue(catalogue) {
  TField& name = AddText<TAlbumCategory>(QStringLiteral("Name"), &TAlbumCategory::Name, &TAlbumCategory::SetName)
                     .Required(QStringLiteral("Category name"));
  fName = qobject_cast<QLineEdit*>(name.Editor);

  fParent = new TframeComboTree(this);
  // Parents are offered from level 0 to level 3, with the root shown. The loader refills the
  // picker and selects the current parent; the saver writes the parent only when it changed.
  fParent->SetMinLevel(0);
  fParent->SetMaxLevel(3);
  fParent->SetShowRoot(true);
  AddField(
      QStringLiteral("Parent category"), fParent,
      [this] {
        FillParents();
        fParent->SetId(Category()->ParentId());
      },
      [this] {
        if (fParent->Id() != Category()->ParentId()) Category()->SetParentId(fParent->Id());
      });
  connect(fParent, &TframeComboTree::OnChange, this, [this] {
    // A new parent brings the website its chain publishes to, while the list is free.
    if (!fFillingWebsites && IsEditing() && fWebsite->isEnabled()) ShowWebsite(EffectiveWebsite(fParent->Id()));
    Validate();
  });

  AddFolder<TAlbumCategory>(QStringLiteral("Local directory"), &TAlbumCategory::LocalDirectory,
                            &TAlbumCategory::SetLocalDirectory);

  fWebsite = new QComboBox(this);
  Form()->addRow(QStringLiteral("Website"), fWebsite);
  FillWebsites();
  connect(fWebsite, &QComboBox::activated, this, [this](int index) {
    // Index 0 is the "new website" entry: choosing it opens the website dialog.
    if (index == 0) NewWebsite();
  });

  TField& webDirectory = AddText<TAlbumCategory>(QStringLiteral("Web directory"), &TAlbumCategory::WebDirectory,
                                                 &TAlbumCategory::SetWebDirectory);
  fWebDirectory = qobject_cast<QLineEdit*>(webDirectory.Editor);
  fWebDirectory->setToolTip(WebDirectoryHint);
  fInherit = qobject_cast<QCheckBox*>(
      AddCheck<TAlbumCategory>(QStringLiteral("Use web-layout defaults from parent category"),
                               &TAlbumCategory::InheritDefaults, &TAlbumCategory::SetInheritDefaults)
          .Editor);
  fLayoutCommand = AddCommand(QStringLiteral("Set weblayout defaults"), [this] { EditLayoutDefaults(); });
  // The layout command is hidden when no layout editor is registered for this dialog.
  SetEditLayout(TWebLayoutHook::EditorFor(this));
  fRunWebsite = [](TfrmDefaultDlg& dialog) { return dialog.exec(); };
  // Lets eventFilter see the name losing focus, so a blank web directory can be filled from the
  // name.
  fName->installEventFilter(this);
  SetObject(object, mode);
}

TAlbumCategory* TfrmFavCat::Category() const {
  return As<TAlbumCategory>();
}

void TfrmFavCat::SetEditLayout(TEditLayout edit) {
  fEditLayout = std::move(edit);
  fLayoutCommand->setVisible(bool(fEditLayout));
}

void TfrmFavCat::FillParents() {
  // Neither the category itself nor anything below it can become its parent.
  fParent->SetExcludedId(Category()->IsNew() ? -1 : Category()->Id());
  try {
    fParent->FillCategories(fCatalogue.Album());
  } catch (const EDatabaseError& e) {
    Log(kWhere + QStringLiteral(".Parents"), QStringLiteral("Error: ") + e.Message());
  }
}

void TfrmFavCat::FillWebsites() {
  fFillingWebsites = true;
  fWebsite->clear();
  // Both placeholder entries carry -1, so they are told apart by position (first and last), not by
  // data.
  fWebsite->addItem(NewWebsiteText, -1);
  try {
    for (const TIdName& site : fCatalogue.Album().Websites()) fWebsite->addItem(site.Name, site.Id);
  } catch (const EDatabaseError& e) {
    Log(kWhere + QStringLiteral(".Websites"), QStringLiteral("Error: ") + e.Message());
  }
  fWebsite->addItem(NoWebsiteText, -1);
  fFillingWebsites = false;
}

void TfrmFavCat::ShowWebsite(int websiteId) {
  // An id that is not positive or not in the list selects the last entry; index 0 is never
  // selected this way. For example, id 5 at index 2 selects 2, and id 0 selects count - 1.
  const int index = websiteId > 0 ? fWebsite->findData(websiteId) : -1;
  fWebsite->setCurrentIndex(index > 0 ? index : fWebsite->count() - 1);
}

int TfrmFavCat::ChosenWebsite() const {
  const int index = fWebsite->currentIndex();
  // Both placeholder entries answer -1.
  if (index <= 0 || index == fWebsite->count() - 1) return -1;
  return fWebsite->currentData().toInt();
}

int TfrmFavCat::EffectiveWebsite(int categoryId) const {
  if (categoryId <= 0) return -1;
  try {
    const auto category = TPersObj::CreateLoaded<TAlbumCategory>(categoryId);
    // A loaded category whose id differs from the one asked for counts as missing.
    if (category->Id() != categoryId) return -1;
    return category->PathInfo().HasWebsite() ? category->PathInfo().WebsiteId : -1;
  } catch (const EDatabaseError& e) {
    Log(kWhere + QStringLiteral(".Website"), QStringLiteral("Error: ") + e.Message());
    return -1;
  }
}

void TfrmFavCat::LoadFields() {
  // The guard stays up while the base loads the fields, so the parent picker's change does not
  // replace the website shown here.
  fFillingWebsites = true;
  TfrmDefaultDlg::LoadFields();
  int effective = -1;
  try {
    const TPathInfo info = Category()->PathInfo();
    effective = info.HasWebsite() ? info.WebsiteId : -1;
  } catch (const EDatabaseError& e) {
    Log(kWhere + QStringLiteral(".Load"), QStringLiteral("Error: ") + e.Message());
  }
  const int own = Category()->WebsiteId();
  // For example, if the chain publishes to website 4 and the category's own website is 4, it is
  // free; if its own is 7, it is not, 4 is shown, and the list is disabled.
  fWebsiteFree = effective <= 0 || effective == own;
  ShowWebsite(effective > 0 ? effective : own);
  fFillingWebsites = false;
  UpdateEnabled();
}

void TfrmFavCat::PresetParent(int parentId) {
  // Only a new category with a real parent is preset. It inherits layout defaults, and when the
  // parent's chain has a website, the list is set to its last entry and disabled.
  if (Mode() != TMode::New || parentId <= 0) return;
  fParent->SetId(parentId);
  fInherit->setChecked(true);
  fWebsiteFree = EffectiveWebsite(parentId) <= 0;
  if (!fWebsiteFree) ShowWebsite(-1);
  UpdateEnabled();
  Validate();
}

void TfrmFavCat::StoreFields() {
  // A blank web directory takes the name before the fields are written, so the name is stored as
  // the directory.
  if (fWebDirectory->text().trimmed().isEmpty()) fWebDirectory->setText(fName->text());
  TfrmDefaultDlg::StoreFields();
  // A website inherited from above is shown, not made the category's own: that would move the
  // category's web path to below itself.
  if (fWebsiteFree && ChosenWebsite() != Category()->WebsiteId()) Category()->SetWebsiteId(ChosenWebsite());
}

void TfrmFavCat::NameLeft() {
  if (IsEditing() && fWebDirectory->text().trimmed().isEmpty()) fWebDirectory->setText(fName->text());
}

void TfrmFavCat::NewWebsite() {
  if (!IsEditing()) return;
  // Kept so the list can go back to the category's own website when no new site is saved.
  const int before = Category()->WebsiteId();
  TfrmWebsite dialog(this, fCatalogue, nullptr, TMode::New);
  fRunWebsite(dialog);
  const TPersObj* site = dialog.Object();
  // The list is refilled so a new site appears; it is then selected, or the website from before is
  // shown again.
  FillWebsites();
  if (site && !site->IsNew() && !site->IsDeleted())
    ShowWebsite(site->Id());
  else
    ShowWebsite(before);
}

void TfrmFavCat::EditLayoutDefaults() {
  if (!IsEditing() || !fEditLayout) return;
  // Editing starts from the category's effective layout, and the parent id is passed along; the
  // result becomes the category's defaults only when the editor returns true.
  QString layout = Category()->EffectiveLayout();
  if (fEditLayout(layout, fParent->Id())) Category()->SetDefaults(layout);
}

void TfrmFavCat::UpdateEnabled() {
  // The website list is editable only in edit mode and while the category may choose its own
  // website; the layout command needs edit mode only.
  fWebsite->setEnabled(IsEditing() && fWebsiteFree);
  fLayoutCommand->setEnabled(IsEditing());
}

bool TfrmFavCat::eventFilter(QObject* watched, QEvent* event) {
  if (watched == fName && event->type() == QEvent::FocusOut) NameLeft();
  // Focus-out is only observed: every event still goes on to the base filter.
  return TfrmDefaultDlg::eventFilter(watched, event);
}

void TfrmFavCat::changeEvent(QEvent* event) {
  // Every change of mode retitles the dialog: the list and the command follow it.
  if (event->type() == QEvent::WindowTitleChange) UpdateEnabled();
  TfrmDefaultDlg::changeEvent(event);
}
