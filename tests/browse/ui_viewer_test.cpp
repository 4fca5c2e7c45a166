// The photo viewer over real archives and real camera pictures on the offscreen platform: quick
// edits, duplicate, delete to the trash, the RAW original that must stay, a missing picture, a
// broken thumbnail, an empty list and an import that feeds the viewer.

#include "browse/ui/foto_viewer_commands.h"
#include "browse/ui/foto_viewer_model.h"
#include "browse/ui/frm_foto_viewer.h"
#include "browse/ui/picture_pane.h"
#include "browse/ui/thumbnail_source.h"
#include "catalogue_support.h"

#include "catalogue/foto.h"
#include "catalogue/foto_image.h"
#include "intake/folder_import.h"
#include "store/application_settings.h"
#include "store/import_options.h"
#include "store/import_settings.h"

#include <QComboBox>
#include <QFileInfo>
#include <QListView>
#include <QProcess>
#include <QTest>

namespace {

const QString kCamera = QStringLiteral(QUILLORA_TESTDATA "/camera-jpeg");

class ViewerTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    fImages = fDir.filePath(QStringLiteral("images"));
    AddCategory(1, QStringLiteral("Family"));
    AddSeries(2, 1, QStringLiteral("Holiday"));
    AddBatch(3, 2, QStringLiteral("2024"), QStringLiteral("001"), fImages);
    AppSettings().SetBool(TBoolSetting::DeleteImageFileAllowed, true);
    AppSettings().SetBool(TBoolSetting::FileExistsDetection, true);
    fViewer = std::make_unique<TfrmFotoViewer>(nullptr, Catalogue());
    auto& p = fViewer->Prompts();
    p.Inform = [this](const QString& text) { fInformed << text; };
    p.Confirm = [](const QString&) { return false; };
    p.AskFolder = [] { return QString(); };
    p.OpenDocument = [this](const QString& file, QString*) {
      fOpened << file;
      return true;
    };
    fViewer->resize(900, 600);
    fViewer->show();
  }
  void TearDown() override {
    fViewer.reset();
    CatalogueTest::TearDown();
  }

  // A catalogued camera picture with its thumbnail; picture and original are the same file unless
  // a separate picture name is given.
  QString AddCameraPhoto(int id, const QString& number, const QString& sample, const QString& pictureName = {}) {
    const QString original = CameraJpeg(sample, fImages, QStringLiteral("F2024_001_%1.jpg").arg(number));
    const QString picture = pictureName.isEmpty() ? original : CameraJpeg(sample, fImages, pictureName);
    AddPhoto(id, 3, number, original, picture);
    Exec(QStringLiteral("update foto set kwaliteit = 3, reportageid = 2 where fotoid = %1").arg(id));
    auto photo = TPersObj::CreateLoaded<TFoto>(id);
    photo->RequestThumbnail();
    EXPECT_TRUE(photo->Save());
    return picture;
  }

  QImage StoredThumbnail(int id) {
    auto photo = TPersObj::CreateLoaded<TFoto>(id);
    return photo->Thumbnail();
  }

  // The item's thumbnail as the list gets it, once the source delivered it.
  const TImageItem& LoadedItem(int id) {
    const int row = fViewer->Model().RowOf(id);
    EXPECT_GE(row, 0);
    (void)fViewer->Model().data(fViewer->Model().index(row), Qt::DecorationRole);
    EXPECT_TRUE(QTest::qWaitFor([&] {
      const auto state = fViewer->Model().At(row).ThumbState;
      return state == TImageItem::TThumbState::Ready || state == TImageItem::TThumbState::Broken;
    }));
    return fViewer->Model().At(row);
  }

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

TEST_F(ViewerTest, RotationKeepsExifAndRenewsTheThumbnail) {
  // The picture is an edited copy, so the rotation works on it in place.
  const QString picture = AddCameraPhoto(10, "001", "Canon_40D.jpg", "f2024_001_001 copy(1).jpg");
  const QString make = ExifValue(picture, "Exif.Image.Make");
  ASSERT_FALSE(make.isEmpty());
  fViewer->ShowBatch(3);
  const QSize before = LoadedItem(10).Thumbnail.size();
  ASSERT_GT(before.width(), before.height());

  fViewer->SelectPhoto(10);
  fViewer->ApplyTransform(itRotate90);

  EXPECT_EQ(ExifValue(picture, "Exif.Image.Make"), make);
  EXPECT_EQ(QImage(picture).size(), QImage(CameraJpeg("Canon_40D.jpg", fDir.filePath("x"))).size().transposed());
  EXPECT_EQ(StoredThumbnail(10).size(), before.transposed());
  EXPECT_EQ(LoadedItem(10).Thumbnail.size(), before.transposed());
}

