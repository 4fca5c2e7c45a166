/*
 * The main window is a strip across the top of a monitor holding the menus, the tool bars and a
 * list of open windows, with a separate side bar placed beside it. Commands come from the command
 * table as application-wide actions; each trigger goes through RunCommand, which checks the
 * action's enabling and dispatches in HandleCommand to a factory callback, or reports a later
 * version in the status bar. AttachContext links the window to the data module through callbacks
 * that the destructor clears again. The first showing queues FormShow, which builds the side bar,
 * opens the archive through TStartup, adds the panels and restores windows; closing runs FormClose
 * once to store the working album and window list. An application-wide event filter merges context
 * menus, keeps new windows on screen and handles F6, F8, F10 and F11.
 */
#include "app/ui/frm_main.h"

#include "app/app_context.h"
#include "app/command_table.h"
#include "app/dropped_files.h"
#include "app/error_handler.h"
#include "app/folder_opener.h"
#include "app/screen_layout.h"
#include "app/shell_settings.h"
#include "app/startup.h"
#include "app/ui/frm_quick_start.h"
#include "app/ui/frm_side_bar.h"
#include "app/ui/frm_splash.h"
#include "app/working_album.h"
#include "browse/ui/frm_foto_viewer.h"
#include "browse/ui/frm_image.h"
#include "browse/ui/picture_pane.h"
#include "browse/ui/frm_tree_data.h"
#include "browse/ui/frm_data_browser.h"
#include "catalogue/ui/frm_album_tree.h"
#include "catalogue/album_category.h"
#include "catalogue/catalogue.h"
#include "catalogue/dm_film.h"
#include "catalogue/dm_reportage.h"
#include "intake/ui/frm_exif_info.h"
#include "common/log.h"
#include "common/program_folder.h"
#include "common/ui/frm_wizard.h"
#include "common/shell.h"
#include "common/version.h"
#include "store/application_settings.h"
#include "store/dm_main.h"
#include "store/form_list.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QUrl>

#include <algorithm>

namespace {

const QString kCreate = QStringLiteral("frmMain.Create");
const QString kClose = QStringLiteral("frmMain.Close");
const QString kDestroy = QStringLiteral("frmMain.Destroy");

// The action's address as decimal text is the key that EntriesOf writes and FillContextToolBar and
// FillMenu look up in the same popup, so it only needs to be unique among actions alive at the
// same time.
QString ActionKey(const QAction* action) {
  return QString::number(reinterpret_cast<quintptr>(action));
}

}  // namespace

// One entry per screen, in Qt's screen order, with full and available geometry; the list is empty
// without screens, which every caller checks before indexing.
QList<TMonitor> TfrmMain::Monitors() {
  QList<TMonitor> monitors;
  for (const QScreen* screen : QGuiApplication::screens())
    monitors << TMonitor{screen->geometry(), screen->availableGeometry()};
  return monitors;
}

TfrmMain::TfrmMain(TApplicationSettings& settings, const CommandLineOptions& options, TWindowFactory factory,
                   TPrompts prompts, QWidget* parent)
    : QMainWindow(parent),
      fSettings(settings),
      fOptions(options),
      fFactory(std::move(factory)),
      fPrompts(std::move(prompts)) {
  Log(kCreate, QStringLiteral("start"));
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(kTitle);
  setAcceptDrops(true);
  // Stays set until FormShow has finished, so RefreshScreenSize and resizeEvent do not place the
  // strip or fit the side bar while the window is still being built.
  fSuppressScreenRefresh = true;
  fMonitorIndex = TScreenLayout::ChooseMonitor(int(QGuiApplication::screens().size()));

  // Menus and tool bars look their actions up in fActions by name, so the commands must exist
  // first.
  BuildCommands();
  BuildMenus();
  BuildToolBars();

  fWindowListView = new QListWidget(this);
  fWindowListView->setObjectName(QStringLiteral("lvWindows"));
  fWindowListView->setFlow(QListView::LeftToRight);
  fWindowListView->setWrapping(true);
  fWindowListView->setSpacing(2);
  fWindowListView->setToolTip(QStringLiteral("Open windows"));
  // A row of the list view is taken as the same index in fWindowList; rows outside that list are
  // ignored, and Windows().value gives null for an index it does not hold.
  connect(fWindowListView, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    const int index = fWindowListView->row(item);
    if (index < 0 || index >= fWindowList.Count()) return;
    fCurrentWindow = index;
    if (QWidget* window = Windows().value(index)) {
      window->show();
      window->raise();
      window->activateWindow();
    }
  });
  // A single click forwards to the activation signal, so it raises the window just as a double
  // click or Enter does.
  connect(fWindowListView, &QListWidget::itemClicked, fWindowListView, &QListWidget::itemActivated);
  setCentralWidget(fWindowListView);
  statusBar()->setSizeGripEnabled(false);

  // Replaceable members; the terminal reads the shell settings from the settings file at each
  // call, so a terminal changed meanwhile is used without a restart.
  ExploreFolder = [](const QString& folder) { return vx_utils::ExploreFolder(folder); };
  OpenTerminal = [](const QString& folder) {
    TShellSettings shell;
    shell.LoadFromFile(AppSettings().FilePath());
    return vx_utils::OpenCommandPrompt(folder, shell.Terminal);
  };
  // The dialog can ask whether an archive is open; its previous-windows choice restores windows,
  // and any other choice goes through RunCommand, so it obeys the same enabling as the menus.
  RunQuickStart = [this](bool firstStart) {
    TfrmQuickStart dialog(
        fSettings, [this] { return ArchiveOpen(); },
        [this](const QString& command) {
          if (command == TfrmQuickStart::kPreviousWindows)
            RestoreWindows();
          else
            RunCommand(command);
        },
        this);
    dialog.SetFirstStart(firstStart);
    dialog.exec();
  };

  // The timer keeps the list view's selection on the active window; it starts only at the end of
  // FormShow.
  fRefreshTimer.setInterval(kRefreshIntervalMs);
  connect(&fRefreshTimer, &QTimer::timeout, this, &TfrmMain::SelectActiveInList);

  // F6, F8, F10 and F11 work in every window of the program.
  qApp->installEventFilter(this);
  // Until an archive is open, each command has the state the command table gives for a closed
  // archive.
  DisableCommands();
  Log(kCreate, QStringLiteral("ready"));
}

