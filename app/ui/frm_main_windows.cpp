// The main window's work windows: the list of open windows, placing them on screen, opening the
// browsers, trees, viewers and image windows, and restoring them at start.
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

// ---- window list --------------------------------------------------------------------------------

QList<QWidget*> TfrmMain::Windows() const {
  QList<QWidget*> windows;
  for (int i = 0; i < fWindowList.Count(); ++i)
    windows << static_cast<QWidget*>(const_cast<void*>(fWindowList.At(i).Window));
  return windows;
}

// A null window is ignored. The window's address is the key in both fWindowList and fWorkWindows,
// so a later notice, refresh or exit record finds its description through the same pointer.
void TfrmMain::RegisterWindow(QWidget* window, const TWorkWindow& description, bool place) {
  if (!window) return;
  fWindowList.Register(window, window->windowTitle(), description.Kind);
  fWorkWindows.insert(window, description);
  // Deleting the window, for example through WA_DeleteOnClose when it is closed, takes it out of
  // both lists; the lambda uses only the captured address, never the object being destroyed.
  connect(window, &QObject::destroyed, this, [this, window] { UnregisterWindow(window); });
  // A caption change updates the list entry and rebuilds the view so that its row shows the new
  // title.
  connect(window, &QWidget::windowTitleChanged, this, [this, window](const QString& title) {
    fWindowList.SetCaption(window, title);
    UpdateWindowListView();
  });
  // Only top-level windows go into the cascade; side bar panels are registered with place false
  // and stay where the side bar puts them.
  if (place && window->isWindow()) PlaceWindow(window);
  UpdateWindowListView();
}

// Margins are the distances between the frame rectangle and the client rectangle on each side: a
// frame from (92,70) to (1007,607) around a client from (100,100) to (999,599) gives left 8, top
// 30, right 8, bottom 8.
QMargins TfrmMain::FrameMargins(const QWidget* window) const {
  // Known once the window manager has framed a window; until then the main window's frame is the
  // best guess (all decorations of one desktop look alike).
  const auto of = [](const QWidget* w) {
    const QRect frame = w->frameGeometry(), client = w->geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
  };
  // The window's own frame is used only once it is visible and framed (the two geometries differ);
  // otherwise the main window's frame if it is shown, else zero margins.
  if (window && window->isVisible() && window->frameGeometry() != window->geometry()) return of(window);
  return isVisible() ? of(this) : QMargins();
}

// The whole frame, title bar included, is fitted into the work area of the screen that WorkAreaOf
// picks for it; a frame that already fits is left alone.
void TfrmMain::KeepOnScreen(QWidget* window) {
  const QRect frame = window->frameGeometry();
  const QRect fitted = TScreenLayout::FitWithin(frame, TScreenLayout::WorkAreaOf(Monitors(), frame));
  if (fitted == frame) return;
  // resize() sets the client size, so the client shrinks by exactly what the frame lost: a
  // 1000x700 frame fitted to 1000x650 takes 50 pixels off the client height.
  if (fitted.size() != frame.size()) window->resize(window->size() - (frame.size() - fitted.size()));
  window->move(fitted.topLeft());
}

// The cascade hands out the top left corner for the outer size (client plus frame): a 900x500
// client with margins (8,30,8,8) asks for 916x538.
void TfrmMain::PlaceWindow(QWidget* window) {
  const QMargins frame = FrameMargins(window);
  const QSize outer = window->size().grownBy(frame);
  const QPoint at = fCascade.Take(outer);
  const QRect area = TScreenLayout::WorkAreaOf(Monitors(), QRect(at, outer));
  const QRect placed = TScreenLayout::FitWithin(QRect(at, outer), area);
  // When the fitted rectangle is smaller than asked for, the client is shrunk by the frame margins
  // so that the frame, not the client, matches the fitted size.
  if (placed.size() != outer) window->resize(placed.size().shrunkBy(frame));
  // move() places the frame's top left corner: the title bar stays on the screen.
  window->move(placed.topLeft());
}

// The index is read before the entry is removed, and fCurrentWindow is shifted down when the
// removed entry sat at or before it: with current 2, removing entry 0 gives 1, and removing entry
// 2 itself gives 1 (the previous entry); removing the current entry 0 gives -1. An unlisted window
// changes nothing.
void TfrmMain::UnregisterWindow(QWidget* window) {
  const int index = fWindowList.IndexOf(window);
  fWindowList.Unregister(window);
  fWorkWindows.remove(window);
  if (index >= 0 && fCurrentWindow >= index) --fCurrentWindow;
  UpdateWindowListView();
}

