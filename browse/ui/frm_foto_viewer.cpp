/*
 * A photo browser widget that lists archive rows as thumbnails, with a picture pane and a
 * properties panel beside them. A selection (the combos, a batch, an album, an id list or a raw
 * statement) becomes fStatement, and Reload reads it into the model page by page. A selection
 * change starts a single-shot timer that shows the current photo, loaded into fShown and edited
 * through the panel until Save. Commands run through fCommands, and afterwards ItemChanged
 * refreshes the affected rows. Every dialog goes through the fPrompts function table. Import mode
 * suspends reloading while imported photos are appended.
 */
#include "browse/ui/frm_foto_viewer.h"

#include "browse/image_rows.h"
#include "browse/thumbnail_loader.h"
#include "browse/ui/foto_viewer_model.h"
#include "browse/ui/frm_browser_settings.h"
#include "browse/ui/frm_raw_settings.h"
#include "browse/ui/frm_renumber.h"
#include "browse/ui/photo_properties_panel.h"
#include "browse/ui/picture_pane.h"
#include "browse/ui/presentation_hook.h"
#include "browse/ui/thumbnail_delegate.h"
#include "catalogue/catalogue.h"
#include "catalogue/dm_album.h"
#include "catalogue/develop_run.h"
#include "catalogue/dm_foto.h"
#include "catalogue/edit_copy.h"
#include "catalogue/foto.h"
#include "catalogue/foto_ids_mime.h"
#include "catalogue/photo_assign.h"
#include "catalogue/ui/frm_copy.h"
#include "common/log.h"
#include "common/vx_files.h"
#include "imaging/foto_image.h"
#include "imaging/graphics_format_collection.h"
#include "imaging/raw_redevelop.h"
#include "store/application_settings.h"
#include "store/dm_main.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QMetaMethod>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <exception>

namespace {

// Rows read from the archive at a time while the list fills.
constexpr int kRowPage = 200;

// Exception messages are taken as UTF-8.
QString ErrorText(const std::exception& e) {
  return QString::fromUtf8(e.what());
}

// Fills the prompt table with the real dialogs. The lambdas capture the owner widget and model
// without owning them, so the table is only valid while the viewer exists.
TViewerPrompts DefaultPrompts(QWidget* owner, const TFotoViewerModel* model) {
  TViewerPrompts p;
  p.Inform = [owner](const QString& text) { QMessageBox::information(owner, owner->windowTitle(), text); };
  p.Confirm = [owner](const QString& question) {
    return QMessageBox::question(owner, owner->windowTitle(), question) == QMessageBox::Yes;
  };
  // The delete dialog shows the thumbnail the model holds for the item's row.
  p.DeleteChoice = [owner, model](const TImageItem& item, TDeleteChoice preselect) {
    TfrmDeletePhotoOptions dialog(owner);
    return dialog.Ask(model->Thumbnail(model->RowOf(item.Id)), item.Caption, preselect);
  };
  // Answers 0 to delete the RAW file for every selected photo, 1 to delete it only outside albums,
  // and -1 when cancelled. DeleteRawFiles relies on this numbering.
  p.RawDeleteChoice = [owner] {
    QStringList choices = {QStringLiteral("Delete RAW-file for every selected photo"),
                           QStringLiteral("Delete RAW-file only when the Photo is not a member of an Album")};
    bool ok = false;
    const QString pick =
        QInputDialog::getItem(owner, QStringLiteral("Delete camera-raw file(s)"), QString(), choices, 0, false, &ok);
    return ok ? static_cast<int>(choices.indexOf(pick)) : -1;
  };
  // An empty string means the user declined, either at the explanation or in the folder dialog.
  p.AskFolder = [owner] {
    if (QMessageBox::question(owner, owner->windowTitle(), kEditCopyNoFolderLines.join(QStringLiteral("\n")),
                              QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
      return QString();
    return QFileDialog::getExistingDirectory(owner, kEditCopySelectFolderCaption);
  };
  p.EditRawSettings = [owner](TRawSettings& settings) {
    TfrmRawSettings dialog(owner);
    dialog.Load(settings);
    if (dialog.exec() != QDialog::Accepted) return false;
    dialog.Store(settings);
    return true;
  };
  p.Renumber = [owner](int count, int& start, QString& suffix) {
    TfrmRenumber dialog(owner, count, start, suffix);
    if (dialog.exec() != QDialog::Accepted) return false;
    start = dialog.Start();
    suffix = dialog.Suffix();
    return true;
  };
  // Preselects the current entry, or the first entry when the current one is not listed (indexOf
  // gives -1, raised to 0). Cancelling answers an empty string.
  p.Choose = [owner](const QString& caption, const QStringList& entries, const QString& current) {
    bool ok = false;
    const QString pick =
        QInputDialog::getItem(owner, caption, caption, entries, std::max<int>(0, entries.indexOf(current)), false, &ok);
    return ok ? pick : QString();
  };
  // Opens the file with the desktop's handler for its type. The error text is written only when
  // the caller passes a place for it.
  p.OpenDocument = [](const QString& file, QString* error) {
    const bool ok = QDesktopServices::openUrl(QUrl::fromLocalFile(file));
    if (!ok && error) *error = QStringLiteral("no program opens this file");
    return ok;
  };
  p.ChooseCopyFile = [owner] { return QFileDialog::getOpenFileName(owner, QStringLiteral("Select copy picture")); };
  p.EditCopy = [owner](TCopy& copy, bool isNew) {
    TfrmCopy dialog(owner, copy, isNew);
    return dialog.exec() == QDialog::Accepted;
  };
  p.BrowserSettings = [owner] {
    TfrmBrowserSettings dialog(owner, AppSettings());
    return dialog.exec() == QDialog::Accepted;
  };
  return p;
}

// Callers only need to test for null: a failed load, a thrown error (which is logged) and a photo
// without a positive id all give nullptr.
std::unique_ptr<TFoto> LoadPhoto(int fotoId) {
  try {
    auto photo = TPersObj::CreateLoaded<TFoto>(fotoId);
    if (photo && photo->Id() > 0) return photo;
  } catch (const std::exception& e) {
    Log(QStringLiteral("TfrmFotoViewer.LoadPhoto"), QStringLiteral("Error: ") + ErrorText(e));
  }
  return nullptr;
}

}  // namespace

// The order matters: the model needs the thumbnail loader, the prompts capture the model,
// BuildActions needs the toolbar and list made by BuildWindow, and LoadSettings needs the
// delegate, the size button and the "Split screen" action.
TfrmFotoViewer::TfrmFotoViewer(QWidget* parent, TCatalogue& catalogue)
    : QWidget(parent),
      fCatalogue(catalogue),
      fCommands(catalogue),
      fDefinition(BrowserDefinition(TBrowserType::FotoViewer, AppSettings().Bool(TBoolSetting::ReverseBatch))) {
  setWindowTitle(QStringLiteral("Foto viewer"));
  setObjectName(QStringLiteral("TfrmFotoViewer"));
  fThumbs = new TThumbnailLoader(catalogue.Main().Database(), TThumbnailLoader::kDefaultCacheKilobytes, this);
  fModel = new TFotoViewerModel(*fThumbs, this);
  fPrompts = DefaultPrompts(this, fModel);
  // Single-shot and restarted on every selection change, so fast scrolling shows only the photo
  // the user stops at.
  fSelectTimer.setSingleShot(true);
  connect(&fSelectTimer, &QTimer::timeout, this, &TfrmFotoViewer::ShowSelected);
  BuildWindow();
  BuildActions();
  LoadSettings();
  Log(QStringLiteral("TfrmFotoViewer.Create"), QStringLiteral("ready"));
}

TfrmFotoViewer::~TfrmFotoViewer() = default;

// --- building -------------------------------------------------------------------------------------

void TfrmFotoViewer::BuildWindow() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  auto* toolbar = new QToolBar;
  // BuildActions finds the toolbar again by this name.
  toolbar->setObjectName(QStringLiteral("toolbar"));
  layout->addWidget(toolbar);

  auto* selection = new QHBoxLayout;
  fSelItem = new QComboBox;
  fSelValue = new QComboBox;
  fSelValue->setEditable(true);
  fSelValue->setMinimumContentsLength(20);
  // Items are added in definition order, so the combo index doubles as the index into Items(),
  // which SelectItemChanged and SelectValueChosen rely on.
  for (const auto& item : fDefinition.Data->Items()) fSelItem->addItem(item->Caption);
  fStars = new QComboBox;
  fStars->addItem(QStringLiteral("( All )"));
  // Index 0 is "( All )" and index n holds n stars joined by spaces (3 gives "* * *"). The combo
  // index therefore equals the minimum quality passed to SetQualityFilter.
  for (int i = 1; i <= 5; ++i) fStars->addItem(QStringList(i, QStringLiteral("*")).join(QLatin1Char(' ')));
  fSizeButton = new QToolButton;
  fSizeButton->setPopupMode(QToolButton::InstantPopup);
  auto* sizes = new QMenu(fSizeButton);
  // Each entry in kThumbnailSizes is a side length in text form: "128" becomes the menu entry "128
  // x 128" and calls SetThumbnailSize(128).
  for (const QString& size : kThumbnailSizes)
    sizes->addAction(QStringLiteral("%1 x %1").arg(size), this, [this, size] { SetThumbnailSize(size.toInt()); });
  fSizeButton->setMenu(sizes);
  selection->addWidget(fSelItem);
  selection->addWidget(fSelValue, 1);
  selection->addWidget(fStars);
  selection->addWidget(fSizeButton);
  layout->addLayout(selection);
  connect(fSelItem, &QComboBox::currentIndexChanged, this, &TfrmFotoViewer::SelectItemChanged);
  connect(fSelValue, &QComboBox::activated, this, &TfrmFotoViewer::SelectValueChosen);
  connect(fStars, &QComboBox::currentIndexChanged, this, [this](int index) { SetQualityFilter(index); });

  fList = new QListView;
  fList->setViewMode(QListView::IconMode);
  fList->setResizeMode(QListView::Adjust);
  fList->setMovement(QListView::Static);
  fList->setUniformItemSizes(true);
  fList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  fList->setDragEnabled(true);
  fList->setDragDropMode(QAbstractItemView::DragDrop);
  fList->setModel(fModel);
  fDelegate = new TThumbnailDelegate(this);
  fList->setItemDelegate(fDelegate);
  // The list's own filter handles keys; the viewport's filter handles drags and drops.
  fList->installEventFilter(this);
  // Drops are judged here: only catalogue values are taken, never the list's own thumbnails.
  fList->viewport()->setAcceptDrops(true);
  fList->viewport()->installEventFilter(this);
  fList->setContextMenuPolicy(Qt::ActionsContextMenu);
  // In import mode, any selection change means the user is browsing, so AddImportedPhoto stops
  // scrolling to the newest photo. The picture follows after the configured select interval.
  connect(fList->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (fImportMode) fUserBrowsing = true;
    fSelectTimer.start(AppSettings().Integer(TIntSetting::SelectInterval));
  });
  // In split screen a click shows the photo at once instead of waiting for the timer.
  connect(fList, &QListView::clicked, this, [this] {
    if (AppSettings().Bool(TBoolSetting::SplitScreen)) ShowSelected();
  });

