// Every browse definition's statement runs against a real archive for every selection item and every
// value it offers, with texts that carry apostrophes, on an empty and on a filled archive.

#include "browse_support.h"
#include "browse/value_list.h"

#include "browse/browse_definitions.h"

#include <QSet>

namespace {

// The definition's form class serves as the readable name in parameter printouts and in instance
// names such as "<form class>_filled", so a failure shows which browser it came from.
QString TypeName(TBrowserType type) {
  return BrowserDefinition(type).Info.FormClass;
}

// One instance per browser type and archive state; AllCases pairs every type from AllBrowserTypes
// with both false and true.
struct TStatementCase {
  TBrowserType Type;
  bool Filled;
};

// gtest uses this PrintTo overload to show a parameter in failure messages instead of dumping its
// bytes.
void PrintTo(const TStatementCase& c, std::ostream* out) {
  *out << TypeName(c.Type).toStdString() << (c.Filled ? " filled" : " empty");
}

class EveryStatement : public BrowseTest, public ::testing::WithParamInterface<TStatementCase> {};

// Every selection item is walked. The All item must refresh without throwing and show kAllValue.
// Every other item is tried with each entry of its value list, and each listing must hold no id
// twice. Each item is then tried with a typed text that matches no entry.
TEST_P(EveryStatement, RunsForEveryItemAndValue) {
  if (GetParam().Filled) Fill();
  auto browser = Browser(GetParam().Type);
  browser->Start();
  const int items = int(browser->Data().Items().size());
  // A definition with no items would make the loop below check nothing, so it fails here instead.
  ASSERT_GT(items, 0);
  for (int i = 0; i < items; ++i) {
    browser->SelectItem(i);
    const TSelItem& item = *browser->Item();
    SCOPED_TRACE(item.Caption.toStdString());
    if (item.IsAll()) {
      ASSERT_NO_THROW(browser->Refresh()) << browser->Statement().toStdString();
      EXPECT_EQ(browser->ValueText(), kAllValue);
      // The All item has no entries to walk and no typed text to try, so the rest of the loop body
      // is skipped.
      continue;
    }
    for (int v = 0; v < browser->Values().Count(); ++v) {
      browser->SelectValue(v);
      ASSERT_NO_THROW(browser->Refresh()) << browser->Statement().toStdString();
      const std::vector<int> ids = AllIds(*browser);
      // The set drops duplicates, so its size equals the vector's size only when every listed id
      // appears exactly once; a statement that yields one photo per matching link would fail here.
      EXPECT_EQ(size_t(QSet<int>(ids.begin(), ids.end()).size()), ids.size())
          << "a row listed twice for " << browser->Values().At(v).Text.toStdString();
    }
    // A typed text that is no entry: quotes never break the statement, and it matches nothing.
    browser->SetValueText(QStringLiteral("O'Neil's \"x\" ' OR ''='"));
    ASSERT_NO_THROW(browser->Refresh()) << browser->Statement().toStdString();
    EXPECT_EQ(AllIds(*browser).size(), 0u) << browser->Statement().toStdString();
  }
}

// The result holds two cases per browser type: empty first, then filled.
std::vector<TStatementCase> AllCases() {
  std::vector<TStatementCase> cases;
  for (const TBrowserType type : AllBrowserTypes())
    for (const bool filled : {false, true}) cases.push_back({type, filled});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(
    Browsers, EveryStatement, ::testing::ValuesIn(AllCases()),
    [](const ::testing::TestParamInfo<TStatementCase>& info) {
      return (TypeName(info.param.Type) + (info.param.Filled ? "_filled" : "_empty")).toStdString();
    });

// What each item narrows to, picked by the entry's text as the user sees it.
struct TNarrowCase {
  TBrowserType Type;
  const char* Item;
  const char* Value;
  // The whole vector is compared with EXPECT_EQ, so the order of ids matters as much as which ids
  // are present.
  std::vector<int> Ids;  // in list order
};

class Narrowing : public BrowseTest {};

// Each case picks the item by caption and the entry by its visible text, refreshes, and compares
// the full id list. The expectations follow Fill: for example, keyword O'Brien is linked only to
// photos 100 and 102, and album 50 holds 100, 101 and 105.
TEST_F(Narrowing, EachItemListsItsRows) {
  Fill();
  const TNarrowCase cases[] = {
      {TBrowserType::Fotos, "Year/batch", "2024/001", {100, 101, 102}},
      {TBrowserType::Fotos, "Series", "Summer's end", {100, 101, 102}},
      {TBrowserType::Fotos, "Quality", "Excellent", {105}},
      {TBrowserType::Fotos, "Location", "Prince's Park", {100, 101}},
      {TBrowserType::Fotos, "Keyword", "O'Brien", {100, 102}},
      {TBrowserType::Fotos, "Album", "Tom's album", {105, 100, 101}},  // "2023 / 002 - 001" first
      {TBrowserType::FotoViewer, "Year/Batch", "2023/002", {105}},
      {TBrowserType::FotoViewer, "Location", "Prince's Park", {100, 101}},
      {TBrowserType::FotoViewer, "Keyword", "O'Brien", {100, 102}},
      {TBrowserType::FotoViewer, "Album", "Tom's album", {105, 100, 101}},
      {TBrowserType::Films, "Year", "2024", {20}},
      {TBrowserType::Films, "Series", "Winter", {21}},
      {TBrowserType::Films, "( All )", "( All )", {21, 20}},
      {TBrowserType::Series, "Category", "Rock 'n' roll", {10}},
      {TBrowserType::Series, "Location", "Prince's Park", {10}},
      {TBrowserType::Albums, "Category", "Kids' stuff", {50}},
      {TBrowserType::Websites, "( All )", "( All )", {60}},
      {TBrowserType::Documents, "( All )", "( All )", {70}},
  };
  for (const TNarrowCase& c : cases) {
    SCOPED_TRACE(TypeName(c.Type).toStdString() + " " + c.Item + " " + c.Value);
    auto browser = Browser(c.Type);
    browser->Start();
    // The check passes if SelectItem reports true or an item ends up selected anyway; a false
    // return from SelectItem alone does not fail it.
    ASSERT_TRUE(browser->SelectItem(browser->Data().IndexOf(QString::fromUtf8(c.Item))) || browser->Item() != nullptr);
    // IndexOfText gives a negative index when no entry shows that text; the ASSERT ends the case
    // before SelectValue would get that index.
    const int entry = browser->Values().IndexOfText(QString::fromUtf8(c.Value));
    ASSERT_GE(entry, 0);
    browser->SelectValue(entry);
    browser->Refresh();
    EXPECT_EQ(AllIds(*browser), c.Ids) << browser->Statement().toStdString();
  }
}

// Batch 22 has series -1, and its type and brand are set to 0. Photo 110 in that batch has series
// -1 and quality 0, and photo 111 has quality 99. None of these values names a row, yet the
// browsers must still list these rows, and the count must agree with the listing.
TEST_F(Narrowing, RowsWhoseLookupsAreMissingStillListWithThoseCellsEmpty) {
  // As imports and older versions left them: no series, a quality, type and brand that name no row.
  Fill();
  InsertBatch(22, -1, QStringLiteral("2022"), QStringLiteral("009"));
  Exec("update film set filmtype = 0, filmmerk = 0 where filmid = 22");
  InsertPhoto(110, 22, -1, QStringLiteral("001"), QStringLiteral("Dam"), 0);
  InsertPhoto(111, 20, 10, QStringLiteral("004"), QStringLiteral("Dam"), 99);
  const TNarrowCase cases[] = {
      {TBrowserType::Fotos, "Year/batch", "2022/009", {110}},
      {TBrowserType::Fotos, "Year/batch", "2024/001", {100, 101, 102, 111}},
      {TBrowserType::FotoViewer, "Year/Batch", "2022/009", {110}},
      {TBrowserType::FotoViewer, "Year/Batch", "2024/001", {100, 101, 102, 111}},
      {TBrowserType::Films, "( All )", "( All )", {22, 21, 20}},
      {TBrowserType::Films, "Year", "2022", {22}},
  };
  for (const TNarrowCase& c : cases) {
    SCOPED_TRACE(TypeName(c.Type).toStdString() + " " + c.Item + " " + c.Value);
    auto browser = Browser(c.Type);
    browser->Start();
    browser->SelectItem(browser->Data().IndexOf(QString::fromUtf8(c.Item)));
    const int entry = browser->Values().IndexOfText(QString::fromUtf8(c.Value));
    ASSERT_GE(entry, 0);
    browser->SelectValue(entry);
    browser->Refresh();
    EXPECT_EQ(AllIds(*browser), c.Ids) << browser->Statement().toStdString();
    // ProgressMaximumValue must equal the number of listed rows, so the count statement has to
    // keep the same rows as the listing, including those with lookups that name no row.
    EXPECT_EQ(browser->ProgressMaximumValue(), int(c.Ids.size()));
  }
  // The missing lookups show as empty cells; the rest of the row is there.
  auto photos = Browser(TBrowserType::Fotos);
  photos->Start();
  // For this item OpenOn takes the batch id "22", not its "2022/009" text; the cells are then read
  // by column index: 0 caption, 2 location, 3 series, 4 quality.
  ASSERT_TRUE(photos->OpenOn(QStringLiteral("Year/batch"), QStringLiteral("22")));
  const TBrowseRow& row = photos->Rows().Rows().at(0);
  EXPECT_EQ(row.Texts.value(0), QStringLiteral("2022 / 009 - 001"));
  EXPECT_EQ(row.Texts.value(3), QString());  // series
  EXPECT_EQ(row.Texts.value(4), QString());  // quality
  EXPECT_EQ(row.Texts.value(2), QStringLiteral("Dam"));
}

// The location text holds both " ORDER BY " and " FROM ", the words CountStatement looks for when
// cutting. A count of 1 requires those words inside the quoted value to leave the count statement
// whole.
TEST_F(Narrowing, AValueHoldingStatementWordsIsCountedWhole) {
  Fill();
  const QString odd = QStringLiteral("Gate ORDER BY 1 FROM ");
  Exec(QStringLiteral("update reportage set locatie = %1 where reportageid = 11").arg(QuotedStr(odd)));
  Exec(QStringLiteral("update foto set locatie = %1 where fotoid = 105").arg(QuotedStr(odd)));
  auto photos = Browser(TBrowserType::Fotos);
  photos->Start();
  ASSERT_TRUE(photos->OpenOn(QStringLiteral("Location"), odd));
  EXPECT_EQ(AllIds(*photos), std::vector<int>{105});
  EXPECT_EQ(photos->ProgressMaximumValue(), 1);
}

// OpenOn matches "series" to the Series item despite the case, and takes an id ("10") for the
// photo browser's items but a text for the series browser's Location. It returns true for an id
// with no entry and false for a caption that is no item.
TEST_F(Narrowing, OpenOnAddressesItemsByCaptionAndIds) {
  Fill();
  auto photos = Browser(TBrowserType::Fotos);
  photos->Start();
  ASSERT_TRUE(photos->OpenOn(QStringLiteral("series"), QStringLiteral("10")));
  // The caption combines the definition's plural title, the item's caption and the entry's text.
  EXPECT_EQ(photos->Caption(), QStringLiteral("Photo's by Series: Summer's end"));
  EXPECT_EQ(AllIds(*photos), (std::vector<int>{100, 101, 102}));

  // An id that is no entry selects nothing: the statement matches no row.
  ASSERT_TRUE(photos->OpenOn(QStringLiteral("Album"), QStringLiteral("999")));
  EXPECT_EQ(AllIds(*photos).size(), 0u);
  EXPECT_FALSE(photos->OpenOn(QStringLiteral("Photographer"), QStringLiteral("x")));

  auto series = Browser(TBrowserType::Series);
  series->Start();
  ASSERT_TRUE(series->OpenOn(QStringLiteral("Location"), QStringLiteral("Prince's Park")));
  EXPECT_EQ(AllIds(*series), std::vector<int>{10});
}

// A typed text equal to an entry's text must give the same rows as picking that entry: 100 and
// 101, as in the Location case above.
TEST_F(Narrowing, TypedTextEqualToAnEntryIsThatEntry) {
  Fill();
  auto photos = Browser(TBrowserType::Fotos);
  photos->Start();
  photos->SelectItem(photos->Data().IndexOf(QStringLiteral("Location")));
  photos->SetValueText(QStringLiteral("Prince's Park"));
  photos->Refresh();
  EXPECT_EQ(AllIds(*photos), (std::vector<int>{100, 101}));
}

// Batch 22 adds 2024/002 so that two batches share a year. The value list is loaded straight from
// the definition's Year/Batch item, and the reverse flag given to BrowserDefinition must turn the
// order newest first.
TEST_F(Narrowing, TheViewersBatchesAreNewestFirstWhenReversed) {
  Fill();
  InsertBatch(22, 10, QStringLiteral("2024"), QStringLiteral("002"));
  for (const bool reverse : {false, true}) {
    SCOPED_TRACE(reverse);
    const TBrowserDefinition viewer = BrowserDefinition(TBrowserType::FotoViewer, reverse);
    TValueList list;
    list.Load(fDm.Database(), *viewer.Data->Item(QStringLiteral("Year/Batch")), false);
    QStringList texts;
    for (const TBrowseValue& value : list.Values()) texts << value.Text;
    QStringList expected = {"2023/002", "2024/001", "2024/002"};
    if (reverse) std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(texts, expected);
  }
}

// ShowStatement runs the given statement in place of the selection and shows the given caption,
// with ItemIndex -1. Under the Fotos order clause, 105 is listed before 102.
TEST_F(Narrowing, ShowStatementReplacesTheSelection) {
  Fill();
  auto photos = Browser(TBrowserType::Fotos);
  photos->Start();
  photos->ShowStatement(photos->Data().BaseSelect + photos->Data().JoinClause +
                            QStringLiteral(" AND foto.fotoid > 101 ") + photos->Data().OrderClause,
                        QStringLiteral("Search results"));
  EXPECT_EQ(photos->Caption(), QStringLiteral("Search results"));
  EXPECT_EQ(photos->ItemIndex(), -1);
  EXPECT_EQ(AllIds(*photos), (std::vector<int>{105, 102}));
  // Picking an item again leaves the search behind.
  photos->SelectItem(0);
  EXPECT_TRUE(photos->ExplicitStatement().isEmpty());
}

// A date item's value list holds days; the bounds come from the day, never from a reading of its text.
TEST_F(Narrowing, DateValuesNarrowToTheirOwnDay) {
  Exec(QStringLiteral("insert into klant (klantid, naam) values (1, 'Ann')"));
  Exec(
      QStringLiteral("insert into printorder (orderid, formaat, datum, omschrijving) values "
                     "(1, '10x15', '2024.03.05 09:00:00', 'March')"));
  Exec(
      QStringLiteral("insert into printorder (orderid, formaat, datum, omschrijving) values "
                     "(2, '10x15', '2024.05.03 18:30:00', 'May')"));
  Exec(QStringLiteral("insert into klantorder (klantorderid, orderid, klantid) values (1, 1, 1)"));
  Exec(QStringLiteral("insert into klantorder (klantorderid, orderid, klantid) values (2, 2, 1)"));

  TBrowserDefinition orders{{QStringLiteral("TfrmTestOrders"),
                             QStringLiteral("TPrintOrder"),
                             QStringLiteral("PrintOrders"),
                             QStringLiteral("PrintOrder"),
                             QStringLiteral("Records"),
                             {},
                             true},
                            std::make_unique<TGridBrowseData>()};
  orders.Data->BaseSelect = QStringLiteral(
      "SELECT DISTINCT Printorder.DATUM, Printorder.FORMAAT, Printorder.GLANZEND, Printorder.OMSCHRIJVING as "
      "caption, Printorder.ORDERID as id FROM PRINTORDER Printorder, KLANTORDER Klantorder ");
  orders.Data->JoinClause = QStringLiteral(" WHERE  (Klantorder.ORDERID = Printorder.ORDERID)");
  orders.Data->OrderClause = QStringLiteral(" ORDER BY Printorder.datum");
  orders.Data->AddItem({QStringLiteral("Date"),
                        QStringLiteral("SELECT DISTINCT printorder.datum,printorder.datum as datum2 FROM printorder "
                                       "ORDER BY datum desc"),
                        false, QStringLiteral(" AND Printorder.datum between '%s 00:00:00' and '%s 23:59:59'")});
  orders.Data->AddColumn(QStringLiteral("Date"), QStringLiteral("datum"));
  // The definition is moved into the controller, so orders must not be used after this line.
  TBrowseController browser(fDm.Database(), std::move(orders), fSettings.get());
  browser.Start();
  ASSERT_EQ(browser.Values().Count(), 3);  // "( All )", then the days newest first
  EXPECT_EQ(browser.Values().At(1).Text, QStringLiteral("03-05-2024"));
  EXPECT_EQ(browser.Values().At(2).Text, QStringLiteral("05-03-2024"));
  browser.SelectValue(2);
  browser.Refresh();
  EXPECT_EQ(AllIds(browser), std::vector<int>{1});
  // A typed day in the form the list shows is that day too.
  browser.SetValueText(QStringLiteral("03-05-2024"));
  browser.Refresh();
  EXPECT_EQ(AllIds(browser), std::vector<int>{2});
}

}  // namespace
