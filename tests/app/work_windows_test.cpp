// The windows the main window opens over a real archive with batches, a series, an album and photos:
// the photo viewers of the image commands, the Albums tree in the side bar, the folder import into
// the default viewer, and the previous session's windows at start-up.

#include "main_window_fixture.h"

#include "app/command_table.h"
#include "app/ui/frm_side_bar.h"
#include "app/working_album.h"
#include "browse/ui/frm_data_browser.h"
#include "browse/ui/frm_foto_viewer.h"
#include "browse/ui/frm_image.h"
#include "browse/ui/picture_pane.h"
#include "browse/ui/frm_tree_data.h"
#include "catalogue/catalogue.h"
#include "catalogue/ui/frm_album_tree.h"
#include "store/dm_main.h"
#include "store/fb_database.h"
#include "store/form_list.h"
#include "store/import_options.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>

#include <algorithm>

namespace {

QList<int> Sorted(QList<int> ids) {
  std::sort(ids.begin(), ids.end());
  return ids;
}

}  // namespace

class WorkWindowsTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    fFactory = DefaultWindowFactory();
    fArchive = RegisterArchive("demo.adb", "Demo");
    // Two batches of 2024, the first in series "Summer"; album "Beach" (category "Trips") holds two
    // photos of it.
    RunOn(fArchive, {
                        "insert into reportage (reportageid, omschrijving) values (3, 'Summer')",
                        "insert into film (filmid, jaar, volgnr, reportageid) values (1, '2024', '001', 3)",
                        "insert into film (filmid, jaar, volgnr) values (2, '2024', '002')",
                        "insert into foto (fotoid, filmid, fotonr, kwaliteit, reportageid) values (1, 1, '001', 3, 3)",
                        "insert into foto (fotoid, filmid, fotonr, kwaliteit, reportageid) values (2, 1, '002', 3, 3)",
                        "insert into foto (fotoid, filmid, fotonr, kwaliteit) values (3, 1, '003', 3)",
                        "insert into foto (fotoid, filmid, fotonr, kwaliteit) values (4, 2, '001', 3)",
                        "insert into favcat (favcatid, favcategorienaam, inherit_defaults, isextalbumroot) "
                        "values (1, 'Trips', 'F', 'F')",
                        "insert into favorieten (favorietid, favcatid, favomschrijving, favlayoutsource) "
                        "values (5, 1, 'Beach', 1)",
                        "insert into al_assoc (parentid, childid, volgnr) values (5, 1, 0)",
                        "insert into al_assoc (parentid, childid, volgnr) values (5, 2, 0)",
                    });
    // New rows get ids above the ones written here.
    for (const char* entity : {"TFoto", "TFilm", "TReportage", "TAlbum", "TAlbumCategory"})
      RunOn(fArchive, {QStringLiteral("update or insert into systeem (systeemkey, numvalue) values ('%1', 100) "
                                      "matching (systeemkey)")
                           .arg(QLatin1String(entity))});
  }

  // A 64 x 48 picture at path becomes the photo's file.
  void GivePicture(int fotoId, const QString& path) {
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(path));
    RunOn(fArchive, {QStringLiteral("update foto set defaultfilename = '%1', filename = '%1' where fotoid = %2")
                         .arg(path)
                         .arg(fotoId)});
  }

  // The import's question for a series is answered with its proposal (the day's import series).
  void AnswerSeriesQuestions() {
    QObject::connect(&fAnswer, &QTimer::timeout, [this] {
      if (auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
        fSeriesAsked << dialog->textValue();
        dialog->accept();
      }
    });
    fAnswer.start(20);
  }

  // The viewers in the window list, in its order.
  QList<TfrmFotoViewer*> ListedViewers() {
    QList<TfrmFotoViewer*> viewers;
    const TWindowList& list = fMain->WindowList();
    for (int i = 0; i < list.Count(); ++i) {
      if (list.At(i).Kind != TWindowKind::ImageBrowser) continue;
      viewers << static_cast<TfrmFotoViewer*>(static_cast<QWidget*>(const_cast<void*>(list.At(i).Window)));
    }
    return viewers;
  }

  QString fArchive;
  QTimer fAnswer;
  QStringList fSeriesAsked;
};