  fPane = new TPicturePane;
  fPane->installEventFilter(this);
  // Each panel button is a caption paired with the viewer method it runs.
  fProperties =
      new TPhotoPropertiesPanel(fCatalogue, {{QStringLiteral("Add copy"), [this] { AddCopy(); }},
                                             {QStringLiteral("Edit copy"), [this] { EditCopy(); }},
                                             {QStringLiteral("Delete copy"), [this] { DeleteCopy(); }},
                                             {QStringLiteral("Set as default"), [this] { SetCopyAsDefault(); }},
                                             {QStringLiteral("Show default"), [this] { ShowDefaultPicture(); }},
                                             {QStringLiteral("Reset to original"), [this] { ResetToOriginal(); }}});
  connect(fProperties, &TPhotoPropertiesPanel::SaveRequested, this, &TfrmFotoViewer::SaveProperties);
  connect(fProperties, &TPhotoPropertiesPanel::CancelRequested, this, &TfrmFotoViewer::CancelProperties);
  connect(fProperties, &TPhotoPropertiesPanel::KeywordDeleteRequested, this, &TfrmFotoViewer::DeleteKeyword);
  // A double-click shows the copy in the picture pane.
  connect(fProperties, &TPhotoPropertiesPanel::CopyActivated, this,
          [this](TCopy* copy) { ShowPictureFile(copy->FileName(), copy->DiskLabel()); });

  fRightSplitter = new QSplitter(Qt::Vertical);
  fRightSplitter->addWidget(fPane);
  fRightSplitter->addWidget(fProperties);
  // The picture gets three parts of the height for each part the properties panel gets, until
  // showEvent applies stored or default sizes.
  fRightSplitter->setStretchFactor(0, 3);
  fRightSplitter->setStretchFactor(1, 1);
  fSplitter = new QSplitter(Qt::Horizontal);
  fSplitter->addWidget(fList);
  fSplitter->addWidget(fRightSplitter);
  // The user's division of the window is kept for the next viewer.
  connect(fSplitter, &QSplitter::splitterMoved, this,
          [this] { AppSettings().SetInteger(TIntSetting::ViewerListWidth, fSplitter->sizes().value(0)); });
  connect(fRightSplitter, &QSplitter::splitterMoved, this,
          [this] { AppSettings().SetInteger(TIntSetting::ViewerPictureHeight, fRightSplitter->sizes().value(0)); });
  layout->addWidget(fSplitter, 1);
  fStatus = new QLabel;
  layout->addWidget(fStatus);
}

// Wraps a command so that an exception is logged under the caption and reported instead of
// escaping the event loop. The shortcut only works while focus is inside this viewer. The action
// is also registered by caption in fActions; a repeated caption replaces the earlier map entry.
QAction* TfrmFotoViewer::AddAction(const QString& caption, std::function<void()> run, const QKeySequence& key) {
  auto* action = new QAction(caption, this);
  if (!key.isEmpty()) {
    action->setShortcut(key);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  }
  connect(action, &QAction::triggered, this, [this, run, caption] {
    try {
      run();
    } catch (const std::exception& e) {
      Log(QStringLiteral("TfrmFotoViewer.") + caption, QStringLiteral("Exception: ") + ErrorText(e));
      fPrompts.Inform(ErrorText(e));
    }
  });
  addAction(action);
  fActions.insert(caption, action);
  return action;
}

// Maps an action caption to its context menu group, checking in this order: the fixed table, then
// Zoom captions, then captions starting with "Select", then "View". For example "Remove from
// Album" gives "Album", "Zoom in" gives "Zoom" and "Refresh" gives "View".
QString TfrmFotoViewer::MenuGroup(const QString& caption) {
  // Built once on first use and shared by all viewers.
  static const QHash<QString, QString> groups = [] {
    QHash<QString, QString> map;
    const std::pair<const char*, QStringList> table[] = {
        {"Image",
         {"Rotate left", "Rotate right", "Rotate 180 degrees", "Mirror horizontal", "Mirror vertical",
          "Increase brightness", "Decrease brightness", "Increase contrast", "Decrease contrast", "Edit image",
          "Batch processing", "Export"}},
        {"Photo",
         {"Duplicate photo", "Delete photo", "Delete raw-file", "Set Read-only", "Set Archive", "Renumber",
          "Change series", "Change photographer"}},
        {"Album", {"Add photo to Album", "Remove from Album"}},
        {"RAW and movies", {"Play movie", "Create thumbnail", "Redevelop Raw", "Create HDR image"}},
    };
    for (const auto& [group, captions] : table)
      for (const QString& c : captions) map.insert(c, QString::fromLatin1(group));
    return map;
  }();
  if (const auto it = groups.find(caption); it != groups.end()) return *it;
  if (caption == QLatin1String("Fit to page") || caption.startsWith(QLatin1String("Zoom")))
    return QStringLiteral("Zoom");
  if (caption.startsWith(QLatin1String("Select"))) return QStringLiteral("Select format");
  return QStringLiteral("View");
}

