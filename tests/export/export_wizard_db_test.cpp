// The export wizards' models on archives made by the import and the album objects: opening for an
// album or a category, the kind's settings in and out, the default export folder, the albums of
// a run (categories depth first), the album picker per mode with its checks, editing the image list
// with its write-back into the album, the run handed to the export controller, and the XML wizard's
// run with its questions.

#include "export_support.h"

#include "catalogue/album.h"
#include "catalogue/album_category.h"
#include "catalogue/dm_album.h"
#include "catalogue/foto.h"
#include "export/export_wizard_model.h"
#include "export/export_wizard_xml.h"
#include "store/application_settings.h"
#include "store/secret_store.h"

#include <QDomDocument>
#include <QLocale>

#include <algorithm>
#include <functional>

namespace {

// Fixed start handed to every wizard; the dated default folder "20240503_1405" in the tests below
// is this date and time.
const QDateTime kStart(QDate(2024, 5, 3), QTime(14, 5));

class ExportWizardTest : public ExportArchiveTest {
 protected:
  void SetUp() override {
    ExportArchiveTest::SetUp();
    // An empty path and an in-memory secret store keep these settings apart from the fixture's
    // global AppSettings.
    fSettings = std::make_unique<TApplicationSettings>(QString(), &fSecrets);
    fMail = fDir.filePath("mail");
    // Setting MailDir here lets the default dated export folder land inside the temporary
    // directory.
    fSettings->SetText(TTextSetting::MailDir, fMail);
  }
  void TearDown() override {
    // One test changes the default locale; fLocale was captured when the fixture was built, so
    // this puts the earlier default back.
    QLocale::setDefault(fLocale);
    ExportArchiveTest::TearDown();
  }

  // A category saved as the album dialogs save one.
  int Category(const QString& name, int parent = -1, const QString& localDirectory = {}) {
    auto category = TPersObj::CreateNew<TAlbumCategory>();
    category->SetName(name);
    // A parent of -1 makes a top-level category.
    category->SetParentId(parent);
    category->SetLocalDirectory(localDirectory);
    EXPECT_TRUE(category->Save()) << fShown.join('\n').toStdString();
    return category->Id();
  }
  // An album of the category holding the photos, in the order the album commands add them.
  int Album(const QString& name, int category, const std::vector<int>& photos = {}) {
    auto album = TPersObj::CreateNew<TAlbum>();
    album->SetName(name);
    album->SetCategoryId(category);
    EXPECT_TRUE(album->Save()) << fShown.join('\n').toStdString();
    TdmAlbum albums(fDm);
    // Positions are left as AddToAlbum sets them; tests that check stored positions of untouched
    // albums expect 0.
    EXPECT_EQ(albums.AddToAlbum(photos, album->Id()).Added, int(photos.size()));
    return album->Id();
  }
  // Photos imported from the shared camera pictures, in order.
  std::vector<int> Photos(int count) {
    // At most seven photos can be asked for, one per sample file.
    static const char* samples[] = {"Canon_40D.jpg",       "Nikon_D70.jpg",       "Pentax_K10D.jpg",
                                    "Kodak_CX7530.jpg",    "Olympus_C8080WZ.jpg", "Sony_HDR-HC3.jpg",
                                    "Nikon_COOLPIX_P1.jpg"};
    QStringList files;
    // The copies are named p1.jpg, p2.jpg and so on, so every photo has its own source file.
    for (int i = 0; i < count; ++i) files << Camera(samples[i], QStringLiteral("p%1.jpg").arg(i + 1));
    return Import(files);
  }
  std::unique_ptr<TExportWizardModel> Wizard(TExportKind kind = TExportKind::General) {
    // Each call makes a fresh model that reads the kind's settings from fSettings anew.
    return std::make_unique<TExportWizardModel>(fDm, kind, *fSettings, kStart);
  }
  static QStringList Listed(const TExportImageList& list) {
    QStringList captions;
    for (int row = 0; row < list.Count(); ++row) captions << list.Item(row).Caption;
    return captions;
  }
  static int Row(const std::vector<TExportAlbumRow>& rows, const QString& name) {
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].Name == name) return int(i);
    // The name must exist among the rows; otherwise the test is marked failed and -1 is answered.
    ADD_FAILURE() << "no album " << name.toStdString();
    return -1;
  }
  static int Row(const std::vector<TExportCategoryRow>& rows, const QString& name) {
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].Category.Name == name) return int(i);
    ADD_FAILURE() << "no category " << name.toStdString();
    return -1;
  }

  TMemorySecretStore fSecrets{false};
  std::unique_ptr<TApplicationSettings> fSettings;
  QString fMail;
  QLocale fLocale;
};