TfrmMain::~TfrmMain() {
  // Removed first, so no event from another window reaches this one while it is being torn down;
  // FormClose runs here when no close event did, so the album and window list are still stored.
  qApp->removeEventFilter(this);
  if (!fClosed) FormClose();
  // The free work windows this window made are its children: they go while it is still whole, as
  // they leave the window list on their way.
  for (QWidget* window : Windows())
    if (window && window->isWindow() && window->parentWidget() == this) delete window;
  Log(kDestroy, QStringLiteral("free selectedAlbum"));
  fAlbum.reset();
  Log(kDestroy, QStringLiteral("free frmDocking"));
  Log(kDestroy, QStringLiteral("free sidebar"));
  if (fSideBar) {
    delete fSideBar;  // stores its geometry and active group
    fSideBar = nullptr;
    // Saved after the deletion, so the geometry and group the side bar stored on its way out reach
    // the settings file.
    SaveSettings();
  }
  if (fContext) {
    // These callbacks capture this window; clearing them keeps the data module from calling into
    // it once it is gone.
    TdmMain::TCallbacks& callbacks = fContext->Main().Callbacks();
    callbacks.EnableCommands = nullptr;
    callbacks.DisableCommands = nullptr;
    callbacks.RefreshWindows = nullptr;
    callbacks.SetTitle = nullptr;
    callbacks.ShowMessage = nullptr;
  }
}

// Must run before the first showing for FormShow to open an archive; without a context FormShow
// skips the archive steps and builds no album tree.
void TfrmMain::AttachContext(TAppContext& context) {
  fContext = &context;
  fAlbum = std::make_unique<TWorkingAlbum>(context.Catalogue());
  TdmMain::TCallbacks& callbacks = context.Main().Callbacks();
  // No current entry in the archive list gives no location.
  callbacks.CurrentArchive = [this]() -> std::optional<TArchiveLocation> {
    const TArchiveObj* current = fSettings.ArchiveList().Current();
    if (!current) return std::nullopt;
    return TArchiveLocation{current->Path, current->Server};
  };
  callbacks.EnableCommands = [this] { EnableCommands(); };
  callbacks.DisableCommands = [this] { DisableCommands(); };
  callbacks.RefreshWindows = [this] { RefreshWindows(); };
  // A name "Holiday" gives the title kTitle followed by " - Holiday"; an empty name leaves kTitle
  // alone.
  callbacks.SetTitle = [this](const QString& name) {
    setWindowTitle(name.isEmpty() ? kTitle : QStringLiteral("%1 - %2").arg(kTitle, name));
  };
  callbacks.ShowMessage = [this](const QString& text) {
    if (fPrompts.Message) fPrompts.Message(this, text);
  };
  if (fSideBar) fSideBar->SetWorkingAlbum(fAlbum.get());
}

// ---- commands -----------------------------------------------------------------------------------

void TfrmMain::BuildCommands() {
  // Each command becomes one action owned by the window; a shortcut given the application context
  // works whatever program window is active, and visibility depends on the number of screens.
  for (const TCommand& command : TCommandTable::Commands()) {
    auto* action = new QAction(command.Caption, this);
    action->setObjectName(command.Name);
    if (!command.Shortcut.isEmpty()) {
      action->setShortcut(QKeySequence(command.Shortcut));
      action->setShortcutContext(Qt::ApplicationShortcut);
    }
    action->setCheckable(command.Checkable);
    action->setVisible(TCommandTable::Visible(command, int(QGuiApplication::screens().size())));
    const QString name = command.Name;
    // The name is captured by value, so each action runs its own command through RunCommand and
    // its enabling check.
    connect(action, &QAction::triggered, this, [this, name] { RunCommand(name); });
    fActions.insert(name, action);
  }
  // Every name here must be in the command table, since fActions.value gives null for an unknown
  // name.
  const std::pair<const char*, QStyle::StandardPixmap> icons[] = {
      {"acOpenArchive", QStyle::SP_DialogOpenButton},
      {"acNewArchive", QStyle::SP_FileDialogNewFolder},
      {"acImport", QStyle::SP_ArrowDown},
      {"acFind", QStyle::SP_FileDialogContentsView},
      {"acShowPictures", QStyle::SP_DesktopIcon},
      {"acSideBar", QStyle::SP_FileDialogListView},
      {"acQuickStart", QStyle::SP_MediaPlay},
      {"acHelp", QStyle::SP_DialogHelpButton},
      {"acExit", QStyle::SP_DialogCloseButton},
      {"acRepPhotos", QStyle::SP_FileDialogDetailedView},
  };
  for (const auto& [name, pixmap] : icons)
    fActions.value(QString::fromLatin1(name))->setIcon(style()->standardIcon(pixmap));
  // Runs last because it looks up the checkable actions by name.
  UpdateChecks();
}

// One menu per command category; spaces are removed for the object name, so a category "My
// Archive" gives "mnuMyArchive".
void TfrmMain::BuildMenus() {
  QMenuBar* bar = menuBar();
  const QStringList categories = TCommandTable::Categories();
  for (int i = 0; i < categories.size(); ++i) {
    QMenu* menu = bar->addMenu(categories[i]);
    menu->setObjectName(QStringLiteral("mnu") + QString(categories[i]).remove(QLatin1Char(' ')));
    for (const TCommand* command : TCommandTable::InCategory(categories[i]))
      menu->addAction(fActions.value(command->Name));
    // The tree and browse menus sit right after the first category and stay hidden until FillMenu
    // gives them a caption.
    if (i == 0) {
      // The second and third entries follow the active tree and browse window.
      fTreeMenu = new QMenu(this);
      fTreeMenuEntry = bar->addMenu(fTreeMenu);
      fTreeMenuEntry->setVisible(false);
      fBrowseMenu = new QMenu(this);
      fBrowseMenuEntry = bar->addMenu(fBrowseMenu);
      fBrowseMenuEntry->setVisible(false);
    }
  }
}

