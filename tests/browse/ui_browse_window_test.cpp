// The list browsers and the batch and series trees on the offscreen platform over real archives:
// filling, paging as the list scrolls, sorting on header clicks, column widths kept across windows,
// the entity commands through their dialogs, the trees' re-selection and drops, and bad input (an
// empty archive, ten thousand values, a failing statement).

#include "browse_support.h"

#include "browse/ui/browse_list_model.h"
#include "browse/ui/frm_browser.h"
#include "browse/ui/frm_data_browser.h"
#include "browse/ui/frm_tree_data.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

namespace {

// Fixture that builds data browser windows over the test catalogue and settings, with helpers that
// read the loaded rows and click header sections the way a user would.
class BrowseWindowTest : public BrowseTest {
 protected:
  // The window has no parent and the caller owns it, so it is destroyed when the returned pointer
  // goes out of scope. ColumnWidths relies on that to have widths written on close.
  std::unique_ptr<TfrmDataBrowser> Window(TBrowserType type) {
    auto window = std::make_unique<TfrmDataBrowser>(nullptr, Catalogue(), type, fSettings.get());
    // A fixed size and show() give the list a laid-out header and viewport, which the position
    // arithmetic in ClickHeader and the scroll-driven paging need.
    window->resize(900, 500);
    window->show();
    return window;
  }
  // Reads only the rows the model has loaded so far, in display order. Under paging that is
  // rowCount() rows, not every matching record.
  static std::vector<int> ListedIds(TfrmBrowser& window) {
    std::vector<int> ids;
    for (int row = 0; row < window.Model()->rowCount(); ++row) ids.push_back(window.Model()->IdAt(row));
    return ids;
  }
  // Clicks the middle of the section, so sorting goes through the header's own click handling and
  // sort indicator rather than a direct sort call. sectionViewportPosition keeps the point right
  // even if the header is scrolled.
  static void ClickHeader(TfrmBrowser& window, int column) {
    QHeaderView* header = window.List()->horizontalHeader();
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
  }
};

// With Fill's data the batch list holds 21 then 20, and the current id follows that first row.
TEST_F(BrowseWindowTest, TheBatchBrowserFillsOnOpeningWithCaptionAndStatus) {
  Fill();
  auto window = Window(TBrowserType::Films);
  EXPECT_EQ(ListedIds(*window), (std::vector<int>{21, 20}));
  EXPECT_EQ(window->windowTitle(), "Batches by ( All ): ( All )");
  EXPECT_EQ(window->StatusText(), "Batches: 2");
  EXPECT_EQ(window->Model()->headerData(0, Qt::Horizontal).toString(), "Batch");
  EXPECT_EQ(window->Model()->data(window->Model()->index(1, 2)).toString(), "Kid's party");
  EXPECT_EQ(window->CurrentId(), 21);
}

// The page size is set before OpenOn so the first read of batch 20 stops at 50 of its 123 photos,
// 120 of which come from AddPhotos.
TEST_F(BrowseWindowTest, TheListReadsFurtherPagesAsItScrolls) {
  Fill();
  AddPhotos(120);
  auto window = Window(TBrowserType::Fotos);
  window->Controller().SetPageSize(50);
  ASSERT_TRUE(window->OpenOn("Year/batch", "20"));
  TBrowseListModel& model = *window->Model();
  EXPECT_EQ(model.rowCount(), 50);
  EXPECT_TRUE(model.canFetchMore({}));
  // Scrolling to the end makes the view ask for the rest.
  window->List()->scrollToBottom();
  // Lets the view react to the scroll and call fetchMore itself. The loop after it reads whatever
  // the view left, so the final count does not depend on how many rows fit the viewport.
  QCoreApplication::processEvents();
  while (model.canFetchMore({})) model.fetchMore({});
  // Three reads of 50, 50 and 23 give the 123 rows. The status line counts the loaded rows, so it
  // agrees only once all pages are in.
  EXPECT_EQ(model.rowCount(), 123);
  EXPECT_EQ(window->StatusText(), "Records: 123");
  EXPECT_EQ(window->windowTitle(), "Photo's by Year/batch: 2024/001");
}

TEST_F(BrowseWindowTest, HeaderClicksSortOverAllRowsAndReverse) {
  Fill();
  AddPhotos(120);
  auto window = Window(TBrowserType::Fotos);
  window->Controller().SetPageSize(50);
  window->OpenOn("Year/batch", "20");
  // The photo number column: numbers, so "2024 / 001 - 100" .. "- 219" after "- 003".
  ClickHeader(*window, 0);
  // The click came while only 50 rows were loaded. Sorting those alone would leave the other 73
  // out of order, so the rest must be read first.
  EXPECT_EQ(window->Model()->rowCount(), 123);  // sorting read the rest first
  EXPECT_EQ(window->Model()->IdAt(0), 100);
  EXPECT_EQ(window->Model()->IdAt(122), 1119);
  // A second click on the same column reverses the order, and the header's sort indicator follows.
  ClickHeader(*window, 0);
  EXPECT_EQ(window->Model()->IdAt(0), 1119);
  EXPECT_EQ(window->List()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
  // Another column starts ascending again.
  ClickHeader(*window, 2);
  // Going by this test, SortDirection 1 is ascending, which any newly clicked column starts with.
  EXPECT_EQ(window->Controller().SortColumn(), 2);
  EXPECT_EQ(window->Controller().SortDirection(), 1);
}

TEST_F(BrowseWindowTest, ColumnWidthsAreSavedAndRestoredByTheNextWindow) {
  Fill();
  int computed = 0;
  {
    auto window = Window(TBrowserType::Films);
    QHeaderView* header = window->List()->horizontalHeader();
    // Records the layout's own width for column 1, so the check at the end can tell a restored 66
    // from a computed one.
    computed = header->sectionSize(1);
    header->resizeSection(2, 177);
    // The drag ends: written at once.
    QTest::mouseRelease(header->viewport(), Qt::LeftButton);
    EXPECT_EQ(fSettings->LoadBrowserColumns("TfrmBrowseFilms", {}).value(2), 177);
    // No release follows this resize, so this width reaches the settings only when the window is
    // destroyed at the end of the block.
    header->resizeSection(1, 66);  // kept by closing the window
  }
  auto again = Window(TBrowserType::Films);
  QHeaderView* header = again->List()->horizontalHeader();
  EXPECT_EQ(header->sectionSize(2), 177);
  EXPECT_EQ(header->sectionSize(1), 66);
  // If the computed width happened to be 66, the restore check above would pass without proving
  // anything.
  EXPECT_NE(computed, 66);
}

TEST_F(BrowseWindowTest, AnEmptyArchiveOpensEveryListBrowser) {
  // Fill is not called, so every table the six browsers read is empty.
  const TBrowserType types[] = {TBrowserType::Fotos,  TBrowserType::Films,    TBrowserType::Series,
                                TBrowserType::Albums, TBrowserType::Websites, TBrowserType::Documents};
  for (const TBrowserType type : types) {
    auto window = Window(type);
    SCOPED_TRACE(window->objectName().toStdString());
    // A second read on top of the one made when the window opened must also succeed without an
    // error text.
    window->Refresh();
    EXPECT_EQ(window->Model()->rowCount(), 0);
    EXPECT_TRUE(window->ErrorText().isEmpty()) << window->ErrorText().toStdString();
    EXPECT_EQ(window->CurrentId(), -1);
    EXPECT_TRUE(window->StatusText().endsWith(": 0")) << window->StatusText().toStdString();
  }
}

TEST_F(BrowseWindowTest, TenThousandValuesAreListedAndOneIsOpened) {
  Fill();
  // Recursion goes 1024 deep at most: a hundred times a hundred.
  Exec(
      "insert into keywords (keywordid, keyword) with recursive n (i) as (select 0 from rdb$database "
      "union all select i + 1 from n where i < 99) select 5000 + a.i * 100 + b.i, 'kw ' || (100000 + a.i * 100 + "
      "b.i) from n a, n b");
  // The statement inserts 100 × 100 keywords. For example a.i = 3, b.i = 7 gives id 5307 and
  // caption 'kw 100307', so ids run 5000 to 14999 and all captions have six digits. The combo's
  // 10002 entries are these plus "O'Brien" and "Plain".
  auto window = Window(TBrowserType::Fotos);
  ASSERT_TRUE(window->OpenOn("Keyword", "30"));
  EXPECT_EQ(window->ValueCombo()->count(), 10002);
  // Keyword 30 is "O'Brien", which photos 100 and 102 carry.
  EXPECT_EQ(window->ValueCombo()->currentText(), "O'Brien");
  EXPECT_EQ(ListedIds(*window), (std::vector<int>{100, 102}));
  // Ctrl+Page Down: the next keyword and its (no) photos.
  QTest::keyClick(window->List(), Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(window->ValueCombo()->currentText(), "Plain");
  EXPECT_EQ(window->Model()->rowCount(), 0);
}

TEST_F(BrowseWindowTest, AFailingStatementIsReportedAndTheWindowGoesOn) {
  Fill();
  auto window = Window(TBrowserType::Films);
  ASSERT_EQ(window->Model()->rowCount(), 2);
  // The statement names a table that does not exist. The error is kept in ErrorText and the status
  // line, while the caption passed in still becomes the title.
  window->ShowStatement("select id, caption from no_such_table", "Broken");
  EXPECT_FALSE(window->ErrorText().isEmpty());
  EXPECT_TRUE(window->StatusText().contains("failed")) << window->StatusText().toStdString();
  EXPECT_EQ(window->windowTitle(), "Broken");
  // The user picks an item again: the list comes back and the error goes.
  window->OpenOn("( All )", "( All )");
  EXPECT_EQ(window->Model()->rowCount(), 2);
  EXPECT_TRUE(window->ErrorText().isEmpty());
}

TEST_F(BrowseWindowTest, ChangeNoticesRefillTheValuesOfTheItemShown) {
  Fill();
  auto window = Window(TBrowserType::Fotos);
  window->OpenOn("Series", "10");
  const int before = window->ValueCombo()->count();
  // Series 12 goes into category 2 while the window shows series 10 in the Series item.
  AddSeries(12, 2, "Spring");
  // A photo notice touches the listed photos, so it returns true, but it leaves the value combo as
  // it was.
  EXPECT_TRUE(window->EntityChanged("TFoto"));
  EXPECT_EQ(window->ValueCombo()->count(), before);
  // A series notice returns false here, yet it refills the combo with Spring added and keeps
  // Summer's end selected.
  EXPECT_FALSE(window->EntityChanged("TReportage"));
  EXPECT_EQ(window->ValueCombo()->count(), before + 1);
  EXPECT_EQ(window->ValueCombo()->currentText(), "Summer's end");
}

TEST_F(BrowseWindowTest, ANewBrowserTakesOverTheSelectionAndSearchResults) {
  Fill();
  auto window = Window(TBrowserType::Fotos);
  window->OpenOn("Series", "10");
  // The caller owns the new window; the cast checks that it is again a data browser rather than
  // only a TfrmBrowser.
  std::unique_ptr<TfrmBrowser> second(window->NewBrowser());
  EXPECT_NE(dynamic_cast<TfrmDataBrowser*>(second.get()), nullptr);
  EXPECT_EQ(second->windowTitle(), "Photo's by Series: Summer's end");
  EXPECT_EQ(ListedIds(*second), (std::vector<int>{100, 101, 102}));
  // The copy opens 20 pixels right and down from the window it came from.
  EXPECT_EQ(second->pos(), window->pos() + QPoint(20, 20));
  // After a search statement, a new browser takes that statement and its caption instead of the
  // item and value.
  window->ShowStatement("select foto.fotoid as id, foto.fotonr as caption from foto where fotoid = 105", "Found");
  std::unique_ptr<TfrmBrowser> third(window->NewBrowser());
  EXPECT_EQ(third->windowTitle(), "Found");
  EXPECT_EQ(ListedIds(*third), (std::vector<int>{105}));
}

TEST_F(BrowseWindowTest, DeleteGoesThroughTheDialogForEverySelectedRow) {
  Fill();
  Exec("insert into website (websiteid, name) values (61, 'Second')");
  auto window = Window(TBrowserType::Websites);
  QStringList asked;
  // Replaces the modal run of the entity dialog. The question callback answers Yes to the first
  // question and No to the second, so exactly one of the two selected websites is deleted.
  window->SetRunDialog([&](TfrmDefaultDlg& dialog, TPersObj* object, TfrmDefaultDlg::TMode mode) {
    dialog.SetQuestion([&](const QString& text) {
      asked << text;
      return asked.size() == 1 ? TfrmDefaultDlg::TAnswer::Yes : TfrmDefaultDlg::TAnswer::No;
    });
    dialog.SetObject(object, mode);
    return dialog.DeleteObject() ? QDialog::Accepted : QDialog::Rejected;
  });
  QSignalSpy changed(window.get(), &TfrmDataBrowser::EntitiesChanged);
  // Ctrl+A on the list selects both rows, website 60 from Fill and 61 inserted above.
  QTest::keyClick(window->List(), Qt::Key_A, Qt::ControlModifier);
  ASSERT_EQ(window->SelectedIds(), (QList<int>{60, 61}));
  // The return value counts the deletions actually made. Both rows were asked about, and only 60,
  // the first, was confirmed.
  EXPECT_EQ(window->DeleteEntities(), 1);
  EXPECT_EQ(asked.size(), 2);
  EXPECT_EQ(ListedIds(*window), (std::vector<int>{61}));
  EXPECT_EQ(Count("select count(*) from website"), 1);
  // One notice naming the entity class is sent for the whole command, not one per row.
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).toString(), "TWebsite");
}

TEST_F(BrowseWindowTest, DeletingBatchesWarnsFirstAndStopsOnCancel) {
  Fill();
  auto window = Window(TBrowserType::Films);
  QString warned;
  // The confirmation answers false (Cancel), so deleting must end before any dialog opens; the
  // dialog callback fails the test if reached.
  window->SetConfirm([&](const QString& text) {
    warned = text;
    return false;
  });
  window->SetRunDialog([](TfrmDefaultDlg&, TPersObj*, TfrmDefaultDlg::TMode) -> int {
    ADD_FAILURE() << "no dialog after Cancel";
    return QDialog::Rejected;
  });
  window->List()->selectAll();
  EXPECT_EQ(window->DeleteEntities(), 0);
  // The warning text is the class's constant, and both batches are still stored.
  EXPECT_EQ(warned, TfrmDataBrowser::BatchDeleteWarning);
  EXPECT_EQ(Count("select count(*) from film"), 2);
}

TEST_F(BrowseWindowTest, NewStoresThroughTheDialogAndFocusesTheNewRow) {
  Fill();
  auto window = Window(TBrowserType::Websites);
  // Fills the Name editor and presses Ok on the dialog, which stores the new website.
  window->SetRunDialog([](TfrmDefaultDlg& dialog, TPersObj* object, TfrmDefaultDlg::TMode mode) {
    dialog.SetObject(object, mode);
    static_cast<QLineEdit*>(dialog.Editor("Name"))->setText("Ann's pages");
    return dialog.Ok() ? QDialog::Accepted : QDialog::Rejected;
  });
  ASSERT_TRUE(window->NewEntity());
  // Website 60 plus the new one. The current row is the new one, as the name read back through its
  // id shows.
  EXPECT_EQ(window->Model()->rowCount(), 2);
  const int id = window->CurrentId();
  EXPECT_EQ(Value(QStringLiteral("select name from website where websiteid = %1").arg(id)).toString(), "Ann's pages");
}

// --- the trees ----------------------------------------------------------------------------------------

class TreeWindowTest : public BrowseTest {
 protected:
  // Two categories, series 10 and 11 under Animals and 12 under Buildings, batches 20 and 21 in
  // series 10, and photo 100 in batch 20. The tree is built by the constructor, so tests can
  // inspect it at once.
  void SetUp() override {
    BrowseTest::SetUp();
    AddCategory(1, "Animals");
    AddCategory(2, "Buildings");
    AddSeries(10, 1, "Cats");
    AddSeries(11, 1, "Dogs");
    AddSeries(12, 2, "Towers");
    InsertBatch(20, 10, "2024", "001");
    InsertBatch(21, 10, "2024", "002");
    InsertPhoto(100, 20, 10, "001", "Home");
    fTree = std::make_unique<TfrmTreeData>(nullptr, Catalogue(), TTreeKind::Series);
    // Messages are collected in fInformed instead of being shown, so tests can check their exact
    // text.
    fTree->SetInform([this](const QString& text) { fInformed << text; });
    fTree->show();
  }
  void TearDown() override {
    // The tree, built over Catalogue(), is destroyed before the base fixture's own tear-down runs.
    fTree.reset();
    BrowseTest::TearDown();
  }
  // Looks up an item by level and key; in these tests level 0 is a category, 1 a series and 2 a
  // batch.
  QTreeWidgetItem* Node(int level, const QString& key) { return fTree->Find(level, key); }