TEST_F(ExportWizardTest, TheDiskExportOpenedForAnAlbumTicksItsBoxesAndListsTheAlbumsPictures) {
  const std::vector<int> photos = Photos(3);
  const int trips = Category("Trips");
  const int summer = Album("Summer", trips, photos);
  Album("Winter", trips);
  TExportValues saved;
  saved.ExportDestinations.set(edXml).set(edDisc);
  saved.ClearExportAfter = true;
  saved.UseCatDirectories = false;
  saved.IncludeImages = false;
  // The saved disk settings carry values the Disk kind does not keep: the checks below show it
  // coming up with destination 0 alone, category folders and images on, and no clearing
  // afterwards.
  fSettings->DiskExportSettings().SetValues(saved);

  auto wizard = Wizard(TExportKind::Disk);
  // The category passed is -1, yet the wizard takes trips from the album itself.
  EXPECT_EQ(wizard->OpenForAlbum(-1, summer), TExportWizardPage::Images);
  EXPECT_EQ(wizard->Mode(), TExportSelection::OneAlbum);
  EXPECT_EQ(wizard->CategoryId(), trips);
  const TExportValues& v = wizard->Values();
  EXPECT_EQ(DestinationsToText(v.ExportDestinations), "0|");
  EXPECT_TRUE(v.UseCatDirectories);
  EXPECT_TRUE(v.IncludeImages);
  EXPECT_FALSE(v.ClearExportAfter);

  ASSERT_EQ(wizard->AlbumRows().size(), 2u);
  EXPECT_TRUE(wizard->AlbumRows()[size_t(Row(wizard->AlbumRows(), "Summer"))].Checked);
  EXPECT_FALSE(wizard->AlbumRows()[size_t(Row(wizard->AlbumRows(), "Winter"))].Checked);
  ASSERT_EQ(wizard->PickerCount(), 1);
  EXPECT_EQ(wizard->PickerName(0), "Summer");
  EXPECT_TRUE(wizard->PickerEnabled());
  EXPECT_EQ(Listed(wizard->Images()), QStringList({Caption(photos[0]), Caption(photos[1]), Caption(photos[2])}));
  for (int row = 0; row < 3; ++row) {
    EXPECT_TRUE(wizard->Images().Item(row).Selected);
    // Orders are spaced by 20 from 20: rows 0, 1, 2 get 20, 40, 60.
    EXPECT_EQ(wizard->Images().Item(row).Order, 20 * (row + 1));
  }
  // Each check answers "" when it passes, so the joined text is empty only when all three pass.
  EXPECT_EQ(wizard->AlbumCheck() + wizard->ImageCheck() + wizard->CategoryCheck(), "");
  EXPECT_EQ(wizard->PageCaption(TExportWizardPage::Images),
            "Image selection|Check the images you want to publish and/or drag them in the right order");
}

TEST_F(ExportWizardTest, OpenedForACategoryTheWizardShowsItsAlbumsOrElseItsChildCategories) {
  const int withAlbums = Category("Trips");
  Album("Summer", withAlbums);
  const int parent = Category("Family");
  Category("Birthdays", parent);
  Category("Weddings", parent);

  auto albums = Wizard();
  // A category that holds albums opens on the album page.
  EXPECT_EQ(albums->OpenForCategory(withAlbums), TExportWizardPage::Albums);
  EXPECT_EQ(albums->Mode(), TExportSelection::AlbumCategory);
  ASSERT_EQ(albums->AlbumRows().size(), 1u);
  EXPECT_EQ(albums->AlbumRows()[0].Name, "Summer");

  auto categories = Wizard();
  // A category without albums of its own but with child categories opens on the category page
  // instead, and the image page is hidden.
  EXPECT_EQ(categories->OpenForCategory(parent), TExportWizardPage::Categories);
  EXPECT_EQ(categories->Mode(), TExportSelection::Categories);
  EXPECT_EQ(categories->CategoryRows().size(), 2u);
  EXPECT_FALSE(categories->PageHidden(TExportWizardPage::Categories));
  EXPECT_TRUE(categories->PageHidden(TExportWizardPage::Images));
}