void TfrmMain::BuildToolBars() {
  fMainBar = addToolBar(QStringLiteral("Main"));
  fMainBar->setObjectName(QStringLiteral("tbMain"));
  fMainBar->setMovable(false);
  fMainBar->setIconSize(QSize(16, 16));
  fMainBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  for (const char* name : {"acOpenArchive", "acNewArchive", "acImport", "acRepPhotos", "acShowPictures", "acFind",
                           "acSideBar", "acQuickStart"})
    fMainBar->addAction(fActions.value(QString::fromLatin1(name)));
  fContextBar = addToolBar(QStringLiteral("Context"));
  fContextBar->setObjectName(QStringLiteral("tbContext"));
  fContextBar->setMovable(false);
  fContextBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
}

// Brings the check marks in line with the settings and the screen mode; called again after
// anything that may change them, such as the startup options dialog.
void TfrmMain::UpdateChecks() {
  fActions.value(QStringLiteral("acUseTabbedWindows"))->setChecked(fSettings.UseDocking());
  fActions.value(QStringLiteral("acShowQuickStart"))->setChecked(fSettings.ArchiveState().QuickStart);
  fActions.value(QStringLiteral("acLastBatchFirst"))->setChecked(fSettings.Bool(TBoolSetting::ReverseBatch));
  fActions.value(QStringLiteral("acUse2Screens"))->setChecked(fScreenMode == 2);
}

// False before AttachContext as well as when the data module is not connected.
bool TfrmMain::ArchiveOpen() const {
  return fContext && fContext->Main().IsConnected();
}

void TfrmMain::EnableCommands() {
  // Every action is enabled as is, without consulting the command table.
  for (QAction* action : std::as_const(fActions)) action->setEnabled(true);
}

void TfrmMain::DisableCommands() {
  // Each command takes the state the command table gives for no open archive.
  for (const TCommand& command : TCommandTable::Commands())
    fActions.value(command.Name)->setEnabled(TCommandTable::Enabled(command, false));
}

// Unknown names are ignored, so is a disabled action; a name HandleCommand does not take becomes a
// later-version notice.
void TfrmMain::RunCommand(const QString& name) {
  const TCommand* command = TCommandTable::Find(name);
  if (!command) return;
  QAction* action = fActions.value(name);
  // Commands run by the program itself (start-up, dialogs) follow the same enabling rule.
  if (action && !action->isEnabled()) return;
  if (!HandleCommand(name)) LaterVersion(*command);
}

void TfrmMain::LaterVersion(const TCommand& command) {
  const QString text = TCommandTable::LaterVersionMessage(command);
  Log(QStringLiteral("TfrmMain.") + command.Name, QStringLiteral("-- ") + text);
  ShowStatus(text);
}

// The message fades after 10 seconds; fLastStatus keeps the text afterwards.
void TfrmMain::ShowStatus(const QString& text) {
  fLastStatus = text;
  statusBar()->showMessage(text, 10000);
}

