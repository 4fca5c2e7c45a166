/*
 * Runs the main window through the MainWindowTest fixture, which registers archives in a temporary
 * folder, starts and stops the window, and records dialogs, questions and log lines. The dialog
 * and import factories are swapped for lambdas that count their calls. ExploreFolder and
 * OpenTerminal are swapped for lambdas that record the folder. The tests cover how start-up reads
 * the command line, the window's place on the screen, commands not built yet, closing with a
 * wizard running, side bar groups, the window list, refresh routing, menus and context commands,
 * folder questions, dropped files, and what shutdown stores and logs.
 */
#include "app/command_table.h"
#include "app/working_album.h"
#include "app/ui/frm_side_bar.h"
#include "common/ui/frm_wizard.h"
#include "main_window_fixture.h"
#include "store/dm_main.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>

namespace {

// Enabled and shown; Qt reports a hidden action as disabled.
int EnabledCommands(TfrmMain& main) {
  int enabled = 0;
  for (const TCommand& command : TCommandTable::Commands()) enabled += main.Action(command.Name)->isEnabled();
  return enabled;
}

// When an archive is open, every visible command must also be enabled, so this count is the
// expected enabled count.
int VisibleCommands(TfrmMain& main) {
  int visible = 0;
  for (const TCommand& command : TCommandTable::Commands()) visible += main.Action(command.Name)->isVisible();
  return visible;
}

// ---- start-up -----------------------------------------------------------------------------------

struct StartCase {
  const char* name;
  QStringList args;  // "%A": archive a's path in upper case, "%F": a folder
  bool registered;   // a.adb and b.adb registered, b current
  bool deleteCurrent;
  const char* opened;  // file name of the open archive, "" for none
  // How many times the open-archive dialog factory was called.
  int openArchiveRuns;
  bool imported;
  // How many times the quick start window was shown.
  int quickStarts;
  // The text expected in the side bar's album label.
  const char* albumLabel;
  // Whether an error message is expected to be shown.
  bool failureMessage;
};

void PrintTo(const StartCase& c, std::ostream* os) {
  *os << c.name;
}

class StartUp : public MainWindowTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartUp, OpensTheArchiveAsTheCommandLineSays) {
  const StartCase& c = GetParam();
  QString a, b;
  if (c.registered) {
    a = RegisterArchive("a.adb", "Alpha");
    b = RegisterArchive("b.adb", "Beta");
    AddAlbumWithPhotos(b, 5, "Beta album", {1, 2}, {1});
    if (c.deleteCurrent) QFile::remove(b);
  }
  // The stored album 5 exists only in b. Quick start is switched on, so a plain start shows it
  // once.
  fSettings->SetCurrentAlbum(5);
  fSettings->ArchiveState().QuickStart = true;
  const QString folder = fDir.filePath("card");
  int openArchiveRuns = 0;
  QStringList imports;
  fFactory.OpenArchive = [&](QWidget*, TdmMain&) -> const TArchiveObj* {
    ++openArchiveRuns;
    return fSettings->ArchiveList().Item(0);
  };
  fFactory.ImportFolder = [&](QWidget*, TCatalogue&, const QString& f, TImportViewer*) {
    imports << f;
    return QString();
  };
  QStringList args;
  // Each argument is a copy, so replace can change it in place. "%A" turns into a's path in upper
  // case to test the letter-case match.
  for (QString arg : c.args) args << arg.replace("%A", a.toUpper()).replace("%F", folder);

  TfrmMain& main = Start(args);

