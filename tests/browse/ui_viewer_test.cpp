// The photo viewer over real archives and real camera pictures on the offscreen platform: quick
// edits, duplicate, delete to the trash, the RAW original that must stay, a missing picture, a
// broken thumbnail, an empty list, an import that feeds the viewer, catalogue values dropped on the
// thumbnails, the photo's copies, the settings and renumber dialogs and the list's keys.

#include "catalogue/photo_commands.h"
#include "browse/ui/foto_viewer_model.h"
#include "browse/ui/frm_foto_viewer.h"
#include "browse/ui/frm_browser_settings.h"
#include "browse/ui/frm_renumber.h"
#include "browse/ui/picture_pane.h"
#include "catalogue_support.h"

#include "catalogue/foto.h"
#include "imaging/foto_image.h"
#include "catalogue/ui/frm_copy.h"
#include "intake/folder_import.h"
#include "store/application_settings.h"
#include "store/import_options.h"
#include "store/import_settings.h"
#include "store/secret_store.h"

#include <QComboBox>
#include <QMenu>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Drives the photo viewer window through the ViewerTest fixture, which fills a catalogue batch,
// shows a real TfrmFotoViewer and swaps its prompts for lambdas, then checks the window, the
// database rows and the files on disk after each command. Informs and opened documents are
// collected in fInformed and fOpened for later checks. Thumbnails load asynchronously, so
// LoadedItem and LoadedThumbnail ask for a row's decoration and wait until its state settles
// before a test reads it. SetUp must run the base fixture first, and TearDown destroys the viewer
// before the base fixture is torn down.
const QString kCamera = QStringLiteral(QUILLORA_TESTDATA "/camera-jpeg");

class ViewerTest : public CatalogueTest {
 protected:
  // The base SetUp comes first because fDir and Catalogue() come from it. Every test then shows
  // batch 3, which is the batch the helpers below pass to AddPhoto.
  void SetUp() override {
    CatalogueTest::SetUp();
    fImages = fDir.filePath(QStringLiteral("images"));
    AddHolidayBatch(fImages);
    // Deleting files must be allowed for the trash tests, and file-exists detection is what sets
    // IsMissing on items whose file is gone.
    AppSettings().SetBool(TBoolSetting::DeleteImageFileAllowed, true);
    AppSettings().SetBool(TBoolSetting::FileExistsDetection, true);
    fViewer = std::make_unique<TfrmFotoViewer>(nullptr, Catalogue());
    auto& p = fViewer->Prompts();
    p.Inform = [this](const QString& text) { fInformed << text; };
    // Confirmations are declined by default, so a command that asks does nothing unless a test
    // replaces this prompt.
    p.Confirm = [](const QString&) { return false; };
    p.AskFolder = [] { return QString(); };
    // Opening a document only records the file and reports success, so no external program starts.
    p.OpenDocument = [this](const QString& file, QString*) {
      fOpened << file;
      return true;
    };
    // A shown window of fixed size gives the list a real viewport, which visualRect, the drop
    // positions and the visible-only thumbnail loading depend on.
    fViewer->resize(900, 600);
    fViewer->show();
  }
  void TearDown() override {
    // The viewer goes before the catalogue it was built on.
    fViewer.reset();
    CatalogueTest::TearDown();
  }

  // A catalogued camera picture with its thumbnail; picture and original are the same file unless
  // a separate picture name is given.
  QString AddCameraPhoto(int id, const QString& number, const QString& sample, const QString& pictureName = {}) {
    // The original is named after the photo number, e.g. number "001" gives F2024_001_001.jpg in
    // fImages.
    const QString original = CameraJpeg(sample, fImages, QStringLiteral("F2024_001_%1.jpg").arg(number));
    const QString picture = pictureName.isEmpty() ? original : CameraJpeg(sample, fImages, pictureName);
    AddPhoto(id, 3, number, original, picture);
    // Quality 3 is the level the star-filter test filters on, so the photos start exactly at the
    // threshold.
    Exec(QStringLiteral("update foto set kwaliteit = 3, reportageid = 2 where fotoid = %1").arg(id));
    auto photo = TPersObj::CreateLoaded<TFoto>(id);
    // The thumbnail is made from the file and only reaches the database through Save, which is
    // checked so a failing save shows here.
    photo->RequestThumbnail();
    EXPECT_TRUE(photo->Save());
    return picture;
  }

  // Reads the thumbnail freshly from the database, independent of what the viewer has cached.
  QImage StoredThumbnail(int id) {
    auto photo = TPersObj::CreateLoaded<TFoto>(id);
    return photo->Thumbnail();
  }

  // The item as the list has it once the loader delivered its thumbnail.
  const TImageItem& LoadedItem(int id) {
    // A row of -1 means the photo is not in the shown list.
    const int row = fViewer->Model().RowOf(id);
    EXPECT_GE(row, 0);
    // Asking for the decoration role is what starts the load for that row; the loop polls with
    // qWaitFor's default timeout until the state is Ready or Broken.
    EXPECT_TRUE(QTest::qWaitFor([&] {
      (void)fViewer->Model().data(fViewer->Model().index(row), Qt::DecorationRole);
      const auto state = fViewer->Model().At(row).ThumbState;
      return state == TImageItem::TThumbState::Ready || state == TImageItem::TThumbState::Broken;
    }));
    return fViewer->Model().At(row);
  }
  QImage LoadedThumbnail(int id) {
    (void)LoadedItem(id);
    return fViewer->Model().Thumbnail(fViewer->Model().RowOf(id));
  }