// Returns false when the command has no implementation here, when its factory callback is empty,
// or when it needs an archive or context that is missing; RunCommand turns each of those into the
// later-version notice.
bool TfrmMain::HandleCommand(const QString& name) {
  auto is = [&name](const char* n) { return name == QLatin1String(n); };
  if (is("acOpenArchive")) {
    if (!fFactory.OpenArchive || !fContext) return false;
    OpenArchiveCommand();
  } else if (is("acNewArchive")) {
    if (!fFactory.NewArchive || !fContext) return false;
    NewArchiveCommand();
  } else if (is("acExit")) {
    close();
  } else if (is("acNewBatch") || is("acNewSeries") || is("acNewCategory") || is("acNewWebsite") ||
             is("acImageBrowserSettings") || is("acRawSettings") || is("acWatermarkSettings") ||
             is("acWebLayoutSettings") || is("acFileSettings") || is("acDragDropSettings") ||
             is("acPresentationSettings") || is("acRepairExifDates")) {
    // Picks the factory member by name; the last branch falls to RepairExifDates because the outer
    // condition already limits the names to these twelve.
    const auto& dialog = is("acNewBatch")               ? fFactory.NewBatch
                         : is("acNewSeries")            ? fFactory.NewSeries
                         : is("acNewCategory")          ? fFactory.NewCategory
                         : is("acNewWebsite")           ? fFactory.NewWebsite
                         : is("acImageBrowserSettings") ? fFactory.BrowserSettings
                         : is("acRawSettings")          ? fFactory.RawSettings
                         : is("acWatermarkSettings")    ? fFactory.WatermarkSettings
                         : is("acWebLayoutSettings")    ? fFactory.WebLayoutSettings
                         : is("acFileSettings")         ? fFactory.FileSettings
                         : is("acDragDropSettings")     ? fFactory.DragDropSettings
                         : is("acPresentationSettings") ? fFactory.PresentationSettings
                                                        : fFactory.RepairExifDates;
    if (!dialog || !fContext) return false;
    dialog(this, fContext->Catalogue());
    // New rows and repaired dates show in the open lists; settings reach the viewers when they reload.
    RefreshWindows();
  } else if (is("acImport") || is("acImportFromDisk")) {
    if (!fFactory.ImportFolder) return false;
    ImportFromDiskCommand();
  } else if (name.startsWith(QLatin1String("acTree"))) {
    // The list order is the side bar's group order, so "acTreeAlbums" selects group 1; an acTree
    // name missing from the list passes -1.
    static const QStringList groups = {QStringLiteral("acTreeMyArchive"), QStringLiteral("acTreeAlbums"),
                                       QStringLiteral("acTreeSeries"),    QStringLiteral("acTreeBatches"),
                                       QStringLiteral("acTreeLocations"), QStringLiteral("acTreeImageQuality"),
                                       QStringLiteral("acTreeKeywords")};
    ShowSideBar();
    if (fSideBar) fSideBar->SetActiveGroup(int(groups.indexOf(name)));
  } else if (is("acQuickStart")) {
    if (RunQuickStart) RunQuickStart(false);
    UpdateChecks();
    SetupArrangement();
  } else if (is("acOpenExplorerHere")) {
    OpenExplorerHere(AlbumFolder());
  } else if (is("acOpenCommandHere")) {
    OpenCommandHere(AlbumFolder());
  } else if (is("acVarnixOnline")) {
    vx_utils::OpenDocument(TfrmSplash::kWebsite);
  } else if (is("acUseTabbedWindows")) {
    fSettings.SetUseDocking(fActions.value(name)->isChecked());
    SaveSettings();
    SetupArrangement();
  } else if (is("acShowQuickStart")) {
    fSettings.ArchiveState().QuickStart = fActions.value(name)->isChecked();
    SaveSettings();
  } else if (is("acLastBatchFirst")) {
    fSettings.SetBool(TBoolSetting::ReverseBatch, fActions.value(name)->isChecked());
    SaveSettings();
  } else if (is("acCascade")) {
    // The cascade starts beside the side bar; without one an empty rectangle is passed.
    fCascade = TCascade::BesideSideBar(fSideBar ? fSideBar->frameGeometry() : QRect(),
                                       TScreenLayout::CascadeArea(Monitors(), fMonitorIndex, fScreenMode));
    for (QWidget* window : Windows())
      if (window && window->isWindow()) PlaceWindow(window);
  } else if (is("acMinimizeAll")) {
    for (QWidget* window : Windows())
      if (window && window->isWindow()) window->showMinimized();
  } else if (is("acSideBar")) {
    ShowSideBar();
  } else if (is("acUse2Screens")) {
    // Toggles between one and two screens.
    fScreenMode = fScreenMode == 1 ? 2 : 1;
    UpdateChecks();
    RefreshScreenSize();
  } else if (is("acSwapMonitor")) {
    // Swapping returns to one screen and moves between monitor indexes 0 and 1.
    fScreenMode = 1;
    fMonitorIndex = fMonitorIndex == 0 ? 1 : 0;
    UpdateChecks();
    RefreshScreenSize();
  } else if (is("acShowPictures") || is("acAlbumPictures") || is("acSeriesPictures") || is("acBatchPictures")) {
    if (!fFactory.FotoViewer || !ArchiveOpen()) return false;
    if (is("acShowPictures")) {
      OpenViewer();
    } else if (is("acAlbumPictures")) {
      // The working album, else the album selected in the tree.
      int album = fAlbum && fAlbum->IsSet() ? fAlbum->Id() : -1;
      if (album < 0 && fAlbumTree && fAlbumTree->SelectedKind() == TfrmAlbumTree::kAlbum)
        album = fAlbumTree->SelectedKey().toInt();
      // The tree's selection follows the album that is shown, whichever way it was found.
      if (album >= 0 && fAlbumTree) fAlbumTree->SelectAlbum(album);
      if (album >= 0)
        ShowAlbumInViewer(album);
      else
        OpenViewer(QStringLiteral("Album"));
    } else if (is("acSeriesPictures")) {
      OpenViewer(QStringLiteral("Series"),
                 NewestId([this] { return fContext->Catalogue().Reportage().NewestSeriesId(); }));
    } else {
      OpenViewer(QStringLiteral("Year/Batch"),
                 NewestId([this] { return fContext->Catalogue().Film().NewestBatchId(); }));
    }
  } else if (is("acRepPhotos") || is("acRepBatches") || is("acRepSeries") || is("acRepAlbums") || is("acRepWebsites") ||
             is("acRepDocuments")) {
    if (!fFactory.DataBrowser || !ArchiveOpen()) return false;
    // The last branch covers "acRepDocuments", the only name left by the outer condition.
    const TBrowserType type = is("acRepPhotos")     ? TBrowserType::Fotos
                              : is("acRepBatches")  ? TBrowserType::Films
                              : is("acRepSeries")   ? TBrowserType::Series
                              : is("acRepAlbums")   ? TBrowserType::Albums
                              : is("acRepWebsites") ? TBrowserType::Websites
                                                    : TBrowserType::Documents;
    OpenBrowser(type);
  } else if (is("acExport") || is("acExportHtml") || is("acExportXml")) {
    // Both export factories must exist, even when only one of them is used.
    if (!fFactory.ExportWizard || !fFactory.ExportXmlWizard || !ArchiveOpen()) return false;
    if (is("acExportXml"))
      OpenExportXmlWizard();
    else
      OpenExportWizard(is("acExport") ? TExportKind::General : TExportKind::Web);
  } else if (is("acBackup") || is("acRestore") || is("acResetBackup") || is("acRepairWizard")) {
    const auto& make = is("acBackup")        ? fFactory.BackupWizard
                       : is("acRestore")     ? fFactory.RestoreWizard
                       : is("acResetBackup") ? fFactory.ResetBackupWizard
                                             : fFactory.RepairWizard;
    if (!make || !ArchiveOpen()) return false;
    // The lambda stores the made window in made, so once ShowWizard returns the dialog can be
    // connected; a window that is not a QDialog, or none, gets no connection.
    QWidget* made = nullptr;
    ShowWizard(QStringLiteral("TfrmMain.") + name, [&] { return made = make(this, fContext->Main()); });
    // Restored paths, new thumbnails and marks show in the open lists once the wizard is closed.
    if (auto* dialog = qobject_cast<QDialog*>(made))
      connect(dialog, &QDialog::finished, this, [this] { RefreshWindows(); });
  } else if (is("acAlbumExportHtml") || is("acAlbumExportDisk") || is("acAlbumExportXml")) {
    if (!fFactory.ExportWizard || !ArchiveOpen()) return false;
    // With the Albums tree's selection: an album, a category, or nothing chosen.
    const int kind = fAlbumTree ? fAlbumTree->SelectedKind() : int(TfrmAlbumTree::kNone);
    // Nothing selected gives id -1 along with the kNone kind.
    const int id = kind == TfrmAlbumTree::kNone ? -1 : fAlbumTree->SelectedKey().toInt();
    ExportCommand(is("acAlbumExportHtml")   ? QStringLiteral("Export to HTML")
                  : is("acAlbumExportDisk") ? QStringLiteral("Export to Disk")
                                            : QStringLiteral("Export to XML"),
                  kind, id);
  } else if (AlbumCommand(name)) {
  } else if (is("acAbout")) {
    AboutBox();
  } else if (is("acContactSupport")) {
    vx_utils::OpenDocument(
        QStringLiteral("mailto:%1?subject=Quillora%204%20%2").arg(TErrorHandler::kSupportAddress, VersionText(4)));
  } else {
    return false;
  }
  return true;
}