void TfrmMain::UpdateWindowListView() {
  // The view is rebuilt from scratch, so row i always matches fWindowList index i, which
  // ActivateNextWindow and SelectActiveInList rely on.
  fWindowListView->clear();
  for (int i = 0; i < fWindowList.Count(); ++i) {
    const TWindowEntry& entry = fWindowList.At(i);
    QStyle::StandardPixmap icon = QStyle::SP_FileIcon;
    switch (entry.Kind) {
      case TWindowKind::DataBrowser:
        icon = QStyle::SP_FileDialogDetailedView;
        break;
      case TWindowKind::ImageBrowser:
        icon = QStyle::SP_FileDialogContentsView;
        break;
      case TWindowKind::Tree:
      case TWindowKind::SelectionPanel:
        icon = QStyle::SP_DirIcon;
        break;
      case TWindowKind::ImageWindow:
        icon = QStyle::SP_DesktopIcon;
        break;
      case TWindowKind::Other:
        break;
    }
    fWindowListView->addItem(new QListWidgetItem(style()->standardIcon(icon), entry.Caption));
  }
  // The current row is set again only while the stored index is still inside the list.
  if (fCurrentWindow >= 0 && fCurrentWindow < fWindowList.Count()) fWindowListView->setCurrentRow(fCurrentWindow);
}

void TfrmMain::SelectActiveInList() {
  // An active window that is not in the list leaves the current entry as it was.
  const int index = fWindowList.IndexOf(QApplication::activeWindow());
  if (index < 0) return;
  fCurrentWindow = index;
  fWindowListView->setCurrentRow(index);
}

void TfrmMain::ActivateNextWindow() {
  const int active = fWindowList.IndexOf(QApplication::activeWindow());
  // Counting starts at the active window when it is listed, otherwise at the last remembered
  // entry; a negative answer from Next leaves everything unchanged.
  const int next = fWindowList.Next(active >= 0 ? active : fCurrentWindow);
  if (next < 0) return;
  fCurrentWindow = next;
  fWindowListView->setCurrentRow(next);
  QWidget* window = Windows().value(next);
  // show() comes first because the chosen window may be hidden; raise and activate then bring it
  // forward.
  window->show();
  window->raise();
  window->activateWindow();
}

void TfrmMain::PanelDataChanged(const QString& entityClass) {
  // sender() passes the emitting panel on, so RefreshTargets can tell it apart from the windows it
  // chooses to reload.
  RefreshWindows(entityClass, sender());
}

void TfrmMain::RefreshWindows(const QString& entityClass, const void* sender) {
  // A snapshot of every registered window's refresh kind and shown classes; RefreshTargets decides
  // from it, the entity class and the sender which windows reload.
  std::vector<TRefreshTarget> targets;
  for (auto it = fWorkWindows.cbegin(); it != fWorkWindows.cend(); ++it)
    targets.push_back({it.key(), it->RefreshKind, it->ShownClasses});
  for (const void* window : RefreshTargets(targets, entityClass, sender)) {
    // Each target comes from fWorkWindows' own keys; a window registered without Reload (wizards,
    // image windows) is skipped.
    const TWorkWindow& description = fWorkWindows[window];
    if (description.Reload) description.Reload();
  }
  // The working album is reloaded and its label updated after any change notice, except when the
  // side bar itself sent it.
  if (fAlbum && sender != fSideBar) {
    fAlbum->Reload();
    if (fSideBar) fSideBar->UpdateAlbumLabel();
  }
}

// ---- work windows -------------------------------------------------------------------------------

