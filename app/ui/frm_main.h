#pragma once
// The main window: a strip across the top of one monitor carrying the menu built from the command
// table, the tool bars, the list of open work windows and the status line. It keeps the working album,
// owns the side bar, routes change notices to the windows, and runs the start-up and shutdown steps
// that belong to windows.

#include "app/command_line_options.h"
#include "app/context_commands.h"
#include "app/refresh_router.h"
#include "app/screen_layout.h"
#include "app/ui/prompts.h"
#include "app/ui/window_factory.h"
#include "app/window_list.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QListWidget;
class QMenu;
class QToolBar;
class TAppContext;
class TApplicationSettings;
class TfrmAlbumTree;
class TfrmDataBrowser;
class TfrmTreeData;
class TfrmFotoViewer;
class TfrmImage;
class TfrmSideBar;
class TfrmQuickStart;
class TWorkingAlbum;
struct TCommand;
struct TFormRecord;

class TfrmMain : public QMainWindow {
  Q_OBJECT
 public:
  static constexpr int kRefreshIntervalMs = 5000;
  static inline const QString kTitle = QStringLiteral("Quillora 4");

  // Prepares the window only: no data module exists yet (see AttachContext).
  TfrmMain(TApplicationSettings& settings, const CommandLineOptions& options,
           TWindowFactory factory = DefaultWindowFactory(), TPrompts prompts = TPrompts::Boxes(),
           QWidget* parent = nullptr);
  ~TfrmMain() override;

  // The data modules, created after the window; they must outlive it. Hooks the archive session's
  // window callbacks (commands, title, messages, refresh).
  void AttachContext(TAppContext& context);

  // The show handler's steps; runs once, queued after the first showing.
  void FormShow();
  bool Shown() const { return fShown; }

  // Commands.
  QAction* Action(const QString& name) const { return fActions.value(name, nullptr); }
  void RunCommand(const QString& name);
  void EnableCommands();
  void DisableCommands();
  bool ArchiveOpen() const;

  // The window list. reload is called by RefreshWindows; record describes the window at exit.
  struct TWorkWindow {
    TWindowKind Kind = TWindowKind::Other;
    TRefreshKind RefreshKind = TRefreshKind::Other;
    QStringList ShownClasses;
    std::function<void()> Reload;
    std::function<std::optional<TFormRecord>()> Record;
    // A browse window's context menu and the kind word it is merged under while the window is active.
    std::function<QList<QAction*>()> ContextActions;
    QString MenuName;
  };
  // A free window is placed at the next cascade position.
  void RegisterWindow(QWidget* window, const TWorkWindow& description, bool place = true);
  void UnregisterWindow(QWidget* window);
  const TWindowList& WindowList() const { return fWindowList; }
  QListWidget* WindowListView() const { return fWindowListView; }
  // F6: the next entry of the window list (wrapping to the first) is selected and its window activated.
  void ActivateNextWindow();
  int CurrentWindowIndex() const { return fCurrentWindow; }

  // A window changed data of entityClass (empty: unknown); every other window showing such data reloads.
  void RefreshWindows(const QString& entityClass = {}, const void* sender = nullptr);

  // The working album.
  TWorkingAlbum* WorkingAlbum() const { return fAlbum.get(); }
  bool SelectWorkingAlbum(int albumId);

  TfrmSideBar* SideBar() const { return fSideBar; }
  // The Albums tree in the side bar; nullptr before an archive is open or without its window.
  TfrmAlbumTree* AlbumTree() const { return fAlbumTree; }