struct ImageCommandCase {
  const char* Name;
  const char* Command;
  const char* Caption;
  QList<int> Photos;
};

class ImageCommands : public WorkWindowsTest, public testing::WithParamInterface<ImageCommandCase> {};

TEST_P(ImageCommands, OpenAViewerOnTheirPhotos) {
  const ImageCommandCase& c = GetParam();
  fSettings->SetCurrentAlbum(5);
  TfrmMain& main = Start();

  main.Action(QString::fromLatin1(c.Command))->trigger();

  const QList<TfrmFotoViewer*> viewers = ListedViewers();
  ASSERT_EQ(viewers.size(), 1) << main.LastStatus().toStdString();
  TfrmFotoViewer* viewer = viewers.first();
  EXPECT_EQ(viewer->windowTitle(), QString::fromLatin1(c.Caption));
  EXPECT_EQ(main.WindowList().At(main.WindowList().IndexOf(viewer)).Caption, QString::fromLatin1(c.Caption));
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_EQ(Sorted(viewer->PhotoIds()), c.Photos);
}

INSTANTIATE_TEST_SUITE_P(Commands, ImageCommands,
                         testing::Values(  // The first batch the viewer's boxes offer: the newest, by default.
                             ImageCommandCase{"show", "acShowPictures", "Photo's by Year/Batch: 2024/002", {4}},
                             // The working album.
                             ImageCommandCase{"album", "acAlbumPictures", "Photo's by Album: Beach", {1, 2}},
                             ImageCommandCase{"series", "acSeriesPictures", "Photo's by Series: Summer", {1, 2}},
                             // The newest batch.
                             ImageCommandCase{"batch", "acBatchPictures", "Photo's by Year/Batch: 2024/002", {4}}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(WorkWindowsTest, SideBarHoldsTheAlbumTreeAndChoosingAnAlbumShowsItInOneViewer) {
  TfrmMain& main = Start();
  TfrmAlbumTree* tree = main.AlbumTree();
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(main.SideBar()->Panel(TfrmSideBar::gAlbums), tree);
  EXPECT_EQ(main.WindowList().At(main.WindowList().IndexOf(tree)).Kind, TWindowKind::Tree);
  QTreeWidgetItem* beach = tree->AlbumNode(5);
  ASSERT_NE(beach, nullptr);
  EXPECT_EQ(beach->parent(), tree->CategoryNode(1));

  tree->SelectNode(beach);
  ASSERT_EQ(ListedViewers().size(), 1);
  EXPECT_EQ(Sorted(ListedViewers().first()->PhotoIds()), QList<int>({1, 2}));
  // Choosing again reuses the viewer.
  tree->SelectNode(beach);
  EXPECT_EQ(ListedViewers().size(), 1);
  // "Tree Reports" "Albums" brings the tree's group forward.
  main.Action("acTreeAlbums")->trigger();
  EXPECT_EQ(main.SideBar()->ActiveGroup(), TfrmSideBar::gAlbums);
}

// The Report commands open the list browsers; the side bar holds the Batches and Series trees.
TEST_F(WorkWindowsTest, ReportCommandsOpenListBrowsersAndTheSideBarHoldsTheTrees) {
  TfrmMain& main = Start();
  const struct {
    const char* Command;
    const char* Caption;
  } reports[] = {{"acRepPhotos", "Photo's"}, {"acRepBatches", "Batches"},   {"acRepSeries", "Series"},
                 {"acRepAlbums", "Albums"},  {"acRepWebsites", "Websites"}, {"acRepDocuments", "Documents"}};
  for (const auto& r : reports) {
    SCOPED_TRACE(r.Command);
    const int before = main.WindowList().Count();
    main.Action(QString::fromLatin1(r.Command))->trigger();
    ASSERT_EQ(main.WindowList().Count(), before + 1) << main.LastStatus().toStdString();
    const TWindowEntry& entry = main.WindowList().At(main.WindowList().Count() - 1);
    EXPECT_EQ(entry.Kind, TWindowKind::DataBrowser);
    auto* browser = qobject_cast<TfrmDataBrowser*>(static_cast<QWidget*>(const_cast<void*>(entry.Window)));
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->isVisible());
    EXPECT_TRUE(browser->windowTitle().startsWith(QString::fromLatin1(r.Caption)))
        << browser->windowTitle().toStdString();
  }

  // The batches (by year) are in their tree; the fixture's series has no category, so that tree is empty.
  auto* batches = qobject_cast<TfrmTreeData*>(main.SideBar()->Panel(TfrmSideBar::gBatches));
  ASSERT_NE(batches, nullptr);
  EXPECT_GT(batches->Tree()->topLevelItemCount(), 0);
  EXPECT_NE(qobject_cast<TfrmTreeData*>(main.SideBar()->Panel(TfrmSideBar::gSeries)), nullptr);
}

TEST_F(WorkWindowsTest, SelectMakesTheTreesAlbumTheWorkingAlbumAndStoresIt) {
  TfrmMain& main = Start();
  EXPECT_EQ(main.SideBar()->AlbumLabel()->text(), TWorkingAlbum::kNone);
  ASSERT_TRUE(main.AlbumTree()->SelectAlbum(5));

  main.Action("acAlbumSelect")->trigger();

  EXPECT_EQ(main.SideBar()->AlbumLabel()->text(), "Beach (2)");
  EXPECT_EQ(SavedSettings()->CurrentAlbum(), 5);
}

TEST_F(WorkWindowsTest, AlbumCommandsOpenTheDialogsOnTheTreesNode) {
  TfrmMain& main = Start();
  QStringList captions;
  main.AlbumTree()->SetRunDialog([&captions](TfrmDefaultDlg& dialog) {
    captions << dialog.windowTitle();
    return int(QDialog::Rejected);
  });
  ASSERT_TRUE(main.AlbumTree()->SelectAlbum(5));
  main.Action("acAlbumModify")->trigger();
  ASSERT_EQ(captions.size(), 1);
  EXPECT_TRUE(captions[0].startsWith("Modify ") && captions[0].endsWith("Beach")) << captions[0].toStdString();
  EXPECT_EQ(main.SideBar()->ActiveGroup(), TfrmSideBar::gAlbums);
}

// A folder of camera pictures dropped on the window is imported with the default viewer showing the
// new photos.
TEST_F(WorkWindowsTest, DroppedFolderIsCataloguedIntoTheDefaultViewer) {
  const QString folder = fDir.filePath("card");
  QDir().mkpath(folder);
  for (const char* sample : {"Canon_40D.jpg", "Nikon_D70.jpg", "Pentax_K10D.jpg"})
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLORA_TESTDATA "/camera-jpeg/") + QLatin1String(sample),
                            QDir(folder).filePath(QLatin1String(sample))));
  TfrmMain& main = Start();
  // The archive's import target.
  TImportOptions options;
  fContext->Main().LoadImportOptions(options);
  options.SetTargetDirectory(fDir.filePath("images"));
  fContext->Main().SaveImportOptions(options);

  AnswerSeriesQuestions();
  main.ImportDropped({folder});
  EXPECT_TRUE(fShown.isEmpty()) << fShown.join("\n").toStdString();

  EXPECT_EQ(Scalar(fContext->Main(), "select count(*) from foto").toInt(), 7);
  QList<int> imported;
  TFbQuery query(fContext->Main().Database(), "select fotoid from foto where fotoid > 4");
  query.Open();
  while (query.Next()) imported << query.Value(0).toInt();
  ASSERT_EQ(imported.size(), 3);
  const QList<TfrmFotoViewer*> viewers = ListedViewers();
  ASSERT_EQ(viewers.size(), 1);
  EXPECT_FALSE(viewers.first()->ImportMode());
  EXPECT_EQ(viewers.first()->ImportCaption(), "Importing series: ");
  EXPECT_EQ(Sorted(viewers.first()->PhotoIds()), Sorted(imported));
  EXPECT_FALSE(QDir(fDir.filePath("images")).isEmpty());
}