TEST_F(ExportWizardTest, TheKindsSettingsComeInAndGoBackWithEveryKey) {
  const int trips = Category("Trips");
  const int summer = Album("Summer", trips);
  const QString out = fDir.filePath("out");
  QDir().mkpath(out);
  const QString batches = fDir.filePath("batches");
  QDir().mkpath(batches);
  // Only some of these files should be offered as batch programs.
  for (const char* name : {"resize.bat", "upload.exe", "notes.txt"}) WriteFile(batches + "/" + name, "rem");
  fSettings->SetText(TTextSetting::BatchFileDirectory, batches);

  TExportValues v;
  v.Directory = out;
  v.Size = 640;
  v.Quality = 80;
  v.ExportSelection = int(TExportSelection::OneAlbum);
  v.ExportDestinations.set(edLocalDisk).set(edHtml).set(edPresentation);
  v.UseCatDirectories = false;
  v.XmlFileName = "photos.xml";
  v.UseImageText = true;
  v.ImageText = "(c) {PHOTOGRAPHER}";
  v.ExportHtml = true;
  v.XmlPerAlbum = true;
  v.XmlUseAlbumName = true;
  v.FullSize = true;
  v.ForceImages = true;
  v.ForceHtml = true;
  v.IncludeThumbnails = true;
  v.IncludeImages = true;
  v.IncludeAlbumData = true;
  v.CategoryId = trips;
  v.AlbumId = summer;
  v.ClearExportBefore = true;
  v.DvdMediaName = "Holiday";
  v.ExecuteBatch = true;
  v.BatchFile = batches + "/upload.exe";
  v.BatchInclThumbs = true;
  v.IncludeRAW = true;
  v.RenameFile = true;
  v.ExportFilePrefix = "IMG";
  v.ExportFileNrDigits = 4;
  v.FormatName = "Web";
  v.UseWatermarkImage = true;
  v.UseWatermarkText = true;
  v.IncludePsd = true;
  v.ExportCase = 2;
  fSettings->ExportSettings().SetValues(v);

  auto wizard = Wizard();
  EXPECT_EQ(wizard->Values(), v);
  EXPECT_EQ(wizard->Mode(), TExportSelection::OneAlbum);
  EXPECT_EQ(wizard->CategoryId(), trips);
  EXPECT_EQ(wizard->AlbumId(), summer);
  // notes.txt is left out; the list holds just the .bat and .exe files, sorted, and the saved
  // upload.exe is picked by its index 1.
  EXPECT_EQ(wizard->BatchPrograms(), QStringList({"resize.bat", "upload.exe"}));
  EXPECT_EQ(wizard->BatchProgram(), 1);
  // The example name is the prefix followed by number 1 padded to the four digits asked for.
  EXPECT_EQ(wizard->Controls().Example, "IMG0001.jpg");

  wizard->EnterPage(TExportWizardPage::Albums);
  EXPECT_TRUE(wizard->AlbumRows()[0].Checked);
  wizard->StoreSettings();
  EXPECT_EQ(fSettings->ExportSettings().Values(), v);
  EXPECT_EQ(fSettings->Text(TTextSetting::CopyrightText), "(c) {PHOTOGRAPHER}");

  // Another mode keeps no album; another batch program is kept by its path.
  wizard->SetMode(TExportSelection::AlbumCategory);
  wizard->SetBatchProgram(0);
  wizard->StoreSettings();
  EXPECT_EQ(fSettings->ExportSettings().Values().ExportSelection, int(TExportSelection::AlbumCategory));
  // Outside OneAlbum no album is saved, so AlbumId goes back to -1.
  EXPECT_EQ(fSettings->ExportSettings().Values().AlbumId, -1);
  // The chosen index is saved as the full path in the batch folder.
  EXPECT_EQ(fSettings->ExportSettings().Values().BatchFile, QDir(batches).filePath("resize.bat"));

  // A folder that is gone is not offered again; the other kinds keep their own settings.
  v.Directory = fDir.filePath("gone");
  fSettings->ExportSettings().SetValues(v);
  // A saved folder that no longer exists comes back empty.
  EXPECT_EQ(Wizard()->Values().Directory, "");
  // The Web kind reads its own settings, so the 640 saved for the general kind does not show.
  EXPECT_EQ(Wizard(TExportKind::Web)->Values().Size, 800);
}

TEST_F(ExportWizardTest, TheDefaultExportFolderIsTheCategorysLocalRootOrADatedFolderInMailDir) {
  const QString root = fDir.filePath("albums");
  const int local = Category("Local", -1, root);
  const int below = Category("Below", local);
  const int plain = Category("Plain");
  // Built from kStart: 2024-05-03 14:05 becomes 20240503_1405, with a trailing slash.
  const QString dated = fMail + "/20240503_1405/";
  const struct {
    const char* name;
    int category;
    QString folder;
  } cases[] = {
      {"no category", -1, dated},
      {"a category without a local folder", plain, dated},
      {"a category that is gone", 99999, dated},
      {"a category with a local folder", local, root + "/"},
      {"a category below one with a local folder", below, root + "/"},
  };
  auto wizard = Wizard();
  for (const auto& c : cases) {
    // One wizard serves all cases, so each SetCategory must fully replace the previous default.
    wizard->SetCategory(c.category);
    EXPECT_EQ(wizard->DefaultDirectory(), c.folder) << c.name;
    EXPECT_EQ(wizard->ResultsDirectory(), c.folder) << c.name;
  }
  // The saved category of the kind counts from the start.
  TExportValues v;
  v.CategoryId = local;
  fSettings->WebExportSettings().SetValues(v);
  // A fresh Web wizard uses the category saved for its kind before any SetCategory call.
  EXPECT_EQ(Wizard(TExportKind::Web)->DefaultDirectory(), root + "/");
}