void TfrmMain::OpenArchiveCommand() {
  // An empty answer means the dialog was left without a choice, and nothing changes.
  const TArchiveObj* entry = fFactory.OpenArchive(this, fContext->Main());
  if (!entry) return;
  fSettings.ArchiveList().SetCurrent(entry);
  // Saved before the archive opens, so the chosen archive stays stored even if opening throws.
  SaveSettings();
  fContext->Main().OpenCurrentArchive();
  // A working album belongs to the archive it came from.
  fAlbum->Clear();
  fSettings.SetCurrentAlbum(-1);
  if (fSideBar) fSideBar->UpdateAlbumLabel();
  // The tree is rebuilt for the archive now open.
  CreateAlbumTree();
}

void TfrmMain::NewArchiveCommand() {
  // A new archive gets the same reset as an opened one: no working album and a fresh tree.
  if (!fFactory.NewArchive(this, fContext->Main())) return;
  if (fAlbum) fAlbum->Clear();
  fSettings.SetCurrentAlbum(-1);
  if (fSideBar) fSideBar->UpdateAlbumLabel();
  CreateAlbumTree();
}

void TfrmMain::ImportFromDiskCommand() {
  const QString folder =
      QFileDialog::getExistingDirectory(this, QStringLiteral("Select directory"), fSettings.ArchiveState().ImportDir);
  // A cancelled folder dialog gives an empty string, and nothing is imported.
  if (!folder.isEmpty()) ImportFolder(folder);
}

void TfrmMain::ImportFolder(const QString& folder) {
  // Checked at each call, because start-up, the dialog and dropped folders reach this method as
  // well as the import command.
  if (!ArchiveOpen() || !fContext) {
    ShowStatus(QStringLiteral("Open an archive before importing %1.").arg(folder));
    return;
  }
  if (!fFactory.ImportFolder) {
    ShowStatus(QStringLiteral("Import of %1 comes in a later version.").arg(QDir::toNativeSeparators(folder)));
    return;
  }
  Log(QStringLiteral("TfrmMain.ImportFolder"), folder);
  // The default viewer shows each photo as it is catalogued.
  TfrmFotoViewer* viewer = DefaultViewer();
  if (viewer) {
    viewer->show();
    viewer->raise();
  }
  // An empty answer means the import finished; the viewer may be null, and the import then runs
  // without one.
  const QString error = fFactory.ImportFolder(this, fContext->Catalogue(), folder, viewer);
  if (!error.isEmpty()) {
    Log(QStringLiteral("TfrmMain.ImportFolder"), QStringLiteral("Error: ") + error);
    fPrompts.Message(this, QStringLiteral("Import of %1 stopped: %2").arg(QDir::toNativeSeparators(folder), error));
  }
  // New batches: the batch browsers and trees reload.
  RefreshWindows();
}

void TfrmMain::AboutBox() {
  QMessageBox::about(this, QStringLiteral("About Quillora 4"),
                     QStringLiteral("Quillora 4\nVersion %1\n\n%2").arg(VersionText(4), TfrmSplash::kWebsite));
}

// A failed write is logged rather than thrown, so the command that changed the setting still
// completes.
void TfrmMain::SaveSettings() {
  try {
    fSettings.Save();
  } catch (const std::exception& e) {
    Log(QStringLiteral("TfrmMain.SaveSettings"), QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
  }
}

// ---- start-up -----------------------------------------------------------------------------------

void TfrmMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Only the first showing queues the start-up; showing again after minimizing does nothing.
  if (!fShowQueued) {
    fShowQueued = true;
    // After the showing itself: the steps open modal dialogs.
    QMetaObject::invokeMethod(this, &TfrmMain::FormShow, Qt::QueuedConnection);
  }
}