void TfrmFotoViewer::BuildActions() {
  auto* toolbar = findChild<QToolBar*>(QStringLiteral("toolbar"));
  // Back and Next move the current row by one, clamped at both ends of the list.
  toolbar->addAction(AddAction(QStringLiteral("Back"), [this] { StepPhotos(-1); }));
  toolbar->addAction(AddAction(QStringLiteral("Next"), [this] { StepPhotos(1); }));
  AddAction(
      QStringLiteral("Refresh"), [this] { Refresh(); }, QKeySequence(Qt::Key_F5));
  toolbar->addAction(
      AddAction(QStringLiteral("Large image"), [this] { emit LargeImageRequested(SelectedPhotoIds()); }));
  AddAction(QStringLiteral("Exif info"), [this] { emit ExifInfoRequested(SelectedPhotoIds()); });
  // The selected photos, or all of them when none is selected.
  AddAction(QStringLiteral("Start presentation"), [this] {
    const QList<int> selected = SelectedPhotoIds();
    // The hook may be unset, in which case the action does nothing.
    if (TPresentationHook::Start)
      TPresentationHook::Start(this, fCatalogue, selected.isEmpty() ? PhotoIds() : selected);
  });
  AddAction(QStringLiteral("Show copy image"), [this] { ShowNextCopyImage(); });
  toolbar->addSeparator();
  toolbar->addAction(AddAction(QStringLiteral("Rotate left"), [this] { ApplyTransform(itRotate270); }));
  toolbar->addAction(AddAction(QStringLiteral("Rotate right"), [this] { ApplyTransform(itRotate90); }));
  AddAction(QStringLiteral("Rotate 180 degrees"), [this] { ApplyTransform(itRotate180); });
  AddAction(QStringLiteral("Mirror horizontal"), [this] { ApplyTransform(itFlipHorizontal); });
  AddAction(QStringLiteral("Mirror vertical"), [this] { ApplyTransform(itFlipVertical); });
  AddAction(QStringLiteral("Increase brightness"), [this] { ApplyTransform(itBrightnessUp); });
  AddAction(QStringLiteral("Decrease brightness"), [this] { ApplyTransform(itBrightnessDown); });
  AddAction(QStringLiteral("Increase contrast"), [this] { ApplyTransform(itContrastUp); });
  AddAction(QStringLiteral("Decrease contrast"), [this] { ApplyTransform(itContrastDown); });
  toolbar->addSeparator();
  toolbar->addAction(AddAction(QStringLiteral("Duplicate photo"), [this] { DuplicateSelected(); }));
  toolbar->addAction(AddAction(QStringLiteral("Delete photo"), [this] { DeleteSelected(); }));
  AddAction(QStringLiteral("Delete raw-file"), [this] { DeleteRawFiles(); });
  toolbar->addAction(AddAction(QStringLiteral("Edit image"), [this] { EditSelected(); }));
  AddAction(QStringLiteral("Batch processing"), [this] { BatchProcessSelected(); });
  AddAction(QStringLiteral("Export"), [this] { ExportShown(); });
  AddAction(QStringLiteral("Play movie"), [this] { PlayMovie(); });
  AddAction(QStringLiteral("Create thumbnail"), [this] { CreateMovieThumbnails(); });
  AddAction(QStringLiteral("Redevelop Raw"), [this] { RedevelopRaw(); });
  AddAction(QStringLiteral("Create HDR image"), [this] { CreateHdrImage(); });
  AddAction(QStringLiteral("Set Read-only"), [this] { SetSelectedReadOnly(true); });
  AddAction(QStringLiteral("Set Archive"), [this] { SetSelectedReadOnly(false); });
  AddAction(QStringLiteral("Renumber"), [this] { RenumberSelected(); });
  AddAction(QStringLiteral("Change series"), [this] { ChangeSeries(); });
  AddAction(QStringLiteral("Change photographer"), [this] { ChangePhotographer(); });
  AddAction(QStringLiteral("Add photo to Album"), [this] { AddSelectedToAlbum(AppSettings().CurrentAlbum()); });
  AddAction(QStringLiteral("Remove from Album"), [this] { RemoveSelectedFromAlbum(); });
  toolbar->addSeparator();
  // The pane supplies its own commands; only the first key of each becomes the shortcut.
  for (const TPicturePane::TCommand& command : fPane->Commands()) {
    QAction* action = AddAction(command.Caption, command.Run, command.Keys.value(0));
    // The fit and step zooms sit on the tool bar too.
    if (command.Caption == QLatin1String("Fit to page") || command.Caption.startsWith(QLatin1String("Zoom in")) ||
        command.Caption.startsWith(QLatin1String("Zoom out")))
      toolbar->addAction(action);
  }
  // Starts checked, and each trigger flips the model's hint flag.
  auto* hints = AddAction(QStringLiteral("Enable hint"), [this] { fModel->SetHints(!fModel->Hints()); });
  hints->setCheckable(true);
  hints->setChecked(true);
  auto* split = AddAction(
      QStringLiteral("Split screen"), [this] { SetSplitScreen(!AppSettings().Bool(TBoolSetting::SplitScreen)); },
      QKeySequence(Qt::Key_F8));
  split->setCheckable(true);
  AddAction(QStringLiteral("Browser settings"), [this] { EditBrowserSettings(); });

  // The context menu groups the commands by what they act on, each group in the order made.
  QHash<QString, QMenu*> menus;
  // actions() keeps the order of the AddAction calls, so each group menu appears where its first
  // command was made. The ActionsContextMenu policy set on the list shows these menus.
  for (QAction* action : actions()) {
    const QString group = MenuGroup(action->text());
    // Looking up a new group creates an empty entry, which the null check then fills with a menu.
    QMenu*& menu = menus[group];
    if (!menu) {
      menu = new QMenu(group, this);
      fList->addAction(menu->menuAction());
    }
    menu->addAction(action);
  }
}

// --- settings -------------------------------------------------------------------------------------

void TfrmFotoViewer::LoadSettings() {
  const auto& s = AppSettings();
  // For example, a stored 0x000080FF becomes red 255, green 128, blue 0.
  const TColor shadow = s.Color(TColorSetting::ThumbnailShadowColor);
  // The stored colour is the Windows order 0x00BBGGRR.
  fDelegate->SetLook(s.Integer(TIntSetting::ThumbnailMargin), s.Integer(TIntSetting::ThumbnailShadowSize),
                     QColor(shadow & 0xff, (shadow >> 8) & 0xff, (shadow >> 16) & 0xff));
  int side = s.Integer(TIntSetting::ThumbnailSize);
  // A stored size not offered in the size menu falls back to 128.
  if (!kThumbnailSizes.contains(QString::number(side))) side = 128;
  SetThumbnailSize(side);
  SetSplitScreen(s.Bool(TBoolSetting::SplitScreen));
}

// The settings are re-applied only when the dialog was accepted.
void TfrmFotoViewer::EditBrowserSettings() {
  if (!fPrompts.BrowserSettings || !fPrompts.BrowserSettings()) return;
  LoadSettings();
}

// Moves the current row by delta, clamped to the list. With no current row it goes to row 0,
// whatever delta is; from row 3, a delta of -10 also gives row 0.
void TfrmFotoViewer::StepPhotos(int delta) {
  if (fModel->rowCount() == 0) return;
  const QModelIndex current = fList->currentIndex();
  const int row = std::clamp(current.isValid() ? current.row() + delta : 0, 0, fModel->rowCount() - 1);
  fList->setCurrentIndex(fModel->index(row));
  fList->scrollTo(fModel->index(row));
}

void TfrmFotoViewer::SaveSettings() const {
  // Only the cell size is written here; splitter sizes are stored as they move.
  AppSettings().SetInteger(TIntSetting::ThumbnailSize, fDelegate->CellSize());
}

void TfrmFotoViewer::SetThumbnailSize(int side) {
  fDelegate->SetCellSize(side);
  fSizeButton->setText(QStringLiteral("%1 x %1").arg(side));
  // The setting is stored at once, not only when the window closes.
  AppSettings().SetInteger(TIntSetting::ThumbnailSize, side);
  // The cells change size: lay them out anew and draw them.
  fList->doItemsLayout();
  fList->viewport()->update();
}

void TfrmFotoViewer::ExportShown() {
  // Without a receiver for ExportRequested, export shows a status note instead.
  if (!isSignalConnected(QMetaMethod::fromSignal(&TfrmFotoViewer::ExportRequested))) {
    fStatus->setText(QStringLiteral("Export comes in a later version."));
    return;
  }
  // A photo selected a moment ago is what the user means, even before the select interval showed it.
  if (fSelectTimer.isActive()) ShowSelected();
  if (fShownId < 0 || !fPane->HasPicture()) {
    fPrompts.Inform(QStringLiteral("There is no picture shown to export."));
    return;
  }
  // Sends the photo id together with the picture as the pane holds it, including any marks.
  emit ExportRequested(fShownId, fPane->MarkedPicture());
}

void TfrmFotoViewer::SetSplitScreen(bool on) {
  AppSettings().SetBool(TBoolSetting::SplitScreen, on);
  if (auto* split = fActions.value(QStringLiteral("Split screen"))) split->setChecked(on);
  // Split: the thumbnails beside the picture; otherwise the thumbnails fill the window.
  if (fSplitter->count() > 1) fSplitter->widget(1)->setVisible(on);
}

// Runs its work only on the first show; fSplitApplied guards later shows.
void TfrmFotoViewer::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (fSplitApplied) return;
  fSplitApplied = true;
  // Opened on nothing in particular: the first value of the first item, as its boxes offer it, rather
  // than an empty window.
  if (fStatement.isEmpty() && !fByIds && !fImportMode && !fDefinition.Data->Items().empty()) {
    if (fSelValue->count() == 0) {
      // The blocker stops the index change from refilling the values a second time;
      // SelectItemChanged is called once, explicitly.
      const QSignalBlocker block(fSelItem);
      fSelItem->setCurrentIndex(0);
      SelectItemChanged();
    }
    const TSelItem& first = *fDefinition.Data->Items().front();
    if (fSelValue->count() > 0) {
      // Id-based items are selected by the value's stored id, the others by its text.
      if (first.ById)
        ShowSelection(first.Caption, fSelValue->itemData(0).toInt());
      else
        ShowSelection(first.Caption, -1, fSelValue->itemText(0));
    }
  }
  // The splitters know their room only now. By default the picture takes two thirds of the height
  // and the thumbnails half the width.
  if (QLayout* layout = this->layout()) layout->activate();
  // A stored size is used only when it fits the room; otherwise the share applies. For example,
  // with 900 pixels of height and nothing stored, the picture gets 600 and the panel 300; a stored
  // list width of 1200 in a 1000-pixel-wide window gives 500 and 500.
  const auto apply = [](QSplitter* splitter, int stored, double share) {
    const QList<int> sizes = splitter->sizes();
    const int room = sizes.value(0) + sizes.value(1);
    if (room <= 0) return;
    const int first = stored > 0 && stored < room ? stored : int(room * share);
    splitter->setSizes({first, room - first});
  };
  apply(fSplitter, AppSettings().Integer(TIntSetting::ViewerListWidth), 0.5);
  apply(fRightSplitter, AppSettings().Integer(TIntSetting::ViewerPictureHeight), 2.0 / 3.0);
}

