// Albums on real archive files: their row, their photo links, the album data
// module's lists and the photos of an album in album order.

#include "album_support.h"

#include "catalogue/album.h"
#include "imaging/foto_image.h"

namespace {

// Traced from the cases: slash, colon, hyphen, hash, backslash, at, ampersand and both quote kinds
// become underscores, while spaces stay. A non-blank local directory is used in place of the name
// ("trip-1" gives "trip_1"). An empty or whitespace-only one falls back to the name.
TEST(AlbumDirectoryName, ReplacesWhatBreaksPathsAndFallsBackToTheName) {
  struct {
    const char* Name;
    const char* LocalDirectory;
    const char* Expected;
  } const cases[] = {
      {"Paris/Rome: 2023", "", "Paris_Rome_ 2023"},
      {"Paris/Rome: 2023", "   ", "Paris_Rome_ 2023"},
      {"ignored", "trip-1", "trip_1"},
      {R"(a-b#c/d\e@f&g:h'i"j)", "", "a_b_c_d_e_f_g_h_i_j"},
      {"plain name", "", "plain name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TAlbum album;
    album.SetName(QString::fromUtf8(c.Name));
    album.SetLocalDirectory(QString::fromUtf8(c.LocalDirectory));
    EXPECT_EQ(album.DirectoryName(), QString::fromUtf8(c.Expected));
  }
}

// Each setter is checked against its raw column first, so a swapped column mapping would fail here
// even if the loader swapped the values back.
TEST_F(AlbumTest, EveryFieldGoesToItsColumnAndComesBack) {
  auto album = TPersObj::CreateNew<TAlbum>();
  // A new album starts with its layout taken from the category; lsAlbum is stored as "2" further
  // down.
  EXPECT_EQ(album->LayoutSource(), TAlbum::lsCategory);
  album->SetCategoryId(4);
  album->SetSubDirectory("sub");
  album->SetImageDirectory("images");
  album->SetName("Harbour");
  album->SetLocalDirectory("harbour-local");
  album->SetPageTitle("The harbour");
  album->SetWebsite("example.org");
  album->SetPageName("harbour.html");
  album->SetUserId("anne");
  album->SetPassword("secret");
  album->SetFtpDirectory("/www/harbour");
  album->SetData("free text");
  album->SetLayout("TWebLayout.Title=Harbour\r\nTDetailsLayout.FSize=640");
  album->SetLayoutSource(TAlbum::lsAlbum);
  album->SetFlickrKey("7215");
  album->SetFlickrUser("anne@flickr");
  ASSERT_TRUE(album->Save());

  // Reading the raw row with select * checks what was written without going through TAlbum's own
  // loading.
  const std::vector<TRowData> rows =
      TPersistence::ReadRows(QStringLiteral("select * from favorieten where favorietid = %1").arg(album->Id()));
  ASSERT_EQ(rows.size(), 1u);
  struct {
    const char* Column;
    QString Value;
  } const columns[] = {
      {"favcatid", "4"},
      {"favsubdir", "sub"},
      {"favimagedir", "images"},
      {"favomschrijving", "Harbour"},
      {"favlocaldir", "harbour-local"},
      {"favpagetitle", "The harbour"},
      {"favwebsite", "example.org"},
      {"favpagename", "harbour.html"},
      {"favuserid", "anne"},
      {"favpassword", "secret"},
      {"favftpdir", "/www/harbour"},
      {"favdata", "free text"},
      {"favlayout", "TWebLayout.Title=Harbour\r\nTDetailsLayout.FSize=640"},
      {"favlayoutsource", "2"},
      {"flickrkey", "7215"},
      {"flickruser", "anne@flickr"},
  };
  for (const auto& c : columns) EXPECT_EQ(rows[0].AsString(c.Column), c.Value) << c.Column;

  const auto again = TPersObj::CreateLoaded<TAlbum>(album->Id());
  EXPECT_EQ(again->CategoryId(), 4);
  EXPECT_EQ(again->SubDirectory(), "sub");
  EXPECT_EQ(again->ImageDirectory(), "images");
  EXPECT_EQ(again->Name(), "Harbour");
  EXPECT_EQ(again->LocalDirectory(), "harbour-local");
  EXPECT_EQ(again->PageTitle(), "The harbour");
  EXPECT_EQ(again->Website(), "example.org");
  EXPECT_EQ(again->PageName(), "harbour.html");
  EXPECT_EQ(again->UserId(), "anne");
  EXPECT_EQ(again->Password(), "secret");
  EXPECT_EQ(again->FtpDirectory(), "/www/harbour");
  EXPECT_EQ(again->Data(), "free text");
  EXPECT_EQ(again->Layout(), "TWebLayout.Title=Harbour\r\nTDetailsLayout.FSize=640");
  EXPECT_EQ(again->LayoutSource(), TAlbum::lsAlbum);
  EXPECT_EQ(again->FlickrKey(), "7215");
  EXPECT_EQ(again->FlickrUser(), "anne@flickr");
  // In this case the list texts are the name twice, then the page title and the page name.
  EXPECT_EQ(again->ListItemTexts(), QStringList({"Harbour", "Harbour", "The harbour", "harbour.html"}));

  // Without a category the column holds NULL, and NULL reads as none.
  again->SetCategoryId(-1);
  ASSERT_TRUE(again->Save());
  EXPECT_TRUE(Value(QStringLiteral("select favcatid from favorieten where favorietid = %1").arg(album->Id())).isNull());
  EXPECT_EQ(TPersObj::CreateLoaded<TAlbum>(album->Id())->CategoryId(), -1);
  EXPECT_TRUE(fShown.isEmpty()) << fShown.join('\n').toStdString();
}

// Only album 1 has a row here; the link from 2 to photo 5 is inserted directly, so that removing
// can be seen to touch album 1's links alone.
TEST_F(AlbumTest, AddingAPhotoTwiceLeavesOneLinkAndRemovingTakesItOut) {
  AddAlbum(1, -1, "Harbour");
  Link(2, 5);  // another album's link to the same photo stays
  const auto album = TPersObj::CreateLoaded<TAlbum>(1);
  // Adding a photo that is already linked still reports success but adds no second link.
  EXPECT_TRUE(album->AddPhoto(5));
  EXPECT_TRUE(album->AddPhoto(5));
  EXPECT_TRUE(album->AddPhoto(6));
  EXPECT_EQ(LinkedPhotos(1), std::vector<int>({5, 6}));

  EXPECT_TRUE(album->RemovePhoto(5));
  EXPECT_EQ(LinkedPhotos(1), std::vector<int>({6}));
  EXPECT_EQ(LinkedPhotos(2), std::vector<int>({5}));
  EXPECT_TRUE(fShown.isEmpty()) << fShown.join('\n').toStdString();
}

// The album's stamp is set to an old value first, so that the later comparison shows AddToAlbum
// renewed it.
TEST_F(AlbumTest, AddToAlbumTellsDuplicatesFromErrorsAndTouchesTheAlbum) {
  AddAlbum(1, -1, "Harbour");
  Exec("update favorieten set fdatetime = '2001-01-01 10:00:00' where favorietid = 1");
  Link(1, 5);
  // Inserting a link for photo 7 raises, which makes an error in the middle of the list.
  RefuseIn("AL_ASSOC", "before insert", "new.childid = 7");

  // 5 is in already, listed twice; -1 is no photo; 7 fails; 6 and 8 around it still go in.
  const TAddToAlbumResult result = fAlbums.AddToAlbum({5, 6, 5, -1, 7, 8}, 1);
  EXPECT_EQ(result.Added, 2);
  EXPECT_EQ(result.Duplicates, 2);
  ASSERT_EQ(result.Errors.size(), 1);
  EXPECT_TRUE(result.Errors[0].contains("refused by the test")) << result.Errors[0].toStdString();
  EXPECT_EQ(LinkedPhotos(1), std::vector<int>({5, 6, 8}));
  EXPECT_GT(Value("select fdatetime from favorieten where favorietid = 1").toDateTime(),
            QDateTime(QDate(2001, 1, 1), QTime(10, 0)));

  // Only duplicates: nothing to report as an error.
  const TAddToAlbumResult again = fAlbums.AddToAlbum({5, 6}, 1);
  EXPECT_EQ(again.Added, 0);
  EXPECT_EQ(again.Duplicates, 2);
  EXPECT_TRUE(again.Errors.isEmpty());
}

// For a missing album, no link is made and one error is reported. TouchAlbum returns false and
// inserts no row; an album id of -1 adds nothing.
TEST_F(AlbumTest, AddToAlbumLinksNothingToAnAlbumThatIsNotThere) {
  const TAddToAlbumResult result = fAlbums.AddToAlbum({5, 6}, 42);
  EXPECT_EQ(result.Added, 0);
  EXPECT_EQ(result.Errors.size(), 1);
  EXPECT_EQ(Count("select count(*) from al_assoc"), 0);
  EXPECT_EQ(Count("select count(*) from favorieten"), 0);  // touching made no row either
  EXPECT_FALSE(fAlbums.TouchAlbum(42));

  EXPECT_EQ(fAlbums.AddToAlbum({5}, -1).Added, 0);
  EXPECT_EQ(Count("select count(*) from al_assoc"), 0);
}

// Photo 5 is linked to both albums; only album 1's links go with it.
TEST_F(AlbumTest, DeletingAnAlbumTakesItsLinksAlong) {
  AddAlbum(1, -1, "Harbour");
  AddAlbum(2, -1, "Dunes");
  Link(1, 5);
  Link(1, 6);
  Link(2, 5);
  const auto album = TPersObj::CreateLoaded<TAlbum>(1);
  album->MarkDeleted();
  ASSERT_TRUE(album->Save());
  EXPECT_EQ(Count("select count(*) from favorieten where favorietid = 1"), 0);
  EXPECT_TRUE(LinkedPhotos(1).empty());
  EXPECT_EQ(LinkedPhotos(2), std::vector<int>({5}));
}

// ---------------------------------------------------------------------------
// Photos of an album in album order

class AlbumPhotosTest : public AlbumTest {
 protected:
  // Three photos in batch 2023/12 with photo numbers 3, 1 and 2, so id order and number order
  // differ. All are linked at the default position 0, and none has a caption.
  void SetUp() override {
    AlbumTest::SetUp();
    AddBatch(1, "2023", "12");
    AddPhoto(101, 1, "3", "/photos/101.cr2", "/photos/101.jpg");
    AddPhoto(102, 1, "1", "/photos/102.jpg", "/photos/102-edit.jpg");
    AddPhoto(103, 1, "2", "/photos/103.cr2", "/photos/103.jpg");
    AddAlbum(1, -1, "Harbour");
    for (int photo : {101, 102, 103}) Link(1, photo);
  }

  // Reduces the items to their photo ids, in the order AlbumPhotos returned them.
  std::vector<int> Order(const std::vector<TAlbumPhotoItem>& items) {
    std::vector<int> ids;
    for (const TAlbumPhotoItem& item : items) ids.push_back(item.PhotoId);
    return ids;
  }
  std::vector<int> Order() { return Order(fAlbums.AlbumPhotos(1)); }
};

// With every position at 0, the photos sort by the caption built from the batch and photo number:
// 102 is "- 1", 103 is "- 2" and 101 is "- 3".
TEST_F(AlbumPhotosTest, UnplacedPhotosGoByCaptionPlacedOnesByPosition) {
  EXPECT_EQ(Order(), std::vector<int>({102, 103, 101}));  // "2023 / 12 - 1", "- 2", "- 3"

  // Two placed, one not: still unordered, so still by caption.
  fAlbums.SetPosition(1, 101, 2, QString());
  fAlbums.SetPosition(1, 103, 1, QString());
  EXPECT_EQ(Order(), std::vector<int>({102, 103, 101}));

  // All placed: by position, and position 10 comes after position 2.
  fAlbums.SetPosition(1, 102, 10, QString());
  // Order by position: 103 (1), 101 (2), 102 (10). The key is the position padded to six digits,
  // "000010", so a text sort still puts 10 after 2.
  const std::vector<TAlbumPhotoItem> items = fAlbums.AlbumPhotos(1);
  EXPECT_EQ(Order(items), std::vector<int>({103, 101, 102}));
  EXPECT_EQ(items[2].Key, "000010");
  EXPECT_EQ(items[2].Position, 10);
}

// A caption set in the album replaces the photo's caption and also takes part in the sorting.
TEST_F(AlbumPhotosTest, TheCaptionInTheAlbumReplacesThePhotosOwn) {
  fAlbums.SetPosition(1, 101, 0, "1 - Harbour lights");
  fAlbums.SetPosition(1, 102, 0, "   ");  // blank: the photo's own text stays
  const std::vector<TAlbumPhotoItem> items = fAlbums.AlbumPhotos(1);
  // "1 - Harbour lights" sorts before "2023 / 12 - ...", so 101 comes first, while the other two
  // keep their number order.
  ASSERT_EQ(Order(items), std::vector<int>({101, 102, 103}));  // "1 - H..." before "2023 / ..."
  EXPECT_EQ(items[0].Caption, "1 - Harbour lights");
  EXPECT_EQ(items[1].Caption, "2023 / 12 - 1");
}

// Photo 103 is unlinked so that only a readable original (102's .jpg) and an unreadable one (101's
// .cr2) remain.
TEST_F(AlbumPhotosTest, TheOriginalIsTakenOnlyWhenItCanBeRead) {
  Exec("delete from al_assoc where childid = 103");
  const auto jpegOnly = [](const QString& file) { return file.endsWith(".jpg"); };
  // The predicate decides which files count as readable. 102's original is a .jpg and is used;
  // 101's .cr2 is not, so its default file is used with IsOriginal false.
  const std::vector<TAlbumPhotoItem> items = fAlbums.AlbumPhotos(1, false, jpegOnly);
  ASSERT_EQ(Order(items), std::vector<int>({102, 101}));
  EXPECT_EQ(items[0].File, "/photos/102.jpg");
  EXPECT_TRUE(items[0].IsOriginal);
  EXPECT_EQ(items[1].File, "/photos/101.jpg");
  EXPECT_FALSE(items[1].IsOriginal);

  // Traced from the cases: the extension is matched regardless of case, and an unknown or missing
  // extension is not readable.
  EXPECT_TRUE(TdmAlbum::DefaultReadable("/photos/a.JPG"));
  EXPECT_FALSE(TdmAlbum::DefaultReadable("/photos/a.unknownformat"));
  EXPECT_FALSE(TdmAlbum::DefaultReadable("/photos/noextension"));
}

// Only photo 101 gets a stored JPEG thumbnail; AlbumPhotos decodes it only when its second
// argument is true, and the size is 40 by 20.
TEST_F(AlbumPhotosTest, ThumbnailsOnlyWhenAskedFor) {
  QImage image(40, 20, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  TFbQuery q(fDm.Database(), "update foto set afbeelding = :jpeg where fotoid = 101");
  q.SetParam("jpeg", ThumbnailToJpeg(image));
  q.Execute();

  const std::vector<TAlbumPhotoItem> with = fAlbums.AlbumPhotos(1, true);
  ASSERT_EQ(Order(with), std::vector<int>({102, 103, 101}));
  EXPECT_EQ(with[2].Thumbnail.size(), QSize(40, 20));
  EXPECT_TRUE(with[0].Thumbnail.isNull());  // no stored thumbnail
  EXPECT_TRUE(fAlbums.AlbumPhotos(1, false)[2].Thumbnail.isNull());
}

// ---------------------------------------------------------------------------
// The data module's lists and edits

TEST_F(AlbumTest, ListsOfAlbumsCategoriesAndWebsites) {
  // Categories, albums and websites are given out of alphabetical order, so every list below shows
  // that it sorts by name and not by id.
  AddWebsite(7, "Site One");
  AddWebsite(8, "Another site");
  AddCategories({
      {1, -1, "B-root", "broot", "", 7},
      {2, -1, "A-root"},
      {3, 1, "Zeta"},
      {4, 1, "Alpha", "alpha-dir"},
  });
  AddAlbum(11, 3, "beta");
  AddAlbum(12, 3, "alpha");
  AddAlbum(13, 4, "gamma");

  const std::vector<TIdName> all = {{12, "alpha"}, {11, "beta"}, {13, "gamma"}};
  EXPECT_EQ(fAlbums.AlbumNames(), all);
  EXPECT_EQ(fAlbums.AlbumNames(3), std::vector<TIdName>({{12, "alpha"}, {11, "beta"}}));
  const auto albums = fAlbums.Albums(3);
  ASSERT_EQ(albums.size(), 2u);
  EXPECT_EQ(albums[0]->Name(), "alpha");
  EXPECT_EQ(albums[1]->Id(), 11);

  // Sorted by name: A-root (2), Alpha (4), B-root (1), Zeta (3). With a parent id, only that
  // parent's children are listed, in the same name order.
  EXPECT_EQ(fAlbums.CategoryIds(), std::vector<int>({2, 4, 1, 3}));
  EXPECT_EQ(fAlbums.CategoryIds(1), std::vector<int>({4, 3}));
  EXPECT_EQ(fAlbums.Websites(), std::vector<TIdName>({{8, "Another site"}, {7, "Site One"}}));

  // The test does not fix the order of ChildCategories, so it is sorted by id before checking.
  std::vector<TCategoryListRow> roots = fAlbums.ChildCategories(-1);
  ASSERT_EQ(roots.size(), 2u);
  std::sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) { return a.Id < b.Id; });
  EXPECT_EQ(roots[0].Name, "B-root");
  EXPECT_EQ(roots[0].WebsiteName, "Site One");
  EXPECT_EQ(roots[0].WebPath, "broot/");
  EXPECT_EQ(roots[1].Name, "A-root");
  EXPECT_EQ(roots[1].WebsiteName, "");

  // A child with no web directory uses its own name ("Zeta/"); one with a web directory uses that
  // ("alpha-dir/"). The website name comes from the root.
  std::vector<TCategoryListRow> children = fAlbums.ChildCategories(1);
  ASSERT_EQ(children.size(), 2u);
  std::sort(children.begin(), children.end(), [](const auto& a, const auto& b) { return a.Id < b.Id; });
  EXPECT_EQ(children[0].Name, "Zeta");
  EXPECT_EQ(children[0].WebsiteName, "Site One");  // inherited from the root
  EXPECT_EQ(children[0].WebPath, "Zeta/");
  EXPECT_EQ(children[1].WebPath, "alpha-dir/");
}

// Traced: category 4 has its own site 6, but 5 (from l1, nearer the root) wins. From 5 the root is
// reached in five steps, which gives 5. From 6 it takes six steps, which gives -1, as does an
// unknown id like 99.
TEST_F(AlbumTest, TopLevelSiteIsTheRootMostWebsiteWithinFiveLevels) {
  AddCategories({
      {1, -1, "l0"},
      {2, 1, "l1", "", "", 5},
      {3, 2, "l2"},
      {4, 3, "l3", "", "", 6},
      {5, 4, "l4"},
      {6, 5, "l5 (too deep)"},
      {7, -1, "other root", "", "", 8},
      {8, -1, "no site anywhere"},
      {9, 8, "below it"},
  });
  struct {
    int Category;
    int Site;
  } const cases[] = {{1, -1}, {2, 5}, {4, 5}, {5, 5}, {6, -1}, {7, 8}, {9, -1}, {99, -1}};
  for (const auto& c : cases) EXPECT_EQ(fAlbums.TopLevelSite(c.Category), c.Site) << "category " << c.Category;
  // Websites are listed from the root down to the category, with -1 where a level has none. A
  // chain with no website at any level gives an empty list rather than a row of -1s.
  EXPECT_EQ(fAlbums.RootChainWebsites(4), std::vector<int>({-1, 5, -1, 6}));
  EXPECT_TRUE(fAlbums.RootChainWebsites(9).empty());
}

// Both rows get an old stamp first, so that the counts afterwards show the rename left the stamp
// unchanged.
TEST_F(AlbumTest, RenameInPlaceWritesTheTextAsItIsAndLeavesTheStamp) {
  AddCategories({{1, -1, "Trips"}});
  AddAlbum(2, 1, "Harbour");
  Exec("update favorieten set fdatetime = '2001-01-01 10:00:00'");
  Exec("update favcat set fdatetime = '2001-01-01 10:00:00'");
  // Quotes, a semicolon and a comment marker must come back exactly as given.
  const QString text = QStringLiteral("Anne's \"best\"; drop table foto; --");

  fAlbums.RenameAlbum(2, text);
  fAlbums.RenameCategory(1, text + "!");
  EXPECT_EQ(TPersObj::CreateLoaded<TAlbum>(2)->Name(), text);
  EXPECT_EQ(Value("select favcategorienaam from favcat where favcatid = 1").toString(), text + "!");
  EXPECT_EQ(Count("select count(*) from favorieten where fdatetime = '2001-01-01 10:00:00'"), 1);
  EXPECT_EQ(Count("select count(*) from favcat where fdatetime = '2001-01-01 10:00:00'"), 1);

  // A name longer than its column is cut rather than refused.
  fAlbums.RenameAlbum(2, QString(150, 'x'));
  EXPECT_EQ(TPersObj::CreateLoaded<TAlbum>(2)->Name(), QString(100, 'x'));
}

// Traced for album 10: the category gives the local path "/data/web/travel/Italy 2023", and
// DirectoryName turns "Rome: day/night" into "Rome_ day_night". The web address is the site's html
// directory, then "site/travel/Italy 2023", then the directory name.
TEST_F(AlbumTest, AlbumPathsFollowTheCategory) {
  AddWebsite(7, "Site One", "http://example.org/photos");
  AddCategories({
      {1, -1, "Root", "site", "/data/web", 7},
      {2, 1, "Travel", "travel"},
      {3, 2, "Italy 2023"},
      {4, -1, "Local only", "", "/data/local"},
  });
  AddAlbum(10, 3, "Rome: day/night");
  AddAlbum(11, 4, "Dunes", "dunes-dir");
  AddAlbum(12, -1, "Loose");

  struct {
    int Album;
    const char* LocalPath;
    const char* Under;  // LocalPathUnder("/out")
    const char* WebAddress;
  } const cases[] = {
      {10, "/data/web/travel/Italy 2023/Rome_ day_night", "/out/travel/Italy 2023/Rome_ day_night/",
       "http://example.org/photos/site/travel/Italy 2023/Rome_ day_night"},
      {11, "/data/local/dunes_dir", "/out/dunes_dir/", ""},
      {12, "Loose", "/out/Loose/", ""},
  };
  // LocalPath has no trailing slash, while LocalPathUnder adds one. An album without a category
  // has just its directory name as its local path, and an album without a website has an empty web
  // address.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Album);
    const auto album = TPersObj::CreateLoaded<TAlbum>(c.Album);
    EXPECT_EQ(album->LocalPath(), c.LocalPath);
    EXPECT_EQ(album->LocalPathUnder("/out"), c.Under);
    EXPECT_EQ(album->WebAddress(), c.WebAddress);
  }
}

}  // namespace