void TfrmMain::FormShow() {
  // Guards against a second call if the queued call was ever made twice.
  if (fShown) return;
  fShown = true;
  const QString where = TStartup::kWhere;
  Log(where, QStringLiteral("start"));
  try {
    // Swapping monitors and using two screens only make sense with more than one screen.
    const bool twoMonitors = QGuiApplication::screens().size() > 1;
    fActions.value(QStringLiteral("acSwapMonitor"))->setVisible(twoMonitors);
    fActions.value(QStringLiteral("acUse2Screens"))->setVisible(twoMonitors);

    CreateSideBar();
    // The Albums, Series and Batches trees and the "My Archive" panel join the side bar with their
    // windows; until then their groups hold placeholders.
    if (fSettings.UseDocking() && !fTabbedNoted) {
      fTabbedNoted = true;
      Log(where, QStringLiteral("-- tabbed windows come in a later version; free windows are used"));
    }

    // Without a context the archive steps and panels are skipped; windows may still be restored
    // below.
    if (fContext) {
      TStartupSteps steps;
      steps.RunOpenArchive = [this] { RunCommand(QStringLiteral("acOpenArchive")); };
      // The import and the dialog come once the strip, the side bar and its panels are in place and
      // the previous windows are open, so that no dialog sits over a window still being built.
      steps.RunImport = [this](const QString& folder) { fAfterShow = [this, folder] { ImportFolder(folder); }; };
      steps.ShowQuickStart = [this] {
        fAfterShow = [this] {
          if (RunQuickStart) RunQuickStart(true);
        };
      };
      // The tree is built once the archive is open, so the import of -i already finds it.
      steps.SelectAlbum = [this](int id) {
        CreateAlbumTree();
        return SelectWorkingAlbum(id);
      };
      // The answer is not used; ArchiveOpen is asked again below where it matters.
      TStartup::OpenArchive(fOptions, fSettings, fContext->Main(), steps);
      // The session may have ended while a start-up dialog was open.
      if (fClosed) return;
      // Called again so the tree exists even when the start-up steps never selected an album.
      CreateAlbumTree();

      for (const auto& [group, make] : {std::pair{TfrmSideBar::gLocations, fFactory.Locations},
                                        std::pair{TfrmSideBar::gImageQuality, fFactory.Kwaliteit},
                                        std::pair{TfrmSideBar::gKeywords, fFactory.Keywords}}) {
        // A panel is added only when its factory exists and makes one; the others keep their
        // placeholders.
        if (!make) continue;
        QWidget* panel = make(fSideBar, fContext->Catalogue());
        if (!panel) continue;
        fSideBar->SetPanel(group, panel);
        TWorkWindow description;
        description.Kind = TWindowKind::SelectionPanel;
        description.RefreshKind = TRefreshKind::SelectionPanel;
        // Registered as a work window, so RefreshWindows reloads it by calling its Refresh slot by
        // name.
        description.Reload = [panel] { QMetaObject::invokeMethod(panel, "Refresh"); };
        fWorkWindows.insert(panel, description);
        // A panel that changed photos tells the others through its DataChanged(QString) signal.
        if (panel->metaObject()->indexOfSignal("DataChanged(QString)") >= 0)
          connect(panel, SIGNAL(DataChanged(QString)), this, SLOT(PanelDataChanged(QString)));
      }
    }

    if (fSettings.ArchiveState().ShowPreviousWindows) RestoreWindows();

    // Commands stay in their closed-archive state when no archive opened.
    if (ArchiveOpen()) EnableCommands();
    SetupArrangement();
    fSideBar->show();
    UpdateChecks();

    // Only now may the strip and side bar be placed on the chosen monitor.
    fSuppressScreenRefresh = false;
    RefreshScreenSize();
    fRefreshTimer.start();
  } catch (const std::exception& e) {
    Log(where, QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
    throw;
  }
  Log(where, QStringLiteral("ready"));
  if (fAfterShow) {
    // From the event loop, once the windows above have painted.
    QMetaObject::invokeMethod(
        this,
        [this] {
          // Taken out before it runs, so the step runs at most once; it is skipped when the window
          // closed in between.
          const std::function<void()> step = std::exchange(fAfterShow, {});
          if (!fClosed && step) step();
        },
        Qt::QueuedConnection);
  }
}

void TfrmMain::CreateSideBar() {
  // The side bar is made only once; a later call keeps the existing one.
  if (fSideBar) return;
  fSideBar = new TfrmSideBar(fSettings.SideBarState(), this);
  fSideBar->SetWorkingAlbum(fAlbum.get());
  fSideBar->addAction(fActions.value(QStringLiteral("acSideBar")));
  connect(fSideBar, &TfrmSideBar::FilesDropped, this, &TfrmMain::ImportDropped);
  // A changed working album reloads the windows that show albums, with the side bar passed as the
  // source.
  connect(fSideBar, &TfrmSideBar::AlbumChanged, this, [this] { RefreshWindows(QStringLiteral("TAlbum"), fSideBar); });
  connect(fSideBar, &TfrmSideBar::AlbumDropFailed, this, &TfrmMain::ShowStatus);
  connect(fSideBar, &TfrmSideBar::AlbumLabelClicked, this, [this] {
    // Clicking the label shows the album's pictures only while a working album is set.
    if (!fAlbum || !fAlbum->IsSet()) return;
    RunCommand(QStringLiteral("acAlbumPictures"));
  });
  FitSideBar();
}

void TfrmMain::FitSideBar() {
  if (!fSideBar) return;
  // Without any screen the side bar keeps its place.
  const QList<TMonitor> monitors = Monitors();
  if (monitors.isEmpty()) return;
  const int index = TScreenLayout::UsableMonitor(monitors, fMonitorIndex);
  QRect strip = TScreenLayout::Strip(monitors, index);
  // Where a window manager placed the strip elsewhere (or framed it), the side bar follows the real one.
  if (isVisible()) strip = frameGeometry();
  const TSideBarState& state = fSettings.SideBarState();
  // A visible side bar keeps its current size; a hidden one starts from the stored state.
  const QRect current =
      fSideBar->isVisible() ? fSideBar->geometry() : QRect(state.Left, state.Top, state.Width, state.Height);
  const QMargins frame = FrameMargins(fSideBar);
  // The left edge stays when it lies inside the strip and moves to the strip's left otherwise:
  // with a strip at x 0 and width 1920, a side bar at 2000 goes to 0, while one at 300 with a left
  // frame of 4 stays at 296.
  const QRect wanted = TScreenLayout::SideBar(
      strip, monitors[index].WorkArea,
      current.x() < strip.x() || current.x() >= strip.x() + strip.width() ? strip.x() : current.x() - frame.left(),
      current.width(), current.height(), frame);
  fSideBar->setGeometry(wanted);
  // The cascade is recomputed beside the side bar's new frame.
  fCascade =
      TCascade::BesideSideBar(fSideBar->frameGeometry(), TScreenLayout::CascadeArea(monitors, index, fScreenMode));
}

void TfrmMain::SetupArrangement() {
  // Cascade and Minimize all stay while windows are free; they go only when the tabbed host holds
  // the windows, and that host does not exist yet, whatever "useDocking" says.
  const bool tabbed = false;
  fActions.value(QStringLiteral("acCascade"))->setVisible(!tabbed);
  fActions.value(QStringLiteral("acMinimizeAll"))->setVisible(!tabbed);
}

// Does nothing until FormShow has finished; afterwards the strip is placed and the side bar fitted
// after it.
void TfrmMain::RefreshScreenSize() {
  if (fSuppressScreenRefresh) return;
  const QList<TMonitor> monitors = Monitors();
  if (monitors.isEmpty()) return;
  const int index = TScreenLayout::UsableMonitor(monitors, fMonitorIndex);
  const QRect strip = TScreenLayout::Strip(monitors, index);
  Log(QStringLiteral("TfrmMain.RefreshScreenSize"), QStringLiteral("-- screenindex  : %1").arg(index));
  Log(QStringLiteral("TfrmMain.RefreshScreenSize"), QStringLiteral("-- monitor.width: %1").arg(strip.width()));
  Log(QStringLiteral("TfrmMain.RefreshScreenSize"), QStringLiteral("-- monitor.left : %1").arg(strip.x()));
  PlaceStrip();
  FitSideBar();
}

void TfrmMain::PlaceStrip() {
  const QList<TMonitor> monitors = Monitors();
  if (monitors.isEmpty()) return;
  const QRect strip = TScreenLayout::Strip(monitors, TScreenLayout::UsableMonitor(monitors, fMonitorIndex));
  // Requests only: a window manager may place and size the window otherwise, and that is accepted.
  setFixedHeight(TScreenLayout::kStripHeight);
  // The strip's frame starts at the monitor's corner; its client is as wide as the frame allows.
  const QMargins frame = FrameMargins(this);
  // With a strip 1920 wide and frame margins of 1 on each side, the client is asked for 1918.
  resize(strip.width() - frame.left() - frame.right(), TScreenLayout::kStripHeight);
  move(strip.topLeft());
}

void TfrmMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // While suppressed, resizes during construction are left alone.
  if (!fSuppressScreenRefresh) FitSideBar();
}