void TfrmFotoViewer::closeEvent(QCloseEvent* event) {
  // Closing is never refused: unsaved edits are saved only when the user confirms, otherwise they
  // are dropped.
  if (PropertiesChanged() && fPrompts.Confirm(kChangedQuestion)) SaveProperties();
  SaveSettings();
  QWidget::closeEvent(event);
}

// --- what is shown --------------------------------------------------------------------------------

void TfrmFotoViewer::ShowSelection(const QString& itemCaption, int id, const QString& text) {
  // An unknown item caption is ignored and the current list stays.
  const TSelItem* item = fDefinition.Data->Item(itemCaption);
  if (!item) return;
  fByIds = false;
  fExtraTable.clear();
  // The album id is kept only for the Album item, so "Remove from Album" knows which album the
  // list shows.
  fAlbumId = item->Matches(QStringLiteral("Album")) ? id : -1;
  const QSignalBlocker block(fSelItem);
  // The combos show what the viewer shows: the item, its values, and the chosen one.
  const int itemIndex = fDefinition.Data->IndexOf(itemCaption);
  // The value list is refilled only when the item changes or the list is still empty, which keeps
  // the user's typed text and values otherwise.
  if (fSelItem->currentIndex() != itemIndex || fSelValue->count() == 0) {
    fSelItem->setCurrentIndex(itemIndex);
    SelectItemChanged();
  }
  // A null text means selection by id. A value missing from the list is still shown as edit text.
  const int valueIndex = text.isNull() ? fSelValue->findData(id) : fSelValue->findText(text);
  if (valueIndex >= 0)
    fSelValue->setCurrentIndex(valueIndex);
  else
    fSelValue->setEditText(text);
  fStatement = fDefinition.Data->Statement(item, text.isNull() ? TFilterValue::ById(id) : TFilterValue::ByText(text));
  // The caption says what is shown: "Photo's by Year/Batch: 2026/001".
  setWindowTitle(
      QStringLiteral("%1 by %2: %3").arg(fDefinition.Info.PluralName, item->Caption, fSelValue->currentText()));
  Reload();
}

void TfrmFotoViewer::ShowBatch(int filmId) {
  ShowSelection(QStringLiteral("Year/Batch"), filmId);
}

void TfrmFotoViewer::ShowAlbum(int albumId) {
  ShowSelection(QStringLiteral("Album"), albumId);
}

// Shows exactly the given photos, and keeps the list so DuplicateSelected can add to it.
void TfrmFotoViewer::ShowPhotos(const QList<int>& fotoIds) {
  fByIds = true;
  fIdList = fotoIds;
  fAlbumId = -1;
  fExtraTable.clear();
  // Ids only (integers), in lists the engine accepts.
  QStringList groups;
  // Splits the ids into IN lists of at most 1000, joined by OR. For example, 2500 ids give lists
  // of 1000, 1000 and 500.
  for (qsizetype start = 0; start < fotoIds.size(); start += 1000) {
    QStringList ids;
    for (int id : fotoIds.mid(start, 1000)) ids << QString::number(id);
    groups << QStringLiteral("foto.fotoid IN (%1)").arg(ids.join(','));
  }
  const QString filter =
      groups.isEmpty() ? QStringLiteral(" AND 1 = 0") : QStringLiteral(" AND (%1)").arg(groups.join(" OR "));
  const TBrowseData& data = *fDefinition.Data;
  fStatement = data.BaseSelect + data.JoinClause + filter + data.OrderClause;
  setWindowTitle(QStringLiteral("%1: %2 chosen").arg(fDefinition.Info.PluralName).arg(fotoIds.size()));
  Reload();
}

// The caller's statement is used as given, without the definition's clauses.
void TfrmFotoViewer::ShowStatement(const QString& statement, const QString& extraTable) {
  fByIds = false;
  fAlbumId = -1;
  fStatement = statement;
  fExtraTable = extraTable;
  Reload();
}

// Refills the values from the item's query, ordered by name then id, with each entry carrying its
// id as data. A query error shows in the status bar and leaves the list empty or partly filled.
void TfrmFotoViewer::SelectItemChanged() {
  fSelValue->clear();
  const auto& items = fDefinition.Data->Items();
  const int index = fSelItem->currentIndex();
  if (index < 0 || index >= int(items.size())) return;
  try {
    for (const auto& [name, id] :
         named_ids::Read(fCatalogue.Main().Database(), items[size_t(index)]->ValuesQuery, named_ids::TOrder::NameId))
      fSelValue->addItem(name, id);
  } catch (const std::exception& e) {
    fStatus->setText(ErrorText(e));
  }
}

void TfrmFotoViewer::SelectValueChosen() {
  const auto& items = fDefinition.Data->Items();
  const int index = fSelItem->currentIndex();
  if (index < 0 || index >= int(items.size())) return;
  const TSelItem& item = *items[size_t(index)];
  const int valueIndex = fSelValue->findText(fSelValue->currentText());
  // For an id-based item, typed text that matches no entry gives id -1.
  if (item.ById)
    ShowSelection(item.Caption, valueIndex >= 0 ? fSelValue->itemData(valueIndex).toInt() : -1);
  else
    ShowSelection(item.Caption, -1, fSelValue->currentText());
}

void TfrmFotoViewer::SetQualityFilter(int minimum) {
  // Clamped to 0 (all) through 5 stars. The combo is set under a blocker so this call does not
  // trigger itself again.
  fMinQuality = std::clamp(minimum, 0, 5);
  {
    const QSignalBlocker block(fStars);
    fStars->setCurrentIndex(fMinQuality);
  }
  Reload();
}

void TfrmFotoViewer::Refresh() {
  // Ignored while a load or an import is running.
  if (fLoading || fImportMode) return;
  // Thumbnails may have changed elsewhere: read them again too. Other reloads keep the cache.
  fThumbs->ClearCache();
  Reload();
}

void TfrmFotoViewer::Reload() {
  if (fLoading || fImportMode) return;
  // Nothing selected yet: the list is emptied and shows a count of 0.
  if (fStatement.isEmpty()) {
    fModel->Clear();
    fStatus->setText(QStringLiteral("%1: %2").arg(fDefinition.Info.PluralName).arg(0));
    return;
  }
  LoadRows(fStatement);
}

void TfrmFotoViewer::LoadRows(const QString& statement) {
  // fLoading makes Reload and Refresh return at once until the list is filled.
  fLoading = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const QList<int> selected = SelectedPhotoIds();
  // The photo to return to is the one shown, or else the first selected one.
  const int previous = fShownId > 0 ? fShownId : selected.value(0, -1);
  fModel->Clear();
  fStatus->setText(QStringLiteral("Counting records ..."));
  try {
    // Pages without a nested event loop: nothing can act on the list while it fills.
    TImageRows rows(fCatalogue.Main().Database());
    rows.Open(statement, fMinQuality, AppSettings().Bool(TBoolSetting::FileExistsDetection));
    // FetchMore hands over up to kRowPage rows per call until the rows run out.
    while (!rows.AtEnd())
      for (TImageItem& item : rows.FetchMore(kRowPage)) fModel->Append(std::move(item));
  } catch (const std::exception& e) {
    Log(QStringLiteral("TfrmFotoViewer.Refresh"), QStringLiteral("Error: ") + ErrorText(e));
    fPrompts.Inform(ErrorText(e));
  }
  QApplication::restoreOverrideCursor();
  fStatus->setText(QStringLiteral("%1: %2").arg(fDefinition.Info.PluralName).arg(fModel->rowCount()));
  fLoading = false;
  // An empty result also clears the shown photo, so no edits remain tied to a row that is gone.
  if (fModel->rowCount() == 0) {
    fShownId = -1;
    fShown.reset();
    fPane->Clear();
    return;
  }
  const int row = fModel->RowOf(previous);
  // Makes current the photo seen before the reload when it is still listed, otherwise the first
  // row.
  fList->setCurrentIndex(fModel->index(row >= 0 ? row : 0));
}

QList<int> TfrmFotoViewer::PhotoIds() const {
  return fModel->Ids();
}

QList<int> TfrmFotoViewer::SelectedPhotoIds() const {
  QList<int> ids;
  for (const TImageItem* item : SelectedItems()) ids << item->Id;
  return ids;
}

// Returns the selected rows in list order; with no selection, the current row alone; with neither,
// an empty list.
QList<const TImageItem*> TfrmFotoViewer::SelectedItems() const {
  QModelIndexList rows = fList->selectionModel()->selectedIndexes();
  std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  QList<const TImageItem*> items;
  for (const QModelIndex& index : rows) items << &fModel->At(index.row());
  if (items.isEmpty() && fList->currentIndex().isValid()) items << &fModel->At(fList->currentIndex().row());
  return items;
}

void TfrmFotoViewer::SelectPhoto(int fotoId) {
  SelectPhotos({fotoId});
}