TEST_F(WorkWindowsTest, PreviousSessionsViewerIsOpenedAgainWhereItWas) {
  fSettings->ArchiveState().ShowPreviousWindows = true;
  fSettings->ArchiveState().MaxPreviousWindows = 5;
  QRect where;
  {
    TfrmMain& main = Start();
    TfrmFotoViewer* viewer = main.ShowAlbumInViewer(5);
    ASSERT_NE(viewer, nullptr);
    viewer->setGeometry(300, 220, 450, 350);  // within the screen: restored as it was
    where = viewer->geometry();
    Stop();
  }
  // Recorded at exit: the viewer and the Albums tree.
  EXPECT_EQ(SavedSettings()->FormList().Count(), 2);

  TfrmMain& main = Start();
  const QList<TfrmFotoViewer*> viewers = ListedViewers();
  ASSERT_EQ(viewers.size(), 1);
  EXPECT_EQ(Sorted(viewers.first()->PhotoIds()), QList<int>({1, 2}));
  EXPECT_EQ(viewers.first()->geometry(), where);
  ASSERT_NE(main.AlbumTree(), nullptr);
  // The list is refilled only at the next exit.
  EXPECT_EQ(fSettings->FormList().Count(), 0);
}

TEST_F(WorkWindowsTest, PreviousSessionsListBrowsersAreOpenedAgainOnTheirSelection) {
  fSettings->ArchiveState().ShowPreviousWindows = true;
  fSettings->ArchiveState().MaxPreviousWindows = 5;
  {
    TfrmMain& main = Start();
    main.Action(QStringLiteral("acRepPhotos"))->trigger();
    main.Action(QStringLiteral("acRepBatches"))->trigger();
    QList<TfrmDataBrowser*> browsers = main.findChildren<TfrmDataBrowser*>();
    ASSERT_EQ(browsers.size(), 2);
    for (TfrmDataBrowser* browser : browsers) {
      if (browser->Type() == TBrowserType::Fotos)
        ASSERT_TRUE(browser->OpenOn(QStringLiteral("Series"), QStringLiteral("3")));
      else
        ASSERT_TRUE(browser->OpenOn(QStringLiteral("Year"), QStringLiteral("2024")));  // a text item
      browser->setGeometry(browser->Type() == TBrowserType::Fotos ? 310 : 330, 240, 400, 300);
    }
    Stop();
  }

  TfrmMain& main = Start();
  const QList<TfrmDataBrowser*> browsers = main.findChildren<TfrmDataBrowser*>();
  ASSERT_EQ(browsers.size(), 2);
  for (TfrmDataBrowser* browser : browsers) {
    EXPECT_GE(main.WindowList().IndexOf(browser), 0);
    if (browser->Type() == TBrowserType::Fotos) {
      EXPECT_EQ(browser->Controller().Caption(), "Photo's by Series: Summer");
      // Photo 3 carries no series of its own; its batch is in "Summer".
      EXPECT_EQ(browser->Controller().Rows().Count(), 3);
      EXPECT_EQ(browser->geometry().topLeft(), QPoint(310, 240));
    } else {
      EXPECT_EQ(browser->Controller().Caption(), "Batches by Year: 2024");
      EXPECT_EQ(browser->geometry().topLeft(), QPoint(330, 240));
    }
  }
}