  // Photos without files that share one real thumbnail: lists long enough to scroll.
  void AddPlainPhotos(int firstId, int count) {
    // Only the first photo gets a file and a real thumbnail; the rest are catalogue rows whose
    // numbers are zero-padded to three digits, e.g. i = 1 gives "002".
    AddCameraPhoto(firstId, "001", "Canon_40D.jpg");
    for (int i = 1; i < count; ++i) AddPhoto(firstId + i, 3, QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0')));
    // This update has no where clause, so every foto row, the first included, gets quality 3 and
    // the first photo's thumbnail.
    Exec(QStringLiteral("update foto set kwaliteit = 3, afbeelding = (select afbeelding from foto where fotoid = %1)")
             .arg(firstId));
  }

  // A real drag entering the list and dropped at the middle of row (or its empty corner for -1).
  void DropOnList(QMimeData* data, int row) {
    QListView& list = fViewer->List();
    // Row -1 picks a point two pixels in from the bottom-right corner of the viewport, where no
    // cell lies in the tested lists.
    const QPoint at = row >= 0 ? list.visualRect(fViewer->Model().index(row)).center()
                               : QPoint(list.viewport()->width() - 2, list.viewport()->height() - 2);
    // The drag-enter event goes first so the view sees an entered drag before the drop, as in a
    // real drag and drop.
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list.viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list.viewport(), &drop);
    // The events do not take ownership of the mime data, so the helper deletes it after both are
    // delivered.
    delete data;
  }

  // Runs the exiv2 command-line tool, where -g selects the tag and -Pv prints only its value. An
  // absent tool or tag yields an empty string, which is why the rotation test asserts the make is
  // non-empty before relying on it.
  static QString ExifValue(const QString& file, const QString& key) {
    QProcess exiv2;
    exiv2.start(QStringLiteral("exiv2"), {QStringLiteral("-g"), key, QStringLiteral("-Pv"), file});
    exiv2.waitForFinished();
    return QString::fromUtf8(exiv2.readAllStandardOutput()).trimmed();
  }

  QString fImages;
  std::unique_ptr<TfrmFotoViewer> fViewer;
  QStringList fInformed;
  QStringList fOpened;
};

// The separate copy name makes the picture a file other than the original, so the rotation works
// on it in place.
TEST_F(ViewerTest, RotationKeepsExifAndRenewsTheThumbnail) {
  // The picture is an edited copy, so the rotation works on it in place.
  const QString picture = AddCameraPhoto(10, "001", "Canon_40D.jpg", "f2024_001_001 copy(1).jpg");
  const QString make = ExifValue(picture, "Exif.Image.Make");
  ASSERT_FALSE(make.isEmpty());
  fViewer->ShowBatch(3);
  const QSize before = LoadedThumbnail(10).size();
  // The sample is landscape, so a 90-degree turn must swap width and height.
  ASSERT_GT(before.width(), before.height());

  fViewer->SelectPhoto(10);
  fViewer->ApplyTransform(itRotate90);

  EXPECT_EQ(ExifValue(picture, "Exif.Image.Make"), make);
  // The reference size comes from a fresh extraction of the same sample into another folder,
  // because the picture itself has already been rotated.
  EXPECT_EQ(QImage(picture).size(), QImage(CameraJpeg("Canon_40D.jpg", fDir.filePath("x"))).size().transposed());
  EXPECT_EQ(StoredThumbnail(10).size(), before.transposed());
  // Both the stored thumbnail and the one the list shows must be renewed, which means the viewer's
  // cache is updated too.
  EXPECT_EQ(LoadedThumbnail(10).size(), before.transposed());
}

// What the viewer shows stands in its selection combos: the item, and the value with its id.
TEST_F(ViewerTest, ShowingABatchFillsTheSelectionCombos) {
  AddCameraPhoto(10, "001", "Canon_40D.jpg", "f2024_001_001.jpg");
  fViewer->ShowBatch(3);
  QComboBox* item = nullptr;
  QComboBox* value = nullptr;
  // The first editable combo is taken as the value combo; the item combo is the non-editable one
  // that offers "Year/Batch".
  for (QComboBox* combo : fViewer->findChildren<QComboBox*>()) {
    if (combo->isEditable() && !value) value = combo;
    if (!combo->isEditable() && combo->findText(QStringLiteral("Year/Batch")) >= 0) item = combo;
  }
  ASSERT_NE(item, nullptr);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(item->currentText(), QStringLiteral("Year/Batch"));
  EXPECT_GT(value->count(), 0);
  // The value's data is the batch id that was shown.
  EXPECT_EQ(value->currentData().toInt(), 3);
}

TEST_F(ViewerTest, CaptionNamesTheBatchAndTheContextMenuGroupsEveryCommand) {
  AddCameraPhoto(10, "001", "Canon_40D.jpg", "f2024_001_001.jpg");
  fViewer->ShowBatch(3);
  // The expected caption is built by the same concatenation, e.g. jaar 2024 and volgnr 1 give
  // "Photo's by Year/Batch: 2024/1".
  EXPECT_EQ(fViewer->windowTitle(), QStringLiteral("Photo's by Year/Batch: ") +
                                        Value("select jaar || '/' || volgnr from film where filmid = 3").toString());

  // A handful of sub-menus; together they hold every command of the window, each once.
  const QList<QAction*> top = fViewer->ContextActions();
  EXPECT_LE(top.size(), 8);
  QStringList grouped;
  for (QAction* entry : top) {
    // Every top-level entry must be a sub-menu; a bare command at the top fails here.
    ASSERT_NE(entry->menu(), nullptr) << entry->text().toStdString();
    for (QAction* action : entry->menu()->actions()) grouped << action->text();
  }
  QStringList all;
  for (QAction* action : fViewer->actions()) all << action->text();
  grouped.sort();
  all.sort();
  // Comparing the sorted text lists catches a command that is missing from the menu, and one that
  // stands in two groups.
  EXPECT_EQ(grouped, all);
  EXPECT_EQ(TfrmFotoViewer::MenuGroup(QStringLiteral("Rotate left")), QStringLiteral("Image"));
  EXPECT_EQ(TfrmFotoViewer::MenuGroup(QStringLiteral("Zoom 100%")), QStringLiteral("Zoom"));
}