TfrmDataBrowser* TfrmMain::OpenBrowser(TBrowserType type) {
  // Answers nullptr without a browser factory, without an open archive, or when the factory makes
  // none.
  if (!fFactory.DataBrowser || !ArchiveOpen()) return nullptr;
  TfrmDataBrowser* browser = fFactory.DataBrowser(this, fContext->Catalogue(), type);
  if (!browser) return nullptr;
  // The browser keeps the main window as parent but becomes a top-level window; WA_DeleteOnClose
  // deletes it on close, which unregisters it through the destroyed connection.
  browser->setWindowFlag(Qt::Window);
  browser->setAttribute(Qt::WA_DeleteOnClose);
  connect(browser, &TfrmDataBrowser::EntitiesChanged, this,
          [this, browser](const QString& entityClass) { RefreshWindows(entityClass, browser); });
  connect(browser, &TfrmDataBrowser::AddToAlbumRequested, this, &TfrmMain::AddToWorkingAlbum);
  connect(browser, &TfrmDataBrowser::LargeImageRequested, this,
          [this](const QList<int>& fotoIds) { OpenImageWindows(fotoIds); });
  connect(browser, &TfrmDataBrowser::ExifInfoRequested, this, &TfrmMain::ShowExifInfo);
  connect(browser, &TfrmDataBrowser::AlbumExportRequested, this,
          [this](const QString& caption, int albumId) { ExportCommand(caption, TfrmAlbumTree::kAlbum, albumId); });
  connect(browser, &TfrmDataBrowser::BrowseRequested, this,
          [this](TBrowserType type, const QString& itemCaption, const QString& value) {
            // A browse request opens a further browser of the requested type and positions it on
            // the item and value; nothing happens when no browser can be made.
            if (TfrmDataBrowser* other = OpenBrowser(type)) other->OpenOn(itemCaption, value);
          });
  // A viewer on the browser's photos is a work window like the others (not one to reopen next time).
  connect(browser, &TfrmDataBrowser::ViewerOpened, this, [this](TfrmFotoViewer* viewer) { AdoptViewer(viewer, {}); });
  TWorkWindow description;
  description.Kind = TWindowKind::DataBrowser;
  description.RefreshKind = TRefreshKind::Browse;
  // The browser type's entity class decides which change notices reload it; its kind word names
  // the merged browse menu.
  description.ShownClasses = {BrowserDefinition(type).Info.EntityClass};
  description.Reload = [browser] { browser->Refresh(); };
  description.ContextActions = [browser] { return browser->ContextActions(); };
  description.MenuName = BrowserDefinition(type).Info.KindWord;
  description.Record = [browser]() -> std::optional<TFormRecord> {
    // Search results name no selection to come back to.
    TBrowseController& controller = browser->Controller();
    // A browser showing search results (an explicit statement) or with no selection item is not
    // saved, so it is not reopened next session.
    if (!controller.ExplicitStatement().isEmpty() || !controller.Item()) return std::nullopt;
    TFormRecord record;
    record.ClassName = controller.Info().FormClass;
    record.Kind = TFormRecord::TKind::Browse;
    // geometry() is the client rectangle; RestoreWindows adds the frame margins back when it
    // reopens the window.
    const QRect frame = browser->geometry();
    record.Left = frame.x();
    record.Top = frame.y();
    record.Width = frame.width();
    record.Height = frame.height();
    record.SelItem = controller.Item()->Caption;
    const int index = controller.ValueIndex();
    const bool listed = index >= 0 && index < controller.Values().Count();
    // For an item chosen by id with an in-range value index, the value's id is saved: item "Album"
    // at index 3 of 10 saves that value's id as text; index -1 or a text item saves ValueText
    // instead.
    record.SelId =
        controller.Item()->ById && listed ? QString::number(controller.Values().At(index).Id) : controller.ValueText();
    return record;
  };
  // The size is set before RegisterWindow, because PlaceWindow takes the cascade step and fitting
  // from the window's current size.
  browser->resize(900, 500);
  RegisterWindow(browser, description);
  browser->show();
  browser->raise();
  browser->activateWindow();
  return browser;
}

void TfrmMain::CreateDataTrees() {
  // Needs the side bar, a tree factory and an open archive; each row of the table pairs a tree
  // kind with its side bar group, refresh kind and the QPointer holding it.
  if (!fSideBar || !fFactory.TreeData || !ArchiveOpen()) return;
  const struct {
    TTreeKind Kind;
    int Group;
    TRefreshKind Refresh;
    QPointer<TfrmTreeData>* Slot;
  } trees[] = {{TTreeKind::Series, TfrmSideBar::gSeries, TRefreshKind::SeriesTree, &fSeriesTree},
               {TTreeKind::Batches, TfrmSideBar::gBatches, TRefreshKind::BatchesTree, &fBatchTree}};
  for (const auto& t : trees) {
    // A QPointer clears itself when its tree is deleted, so a live tree is only rebuilt for the
    // current archive, while a deleted one is made anew.
    if (*t.Slot) {
      (*t.Slot)->Rebuild();
      continue;
    }
    TfrmTreeData* tree = fFactory.TreeData(fSideBar, fContext->Catalogue(), t.Kind);
    // When the factory gives no tree of this kind, the slot stays empty and the next kind is
    // tried.
    if (!tree) continue;
    *t.Slot = tree;
    fSideBar->SetPanel(t.Group, tree);
    tree->Rebuild();
    connect(tree, &TfrmTreeData::BrowseRequested, this,
            [this](TBrowserType type, const QString& itemCaption, const QString& key) {
              // A viewer request goes to OpenViewer with the key as a number (a non-numeric key
              // becomes 0); every other type opens a browser on the item and key.
              if (type == TBrowserType::FotoViewer) {
                OpenViewer(itemCaption, key.toInt());
              } else if (TfrmDataBrowser* browser = OpenBrowser(type)) {
                browser->OpenOn(itemCaption, key);
              }
            });
    connect(tree, &TfrmTreeData::EntitiesChanged, this,
            [this, tree](const QString& entityClass) { RefreshWindows(entityClass, tree); });
    // The trees are reloaded by matching change notices but carry no Record, so they are not saved
    // among the windows to restore.
    TWorkWindow description;
    description.Kind = TWindowKind::Tree;
    description.RefreshKind = t.Refresh;
    description.Reload = [tree] { tree->Rebuild(); };
    // Registered without placing: the tree lives inside the side bar, not as a free window.
    RegisterWindow(tree, description, false);
  }
}

