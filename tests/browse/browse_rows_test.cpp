// Rows read a page at a time, sorting, column widths in the settings, formatting of real result
// columns, long value lists, change notices and failing statements.

#include "browse_support.h"

#include "store/fb_database.h"

#include <QFile>

namespace {

// Fixture that adds a bulk of photos to the data Fill writes.
class BrowseRows : public BrowseTest {
 protected:
  // count photos in one batch, numbered 001.. in insertion order, in one transaction.
  void ManyPhotos(int count) {
    // Fill runs first, so the added photos with ids 1000 and up sit beside its three photos in
    // batch 20.
    Fill();
    TFbDatabase& db = fDm.Database();
    // All inserts share one transaction committed once at the end, which keeps thousands of rows
    // quick.
    db.StartTransaction();
    TFbQuery insert(db, QStringLiteral("insert into foto (fotoid, filmid, reportageid, kwaliteit, fotonr, locatie) "
                                       "values (:id, 20, 10, 3, :nr, 'Dam')"));
    for (int i = 0; i < count; ++i) {
      insert.SetParam(QStringLiteral("id"), 1000 + i);
      // Numbers are zero-padded to three digits starting at 004: i = 0 gives "004", i = 246 gives
      // "250".
      insert.SetParam(QStringLiteral("nr"), QStringLiteral("%1").arg(i + 4, 3, 10, QLatin1Char('0')));
      insert.Execute();
    }
    db.Commit();
  }
};

TEST_F(BrowseRows, PagesThroughTheRows) {
  ManyPhotos(247);  // 250 photos in batch 20 with the three of Fill
  auto photos = Browser(TBrowserType::Fotos);
  QStringList statuses;
  int maximum = 0;
  photos->Callbacks().Status = [&](const QString& text) { statuses << text; };
  photos->Callbacks().ProgressMaximum = [&](int value) { maximum = value; };
  photos->SetPageSize(100);
  photos->Start();
  ASSERT_TRUE(photos->OpenOn(QStringLiteral("Year/batch"), QStringLiteral("20")));
  // The progress maximum is the counted total, not the page size.
  EXPECT_EQ(maximum, 250);
  // Only the first page of 100 is read on opening.
  EXPECT_EQ(photos->Rows().Count(), 100);
  EXPECT_FALSE(photos->Rows().AtEnd());
  EXPECT_EQ(statuses, (QStringList{QStringLiteral("Counting records ..."),
                                   QStringLiteral("Collecting Records (250) ... "), QStringLiteral("Records: 250")}));
  // Pages of 100, 100, then the remaining 50; once at the end a fetch answers 0.
  EXPECT_EQ(photos->FetchMore(100), 100);
  EXPECT_EQ(photos->FetchMore(100), 50);
  EXPECT_TRUE(photos->Rows().AtEnd());
  EXPECT_EQ(photos->FetchMore(100), 0);
  // In caption order and each photo once.
  const auto& rows = photos->Rows().Rows();
  // The strict comparison also proves that no caption appears twice.
  for (size_t i = 1; i < rows.size(); ++i) EXPECT_LT(rows[i - 1].Item.Caption, rows[i].Item.Caption);
  // The first row is a Fill photo (id 100) and the last is 1000 + 246 = 1246, the photo numbered
  // 250.
  EXPECT_EQ(rows.front().Item.Id, 100);
  EXPECT_EQ(rows.back().Item.Id, 1246);
}

TEST_F(BrowseRows, SortingReadsTheRestAndReversesOnTheSameColumn) {
  ManyPhotos(47);
  auto photos = Browser(TBrowserType::Fotos);
  photos->SetPageSize(10);
  photos->Start();
  photos->OpenOn(QStringLiteral("Year/batch"), QStringLiteral("20"));
  ASSERT_EQ(photos->Rows().Count(), 10);
  photos->SortOn(0);
  // Sorting first reads every remaining row: 10 becomes 47 + 3 = 50.
  EXPECT_EQ(photos->Rows().Count(), 50);
  EXPECT_EQ(photos->Rows().Rows().front().Item.Id, 100);
  // Sorting the same column again reverses it, so the last photo, id 1046, comes first.
  photos->SortOn(0);
  EXPECT_EQ(photos->SortDirection(), -1);
  EXPECT_EQ(photos->Rows().Rows().front().Item.Id, 1046);
  // The sort is applied again after a refresh.
  photos->Refresh();
  EXPECT_EQ(photos->Rows().Rows().front().Item.Id, 1046);
}

TEST_F(BrowseRows, CellsFormattedFromTheResultColumns) {
  Fill();
  auto series = Browser(TBrowserType::Series);
  series->Start();
  series->Refresh();
  ASSERT_EQ(series->Rows().Count(), 2);
  const TBrowseRow& summer = series->Rows().Rows()[0];
  EXPECT_EQ(summer.Item.Id, 10);
  // A column without a value gives an empty QString, not a placeholder.
  EXPECT_EQ(summer.Texts, (QStringList{QStringLiteral("Summer's end"), QStringLiteral("05-03-2024"), QString(),
                                       QStringLiteral("Prince's Park"), QStringLiteral("Rock 'n' roll")}));

  auto photos = Browser(TBrowserType::Fotos);
  photos->Start();
  photos->OpenOn(QStringLiteral("Year/batch"), QStringLiteral("21"));
  ASSERT_EQ(photos->Rows().Count(), 1);
  const TBrowseRow& photo = photos->Rows().Rows()[0];
  EXPECT_EQ(photo.Item.Caption, QStringLiteral("2023 / 002 - 001"));
  EXPECT_EQ(photo.Item.Filename, QStringLiteral("/photos/105.jpg"));
  const QStringList expected = {QStringLiteral("2023 / 002 - 001"),
                                QStringLiteral("Ann's remark"),
                                QStringLiteral("Dam"),
                                QStringLiteral("Winter"),
                                QStringLiteral("Excellent"),
                                QString(),
                                QStringLiteral("/photos/105.jpg"),
                                QStringLiteral("05-03-2024"),
                                QStringLiteral("14:07:09"),
                                QStringLiteral("Make Model"),
                                QStringLiteral("4000 x 3000"),
                                QString(),
                                QString()};
  EXPECT_EQ(photo.Texts, expected);

  // The batch browser's ids sit in a later column; numbers are right-aligned.
  auto films = Browser(TBrowserType::Films);
  films->Start();
  films->Refresh();
  // The batch browser lists batch 21 before 20.
  EXPECT_EQ(AllIds(*films), (std::vector<int>{21, 20}));
  // The first column holds text, so it stays left-aligned.
  EXPECT_EQ(films->Rows().Columns()[0].Alignment, Qt::AlignLeft);
}

TEST_F(BrowseRows, ColumnWidthsSavedAndRestored) {
  Fill();
  QList<int> computed;
  {
    auto photos = Browser(TBrowserType::Fotos);
    photos->Start();
    photos->OpenOn(QStringLiteral("Year/batch"), QStringLiteral("20"));
    computed = photos->Rows().ColumnWidths();
    ASSERT_EQ(computed.size(), 13);
    // caption "Photo" + "XX" or the first caption + "XX", each with 20 pixels more, at most 300.
    EXPECT_EQ(computed[0], 7 * int(QStringLiteral("2024 / 001 - 001XX").size()) + 20);
    // Later columns get no extra 20.
    EXPECT_EQ(computed[1], 7 * int(QStringLiteral("Ann's remarkXX").size()));
    // The computed widths became the saved ones.
    EXPECT_EQ(fSettings->LoadBrowserColumns(QStringLiteral("TfrmBrowseFotos"), {}), computed);
    // The resize is saved at once; the block then ends, so the browser is gone before the settings
    // are read again from the file.
    photos->ColumnResized(2, 155);
  }
  // Another window, another settings object read from the file.
  fSettings = std::make_unique<TApplicationSettings>(SettingsFile(), &fSecrets);
  fSettings->Load();
  auto photos = Browser(TBrowserType::Fotos);
  photos->Start();
  photos->OpenOn(QStringLiteral("Year/batch"), QStringLiteral("20"));
  QList<int> expected = computed;
  expected[2] = 155;
  EXPECT_EQ(photos->Rows().ColumnWidths(), expected);
}

TEST_F(BrowseRows, SavedWidthsOutsideTheRangeAreIgnored) {
  Fill();
  // Of these, 401 (above 400) and -1 are rejected and recomputed, while 0 and 400 are kept, so the
  // accepted range is 0 to 400 inclusive.
  fSettings->SaveBrowserColumns(QStringLiteral("TfrmBrowseSeries"), {401, -1, 0, 400});
  auto series = Browser(TBrowserType::Series);
  series->Start();
  series->Refresh();
  const QList<int> widths = series->Rows().ColumnWidths();
  ASSERT_EQ(widths.size(), 5);
  // "Summer's endXX" has 14 characters: 7 * 14 + 20 = 118.
  EXPECT_EQ(widths[0], 7 * int(QStringLiteral("Summer's endXX").size()) + 20);  // computed
  EXPECT_EQ(widths[1], 7 * int(QStringLiteral("05-03-2024XX").size()));         // computed
  EXPECT_EQ(widths[2], 0);
  EXPECT_EQ(widths[3], 400);
  EXPECT_EQ(widths[4], 7 * int(QStringLiteral("Rock 'n' rollXX").size()));  // not saved at all
}

TEST_F(BrowseRows, ValueListOfTenThousandEntries) {
  Fill();
  TFbDatabase& db = fDm.Database();
  db.StartTransaction();
  TFbQuery insert(db, QStringLiteral("insert into keywords (keywordid, keyword) values (:id, :word)"));
  for (int i = 0; i < 10000; ++i) {
    insert.SetParam(QStringLiteral("id"), 10000 + i);
    // Words read like "kw 00042'0": five-digit number, apostrophe, then i % 7, so i = 9999 gives
    // "kw 09999'3".
    insert.SetParam(QStringLiteral("word"), QStringLiteral("kw %1'%2").arg(i, 5, 10, QLatin1Char('0')).arg(i % 7));
    insert.Execute();
  }
  db.Commit();
  // Keyword 19999 is the last one inserted (10000 + 9999).
  LinkKeyword(105, 19999);

  auto photos = Browser(TBrowserType::Fotos);
  photos->Start();
  photos->SelectItem(photos->Data().IndexOf(QStringLiteral("Keyword")));
  // The 10000 inserted keywords plus the two that Fill writes.
  EXPECT_EQ(photos->Values().Count(), 10002);
  EXPECT_EQ(photos->ValueIndex(), 0);
  ASSERT_TRUE(photos->OpenOn(QStringLiteral("keyword"), QStringLiteral("19999")));
  EXPECT_EQ(photos->ValueText(), QStringLiteral("kw 09999'3"));
  EXPECT_EQ(AllIds(*photos), std::vector<int>{105});
  // Ctrl+Page Up steps to the previous keyword and refreshes.
  EXPECT_TRUE(photos->SelectPreviousValue());
  EXPECT_EQ(photos->ValueText(), QStringLiteral("kw 09998'2"));
  // The previous keyword, "kw 09998'2", has no photos, so the refresh leaves no rows.
  EXPECT_EQ(AllIds(*photos).size(), 0u);
}

TEST_F(BrowseRows, ChangeNoticesRefillTheValueListOfTheirClass) {
  Fill();
  auto photos = Browser(TBrowserType::Fotos);
  photos->Start();
  photos->OpenOn(QStringLiteral("Keyword"), QStringLiteral("31"));
  ASSERT_EQ(photos->ValueText(), QStringLiteral("Plain"));
  AddKeyword(32, QStringLiteral("Alpha"));
  // Another class leaves the list alone; the photo browser lists photos, not keywords.
  EXPECT_FALSE(photos->EntityChanged(QStringLiteral("TAlbum")));
  EXPECT_EQ(photos->Values().Count(), 2);
  EXPECT_FALSE(photos->EntityChanged(QStringLiteral("TKeyword")));
  // A keyword notice refills the list, now with Alpha, yet still answers false because the rows
  // are photos.
  EXPECT_EQ(photos->Values().Count(), 3);
  EXPECT_EQ(photos->ValueText(), QStringLiteral("Plain"));  // still listed: still selected
  // Only a notice for the listed class itself answers true.
  EXPECT_TRUE(photos->EntityChanged(QStringLiteral("TFoto")));

  auto films = Browser(TBrowserType::Films);
  films->Start();
  EXPECT_TRUE(films->EntityChanged(QStringLiteral("TFilm")));
}

TEST_F(BrowseRows, UncountableStatementsGetTheDefaultMaximum) {
  Fill();
  auto documents = Browser(TBrowserType::Documents);
  documents->Start();
  documents->Refresh();
  // The documents statement cannot be counted, so the maximum falls back to 300.
  EXPECT_EQ(documents->ProgressMaximumValue(), 300);
  EXPECT_EQ(AllIds(*documents), std::vector<int>{70});
  EXPECT_EQ(documents->Rows().Rows()[0].Item.Filename, QStringLiteral("/docs/a.pdf"));
}

TEST_F(BrowseRows, AFailingStatementRaisesAndKeepsTheWindowUsable) {
  Fill();
  auto photos = Browser(TBrowserType::Fotos);
  QString status;
  photos->Callbacks().Status = [&](const QString& text) { status = text; };
  photos->Start();
  EXPECT_THROW(photos->ShowStatement(QStringLiteral("SELECT fotoid as id FROM no_such_table"), QStringLiteral("x")),
               EDatabaseError);
  // The failed statement leaves no rows behind.
  EXPECT_EQ(photos->Rows().Count(), 0);
  ASSERT_TRUE(photos->OpenOn(QStringLiteral("Series"), QStringLiteral("11")));
  EXPECT_EQ(AllIds(*photos), std::vector<int>{105});
  EXPECT_EQ(status, QStringLiteral("Records: 1"));
}

TEST_F(BrowseRows, RowsRemovedUpdatedAndAdded) {
  Fill();
  auto photos = Browser(TBrowserType::Fotos);
  photos->Start();
  photos->OpenOn(QStringLiteral("Year/batch"), QStringLiteral("20"));
  TBrowseRows& rows = photos->Rows();
  EXPECT_TRUE(rows.RemoveRow(101));
  // A second removal of the same id finds nothing and answers false.
  EXPECT_FALSE(rows.RemoveRow(101));
  // The first text given becomes the row's caption.
  EXPECT_TRUE(rows.UpdateRow(102, {QStringLiteral("renamed"), QStringLiteral("remark")}));
  EXPECT_EQ(rows.Rows()[size_t(rows.IndexOfId(102))].Item.Caption, QStringLiteral("renamed"));
  // AddRow appends at the end, so the ids run 100, 102, 999.
  rows.AddRow({{999, QStringLiteral("new"), {}, {}, {}}, {QStringLiteral("new")}});
  EXPECT_EQ(rows.Ids(), (std::vector<int>{100, 102, 999}));
}

}  // namespace