TEST_F(ViewerTest, DeleteSendsEveryFileOfThePhotoToTheTrash) {
  const QString picture = AddCameraPhoto(10, "001", "Canon_40D.jpg", "f2024_001_001 copy(1).jpg");
  fViewer->ShowBatch(3);
  // DeleteAll takes every file of the photo, so both the edited copy and the original
  // F2024_001_001.jpg must land in the trash.
  fViewer->Prompts().DeleteChoice = [](const TImageItem&, TDeleteChoice) { return TDeleteChoice::DeleteAll; };
  fViewer->SelectPhoto(10);
  fViewer->DeleteSelected();

  EXPECT_EQ(Count("select count(*) from foto"), 0);
  EXPECT_TRUE(fViewer->PhotoIds().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(picture));
  EXPECT_TRUE(Trashed().contains("f2024_001_001 copy(1).jpg"));
  EXPECT_TRUE(Trashed().contains("F2024_001_001.jpg"));
}

TEST_F(ViewerTest, TheSecondDeleteChoiceSparesAlbumMembersAndAsksOnce) {
  for (int i = 1; i <= 3; ++i) AddCameraPhoto(10 + i, QStringLiteral("00%1").arg(i), "Nikon_D70.jpg");
  // Album 50 gets photo 12 as its child, so photo 12 is the album member the second choice spares.
  Exec("insert into favorieten (favorietid, favomschrijving) values (50, 'Best')");
  Exec("insert into al_assoc (associd, parentid, childid) values (60, 50, 12)");
  fViewer->ShowBatch(3);
  int asked = 0;
  fViewer->Prompts().DeleteChoice = [&asked](const TImageItem&, TDeleteChoice) {
    ++asked;
    return TDeleteChoice::AllNotInAlbum;
  };
  // Three photos are deleted in one command, and the choice prompt must be asked only once for all
  // of them.
  fViewer->SelectPhotos({11, 12, 13});
  fViewer->DeleteSelected();

  EXPECT_EQ(asked, 1);
  EXPECT_EQ(fViewer->PhotoIds(), QList<int>{12});
  EXPECT_EQ(Count("select count(*) from foto"), 1);
}

// Photos 001 and 002 exist, so the duplicate takes the next free number, 003, and its file
// F2024_001_003.jpg.
TEST_F(ViewerTest, DuplicateCopiesTheOneFileUnderTheNextNumber) {
  AddCameraPhoto(10, "001", "Canon_40D.jpg");
  AddCameraPhoto(11, "002", "Nikon_D70.jpg");
  {
    auto photo = TPersObj::CreateLoaded<TFoto>(10);
    photo->AddKeyword("sea");
    ASSERT_TRUE(photo->Save());
  }
  fViewer->ShowBatch(3);
  fViewer->SelectPhoto(10);
  fViewer->DuplicateSelected();

  const QString copy = fImages + "/F2024_001_003.jpg";
  ASSERT_TRUE(QFileInfo::exists(copy));
  // Two originals plus the one copied file: the duplicate makes exactly one file.
  EXPECT_EQ(QDir(fImages).entryList(QDir::Files).size(), 3);
  EXPECT_EQ(Count("select count(*) from foto where fotonr = '003' and filename = defaultfilename and filename = '" +
                  copy + "'"),
            1);
  // The keyword given to photo 10 must be carried to the duplicate.
  EXPECT_EQ(Count("select count(*) from kw_assoc k join foto f on f.fotoid = k.parentid where f.fotonr = '003'"), 1);
  EXPECT_EQ(fViewer->PhotoIds().size(), 3);
  EXPECT_TRUE(fInformed.isEmpty());
}

TEST_F(ViewerTest, DuplicateOfAPhotoWithoutFilesFailsAndMakesNothing) {
  // Both the original and the picture point at a file that does not exist.
  AddPhoto(10, 3, "001", fImages + "/gone.jpg", fImages + "/gone.jpg");
  Exec("update foto set kwaliteit = 3");
  fViewer->ShowBatch(3);
  fViewer->SelectPhoto(10);
  fViewer->DuplicateSelected();

  EXPECT_EQ(fInformed, QStringList{TPhotoCommands::kDuplicateFailed});
  EXPECT_EQ(Count("select count(*) from foto"), 1);
}