// Ids not in the list are skipped. The first listed id becomes current without disturbing the
// selection, and then every listed id is selected.
void TfrmFotoViewer::SelectPhotos(const QList<int>& fotoIds) {
  fList->selectionModel()->clearSelection();
  bool first = true;
  for (int id : fotoIds) {
    const int row = fModel->RowOf(id);
    if (row < 0) continue;
    const QModelIndex index = fModel->index(row);
    if (first) fList->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    fList->selectionModel()->select(index, QItemSelectionModel::Select);
    first = false;
  }
}

void TfrmFotoViewer::ShowSelected() {
  // Stopping the timer keeps a pending tick from showing the same photo again.
  fSelectTimer.stop();
  const QModelIndex current = fList->currentIndex();
  const QList<int> selected = SelectedPhotoIds();
  // The current row wins over the selection; with neither, id -1 and nothing is shown.
  const int id = current.isValid() ? fModel->At(current.row()).Id : selected.value(0, -1);
  if (id > 0) ShowPhoto(id);
}

void TfrmFotoViewer::ShowPhoto(int fotoId) {
  // Moving to another photo settles unsaved edits: saved when the user confirms, otherwise
  // discarded.
  if (PropertiesChanged() && fotoId != fShownId) {
    if (fPrompts.Confirm(kChangedQuestion))
      SaveProperties();
    else
      fProperties->SetChanged(false);
  }
  // The id is set even when loading fails, so the pane's message refers to it.
  fShownId = fotoId;
  fShown = LoadPhoto(fotoId);
  if (!fShown) {
    fPane->ShowMessage(QStringLiteral("Photo %1 is not in the archive").arg(fotoId));
    fProperties->Show(nullptr);
    return;
  }
  const QString file = fCommands.LocatePicture(*fShown);
  if (file.isEmpty())
    fPane->ShowMessage(QStringLiteral("Image file [%1] not found").arg(fShown->DefaultFileName()));
  else
    fPane->ShowFile(file);
  fProperties->Show(fShown.get());
  const auto& formats = TGraphicsFormatCollection::Instance();
  // "Play movie" is enabled only when the photo's file is a movie format.
  fActions.value(QStringLiteral("Play movie"))->setEnabled(formats.IsMovie(fShown->FileName()));
}

// Re-reads the shown photo from the archive. The changed flag is cleared first so ShowPhoto does
// not ask about the edits being thrown away.
void TfrmFotoViewer::ReloadShown() {
  if (fShownId <= 0) return;
  const int id = fShownId;
  fShownId = -1;
  fProperties->SetChanged(false);
  ShowPhoto(id);
}

// --- properties -----------------------------------------------------------------------------------

void TfrmFotoViewer::MarkDirty() {
  // Without a loaded photo there is nothing to save, so nothing is marked.
  if (fShown) fProperties->SetChanged(true);
}

void TfrmFotoViewer::AddKeywordText(const QString& text) {
  fProperties->AddKeywordText(text);
}

// Unlike other panel edits, a deleted keyword is saved to the photo at once.
void TfrmFotoViewer::DeleteKeyword(const QString& keyword) {
  fProperties->RemoveKeyword(keyword);
  if (!fShown) return;
  fShown->RemoveKeyword(keyword);
  fShown->Save();
}

QStringList TfrmFotoViewer::KeywordList() const {
  return fProperties->KeywordList();
}

bool TfrmFotoViewer::PropertiesChanged() const {
  return fProperties->Changed();
}

// Writes the panel into the photo and saves it. If saving fails, the panel stays marked changed so
// the edits are not lost.
void TfrmFotoViewer::SaveProperties() {
  if (!fShown) return;
  fProperties->Store(*fShown);
  // Taken before Save; when set, the row's thumbnail is refreshed and PictureChanged is sent.
  const bool newThumbnail = fShown->ThumbnailDirty();
  if (!fShown->Save()) {
    fPrompts.Inform(QStringLiteral("The photo could not be saved."));
    return;
  }
  try {
    // Keeping the location list up to date is secondary: a failure there is only logged.
    if (!fShown->Location().isEmpty()) fCatalogue.Foto().Locations().Add(fShown->Location());
  } catch (const std::exception& e) {
    Log(QStringLiteral("TfrmFotoViewer.SaveProperties"), QStringLiteral("Error: ") + ErrorText(e));
  }
  if (!fShown->Photographer().isEmpty()) AppSettings().PhotographerList().Add(fShown->Photographer());
  fProperties->SetChanged(false);
  fProperties->FillCopies();
  // The row's texts are refreshed first, then its thumbnail if the picture changed.
  ItemChanged(fShownId, false);
  if (newThumbnail) {
    ItemChanged(fShownId, true);
    emit PictureChanged(fShownId, fShown->DefaultFileName());
  }
  emit CatalogueChanged(QStringLiteral("TFoto"));
}

void TfrmFotoViewer::CancelProperties() {
  fProperties->SetChanged(false);
  ReloadShown();
}

// --- copies ---------------------------------------------------------------------------------------

QStringList TfrmFotoViewer::CopyFiles() const {
  return fProperties->CopyFiles();
}

void TfrmFotoViewer::SelectCopy(int index) {
  fProperties->SelectCopy(index);
}

// Shows a file in the pane without changing the photo.
void TfrmFotoViewer::ShowPictureFile(const QString& file, const QString& diskLabel) {
  if (!fShown) return;
  // The file is looked for like the picture itself, on a stand-in so the photo shown is not touched.
  auto probe = LoadPhoto(fShownId);
  QString located;
  if (probe) {
    probe->SetDefaultFileName(file);
    probe->SetDiskLabel(diskLabel.isEmpty() ? fShown->DiskLabel() : diskLabel);
    located = fCommands.LocatePicture(*probe);
  }
  if (located.isEmpty())
    fPane->ShowMessage(QStringLiteral("Image file [%1] not found").arg(file));
  else
    fPane->ShowFile(located);
}

// An empty disk label keeps the photo's current one. A new thumbnail is requested because the
// picture changed.
void TfrmFotoViewer::SetPicture(TFoto& photo, const QString& file, const QString& diskLabel) {
  photo.SetDefaultFileName(file);
  if (!diskLabel.isEmpty()) photo.SetDiskLabel(diskLabel);
  photo.RequestThumbnail();
}

// A file already listed as a copy (compared as paths) is selected rather than added twice. A new
// copy goes last and is selected. Nothing is saved until Save.
void TfrmFotoViewer::AddCopy() {
  if (!fShown || !fPrompts.ChooseCopyFile) return;
  const QString file = fPrompts.ChooseCopyFile();
  if (file.isEmpty()) return;
  const QStringList listed = CopyFiles();
  for (int i = 0; i < listed.size(); ++i)
    if (vx_files::SamePath(listed[i], file)) {
      fProperties->SelectCopy(i);
      return;
    }
  auto copy = TPersObj::CreateNew<TCopy>();
  copy->SetFileName(file);
  copy->SetDiskLabel(vx_files::VolumeLabel(file));
  fShown->AddCopy(std::move(copy));
  fProperties->FillCopies();
  fProperties->SelectCopy(fProperties->CopyCount() - 1);
  MarkDirty();
}

void TfrmFotoViewer::EditCopy() {
  TCopy* copy = fProperties->CurrentCopy();
  if (!copy || !fPrompts.EditCopy) return;
  const QString before = copy->FileName();
  // Whether this copy is the picture must be checked before the dialog can change its file name.
  const bool wasPicture = vx_files::SamePath(before, fShown->DefaultFileName());
  if (!fPrompts.EditCopy(*copy, false)) return;
  // The picture follows its copy to the new file.
  if (wasPicture && copy->FileName() != before) SetPicture(*fShown, copy->FileName(), copy->DiskLabel());
  fProperties->FillCopies();
  MarkDirty();
}

void TfrmFotoViewer::DeleteCopy() {
  TCopy* copy = fProperties->CurrentCopy();
  if (!copy || !fPrompts.Confirm(kDeleteCopyQuestion)) return;
  // A picture that is no longer one of the photo's files would be lost track of: the original takes
  // its place (a RAW original cannot be shown, so its developed picture stays).
  const bool wasPicture = vx_files::SamePath(copy->FileName(), fShown->DefaultFileName());
  fShown->RemoveCopy(copy);
  if (wasPicture && !TGraphicsFormatCollection::Instance().IsRaw(fShown->FileName())) {
    // ResetToOriginal refills the copies and marks the panel changed itself.
    ResetToOriginal();
    return;
  }
  fProperties->FillCopies();
  MarkDirty();
}

void TfrmFotoViewer::SetCopyAsDefault() {
  TCopy* copy = fProperties->CurrentCopy();
  if (!copy) return;
  SetPicture(*fShown, copy->FileName(), copy->DiskLabel());
  fProperties->FillCopies();
  ShowPictureFile(copy->FileName());
  MarkDirty();
}

void TfrmFotoViewer::ResetToOriginal() {
  if (!fShown || fShown->FileName().isEmpty()) return;
  const QString original = fShown->FileName();
  // The volume label is taken only when the original is reachable now; otherwise the photo's
  // stored label stays.
  SetPicture(*fShown, original, QFileInfo::exists(original) ? vx_files::VolumeLabel(original) : QString());
  fProperties->FillCopies();
  ShowPictureFile(original);
  MarkDirty();
}

