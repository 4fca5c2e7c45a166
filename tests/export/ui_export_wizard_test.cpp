// The export wizards on the offscreen platform over archives whose photos came in through the
// import. "Export": walked page by page to a disk export of an album (re-ordered by dragging, a
// caption edited with F2), checked categories, a web export to a folder, a free selection dropped in
// from a viewer, the checks that keep OK off, Cancel during a run, the disc writer's Abort/Retry
// question, and the copyright text's menu. "Export to XML": walked to a file the program's schema
// accepts, and an album without a local folder that ends the run. Each page's picture is kept in the
// build folder's test-artefacts/export-wizard.

#include "export_support.h"

#include "catalogue/album.h"
#include "catalogue/album_category.h"
#include "catalogue/dm_album.h"
#include "catalogue/foto.h"
#include "catalogue/foto_ids_mime.h"
#include "catalogue/ui/frame_combo_tree.h"
#include "export/ui/frame_image_format.h"
#include "export/ui/frame_image_text.h"
#include "export/ui/frm_export_wizard_all.h"
#include "export/ui/frm_export_wizard_images.h"
#include "export/ui/frm_export_wizard_xml.h"
#include "store/application_settings.h"
#include "store/secret_store.h"

#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

// The wizard's start time: the default disk folder is named from it, so 3 May 2024 at 14:05 gives
// the "20240503_1405" folder below the mail folder that the disk tests expect.
const QDateTime kStart(QDate(2024, 5, 3), QTime(14, 5));

template <class T>
T& Child(const QWidget& parent, const QString& name) {
  // Looks the widget up by object name among all descendants, so a renamed or missing widget stops
  // the test with its name instead of dereferencing null.
  T* child = parent.findChild<T*>(name);
  if (!child) throw std::runtime_error("no widget " + name.toStdString());
  return *child;
}

// Lets the window work (runs, drops, thumbnails) until done says so; false when it never did.
bool WaitFor(const std::function<bool()>& done, int ms = 120000) {
  // The timeout is wall-clock time, so a slow run or a stuck thumbnail reader fails after two
  // minutes by default instead of hanging.
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > ms) return false;
    // Handles pending events for at most 20 ms per pass, so done is checked again often.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // processEvents alone leaves deleteLater requests waiting for a return to the event loop;
    // sending them here lets a WA_DeleteOnClose window actually be destroyed while the test waits
    // on a QPointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A short sleep keeps the loop from spinning at full speed between passes.
    QThread::msleep(2);
  }
  return true;
}

// The window as the user sees it, kept for a look.
void Shot(QWidget& window, const QString& name) {
  QCoreApplication::processEvents();
  // The pictures go to an export-wizard folder beside the artefacts folder that the build defines;
  // mkpath creates it on first use.
  const QString folder = QStringLiteral(QUILLORA_ARTEFACTS "/../export-wizard");
  QDir().mkpath(folder);
  // A picture that fails to save is reported without ending the test.
  EXPECT_TRUE(window.grab().save(folder + "/" + name + ".png"));
}

// The messages of the wizard's log, without their times.
QStringList Messages(const TfrmWizard& wizard) {
  QStringList messages;
  // section(" - ", 1) keeps everything after the first separator, so "14:05:01 - Ready" becomes
  // "Ready" and a message that itself holds " - " stays whole.
  for (const QString& line : wizard.WizardLog().Lines()) messages << line.section(QStringLiteral(" - "), 1);
  return messages;
}