TEST_F(ViewerTest, DeletingRawFilesNeverTrashesTheOnlyFile) {
  struct Case {
    const char* Name;
    bool SeparatePicture;
    bool RawTrashed;
  };
  // With a separate picture, the RAW file may go and the photo's filename moves to the picture;
  // when the RAW file is the picture, it stays.
  const Case cases[] = {{"developed picture beside the RAW file", true, true},
                        {"the RAW file is the picture", false, false}};
  int id = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A 512-byte file with a RAW extension, not a real image, is enough for these cases.
    const QString raw = WriteFile(fImages + QStringLiteral("/F2024_001_%1.nef").arg(id), QByteArray(512, 'r'));
    const QString picture =
        c.SeparatePicture ? CameraJpeg("Canon_40D.jpg", fImages, QStringLiteral("F2024_001_%1.jpg").arg(id)) : raw;
    AddPhoto(id, 3, QString::number(id), raw, picture);
    Exec(QStringLiteral("update foto set kwaliteit = 3 where fotoid = %1").arg(id));
    // The batch is shown again on each pass so the photo just added is in the list.
    fViewer->ShowBatch(3);
    fViewer->Prompts().RawDeleteChoice = [] { return 0; };
    fViewer->SelectPhoto(id);
    fViewer->DeleteRawFiles();

    EXPECT_EQ(QFileInfo::exists(raw), !c.RawTrashed);
    EXPECT_EQ(Trashed().contains(QFileInfo(raw).fileName()), c.RawTrashed);
    // The catalogue filename follows: it becomes the picture once the RAW file is trashed, and
    // stays the RAW file otherwise.
    EXPECT_EQ(Value(QStringLiteral("select filename from foto where fotoid = %1").arg(id)).toString(),
              c.RawTrashed ? picture : raw);
    ++id;
  }
}

TEST_F(ViewerTest, AMissingPictureIsNamedInThePaneAndMarkedInTheList) {
  AddCameraPhoto(10, "001", "Canon_40D.jpg");
  const QString gone = fImages + "/F2024_001_002.jpg";
  AddPhoto(11, 3, "002", gone, gone);
  Exec("update foto set kwaliteit = 3 where fotoid = 11");
  fViewer->ShowBatch(3);
  fViewer->SelectPhoto(11);
  fViewer->ShowSelected();

  EXPECT_FALSE(fViewer->Picture().HasPicture());
  // The pane's message names the full path of the missing file.
  EXPECT_TRUE(fViewer->Picture().Message().contains(gone));
  EXPECT_TRUE(fViewer->Model().At(fViewer->Model().RowOf(11)).IsMissing);
  EXPECT_FALSE(fViewer->Model().At(fViewer->Model().RowOf(10)).IsMissing);

  // The next photo still shows.
  fViewer->SelectPhoto(10);
  // Showing a sound photo after the missing one must bring the picture back, so the missing state
  // does not stick to the pane.
  fViewer->ShowSelected();
  EXPECT_TRUE(fViewer->Picture().HasPicture());
}

// Thumbnails that cannot be shown leave their cell empty and say why in the hint; a missing file
// keeps its cross mark; the sound thumbnails of the list still show.
TEST_F(ViewerTest, BrokenThumbnailsAndMissingFilesAreMarkedAndNamed) {
  AddCameraPhoto(10, "001", "Canon_40D.jpg");
  AddCameraPhoto(11, "002", "Nikon_D70.jpg");
  AddCameraPhoto(12, "003", "Nikon_D70.jpg");
  const QString gone = fImages + "/F2024_001_004.jpg";
  AddPhoto(13, 3, "004", gone, gone);
  // Photo 13 has no file but borrows photo 10's stored thumbnail, so it is Ready and missing at
  // the same time.
  Exec(
      "update foto set kwaliteit = 3, afbeelding = (select afbeelding from foto where fotoid = 10) "
      "where fotoid = 13");
  // Bytes that are no image make a damaged thumbnail, while a null column makes the "no thumbnail
  // stored" case.
  Exec("update foto set afbeelding = 'no picture at all' where fotoid = 11");
  Exec("update foto set afbeelding = null where fotoid = 12");
  fViewer->ShowBatch(3);

  struct Case {
    int Id;
    TImageItem::TThumbState State;
    const char* Problem;  // in the hint
    bool Missing;
  };
  const Case cases[] = {{10, TImageItem::TThumbState::Ready, nullptr, false},
                        {11, TImageItem::TThumbState::Broken, "Damaged thumbnail", false},
                        {12, TImageItem::TThumbState::Broken, "No thumbnail stored", false},
                        {13, TImageItem::TThumbState::Ready, nullptr, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Id);
    const TImageItem& item = LoadedItem(c.Id);
    EXPECT_EQ(item.ThumbState, c.State);
    // A cell has an image exactly when no problem is expected.
    EXPECT_EQ(fViewer->Model().Thumbnail(fViewer->Model().RowOf(c.Id)).isNull(), c.Problem != nullptr);
    const QString hint =
        fViewer->Model().data(fViewer->Model().index(fViewer->Model().RowOf(c.Id)), Qt::ToolTipRole).toString();
    if (c.Problem) {
      EXPECT_TRUE(hint.contains(c.Problem)) << hint.toStdString();
    }
    EXPECT_EQ(item.IsMissing, c.Missing);
  }
  // Painting every kind of cell does not fail.
  EXPECT_FALSE(fViewer->List().grab().isNull());
}