TEST_F(ExportWizardTest, ARunWithoutDirectoryWritesToTheFolderShownAndAnswersIt) {
  const std::vector<int> photos = Photos(2);
  const QString root = fDir.filePath("albums");
  const int local = Category("Local", -1, root);
  const int trips = Category("Trips", local);
  const int plain = Category("Plain");
  const struct {
    const char* name;
    int category;
    QString folder;
  } cases[] = {
      {"no local folder: a dated folder in mailDir", plain, fMail + "/20240503_1405/"},
      {"the category's local root, once", trips, root + "/"},
  };
  for (const auto& c : cases) {
    // The album name carries the category id so the two cases make different albums.
    const int album = Album(QStringLiteral("Summer %1").arg(c.category), c.category, photos);
    TExportValues v;
    v.ExportDestinations.set(edLocalDisk);
    v.Size = 64;
    fSettings->ExportSettings().SetValues(v);
    auto wizard = Wizard();
    wizard->OpenForAlbum(-1, album);
    ASSERT_EQ(wizard->DefaultDirectory(), c.folder) << c.name;
    // An empty progress callback runs the export without reporting.
    wizard->Run({});

    EXPECT_EQ(wizard->ResultsDirectory(), c.folder) << c.name;
    EXPECT_EQ(wizard->Controller().ExportDirectory(), c.folder) << c.name;
    const QString albumFolder = TPersObj::CreateLoaded<TAlbum>(album)->LocalPathUnder(c.folder);
    EXPECT_EQ(FilesBelow(albumFolder).size(), 2) << c.name << " " << albumFolder.toStdString();
    // The default folder used for the run is not saved; the kind keeps an empty Directory but
    // remembers the album.
    EXPECT_EQ(fSettings->ExportSettings().Values().Directory, "") << c.name;
    EXPECT_EQ(fSettings->ExportSettings().Values().AlbumId, album) << c.name;
    // The run saves the settings to their file.
    EXPECT_TRUE(QFileInfo::exists(fSettings->FilePath())) << c.name;
  }
  // Below the local root the album sits in its category's folder, not in that folder twice.
  EXPECT_TRUE(QDir(root + "/Trips/Summer " + QString::number(trips)).exists());
  EXPECT_FALSE(QDir(root + "/Trips/Trips").exists());
}

TEST_F(ExportWizardTest, CheckedCategoriesExportTheirDescendantsFirstEachAlbumOnce) {
  const int a = Category("A");
  const int b = Category("B", a);
  const int c = Category("C", a);
  const int d = Category("D", c);
  const int e = Category("E");
  Album("a", a);
  Album("b2", b);
  Album("b1", b);
  Album("c", c);
  Album("d", d);
  Album("e", e);

  auto wizard = Wizard();
  wizard->SetMode(TExportSelection::Categories);
  wizard->SetCategory(-1);
  // Only the top-level categories A and E are listed when no category is set.
  ASSERT_EQ(wizard->CategoryRows().size(), 2u);
  EXPECT_EQ(wizard->CategoryCheck(), "Category selection is required");
  // The page cannot be left while the category check fails.
  EXPECT_FALSE(wizard->MayLeave(TExportWizardPage::Categories));
  wizard->SetCategoryChecked(Row(wizard->CategoryRows(), "A"), true);
  EXPECT_EQ(wizard->CategoryCheck(), "");
  EXPECT_TRUE(wizard->MayLeave(TExportWizardPage::Categories));
  EXPECT_EQ(wizard->ImageCheck(), "");  // this mode has no image page

  const auto run = [](std::vector<std::unique_ptr<TAlbumImages>> albums) {
    QStringList out;
    for (const auto& album : albums) out << album->Album().Name() + ":" + QString::number(album->Level());
    return out;
  };
  // Descendants come before their parent, albums sort by name within a category (b1 before b2
  // although b2 was made first), and the level counts depth from the top, A being 1; E is not
  // checked, so "e" is absent.
  EXPECT_EQ(run(wizard->TakeRunAlbums()), QStringList({"b1:2", "b2:2", "d:3", "c:2", "a:1"}));
  EXPECT_EQ(wizard->RunCaption(), "");

  // With A as the category, its children B and C become the rows and levels count from them.
  wizard->SetCategory(a);
  EXPECT_EQ(wizard->CategoryToggleLabel(), "Select All");
  wizard->PressCategoryToggle();
  EXPECT_EQ(wizard->CategoryToggleLabel(), "De-select All");
  // Toggling checks B and C; D comes in below C, while A's own album is left out because A is now
  // the category shown rather than a row.
  EXPECT_EQ(run(wizard->TakeRunAlbums()), QStringList({"b1:1", "b2:1", "d:2", "c:1"}));
  // The caption names the category the run was made for; with none set above it was empty.
  EXPECT_EQ(wizard->RunCaption(), "A");
}