void TfrmMain::ShowSideBar() {
  if (!fSideBar) return;
  fSideBar->show();
  fSideBar->raise();
}

// The label is updated whether or not the selection took, so it shows the album's real state; the
// tree follows only a successful selection.
bool TfrmMain::SelectWorkingAlbum(int albumId) {
  if (!fAlbum) return false;
  const bool selected = fAlbum->Select(albumId);
  if (fSideBar) fSideBar->UpdateAlbumLabel();
  if (selected && fAlbumTree) fAlbumTree->SelectAlbum(albumId);
  return selected;
}

QString TfrmMain::AlbumFolder() const {
  // Empty when there is no working album object; FolderToOpen then reports that nothing can be
  // opened.
  return fAlbum ? fAlbum->LocalPath(fSettings.Text(TTextSetting::AlbumLocalDir)) : QString();
}

// ---- shutdown -----------------------------------------------------------------------------------

void TfrmMain::closeEvent(QCloseEvent* event) {
  // A wizard still running is told to stop: it ends its current item and closes once its run returned.
  for (TfrmWizard* wizard : findChildren<TfrmWizard*>())
    if (wizard->Model().IsRunning()) wizard->close();
  // The settings and window list are stored before the base class closes the window, and Closed is
  // sent last.
  FormClose();
  QMainWindow::closeEvent(event);
  emit Closed();
}