// Only what is on screen is read, and a list shown again takes its thumbnails from the cache: a
// thumbnail changed behind the viewer's back shows only after F5 reads everything again.
TEST_F(ViewerTest, OnlyVisibleThumbnailsAreReadAndTheCacheServesThemAgain) {
  // 31 photos with 256-pixel thumbnails in a 900 by 600 window, so most rows lie off screen.
  AddPlainPhotos(10, 30);
  AddCameraPhoto(50, "050", "Nikon_D70.jpg");
  fViewer->SetThumbnailSize(256);
  fViewer->ShowBatch(3);
  // Waiting once lets queued events run, and the grab forces a paint, so the visible rows ask for
  // their thumbnails.
  QTest::qWait(0);
  (void)fViewer->List().grab();
  const QImage first = LoadedThumbnail(10);
  ASSERT_FALSE(first.isNull());
  int asked = 0;
  for (int row = 0; row < fViewer->Model().rowCount(); ++row)
    if (fViewer->Model().At(row).ThumbState != TImageItem::TThumbState::Unknown) ++asked;
  // Only rows that left the Unknown state were asked for, and fewer than 20 of the 31 may have
  // been.
  EXPECT_LT(asked, 20);

  Exec("update foto set afbeelding = (select afbeelding from foto where fotoid = 50) where fotoid = 10");
  // Photo 50's thumbnail is loaded only to have the image that photo 10 now holds in the database.
  const QImage changed = LoadedThumbnail(50);
  ASSERT_NE(first, changed);
  fViewer->ShowBatch(3);
  // Showing the batch again serves photo 10 from the cache, so the old image stays.
  EXPECT_EQ(LoadedThumbnail(10), first);
  fViewer->Refresh();
  // Refresh reads everything again and picks up the changed thumbnail.
  EXPECT_EQ(LoadedThumbnail(10), changed);
}

TEST_F(ViewerTest, EmptySelectionsShowAnEmptyList) {
  fViewer->ShowPhotos({});
  EXPECT_TRUE(fViewer->PhotoIds().isEmpty());
  EXPECT_EQ(fViewer->StatusText(), "Photo's: 0");
  // A batch id with no photos also gives an empty list.
  fViewer->ShowBatch(999);
  EXPECT_TRUE(fViewer->PhotoIds().isEmpty());
  fViewer->ShowSelected();
  // With nothing selected, no photo is shown and the id is -1.
  EXPECT_EQ(fViewer->ShownPhotoId(), -1);
}

TEST_F(ViewerTest, AnImportShowsEachPhotoAsItIsCatalogued) {
  const QString sources = fDir.filePath("sources");
  for (const char* sample : {"Canon_40D.jpg", "Nikon_D70.jpg", "Pentax_K10D.jpg"}) CameraJpeg(sample, sources);
  TImportOptions options;
  TImportSettings settings;
  options.SetTargetDirectory(fDir.filePath("imported"));
  // Files go straight into the target folder, with no new subfolder per series.
  options.SetCopyToNewSubDir(false);
  settings.SetFirstBatchYear(2024);
  settings.SetFirstBatchNo(7);
  QList<int> seen;
  TFolderImport request;
  request.Sources = {sources};
  request.Viewer = fViewer.get();
  request.PreviewProgram = QString();
  request.MovieProgram = QString();
  // Each progress call notes how many photos the viewer lists while it is in import mode, so the
  // list is seen growing during the import.
  request.Progress = [&](TImportFileList&) {
    if (fViewer->ImportMode()) seen << int(fViewer->PhotoIds().size());
    return false;
  };
  RunFolderImport(Catalogue(), request, options, settings);

  // The caption set for the import stays after the import, while import mode is off again.
  EXPECT_EQ(fViewer->ImportCaption(), "Importing series: ");
  EXPECT_FALSE(fViewer->ImportMode());
  EXPECT_FALSE(seen.isEmpty());
  QList<int> ids;
  TFbQuery q(fDm.Database(), "select fotoid from foto order by fotonr");
  q.Open();
  while (q.Next()) ids << q.Value(0).toInt();
  ASSERT_EQ(ids.size(), 3);
  QList<int> shown = fViewer->PhotoIds();
  // Both lists are sorted because only the set of ids matters, not the order of display.
  std::sort(shown.begin(), shown.end());
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(shown, ids);
  for (int id : ids) EXPECT_EQ(LoadedItem(id).ThumbState, TImageItem::TThumbState::Ready);
}

TEST_F(ViewerTest, KeywordTextIsSplitAndSavedWithThePhoto) {
  AddCameraPhoto(10, "001", "Canon_40D.jpg");
  fViewer->ShowBatch(3);
  fViewer->SelectPhoto(10);
  fViewer->ShowSelected();
  // Both ";" and "+" split the text, and the spaces around the parts go, so the list comes out as
  // beach, sea and sunset, sorted.
  fViewer->AddKeywordText("sea; beach + sunset");
  EXPECT_EQ(fViewer->KeywordList(), (QStringList{"beach", "sea", "sunset"}));
  // Until SaveProperties the keywords stand only in the form.
  ASSERT_TRUE(fViewer->PropertiesChanged());
  fViewer->SaveProperties();
  EXPECT_EQ(Count("select count(*) from kw_assoc where parentid = 10"), 3);
}