TEST_F(ExportWizardTest, ThePickerHoldsWhatEachModeChoosesAndTheChecksFollowIt) {
  const std::vector<int> photos = Photos(3);
  const int trips = Category("Trips");
  Album("X", trips, {photos[0], photos[1]});
  Album("Y", trips, {photos[1]});
  Album("Z", trips, {photos[2]});
  // The link count is kept to prove the free selection below writes nothing to the archive.
  const int links = Count("select count(*) from al_assoc");

  auto wizard = Wizard();
  wizard->SetMode(TExportSelection::AlbumCategory);
  wizard->SetCategory(trips);
  wizard->EnterPage(TExportWizardPage::Albums);
  const auto& rows = wizard->AlbumRows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(wizard->AlbumCheck(), "Album selection is required");
  EXPECT_FALSE(wizard->MayLeave(TExportWizardPage::Albums));
  wizard->SetAlbumChecked(Row(rows, "X"), true);
  wizard->SetAlbumChecked(Row(rows, "Z"), true);
  EXPECT_EQ(wizard->AlbumCheck(), "");

  wizard->EnterPage(TExportWizardPage::Images);
  ASSERT_EQ(wizard->PickerCount(), 2);
  // The picker lists the checked albums in row order, so X comes before Z.
  EXPECT_EQ(wizard->PickerName(0) + wizard->PickerName(1), "XZ");
  EXPECT_EQ(wizard->PickerIndex(), 0);
  EXPECT_TRUE(wizard->PickerVisible() && wizard->PickerEnabled());
  EXPECT_EQ(wizard->Images().Count(), 2);
  EXPECT_EQ(wizard->Images().ToggleLabel(), "De-select All");
  // The toggle deselects both images of X, leaving no chosen image among the albums read so far.
  wizard->Images().PressToggle();
  EXPECT_EQ(wizard->Images().ToggleLabel(), "Select All");
  // Z is not read yet: nothing counts as chosen.
  EXPECT_EQ(wizard->ImageCheck(), "Image selection is required");
  EXPECT_FALSE(wizard->MayLeave(TExportWizardPage::Images));
  // Showing Z reads its one image, selected by default, so the check now passes.
  wizard->SelectPicker(1);
  EXPECT_EQ(wizard->ImageCheck(), "");
  // Coming back keeps the albums with their marks.
  wizard->EnterPage(TExportWizardPage::Images);
  // Reentering the page keeps the picker's albums, with X's first image still deselected.
  EXPECT_FALSE(wizard->PickerAlbum(0).Items()[0].Selected);

  wizard->SetMode(TExportSelection::OneAlbum);
  // Switching to OneAlbum keeps just one of the two checked albums.
  EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const TExportAlbumRow& r) { return r.Checked; }), 1);
  wizard->SetAlbumChecked(Row(rows, "Y"), true);
  // In OneAlbum checking Y unchecks X, so only one album is ever checked.
  EXPECT_FALSE(rows[size_t(Row(rows, "X"))].Checked);
  wizard->EnterPage(TExportWizardPage::Images);
  ASSERT_EQ(wizard->PickerCount(), 1);
  EXPECT_EQ(wizard->PickerName(0), "Y");
  // With a single album in OneAlbum, the picker is shown but cannot be changed.
  EXPECT_FALSE(wizard->PickerEnabled());
  wizard->SetAlbumChecked(Row(rows, "Y"), false);
  EXPECT_EQ(wizard->AlbumCheck(), "Album selection is required");

  // Photos dropped from a browser go into one unnamed album that the archive never sees.
  wizard->SetMode(TExportSelection::UserSelection);
  wizard->EnterPage(TExportWizardPage::Images);
  ASSERT_EQ(wizard->PickerCount(), 1);
  EXPECT_EQ(wizard->PickerName(0), "");
  EXPECT_FALSE(wizard->PickerVisible());
  EXPECT_EQ(wizard->ImageCheck(), "Image selection is required");
  // Added photos are appended in the order given, across calls.
  wizard->Images().AddPhotos({photos[2], photos[0]});
  wizard->Images().AddPhotos({photos[1]});
  EXPECT_EQ(Listed(wizard->Images()), QStringList({Caption(photos[2]), Caption(photos[0]), Caption(photos[1])}));
  EXPECT_EQ(wizard->Images().Item(2).Order, 40);
  EXPECT_EQ(wizard->ImageCheck(), "");
  wizard->EnterPage(TExportWizardPage::Images);
  EXPECT_EQ(wizard->Images().Count(), 3);
  // The free selection's album is never saved, so the link table keeps its count.
  EXPECT_EQ(Count("select count(*) from al_assoc"), links);
  // The free selection needs no checked album.
  EXPECT_EQ(wizard->AlbumCheck(), "");
}