void TfrmMain::CreateAlbumTree() {
  // The Batches and Series trees are made or rebuilt first, even when no album tree factory
  // exists.
  CreateDataTrees();
  if (!fSideBar || !fFactory.AlbumTree || !ArchiveOpen()) return;
  // fAlbumTree is a raw pointer; the destroyed connection below resets it to nullptr, so a deleted
  // tree is made again next time.
  if (fAlbumTree) {
    // Another archive: the same window, its albums.
    fAlbumTree->RefreshTree();
    return;
  }
  fAlbumTree = fFactory.AlbumTree(fSideBar, fContext->Catalogue());
  if (!fAlbumTree) return;
  fSideBar->SetPanel(TfrmSideBar::gAlbums, fAlbumTree);
  fAlbumTree->RefreshTree();
  TfrmAlbumTree* tree = fAlbumTree;
  connect(tree, &QObject::destroyed, this, [this] { fAlbumTree = nullptr; });
  connect(tree, &TfrmAlbumTree::AlbumChosen, this, [this](int id) { ShowAlbumInViewer(id); });
  connect(tree, &TfrmAlbumTree::WorkingAlbumChosen, this, [this](int id) {
    // A negative id means no working album; any other id is selected. Either way the setting then
    // holds the album's id (or -1) and is saved at once.
    if (id < 0) {
      fAlbum->Clear();
      if (fSideBar) fSideBar->UpdateAlbumLabel();
    } else {
      SelectWorkingAlbum(id);
    }
    fSettings.SetCurrentAlbum(fAlbum->IsSet() ? fAlbum->Id() : -1);
    SaveSettings();
  });
  connect(tree, &TfrmAlbumTree::AlbumDeleted, this, [this](int id) {
    // Only the deletion of the working album itself clears it and its setting.
    if (fAlbum->Id() != id) return;
    fAlbum->Clear();
    fSettings.SetCurrentAlbum(-1);
    if (fSideBar) fSideBar->UpdateAlbumLabel();
  });
  connect(tree, &TfrmAlbumTree::AlbumContentsChanged, this, [this](int) {
    fAlbum->Reload();
    if (fSideBar) fSideBar->UpdateAlbumLabel();
  });
  connect(tree, &TfrmAlbumTree::DataChanged, this,
          [this, tree](const QString& entityClass) { RefreshWindows(entityClass, tree); });
  connect(tree, &TfrmAlbumTree::ContextChanged, this, &TfrmMain::AlbumTreeContext);
  connect(tree, &TfrmAlbumTree::CommandRequested, this, &TfrmMain::AlbumTreeRequest);

  TWorkWindow description;
  description.Kind = TWindowKind::Tree;
  description.RefreshKind = TRefreshKind::AlbumsTree;
  description.Reload = [tree] { tree->RefreshTree(); };
  // The record saves the tree as docked with the kind and key of the selected node.
  description.Record = [tree]() -> std::optional<TFormRecord> {
    TFormRecord record;
    record.ClassName = QStringLiteral("TfrmAlbumTree");
    record.Kind = TFormRecord::TKind::Tree;
    record.Docked = true;
    record.Level = tree->SelectedKind();
    record.SelId = tree->SelectedKey();
    return record;
  };
  RegisterWindow(tree, description, false);
  // A working album already set, for example from the settings, is highlighted in the new tree.
  if (fAlbum->IsSet()) tree->SelectAlbum(fAlbum->Id());
}

void TfrmMain::AlbumTreeContext(int tag) {
  if (!fAlbumTree) return;
  const QMenu& popup = *fAlbumTree->PopupMenu();
  // A negative tag is empty space: the tool bar gets the entries in UpTo mode and the empty
  // caption hides the tree entry; a node's tag fills both with exactly its entries.
  if (tag < 0) {
    // Empty space: only the entries for any node, and no tree entry.
    FillContextToolBar(popup, tag, TFillMode::UpTo);
    FillTreeMenu(popup, tag, {});
  } else {
    FillContextToolBar(popup, tag, TFillMode::Exact);
    FillTreeMenu(popup, tag, TfrmAlbumTree::Caption);
  }
}