TEST_F(WorkWindowsTest, ActiveBrowseWindowsContextMenuIsMergedUnderItsKind) {
  TfrmMain& main = Start();
  main.Action(QStringLiteral("acRepPhotos"))->trigger();
  main.Action(QStringLiteral("acRepBatches"))->trigger();
  const struct {
    TBrowserType type;
    const char* kind;
    const char* entry;
  } cases[] = {{TBrowserType::Fotos, "Photo", "Change photographer"}, {TBrowserType::Films, "Batch", "Browse photo's"}};
  for (const auto& c : cases) {
    TfrmDataBrowser* browser = nullptr;
    for (TfrmDataBrowser* b : main.findChildren<TfrmDataBrowser*>())
      if (b->Type() == c.type) browser = b;
    ASSERT_NE(browser, nullptr);
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(browser, &activate);
    EXPECT_TRUE(main.BrowseMenuEntry()->isVisible()) << c.kind;
    EXPECT_EQ(main.BrowseMenuEntry()->text(), QString::fromLatin1(c.kind));
    QStringList captions;
    for (QAction* action : main.BrowseMenuEntry()->menu()->actions()) captions << action->text();
    EXPECT_TRUE(captions.contains(QString::fromLatin1(c.entry))) << captions.join(", ").toStdString();
    // The entries are the window's own: choosing one acts on the window.
    EXPECT_TRUE(browser->ContextActions().contains(main.BrowseMenuEntry()->menu()->actions().first()));
  }
}

