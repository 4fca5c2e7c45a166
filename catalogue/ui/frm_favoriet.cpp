/*
 * Builds the album dialog on a tab widget. Rows are declared on the base dialog's form, and each
 * MoveRowsToPage call lifts every row declared so far onto a new tab, so a page's rows must be
 * declared just before its call. Loading the fields, changing any field and changing the category
 * chooser all recompute the read-only local path and URL from the field texts. The category
 * dialog, HTML editor and layout editor are replaceable std::function hooks. The commands' enabled
 * state follows the edit mode and the current tab, and leaving the name or file-name field fills
 * the page title or adds ".html".
 */
#include "catalogue/ui/frm_favoriet.h"

#include "catalogue/album.h"
#include "catalogue/catalogue.h"
#include "catalogue/ui/frame_combo_tree.h"
#include "catalogue/ui/frm_fav_cat.h"
#include "catalogue/ui/web_layout_hook.h"
#include "common/log.h"
#include "store/database_error.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kWhere = QStringLiteral("TfrmFavoriet");

// The HTML editor of the description: the text as HTML source in a modal window.
bool EditHtmlSource(QWidget* parent, QString& text) {
  // The dialog lives on the stack, and the layout, editor and buttons are parented to it, so they
  // go with it. text is written only on OK, so Cancel leaves the caller's text as it was.
  QDialog dialog(parent);
  dialog.setWindowTitle(QStringLiteral("Edit Html"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* edit = new QPlainTextEdit(text, &dialog);
  layout->addWidget(edit);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  dialog.resize(600, 400);
  if (dialog.exec() != QDialog::Accepted) return false;
  text = edit->toPlainText();
  return true;
}

// "index.htm" -> "index.html", "page" -> "page.html".
QString WithHtmlExtension(const QString& name) {
  const QString trimmed = name.trimmed();
  // The extension counts only when the last dot comes after the last slash or backslash. For
  // "my.dir/page", dot 2 < slash 6, so the whole text is kept: "my.dir/page.html". For
  // "index.htm", dot 5 > slash -1, which gives "index.html". With no dot at all, -1 > -1 is false
  // and ".html" is simply appended.
  const int dot = trimmed.lastIndexOf(QLatin1Char('.'));
  const int slash = std::max(trimmed.lastIndexOf(QLatin1Char('/')), trimmed.lastIndexOf(QLatin1Char('\\')));
  const QString base = dot > slash ? trimmed.left(dot) : trimmed;
  return base + QStringLiteral(".html");
}

}  // namespace

TfrmFavoriet::TfrmFavoriet(QWidget* parent, TCatalogue& catalogue, TAlbum* object, TMode mode)
    : TfrmDefaultDlg(parent, TAlbum::StaticClass(), QStringLiteral("Album")), fCatalogue(catalogue) {
  fPages = new QTabWidget(this);
  Body()->addWidget(fPages);

  // "Album"
  fCategory = new TframeComboTree(this);
  fCategory->SetMinLevel(0);
  fCategory->SetMaxLevel(4);
  fCategory->SetShowRoot(false);
  // The third lambda answers "x" only when the chooser's id is 0 or more, so Required sees text
  // only when a category is chosen. The store lambda writes the album only when the choice differs
  // from its current category.
  TField& category = AddField(
                         QStringLiteral("Category"), fCategory,
                         [this] {
                           FillCategories();
                           fCategory->SetId(Album()->CategoryId());
                         },
                         [this] {
                           if (fCategory->Id() != Album()->CategoryId()) Album()->SetCategoryId(fCategory->Id());
                         },
                         [this] { return fCategory->Id() >= 0 ? QStringLiteral("x") : QString(); })
                         .Required(QStringLiteral("Select or add a category"));
  AddRowButton(category, QStringLiteral("Add a new Album Category"), [this] { NewCategory(); });
  // Required reads the chooser's id, so a change must validate again at once, not only when a
  // field is stored.
  connect(fCategory, &TframeComboTree::OnChange, this, [this] {
    UpdateLocations();
    Validate();
  });
  fName = qobject_cast<QLineEdit*>(AddText<TAlbum>(QStringLiteral("Name"), &TAlbum::Name, &TAlbum::SetName)
                                       .Required(QStringLiteral("Album name"))
                                       .Editor);
  fName->installEventFilter(this);
  AddChoice<TAlbum>(QStringLiteral("Web-layout source"),
                    {{QStringLiteral("Global settings"), TAlbum::lsGlobal},
                     {QStringLiteral("Album category settings"), TAlbum::lsCategory},
                     {QStringLiteral("Album settings"), TAlbum::lsAlbum}},
                    &TAlbum::LayoutSource, &TAlbum::SetLayoutSource);
  // Not an album field: it only says what happens after OK.
  fSelect = NewCheckBox(QStringLiteral("Select "));
  fSelect->setChecked(true);
  // Empty load and store hooks: the checkbox sits in the form, so it moves onto the Album page,
  // but it never reads or writes the album.
  AddField({}, fSelect, {}, {});
  MoveRowsToPage(QStringLiteral("Album"));

  // "Description"
  fDescription = qobject_cast<QPlainTextEdit*>(
      AddMemo<TAlbum>(QStringLiteral("Description"), &TAlbum::Data, &TAlbum::SetData).Editor);
  fDescription->setMaximumHeight(QWIDGETSIZE_MAX);
  MoveRowsToPage(QStringLiteral("Description"));
  // The Description tab is the last one added at this point. Its widget is kept to decide when
  // "Edit Html" applies.
  fDescriptionPage = fPages->widget(fPages->count() - 1);

  // "HTML Album"
  fPageTitle = qobject_cast<QLineEdit*>(
      AddText<TAlbum>(QStringLiteral("Page title"), &TAlbum::PageTitle, &TAlbum::SetPageTitle).Editor);
  fPageName = qobject_cast<QLineEdit*>(
      AddText<TAlbum>(QStringLiteral("Filename (.html)"), &TAlbum::PageName, &TAlbum::SetPageName).Editor);
  fPageName->installEventFilter(this);
  MoveRowsToPage(QStringLiteral("HTML Album"));

  // "File locations"
  fDirectory = qobject_cast<QLineEdit*>(
      AddText<TAlbum>(DirectoryLabel, &TAlbum::LocalDirectory, &TAlbum::SetLocalDirectory).Editor);
  MoveRowsToPage(QStringLiteral("File locations"));
  // The form of the page just made takes the two read-only rows. They are not declared fields, so
  // they are never loaded into or stored from the album.
  auto* locations = qobject_cast<QFormLayout*>(fPages->widget(fPages->count() - 1)->layout());
  fLocalPath = new QLineEdit(this);
  fLocalPath->setReadOnly(true);
  locations->addRow(QStringLiteral("Local path"), fLocalPath);
  fUrl = new QLineEdit(this);
  fUrl->setReadOnly(true);
  locations->addRow(QStringLiteral("URL"), fUrl);

  fHtmlCommand = AddCommand(QStringLiteral("Edit Html"), [this] { EditHtml(); });
  fLayoutCommand = AddCommand(QStringLiteral("Edit web-layout settings"), [this] { EditLayout(); });
  // SetEditLayout shows or hides fLayoutCommand, so it must come after AddCommand has made it.
  SetEditLayout(TWebLayoutHook::EditorFor(this));
  connect(fPages, &QTabWidget::currentChanged, this, [this] { UpdateCommands(); });
  fRunCategory = [](TfrmDefaultDlg& dialog) { return dialog.exec(); };
  fEditHtml = [this](QString& text) { return EditHtmlSource(this, text); };
  // This comes last. The overridden LoadFields calls UpdateLocations, which reads fCategory, fName
  // and fDirectory and writes fLocalPath and fUrl, and all of these exist only from here on.
  SetObject(object, mode);
}

TAlbum* TfrmFavoriet::Album() const {
  return As<TAlbum>();
}

void TfrmFavoriet::MoveRowsToPage(const QString& title) {
  auto* page = new QWidget(fPages);
  auto* form = new QFormLayout(page);
  // Rows are taken from the top until the base form is empty. A label with its field layout is
  // re-added as a pair, and a field layout without a label spans the row.
  while (Form()->rowCount() > 0) {
    const QFormLayout::TakeRowResult row = Form()->takeRow(0);
    QWidget* label = row.labelItem ? row.labelItem->widget() : nullptr;
    QLayout* field = row.fieldItem ? row.fieldItem->layout() : nullptr;
    if (label && field)
      form->addRow(label, field);
    else if (field)
      form->addRow(field);
    // Only the layout item that wrapped the label is freed. The label widget itself now belongs to
    // the page's form.
    delete row.labelItem;
  }
  fPages->addTab(page, title);
}

void TfrmFavoriet::SetEditLayout(TEditLayout edit) {
  fEditLayout = std::move(edit);
  fLayoutCommand->setVisible(bool(fEditLayout));
}

bool TfrmFavoriet::SelectChecked() const {
  return fSelect->isChecked();
}

void TfrmFavoriet::FillCategories() {
  try {
    // A database error is logged and the chooser is left as it stands.
    fCategory->FillCategories(fCatalogue.Album());
  } catch (const EDatabaseError& e) {
    Log(kWhere + QStringLiteral(".Categories"), QStringLiteral("Error: ") + e.Message());
  }
}

void TfrmFavoriet::PresetCategory(int categoryId) {
  // Only a new album takes the preset, and an existing album keeps its category. Validate clears
  // the "Select or add a category" message.
  if (Mode() != TMode::New) return;
  fCategory->SetId(categoryId);
  Validate();
}

void TfrmFavoriet::LoadFields() {
  TfrmDefaultDlg::LoadFields();
  UpdateLocations();
}

void TfrmFavoriet::FieldChanged(TField& field) {
  TfrmDefaultDlg::FieldChanged(field);
  UpdateLocations();
}

void TfrmFavoriet::UpdateLocations() {
  // A stand-in album with the values as typed, so the two follow the fields without touching the
  // album before OK.
  TAlbum typed;
  typed.SetCategoryId(fCategory->Id());
  typed.SetName(fName->text());
  typed.SetLocalDirectory(fDirectory->text());
  try {
    // Both texts are derived from the category, name and directory as typed. If either one throws,
    // the error is logged, and any field not yet set keeps its previous text.
    fLocalPath->setText(typed.LocalPath());
    fUrl->setText(typed.WebAddress());
  } catch (const EDatabaseError& e) {
    Log(kWhere + QStringLiteral(".Locations"), QStringLiteral("Error: ") + e.Message());
  }
}

void TfrmFavoriet::NewCategory() {
  if (!IsEditing()) return;
  TfrmFavCat dialog(this, fCatalogue, nullptr, TMode::New);
  // The dialog's result is ignored. The outcome is judged from the dialog's object below.
  fRunCategory(dialog);
  const TPersObj* category = dialog.Object();
  // A category that is still new or is deleted means nothing was saved, so the chooser is left as
  // it was.
  if (!category || category->IsNew() || category->IsDeleted()) return;
  // The chooser is filled again first, so the new id is in it when it is selected.
  FillCategories();
  fCategory->SetId(category->Id());
}

void TfrmFavoriet::EditHtml() {
  if (!IsEditing() || fPages->currentWidget() != fDescriptionPage || !fEditHtml) return;
  QString text = fDescription->toPlainText();
  // The editor works on a copy. Only on OK does the description field take the edited text.
  if (fEditHtml(text)) fDescription->setPlainText(text);
}

void TfrmFavoriet::EditLayout() {
  if (!IsEditing() || !fEditLayout) return;
  QString layout = Album()->Layout();
  // Unlike the description, the layout goes straight into the album on OK. The chooser's current
  // id is passed, even an unsaved choice, and it is negative when nothing is chosen.
  if (fEditLayout(layout, fCategory->Id())) Album()->SetLayout(layout);
}

void TfrmFavoriet::NameLeft() {
  if (IsEditing() && fPageTitle->text().isEmpty()) fPageTitle->setText(fName->text());
}

void TfrmFavoriet::PageNameLeft() {
  // A blank name is left alone; otherwise WithHtmlExtension would turn it into ".html". A name
  // such as " page " becomes "page.html".
  if (!IsEditing() || fPageName->text().trimmed().isEmpty()) return;
  const QString name = WithHtmlExtension(fPageName->text());
  if (name != fPageName->text()) fPageName->setText(name);
}

void TfrmFavoriet::UpdateCommands() {
  fLayoutCommand->setEnabled(IsEditing());
  // The layout command needs only edit mode. "Edit Html" also needs the Description tab to be
  // showing.
  fHtmlCommand->setEnabled(IsEditing() && fPages->currentWidget() == fDescriptionPage);
}

bool TfrmFavoriet::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    // Only focus-out is acted on. Every event is still passed to the base filter below.
    if (watched == fName) NameLeft();
    if (watched == fPageName) PageNameLeft();
  }
  return TfrmDefaultDlg::eventFilter(watched, event);
}

void TfrmFavoriet::changeEvent(QEvent* event) {
  // Every change of mode retitles the dialog: the commands follow it.
  if (event->type() == QEvent::WindowTitleChange) UpdateCommands();
  TfrmDefaultDlg::changeEvent(event);
}