  const QString opened = fContext->Main().DatabasePath();
  EXPECT_EQ(QFileInfo(opened).fileName(), QString::fromLatin1(c.opened));
  if (!opened.isEmpty()) {
    // Even when the path was typed in another case, the path opened is the one spelled as
    // registered.
    EXPECT_TRUE(opened == a || opened == b) << "the registered spelling is opened";
  }
  EXPECT_EQ(openArchiveRuns, c.openArchiveRuns);
  EXPECT_EQ(imports, c.imported ? QStringList{folder} : QStringList{});
  EXPECT_EQ(fQuickStarts, c.quickStarts);
  EXPECT_EQ(main.SideBar()->AlbumLabel()->text(), QString::fromLatin1(c.albumLabel));
  EXPECT_EQ(!fShown.isEmpty(), c.failureMessage) << fShown.join('\n').toStdString();
  if (c.failureMessage) {
    EXPECT_TRUE(fShown.first().startsWith("Error connecting to database \""));
  }
  // Without an archive only "Open archive" and "New archive" can be used.
  EXPECT_EQ(EnabledCommands(main), *c.opened ? VisibleCommands(main) : 2);
  // ArchiveOpen must agree with whether a file name is expected.
  EXPECT_EQ(main.ArchiveOpen(), *c.opened != 0);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, StartUp,
    ::testing::Values(
        StartCase{"no_arguments", {}, true, false, "b.adb", 0, false, 1, "Beta album (1)", false},
        StartCase{"no_archive_registered", {}, false, false, "", 0, false, 1, "[None]", true},
        StartCase{"archive_file_missing", {}, true, true, "", 0, false, 1, "[None]", true},
        // The album stored for b is not in a.
        StartCase{"archive_in_other_letter_case", {"-a", "%A"}, true, false, "a.adb", 0, false, 1, "[None]", false},
        StartCase{
            "archive_unknown", {"/A", "/nowhere/x.adb"}, true, false, "b.adb", 0, false, 1, "Beta album (1)", false},
        StartCase{"quick_open", {"-Q"}, true, false, "a.adb", 1, false, 0, "[None]", false},
        StartCase{"import_folder", {"-i", "%F"}, true, false, "b.adb", 0, true, 0, "Beta album (1)", false},
        StartCase{"quick_open_with_import", {"/q", "-i", "%F"}, true, false, "a.adb", 1, false, 0, "[None]", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The window is a strip across the top of its screen, and the side bar sits directly below it.
TEST_F(MainWindowTest, StripAcrossTheTopWithTheSideBarBelow) {
  RegisterArchive("a.adb", "Alpha");
  TfrmMain& main = Start();
  const QRect screen = main.screen()->geometry();
  // The frame from the screen's corner across its width; the client 105 high.
  EXPECT_EQ(main.frameGeometry().topLeft(), screen.topLeft());
  EXPECT_EQ(main.frameGeometry().width(), screen.width());
  // Height, minimum and maximum are all 105, which fixes the client height.
  EXPECT_EQ(main.height(), 105);
  EXPECT_EQ(main.minimumHeight(), 105);
  EXPECT_EQ(main.maximumHeight(), 105);
  EXPECT_EQ(main.MonitorIndex(), 0);
  EXPECT_FALSE(main.Action("acSwapMonitor")->isVisible());
  EXPECT_FALSE(main.Action("acUse2Screens")->isVisible());
  ASSERT_TRUE(main.SideBar()->isVisible());
  // The side bar's top is the pixel just below the frame's bottom edge.
  EXPECT_EQ(main.SideBar()->frameGeometry().top(), main.frameGeometry().bottom() + 1);
  EXPECT_LE(main.SideBar()->frameGeometry().bottom(), main.screen()->availableGeometry().bottom());
  // The start-up log must record the monitor width that was measured.
  EXPECT_TRUE(LogLines()
                  .filter("TfrmMain.RefreshScreenSize")
                  .join('\n')
                  .contains("-- monitor.width: " + QString::number(screen.width())));
}

// Every command not handled by the window itself, and not a tree report, must only report that it
// comes in a later version.
TEST_F(MainWindowTest, CommandsWithoutTheirWindowSayTheyComeLater) {
  RegisterArchive("a.adb", "Alpha");
  TfrmMain& main = Start();
  // Commands the main window carries out itself in this version.
  const QStringList own = {"acExit",
                           "acQuickStart",
                           "acOpenExplorerHere",
                           "acOpenCommandHere",
                           "acVarnixOnline",
                           "acUseTabbedWindows",
                           "acShowQuickStart",
                           "acLastBatchFirst",
                           "acCascade",
                           "acMinimizeAll",
                           "acSideBar",
                           "acUse2Screens",
                           "acSwapMonitor",
                           "acAbout",
                           "acContactSupport"};
  int later = 0;
  for (const TCommand& command : TCommandTable::Commands()) {
    if (own.contains(command.Name) || command.Name.startsWith("acTree")) continue;
    // The status is cleared before each trigger, so an earlier message cannot make the check pass.
    main.ShowStatus({});
    main.Action(command.Name)->trigger();
    EXPECT_EQ(main.LastStatus(), TCommandTable::LaterVersionMessage(command)) << command.Name.toStdString();
    ++later;
  }
  // Makes sure the loop really went through the bulk of the table.
  EXPECT_GT(later, 60);
  // None of these commands may close the window.
  EXPECT_TRUE(main.isVisible());
}

// A wizard whose run is under way when the main window closes is told to stop.
TEST_F(MainWindowTest, ClosingTheMainWindowCancelsARunningWizard) {
  RegisterArchive("a.adb", "Alpha");
  TfrmMain& main = Start();
  // A child of the main window made its own top-level window by the flag.
  auto* wizard = new TfrmWizard(QStringLiteral("TestWizard"), &main);
  wizard->setWindowFlag(Qt::Window);
  int steps = 0;
  bool cancelled = false;
  // Progress returning true ends the loop; closing the main window on step 3 is what should make
  // it return true.
  wizard->SetRun([&] {
    QElapsedTimer guard;  // a main window that does not stop the run must not hold the test forever
    guard.start();
    while (!wizard->Progress(-1, -1, QStringLiteral("step"), QString()) && guard.elapsed() < 30000) {
      if (++steps == 3) main.close();
      QThread::msleep(5);
    }
    cancelled = wizard->CancelRequested();
  });
  wizard->show();
  // Ok starts the run.
  ASSERT_TRUE(wizard->Ok());
  // Waits up to 60 seconds for the wizard's model to report Finished.
  ASSERT_TRUE(QTest::qWaitFor([&] { return wizard->Model().State() == TWizardModel::TState::Finished; }, 60000));
  // The wizard must have seen the cancel request that the close caused.
  EXPECT_TRUE(cancelled);
  EXPECT_FALSE(main.isVisible());
}

// A tree report shows a hidden side bar and brings its own group to the front.
TEST_F(MainWindowTest, TreeReportsBringTheirSideBarGroupForward) {
  RegisterArchive("a.adb", "Alpha");
  TfrmMain& main = Start();
  main.SideBar()->hide();
  main.Action("acTreeKeywords")->trigger();
  EXPECT_TRUE(main.SideBar()->isVisible());
  EXPECT_EQ(main.SideBar()->ActiveGroup(), TfrmSideBar::gKeywords);
  main.Action("acTreeMyArchive")->trigger();
  EXPECT_EQ(main.SideBar()->ActiveGroup(), TfrmSideBar::gMyArchive);
}

// ---- window list, keys, refresh, context commands ----------------------------------------------

TEST_F(MainWindowTest, F6WalksTheWindowListAndWrapsToTheFirst) {
  RegisterArchive("a.adb", "Alpha");
  TfrmMain& main = Start();
  // The unique_ptrs own the windows, so reset destroys one of them.
  std::vector<std::unique_ptr<QWidget>> windows;
  for (const char* title : {"Photo's", "Batches", "Albums"}) {
    windows.push_back(std::make_unique<QWidget>());
    windows.back()->setWindowTitle(title);
    windows.back()->resize(300, 200);  // room for the cascade on the small screen
    // An empty description registers each window as a plain free window.
    main.RegisterWindow(windows.back().get(), {});
  }
  ASSERT_EQ(main.WindowListView()->count(), 3);
  EXPECT_EQ(main.WindowListView()->item(2)->text(), "Albums");
  // Free windows cascade from beside the side bar.
  const QRect bar = main.SideBar()->frameGeometry();
  // The first window sits 2 pixels right of the side bar and 10 below its top; each later one
  // moves 20 right and 20 down.
  EXPECT_EQ(windows[0]->pos(), QPoint(bar.x() + bar.width() + 2, bar.y() + 10));
  EXPECT_EQ(windows[1]->pos(), windows[0]->pos() + QPoint(20, 20));

  QList<int> visited;
  // Four presses over three windows visit 0, 1 and 2 and then wrap to 0.
  for (int i = 0; i < 4; ++i) {
    QKeyEvent f6(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier);
    QApplication::sendEvent(main.WindowListView(), &f6);
    visited << main.CurrentWindowIndex();
  }
  EXPECT_EQ(visited, (QList<int>{0, 1, 2, 0}));
  // Destroying the widget is enough to drop it from the list and from the list view.
  windows[1].reset();  // a closed window leaves the list
  EXPECT_EQ(main.WindowList().Count(), 2);
  EXPECT_EQ(main.WindowListView()->count(), 2);
}

// RefreshWindows with a class and a sender reloads the other windows that show that class. With no
// arguments it reloads every window.
TEST_F(MainWindowTest, RefreshReachesOtherWindowsShowingTheChangedClass) {
  RegisterArchive("a.adb", "Alpha");
  TfrmMain& main = Start();
  QWidget photos, batches, sender;
  QHash<QWidget*, int> reloads;
  auto describe = [&](QWidget* w, TRefreshKind kind, QStringList classes) {
    TfrmMain::TWorkWindow d;
    d.Kind = TWindowKind::DataBrowser;
    d.RefreshKind = kind;
    d.ShownClasses = classes;
    d.Reload = [&reloads, w] { ++reloads[w]; };
    main.RegisterWindow(w, d, false);
  };
  describe(&photos, TRefreshKind::Browse, {"TFoto"});
  describe(&batches, TRefreshKind::Browse, {"TFilm"});
  describe(&sender, TRefreshKind::Browse, {"TFoto"});
  // photos shows TFoto and is reloaded. batches shows TFilm and is not. sender shows TFoto too,
  // but it sent the change, so it is not reloaded.
  main.RefreshWindows("TFoto", &sender);
  EXPECT_EQ(reloads.value(&photos), 1);
  EXPECT_EQ(reloads.value(&batches), 0);
  EXPECT_EQ(reloads.value(&sender), 0);
  // The call with no arguments reloads batches and sender as well.
  main.RefreshWindows();
  EXPECT_EQ(reloads.value(&batches), 1);
  EXPECT_EQ(reloads.value(&sender), 1);
}

TEST_F(MainWindowTest, TheMenuBarHoldsTheMenusInOrderWithTheirCommands) {
  RegisterArchive("a.adb", "Alpha");
  TfrmMain& main = Start();
  QStringList menus;
  QMenu* treeReports = nullptr;
  for (QAction* entry : main.menuBar()->actions()) {
    if (!entry->isVisible()) continue;  // the tree and browse windows' own menus, while none is active
    menus << entry->text();
    if (entry->text() == "Tree Reports") treeReports = entry->menu();
  }
  // The top-level menus are compared in order, with hidden entries left out.
  EXPECT_EQ(menus, (QStringList{"Archive", "New", "Import images", "Report", "Tree Reports", "Image report", "Album",
                                "Series", "File", "eMail", "Find", "Preferences", "Windows", "Help"}));
  ASSERT_NE(treeReports, nullptr);
  QStringList tree;
  for (QAction* action : treeReports->actions()) tree << action->text();
  EXPECT_EQ(tree, (QStringList{"Albums", "Batches", "Series", "Keywords", "Locations", "Image quality", "My Archive"}));
}

TEST_F(MainWindowTest, ContextCommandsComeFromTheWindowsPopupByTag) {
  RegisterArchive("a.adb", "Alpha");
  TfrmMain& main = Start();
  QMenu popup;
  // The tag travels in each action's data, as the fill methods expect.
  auto add = [&popup](const char* caption, int tag) { popup.addAction(caption)->setData(tag); };
  add("New album", 0);
  add("Modify album", 1);
  popup.addSeparator()->setData(1);
  add("Open File Explorer here", 99);
  add("Delete album", 1);
  add("Refresh", 99);

  // Exact tag 1 takes Modify, Delete and the tag-99 Refresh. It drops the separator and the folder
  // command.
  main.FillContextToolBar(popup, 1, TFillMode::Exact);
  QStringList bar;
  for (QAction* action : main.ContextToolBar()->actions()) bar << action->text();
  EXPECT_EQ(bar, (QStringList{"Modify album", "Delete album", "Refresh"}));

  main.FillTreeMenu(popup, 1, "Album");
  ASSERT_TRUE(main.TreeMenuEntry()->isVisible());
  EXPECT_EQ(main.TreeMenuEntry()->text(), "Album");
  // Modify, the separator, the folder command, Delete and Refresh make five.
  EXPECT_EQ(main.TreeMenuEntry()->menu()->actions().size(), 5);  // the separator and the folder command stay
  // An empty caption hides the tree menu entry.
  main.FillTreeMenu(popup, 1, "");
  EXPECT_FALSE(main.TreeMenuEntry()->isVisible());
}

// ---- folders and dropped files ------------------------------------------------------------------

struct FolderCommandCase {
  const char* name;
  const char* command;
  TFolderAnswer answer;
  const char* opened;  // "album", "program" or "" for nothing
};

class FolderCommand : public MainWindowTest, public ::testing::WithParamInterface<FolderCommandCase> {};

// The album's folder does not exist, so the command must ask exactly once before it creates the
// folder.
TEST_P(FolderCommand, AsksBeforeCreatingTheAlbumFolder) {
  const QString b = RegisterArchive("b.adb", "Beta");
  AddAlbumWithPhotos(b, 5, "Walks", {1}, {});
  fSettings->SetCurrentAlbum(5);
  fSettings->SetText(TTextSetting::AlbumLocalDir, fDir.filePath("albums"));
  // The fixture gives this answer to the question. Yes creates and opens the album folder, No
  // opens Home(), and Cancel opens nothing.
  fAnswer = GetParam().answer;
  TfrmMain& main = Start();
  QStringList explored, terminals;
  // The comma expression records the folder and reports success without starting any program.
  main.ExploreFolder = [&](const QString& f) { return explored << f, true; };
  main.OpenTerminal = [&](const QString& f) { return terminals << f, true; };

  main.Action(GetParam().command)->trigger();

  // The album folder is the local album folder plus the album name, with a trailing "/".
  const QString album = QDir(fDir.filePath("albums")).filePath("Walks") + "/";
  ASSERT_EQ(fAsked.size(), 1);
  EXPECT_TRUE(fAsked[0].startsWith("Directory [" + album + "] not found. \n")) << fAsked[0].toStdString();
  const QString expected = QLatin1String(GetParam().opened) == QLatin1String("album")     ? album
                           : QLatin1String(GetParam().opened) == QLatin1String("program") ? Home()
                                                                                          : QString();
  const QStringList& opened =
      QLatin1String(GetParam().command) == QLatin1String("acOpenExplorerHere") ? explored : terminals;
  EXPECT_EQ(opened, expected.isEmpty() ? QStringList{} : QStringList{expected});
  // The folder exists afterwards only when the answer was Yes.
  EXPECT_EQ(QFileInfo(album).isDir(), GetParam().answer == TFolderAnswer::Yes);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, FolderCommand,
    ::testing::Values(FolderCommandCase{"explorer_yes", "acOpenExplorerHere", TFolderAnswer::Yes, "album"},
                      FolderCommandCase{"explorer_no", "acOpenExplorerHere", TFolderAnswer::No, "program"},
                      FolderCommandCase{"command_yes", "acOpenCommandHere", TFolderAnswer::Yes, "album"},
                      FolderCommandCase{"command_cancel", "acOpenCommandHere", TFolderAnswer::Cancel, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A drop of a text file and a folder imports only the folder. With Ctrl held, the drag is refused.
TEST_F(MainWindowTest, DroppedTextFileAndFolderImportOnlyTheFolder) {
  RegisterArchive("a.adb", "Alpha");
  QStringList imports;
  fFactory.ImportFolder = [&](QWidget*, TCatalogue&, const QString& f, TImportViewer*) {
    imports << f;
    return QString();
  };
  TfrmMain& main = Start();
  const QString folder = fDir.filePath("card");
  QDir().mkpath(folder);
  QFile text(fDir.filePath("notes.txt"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.close();

  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(text.fileName()), QUrl::fromLocalFile(folder)});
  // sendEvent delivers both events at once. The result is whether the window accepted the drag.
  auto dragAndDrop = [&](Qt::KeyboardModifiers modifiers) {
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, modifiers);
    QApplication::sendEvent(&main, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, modifiers);
    QApplication::sendEvent(&main, &drop);
    return enter.isAccepted();
  };
  EXPECT_TRUE(dragAndDrop(Qt::NoModifier));
  EXPECT_EQ(imports, QStringList{folder});
  // Held Ctrl: not an import.
  EXPECT_FALSE(dragAndDrop(Qt::ControlModifier));
  // The refused drag imports nothing more.
  EXPECT_EQ(imports.size(), 1);
}

TEST_F(MainWindowTest, DroppedFolderWithoutImportSaysSoInOneLine) {
  RegisterArchive("a.adb", "Alpha");
  TfrmMain& main = Start();
  // With the default import factory, a dropped folder only reports, in one status line, that
  // import comes later.
  main.ImportDropped({fDir.path()});
  EXPECT_TRUE(main.LastStatus().endsWith("comes in a later version.")) << main.LastStatus().toStdString();
}

// ---- shutdown -----------------------------------------------------------------------------------

TEST_F(MainWindowTest, ShutdownStoresAlbumWindowListAndSideBarThenLogs) {
  const QString b = RegisterArchive("b.adb", "Beta");
  AddAlbumWithPhotos(b, 5, "Walks", {1}, {1});
  TfrmMain& main = Start();
  // Album 5 becomes the working album, the one shutdown must store.
  ASSERT_TRUE(main.SelectWorkingAlbum(5));
  QWidget browser;
  browser.setWindowTitle("Photo's");
  TfrmMain::TWorkWindow d;
  d.Kind = TWindowKind::DataBrowser;
  // Record gives the form record that shutdown stores in the form list.
  d.Record = [] {
    TFormRecord r;
    r.ClassName = "TfrmBrowseFoto";
    r.Kind = TFormRecord::TKind::Browse;
    r.Width = 640;
    r.Height = 480;
    return std::optional<TFormRecord>(r);
  };
  main.RegisterWindow(&browser, d);
  main.SideBar()->setGeometry(12, 140, 230, 400);
  main.SideBar()->SetActiveGroup(TfrmSideBar::gKeywords);

  // Stop shuts the window down, and SavedSettings then reads back what was stored.
  Stop();

  const auto saved = SavedSettings();
  EXPECT_EQ(saved->CurrentAlbum(), 5);
  EXPECT_EQ(saved->FormList().Count(), 1);
  const TSideBarState& bar = saved->SideBarState();
  EXPECT_EQ(QRect(bar.Left, bar.Top, bar.Width, bar.Height), QRect(12, 140, 230, 400));
  EXPECT_EQ(bar.PageIndex, int(TfrmSideBar::gKeywords));

  const QStringList lines = LogLines();
  qsizetype at = 0;
  // Each step is searched from the line of the previous match onwards, that line included, so the
  // steps must appear in this order.
  for (const char* step :
       {"stop timers", "store currentAlbum", "clear Drop files", "unbind forms", "unbind form:TfrmBrowseFoto",
        "close help", "| end", "free selectedAlbum", "free frmDocking", "free sidebar", "dmMain.Destroy"}) {
    const auto it =
        std::find_if(lines.begin() + at, lines.end(), [step](const QString& l) { return l.contains(step); });
    ASSERT_NE(it, lines.end()) << "missing or out of order: " << step;
    at = it - lines.begin();
  }
}

// An album that is not in the archive shows as "[None]" and is stored as -1.
TEST_F(MainWindowTest, NoWorkingAlbumIsStoredAsMinusOne) {
  RegisterArchive("a.adb", "Alpha");
  fSettings->SetCurrentAlbum(77);  // not in the archive
  TfrmMain& main = Start();
  EXPECT_EQ(main.SideBar()->AlbumLabel()->text(), "[None]");
  Stop();
  EXPECT_EQ(SavedSettings()->CurrentAlbum(), -1);
}

}  // namespace