TEST_F(WorkWindowsTest, LargeImageOpensAWindowPerPhotoWhosePictureIsFound) {
  GivePicture(1, fDir.filePath("p1.jpg"));
  RunOn(fArchive, {QStringLiteral("update foto set defaultfilename = '%1', filename = '%1' where fotoid = 2")
                       .arg(fDir.filePath("gone.jpg"))});
  TfrmMain& main = Start();

  const QList<TfrmImage*> opened = main.OpenImageWindows({1, 2});
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened.first()->FotoId(), 1);
  EXPECT_EQ(opened.first()->windowTitle(), "Image:2024 / 001 - 001");
  const int index = main.WindowList().IndexOf(opened.first());
  ASSERT_GE(index, 0);
  EXPECT_EQ(main.WindowList().At(index).Kind, TWindowKind::ImageWindow);

  EXPECT_TRUE(main.OpenImageWindows({2}).isEmpty());
  EXPECT_EQ(main.LastStatus(), "Image-file(s) not found.");
}

// "Export" of the image window and of the viewer opens the export dialog on the photo's picture, or
// on the part of it that is marked.
TEST_F(WorkWindowsTest, ExportHandsThePictureOrItsMarkedPartToTheExportDialog) {
  GivePicture(1, fDir.filePath("p1.jpg"));
  QList<std::pair<QSize, int>> asked;
  fFactory.ExportSelection = [&asked](QWidget*, const QImage& shown, int fotoId) {
    asked.append({shown.size(), fotoId});
    return false;
  };
  TfrmMain& main = Start();

  const QList<TfrmImage*> opened = main.OpenImageWindows({1});
  ASSERT_EQ(opened.size(), 1);
  TfrmImage& window = *opened.first();
  window.Action("Export")->trigger();
  window.Picture().SetSelection(QRect(8, 4, 20, 10));
  window.Action("Export")->trigger();
  EXPECT_FALSE(window.StatusText().contains("later version")) << window.StatusText().toStdString();

  TfrmFotoViewer* viewer = main.OpenViewer(QStringLiteral("Year/Batch"), 1);
  ASSERT_NE(viewer, nullptr);
  viewer->SelectPhoto(1);
  viewer->Action("Export")->trigger();
  EXPECT_EQ(asked, (QList<std::pair<QSize, int>>{{QSize(64, 48), 1}, {QSize(20, 10), 1}, {QSize(64, 48), 1}}));
  EXPECT_FALSE(main.LastStatus().contains("later version")) << main.LastStatus().toStdString();
}