// What the viewer shows stands in its selection combos: the item, and the value with its id.
TEST_F(ViewerTest, ShowingABatchFillsTheSelectionCombos) {
  AddCameraPhoto(10, "001", "Canon_40D.jpg", "f2024_001_001.jpg");
  fViewer->ShowBatch(3);
  QComboBox* item = nullptr;
  QComboBox* value = nullptr;
  for (QComboBox* combo : fViewer->findChildren<QComboBox*>()) {
    if (combo->isEditable() && !value) value = combo;
    if (!combo->isEditable() && combo->findText(QStringLiteral("Year/Batch")) >= 0) item = combo;
  }
  ASSERT_NE(item, nullptr);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(item->currentText(), QStringLiteral("Year/Batch"));
  EXPECT_GT(value->count(), 0);
  EXPECT_EQ(value->currentData().toInt(), 3);
}

TEST_F(ViewerTest, DeleteSendsEveryFileOfThePhotoToTheTrash) {
  const QString picture = AddCameraPhoto(10, "001", "Canon_40D.jpg", "f2024_001_001 copy(1).jpg");
  fViewer->ShowBatch(3);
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
  Exec("insert into favorieten (favorietid, favomschrijving) values (50, 'Best')");
  Exec("insert into al_assoc (associd, parentid, childid) values (60, 50, 12)");
  fViewer->ShowBatch(3);
  int asked = 0;
  fViewer->Prompts().DeleteChoice = [&asked](const TImageItem&, TDeleteChoice) {
    ++asked;
    return TDeleteChoice::AllNotInAlbum;
  };
  fViewer->SelectPhotos({11, 12, 13});
  fViewer->DeleteSelected();

  EXPECT_EQ(asked, 1);
  EXPECT_EQ(fViewer->PhotoIds(), QList<int>{12});
  EXPECT_EQ(Count("select count(*) from foto"), 1);
}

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
  EXPECT_EQ(QDir(fImages).entryList(QDir::Files).size(), 3);
  EXPECT_EQ(Count("select count(*) from foto where fotonr = '003' and filename = defaultfilename and filename = '" +
                  copy + "'"),
            1);
  EXPECT_EQ(Count("select count(*) from kw_assoc k join foto f on f.fotoid = k.parentid where f.fotonr = '003'"), 1);
  EXPECT_EQ(fViewer->PhotoIds().size(), 3);
  EXPECT_TRUE(fInformed.isEmpty());
}

TEST_F(ViewerTest, DuplicateOfAPhotoWithoutFilesFailsAndMakesNothing) {
  AddPhoto(10, 3, "001", fImages + "/gone.jpg", fImages + "/gone.jpg");
  Exec("update foto set kwaliteit = 3");
  fViewer->ShowBatch(3);
  fViewer->SelectPhoto(10);
  fViewer->DuplicateSelected();

  EXPECT_EQ(fInformed, QStringList{TFotoViewerCommands::kDuplicateFailed});
  EXPECT_EQ(Count("select count(*) from foto"), 1);
}

TEST_F(ViewerTest, DeletingRawFilesNeverTrashesTheOnlyFile) {
  struct Case {
    const char* Name;
    bool SeparatePicture;
    bool RawTrashed;
  };
  const Case cases[] = {{"developed picture beside the RAW file", true, true},
                        {"the RAW file is the picture", false, false}};
  int id = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString raw = WriteFile(fImages + QStringLiteral("/F2024_001_%1.nef").arg(id), QByteArray(512, 'r'));
    const QString picture =
        c.SeparatePicture ? CameraJpeg("Canon_40D.jpg", fImages, QStringLiteral("F2024_001_%1.jpg").arg(id)) : raw;
    AddPhoto(id, 3, QString::number(id), raw, picture);
    Exec(QStringLiteral("update foto set kwaliteit = 3 where fotoid = %1").arg(id));
    fViewer->ShowBatch(3);
    fViewer->Prompts().RawDeleteChoice = [] { return 0; };
    fViewer->SelectPhoto(id);
    fViewer->DeleteRawFiles();

    EXPECT_EQ(QFileInfo::exists(raw), !c.RawTrashed);
    EXPECT_EQ(Trashed().contains(QFileInfo(raw).fileName()), c.RawTrashed);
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
  EXPECT_TRUE(fViewer->Picture().Message().contains(gone));
  EXPECT_TRUE(fViewer->Model().At(fViewer->Model().RowOf(11)).IsMissing);
  EXPECT_FALSE(fViewer->Model().At(fViewer->Model().RowOf(10)).IsMissing);

  // The next photo still shows.
  fViewer->SelectPhoto(10);
  fViewer->ShowSelected();
  EXPECT_TRUE(fViewer->Picture().HasPicture());
}

