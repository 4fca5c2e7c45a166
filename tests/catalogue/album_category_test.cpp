// Album categories on real archive files: their row, where they live on disk
// and on their website, the layout they pass down, deleting a branch, and
// parent chains that loop.

#include "album_support.h"

#include "catalogue/album.h"
#include "catalogue/album_category.h"

namespace {

std::unique_ptr<TAlbumCategory> LoadCategory(int id) {
  return TPersObj::CreateLoaded<TAlbumCategory>(id);
}

TEST_F(AlbumTest, CategoryWithoutParentOrWebsiteReadsMinusOneAndWritesNull) {
  AddCategory({1, -1, "Trips"});
  Exec(
      "update favcat set inherit_defaults = 'T', isextalbumroot = 'T', extalbumrootdirectory = '/ext' "
      "where favcatid = 1");
  AddCategory({2, 1, "Sea", "", "", 3});

  const auto trips = LoadCategory(1);
  EXPECT_EQ(trips->ParentId(), -1);
  EXPECT_EQ(trips->WebsiteId(), -1);
  EXPECT_TRUE(trips->InheritDefaults());
  EXPECT_TRUE(trips->IsExtAlbumRoot());
  EXPECT_EQ(trips->ExtAlbumRootDirectory(), "/ext");
  trips->SetName("Trips abroad");
  trips->SetIsExtAlbumRoot(false);
  ASSERT_TRUE(trips->Save());
  EXPECT_TRUE(Value("select parentcatid from favcat where favcatid = 1").isNull());
  EXPECT_TRUE(Value("select websiteid from favcat where favcatid = 1").isNull());
  EXPECT_EQ(Value("select inherit_defaults from favcat where favcatid = 1").toString(), "T");
  EXPECT_EQ(Value("select isextalbumroot from favcat where favcatid = 1").toString(), "F");

  // Made a root and stripped of its website: both go back as NULL. (Saving
  // Trips cleared the website of its children already: archive trigger favcat_au0.)
  Exec("update favcat set websiteid = 3 where favcatid = 2");
  const auto sea = LoadCategory(2);
  EXPECT_EQ(sea->ParentId(), 1);
  EXPECT_EQ(sea->WebsiteId(), 3);
  sea->SetParentId(-1);
  sea->SetWebsiteId(-1);
  ASSERT_TRUE(sea->Save());
  EXPECT_TRUE(Value("select parentcatid from favcat where favcatid = 2").isNull());
  EXPECT_TRUE(Value("select websiteid from favcat where favcatid = 2").isNull());
  EXPECT_TRUE(fShown.isEmpty()) << fShown.join('\n').toStdString();
}

// ---------------------------------------------------------------------------
// Path information

TEST_F(AlbumTest, PathInfoOfCategoriesOnTheirChain) {
  AddCategories({
      // The worked example: three levels, the root publishes and has the local directory.
      {1, -1, "Root", "site", "/data/web", 7},
      {2, 1, "Travel", "travel"},
      {3, 2, "Italy 2023"},
      // Nothing local, nothing published.
      {10, -1, "Misc"},
      {11, 10, "Old", "old"},
      // Local directory and website half-way down; one category publishes itself.
      {20, -1, "Z", "zz", "/z"},
      {21, 20, "M", "mm", "/m", 9},
      {22, 21, "Sub"},
      {23, 21, "Own", "", "", 8},
  });
  struct {
    int Category;
    const char* Root;
    TPathInfo Expected;  // website, web path, site path, relative, local path, local root
  } const cases[] = {
      {3,
       "",
       {7, "travel/Italy 2023/", "site/travel/Italy 2023", "travel/Italy 2023/", "/data/web/travel/Italy 2023/",
        "/data/web"}},
      {3,
       "/mnt/out",
       {7, "travel/Italy 2023/", "site/travel/Italy 2023", "travel/Italy 2023/", "/mnt/out/travel/Italy 2023/",
        "/data/web"}},
      {1, "", {7, "site/", "/site", "", "/data/web/", "/data/web"}},
      {11, "", {-1, "", "", "Misc/old/", "/Misc/old/", ""}},
      {11, "/r/", {-1, "", "", "Misc/old/", "/r/Misc/old/", ""}},
      {21, "", {9, "mm/", "zz/mm", "", "/m/", "/m"}},
      {22, "", {9, "Sub/", "zz/Sub", "Sub/", "/m/Sub/", "/m"}},
      {23, "", {8, "Own/", "zz/Own", "Own/", "/m/Own/", "/m"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "category " << c.Category << " root " << c.Root);
    const TPathInfo info = LoadCategory(c.Category)->PathInfo(QString::fromUtf8(c.Root));
    EXPECT_EQ(info.WebsiteId, c.Expected.WebsiteId);
    EXPECT_EQ(info.WebPath, c.Expected.WebPath);
    EXPECT_EQ(info.SitePath, c.Expected.SitePath);
    EXPECT_EQ(info.LocalRelativePath, c.Expected.LocalRelativePath);
    EXPECT_EQ(info.LocalPath, c.Expected.LocalPath);
    EXPECT_EQ(info.LocalRoot, c.Expected.LocalRoot);
  }
  EXPECT_EQ(LoadCategory(3)->LocalPathFor("/out"), "/out/travel/Italy 2023/");
  EXPECT_EQ(TAlbumCategory().LocalPathFor("/out"), "/out");  // not in the archive
}

TEST_F(AlbumTest, EffectiveLayoutComesFromTheNearestAncestorThatDoesNotInherit) {
  AddCategories({
      {1, -1, "own", "", "", -1, false, "L.Size=1"},
      {2, 1, "inherits", "", "", -1, true, "L.Size=2"},
      {3, 2, "inherits twice", "", "", -1, true, "L.Size=3"},
      {4, 2, "own below", "", "", -1, false, "L.Size=4"},
      {5, 4, "inherits from own below", "", "", -1, true, "L.Size=5"},
      {6, -1, "inheriting root", "", "", -1, true, "L.Size=6"},
  });
  struct {
    int Category;
    const char* Layout;
  } const cases[] = {{1, "L.Size=1"}, {2, "L.Size=1"}, {3, "L.Size=1"},
                     {4, "L.Size=4"}, {5, "L.Size=4"}, {6, "L.Size=6"}};
  for (const auto& c : cases) EXPECT_EQ(LoadCategory(c.Category)->EffectiveLayout(), c.Layout) << c.Category;

  // Computed once per object; changing its own values computes it anew.
  const auto category = LoadCategory(3);
  EXPECT_EQ(category->EffectiveLayout(), "L.Size=1");
  Exec("update favcat set favcatdefaults = 'L.Size=10' where favcatid = 1");
  EXPECT_EQ(category->EffectiveLayout(), "L.Size=1");
  category->SetInheritDefaults(false);
  EXPECT_EQ(category->EffectiveLayout(), "L.Size=3");
  category->SetInheritDefaults(true);
  EXPECT_EQ(category->EffectiveLayout(), "L.Size=10");
}

// ---------------------------------------------------------------------------
// Deleting a category

class AlbumCategoryDeleteTest : public AlbumTest {
 protected:
  void SetUp() override {
    AlbumTest::SetUp();
    // 1 > 2 > 3 is deleted; 9 stays. One album in each, photos linked to several.
    AddCategories({{1, -1, "Trips"}, {2, 1, "Sea"}, {3, 2, "Dunes"}, {9, -1, "Family"}});
    AddAlbum(11, 1, "Harbour");
    AddAlbum(12, 2, "Beach");
    AddAlbum(13, 3, "Sand");
    AddAlbum(19, 9, "Birthday");
    Link(11, 100);
    Link(11, 101);
    Link(12, 100);
    Link(13, 102);
    Link(19, 100);
  }
  void ExpectUntouched() {
    EXPECT_EQ(Count("select count(*) from favcat"), 4);
    EXPECT_EQ(Count("select count(*) from favorieten"), 4);
    EXPECT_EQ(Count("select count(*) from al_assoc"), 5);
  }
  void ExpectOnlyFamilyLeft() {
    EXPECT_EQ(Count("select count(*) from favcat"), 1);
    EXPECT_EQ(Count("select count(*) from favorieten where favorietid <> 19"), 0);
    EXPECT_EQ(Count("select count(*) from al_assoc where parentid <> 19"), 0);
    EXPECT_EQ(LinkedPhotos(19), std::vector<int>({100}));
  }
};

TEST_F(AlbumCategoryDeleteTest, TakesSubCategoriesTheirAlbumsAndAllTheirLinks) {
  const auto trips = LoadCategory(1);
  trips->MarkDeleted();
  ASSERT_TRUE(trips->Save());
  ExpectOnlyFamilyLeft();
  EXPECT_TRUE(fShown.isEmpty()) << fShown.join('\n').toStdString();
}

TEST_F(AlbumCategoryDeleteTest, LinksGoEvenWhereTheAlbumTriggerIsMissing) {
  Exec("alter trigger favorieten_ad0 inactive");
  const auto sea = LoadCategory(2);
  sea->MarkDeleted();
  ASSERT_TRUE(sea->Save());
  EXPECT_EQ(Count("select count(*) from favorieten where favorietid in (12, 13)"), 0);
  EXPECT_TRUE(LinkedPhotos(12).empty());
}

TEST_F(AlbumCategoryDeleteTest, AFailureHalfWayLeavesEverythingAndASecondSaveFinishes) {
  // The row delete and its trigger cascade succeed; removing the links fails after them.
  Exec("alter trigger favorieten_ad0 inactive");
  RefuseIn("AL_ASSOC", "before delete", "old.parentid = 11");

  const auto trips = LoadCategory(1);
  trips->MarkDeleted();
  EXPECT_FALSE(trips->Save());
  ExpectUntouched();
  ASSERT_FALSE(fShown.isEmpty());
  EXPECT_TRUE(fShown.join('\n').contains("refused by the test")) << fShown.join('\n').toStdString();
  EXPECT_TRUE(trips->IsDeleted());

  Exec("drop trigger al_assoc_refuse");
  Exec("alter trigger favorieten_ad0 active");
  ASSERT_TRUE(trips->Save());
  ExpectOnlyFamilyLeft();
}

// ---------------------------------------------------------------------------
// Moving categories and chains that loop

TEST_F(AlbumTest, CanMoveUnderRefusesItselfAndEveryDescendant) {
  AddCategories({{1, -1, "Trips"}, {2, 1, "Sea"}, {3, 2, "Dunes"}, {4, -1, "Family"}});
  const auto trips = LoadCategory(1);
  struct {
    int Target;
    bool Allowed;
  } const cases[] = {{1, false}, {2, false}, {3, false}, {4, true}, {-1, true}, {99, true}};
  for (const auto& c : cases) EXPECT_EQ(trips->CanMoveUnder(c.Target), c.Allowed) << "under " << c.Target;
  EXPECT_TRUE(LoadCategory(3)->CanMoveUnder(1));  // further up is fine

  // A save that would close a loop is refused and writes nothing.
  trips->SetParentId(3);
  EXPECT_FALSE(trips->Save());
  EXPECT_TRUE(Value("select parentcatid from favcat where favcatid = 1").isNull());
  ASSERT_EQ(fShown.size(), 1);
  trips->SetParentId(4);
  EXPECT_TRUE(trips->Save());
  EXPECT_EQ(Value("select parentcatid from favcat where favcatid = 1").toInt(), 4);
}

TEST_F(AlbumTest, WalksUpACyclicChainEnd) {
  // 1 and 2 are each other's parent (rows inserted as an old version could leave them); 3 hangs below.
  AddWebsite(7, "Site One", "http://example.org");
  AddCategories({
      {1, 2, "One", "one", "", -1, true, "L.Size=1"},
      {2, 1, "Two", "two", "", 7, true, "L.Size=2"},
      {3, 1, "Three", "three", "", -1, true, "L.Size=3"},
  });
  AddAlbum(10, 3, "Album");

  const auto three = LoadCategory(3);
  const TPathInfo info = three->PathInfo();
  EXPECT_EQ(info.WebsiteId, 7);
  EXPECT_EQ(info.WebPath, "one/three/");
  EXPECT_EQ(info.LocalRelativePath, "two/one/three/");
  EXPECT_EQ(three->EffectiveLayout(), "L.Size=2");
  EXPECT_EQ(TPersObj::CreateLoaded<TAlbum>(10)->WebAddress(), "http://example.org/two/one/three/Album");
  EXPECT_EQ(fAlbums.TopLevelSite(3), -1);  // no root above it

  EXPECT_FALSE(LoadCategory(1)->CanMoveUnder(2));
  EXPECT_TRUE(three->CanMoveUnder(2));  // 2's chain loops without meeting 3
  EXPECT_EQ(LoadCategory(2)->PathInfo().WebPath, "two/");
}

}  // namespace