void TfrmMain::AlbumTreeRequest(const QString& command, int kind, int id) {
  // The tests run in order: the browse commands only for a matching node kind, then the export
  // captions, then the folder commands, and anything else shows the later-version status. "Browse
  // images" on a category therefore ends with the later-version message.
  if (command == QLatin1String("Browse images") && kind == TfrmAlbumTree::kAlbum) {
    OpenViewer(QStringLiteral("Album"), id);
  } else if (command == QLatin1String("Browse album") && kind == TfrmAlbumTree::kAlbum) {
    if (TfrmDataBrowser* browser = OpenBrowser(TBrowserType::Fotos))
      browser->OpenOn(QStringLiteral("Album"), QString::number(id));
  } else if (command == QLatin1String("View albums") && kind == TfrmAlbumTree::kCategory) {
    if (TfrmDataBrowser* browser = OpenBrowser(TBrowserType::Albums))
      browser->OpenOn(QStringLiteral("Category"), QString::number(id));
  } else if (ExportCommand(command, kind, id)) {
  } else if (command == QLatin1String("Open File Explorer here") ||
             command == QLatin1String("Open Command window here")) {
    // A separate album object is used only to look up the folder, so the user's working album is
    // not changed.
    TWorkingAlbum chosen(fContext->Catalogue());
    QString folder;
    // The folder stays empty when the album cannot be selected or the category does not load with
    // this id; the empty folder is passed on as it is.
    if (kind == TfrmAlbumTree::kAlbum && chosen.Select(id)) {
      folder = chosen.LocalPath(fSettings.Text(TTextSetting::AlbumLocalDir));
    } else if (kind == TfrmAlbumTree::kCategory) {
      auto category = TPersObj::CreateLoaded<TAlbumCategory>(id);
      if (category && category->Id() == id)
        folder = category->LocalPathFor(fSettings.Text(TTextSetting::AlbumLocalDir));
    }
    // The prefix tells apart the two folder captions matched above.
    if (command.startsWith(QLatin1String("Open File")))
      OpenExplorerHere(folder);
    else
      OpenCommandHere(folder);
  } else {
    ShowStatus(QStringLiteral("%1 comes in a later version.").arg(TCommandTable::PlainCaption(command)));
  }
}

bool TfrmMain::ExportCommand(const QString& caption, int kind, int id) {
  // "Export to HTML" keeps the Web kind; any caption other than the three answers false so the
  // caller can try other handlers.
  TExportKind exportKind = TExportKind::Web;
  if (caption == QLatin1String("Export to Disk"))
    exportKind = TExportKind::Disk;
  else if (caption == QLatin1String("Export to XML"))
    exportKind = TExportKind::Xml;
  else if (caption != QLatin1String("Export to HTML"))
    return false;
  // A category's id goes in as categoryId and an album's as albumId; any other kind gives both -1:
  // ("Export to Disk", kAlbum, 12) opens the Disk wizard with (-1, 12).
  OpenExportWizard(exportKind, kind == TfrmAlbumTree::kCategory ? id : -1, kind == TfrmAlbumTree::kAlbum ? id : -1);
  return true;
}

void TfrmMain::OpenExportWizard(TExportKind kind, int categoryId, int albumId) {
  if (!fFactory.ExportWizard || !ArchiveOpen()) return;
  // The lambda captures by reference; ShowWizard calls it before returning, while these arguments
  // still exist.
  ShowWizard(QStringLiteral("TfrmMain.OpenExportWizard"),
             [&] { return fFactory.ExportWizard(this, fContext->Main(), kind, categoryId, albumId); });
}

void TfrmMain::OpenExportXmlWizard() {
  if (!fFactory.ExportXmlWizard || !ArchiveOpen()) return;
  ShowWizard(QStringLiteral("TfrmMain.OpenExportXmlWizard"),
             [&] { return fFactory.ExportXmlWizard(this, fContext->Main()); });
}