TEST_F(WorkWindowsTest, BrowsersAddPhotosToTheWorkingAlbumOnly) {
  TfrmMain& main = Start();
  main.AddToWorkingAlbum({3});  // no working album: nothing happens
  EXPECT_EQ(Scalar(fContext->Main(), "select count(*) from al_assoc").toInt(), 2);

  ASSERT_TRUE(main.SelectWorkingAlbum(5));
  main.AddToWorkingAlbum({2, 3});
  EXPECT_EQ(Scalar(fContext->Main(), "select count(*) from al_assoc where parentid = 5").toInt(), 3);
  EXPECT_EQ(main.LastStatus(), "Some duplicates are ignored");
}

// Switched off, the previous windows stay closed, and the list stays for later: switched on again,
// the next start opens them.
TEST_F(WorkWindowsTest, PreviousWindowsStayClosedWhenSwitchedOffAndOpenOnceSwitchedOn) {
  fSettings->ArchiveState().ShowPreviousWindows = false;
  fSettings->ArchiveState().MaxPreviousWindows = 5;
  Start().ShowAlbumInViewer(5);
  Stop();
  Start();
  EXPECT_TRUE(ListedViewers().isEmpty());
  Stop();  // a session that opened no window leaves the list as it was

  fSettings->ArchiveState().ShowPreviousWindows = true;
  Start();
  ASSERT_EQ(ListedViewers().size(), 1);
  EXPECT_EQ(Sorted(ListedViewers().first()->PhotoIds()), QList<int>({1, 2}));
}

// A photographer's first hour through the windows: a card imported by the main window into a new
// archive without choosing anything but OK, then looked at. Every photo it catalogued is reachable in
// the viewer (which shows the imported batch), the photo browser (by batch, series and quality) and
// both trees; the damaged picture is named in the summary. No row is written by the test.
TEST_F(WorkWindowsTest, AnImportedCardIsReachableInTheViewerTheBrowsersAndTheTrees) {
  RegisterArchive("card.adb", "Card");  // current from now on: a new, empty archive
  TfrmMain& main = Start();
  AnswerSeriesQuestions();
  main.ImportDropped({QStringLiteral(QUILLORA_TESTDATA "/camera-jpeg")});
  const QString series = QStringLiteral("Import ") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
  EXPECT_EQ(fSeriesAsked, QStringList{series});
  EXPECT_TRUE(fShown.isEmpty()) << fShown.join("\n").toStdString();

  TdmMain& dm = fContext->Main();
  const int pictures = int(QDir(QStringLiteral(QUILLORA_TESTDATA "/camera-jpeg")).entryList({"*.jpg"}).size());
  QList<int> imported;
  TFbQuery photos(dm.Database(), "select fotoid from foto");
  photos.Open();
  while (photos.Next()) imported << photos.Value(0).toInt();
  ASSERT_EQ(imported.size(), pictures);
  imported = Sorted(imported);
  const int batch = Scalar(dm, "select min(filmid) from film").toInt();
  const int seriesId = Scalar(dm, "select reportageid from film").toInt();
  EXPECT_EQ(
      Scalar(dm, QStringLiteral("select omschrijving from reportage where reportageid = %1").arg(seriesId)).toString(),
      series);
  // Beside the archive, as no target folder was set.
  EXPECT_TRUE(Scalar(dm, "select filename from foto where fotoid = (select min(fotoid) from foto)")
                  .toString()
                  .startsWith(QFileInfo(dm.DatabasePath()).absolutePath() + "/Images/"));

  // The damaged picture is catalogued and named in the summary.
  auto* summary = main.findChild<QMessageBox*>(QStringLiteral("ImportSummary"));
  ASSERT_NE(summary, nullptr);
  EXPECT_TRUE(summary->text().contains(QStringLiteral("1 damaged"))) << summary->text().toStdString();
  EXPECT_TRUE(summary->detailedText().contains(QStringLiteral("corrupted.jpg")));
  summary->close();

  // The viewer shows the imported batch and says so.
  const QList<TfrmFotoViewer*> viewers = ListedViewers();
  ASSERT_EQ(viewers.size(), 1);
  const QString batchText = Scalar(dm, "select jaar || '/' || volgnr from film").toString();
  EXPECT_EQ(viewers.first()->windowTitle(), QStringLiteral("Photo's by Year/Batch: ") + batchText);
  EXPECT_EQ(Sorted(viewers.first()->PhotoIds()), imported);

  // The photo browser lists its first batch at once, and every photo by its series and quality.
  main.Action(QStringLiteral("acRepPhotos"))->trigger();
  auto* browser = main.findChild<TfrmDataBrowser*>();
  ASSERT_NE(browser, nullptr);
  const auto listed = [browser] {
    browser->Controller().FetchMore(-1);
    std::vector<int> ids = browser->Controller().Rows().Ids();
    return Sorted(QList<int>(ids.begin(), ids.end()));
  };
  EXPECT_EQ(listed(), imported) << browser->windowTitle().toStdString();
  for (const auto& [item, value] : {std::pair{"Year/batch", batch}, {"Series", seriesId}, {"Quality", 4}}) {
    ASSERT_TRUE(browser->OpenOn(QString::fromLatin1(item), QString::number(value)));
    EXPECT_EQ(listed(), imported) << item;
  }

  // Both trees hold the batch, the series tree under its series.
  auto* batches = qobject_cast<TfrmTreeData*>(main.SideBar()->Panel(TfrmSideBar::gBatches));
  auto* seriesTree = qobject_cast<TfrmTreeData*>(main.SideBar()->Panel(TfrmSideBar::gSeries));
  ASSERT_NE(batches, nullptr);
  ASSERT_NE(seriesTree, nullptr);
  EXPECT_NE(batches->Find(1, QString::number(batch)), nullptr);
  QTreeWidgetItem* node = seriesTree->Find(2, QString::number(batch));
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->parent()->text(0), series);
}