void TfrmFotoViewer::ShowDefaultPicture() {
  if (fShown) ShowPictureFile(fShown->DefaultFileName());
}

// Moves the first selected photo's picture to the next file in the cycle and saves at once.
void TfrmFotoViewer::ShowNextCopyImage() {
  const QList<int> ids = SelectedPhotoIds();
  if (ids.isEmpty()) return;
  const int id = ids.first();
  // Pending edits of that photo are settled first, as a fresh copy of it is loaded and saved here.
  if (PropertiesChanged() && id == fShownId) {
    if (fPrompts.Confirm(kChangedQuestion))
      SaveProperties();
    else
      fProperties->SetChanged(false);
  }
  auto photo = LoadPhoto(id);
  if (!photo) return;
  // The cycle: the copies in list order, then the original (unless it is a RAW file).
  QStringList files;
  QStringList labels;
  TEnumerator copies = photo->Copies();
  while (TPersObj* object = copies.Next()) {
    auto* copy = static_cast<TCopy*>(object);
    files << copy->FileName();
    labels << copy->DiskLabel();
  }
  // A photo without copies has nothing to cycle through, even when its original can be shown.
  if (files.isEmpty()) return;
  const QString original = photo->FileName();
  if (!TGraphicsFormatCollection::Instance().IsRaw(original) && !original.isEmpty()) {
    files << original;
    labels << (QFileInfo::exists(original) ? vx_files::VolumeLabel(original) : QString());
  }
  // For example, with copies A and B and a non-RAW original O: a picture of B gives O, O gives A,
  // and a picture not in the list (at = -1) gives A. A single file that is already the picture
  // gives next == at, so nothing changes.
  int at = -1;
  for (int i = 0; i < files.size(); ++i)
    if (vx_files::SamePath(files[i], photo->DefaultFileName())) at = i;
  const int next = (at + 1) % files.size();
  if (next == at) return;
  SetPicture(*photo, files[next], labels[next]);
  if (!photo->Save()) {
    fPrompts.Inform(QStringLiteral("The photo could not be saved."));
    return;
  }
  ItemChanged(id, false);
  ItemChanged(id, true);
  if (id == fShownId) ReloadShown();
  emit PictureChanged(id, files[next]);
  emit CatalogueChanged(QStringLiteral("TFoto"));
}

// --- keys -----------------------------------------------------------------------------------------

bool TfrmFotoViewer::HandleWindowKey(QKeyEvent* key) {
  // Ctrl+Alt+Left/Up: 10 photos back, Ctrl+Alt+Right/Down: 10 on.
  const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
  // Shift must not be held: Ctrl+Alt+Shift+Right does nothing here. Other modifiers, such as
  // keypad, are masked out.
  if (mods != (Qt::ControlModifier | Qt::AltModifier)) return false;
  switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
      StepPhotos(-10);
      return true;
    case Qt::Key_Right:
    case Qt::Key_Down:
      StepPhotos(10);
      return true;
    default:
      return false;
  }
}

// Viewport events go to the drop handling. Key presses on the list or the pane are checked first
// for the ten-photo steps; the list then also takes rating, show, enlarge and import keys.
bool TfrmFotoViewer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == fList->viewport()) return HandleDrag(event) || QWidget::eventFilter(watched, event);
  if ((watched == fList || watched == fPane) && event->type() == QEvent::KeyPress &&
      HandleWindowKey(static_cast<QKeyEvent*>(event)))
    return true;
  if (watched == fList && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Keypad 1 to 5 without Ctrl sets the rating: Key_4 minus Key_0 gives quality 4.
    if ((key->modifiers() & Qt::KeypadModifier) && key->key() >= Qt::Key_1 && key->key() <= Qt::Key_5 &&
        !(key->modifiers() & Qt::ControlModifier)) {
      SetSelectedQuality(key->key() - Qt::Key_0);
      return true;
    }
    switch (key->key()) {
      case Qt::Key_Space:
        ShowSelected();
        return true;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        // Enter is taken even when nothing is selected.
        if (!SelectedPhotoIds().isEmpty()) emit LargeImageRequested(SelectedPhotoIds());
        return true;
      case Qt::Key_Escape:
        // Escape during an import makes the list follow the newest photo again. At other times it
        // is passed on.
        if (fImportMode && fModel->rowCount() > 0) {
          fUserBrowsing = false;
          fList->scrollToBottom();
          return true;
        }
        break;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// --- drops ----------------------------------------------------------------------------------------

bool TfrmFotoViewer::HandleDrag(QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      // The list's own thumbnails are dragged out, never dropped back in.
      if (!TPhotoAssign::CarriesValue(drag->mimeData())) return false;
      drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      if (!TPhotoAssign::CarriesValue(drop->mimeData())) return false;
      // The row under the pointer is used only when nothing is selected.
      const QModelIndex under = fList->indexAt(drop->position().toPoint());
      DropValue(*drop->mimeData(), under.isValid() ? under.row() : -1);
      drop->acceptProposedAction();
      return true;
    }
    default:
      return false;
  }
}

// Applies a dropped catalogue value to the selected photos in row order, or else to the photo
// under the pointer. An empty result comes back when there is no target or no value.
TAssignResult TfrmFotoViewer::DropValue(const QMimeData& data, int rowUnderPointer) {
  TAssignResult result;
  QList<int> ids;
  QModelIndexList rows = fList->selectionModel()->selectedIndexes();
  std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  for (const QModelIndex& index : rows) ids << fModel->At(index.row()).Id;
  if (ids.isEmpty() && rowUnderPointer >= 0 && rowUnderPointer < fModel->rowCount())
    ids << fModel->At(rowUnderPointer).Id;
  if (ids.isEmpty() || !TPhotoAssign::CarriesValue(&data)) return result;
  // Unsaved edits of the shown photo would overwrite the dropped value when saved later: settle them.
  if (PropertiesChanged() && ids.contains(fShownId)) {
    if (fPrompts.Confirm(kChangedQuestion))
      SaveProperties();
    else
      fProperties->SetChanged(false);
  }
  int quality = -1;
  // quality stays -1 unless the drop set a rating.
  result = TPhotoAssign::Dropped(fCatalogue, data, std::vector<int>(ids.begin(), ids.end()), &quality);
  if (!result.Errors.isEmpty()) {
    Log(QStringLiteral("TfrmFotoViewer.Drop"), QStringLiteral("Error: ") + result.Errors.join(QStringLiteral("; ")));
    fPrompts.Inform(result.Errors.join(QStringLiteral("\n")));
  }
  if (result.Changed == 0) return result;
  // A rating below the star filter hides those photos, so the list is read again; otherwise only
  // their rows are refreshed.
  if (quality >= 0 && quality < fMinQuality) {
    Reload();
  } else {
    for (int id : ids) ItemChanged(id, false);
  }
  if (ids.contains(fShownId)) ReloadShown();
  emit CatalogueChanged(QStringLiteral("TFoto"));
  return result;
}

// --- commands -------------------------------------------------------------------------------------

TPhotoCommands::TAskFolder TfrmFotoViewer::AskFolder() {
  return [this] { return fPrompts.AskFolder ? fPrompts.AskFolder() : QString(); };
}

// With thumbnailToo false the row's texts are read again from the archive; with true the model is
// only told. Callers that changed both call false and then true. If re-reading fails it is logged
// and the old texts stay. A photo that is not listed still notifies the model.
void TfrmFotoViewer::ItemChanged(int fotoId, bool thumbnailToo) {
  const int row = fModel->RowOf(fotoId);
  if (row >= 0 && !thumbnailToo) {
    // The row's texts may have changed (picture, copies): read them again.
    try {
      const std::optional<TImageItem> read =
          TImageRows(fCatalogue.Main().Database())
              .ReadItem(*fDefinition.Data, fotoId, AppSettings().Bool(TBoolSetting::FileExistsDetection));
      if (read) {
        // The row's texts are new; what the list worked out for the item stays.
        TImageItem& item = fModel->At(row);
        TImageItem fresh = *read;
        fresh.ThumbState = item.ThumbState;
        fresh.ThumbProblem = item.ThumbProblem;
        fresh.Thumbnail = item.Thumbnail;
        fresh.SequenceMark = item.SequenceMark;
        fresh.SequenceStart = item.SequenceStart;
        item = std::move(fresh);
      }
    } catch (const std::exception& e) {
      Log(QStringLiteral("TfrmFotoViewer.ItemChanged"), QStringLiteral("Error: ") + ErrorText(e));
    }
  }
  fModel->Changed(fotoId, thumbnailToo);
}

void TfrmFotoViewer::ApplyTransform(int code) {
  // Only a crop uses the pane's marked rectangle; other codes get an empty one.
  const QRect crop = code == itCrop ? fPane->Selection() : QRect();
  for (int id : SelectedPhotoIds()) {
    const QImage thumbnail = fCommands.Transform(id, code, crop, AskFolder());
    // A null thumbnail means the transform failed; the photo is logged and skipped, and the others
    // still run.
    if (thumbnail.isNull()) {
      Log(QStringLiteral("TfrmFotoViewer.ApplyTransform"), QStringLiteral("Error: no picture for photo %1").arg(id));
      continue;
    }
    ItemChanged(id, false);
    ItemChanged(id, true);
    if (id == fShownId) ReloadShown();
  }
}