  // A new photo viewer on the photos of a selection item ("Album", "Year/Batch", "Series", ...) and
  // value id (an empty item: nothing chosen yet), registered in the window list and shown; nullptr
  // without an archive or a viewer window.
  TfrmFotoViewer* OpenViewer(const QString& itemCaption = {}, int id = -1);
  // An album in a viewer: the one selected in the window list, else the first one listed, else a new one.
  TfrmFotoViewer* ShowAlbumInViewer(int albumId);
  // Connects a viewer to the other windows and lists it; shown is what it was opened on, kept for the
  // next session (none: not reopened).
  void AdoptViewer(TfrmFotoViewer* viewer, std::shared_ptr<std::pair<QString, int>> shown);
  // The viewer that shows imports; made when first needed.
  TfrmFotoViewer* DefaultViewer();
  QList<TfrmFotoViewer*> Viewers() const;
  // "Large image": an image window for each photo whose picture is found (the others are skipped);
  // from names the viewer the photos came from (it follows the image window's scroll keys). Answers
  // the windows opened.
  QList<TfrmImage*> OpenImageWindows(const QList<int>& fotoIds, TfrmFotoViewer* from = nullptr);
  // "Export" of an image window or a viewer (from): the "Export selection" dialog on the picture of
  // the photo; a copy it added shows in the other windows.
  void ExportPicture(QWidget* from, const QImage& picture, int fotoId);
  // The export wizard of a kind, opened for an album (categoryId -1: its own category), a category
  // (albumId -1) or nothing (both -1); "Export to XML". Shown without being modal, in the window list.
  void OpenExportWizard(TExportKind kind, int categoryId = -1, int albumId = -1);
  void OpenExportXmlWizard();
  // "Show EXIF info": the one EXIF window, with these photos added to its list.
  void ShowExifInfo(const QList<int>& fotoIds);
  // "Add photo to album" of the browsers: the photos go into the working album; nothing without one.
  void AddToWorkingAlbum(const QList<int>& fotoIds);
  // Opens the windows of the previous session that exist now, as saved at the last exit.
  void RestoreWindows();
  void ShowSideBar();

  // Screen layout.
  int MonitorIndex() const { return fMonitorIndex; }
  int ScreenMode() const { return fScreenMode; }
  void RefreshScreenSize();
  // The strip's place and size only, as asked for before the window first shows: a window manager
  // keeps a position that was asked for before mapping, and places the window itself otherwise.
  void PlaceStrip();

  // Context commands from a window's pop-up menu; an entry's tag is its action's data().
  static QList<TPopupEntry> EntriesOf(const QMenu& popup);
  void FillContextToolBar(const QMenu& popup, int tag, TFillMode mode);
  // The tree (browse) entry of the main menu: the popup's entries for tag under caption; an empty
  // caption hides it.
  void FillTreeMenu(const QMenu& popup, int tag, const QString& caption);
  void FillBrowseMenu(const QMenu& popup, int tag, const QString& caption);
  // The active browse window's context menu goes into the browse entry (hidden for other windows).
  void MergeBrowseMenu(const void* window);
  QToolBar* ContextToolBar() const { return fContextBar; }
  QAction* TreeMenuEntry() const { return fTreeMenuEntry; }
  QAction* BrowseMenuEntry() const { return fBrowseMenuEntry; }

  // "Open File Explorer here" / "Open Command window here" on a folder.
  // The folder of an "... here" command, made after asking when missing; empty when there is none.
  QString FolderToOpen(const QString& folder);
  void OpenExplorerHere(const QString& folder);
  void OpenCommandHere(const QString& folder);
  // Openers, replaceable in tests; they answer whether the program could be started.
  std::function<bool(const QString& folder)> ExploreFolder;
  std::function<bool(const QString& folder)> OpenTerminal;

  // Files and folders dropped from the file manager: folders go to the import, files of a known
  // format are noted, anything else is left out.
  void ImportDropped(const QStringList& paths);

  // The one-line status message; "<caption> comes in a later version." for commands not built yet.
  void ShowStatus(const QString& text);
  QString LastStatus() const { return fLastStatus; }

  // Runs the startup options dialog; replaceable in tests (the dialog is modal).
  std::function<void(bool firstStart)> RunQuickStart;

 private slots:
  void PanelDataChanged(const QString& entityClass);