// Commands whose windows exist open them rather than promising them for a later version.
TEST_F(WorkWindowsTest, CommandsWhoseWindowsExistOpenThem) {
  QStringList opened;
  using TCommandWindow = std::function<void(QWidget*, TCatalogue&)>;
  const std::pair<TCommandWindow*, const char*> windows[] = {
      {&fFactory.NewWebsite, "website"},         {&fFactory.BrowserSettings, "browser settings"},
      {&fFactory.RawSettings, "raw settings"},   {&fFactory.RepairExifDates, "exif dates"},
      {&fFactory.FileSettings, "file settings"}, {&fFactory.DragDropSettings, "drag and drop"}};
  for (const auto& [member, name] : windows)
    *member = [&opened, name = name](QWidget*, TCatalogue&) { opened << QString::fromLatin1(name); };
  TfrmMain& main = Start();
  for (const char* command : {"acNewWebsite", "acImageBrowserSettings", "acRawSettings", "acRepairExifDates",
                              "acFileSettings", "acDragDropSettings"}) {
    main.Action(QString::fromLatin1(command))->trigger();
    EXPECT_FALSE(main.LastStatus().contains("later version")) << command << ": " << main.LastStatus().toStdString();
  }
  EXPECT_EQ(opened, (QStringList{"website", "browser settings", "raw settings", "exif dates", "file settings",
                                 "drag and drop"}));

  // The Albums tree's "Browse album" on an album, "View albums" on its category.
  TfrmAlbumTree* tree = main.AlbumTree();
  ASSERT_NE(tree, nullptr);
  ASSERT_TRUE(tree->SelectAlbum(5));
  const auto popupAction = [tree](const char* caption) -> QAction* {
    for (QAction* action : tree->PopupMenu()->actions())
      if (action->text() == QLatin1String(caption)) return action;
    return nullptr;
  };
  ASSERT_NE(popupAction("Browse album"), nullptr);
  popupAction("Browse album")->trigger();
  auto* tree_widget = tree->findChild<QTreeWidget*>();
  ASSERT_NE(tree_widget, nullptr);
  tree_widget->setCurrentItem(tree_widget->currentItem()->parent());
  ASSERT_EQ(tree->SelectedKind(), TfrmAlbumTree::kCategory);
  main.Action(QStringLiteral("acAlbumViewAlbums"))->trigger();

  QStringList captions;
  for (TfrmDataBrowser* browser : main.findChildren<TfrmDataBrowser*>()) {
    captions << browser->windowTitle();
    const std::vector<int> ids = browser->Controller().Rows().Ids();
    if (browser->Type() == TBrowserType::Fotos)
      EXPECT_EQ(Sorted(QList<int>(ids.begin(), ids.end())), (QList<int>{1, 2}));
    else
      EXPECT_EQ(ids, std::vector<int>{5});
  }
  captions.sort();
  EXPECT_EQ(captions, (QStringList{"Albums by Category: Trips", "Photo's by Album: Beach"}));
}