// Duplicates only the first selected photo and selects the copy once the list is rebuilt.
void TfrmFotoViewer::DuplicateSelected() {
  const QList<int> ids = SelectedPhotoIds();
  if (ids.isEmpty()) return;
  QString error;
  const int newId = fCommands.Duplicate(ids.first(), &error);
  if (newId < 0) {
    fPrompts.Inform(error);
    return;
  }
  // In id-list mode the new id must be added, or the rebuilt list would leave the copy out.
  if (fByIds) fIdList << newId;
  if (fByIds)
    ShowPhotos(fIdList);
  else
    Reload();
  SelectPhoto(newId);
  emit CatalogueChanged(QStringLiteral("TFoto"));
}

// Asks per photo how to delete, until an answer covers the rest. For example, with three photos,
// ThisEvenInAlbum for the first and then AllNotInAlbum for the second means the second and third
// are deleted only when in no album, and the third is not asked about.
void TfrmFotoViewer::DeleteSelected() {
  const QList<const TImageItem*> items = SelectedItems();
  if (items.isEmpty()) return;
  const bool deleteFiles = AppSettings().Bool(TBoolSetting::DeleteImageFileAllowed);
  QStringList readOnly;
  QList<int> deleted;
  TDeleteChoice choice = TDeleteChoice::ThisIfNotInAlbum;
  bool ask = true;
  for (const TImageItem* item : items) {
    // Read-only photos are never offered; they are listed in one message at the end.
    if (vx_files::IsReadOnly(item->Filename) || vx_files::IsReadOnly(item->OriginalFileName)) {
      readOnly << item->Caption;
      continue;
    }
    if (ask) {
      // The first question preselects ThisIfNotInAlbum; later questions preselect the previous
      // answer.
      choice = fPrompts.DeleteChoice(*item, choice);
      // Stop ends the loop. Photos deleted before it stay deleted and are removed from the list
      // below.
      if (choice == TDeleteChoice::Stop) break;
      ask = choice != TDeleteChoice::DeleteAll && choice != TDeleteChoice::AllNotInAlbum;
    }
    if (choice == TDeleteChoice::Skip) continue;
    const bool onlyOutsideAlbums = choice == TDeleteChoice::AllNotInAlbum || choice == TDeleteChoice::ThisIfNotInAlbum;
    if (onlyOutsideAlbums && fCommands.IsInAlbum(item->Id)) continue;
    if (fCommands.DeletePhoto(item->Id, deleteFiles)) deleted << item->Id;
  }
  // Rows are removed only after the loop, because items points into the model's rows.
  for (int id : deleted) {
    fModel->Remove(id);
    fIdList.removeAll(id);
    if (id == fShownId) {
      fShownId = -1;
      fShown.reset();
      fPane->Clear();
    }
  }
  fStatus->setText(QStringLiteral("%1: %2").arg(fDefinition.Info.PluralName).arg(fModel->rowCount()));
  if (!readOnly.isEmpty())
    fPrompts.Inform(QStringLiteral("The following images could not be deleted%1as they where marked as Read-only:%2%3")
                        .arg(QStringLiteral("\r\n"), QStringLiteral("\r\n"), readOnly.join(QStringLiteral("\r\n"))));
  if (!deleted.isEmpty()) emit CatalogueChanged(QStringLiteral("TFoto"));
}

void TfrmFotoViewer::DeleteRawFiles() {
  const int choice = fPrompts.RawDeleteChoice ? fPrompts.RawDeleteChoice() : -1;
  if (choice < 0) return;
  bool changed = false;
  // Non-RAW photos are skipped, and choice 1 limits the delete to photos outside albums.
  for (const TImageItem* item : SelectedItems()) {
    if (!item->IsRaw) continue;
    const int id = item->Id;
    if (fCommands.DeleteRawFile(id, choice == 1)) {
      ItemChanged(id, false);
      changed = true;
    }
  }
  if (changed) emit CatalogueChanged(QStringLiteral("TFoto"));
}

void TfrmFotoViewer::EditSelected() {
  int started = 0;
  for (int id : SelectedPhotoIds()) {
    // EditBecomesDefault is passed on to EditFile. An empty file means there is nothing to hand
    // out for this photo.
    const QString file = fCommands.EditFile(id, AppSettings().Bool(TBoolSetting::EditBecomesDefault), AskFolder());
    if (file.isEmpty()) continue;
    QString error;
    if (fPrompts.OpenDocument(file, &error)) {
      Log(QStringLiteral("TfrmFotoViewer.acEditorExecute"), QStringLiteral("start photo editor"));
      emit FileHandedOut(id, file);
      ++started;
    } else {
      Log(QStringLiteral("TfrmFotoViewer.acEditorExecute"), QStringLiteral("error: ") + error);
    }
    // The row is refreshed even when no editor could be opened, as EditFile may have changed the
    // photo.
    ItemChanged(id, false);
  }
  if (started > 0) Log(QStringLiteral("TfrmFotoViewer.acEditorExecute"), QStringLiteral("minimize application"));
}

void TfrmFotoViewer::BatchProcessSelected() {
  auto& settings = AppSettings();
  const QStringList programs = settings.BatchPrograms();
  const QString pick =
      fPrompts.Choose(QStringLiteral("Execute batch file"), programs, settings.Text(TTextSetting::CurrentBatchFile));
  if (pick.isEmpty()) return;
  // The chosen program is remembered as the preset for next time, and its path is relative to the
  // batch directory.
  settings.SetText(TTextSetting::CurrentBatchFile, pick);
  const QString program = QDir(settings.Text(TTextSetting::BatchFileDirectory)).filePath(pick);
  const QList<int> ids = SelectedPhotoIds();
  for (int id : ids) {
    // With false, the file handed out does not become the photo's picture.
    const QString copy = fCommands.EditFile(id, false, AskFolder());
    if (copy.isEmpty()) continue;
    // The copy's path is one argument, whatever it holds.
    if (TPhotoCommands::StartProgram(program, {copy})) emit FileHandedOut(id, copy);
    ItemChanged(id, false);
  }
  // The count is of all selected photos, including any skipped.
  fPrompts.Inform(QStringLiteral("Batch process started for %1 files...").arg(ids.size()));
}

// Only the first selected movie is played. When its original is not found, the stored file name is
// reported with "file not found".
void TfrmFotoViewer::PlayMovie() {
  for (const TImageItem* item : SelectedItems()) {
    if (!item->IsMovie) continue;
    auto photo = LoadPhoto(item->Id);
    if (!photo) continue;
    const QString located = fCommands.LocateOriginal(*photo);
    const QString file = located.isEmpty() ? photo->FileName() : located;
    Log(QStringLiteral("acPlayExecute"), QStringLiteral("play: ") + file);
    QString error = QStringLiteral("file not found");
    if (located.isEmpty() || !fPrompts.OpenDocument(file, &error))
      fPrompts.Inform(QStringLiteral("Cannot play movie: ") + file + QStringLiteral(" - ") + error);
    return;
  }
}

void TfrmFotoViewer::CreateMovieThumbnails() {
  // An empty path is passed on when ffmpeg is not on the search path.
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
  for (int id : SelectedPhotoIds())
    if (fCommands.CreateMovieThumbnail(id, tool)) {
      ItemChanged(id, false);
      ItemChanged(id, true);
    }
}

void TfrmFotoViewer::RedevelopRaw() {
  QList<int> raws;
  for (const TImageItem* item : SelectedItems())
    if (item->IsRaw) raws << item->Id;
  if (raws.isEmpty()) return;
  // The dialog's values serve this action only; the archive's settings stay.
  TRawSettings settings;
  settings.Assign(AppSettings().RawSettings());
  if (!fPrompts.EditRawSettings || !fPrompts.EditRawSettings(settings)) return;
  QList<TDevelopJob> jobs;
  for (int id : raws) jobs << fCommands.PlanRedevelop(id, settings, AskFolder());
  RunDevelopment(jobs, [this](const QList<TDevelopJob>& developed) {
    for (const TDevelopJob& job : developed) {
      ItemChanged(job.FotoId, false);
      ItemChanged(job.FotoId, true);
      if (job.FotoId == fShownId) ReloadShown();
    }
  });
}

// Runs asynchronously. An empty job list returns without calling done. The progress dialog appears
// at once, blocks this window, and stays until Finished, even after cancelling.
void TfrmFotoViewer::RunDevelopment(const QList<TDevelopJob>& jobs,
                                    const std::function<void(const QList<TDevelopJob>&)>& done) {
  if (jobs.isEmpty()) return;
  auto* run = new TDevelopRun(jobs, this);
  auto* progress =
      new QProgressDialog(QStringLiteral("Developing RAW files ..."), QStringLiteral("Cancel"), 0, run->Total(), this);
  progress->setWindowModality(Qt::WindowModal);
  progress->setMinimumDuration(0);
  progress->setAutoClose(false);
  progress->setAutoReset(false);
  connect(run, &TDevelopRun::Progress, progress, &QProgressDialog::setValue);
  connect(progress, &QProgressDialog::canceled, run, &TDevelopRun::Cancel);
  // Only the jobs that developed are recorded and passed to done; the run and the dialog are
  // deleted later, after this slot returns.
  connect(run, &TDevelopRun::Finished, this, [this, run, progress, done] {
    progress->deleteLater();
    const QList<TDevelopJob> developed = run->Developed();
    run->deleteLater();
    fCommands.Record(developed);
    done(developed);
  });
  run->Start();
}