TEST_F(ExportWizardTest, PicturesDraggedWithinTheListTakeTheirPlaceInTheAlbum) {
  const std::vector<int> photos = Photos(6);
  const int trips = Category("Trips");
  QStringList names;
  for (int photo : photos) names << Caption(photo);
  const auto order = [&](std::initializer_list<int> indexes) {
    QStringList expected;
    for (int i : indexes) expected << names[i - 1];
    return expected;
  };
  const struct {
    const char* name;
    std::vector<int> selected;
    int target;
    QStringList expected;
    bool moved;
  } cases[] = {
      // The target (order 100) lies below: they go right after it, the lower one first.
      {"two dropped on a picture below them", {0, 1}, 4, order({3, 4, 5, 2, 1, 6}), true},
      {"two dropped on a picture above them", {3, 4}, 1, order({1, 4, 5, 2, 3, 6}), true},
      {"one dropped on the empty space", {1}, -1, order({1, 3, 4, 5, 6, 2}), true},
      {"one dropped on itself", {2}, 2, order({1, 2, 3, 4, 5, 6}), false},
  };
  int n = 0;
  for (const auto& c : cases) {
    // A new album per case keeps one case's move from affecting the next.
    const int album = Album(QStringLiteral("Album %1").arg(++n), trips, photos);
    auto wizard = Wizard();
    wizard->OpenForAlbum(trips, album);
    ASSERT_EQ(wizard->Images().Count(), 6) << c.name;
    wizard->Images().MoveSelected(c.selected, c.target);
    EXPECT_EQ(Listed(wizard->Images()), c.expected) << c.name;
    QStringList stored;
    // A real move writes the new order back with positions 20, 40, ... 120; a drop on itself
    // writes nothing, so the album keeps the positions of 0 given when it was made.
    for (int i = 0; i < 6; ++i) stored << c.expected[i] + "@" + QString::number(c.moved ? 20 * (i + 1) : 0);
    EXPECT_EQ(Stored(album), stored) << c.name;
  }
}

TEST_F(ExportWizardTest, ManyPicturesDroppedTogetherStayTogether) {
  const std::vector<int> photos = Photos(1);
  auto wizard = Wizard();
  wizard->SetMode(TExportSelection::UserSelection);
  wizard->EnterPage(TExportWizardPage::Images);
  TExportImageList& list = wizard->Images();
  // The same photo may appear many times; captions are set below so the rows can be told apart.
  list.AddPhotos(std::vector<int>(24, photos[0]));
  std::vector<int> selected;
  QStringList expected{"c21"};
  for (int row = 0; row < 24; ++row) list.SetCaption(row, QStringLiteral("c%1").arg(row));
  for (int row = 0; row <= 20; ++row) {
    selected.push_back(row);
    expected << QStringLiteral("c%1").arg(20 - row);
  }
  expected << "c22"
           << "c23";
  // Rows 0 to 20 are dropped on row 21: c21 comes first, the block follows in reverse as c20 down
  // to c0, and c22 and c23 stay last.
  list.MoveSelected(selected, 21);
  EXPECT_EQ(Listed(list), expected);
}

TEST_F(ExportWizardTest, ReorderSortsByCaptionAsTheLanguageDoesAndEditedCaptionsGoIntoTheAlbum) {
  // US English collation ignores case, so "Banana" sorts between "apple" and "cherry"; a plain
  // code-point sort would put it first.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  const std::vector<int> photos = Photos(3);
  const int trips = Category("Trips");
  const int album = Album("Summer", trips, photos);
  const int other = Album("Winter", trips, {photos[0]});
  auto wizard = Wizard();
  wizard->OpenForAlbum(trips, album);
  TExportImageList& list = wizard->Images();
  list.SetCaption(0, "cherry");
  list.SetCaption(1, "Banana");
  list.SetCaption(2, "apple");
  list.Reorder();
  EXPECT_EQ(Listed(list), QStringList({"apple", "Banana", "cherry"}));
  // After sorting, orders are renumbered in steps of 20, so the third row gets 60.
  EXPECT_EQ(list.Item(2).Order, 60);

  // Going to another album writes the one shown back.
  wizard->SetMode(TExportSelection::AlbumCategory);
  wizard->EnterPage(TExportWizardPage::Albums);
  wizard->SetAlbumChecked(Row(wizard->AlbumRows(), "Winter"), true);
  wizard->EnterPage(TExportWizardPage::Images);
  // Switching the picker to Winter writes Summer back with the edited captions and the new
  // positions.
  wizard->SelectPicker(1);
  EXPECT_EQ(Stored(album), QStringList({"apple@20", "Banana@40", "cherry@60"}));
  // Winter is only read, so its photo keeps position 0.
  EXPECT_EQ(Stored(other), QStringList({Caption(photos[0]) + "@0"}));
}