// The export commands open the export wizards, not modal, in the window list: "E&xport" and "To HTML"
// with nothing chosen, "To XML" the XML wizard, the album commands and the Albums tree's menu with the
// tree's album or category, the album browser's with its current album.
TEST_F(WorkWindowsTest, ExportCommandsOpenTheWizardsForWhatIsChosen) {
  QStringList opened;
  const auto window = [](QWidget* parent) {
    auto* wizard = new QDialog(parent);
    wizard->setWindowTitle(QStringLiteral("Export"));
    wizard->setAttribute(Qt::WA_DeleteOnClose);
    return wizard;
  };
  fFactory.ExportWizard = [&](QWidget* parent, TdmMain&, TExportKind kind, int categoryId, int albumId) -> QWidget* {
    opened << QStringLiteral("%1 %2 %3").arg(int(kind)).arg(categoryId).arg(albumId);
    return window(parent);
  };
  fFactory.ExportXmlWizard = [&](QWidget* parent, TdmMain&) -> QWidget* {
    opened << QStringLiteral("xml");
    return window(parent);
  };
  TfrmMain& main = Start();
  const int listed = main.WindowList().Count();
  for (const char* command : {"acExport", "acExportHtml", "acExportXml"}) main.Action(command)->trigger();

  TfrmAlbumTree* tree = main.AlbumTree();
  ASSERT_NE(tree, nullptr);
  ASSERT_TRUE(tree->SelectAlbum(5));
  main.Action(QStringLiteral("acAlbumExportDisk"))->trigger();
  // The menu holds each export command for categories and for albums; the node's kind shows one.
  const auto popup = [tree](const char* caption) {
    for (QAction* action : tree->PopupMenu()->actions())
      if (action->text() == QLatin1String(caption) && action->isVisible()) return action->trigger();
  };
  popup("Export to HTML");
  auto* treeWidget = tree->findChild<QTreeWidget*>();
  treeWidget->setCurrentItem(treeWidget->currentItem()->parent());
  ASSERT_EQ(tree->SelectedKind(), TfrmAlbumTree::kCategory);
  popup("Export to XML");

  main.Action(QStringLiteral("acRepAlbums"))->trigger();
  auto* browser = main.findChild<TfrmDataBrowser*>();
  ASSERT_NE(browser, nullptr);
  ASSERT_TRUE(browser->FocusId(5));
  for (QAction* action : browser->ContextActions())
    if (action->text() == QLatin1String("Export to Disk")) action->trigger();

  // Kinds: 0 general, 1 web, 2 disk, 3 XML; then the category and the album (-1: none).
  EXPECT_EQ(opened, (QStringList{"0 -1 -1", "1 -1 -1", "xml", "2 -1 5", "1 -1 5", "3 1 -1", "2 -1 5"}));
  EXPECT_FALSE(main.LastStatus().contains("later version")) << main.LastStatus().toStdString();
  int wizards = 0;
  for (int i = listed; i < main.WindowList().Count(); ++i) {
    auto* shown = static_cast<QWidget*>(const_cast<void*>(main.WindowList().At(i).Window));
    if (shown->windowTitle() != QLatin1String("Export")) continue;
    ++wizards;
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(shown->isModal());
  }
  EXPECT_EQ(wizards, 7);
}