  std::unique_ptr<TfrmTreeData> fTree;
  QStringList fInformed;
};

TEST_F(TreeWindowTest, RebuildingSelectsTheNodeAgainOrItsParent) {
  EXPECT_EQ(fTree->Tree()->topLevelItemCount(), 2);
  // After a rebuild, the node with the same level and key is selected again, so its changed
  // caption "2024 / 009" shows and its parent is expanded.
  ASSERT_TRUE(fTree->Select(2, "21"));
  Exec("update film set volgnr = '009' where filmid = 21");
  fTree->Rebuild();
  ASSERT_NE(fTree->Current(), nullptr);
  EXPECT_EQ(fTree->Current()->text(0), "2024 / 009");
  EXPECT_TRUE(fTree->Current()->parent()->isExpanded());
  Exec("delete from film where filmid = 21");
  // Once batch 21 is gone, the selection falls back to its parent, series 10 at level 1.
  fTree->Rebuild();
  EXPECT_EQ(TfrmTreeData::KeyOf(fTree->Current()), "10");
  EXPECT_EQ(TfrmTreeData::LevelOf(fTree->Current()), 1);
}

TEST_F(TreeWindowTest, DroppingABatchOnASeriesMovesItAndSelectsIt) {
  // A batch cannot be dropped on the series it already belongs to.
  EXPECT_FALSE(fTree->CanDrop(Node(2, "20"), Node(1, "10")));  // its own series
  ASSERT_TRUE(fTree->CanDrop(Node(2, "20"), Node(1, "11")));
  // Moving the batch moves its photos, so photo 100's series becomes 11; Count reads that single
  // value. The moved node is then selected under its new parent.
  ASSERT_TRUE(fTree->DropNode(Node(2, "20"), Node(1, "11")));
  EXPECT_EQ(Count("select reportageid from foto where fotoid = 100"), 11);
  ASSERT_NE(fTree->Current(), nullptr);
  EXPECT_EQ(TfrmTreeData::KeyOf(fTree->Current()), "20");
  EXPECT_EQ(TfrmTreeData::KeyOf(fTree->Current()->parent()), "11");
}

TEST_F(TreeWindowTest, ASeriesDroppedOnItsOwnCategoryIsRefused) {
  // Dropping a series on the category it is already in is refused and its category stays 1;
  // category 2 is accepted.
  EXPECT_FALSE(fTree->DropNode(Node(1, "10"), Node(0, "1")));
  EXPECT_EQ(Count("select categorie from reportage where reportageid = 10"), 1);
  EXPECT_TRUE(fTree->DropNode(Node(1, "10"), Node(0, "2")));
  EXPECT_EQ(TfrmTreeData::KeyOf(fTree->Current()->parent()), "2");
}

TEST_F(TreeWindowTest, ACategoryWithSeriesIsNotDeleted) {
  ASSERT_TRUE(fTree->Select(0, "1"));
  EXPECT_FALSE(fTree->DeleteNode());
  // The exact text, trailing space included, is checked; the category row remains.
  EXPECT_EQ(fInformed, QStringList{"Category \"Animals\" cannot be deleted because it contains 1 or more Series. "});
  EXPECT_EQ(Count("select count(*) from categorie where categorieid = 1"), 1);
}

TEST_F(TreeWindowTest, TheBrowseCommandsAskForABrowserOnTheNode) {
  QStringList asked;
  QObject::connect(fTree.get(), &TfrmTreeData::BrowseRequested,
                   [&](TBrowserType type, const QString& item, const QString& key) {
                     // The item name depends on the node's level: "Series" for a series,
                     // "year/batch" for a batch.
                     if (type == TBrowserType::Fotos) asked << item + "=" + key;
                   });
  fTree->Select(1, "11");
  fTree->BrowseNode(TBrowserType::Fotos);
  fTree->Select(2, "20");
  fTree->BrowseNode(TBrowserType::Fotos);
  EXPECT_EQ(asked, (QStringList{"Series=11", "year/batch=20"}));
}

TEST_F(TreeWindowTest, TheBatchTreeListsYearsAndBatches) {
  // The batch tree has one year, 2024, with batches 001 and 002 under it, and one batch cannot be
  // dropped on another.
  TfrmTreeData batches(nullptr, Catalogue(), TTreeKind::Batches);
  ASSERT_EQ(batches.Tree()->topLevelItemCount(), 1);
  QTreeWidgetItem* year = batches.Tree()->topLevelItem(0);
  EXPECT_EQ(year->text(0), "2024");
  ASSERT_EQ(year->childCount(), 2);
  EXPECT_EQ(year->child(1)->text(0), "002");
  EXPECT_FALSE(batches.CanDrop(year->child(0), year->child(1)));
}

}  // namespace