// A drag carrying data dropped at pos of the list, as the window hands it to the list's viewport.
void DropOn(QListView& list, const QMimeData& data, const QPoint& pos) {
  // The window gives drags only to widgets that take drops.
  ASSERT_TRUE(list.viewport()->acceptDrops());
  // Enter, move and drop go in the order a real drag takes; each must be accepted, or the list
  // would never see the next event.
  QDragEnterEvent enter(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(list.viewport(), &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDragMoveEvent move(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(list.viewport(), &move);
  ASSERT_TRUE(move.isAccepted());
  QDropEvent drop(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(list.viewport(), &drop);
  ASSERT_TRUE(drop.isAccepted());
}

// Reads the display text of column 0 row by row, so comparing lists checks both the captions and
// their order.
QStringList Captions(const QAbstractItemModel& model) {
  QStringList captions;
  for (int row = 0; row < model.rowCount(); ++row) captions << model.index(row, 0).data().toString();
  return captions;
}

}  // namespace

// Adds to the archive fixture a settings file with an in-memory secret store, a mail folder, and
// helpers that build categories, albums and wizards whose folder opener records instead of
// opening.
class ExportWizardWindowTest : public ExportArchiveTest {
 protected:
  void SetUp() override {
    ExportArchiveTest::SetUp();
    // The settings file lives in the fixture's folder, and its folder is created before the
    // settings object is built on it.
    fFile = fDir.filePath("settings/quill4.asf");
    QDir().mkpath(fDir.filePath("settings"));
    fSettings = std::make_unique<TApplicationSettings>(fFile, &fSecrets);
    fMail = fDir.filePath("mail");
    // The disk export's default destination is derived from this mail folder, which is why the
    // disk tests look below fMail.
    fSettings->SetText(TTextSetting::MailDir, fMail);
  }
  std::unique_ptr<TApplicationSettings> Saved() {
    // A second settings object loaded from the same file shows what was written to disk, not what
    // fSettings holds in memory.
    auto saved = std::make_unique<TApplicationSettings>(fFile, &fSecrets);
    saved->Load();
    return saved;
  }
  // Photos imported from the shared camera pictures, in order.
  std::vector<int> Photos(int count) {
    // Four sample pictures exist, so count may not exceed four; each copy is named p1.jpg, p2.jpg
    // and so on.
    static const char* samples[] = {"Canon_40D.jpg", "Nikon_D70.jpg", "Pentax_K10D.jpg", "Kodak_CX7530.jpg"};
    QStringList files;
    for (int i = 0; i < count; ++i) files << Camera(samples[i], QStringLiteral("p%1.jpg").arg(i + 1));
    return Import(files);
  }
  // A category saved as the album dialogs save one.
  int Category(const QString& name, const QString& localDirectory = {}) {
    auto category = TPersObj::CreateNew<TAlbumCategory>();
    category->SetName(name);
    category->SetLocalDirectory(localDirectory);
    // On a failed save, the lines collected in fShown are printed with the failure.
    EXPECT_TRUE(category->Save()) << fShown.join('\n').toStdString();
    return category->Id();
  }
  // An album of the category holding the photos, placed in this order.
  int Album(const QString& name, int category, const std::vector<int>& photos) {
    auto album = TPersObj::CreateNew<TAlbum>();
    album->SetName(name);
    album->SetCategoryId(category);
    EXPECT_TRUE(album->Save()) << fShown.join('\n').toStdString();
    TdmAlbum albums(fDm);
    // Every photo must be newly added; a photo that was already in the album would lower the count
    // and fail here.
    EXPECT_EQ(albums.AddToAlbum(photos, album->Id()).Added, int(photos.size()));
    int position = 0;
    // position is raised before each call, so photos a, b and c get positions 10, 20 and 30 in the
    // order given.
    for (int photo : photos) albums.SetPosition(album->Id(), photo, position += 10, {});
    return album->Id();
  }
  std::unique_ptr<TfrmExportWizardAll> Wizard(TExportKind kind) {
    auto wizard = std::make_unique<TfrmExportWizardAll>(fDm, kind, *fSettings, nullptr, kStart);
    // An empty writer list, so the tests that need disc writers set their own.
    wizard->SetWriters({});
    // The opener records each folder and reports success, so "view results" can be checked without
    // opening anything.
    wizard->SetFolderOpener([this](const QString& folder) {
      fOpened << folder;
      return true;
    });
    return wizard;
  }
  static void RunToTheEnd(TfrmWizard& wizard) {
    // When OK is off, its tooltip is printed as the reason.
    ASSERT_TRUE(wizard.OkButton()->isEnabled()) << wizard.OkButton()->toolTip().toStdString();
    wizard.OkButton()->click();
    // The run is finished only when the model's state says so; the click alone only starts it.
    ASSERT_TRUE(WaitFor([&] { return wizard.Model().State() == TWizardModel::TState::Finished; }));
  }
  // The index of the page on view, compared against PageIndex of the page expected.
  static int Shown(const TfrmWizard& wizard) { return wizard.Model().Current(); }
  // The wizard on "One Album" with the album chosen, the pictures shown, the file named.
  void ChooseOneAlbum(TfrmExportWizardXml& w, const QString& album, const QString& file) {
    w.show();
    ASSERT_TRUE(w.Next());
    w.ModeButton(TExportSelection::OneAlbum)->click();
    w.NextButton()->click();
    ASSERT_EQ(w.Model().Current(), w.PageIndex(TXmlWizardPage::Albums));
    EXPECT_FALSE(w.CategoryList()->isVisible());
    EXPECT_EQ(w.CheckLabel("Album")->text(), "Album selection is required");
    QTreeWidgetItem* row = w.AlbumList()->findItems(album, Qt::MatchExactly).value(0);
    ASSERT_TRUE(row);
    // In "One Album" mode the rows carry no check box; the album is chosen by making its row
    // current.
    EXPECT_EQ(row->flags() & Qt::ItemIsUserCheckable, Qt::ItemFlags());
    w.AlbumList()->setCurrentItem(row);
    EXPECT_EQ(w.CheckLabel("Album")->text(), "");
    w.NextButton()->click();
    ASSERT_EQ(w.Model().Current(), w.PageIndex(TXmlWizardPage::Images));
    w.NextButton()->click();
    ASSERT_EQ(w.Model().Current(), w.PageIndex(TXmlWizardPage::XmlFile));
    EXPECT_FALSE(w.OkButton()->isEnabled());
    EXPECT_EQ(w.CheckLabel("XmlFile")->text(), "XML-File is required");
    w.XmlFileEdit()->setText(file);
  }

  // Holds the secrets for every settings object the fixture makes, so saved and reloaded settings
  // share one store.
  TMemorySecretStore fSecrets;
  QString fFile, fMail;
  std::unique_ptr<TApplicationSettings> fSettings;
  // Folders the wizard asked to open, in order.
  QStringList fOpened;
};

TEST_F(ExportWizardWindowTest, ADiskExportWalkedPageByPageWritesTheAlbumInItsNewOrderWithTheEditedCaption) {
  const std::vector<int> photos = Photos(3);
  const int trips = Category("Trips");
  const int summer = Album("Summer", trips, photos);
  // A second album in the same category, so the album list has two rows to choose from.
  Album("Winter", trips, {photos[0]});
  // A photo order program that exists makes "Photo order" possible.
  fSettings->SetText(TTextSetting::PhotoOrderApp, WriteFile(fDir.filePath("order-app"), "#!/bin/sh\n"));
  auto wizard = Wizard(TExportKind::Disk);
  TfrmExportWizardAll& w = *wizard;
  w.show();
  EXPECT_EQ(w.windowTitle(), "Export");
  EXPECT_EQ(w.TitleLabel()->text(), "Export wizard");
  Shot(w, "1-introduction");

  ASSERT_TRUE(w.Next());
  EXPECT_EQ(Shown(w), w.PageIndex(TExportWizardPage::Selection));
  // The disk kind: the local disk and nothing of XML, discs, presentations, photo orders.
  EXPECT_TRUE(w.DestinationBox(edLocalDisk)->isChecked());
  // Every other destination starts unchecked for the disk kind; the failing one is printed.
  for (TExportDestination off : {edXml, edDisc, edPresentation, edPhotoOrder, edShowResults})
    EXPECT_FALSE(w.DestinationBox(off)->isChecked()) << off;
  w.ModeButton(TExportSelection::OneAlbum)->click();
  // The program file set above is what lets this box be enabled.
  ASSERT_TRUE(w.DestinationBox(edPhotoOrder)->isEnabled());
  w.DestinationBox(edPhotoOrder)->click();
  Shot(w, "2-selection");

  // "One Album": the category page is passed over.
  w.NextButton()->click();
  ASSERT_EQ(Shown(w), w.PageIndex(TExportWizardPage::Albums));
  TframeComboTree& picker = *w.AlbumCategoryPicker();
  // Choosing the category fills the album list with its two albums.
  ASSERT_TRUE(picker.ChooseNode(picker.FindNode(trips)));
  ASSERT_EQ(w.AlbumList()->topLevelItemCount(), 2);
  QTreeWidgetItem* summerRow = w.AlbumList()->findItems("Summer", Qt::MatchExactly).value(0);
  ASSERT_TRUE(summerRow);
  summerRow->setCheckState(0, Qt::Checked);
  Shot(w, "4-albums");

  w.NextButton()->click();
  ASSERT_EQ(Shown(w), w.PageIndex(TExportWizardPage::Images));
  QListView& list = *w.ImagePage()->List();
  TExportImageListModel& images = *w.ImagePage()->ListModel();
  ASSERT_EQ(Captions(images), QStringList({Caption(photos[0]), Caption(photos[1]), Caption(photos[2])}));
  EXPECT_FALSE(w.ImagePage()->Picker()->isEnabled());
  // Thumbnails load after the list is filled, so their pixels are checked only once none is
  // pending.
  ASSERT_TRUE(WaitFor([&] { return images.PendingThumbnails() == 0; }));
  // A pixel inside a loaded thumbnail is not transparent, which shows a picture was drawn rather
  // than an empty placeholder.
  EXPECT_NE(images.index(0).data(Qt::DecorationRole).value<QImage>().pixel(30, 30), QColor(Qt::transparent).rgba());
  Shot(w, "5-images");

  // The first two dragged onto the third: they follow it, in swapped order.
  std::unique_ptr<QMimeData> dragged(images.mimeData({images.index(0), images.index(1)}));
  // Dropped on the centre of the third row, which decides where the moved rows land.
  DropOn(list, *dragged, list.visualRect(images.index(2)).center());
  // The move may happen after the drop returns, so the order is awaited before it is compared.
  ASSERT_TRUE(WaitFor([&] { return Captions(images).first() == Caption(photos[2]); }));
  EXPECT_EQ(Captions(images), QStringList({Caption(photos[2]), Caption(photos[1]), Caption(photos[0])}));
  // F2 on the first picture.
  w.activateWindow();
  QApplication::setActiveWindow(&w);
  list.setFocus();
  list.setCurrentIndex(images.index(0));
  QTest::keyClick(&list, Qt::Key_F2);
  // The item delegate puts its line editor on the viewport while editing; none means F2 started no
  // edit.
  auto* editor = list.viewport()->findChild<QLineEdit*>();
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->text(), Caption(photos[2]));
  editor->selectAll();
  QTest::keyClicks(editor, "Harbour at dawn");
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();  // the delegate commits queued
  EXPECT_EQ(images.index(0).data().toString(), "Harbour at dawn");

  w.NextButton()->click();
  ASSERT_EQ(Shown(w), w.PageIndex(TExportWizardPage::Options));
  EXPECT_TRUE(w.DestinationGroup()->isVisible());
  EXPECT_FALSE(w.DiscGroup()->isVisible());
  // Built from the mail folder and kStart, with a trailing slash, as the wizard reports it.
  const QString folder = fMail + "/20240503_1405/";
  EXPECT_EQ(w.DefaultDirectoryLabel()->text(), QDir::toNativeSeparators(folder));
  // The example shows how an exported file will be named.
  EXPECT_EQ(w.ExampleLabel()->text(), "F2009_001_001.jpg");
  Shot(w, "6-options");

  RunToTheEnd(w);
  Shot(w, "7-final");
  EXPECT_EQ(w.CancelButton()->text(), "&Close");
  EXPECT_TRUE(w.ViewResultsLink()->isVisible());
  // The album line carries its leading spaces in the log, so the match includes them.
  EXPECT_TRUE(Messages(w).contains("        Album [Summer]")) << Messages(w).join('\n').toStdString();
  EXPECT_TRUE(Messages(w).contains("Ready"));

  // No "Directory": the pictures went into the folder shown beside it, and that is what shows.
  EXPECT_EQ(w.ExportModel().ResultsDirectory(), folder);
  EXPECT_EQ(FilesBelow(folder).filter(".jpg").size(), 3) << FilesBelow(folder).join(' ').toStdString();
  // Emitting the signal stands for a click on the link; the opener records the folder instead of
  // opening it.
  emit w.ViewResultsLink()->linkActivated("results");
  EXPECT_EQ(fOpened, QStringList({folder}));
  // Asking for a photo order puts this message last in the log.
  EXPECT_EQ(Messages(w).last(), "Photo order of " + QDir::toNativeSeparators(folder) +
                                    ": the photo order manager comes in a later version");

  // The wizard edited the album: its new order and the caption typed.
  EXPECT_EQ(Stored(summer),
            QStringList({"Harbour at dawn@20", Caption(photos[1]) + "@40", Caption(photos[0]) + "@60"}));

  const QString logFile = fDir.filePath("export-log.txt");
  // The chooser returns a fixed path instead of asking, so the save runs without a dialog.
  w.SetLogFileChooser([&](const QString&) { return logFile; });
  w.SaveLogButton()->click();
  QFile saved(logFile);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(saved.readAll());
  // The saved file keeps each line's time and " - " separator, unlike Messages.
  EXPECT_TRUE(text.contains(" - Ready")) << text.toStdString();
  EXPECT_TRUE(text.contains("Album [Summer]")) << text.toStdString();

  // Read back from disk: OK kept the mode, album and category for the next disk export.
  const TExportValues kept = Saved()->DiskExportSettings().Values();
  EXPECT_EQ(kept.ExportSelection, int(TExportSelection::OneAlbum));
  EXPECT_EQ(kept.AlbumId, summer);
  EXPECT_EQ(kept.CategoryId, trips);
}

TEST_F(ExportWizardWindowTest, AWebExportOpenedForAnAlbumWritesItsPagesIntoAFolder) {
  const std::vector<int> photos = Photos(2);
  const int album = Album("Beach", Category("Trips"), photos);
  auto wizard = Wizard(TExportKind::Web);
  TfrmExportWizardAll& w = *wizard;
  // -1 as the first argument; opening for the album goes straight to the image page filled with
  // its photos.
  w.OpenForAlbum(-1, album);
  w.show();
  ASSERT_EQ(Shown(w), w.PageIndex(TExportWizardPage::Images));
  EXPECT_EQ(w.ImagePage()->ListModel()->rowCount(), 2);
  // The picker is usable here, unlike the disk walk where the album was chosen on its own page.
  EXPECT_TRUE(w.ImagePage()->Picker()->isEnabled());

  // Only the web site: no folder, no format (the web layout gives the sizes), no RAW files.
  w.NextButton()->click();
  ASSERT_EQ(Shown(w), w.PageIndex(TExportWizardPage::Options));
  EXPECT_TRUE(w.DestinationBox(edWebSite)->isChecked());
  EXPECT_FALSE(w.DestinationGroup()->isVisible());
  EXPECT_FALSE(w.FormatFrame()->isVisible());
  EXPECT_FALSE(Child<QCheckBox>(w, "IncludeRAW").isEnabled());
  Shot(w, "web-options-website-only");

  // Pages into a folder instead.
  w.DestinationBox(edWebSite)->click();
  w.DestinationBox(edLocalDisk)->click();
  w.DestinationBox(edHtml)->click();
  EXPECT_TRUE(w.DestinationGroup()->isVisible());
  EXPECT_TRUE(Child<QGroupBox>(w, "HtmlGroup").isVisible());
  EXPECT_TRUE(w.FormatFrame()->isVisible());
  for (const char* box : {"ExportHtml", "IncludeImages", "IncludeThumbnails"})
    Child<QCheckBox>(w, box).setChecked(true);
  w.DirectoryEdit()->setFocus();
  // Typed key by key, so the model takes the folder from the edit's own changes.
  QTest::keyClicks(w.DirectoryEdit(), fOut);
  EXPECT_EQ(w.ExportModel().Values().Directory, fOut);
  Shot(w, "web-options-html");

  RunToTheEnd(w);
  const QStringList files = FilesBelow(fOut);
  EXPECT_FALSE(files.filter(".html").isEmpty()) << files.join(' ').toStdString();
  // At least one JPEG per photo; more may come from thumbnails.
  EXPECT_GE(files.filter(".jpg").size(), 2) << files.join(' ').toStdString() << Messages(w).join('\n').toStdString();
  EXPECT_FALSE(Messages(w).join('\n').contains("cannot be made")) << Messages(w).join('\n').toStdString();
  // The results folder is the typed one with a trailing slash.
  EXPECT_EQ(w.ExportModel().ResultsDirectory(), fOut + "/");
}

TEST_F(ExportWizardWindowTest, CheckedCategoriesExportTheirAlbumsAndNoOthers) {
  const std::vector<int> photos = Photos(2);
  Album("Summer", Category("Trips"), {photos[0]});
  Album("Birthday", Category("Family"), {photos[1]});
  auto wizard = Wizard(TExportKind::Disk);
  TfrmExportWizardAll& w = *wizard;
  w.show();
  // Moves from the introduction to the selection page; the result is not needed.
  w.Next();
  w.ModeButton(TExportSelection::Categories)->click();
  w.NextButton()->click();
  ASSERT_EQ(Shown(w), w.PageIndex(TExportWizardPage::Categories));
  // No category yet: the parent is the root, and its categories are listed.
  EXPECT_EQ(w.ParentPicker()->Text(), TframeComboTree::RootText);
  ASSERT_EQ(w.CategoryList()->topLevelItemCount(), 2);
  // Next is refused while no category is checked, and the check label says why.
  EXPECT_FALSE(w.Next());
  EXPECT_EQ(w.CheckLabel("Category")->text(), "Category selection is required");
  w.CategoryList()->findItems("Trips", Qt::MatchExactly).value(0)->setCheckState(0, Qt::Checked);
  // One checked category is enough to turn OK on, before the later pages are seen.
  EXPECT_TRUE(w.OkButton()->isEnabled());
  Shot(w, "3-categories");

  // The image page has nothing to do in this mode.
  ASSERT_TRUE(w.Next());
  EXPECT_EQ(Shown(w), w.PageIndex(TExportWizardPage::Options));
  RunToTheEnd(w);
  const QStringList files = FilesBelow(fMail + "/20240503_1405/");
  // Only the checked category's album has a folder, holding its one photo.
  EXPECT_EQ(files.filter("Summer/").size(), 1) << files.join(' ').toStdString();
  EXPECT_TRUE(files.filter("Birthday").isEmpty()) << files.join(' ').toStdString();
}

TEST_F(ExportWizardWindowTest, AUserSelectionTakesPhotosDroppedFromAViewerAndNoWebSiteOrXml) {
  const std::vector<int> photos = Photos(2);
  auto wizard = Wizard(TExportKind::General);
  TfrmExportWizardAll& w = *wizard;
  w.show();
  w.Next();
  w.ModeButton(TExportSelection::UserSelection)->click();
  // A free selection offers neither the web site nor XML: both boxes are off and cannot be
  // checked.
  for (TExportDestination refused : {edWebSite, edXml}) {
    EXPECT_FALSE(w.DestinationBox(refused)->isEnabled()) << refused;
    EXPECT_FALSE(w.DestinationBox(refused)->isChecked()) << refused;
  }
  w.NextButton()->click();
  ASSERT_EQ(Shown(w), w.PageIndex(TExportWizardPage::Images));
  EXPECT_EQ(w.CommentLabel()->text(),
            "Drag the images you want to publish from the image-browser and drop them here, in this window");
  // With no album behind the selection, the picker is hidden and the list fills only by drops.
  EXPECT_FALSE(w.ImagePage()->Picker()->isVisible());
  EXPECT_EQ(w.CheckLabel("Image")->text(), "Image selection is required");
  EXPECT_FALSE(w.OkButton()->isEnabled());

  // What a thumbnail viewer's drag carries, the last photo first.
  TExportImageListModel& images = *w.ImagePage()->ListModel();
  // The ids go in the order the viewer sends them, and the list keeps that order.
  std::unique_ptr<QMimeData> drag(TFotoIdsMime::Create({photos[1], photos[0]}));
  // Any point inside the viewport will do, since the list is empty.
  DropOn(*w.ImagePage()->List(), *drag, QPoint(200, 200));
  // The photos are read after the drop returns, so their rows are awaited.
  ASSERT_TRUE(WaitFor([&] { return images.rowCount() == 2; }));
  EXPECT_EQ(Captions(images), QStringList({Caption(photos[1]), Caption(photos[0])}));
  EXPECT_TRUE(w.OkButton()->isEnabled());
  EXPECT_FALSE(w.CheckLabel("Image")->isVisible());
  Shot(w, "user-selection");

  // "Re-order": by caption.
  w.ImagePage()->ReorderButton()->click();
  // Re-ordering sorts by caption, so p1 comes before p2 again.
  EXPECT_EQ(Captions(images), QStringList({Caption(photos[0]), Caption(photos[1])}));
  // The toggle clears every mark first, and OK goes off with them.
  QPushButton& toggle = *w.ImagePage()->Toggle();
  EXPECT_EQ(toggle.text(), "De-select All");
  toggle.click();
  EXPECT_EQ(toggle.text(), "Select All");
  // Checked by the model's check-state role: the first row is unchecked.
  EXPECT_EQ(images.index(0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
  EXPECT_FALSE(w.OkButton()->isEnabled());
  toggle.click();
  // A second click marks every row again, and OK comes back.
  EXPECT_TRUE(w.OkButton()->isEnabled());
}

TEST_F(ExportWizardWindowTest, NoCheckedAlbumKeepsNextOnThePageAndOkOffWithItsMessage) {
  const int trips = Category("Trips");
  Album("Summer", trips, Photos(1));
  // An empty album, so the category lists two albums but only one holds photos.
  Album("Winter", trips, {});
  auto wizard = Wizard(TExportKind::General);
  TfrmExportWizardAll& w = *wizard;
  w.show();
  w.Next();
  w.ModeButton(TExportSelection::AlbumCategory)->click();
  w.NextButton()->click();
  ASSERT_EQ(Shown(w), w.PageIndex(TExportWizardPage::Albums));
  ASSERT_TRUE(w.AlbumCategoryPicker()->ChooseNode(w.AlbumCategoryPicker()->FindNode(trips)));
  ASSERT_EQ(w.AlbumList()->topLevelItemCount(), 2);

  // Nothing checked: Next stays on the album page and OK stays off.
  EXPECT_FALSE(w.Next());
  EXPECT_EQ(Shown(w), w.PageIndex(TExportWizardPage::Albums));
  EXPECT_FALSE(w.OkButton()->isEnabled());
  QLabel* message = w.CheckLabel("Album");
  EXPECT_EQ(message->text(), "Album selection is required");
  EXPECT_TRUE(message->isVisible());
  Shot(w, "albums-none-checked");

  // Checked, the album passes; OK waits for its pictures to be read on the image page.
  w.AlbumToggle()->click();
  EXPECT_EQ(w.AlbumToggle()->text(), "De-select All");
  // The message hides as soon as an album is checked, though OK waits for the image page.
  EXPECT_FALSE(message->isVisible());
  EXPECT_FALSE(w.OkButton()->isEnabled());
  ASSERT_TRUE(w.Next());
  // The picker lists two entries for the two albums in the category.
  EXPECT_EQ(w.ImagePage()->Picker()->count(), 2);
  EXPECT_TRUE(w.OkButton()->isEnabled()) << w.OkButton()->toolTip().toStdString();
}

TEST_F(ExportWizardWindowTest, CancelDuringTheRunClosesTheWindowWhichGoesOnlyOnceTheRunReturned) {
  const int album = Album("Summer", Category("Trips"), Photos(3));
  // Made with new and WA_DeleteOnClose, so closing it deletes it; the QPointer below turns null
  // when that happens.
  auto* w = new TfrmExportWizardAll(fDm, TExportKind::Disk, *fSettings, nullptr, kStart);
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->SetWriters({});
  QPointer<TfrmExportWizardAll> window(w);
  w->OpenForAlbum(-1, album);
  w->show();
  w->Next();
  // Set inside the timer, where the state is read while the run is still going.
  bool hiddenWhileRunning = false;
  ASSERT_TRUE(w->OkButton()->isEnabled());
  w->OkButton()->click();
  // The first report of the run lets this in.
  QTimer::singleShot(0, w, [&] {
    ASSERT_TRUE(w->Model().IsRunning());
    w->CancelButton()->click();
    // All three must hold at once: cancelling hides the window but the run continues until it
    // notices the request.
    hiddenWhileRunning = w->isHidden() && w->Model().IsRunning() && w->Model().CancelRequested();
  });
  // Deletion comes only after the run returns; WaitFor's deferred-delete pass lets it happen.
  ASSERT_TRUE(WaitFor([&] { return window.isNull(); }));
  EXPECT_TRUE(hiddenWhileRunning);
  // The run ended as a cancelled one does: no album folder cleared, the settings of OK kept.
  EXPECT_EQ(Saved()->DiskExportSettings().Values().AlbumId, album);
}

TEST_F(ExportWizardWindowTest, AnUnusableDiscIsAskedAboutUntilRetryFindsABlankOneOrAbortEndsIt) {
  auto wizard = Wizard(TExportKind::General);
  TfrmExportWizardAll& w = *wizard;
  // Each entry pairs a device with its label; the first writer is chosen on filling.
  w.SetWriters({{"/dev/sr7", "Writer A (/dev/sr7)"}, {"/dev/sr8", "Writer B (/dev/sr8)"}});
  ASSERT_EQ(w.WriterList()->count(), 2);
  EXPECT_EQ(w.WriterList()->currentText(), "Writer A (/dev/sr7)");
  EXPECT_EQ(w.ExportModel().Values().WriterIndex, 0);

  // The same three fields that ParseDiscState fills; absent is value-initialized.
  const TfrmExportWizardAll::TDiscState closedRw{2, 0, true}, blank{0, 4480, false}, absent{};
  const struct {
    const char* name;
    std::vector<TfrmExportWizardAll::TDiscState> discs;  // what each read finds
    QMessageBox::StandardButton answer;
    int questions;
    bool erasable;  // the erase button after the last read
  } cases[] = {
      {"a blank disc: no question", {blank}, QMessageBox::Retry, 0, false},
      {"a closed rewritable disc, then a blank one", {closedRw, blank}, QMessageBox::Retry, 1, false},
      {"an empty drive, aborted", {absent}, QMessageBox::Abort, 1, false},
      {"a closed rewritable disc, aborted: it may be erased", {closedRw}, QMessageBox::Abort, 1, true},
  };
  for (const auto& c : cases) {
    // Each case sets its own reader and question stubs over fresh counters.
    size_t read = 0;
    QStringList devices;
    int questions = 0;
    w.SetDiscReader([&](const QString& device) {
      devices << device;
      // Reads step through the case's discs and repeat the last once the list is used up:
      // {closedRw, blank} reads closedRw, asks, gets Retry, reads blank and stops after one
      // question.
      return c.discs[std::min(read++, c.discs.size() - 1)];
    });
    // Every question must be the critical disc message offering Abort and Retry; the answer comes
    // from the case.
    w.SetAsk([&](QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons) {
      ++questions;
      EXPECT_EQ(icon, QMessageBox::Critical);
      EXPECT_EQ(text, TfrmExportWizardAll::kDiscMessage);
      EXPECT_EQ(buttons, QMessageBox::Abort | QMessageBox::Retry);
      return c.answer;
    });
    // Choosing the second writer reads its device, /dev/sr8, and asks until a disc passes or Abort
    // is answered.
    w.WriterList()->setCurrentIndex(1);
    EXPECT_EQ(questions, c.questions) << c.name;
    EXPECT_EQ(devices.value(0), "/dev/sr8") << c.name;
    // Only the aborted closed rewritable disc leaves Erase on.
    EXPECT_EQ(w.EraseButton()->isEnabled(), c.erasable) << c.name;
    EXPECT_EQ(w.ExportModel().Values().WriterIndex, 1) << c.name;
    // Back to the first writer so the next case starts from a switch; the read this causes comes
    // after the checks.
    w.WriterList()->setCurrentIndex(0);
  }

  // Erasing: Next is off meanwhile, and the disc is read again afterwards.
  int reads = 0;
  // The first read finds a closed rewritable disc, every later one a blank disc.
  w.SetDiscReader([&](const QString&) { return ++reads == 1 ? closedRw : blank; });
  // Abort leaves the closed disc chosen, which turns Erase on.
  w.SetAsk([](QMessageBox::Icon, const QString&, QMessageBox::StandardButtons) { return QMessageBox::Abort; });
  // Choosing the writer directly reads /dev/sr7 once.
  w.ChooseWriter(0);
  ASSERT_TRUE(w.EraseButton()->isEnabled());
  bool nextDuringErase = true;
  // The eraser records whether Next was on while it ran and reports success.
  w.SetEraser([&](QWidget*, const QString& device) {
    EXPECT_EQ(device, "/dev/sr7");
    nextDuringErase = w.NextButton()->isEnabled();
    return true;
  });
  w.EraseButton()->click();
  EXPECT_FALSE(nextDuringErase);
  // One read when choosing, a second after erasing.
  EXPECT_EQ(reads, 2);
  // The disc read after erasing is blank, so Erase goes off.
  EXPECT_FALSE(w.EraseButton()->isEnabled());
}

TEST_F(ExportWizardWindowTest, TheDiscStateIsReadFromWhatXorrisoSaysOfADrive) {
  // An image file stands in for a drive: blank before, written and appendable after a session.
  const QString image = fDir.filePath("disc.iso");
  // xorriso treats a "stdio:" path as a drive, so the image file is read as a disc would be; its
  // merged output is parsed.
  const auto tell = [&] {
    QProcess xorriso;
    xorriso.setProcessChannelMode(QProcess::MergedChannels);
    xorriso.start("xorriso", {"-outdev", "stdio:" + image, "-tell_media_space"});
    EXPECT_TRUE(xorriso.waitForFinished(60000));
    return TfrmExportWizardAll::ParseDiscState(QString::fromLocal8Bit(xorriso.readAll()));
  };
  const TfrmExportWizardAll::TDiscState blank = tell();
  // Before any session the image file reads as blank with free space.
  EXPECT_EQ(blank.State, 0);
  EXPECT_GT(blank.FreeMiB, 0);
  WriteFile(fDir.filePath("content/a.txt"), "a");
  QProcess write;
  // Commits one session holding a.txt to the image.
  write.start("xorriso", {"-outdev", "stdio:" + image, "-map", fDir.filePath("content"), "/", "-commit"});
  ASSERT_TRUE(write.waitForFinished(60000));
  // After the session the state changes to the one the appendable sample below gives.
  EXPECT_EQ(tell().State, 1);

  const struct {
    const char* output;
    int state;
    // The samples fit free space counted in 2048-byte sectors rounded down: 1024 sectors are 2
    // MiB, 2295104 are 4482.6 and kept as 4482.
    qint64 freeMiB;
    bool erasable;
  } cases[] = {
      {"Media current: CD-RW\nMedia status : is written , is closed\nMedia space  : 0s\n", 2, 0, true},
      {"Media current: DVD+RW\nMedia status : is blank\nMedia space  : 2295104s\n", 0, 4482, false},
      {"Media current: CD-R\nMedia status : is written , is appendable\nMedia space  : 1024s\n", 1, 2, false},
      {"libburn : SORRY : No media detected\n", 3, 0, false},
  };
  for (const auto& c : cases) {
    const TfrmExportWizardAll::TDiscState disc = TfrmExportWizardAll::ParseDiscState(c.output);
    EXPECT_EQ(disc.State, c.state) << c.output;
    EXPECT_EQ(disc.FreeMiB, c.freeMiB) << c.output;
    EXPECT_EQ(disc.Erasable, c.erasable) << c.output;
  }
}

TEST_F(ExportWizardWindowTest, TheCopyrightTextTakesPlaceholdersFromItsMenuAndTheSign) {
  auto wizard = Wizard(TExportKind::General);
  TfrmExportWizardAll& w = *wizard;
  w.show();
  // Jumps straight to the options page without walking the earlier ones.
  w.ShowPage(w.PageIndex(TExportWizardPage::Options));
  // Looked up by name inside the image-text frame.
  Child<QCheckBox>(*w.ImageText(), "UseText").click();
  EXPECT_TRUE(w.ExportModel().Values().UseImageText);
  QLineEdit& text = *w.CopyrightEdit();
  EXPECT_EQ(text.toolTip(), TfrmExportWizardAll::kTextHint);
  EXPECT_TRUE(text.isEnabled());

  Child<QToolButton>(*w.ImageText(), "Copyright").click();
  EXPECT_EQ(w.ExportModel().Values().ImageText, "\u00A9");
  // Moves the cursor to the end without selecting, so the space and the placeholder are added
  // after the sign.
  text.end(false);
  text.insert(" ");
  // The signal stands for a right-click; the menu it opens is found by object name.
  emit text.customContextMenuRequested(QPoint(5, 5));
  QMenu* menu = nullptr;
  // The menu opens asynchronously, so it is awaited for at most five seconds.
  ASSERT_TRUE(WaitFor([&] { return (menu = w.findChild<QMenu*>("PlaceholderMenu")) && menu->isVisible(); }, 5000));
  QStringList entries;
  for (QAction* action : menu->actions())
    if (!action->isSeparator()) entries << action->text();
  // Separators are skipped when listing, so these are the first five entries by text.
  EXPECT_EQ(entries.mid(0, 5), QStringList({"{PHOTOGRAPHER}", "{DATE}", "{TIME}", "{SEQNO}", "{FILENAME}"}));
  // at(1) counts separators too; the expected text shows the second action is {DATE}, inserted at
  // the cursor.
  menu->actions().at(1)->trigger();
  menu->close();
  EXPECT_EQ(w.ExportModel().Values().ImageText, "\u00A9 {DATE}");

  // Alignment and font hold for every export: they are saved at once.
  Child<QToolButton>(*w.ImageText(), "Center").click();
  // Read back from disk at once: alignment needs no OK to be stored.
  EXPECT_EQ(Saved()->Integer(TIntSetting::ImgTextFontAlign), 2);
  // The font chooser returns a fixed font instead of opening a dialog.
  w.ImageText()->SetChooseFont([](QWidget*, const QFont&) { return std::optional<QFont>(QFont("DejaVu Serif", 14)); });
  Child<QPushButton>(*w.ImageText(), "Font").click();
  EXPECT_EQ(Saved()->Text(TTextSetting::ImgTextFontName), "DejaVu Serif");
  EXPECT_EQ(Saved()->Integer(TIntSetting::ImgTextFontHeight), 14);

  // Every destination: every group shows, except what a web site leaves out.
  w.SelectAllBox()->click();
  EXPECT_TRUE(w.DiscGroup()->isVisible());
  EXPECT_TRUE(Child<QGroupBox>(w, "XmlGroup").isVisible());
  EXPECT_FALSE(w.FormatFrame()->isVisible());
  Shot(w, "options-every-destination");

  // Turned off, the text and its tools rest.
  Child<QCheckBox>(*w.ImageText(), "UseText").click();
  // Unchecking disables the edit and clears the model's flag.
  EXPECT_FALSE(text.isEnabled());
  EXPECT_FALSE(w.ExportModel().Values().UseImageText);
}

TEST_F(ExportWizardWindowTest, AnAlbumIsDescribedInAnXmlFileTheSchemaAccepts) {
  const std::vector<int> photos = Import({Camera("Canon_40D.jpg", "a.jpg"), Camera("Nikon_D70.jpg", "b.jpg")});
  const QString root = fDir.filePath("albums");
  // The category has a local folder, which the XML export needs for the album's images.
  Album("Harbour", Category("Trips", root), photos);
  // The output folder must exist before the file is written.
  QDir().mkpath(fDir.filePath("out"));
  TfrmExportWizardXml w(fDm, *fSettings);
  EXPECT_EQ(w.windowTitle(), "Export to XML");
  Shot(w, "xml-1-introduction");
  // Given without ".xml"; the file checked later carries the extension.
  ChooseOneAlbum(w, "Harbour", fDir.filePath("out/harbour"));
  Shot(w, "xml-4-file");
  // Back to the image page, where the image text is set before running.
  ASSERT_TRUE(w.Previous());
  EXPECT_EQ(w.ImagePage()->ListModel()->rowCount(), 2);
  // The image text goes onto the pictures.
  w.ImageText()->findChild<QCheckBox*>("UseText")->click();
  w.ImageText()->SetText("(c) {PHOTOGRAPHER}");
  EXPECT_TRUE(w.XmlModel().UseImageText());
  Shot(w, "xml-3-images");
  // Forward again to the file page, with the name typed earlier still in place.
  ASSERT_TRUE(w.Next());

  RunToTheEnd(w);
  Shot(w, "xml-5-final");
  const QString file = fDir.filePath("out/harbour.xml");
  ASSERT_TRUE(QFileInfo::exists(file)) << Messages(w).join('\n').toStdString();
  EXPECT_TRUE(Messages(w).contains("Start export"));
  EXPECT_TRUE(Messages(w).contains("Ready"));
  EXPECT_EQ(w.CancelButton()->text(), "&Close");
  EXPECT_EQ(fSettings->Text(TTextSetting::CopyrightText), "(c) {PHOTOGRAPHER}");
  // The schema check is skipped when xmllint is absent; the checks above still ran.
  if (QStandardPaths::findExecutable("xmllint").isEmpty()) GTEST_SKIP() << "xmllint is not installed";
  QProcess lint;
  lint.setProcessChannelMode(QProcess::MergedChannels);
  // Validates the written file against the schema in the source tree; the exit code is 0 only when
  // it conforms.
  lint.start("xmllint", {"--noout", "--schema", QStringLiteral(QUILLORA_SOURCE "/resources/album.xsd"), file});
  ASSERT_TRUE(lint.waitForFinished(60000));
  EXPECT_EQ(lint.exitCode(), 0) << lint.readAll().toStdString();
}

TEST_F(ExportWizardWindowTest, TheLastAlbumWithoutALocalFolderIsToldWithOkAloneAndAbortsTheRun) {
  // An empty local directory for the category, which the XML run cannot export images from.
  Album("Harbour", Category("Trips", {}), Import({Camera("Canon_40D.jpg", "a.jpg")}));
  TfrmExportWizardXml w(fDm, *fSettings);
  QStringList asked;
  // The stub records each question and answers OK, so the run goes on without a dialog.
  w.SetAsk([&](QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons) {
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(buttons, QMessageBox::Ok);
    asked << text;
    return QMessageBox::Ok;
  });
  ChooseOneAlbum(w, "Harbour", fDir.filePath("out/harbour.xml"));
  RunToTheEnd(w);
  // Exactly one question, with CR LF line ends, naming the album.
  EXPECT_EQ(asked,
            QStringList({"Cannot export album \"Harbour\" images.\r\nLocal image directory is not defined.\r\n"}));
  // The run ends with "Export aborted" as its last message.
  EXPECT_EQ(Messages(w).value(Messages(w).size() - 1), "Export aborted") << Messages(w).join('\n').toStdString();
  // An aborted run leaves no XML file behind.
  EXPECT_FALSE(QFileInfo::exists(fDir.filePath("out/harbour.xml")));
}