TEST_F(ExportWizardTest, SelectAllAndTheOrderProgramDecideTheDestinations) {
  // The order program is a file in the temporary folder; two cases below point at a missing path
  // or a blank setting instead.
  const QString program = WriteFile(fDir.filePath("order-app"), "#!/bin/sh\n");
  const struct {
    const char* name;
    QString app;
    TExportSelection mode;
    const char* destinations;
  } cases[] = {
      {"everything with the order program", program, TExportSelection::AlbumCategory, "0|1|2|3|4|5|6|7|"},
      {"no photo order without it", fDir.filePath("missing"), TExportSelection::AlbumCategory, "0|1|2|3|4|5|7|"},
      {"nor with a blank setting", "", TExportSelection::AlbumCategory, "0|1|2|3|4|5|7|"},
      {"no website nor XML for a free selection", program, TExportSelection::UserSelection, "0|2|4|5|6|7|"},
  };
  for (const auto& c : cases) {
    fSettings->SetText(TTextSetting::PhotoOrderApp, c.app);
    auto wizard = Wizard();
    wizard->SetMode(c.mode);
    // SetAllDestinations sets only the destinations the mode and the order program allow, and
    // AllDestinations then still reports true.
    wizard->SetAllDestinations(true);
    EXPECT_TRUE(wizard->AllDestinations()) << c.name;
    // The cases differ only in which entries drop out: without the order program entry 6 is
    // missing, and a free selection loses 1 and 3.
    EXPECT_EQ(DestinationsToText(wizard->Values().ExportDestinations), c.destinations) << c.name;
    wizard->SetAllDestinations(false);
    EXPECT_EQ(DestinationsToText(wizard->Values().ExportDestinations), "") << c.name;
  }
  // Changing the mode applies the rules too.
  auto wizard = Wizard();
  wizard->SetDestination(edWebSite, true);
  wizard->SetMode(TExportSelection::UserSelection);
  EXPECT_FALSE(wizard->Values().Has(edWebSite));
  // The mode change both clears the destination and disables its control.
  EXPECT_FALSE(wizard->Controls().Destination[edWebSite].Enabled);
}

TEST_F(ExportWizardTest, TheAlignmentButtonsStoreTheImageTextsPlaceForTheWholeProgram) {
  for (auto [alignment, stored] : {std::pair{TImageTextAlignment::Center, 2}, std::pair{TImageTextAlignment::Right, 1},
                                   std::pair{TImageTextAlignment::Left, 0}}) {
    SetImageTextAlignment(*fSettings, alignment);
    // Settings are read again from their store, which shows the value was written and not only
    // kept in memory.
    TApplicationSettings reread(QString(), &fSecrets);
    reread.Load();
    EXPECT_EQ(reread.Integer(TIntSetting::ImgTextFontAlign), stored);
  }
}

// The XML wizard.
class ExportWizardXmlTest : public ExportWizardTest {
 protected:
  // This Wizard hides the base one, so tests of this fixture build the XML model on the same
  // settings.
  std::unique_ptr<TExportWizardXmlModel> Wizard() { return std::make_unique<TExportWizardXmlModel>(fDm, *fSettings); }
};

TEST_F(ExportWizardXmlTest, AlbumsOfACategoryAreDescribedWithTheirPicturesInTheirOwnFolder) {
  const std::vector<int> photos = Photos(2);
  const QString root = fDir.filePath("albums");
  const int beach = Category("Beach", -1, root);
  Category("Archive");  // sorts first: the wizard starts on it
  const int album = Album("Sunset", beach, photos);
  fSettings->SetText(TTextSetting::CopyrightText, "(c) saved");

  auto wizard = Wizard();
  EXPECT_EQ(wizard->Mode(), TExportSelection::AlbumCategory);
  EXPECT_EQ(wizard->ImageText(), "(c) saved");
  wizard->EnterPage(TXmlWizardPage::Albums);
  ASSERT_EQ(wizard->Categories().size(), 2u);
  EXPECT_EQ(wizard->Categories()[0].Name, "Archive");
  EXPECT_EQ(wizard->CategoryId(), wizard->Categories()[0].Id);
  // The first category, Archive, holds no albums.
  EXPECT_TRUE(wizard->AlbumRows().empty());
  wizard->SetCategory(beach);
  // Row 0 is Sunset, the only album of Beach.
  wizard->SetAlbumChecked(0, true);
  wizard->EnterPage(TXmlWizardPage::Images);
  EXPECT_EQ(wizard->PickerName(0), "Sunset");
  wizard->SetUseImageText(true);
  wizard->SetImageText("(c) Beach");
  // The XML file check fails while no file is set.
  EXPECT_EQ(wizard->XmlFileCheck(), "XML-File is required");
  QDir().mkpath(fDir.filePath("xml"));
  wizard->SetXmlFile(fDir.filePath("xml/sunset"));
  // A name without extension gets ".xml" added.
  EXPECT_EQ(wizard->XmlFile(), fDir.filePath("xml/sunset.xml"));
  EXPECT_EQ(wizard->XmlFileCheck() + wizard->AlbumCheck(), "");

  QStringList log;
  TExportWizardProgress last;
  ASSERT_TRUE(wizard->Run(
      [&](const TAlbumXmlExport& run) {
        // The callback keeps the last progress and collects each non-empty message; the empty
        // second argument gives no question handler.
        last = TExportWizardXmlModel::ProgressOf(run);
        if (!last.Message.isEmpty()) log << last.Message;
        return false;
      },
      {}))
      << wizard->Export().Error().toStdString();
  EXPECT_EQ(log.first(), "Start export");
  EXPECT_EQ(log.last(), "Ready");
  EXPECT_EQ(last.OverallPercent, 100);
  EXPECT_EQ(fSettings->Text(TTextSetting::CopyrightText), "(c) Beach");

  QFile file(wizard->XmlFile());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QDomDocument document;
  ASSERT_TRUE(document.setContent(&file));
  const QDomNodeList fotos = document.elementsByTagName("foto");
  ASSERT_EQ(fotos.size(), 2);
  const QString albumFolder = TPersObj::CreateLoaded<TAlbum>(album)->LocalPath();
  for (int i = 0; i < fotos.size(); ++i) {
    const QString large = fotos.at(i).firstChildElement("filename_l").text();
    // filename_l is relative to the XML file's folder and must point at an existing file inside
    // the album's local folder.
    EXPECT_TRUE(QFileInfo(QDir(fDir.filePath("xml")).filePath(large)).isFile()) << large.toStdString();
    EXPECT_TRUE(QFileInfo(QDir(fDir.filePath("xml")).filePath(large))
                    .absoluteFilePath()
                    .startsWith(QFileInfo(albumFolder).absoluteFilePath()));
  }
}

