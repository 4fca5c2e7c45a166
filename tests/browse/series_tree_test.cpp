// The tree browsers' core over real archives: building years/batches and categories/series/batches
// from their ordered queries, picking the selected node again after a rebuild, and the series tree's
// drops (which are taken, and what a taken one changes in the archive).

#include "browse_support.h"

#include "browse/series_tree_drop.h"
#include "browse/tree_data.h"

namespace {

using TNode = TSeriesTreeDrop::TNode;

// The fixture's photo 102 sits in batch 20 but is filed in series 12, so the drop tests can check
// that only photos of the batch's old series move with it.
class TreeTest : public BrowseTest {
 protected:
  // Animals [Cats [2024/001, 2024/002], Dogs []], Buildings [Towers [2023/005]], Empty [].
  void SetUp() override {
    BrowseTest::SetUp();
    AddCategory(1, QStringLiteral("Animals"));
    AddCategory(2, QStringLiteral("Buildings"));
    AddCategory(3, QStringLiteral("Empty"));
    AddSeries(10, 1, QStringLiteral("Cats"));
    AddSeries(11, 1, QStringLiteral("Dogs"));
    AddSeries(12, 2, QStringLiteral("Towers"));
    InsertBatch(20, 10, QStringLiteral("2024"), QStringLiteral("001"));
    InsertBatch(21, 10, QStringLiteral("2024"), QStringLiteral("002"));
    InsertBatch(22, 12, QStringLiteral("2023"), QStringLiteral("005"));
    InsertPhoto(100, 20, 10, QStringLiteral("001"), QStringLiteral("Home"));
    InsertPhoto(101, 20, 10, QStringLiteral("002"), QStringLiteral("Home"));
    InsertPhoto(102, 20, 12, QStringLiteral("003"), QStringLiteral("Home"));  // filed in another series
  }

  // Build runs the kind's ordered query and returns the nodes as one flat vector, each pointing to
  // its parent by index, with -1 for top nodes.
  std::vector<TTreeDataNode> Build(TTreeKind kind) { return TTreeData::Definition(kind).Build(fDm.Database()); }