void TfrmMain::ShowWizard(const QString& where, const std::function<QWidget*()>& make) {
  QWidget* wizard = nullptr;
  // An exception while making the wizard is logged under where and shown in a message box, and
  // nothing is listed.
  try {
    wizard = make();
  } catch (const std::exception& e) {
    Log(where, QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
    fPrompts.Message(this, QString::fromUtf8(e.what()));
    return;
  }
  // Listed, not kept for the next session: a wizard is opened for one run.
  RegisterWindow(wizard, TWorkWindow{});
  wizard->show();
  wizard->raise();
  wizard->activateWindow();
}

bool TfrmMain::AlbumCommand(const QString& name) {
  using TTreeCommand = void (TfrmAlbumTree::*)();
  // Names of commands mapped to member functions of the Albums tree; acNewAlbum and acAlbumNew
  // both run NewAlbum.
  static const QHash<QString, TTreeCommand> commands = {
      {QStringLiteral("acNewAlbum"), &TfrmAlbumTree::NewAlbum},
      {QStringLiteral("acAlbumNew"), &TfrmAlbumTree::NewAlbum},
      {QStringLiteral("acAlbumModify"), &TfrmAlbumTree::ModifyAlbum},
      {QStringLiteral("acAlbumDelete"), &TfrmAlbumTree::DeleteAlbum},
      {QStringLiteral("acAlbumView"), &TfrmAlbumTree::ViewAlbum},
      {QStringLiteral("acAlbumSelect"), &TfrmAlbumTree::SelectWorkingAlbum},
      {QStringLiteral("acAlbumCatNew"), &TfrmAlbumTree::NewCategory},
      {QStringLiteral("acAlbumCatModify"), &TfrmAlbumTree::ModifyCategory},
      {QStringLiteral("acAlbumCatDelete"), &TfrmAlbumTree::DeleteCategory},
      {QStringLiteral("acAlbumCatView"), &TfrmAlbumTree::ViewCategory},
      {QStringLiteral("acAlbumReset"), &TfrmAlbumTree::ResetAlbums},
  };
  // On the tree's category: its albums in a browser.
  if (name == QLatin1String("acAlbumViewAlbums") && fAlbumTree) {
    // acAlbumViewAlbums counts as handled whenever the tree exists, even when the selected node is
    // not a category and nothing opens.
    if (fAlbumTree->SelectedKind() == TfrmAlbumTree::kCategory)
      AlbumTreeRequest(QStringLiteral("View albums"), TfrmAlbumTree::kCategory, fAlbumTree->SelectedKey().toInt());
    return true;
  }
  const auto command = commands.constFind(name);
  // An unknown name or a missing tree answers false, so the caller can look elsewhere for the
  // command.
  if (command == commands.cend() || !fAlbumTree) return false;
  // The commands act on the tree's selected node: the tree comes forward with them.
  ShowSideBar();
  fSideBar->SetActiveGroup(TfrmSideBar::gAlbums);
  (fAlbumTree->*(*command))();
  return true;
}

int TfrmMain::NewestId(const std::function<int()>& read) const {
  // Only std::exception is caught; it is logged and turned into -1.
  try {
    return read();
  } catch (const std::exception& e) {
    Log(QStringLiteral("TfrmMain.NewestId"), QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
  }
  return -1;
}

TfrmFotoViewer* TfrmMain::OpenViewer(const QString& itemCaption, int id) {
  // Answers nullptr without a viewer factory, an open archive, or a viewer made by the factory.
  if (!fFactory.FotoViewer || !ArchiveOpen()) return nullptr;
  TfrmFotoViewer* viewer = fFactory.FotoViewer(this, fContext->Catalogue());
  if (!viewer) return nullptr;
  viewer->setWindowFlag(Qt::Window);
  viewer->setAttribute(Qt::WA_DeleteOnClose);
  // What the viewer was opened on, for the window list at exit.
  auto shown = std::make_shared<std::pair<QString, int>>(itemCaption, id);
  // The viewer's caption says what it shows ("Photo's by Album: Beach").
  if (!itemCaption.isEmpty()) viewer->ShowSelection(itemCaption, id);
  // Sized before AdoptViewer registers and places it, so the cascade uses this size.
  viewer->resize(900, 600);
  AdoptViewer(viewer, shown);
  return viewer;
}

void TfrmMain::AdoptViewer(TfrmFotoViewer* viewer, std::shared_ptr<std::pair<QString, int>> shown) {
  connect(viewer, &TfrmFotoViewer::CatalogueChanged, this,
          [this, viewer](const QString& entityClass) { RefreshWindows(entityClass, viewer); });
  connect(viewer, &TfrmFotoViewer::LargeImageRequested, this,
          [this, viewer](const QList<int>& fotoIds) { OpenImageWindows(fotoIds, viewer); });
  connect(viewer, &TfrmFotoViewer::ExifInfoRequested, this, &TfrmMain::ShowExifInfo);
  // Export is wired only when a factory for the "Export selection" dialog exists.
  if (fFactory.ExportSelection)
    connect(viewer, &TfrmFotoViewer::ExportRequested, this,
            [this, viewer](int fotoId, const QImage& picture) { ExportPicture(viewer, picture, fotoId); });
  // A change to an album from the viewer reloads the other album windows, the working album and
  // the side bar's label.
  connect(viewer, &TfrmFotoViewer::AlbumChanged, this, [this, viewer](int) {
    RefreshWindows(QStringLiteral("TAlbum"), viewer);
    if (fAlbum) fAlbum->Reload();
    if (fSideBar) fSideBar->UpdateAlbumLabel();
  });

  TWorkWindow description;
  description.Kind = TWindowKind::ImageBrowser;
  description.RefreshKind = TRefreshKind::Browse;
  // Changes to photos, films, albums or reportages reload the viewer.
  description.ShownClasses = {QStringLiteral("TFoto"), QStringLiteral("TFilm"), QStringLiteral("TAlbum"),
                              QStringLiteral("TReportage")};
  description.Reload = [viewer] {
    // An import fills the list itself.
    if (!viewer->ImportMode()) viewer->Refresh();
  };
  description.ContextActions = [viewer] { return viewer->ContextActions(); };
  description.MenuName = BrowserDefinition(TBrowserType::FotoViewer).Info.KindWord;
  description.Record = [viewer, shown]() -> std::optional<TFormRecord> {
    // A viewer adopted from a browser (no pair) or opened on nothing answers none and is not
    // saved: ("Album", 7) is saved as SelItem "Album" and SelId "7".
    if (!shown || shown->first.isEmpty()) return std::nullopt;
    TFormRecord record;
    record.ClassName = QStringLiteral("TfrmFotoViewer");
    record.Kind = TFormRecord::TKind::Browse;
    const QRect frame = viewer->geometry();
    record.Left = frame.x();
    record.Top = frame.y();
    record.Width = frame.width();
    record.Height = frame.height();
    record.SelItem = shown->first;
    record.SelId = QString::number(shown->second);
    return record;
  };
  RegisterWindow(viewer, description);
  viewer->show();
  viewer->raise();
  viewer->activateWindow();
}

QList<TfrmFotoViewer*> TfrmMain::Viewers() const {
  QList<TfrmFotoViewer*> viewers;
  // Viewers are collected in window-list order, so Viewers().first() is the earliest listed one.
  for (QWidget* window : Windows())
    if (auto* viewer = qobject_cast<TfrmFotoViewer*>(window)) viewers << viewer;
  return viewers;
}

TfrmFotoViewer* TfrmMain::ShowAlbumInViewer(int albumId) {
  TfrmFotoViewer* viewer = nullptr;
  // The viewer selected in the window list is tried first, then the first listed viewer.
  if (fCurrentWindow >= 0 && fCurrentWindow < fWindowList.Count())
    viewer =
        qobject_cast<TfrmFotoViewer*>(static_cast<QWidget*>(const_cast<void*>(fWindowList.At(fCurrentWindow).Window)));
  if (!viewer && !Viewers().isEmpty()) viewer = Viewers().first();
  // The default viewer belongs to the import while one runs.
  if (viewer && viewer->ImportMode()) viewer = nullptr;
  if (!viewer) return OpenViewer(QStringLiteral("Album"), albumId);
  viewer->ShowAlbum(albumId);
  viewer->show();
  viewer->raise();
  viewer->activateWindow();
  return viewer;
}

TfrmFotoViewer* TfrmMain::DefaultViewer() {
  // The QPointer clears when the default viewer is deleted, so closing it makes a fresh one on the
  // next call; nullptr when OpenViewer makes none.
  if (!fDefaultViewer) fDefaultViewer = OpenViewer();
  return fDefaultViewer;
}

QList<TfrmImage*> TfrmMain::OpenImageWindows(const QList<int>& fotoIds, TfrmFotoViewer* from) {
  QList<TfrmImage*> opened;
  if (!ArchiveOpen()) return opened;
  // A QPointer, so the back and scroll requests do nothing once the source viewer has been closed.
  QPointer<TfrmFotoViewer> viewer = from;
  for (const int fotoId : fotoIds) {
    auto* image = new TfrmImage(this, fContext->Catalogue(), fotoId);
    // Each photo gets its own window; one without a picture is deleted before it is connected or
    // listed.
    if (!image->Picture().HasPicture()) {
      // Its file is not found (or not readable): skipped, as a browser's selection may hold many.
      delete image;
      continue;
    }
    image->setAttribute(Qt::WA_DeleteOnClose);
    // The image window asks for the working album's id when needed, -1 while none is set.
    image->SetAlbumProvider([this] { return fAlbum ? fAlbum->Id() : -1; });
    connect(image, &TfrmImage::AlbumChanged, this, [this, image](int) {
      RefreshWindows(QStringLiteral("TAlbum"), image);
      if (fAlbum) fAlbum->Reload();
      if (fSideBar) fSideBar->UpdateAlbumLabel();
    });
    connect(image, &TfrmImage::CommandRequested, this, [this, image](const QString& caption, int fotoId) {
      if (caption == QLatin1String("Export") && fFactory.ExportSelection)
        ExportPicture(image, image->Picture().MarkedPicture(), fotoId);
      else
        ShowStatus(QStringLiteral("%1 comes in a later version.").arg(TCommandTable::PlainCaption(caption)));
    });
    connect(image, &TfrmImage::BackRequested, this, [viewer] {
      if (!viewer) return;
      viewer->raise();
      viewer->activateWindow();
    });
    // Scrolling steps the source viewer's selection by delta and then shows its first selected
    // photo in this image window.
    connect(image, &TfrmImage::ScrollRequested, this, [viewer, image](int delta) {
      if (!viewer) return;
      viewer->StepPhotos(delta);
      const QList<int> shown = viewer->SelectedPhotoIds();
      if (!shown.isEmpty()) image->ShowPhoto(shown.first());
    });
    // Only the kind is set: image windows are not reloaded by change notices and not saved at
    // exit.
    TWorkWindow description;
    description.Kind = TWindowKind::ImageWindow;
    RegisterWindow(image, description);
    image->show();
    image->raise();
    opened << image;
  }
  // The status message appears only when photos were asked for and none opened: three ids with one
  // picture found open one window and show no message.
  if (!fotoIds.isEmpty() && opened.isEmpty()) ShowStatus(QStringLiteral("Image-file(s) not found."));
  return opened;
}

void TfrmMain::ExportPicture(QWidget* from, const QImage& picture, int fotoId) {
  if (!fFactory.ExportSelection || !ArchiveOpen()) return;
  // The dialog answers whether a copy was added; only then are windows showing photos reloaded,
  // with no sender.
  if (fFactory.ExportSelection(from, picture, fotoId)) RefreshWindows(QStringLiteral("TFoto"));
}

void TfrmMain::ShowExifInfo(const QList<int>& fotoIds) {
  if (!ArchiveOpen() || fotoIds.isEmpty()) return;
  // One shared EXIF window; making the main window its parent, as a top-level window, deletes it
  // with the main window.
  TfrmExifInfo* window = TfrmExifInfo::Instance(fContext->Catalogue());
  // It closes with the program.
  if (window->parentWidget() != this) window->setParent(this, window->windowFlags() | Qt::Window);
  window->AddPhotos(fotoIds);
  window->show();
  window->raise();
  window->activateWindow();
}

void TfrmMain::AddToWorkingAlbum(const QList<int>& fotoIds) {
  if (!fAlbum || !fAlbum->IsSet() || fotoIds.isEmpty()) return;
  // The first error takes precedence over the duplicates message; windows reload only when at
  // least one photo was added, while the label is always updated.
  const TAddToAlbumResult result = fAlbum->AddPhotos(std::vector<int>(fotoIds.cbegin(), fotoIds.cend()));
  if (!result.Errors.isEmpty())
    ShowStatus(result.Errors.first());
  else if (result.Duplicates > 0)
    ShowStatus(QStringLiteral("Some duplicates are ignored"));
  if (result.Added > 0) RefreshWindows(QStringLiteral("TAlbum"));
  if (fSideBar) fSideBar->UpdateAlbumLabel();
}

void TfrmMain::RestoreWindows() {
  const QString where = QStringLiteral("TfrmMain.RestoreWindows");
  // The list is used up here; unused (the option off) it stays for the startup dialog's entry.
  const QList<TFormRecord> records =
      fSettings.FormList().RestoreEntries(true, fSettings.ArchiveState().MaxPreviousWindows);
  for (const TFormRecord& record : records) {
    QWidget* window = nullptr;
    if (record.ClassName == QLatin1String("TfrmFotoViewer")) {
      bool ok = false;
      // A non-numeric saved id reopens the viewer with -1.
      const int id = record.SelId.toInt(&ok);
      window = OpenViewer(record.SelItem, ok ? id : -1);
    } else {
      // Other classes are matched against each browser type's form class; only the first match is
      // tried, even when that browser cannot be opened.
      for (const TBrowserType type : AllBrowserTypes()) {
        if (type == TBrowserType::FotoViewer || BrowserDefinition(type).Info.FormClass != record.ClassName) continue;
        if (TfrmDataBrowser* browser = OpenBrowser(type)) {
          if (!record.SelItem.isEmpty()) browser->OpenOn(record.SelItem, record.SelId);
          window = browser;
        }
        break;
      }
    }
    // A record with no matching class, or whose window could not be made, is logged and skipped.
    if (!window) {
      Log(where, QStringLiteral("-- not restored: %1").arg(record.ClassName));
      continue;
    }
    // Where it was, as far as today's screens still show that place.
    const QMargins frame = FrameMargins(window);
    const QRect wanted = QRect(record.Left, record.Top, record.Width, record.Height).marginsAdded(frame);
    const QRect placed = TScreenLayout::FitWithin(wanted, TScreenLayout::WorkAreaOf(Monitors(), wanted));
    // This overrides the cascade position that RegisterWindow gave the window when it was opened
    // above.
    window->resize(placed.marginsRemoved(frame).size());
    window->move(placed.topLeft());
    Log(where, QStringLiteral("-- restored: %1").arg(record.ClassName));
  }
}