// A keyword, a location or a quality dropped on the thumbnails goes to the selected photos, or to
// the photo under the pointer when none is selected; the list's hints and the shown photo follow.
TEST_F(ViewerTest, DroppedCatalogueValuesGoToTheSelectionOrThePhotoUnderThePointer) {
  // Keywords of the panel are in the archive before the photos load theirs.
  AddKeyword(70, "sea");
  AddKeyword(71, "beach");
  // Photos 10, 11 and 12 are numbered 001, 002 and 003.
  for (int i = 0; i < 3; ++i) AddCameraPhoto(10 + i, QStringLiteral("00%1").arg(i + 1), "Nikon_D70.jpg");
  struct Case {
    const char* Name;
    QString Format;
    QByteArray Payload;
    QList<int> Selected;
    int Under;      // photo under the pointer, -1: an empty spot
    QString Holds;  // "select fotoid ..." of the photos that got the value, in id order
    QList<int> Expected;
  };
  const QString keywordHolders = "select parentid from kw_assoc where childid = 70 order by parentid";
  const Case cases[] = {
      {"keyword on a selection", TfrmFotoViewer::kKeywordIdsMimeType, "70", {10, 11}, 12, keywordHolders, {10, 11}},
      {"keyword on the photo under the pointer",
       TfrmFotoViewer::kKeywordIdsMimeType,
       "70",
       {},
       12,
       keywordHolders,
       {12}},
      {"keyword on an empty spot, nothing selected",
       TfrmFotoViewer::kKeywordIdsMimeType,
       "70",
       {},
       -1,
       keywordHolders,
       {}},
      {"location on a selection",
       TfrmFotoViewer::kLocationMimeType,
       "Harbour",
       {11, 12},
       10,
       "select fotoid from foto where locatie = 'Harbour' order by fotoid",
       {11, 12}},
      {"quality on the photo under the pointer",
       TfrmFotoViewer::kQualityMimeType,
       "5",
       {},
       11,
       "select fotoid from foto where kwaliteit = 5 order by fotoid",
       {11}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case starts from no keywords, no location and quality 3 on every photo.
    Exec("delete from kw_assoc");
    Exec("update foto set locatie = null, kwaliteit = 3");
    fViewer->ShowBatch(3);
    fViewer->SelectPhoto(10);
    // Photo 10 is shown so its keyword list can be checked afterwards, then the selection is
    // cleared so only the case's own selection counts.
    fViewer->ShowSelected();
    fViewer->List().selectionModel()->clearSelection();
    if (!c.Selected.isEmpty()) fViewer->SelectPhotos(c.Selected);
    QSignalSpy changed(fViewer.get(), &TfrmFotoViewer::CatalogueChanged);
    auto* data = new QMimeData;
    // The keyword payload is the keyword id as text, the location payload its name and the quality
    // payload the number.
    data->setData(c.Format, c.Payload);
    DropOnList(data, c.Under < 0 ? -1 : fViewer->Model().RowOf(c.Under));

    QList<int> holders;
    TFbQuery q(fDm.Database(), c.Holds);
    q.Open();
    while (q.Next()) holders << q.Value(0).toInt();
    EXPECT_EQ(holders, c.Expected);
    // The catalogue-changed signal fires once for a drop that changed photos, and not at all for
    // one that changed none.
    EXPECT_EQ(changed.count(), c.Expected.isEmpty() ? 0 : 1);
    if (c.Format == TfrmFotoViewer::kLocationMimeType) {
      // The hints of the photos that got the location must name it.
      for (int id : c.Expected) EXPECT_TRUE(fViewer->Model().At(fViewer->Model().RowOf(id)).Hint.contains("Harbour"));
    }
    if (c.Format == TfrmFotoViewer::kKeywordIdsMimeType) {
      // The shown photo's properties follow.
      EXPECT_EQ(fViewer->KeywordList().contains("sea"), c.Expected.contains(10));
    }
  }
  // No drop in any of the cases may end in a message to the user.
  EXPECT_TRUE(fInformed.isEmpty()) << fInformed.join('\n').toStdString();
}

// A quality dropped on photos below the star filter takes them out of the list; the keypad does
// the same for the selection.
TEST_F(ViewerTest, AQualityBelowTheStarFilterTakesThePhotosOut) {
  for (int i = 0; i < 3; ++i) AddCameraPhoto(10 + i, QStringLiteral("00%1").arg(i + 1), "Nikon_D70.jpg");
  fViewer->ShowBatch(3);
  // Only photos of quality 3 and above stay listed under this filter.
  fViewer->SetQualityFilter(3);
  fViewer->SelectPhotos({10});
  auto* data = new QMimeData;
  data->setData(TfrmFotoViewer::kQualityMimeType, "1");
  // Row 0 holds photo 10, which is also the selection, so quality 1 takes it out.
  DropOnList(data, 0);
  EXPECT_EQ(fViewer->PhotoIds(), (QList<int>{11, 12}));

  fViewer->SelectPhotos({12});
  // Keypad 2 sets quality 2 on the selected photo 12, which also falls below the filter.
  QTest::keyClick(&fViewer->List(), Qt::Key_2, Qt::KeypadModifier);
  EXPECT_EQ(Count("select kwaliteit from foto where fotoid = 12"), 2);
  EXPECT_EQ(fViewer->PhotoIds(), (QList<int>{11}));
}

// The copies of the shown photo: added, made the picture (a new thumbnail from the copy), cycled
// through with "Show copy image", edited in the copy dialog and deleted; nothing is written before
// Save, like the other properties.
TEST_F(ViewerTest, CopiesAreAddedMadeThePictureCycledAndDeleted) {
  const QString original = AddCameraPhoto(10, "001", "Canon_40D.jpg");
  const QString copyFile = CameraJpeg("Nikon_D70.jpg", fImages, "f2024_001_001 copy(1).jpg");
  fViewer->ShowBatch(3);
  fViewer->SelectPhoto(10);
  fViewer->ShowSelected();
  const QImage originalThumbnail = LoadedThumbnail(10);
  QStringList asked;
  fViewer->Prompts().Confirm = [&asked](const QString& question) {
    asked << question;
    // Only the delete-copy question is answered yes; any other confirmation would be declined and
    // recorded.
    return question == TfrmFotoViewer::kDeleteCopyQuestion;
  };
  fViewer->Prompts().ChooseCopyFile = [&copyFile] { return copyFile; };

  fViewer->AddCopy();
  EXPECT_EQ(fViewer->CopyFiles(), QStringList{copyFile});
  EXPECT_TRUE(fViewer->PropertiesChanged());
  // Adding a copy touches only the form; the reproducties row appears after SaveProperties.
  EXPECT_EQ(Count("select count(*) from reproducties"), 0);
  fViewer->SaveProperties();
  EXPECT_EQ(Count("select count(*) from reproducties where fotoid = 10 and filename = '" + copyFile + "'"), 1);

  fViewer->SelectCopy(0);
  fViewer->SetCopyAsDefault();
  EXPECT_TRUE(fViewer->PropertiesChanged());
  // Making the copy the picture switches the pane at once, before saving.
  EXPECT_EQ(fViewer->Picture().File(), copyFile);
  fViewer->SaveProperties();
  EXPECT_EQ(Value("select defaultfilename from foto where fotoid = 10").toString(), copyFile);
  const QImage copyThumbnail = LoadedThumbnail(10);
  EXPECT_NE(copyThumbnail, originalThumbnail);
  // The new thumbnail made from the copy has the size of the stored one, so the list shows what
  // was saved.
  EXPECT_EQ(copyThumbnail.size(), StoredThumbnail(10).size());

  // The cycle: the copy is the picture, so the original comes next, then the copy again.
  const QString cycle[] = {original, copyFile};
  for (const QString& expected : cycle) {
    // Each step of the cycle is written to the database at once, without SaveProperties.
    fViewer->ShowNextCopyImage();
    EXPECT_EQ(Value("select defaultfilename from foto where fotoid = 10").toString(), expected);
    EXPECT_EQ(LoadedThumbnail(10), expected == original ? originalThumbnail : copyThumbnail);
    EXPECT_EQ(fViewer->Picture().File(), expected);
  }

  // The copy dialog is driven for real: its description is set and Ok accepts it.
  fViewer->Prompts().EditCopy = [](TCopy& copy, bool isNew) {
    TfrmCopy dialog(nullptr, copy, isNew);
    dialog.DescriptionEdit()->setText("print scan");
    return dialog.Ok();
  };
  fViewer->SelectCopy(0);
  fViewer->EditCopy();
  fViewer->SaveProperties();
  EXPECT_EQ(Value("select omschrijving from reproducties where fotoid = 10").toString(), "print scan");

  // The copy is the picture again: deleting it gives the picture back to the original.
  ASSERT_EQ(Value("select defaultfilename from foto where fotoid = 10").toString(), copyFile);
  fViewer->SelectCopy(0);
  fViewer->DeleteCopy();
  EXPECT_EQ(asked, QStringList{TfrmFotoViewer::kDeleteCopyQuestion});
  EXPECT_TRUE(fViewer->CopyFiles().isEmpty());
  // Deleting the copy asks once and empties the form's list, but the row stays until the
  // properties are saved.
  EXPECT_EQ(Count("select count(*) from reproducties"), 1);
  EXPECT_EQ(fViewer->Picture().File(), original);
  fViewer->SaveProperties();
  EXPECT_EQ(Count("select count(*) from reproducties"), 0);
  EXPECT_EQ(Value("select defaultfilename from foto where fotoid = 10").toString(), original);
  // The thumbnail is back to the original's, as it was before the copy became the picture.
  EXPECT_EQ(LoadedThumbnail(10), originalThumbnail);
}

// A RAW original is left out of the cycle: the copies follow each other.
TEST_F(ViewerTest, ShowCopyImageLeavesOutARawOriginal) {
  const QString raw = WriteFile(fImages + "/F2024_001_001.nef", QByteArray(512, 'r'));
  const QString first = CameraJpeg("Canon_40D.jpg", fImages, "F2024_001_001.jpg");
  const QString second = CameraJpeg("Nikon_D70.jpg", fImages, "f2024_001_001 copy(1).jpg");
  AddPhoto(10, 3, "001", raw, first);
  Exec("update foto set kwaliteit = 3 where fotoid = 10");
  // Both JPEG files are registered as copies, while the RAW file stays the original.
  AddCopy(80, 10, first);
  AddCopy(81, 10, second);
  fViewer->ShowBatch(3);
  fViewer->SelectPhoto(10);
  // The picture starts as the first copy, so the cycle runs second, first, second and never
  // reaches the RAW file.
  for (const QString& expected : {second, first, second}) {
    fViewer->ShowNextCopyImage();
    EXPECT_EQ(Value("select defaultfilename from foto where fotoid = 10").toString(), expected);
  }
}

// The settings dialog writes the settings file; what it saved is what a new dialog shows, and the
// viewer draws its cells with it.
TEST_F(ViewerTest, BrowserSettingsAreSavedAndRedrawTheThumbnails) {
  // A temporary settings file and an in-memory secret store keep the test off the real settings.
  QTemporaryDir dir;
  TMemorySecretStore secrets;
  const QString file = dir.filePath("quill4.asf");
  {
    TApplicationSettings settings(file, &secrets);
    TfrmBrowserSettings dialog(nullptr, settings);
    dialog.MarginEdit()->setValue(6);
    dialog.ShadowSizeEdit()->setValue(4);
    dialog.SelectIntervalEdit()->setValue(750);
    dialog.SetChooseColor([](const QColor&) { return QColor(10, 20, 30); });
    dialog.ChooseShadowColor();
    ASSERT_TRUE(dialog.Ok());
  }
  TApplicationSettings saved(file, &secrets);
  saved.Load();
  EXPECT_EQ(saved.Integer(TIntSetting::ThumbnailMargin), 6);
  EXPECT_EQ(saved.Integer(TIntSetting::ThumbnailShadowSize), 4);
  EXPECT_EQ(saved.Integer(TIntSetting::SelectInterval), 750);
  // The stored colour keeps red in the low byte: red 10, green 20 and blue 30 become 0x0A, 0x14
  // and 0x1E, read from the right.
  EXPECT_EQ(saved.Color(TColorSetting::ThumbnailShadowColor), TColor(0x1E140A));
  TfrmBrowserSettings again(nullptr, saved);
  EXPECT_EQ(again.MarginEdit()->value(), 6);
  EXPECT_EQ(again.ShadowColor(), QColor(10, 20, 30));

  AddCameraPhoto(10, "001", "Canon_40D.jpg");
  fViewer->SetThumbnailSize(128);
  fViewer->ShowBatch(3);
  const int oldMargin = AppSettings().Integer(TIntSetting::ThumbnailMargin);
  fViewer->Prompts().BrowserSettings = [] {
    // The prompt stands in for the dialog and changes the margin of the shared application
    // settings.
    AppSettings().SetInteger(TIntSetting::ThumbnailMargin, 9);
    return true;
  };
  fViewer->Action("Browser settings")->trigger();
  // After the action, a cell is the thumbnail plus the margin on both sides: 128 + 2 * 9 = 146
  // pixels wide.
  EXPECT_EQ(fViewer->List().visualRect(fViewer->Model().index(0)).width(), 128 + 2 * 9);
  // Puts the previous margin back into the shared settings.
  AppSettings().SetInteger(TIntSetting::ThumbnailMargin, oldMargin);
}

// Renumbering counts on from the first selected photo's number and keeps its suffix.
TEST_F(ViewerTest, RenumberCountsOnFromTheFirstSelectedNumberWithItsSuffix) {
  // Photo 10's number "007a" gives the start 7 and the suffix "a" that the dialog must offer.
  AddPhoto(10, 3, "007a");
  AddPhoto(11, 3, "010");
  AddPhoto(12, 3, "020");
  Exec("update foto set kwaliteit = 3");
  fViewer->ShowBatch(3);
  QString label;
  fViewer->Prompts().Renumber = [&label](int count, int& start, QString& suffix) {
    TfrmRenumber dialog(nullptr, count, start, suffix);
    label = dialog.CountLabel()->text();
    EXPECT_EQ(dialog.StartEdit()->value(), 7);
    EXPECT_EQ(dialog.SuffixEdit()->text(), "a");
    start = dialog.Start();
    suffix = dialog.Suffix();
    return true;
  };
  fViewer->SelectPhotos({10, 11, 12});
  fViewer->RenumberSelected();
  // The dialog's label counts the three selected photos.
  EXPECT_EQ(label, "3 photo's selected to renumber.");
  QStringList numbers;
  TFbQuery q(fDm.Database(), "select fotonr from foto order by fotoid");
  q.Open();
  while (q.Next()) numbers << q.Value(0).toString().trimmed();
  // Numbers count on from 7 with the suffix kept and three digits, replacing 010 and 020.
  EXPECT_EQ(numbers, (QStringList{"007a", "008a", "009a"}));
}

// Keys on the list: Ctrl+Alt+arrows move by ten within the list, Enter asks for the large image of
// the selection.
TEST_F(ViewerTest, ListKeysStepByTenAndAskForTheLargeImage) {
  // Twelve photos give rows 0 to 11.
  AddPlainPhotos(10, 12);
  fViewer->ShowBatch(3);
  struct Case {
    Qt::Key Key;
    int FromRow;
    int ToRow;
  };
  // A step of ten that would leave the list stops at its end: Down from 5 would be 15 and gives
  // 11, and Up from 3 would be -7 and gives 0.
  const Case cases[] = {{Qt::Key_Right, 0, 10}, {Qt::Key_Down, 5, 11}, {Qt::Key_Left, 11, 1}, {Qt::Key_Up, 3, 0}};
  for (const Case& c : cases) {
    fViewer->List().setCurrentIndex(fViewer->Model().index(c.FromRow));
    QTest::keyClick(&fViewer->List(), c.Key, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(fViewer->List().currentIndex().row(), c.ToRow) << c.Key;
  }
  QSignalSpy large(fViewer.get(), &TfrmFotoViewer::LargeImageRequested);
  fViewer->SelectPhotos({11, 13});
  // Return sends one request carrying the ids of all selected photos.
  QTest::keyClick(&fViewer->List(), Qt::Key_Return);
  ASSERT_EQ(large.count(), 1);
  EXPECT_EQ(large.at(0).at(0).value<QList<int>>(), (QList<int>{11, 13}));
}

TEST(PicturePaneRatio, SelectionsAreNamedByTheirRatio) {
  // Orientation does not count, so 600 by 900 and 900 by 600 are both "2 : 3". A size with no
  // listed name gives the short side over the long one to three decimals, as 640 / 1000 gives
  // "0.640", and 625 by 1000 is named "10 : 16".
  const std::pair<QSize, const char*> cases[] = {{{600, 900}, "2 : 3"}, {{900, 600}, "2 : 3"}, {{640, 1000}, "0.640"},
                                                 {{300, 300}, "1 : 1"}, {{400, 500}, "4 : 5"}, {{625, 1000}, "10 : 16"},
                                                 {{300, 400}, "3 : 4"}};
  for (const auto& [size, name] : cases) EXPECT_EQ(TPicturePane::RatioName(size), name) << size.width();
}

}  // namespace