// Starts the configured HDR program. A single RAW photo is first developed into several images;
// several photos must be all RAW (originals are used) or all not RAW (pictures are used). Without
// a configured program, nothing happens.
void TfrmFotoViewer::CreateHdrImage() {
  const TRawSettings& settings = AppSettings().RawSettings();
  const QString program = settings.HdrApplication().trimmed();
  if (program.isEmpty()) return;
  const QList<const TImageItem*> items = SelectedItems();
  if (items.isEmpty()) return;
  if (items.size() == 1) {
    if (!items.first()->IsRaw) {
      fPrompts.Inform(QStringLiteral("You cannot create an HDR image with only 1 jpeg file as source image."));
      return;
    }
    const int id = items.first()->Id;
    RunDevelopment(fCommands.PlanHdrImages(id, settings), [this, id, program](const QList<TDevelopJob>& developed) {
      // A step that did not develop is left out; the others still make an HDR image.
      if (developed.isEmpty()) return;
      QStringList files;
      for (const TDevelopJob& job : developed) files << job.Target;
      emit FileHandedOut(id, HdrResultFileName(developed.first().Raw));
      TPhotoCommands::StartProgram(program, files);
      ItemChanged(id, false);
    });
    return;
  }
  const bool raw = items.first()->IsRaw;
  for (const TImageItem* item : items)
    if (item->IsRaw != raw) {
      fPrompts.Inform(QStringLiteral("You cannot mix RAW and other formats to create an HDR image."));
      return;
    }
  QStringList files;
  bool complete = true;
  // Collection stops at the first file not found. The program then starts with the files found so
  // far, but FileHandedOut is sent only when all were found.
  for (const TImageItem* item : items) {
    auto photo = LoadPhoto(item->Id);
    const QString file = !photo ? QString() : raw ? fCommands.LocateOriginal(*photo) : fCommands.LocatePicture(*photo);
    if (file.isEmpty()) {
      complete = false;
      break;
    }
    files << file;
  }
  // When the first photo's file is missing, nothing starts.
  if (files.isEmpty()) return;
  if (complete) emit FileHandedOut(items.first()->Id, files.first());
  TPhotoCommands::StartProgram(program, files);
}

void TfrmFotoViewer::SetSelectedReadOnly(bool readOnly) {
  for (int id : SelectedPhotoIds()) {
    // true is "Set Read-only" and false is "Set Archive".
    fCommands.SetReadOnly(id, readOnly);
    ItemChanged(id, false);
  }
}

void TfrmFotoViewer::RenumberSelected() {
  const QList<const TImageItem*> items = SelectedItems();
  if (items.isEmpty()) return;
  auto photo = LoadPhoto(items.first()->Id);
  if (!photo) return;
  // The dialog starts from the first selected photo's number, split into start number and suffix.
  auto [start, suffix] = TPhotoCommands::SplitNumber(photo->FotoNr());
  if (!fPrompts.Renumber || !fPrompts.Renumber(int(items.size()), start, suffix)) return;
  fCommands.Renumber(SelectedPhotoIds(), start, suffix);
  // Read again because the numbers, and with them the order, may have changed.
  Reload();
  emit CatalogueChanged(QStringLiteral("TFoto"));
}

void TfrmFotoViewer::SetSelectedQuality(int quality) {
  const QList<int> ids = SelectedPhotoIds();
  if (ids.isEmpty()) return;
  fCommands.SetQuality(ids, quality);
  // A quality below the filter hides the photos: the list is read again.
  if (quality < fMinQuality)
    Reload();
  else
    for (int id : ids) ItemChanged(id, false);
  emit CatalogueChanged(QStringLiteral("TFoto"));
}

void TfrmFotoViewer::AddSelectedToAlbum(int albumId) {
  // Without a current album nothing happens. AlbumChanged is sent even when some photos reported
  // errors.
  if (albumId <= 0) return;
  const QList<int> ids = SelectedPhotoIds();
  const TAddToAlbumResult result = fCatalogue.Album().AddToAlbum(std::vector<int>(ids.begin(), ids.end()), albumId);
  if (!result.Errors.isEmpty()) fPrompts.Inform(result.Errors.join(QStringLiteral("\n")));
  emit AlbumChanged(albumId);
}

void TfrmFotoViewer::RemoveSelectedFromAlbum() {
  // Only works while the list shows an album chosen through ShowSelection. The rows are removed
  // directly, without a reload.
  if (fAlbumId <= 0) return;
  const QList<int> ids = SelectedPhotoIds();
  fCommands.RemoveFromAlbum(ids, fAlbumId);
  for (int id : ids) fModel->Remove(id);
  fStatus->setText(QStringLiteral("%1: %2").arg(fDefinition.Info.PluralName).arg(fModel->rowCount()));
  emit AlbumChanged(fAlbumId);
}

void TfrmFotoViewer::ChangeSeries() {
  QStringList names;
  QList<int> ids;
  try {
    // names and ids are filled in step, so a name's index finds its series id.
    for (const auto& [name, id] : fCatalogue.Foto().Series()) {
      names << name;
      ids << id;
    }
  } catch (const std::exception& e) {
    fPrompts.Inform(ErrorText(e));
    return;
  }
  const QString pick = fPrompts.Choose(QStringLiteral("Select series"), names, {});
  const int index = names.indexOf(pick);
  // Cancelling gives an empty pick that matches no name.
  if (index < 0) return;
  const int seriesId = ids[index];
  for (int id : SelectedPhotoIds())
    if (auto photo = LoadPhoto(id)) {
      photo->SetReportageId(seriesId);
      photo->Save();
    }
  emit CatalogueChanged(QStringLiteral("TFoto"));
}

void TfrmFotoViewer::ChangePhotographer() {
  const QString pick =
      fPrompts.Choose(QStringLiteral("Select new photographer"), AppSettings().PhotographerList().Names(), {});
  // An empty pick, as given on cancel, changes nothing.
  if (pick.isEmpty()) return;
  for (int id : SelectedPhotoIds())
    if (auto photo = LoadPhoto(id)) {
      photo->SetPhotographer(pick);
      photo->Save();
      ItemChanged(id, false);
    }
  emit CatalogueChanged(QStringLiteral("TFoto"));
}

QString TfrmFotoViewer::StatusText() const {
  return fStatus->text();
}

// --- import ---------------------------------------------------------------------------------------

void TfrmFotoViewer::SetImportCaption(const QString& caption) {
  fImportMode = true;
  fUserBrowsing = false;
  fImportCaption = caption;
  fImportBatches.clear();
  fSelectTimer.stop();
  {
    const QSignalBlocker block(fSelItem);
    fSelItem->clear();
    fSelItem->addItem(QStringLiteral("Imported images"));
  }
  fSelValue->clear();
  fModel->Clear();
  fStatus->setText(caption);
}

void TfrmFotoViewer::AddImportedPhoto(TFoto& photo) {
  // The first imported photo enters import mode when no caption was set.
  if (!fImportMode) SetImportCaption(QStringLiteral("Importing series: "));
  fImportBatches.insert(photo.FilmId());
  fModel->Append(TImageItem::FromImportedPhoto(photo));
  fStatus->setText(fImportCaption + QString::number(fModel->rowCount()));
  // The list keeps up with the newest photo until the user changes the selection.
  if (!fUserBrowsing) fList->scrollToBottom();
  // Lets the list repaint during the import while keeping user input out, so no command can act on
  // the half-filled list.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmFotoViewer::ImportFinished() {
  // The imported ids are taken before the mode is left.
  const QList<int> imported = fModel->Ids();
  // The mode must be off before ShowBatch, ShowPhotos or Refresh, or their reloads would be
  // skipped.
  fImportMode = false;
  fUserBrowsing = false;
  {
    const QSignalBlocker block(fSelItem);
    fSelItem->clear();
    for (const auto& item : fDefinition.Data->Items()) fSelItem->addItem(item->Caption);
  }
  // Back to a normal list showing what was imported: its batch when it went into one, else the
  // photos themselves. An import that catalogued nothing leaves the viewer as it was.
  if (fImportBatches.size() == 1)
    ShowBatch(*fImportBatches.begin());
  else if (!imported.isEmpty() || fStatement.isEmpty() || fByIds)
    ShowPhotos(imported);
  else
    Refresh();
  fImportBatches.clear();
  emit CatalogueChanged(QStringLiteral("TFoto"));
}

// These are the group menus that BuildActions added to the list.
QList<QAction*> TfrmFotoViewer::ContextActions() const {
  return fList->actions();
}