TEST_F(ExportWizardXmlTest, AnAlbumWithoutALocalFolderAsksAndTheLastOneEndsTheRun) {
  const std::vector<int> photos = Photos(1);
  const int nowhere = Category("Nowhere");
  Album("First", nowhere, photos);
  Album("Second", nowhere, photos);
  const QString first = "Cannot export album \"First\" images.\r\nLocal image directory is not defined.\r\n";
  const QString second = "Cannot export album \"Second\" images.\r\nLocal image directory is not defined.\r\n";
  const struct {
    const char* name;
    bool answer;
    QStringList questions;  // each text, then "+" for Yes and No or "!" for OK alone
    QStringList log;
  } cases[] = {
      {"Yes goes on to the last album, whose message has OK alone",
       true,
       {first + "Continue?+", second + "!"},
       {"Start export", "Album \"First\" skipped: local image directory not defined",
        "Album \"Second\" skipped: local image directory not defined", "Export aborted"}},
      {"No ends the run at once",
       false,
       {first + "Continue?+"},
       {"Start export", "Album \"First\" skipped: local image directory not defined", "Export aborted"}},
  };
  for (const auto& c : cases) {
    auto wizard = Wizard();
    wizard->EnterPage(TXmlWizardPage::Albums);
    wizard->SetCategory(nowhere);
    // The toggle checks both albums of the category.
    wizard->PressAlbumToggle();
    wizard->EnterPage(TXmlWizardPage::Images);
    ASSERT_EQ(wizard->PickerCount(), 2) << c.name;
    wizard->SetXmlFile(fDir.filePath("none.xml"));
    QStringList questions;
    // In both cases the run reports failure; the handler records each question with whether it may
    // continue and answers the case's choice.
    EXPECT_FALSE(wizard->Run({}, [&](const QString& text, bool canContinue) {
      questions << text + (canContinue ? "+" : "!");
      return c.answer;
    })) << c.name;
    EXPECT_EQ(questions, c.questions) << c.name;
    EXPECT_EQ(wizard->Export().Log(), c.log) << c.name;
    // An aborted run leaves no XML file behind.
    EXPECT_FALSE(QFileInfo::exists(fDir.filePath("none.xml"))) << c.name;
  }
}

TEST_F(ExportWizardXmlTest, OneAlbumListsEveryAlbumAndNeedsOneChosen) {
  Album("Summer", Category("Trips"));
  // An album with category -1 belongs to no category, yet OneAlbum still lists it.
  Album("Loose", -1);
  auto wizard = Wizard();
  wizard->SetMode(TExportSelection::OneAlbum);
  wizard->EnterPage(TXmlWizardPage::Albums);
  ASSERT_EQ(wizard->AlbumRows().size(), 2u);
  EXPECT_EQ(wizard->AlbumCheck(), "Album selection is required");
  wizard->SetAlbumChecked(0, true);
  wizard->SetAlbumChecked(1, true);
  // Checking row 1 unchecks row 0, since OneAlbum allows one album.
  EXPECT_FALSE(wizard->AlbumRows()[0].Checked);
  EXPECT_EQ(wizard->AlbumCheck(), "");
  EXPECT_FALSE(wizard->PageHidden(TXmlWizardPage::Albums));
  wizard->SetMode(TExportSelection::UserSelection);
  // A free selection needs no album page, so it is hidden.
  EXPECT_TRUE(wizard->PageHidden(TXmlWizardPage::Albums));
  // In "Album category" the run may go without albums.
  wizard->SetMode(TExportSelection::AlbumCategory);
  wizard->SetAlbumChecked(1, false);
  EXPECT_EQ(wizard->AlbumCheck(), "");
}

}  // namespace