void TfrmMain::FormClose() {
  // Runs at most once, whether from closeEvent or from the destructor.
  if (fClosed) return;
  fClosed = true;
  // Each step is logged and its errors caught, so a failing step does not stop the ones after it.
  auto step = [](const QString& name, const std::function<void()>& work) {
    Log(kClose, name);
    try {
      work();
    } catch (const std::exception& e) {
      Log(kClose, QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
    }
  };
  // The timer stops first, so no refresh runs while the settings are being stored.
  step(QStringLiteral("stop timers"), [this] { fRefreshTimer.stop(); });
  step(QStringLiteral("store currentAlbum"), [this] {
    // The working album's id, or -1 without one, is written and saved at once.
    fSettings.SetCurrentAlbum(fAlbum && fAlbum->IsSet() ? fAlbum->Id() : -1);
    fSettings.Save();
  });
  step(QStringLiteral("clear Drop files"), [] {});
  step(QStringLiteral("unbind forms"), [this] {
    QList<TFormRecord> records;
    // Records follow the window list's order; a window without a Record function, or whose Record
    // gives nothing, is left out.
    for (int i = 0; i < fWindowList.Count(); ++i) {
      const TWindowEntry& entry = fWindowList.At(i);
      const auto it = fWorkWindows.constFind(entry.Window);
      if (it == fWorkWindows.cend() || !it->Record) continue;
      if (const std::optional<TFormRecord> record = it->Record()) records << *record;
    }
    // This session's windows replace the saved list; a session that opened no browse window (the
    // side bar's trees are always there) leaves it as it was, for a later start.
    const bool browsed = std::any_of(records.cbegin(), records.cend(),
                                     [](const TFormRecord& r) { return r.Kind == TFormRecord::TKind::Browse; });
    if (browsed) {
      fSettings.FormList().Clear();
      for (const TFormRecord& record : records) {
        fSettings.FormList().Record(record);
        Log(kClose, QStringLiteral("unbind form:") + record.ClassName);
      }
    }
    // Saved even when the stored list was left unchanged.
    fSettings.Save();
  });
  step(QStringLiteral("close help"), [] {});
  step(QStringLiteral("end"), [] {});
}

// ---- context commands ---------------------------------------------------------------------------

QList<TPopupEntry> TfrmMain::EntriesOf(const QMenu& popup) {
  // A popup's actions become plain entries; an action whose data is not a number is tagged as
  // shown everywhere.
  QList<TPopupEntry> entries;
  for (QAction* action : popup.actions()) {
    TPopupEntry entry;
    entry.Command = ActionKey(action);
    entry.Caption = TCommandTable::PlainCaption(action->text());
    entry.Separator = action->isSeparator();
    bool ok = false;
    const int tag = action->data().toInt(&ok);
    entry.Tag = ok ? tag : TPopupEntry::kEverywhere;
    entries << entry;
  }
  return entries;
}

void TfrmMain::FillContextToolBar(const QMenu& popup, int tag, TFillMode mode) {
  // ToolBarEntries chooses from the popup's entries, and the keys lead back to the popup's own
  // actions.
  fContextBar->clear();
  QHash<QString, QAction*> byKey;
  for (QAction* action : popup.actions()) byKey.insert(ActionKey(action), action);
  for (const TPopupEntry& entry : ToolBarEntries(EntriesOf(popup), tag, mode))
    fContextBar->addAction(byKey.value(entry.Command));
}

void TfrmMain::FillMenu(QMenu* menu, QAction* entry, const QMenu& popup, int tag, const QString& caption) {
  // An empty caption hides the menu entry and leaves the menu empty.
  menu->clear();
  entry->setText(caption);
  entry->setVisible(!caption.isEmpty());
  if (caption.isEmpty()) return;
  QHash<QString, QAction*> byKey;
  for (QAction* action : popup.actions()) byKey.insert(ActionKey(action), action);
  for (const TPopupEntry& item : MenuEntries(EntriesOf(popup), tag)) {
    if (item.Separator)
      menu->addSeparator();
    else
      menu->addAction(byKey.value(item.Command));
  }
}

void TfrmMain::FillTreeMenu(const QMenu& popup, int tag, const QString& caption) {
  FillMenu(fTreeMenu, fTreeMenuEntry, popup, tag, caption);
}

void TfrmMain::FillBrowseMenu(const QMenu& popup, int tag, const QString& caption) {
  FillMenu(fBrowseMenu, fBrowseMenuEntry, popup, tag, caption);
}

void TfrmMain::MergeBrowseMenu(const void* window) {
  // A window with no context actions, or one not registered, leaves the browse entry as it is.
  const TWorkWindow description = fWorkWindows.value(window);
  if (!description.ContextActions) return;  // a tree or panel: the browse entry stays as it is
  // One merged popup is made on first use and refilled for each activated window.
  if (!fMergedPopup) fMergedPopup = new QMenu(this);
  fMergedPopup->clear();
  fMergedPopup->addActions(description.ContextActions());
  FillBrowseMenu(*fMergedPopup, 0, description.MenuName);
}

// ---- folders and dropped files ------------------------------------------------------------------

QString TfrmMain::FolderToOpen(const QString& folder) {
  // A blank folder is reported in the status bar instead of being resolved; an empty result means
  // nothing is opened.
  if (folder.trimmed().isEmpty()) {
    ShowStatus(QStringLiteral("No folder to open: there is no working album."));
    return {};
  }
  // Resolve may ask the user a yes, no or cancel question and also gets the program folder; an
  // empty answer means nothing to open.
  return TFolderOpener::Resolve(
      folder, [this](const QString& q) { return fPrompts.YesNoCancel(this, q); }, ProgramFolder());
}

void TfrmMain::OpenExplorerHere(const QString& folder) {
  const QString target = FolderToOpen(folder);
  if (target.isEmpty()) return;
  // An empty function member is reported the same way as a failed one.
  if (!ExploreFolder || !ExploreFolder(target))
    ShowStatus(QStringLiteral("The folder %1 could not be shown.").arg(target));
}

void TfrmMain::OpenCommandHere(const QString& folder) {
  const QString target = FolderToOpen(folder);
  if (target.isEmpty()) return;
  // As with the explorer, a missing terminal function counts as a failure.
  if (!OpenTerminal || !OpenTerminal(target))
    ShowStatus(QStringLiteral("No terminal could be started in %1.").arg(target));
}

void TfrmMain::ImportDropped(const QStringList& paths) {
  // The dropped paths are sorted into skipped paths, folders and single files.
  const TDroppedFiles dropped = TDroppedFiles::Sort(paths);
  for (const QString& skipped : dropped.Skipped)
    Log(QStringLiteral("TfrmMain.DropFiles"), QStringLiteral("-- left out: ") + skipped);
  // Each folder goes through ImportFolder, which itself checks that an archive is open.
  for (const QString& folder : dropped.Folders) ImportFolder(folder);
  // Single files go through the import wizard, which comes later; folders are imported above.
  if (!dropped.Files.isEmpty())
    ShowStatus(QStringLiteral("Importing single files (%1) comes in a later version.").arg(dropped.Files.size()));
}

void TfrmMain::dragEnterEvent(QDragEnterEvent* event) {
  // A drag with Ctrl held, or without local paths, is refused.
  if (!(event->modifiers() & Qt::ControlModifier) && !TDroppedFiles::LocalPaths(event->mimeData()).isEmpty())
    event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent* event) {
  const QStringList paths = TDroppedFiles::LocalPaths(event->mimeData());
  // The same rule is checked again on the drop itself.
  if (paths.isEmpty() || (event->modifiers() & Qt::ControlModifier)) return;
  event->acceptProposedAction();
  ImportDropped(paths);
}

// ---- application-wide keys ----------------------------------------------------------------------

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
  // A registered work window that becomes active brings its context actions into the browse menu.
  if (event->type() == QEvent::WindowActivate && watched->isWidgetType() && fWorkWindows.contains(watched))
    MergeBrowseMenu(watched);
  if (event->type() == QEvent::Show && watched->isWidgetType()) {
    auto* window = static_cast<QWidget*>(watched);
    // Once the window manager has framed a window (its frame is known a moment after showing), the
    // whole frame, title bar included, is brought onto the screen.
    const Qt::WindowType type = window->windowType();
    if (window->isWindow() && (type == Qt::Window || type == Qt::Dialog)) {
      // The guard turns null when the window is deleted, so the timers below skip windows that are
      // gone.
      const QPointer<QWidget> shown(window);
      // A busy machine frames late: the later tries catch what the early ones could not see. (Following
      // every move instead would chase a platform that does not take the size asked.)
      for (const int delay : {150, 600, 2000, 5000})
        QTimer::singleShot(delay, this, [this, shown] {
          if (shown && shown->isVisible() && !shown->isMaximized() && !shown->isFullScreen()) KeepOnScreen(shown);
        });
    }
  }
  // Events other than key presses on widgets go on to the base filter unchanged.
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return QMainWindow::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  // A key with Ctrl, Alt or Shift is never taken here.
  if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) return false;
  switch (key->key()) {
    // Moves to the next window in the list; the key is consumed.
    case Qt::Key_F6:
      ActivateNextWindow();
      return true;
    case Qt::Key_F8: {
      // For the photo viewer; other windows do not take it.
      if (fForwardingKey) return false;
      const int index = fWindowList.IndexOf(QApplication::activeWindow());
      if (index >= 0 && fWindowList.At(index).Kind == TWindowKind::ImageWindow) {
        fForwardingKey = true;
        QKeyEvent copy(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
        QCoreApplication::sendEvent(QApplication::activeWindow(), &copy);
        fForwardingKey = false;
      }
      // F8 is consumed whatever the active window is, so only a viewer ever gets it.
      return true;
    }
    // Brings the strip back from minimized or hidden, in front and active.
    case Qt::Key_F10:
      showNormal();
      raise();
      activateWindow();
      return true;
    // F11 cycles: a hidden side bar is shown with focus on the panel of its active group (group 0
    // when none is active); an active side bar hands over to the first data browser in window
    // order; any other window hands over to the side bar.
    case Qt::Key_F11: {
      if (!fSideBar) return true;
      if (!fSideBar->isVisible()) {
        fSideBar->show();
        fSideBar->activateWindow();
        if (QWidget* panel = fSideBar->Panel(qMax(0, fSideBar->ActiveGroup()))) panel->setFocus();
        return true;
      }
      if (QApplication::activeWindow() == fSideBar) {
        for (QWidget* window : Windows())
          if (fWorkWindows.value(window).Kind == TWindowKind::DataBrowser) {
            window->activateWindow();
            break;
          }
      } else {
        fSideBar->activateWindow();
      }
      return true;
    }
    default:
      // Other keys pass on to their windows.
      return false;
  }
}