 signals:
  // The main window was closed: the program ends.
  void Closed();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildCommands();
  void BuildMenus();
  void BuildToolBars();
  void CreateSideBar();
  void FitSideBar();
  // The screens as the layout rules see them.
  static QList<TMonitor> Monitors();
  // The window manager's frame around window; places window in the cascade, wholly on a screen.
  QMargins FrameMargins(const QWidget* window) const;
  void PlaceWindow(QWidget* window);
  // Moves (and if need be shrinks) a shown window so that its frame lies within a screen's work area.
  void KeepOnScreen(QWidget* window);
  // A command of the Albums tree's menu that the main window carries out (browsers, folders).
  void AlbumTreeRequest(const QString& command, int kind, int id);
  // "Export to HTML", "Export to Disk", "Export to XML" (caption) of the Albums tree's node of kind and id,
  // or of an album (kind TfrmAlbumTree::kAlbum) elsewhere; false for another caption.
  bool ExportCommand(const QString& caption, int kind, int id);
  // A wizard window made by make, listed and shown; an error making it is shown instead.
  void ShowWizard(const QString& where, const std::function<QWidget*()>& make);
  // What start-up does once the main window is whole: the import of "-i" or the startup options.
  std::function<void()> fAfterShow;
  void FormClose();
  void SetupArrangement();
  void UpdateWindowListView();
  void SelectActiveInList();
  void FillMenu(QMenu* menu, QAction* entry, const QMenu& popup, int tag, const QString& caption);
  void LaterVersion(const TCommand& command);
  bool HandleCommand(const QString& name);
  void OpenArchiveCommand();
  void NewArchiveCommand();
  void ImportFromDiskCommand();
  void ImportFolder(const QString& folder);
  void CreateAlbumTree();
  // The Batches and Series trees in the side bar.
  void CreateDataTrees();
  // A list browser of the given kind, registered in the window list and shown.
  TfrmDataBrowser* OpenBrowser(TBrowserType type);
  void AlbumTreeContext(int tag);
  bool AlbumCommand(const QString& name);
  // The answer of a data module's "newest" read; -1, logged, when the archive cannot say.
  int NewestId(const std::function<int()>& read) const;
  void AboutBox();
  void UpdateChecks();
  void SaveSettings();
  QList<QWidget*> Windows() const;
  QString AlbumFolder() const;

  TApplicationSettings& fSettings;
  CommandLineOptions fOptions;
  TWindowFactory fFactory;
  TPrompts fPrompts;
  TAppContext* fContext = nullptr;
  std::unique_ptr<TWorkingAlbum> fAlbum;

  QHash<QString, QAction*> fActions;
  QToolBar* fMainBar = nullptr;
  QToolBar* fContextBar = nullptr;
  QMenu* fTreeMenu = nullptr;
  QMenu* fBrowseMenu = nullptr;
  QAction* fTreeMenuEntry = nullptr;
  QAction* fBrowseMenuEntry = nullptr;
  QMenu* fMergedPopup = nullptr;  // holds the active browse window's actions (not owned) while merged
  QListWidget* fWindowListView = nullptr;
  QString fLastStatus;

  TWindowList fWindowList;
  QHash<const void*, TWorkWindow> fWorkWindows;
  int fCurrentWindow = -1;
  TCascade fCascade;
  QTimer fRefreshTimer;

  TfrmSideBar* fSideBar = nullptr;
  TfrmAlbumTree* fAlbumTree = nullptr;
  QPointer<TfrmTreeData> fBatchTree;
  QPointer<TfrmTreeData> fSeriesTree;
  QPointer<TfrmFotoViewer> fDefaultViewer;
  int fMonitorIndex = 0;
  int fScreenMode = 1;
  bool fSuppressScreenRefresh = true;
  bool fShown = false;
  bool fShowQueued = false;
  bool fClosed = false;
  bool fTabbedNoted = false;
  bool fForwardingKey = false;  // F8 on its way to the photo viewer
};