  // "text[child,child]" for every top node, in order: the shape of the tree at a glance.
  static QString Shape(const std::vector<TTreeDataNode>& nodes, int index = -1) {
    QStringList parts;
    for (int i = 0; i < int(nodes.size()); ++i) {
      if (nodes[i].Parent != index) continue;
      const QString children = Shape(nodes, i);
      parts << (children.isEmpty() ? nodes[i].Text : nodes[i].Text + "[" + children + "]");
    }
    return parts.join(',');
  }
};

// The batch tree groups numbers under their year, while the series tree shows batches as "year /
// number". Find(nodes, 2, "21") looks for key "21" at the batch level, and that node's parent
// holds key "10", its series.
TEST_F(TreeTest, BuildsTheLevelsOfBothTrees) {
  EXPECT_EQ(Shape(Build(TTreeKind::Batches)), "2023[005],2024[001,002]");
  // A category without series and a series without batches are shown; their missing rows end there.
  EXPECT_EQ(Shape(Build(TTreeKind::Series)),
            "Animals[Cats[2024 / 001,2024 / 002],Dogs],Buildings[Towers[2023 / 005]],Empty");
  const std::vector<TTreeDataNode> nodes = Build(TTreeKind::Series);
  const int batch = TTreeData::Find(nodes, 2, "21");
  ASSERT_GE(batch, 0);
  EXPECT_EQ(nodes[nodes[batch].Parent].Key, "10");
}

// A batch with series -1 and a series with category 0 must still show, under the "(No category)"
// and "(No series)" nodes, which come before the named categories.
TEST_F(TreeTest, BatchesWithoutSeriesAndSeriesWithoutCategoryStillShow) {
  // As an import without a chosen series leaves them, and as older archives hold them.
  InsertBatch(23, -1, QStringLiteral("2022"), QStringLiteral("009"));
  AddSeries(13, 0, QStringLiteral("Loose"));
  InsertBatch(24, 13, QStringLiteral("2022"), QStringLiteral("010"));
  EXPECT_EQ(Shape(Build(TTreeKind::Batches)), "2022[009,010],2023[005],2024[001,002]");
  EXPECT_EQ(Shape(Build(TTreeKind::Series)),
            "(No category)[(No series)[2022 / 009],Loose[2022 / 010]],Animals[Cats[2024 / 001,2024 / 002],Dogs],"
            "Buildings[Towers[2023 / 005]],Empty");
}

// Photos, then batches, then series, then categories are deleted, leaving both queries with no
// rows.
TEST_F(TreeTest, AnEmptyArchiveBuildsNoNodes) {
  Exec("delete from foto");
  Exec("delete from film");
  Exec("delete from reportage");
  Exec("delete from categorie");
  EXPECT_TRUE(Build(TTreeKind::Batches).empty());
  EXPECT_TRUE(Build(TTreeKind::Series).empty());
}

// TTreeSelection::Of records the node's key together with its parent's key. Reselect returns the
// same node when it still exists, its parent when only the parent is left, and -1 when both are
// gone.
TEST_F(TreeTest, ReselectsTheNodeOrElseItsParent) {
  const std::vector<TTreeDataNode> before = Build(TTreeKind::Series);
  const TTreeSelection batch = TTreeSelection::Of(before, TTreeData::Find(before, 2, "21"));
  EXPECT_EQ(batch.ParentKey, "10");

  // Still there after a rebuild: the same node.
  std::vector<TTreeDataNode> after = Build(TTreeKind::Series);
  EXPECT_EQ(TTreeData::Reselect(after, batch), TTreeData::Find(after, 2, "21"));
  // Gone: its series.
  Exec("delete from film where filmid = 21");
  after = Build(TTreeKind::Series);
  EXPECT_EQ(TTreeData::Reselect(after, batch), TTreeData::Find(after, 1, "10"));
  // Both gone: nothing.
  Exec("delete from foto where filmid = 20");
  Exec("delete from film where reportageid = 10");
  Exec("delete from reportage where reportageid = 10");
  after = Build(TTreeKind::Series);
  EXPECT_EQ(TTreeData::Reselect(after, batch), -1);
}

// TNode is written as {level, id, parent id}, with level 0 for categories, 1 for series and 2 for
// batches. NewParentId is computed whether or not the drop is taken: it is the target's id when
// the target is one level above, the target's parent when the target is at the same level, and -1
// otherwise. Accepts refuses a new parent equal to the current one and a new parent with id 0.
TEST(SeriesTreeDropRules, TakesOnlyMovesToAnotherParentOneLevelUp) {
  const TNode category1{0, 1, -1}, category2{0, 2, -1};
  const TNode cats{1, 10, 1}, dogs{1, 11, 1}, towers{1, 12, 2};
  const TNode batch20{2, 20, 10}, batch21{2, 21, 10}, batch22{2, 22, 12};
  struct Case {
    const char* name;
    TNode dragged, target;
    bool accepted;
    int newParent;
  };
  const Case cases[] = {
      {"batch onto another series", batch20, dogs, true, 11},
      {"batch onto a batch of another series", batch20, batch22, true, 12},
      {"batch onto its own series", batch20, cats, false, 10},
      {"batch onto a sibling", batch20, batch21, false, 10},
      {"batch onto itself", batch20, batch20, false, 10},
      {"batch onto a category", batch20, category2, false, -1},
      {"series onto another category", cats, category2, true, 2},
      {"series onto its own category", cats, category1, false, 1},
      {"series onto a series of another category", cats, towers, true, 2},
      {"series onto a batch", cats, batch22, false, -1},
      {"category onto a category", category1, category2, false, -1},
      {"batch onto the no-series stand-in", batch20, TNode{1, 0, 0}, false, 0},
      {"series onto the no-category stand-in", cats, TNode{0, 0, -1}, false, 0},
      {"batch out of the no-series stand-in", TNode{2, 23, 0}, dogs, true, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TSeriesTreeDrop::Accepts(c.dragged, c.target), c.accepted);
    EXPECT_EQ(TSeriesTreeDrop::NewParentId(c.dragged, c.target), c.newParent);
  }
}

// Count returns the first column of the query's first row, so here it reads the batch's series id
// as well as counts. Batch 20 moves to series 11, and so do its two photos that were filed in
// series 10.
TEST_F(TreeTest, DroppingABatchMovesItAndThePhotosOfItsOldSeries) {
  ASSERT_TRUE(TSeriesTreeDrop::Apply(Catalogue(), {2, 20, 10}, {1, 11, 1}));
  EXPECT_EQ(Count("select reportageid from film where filmid = 20"), 11);
  EXPECT_EQ(Count("select count(*) from foto where filmid = 20 and reportageid = 11"), 2);
  // The photo filed in another series stays there.
  EXPECT_EQ(Count("select reportageid from foto where fotoid = 102"), 12);
  EXPECT_EQ(Count("select reportageid from film where filmid = 21"), 10);
}

// After the move, Cats with both its batches is listed before Towers under Buildings.
TEST_F(TreeTest, DroppingASeriesFilesItInTheNewCategory) {
  ASSERT_TRUE(TSeriesTreeDrop::Apply(Catalogue(), {1, 10, 1}, {1, 12, 2}));
  EXPECT_EQ(Count("select categorie from reportage where reportageid = 10"), 2);
  const std::vector<TTreeDataNode> nodes = Build(TTreeKind::Series);
  EXPECT_EQ(Shape(nodes), "Animals[Dogs],Buildings[Cats[2024 / 001,2024 / 002],Towers[2023 / 005]],Empty");
}

// Apply returns false for drops that Accepts refuses, and the series' category and its photo count
// stay as they were.
TEST_F(TreeTest, ARefusedDropChangesNothing) {
  EXPECT_FALSE(TSeriesTreeDrop::Apply(Catalogue(), {1, 10, 1}, {0, 1, -1}));
  EXPECT_FALSE(TSeriesTreeDrop::Apply(Catalogue(), {2, 20, 10}, {2, 21, 10}));
  EXPECT_EQ(Count("select categorie from reportage where reportageid = 10"), 1);
  EXPECT_EQ(Count("select count(*) from foto where reportageid = 10"), 2);
}

}  // namespace