TEST_F(ViewerTest, ABrokenThumbnailBlobGetsTheBrokenMark) {
  AddCameraPhoto(10, "001", "Canon_40D.jpg");
  AddCameraPhoto(11, "002", "Nikon_D70.jpg");
  Exec("update foto set afbeelding = 'no picture at all' where fotoid = 11");
  fViewer->ShowBatch(3);

  EXPECT_EQ(LoadedItem(11).ThumbState, TImageItem::TThumbState::Broken);
  EXPECT_TRUE(LoadedItem(11).Thumbnail.isNull());
  EXPECT_EQ(LoadedItem(10).ThumbState, TImageItem::TThumbState::Ready);
  // Painting both marks does not fail.
  EXPECT_FALSE(fViewer->List().grab().isNull());
}

TEST_F(ViewerTest, EmptySelectionsShowAnEmptyList) {
  fViewer->ShowPhotos({});
  EXPECT_TRUE(fViewer->PhotoIds().isEmpty());
  EXPECT_EQ(fViewer->StatusText(), "Photo's: 0");
  fViewer->ShowBatch(999);
  EXPECT_TRUE(fViewer->PhotoIds().isEmpty());
  fViewer->ShowSelected();
  EXPECT_EQ(fViewer->ShownPhotoId(), -1);
}

TEST_F(ViewerTest, AnImportShowsEachPhotoAsItIsCatalogued) {
  const QString sources = fDir.filePath("sources");
  for (const char* sample : {"Canon_40D.jpg", "Nikon_D70.jpg", "Pentax_K10D.jpg"}) CameraJpeg(sample, sources);
  TImportOptions options;
  TImportSettings settings;
  options.SetTargetDirectory(fDir.filePath("imported"));
  options.SetCopyToNewSubDir(false);
  settings.SetFirstBatchYear(2024);
  settings.SetFirstBatchNo(7);
  QList<int> seen;
  TFolderImport request;
  request.Sources = {sources};
  request.Viewer = fViewer.get();
  request.PreviewProgram = QString();
  request.MovieProgram = QString();
  request.Progress = [&](TImportFileList&) {
    if (fViewer->ImportMode()) seen << int(fViewer->PhotoIds().size());
    return false;
  };
  RunFolderImport(Catalogue(), request, options, settings);

  EXPECT_EQ(fViewer->ImportCaption(), "Importing series: ");
  EXPECT_FALSE(fViewer->ImportMode());
  EXPECT_FALSE(seen.isEmpty());
  QList<int> ids;
  TFbQuery q(fDm.Database(), "select fotoid from foto order by fotonr");
  q.Open();
  while (q.Next()) ids << q.Value(0).toInt();
  ASSERT_EQ(ids.size(), 3);
  QList<int> shown = fViewer->PhotoIds();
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
  fViewer->AddKeywordText("sea; beach + sunset");
  EXPECT_EQ(fViewer->KeywordList(), (QStringList{"beach", "sea", "sunset"}));
  ASSERT_TRUE(fViewer->PropertiesChanged());
  fViewer->SaveProperties();
  EXPECT_EQ(Count("select count(*) from kw_assoc where parentid = 10"), 3);
}

TEST(PicturePaneRatio, SelectionsAreNamedByTheirRatio) {
  const std::pair<QSize, const char*> cases[] = {{{600, 900}, "2 : 3"}, {{900, 600}, "2 : 3"}, {{640, 1000}, "0.640"},
                                                 {{300, 300}, "1 : 1"}, {{400, 500}, "4 : 5"}, {{625, 1000}, "10 : 16"},
                                                 {{300, 400}, "3 : 4"}};
  for (const auto& [size, name] : cases) EXPECT_EQ(TPicturePane::RatioName(size), name) << size.width();
}

}  // namespace
