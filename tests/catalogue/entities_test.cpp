// The small catalogue entities on a real archive: every field reaches its
// column and comes back, display texts, list rows, and rows that are not there.

#include "catalogue_support.h"

#include "catalogue/categorie.h"
#include "catalogue/copy.h"
#include "catalogue/document.h"
#include "catalogue/film.h"
#include "catalogue/keyword.h"
#include "catalogue/reportage.h"
#include "catalogue/website.h"

namespace {

using TState = TPersObj::TState;

// Fixture over CatalogueTest; the helpers used unqualified below (AddCategory, AddSeries, Value,
// fShown) come from it or its support header.
class EntitiesTest : public CatalogueTest {};

// Saves a new object, changes it, saves again, and answers it read back by id.
template <class T, class Fill>
std::unique_ptr<T> SavedAndReloaded(Fill fill) {
  // CreateNew hands out an id above zero before any field is set, which is the id the reload uses
  // later.
  auto object = TPersObj::CreateNew<T>();
  EXPECT_GT(object->Id(), 0);
  fill(*object);
  // A successful Save must leave the object Clean, with no unsaved changes recorded.
  EXPECT_TRUE(object->Save());
  EXPECT_EQ(object->State(), TState::Clean);
  // Loading afresh by id, rather than returning the filled object, makes every assertion check
  // what the archive actually stored.
  return TPersObj::CreateLoaded<T>(object->Id());
}

TEST_F(EntitiesTest, BatchFieldsRoundTripAndTheMonthIsTwoDigits) {
  const QDateTime date(QDate(2009, 3, 14), QTime(10, 30));
  auto film = SavedAndReloaded<TFilm>([&](TFilm& f) {
    f.SetFilmType(1);
    f.SetBrand(5);
    f.SetReportageId(77);
    f.SetYear(QStringLiteral("2009"));
    f.SetMonth(QStringLiteral("3"));
    f.SetDescription(QStringLiteral("Harbour at dawn"));
    f.SetFileDirectory(QStringLiteral("/media/anna/FOTO_07/2009_012"));
    f.SetNumber(QStringLiteral("012"));
    f.SetDate(date);
    f.SetIso(QStringLiteral("400"));
  });
  EXPECT_EQ(film->FilmType(), 1);
  EXPECT_EQ(film->Brand(), 5);
  EXPECT_EQ(film->ReportageId(), 77);
  EXPECT_EQ(film->Year(), QStringLiteral("2009"));
  // The month was set as "3" and must come back padded to two digits.
  EXPECT_EQ(film->Month(), QStringLiteral("03"));
  EXPECT_EQ(film->Description(), QStringLiteral("Harbour at dawn"));
  EXPECT_EQ(film->FileDirectory(), QStringLiteral("/media/anna/FOTO_07/2009_012"));
  EXPECT_EQ(film->Number(), QStringLiteral("012"));
  EXPECT_EQ(film->Date(), date);
  EXPECT_EQ(film->Iso(), QStringLiteral("400"));
  // DisplayText is the year, " /  " with two spaces, then the number; the list row adds the
  // description and the ISO text.
  EXPECT_EQ(film->DisplayText(), QStringLiteral("2009 /  012"));
  EXPECT_EQ(film->ListItemTexts(), QStringList({"2009 /  012", "Harbour at dawn", "400"}));
  // fShown collects messages shown to the user during the test; it must stay empty, and on failure
  // its lines are printed.
  EXPECT_TRUE(fShown.isEmpty()) << fShown.join('\n').toStdString();
}

// SetMonth trims spaces and left-pads to two digits, so " 7 " is stored as "07" and an empty month
// as "00".
TEST_F(EntitiesTest, MonthSetterFormatsItsNumber) {
  const struct {
    const char* Given;
    const char* Stored;
  } cases[] = {{"3", "03"}, {"03", "03"}, {"12", "12"}, {" 7 ", "07"}, {"", "00"}};
  // One film serves all cases because each case overwrites the month before reading it.
  TFilm film;
  for (const auto& c : cases) {
    film.SetMonth(QString::fromUtf8(c.Given));
    EXPECT_EQ(film.Month(), QString::fromUtf8(c.Stored)) << c.Given;
  }
}

TEST_F(EntitiesTest, SeriesFieldsRoundTripAndANewSeriesRunsFromTodayUntilToday) {
  // A new series defaults both ends of its period to the start of the current day.
  const QDateTime today = QDate::currentDate().startOfDay();
  auto fresh = TPersObj::CreateNew<TReportage>();
  EXPECT_EQ(fresh->PeriodFrom(), today);
  EXPECT_EQ(fresh->PeriodUntil(), today);

  const QDateTime from(QDate(2008, 6, 1), QTime());
  const QDateTime until(QDate(2008, 6, 30), QTime());
  auto series = SavedAndReloaded<TReportage>([&](TReportage& s) {
    s.SetCategory(4);
    s.SetName(QStringLiteral("Summer in O'Neill's garden"));
    s.SetLocation(QStringLiteral("Galway"));
    s.SetPeriodFrom(from);
    s.SetPeriodUntil(until);
    s.SetFlickrKey(QStringLiteral("7215"));
    s.SetFlickrUser(QStringLiteral("anna"));
  });
  EXPECT_EQ(series->Category(), 4);
  EXPECT_EQ(series->Name(), QStringLiteral("Summer in O'Neill's garden"));
  EXPECT_EQ(series->Location(), QStringLiteral("Galway"));
  EXPECT_EQ(series->PeriodFrom(), from);
  EXPECT_EQ(series->PeriodUntil(), until);
  EXPECT_EQ(series->FlickrKey(), QStringLiteral("7215"));
  EXPECT_EQ(series->FlickrUser(), QStringLiteral("anna"));
  // A series displays its name, and its list row has four texts with the location second.
  EXPECT_EQ(series->DisplayText(), series->Name());
  EXPECT_EQ(series->ListItemTexts().size(), 4);
  EXPECT_EQ(series->ListItemTexts()[1], QStringLiteral("Galway"));
}

TEST_F(EntitiesTest, SmallEntitiesRoundTrip) {
  auto category = SavedAndReloaded<TCategorie>([](TCategorie& c) { c.SetName(QStringLiteral("Travel")); });
  EXPECT_EQ(category->Name(), QStringLiteral("Travel"));
  EXPECT_EQ(category->DisplayText(), QStringLiteral("Travel"));

  auto keyword = SavedAndReloaded<TKeyword>([](TKeyword& k) { k.SetKeyword(QStringLiteral("it's foggy")); });
  EXPECT_EQ(keyword->Keyword(), QStringLiteral("it's foggy"));

  auto copy = SavedAndReloaded<TCopy>([](TCopy& c) {
    c.SetDescription(QStringLiteral("copy of /foto/a.jpg"));
    c.SetDiskLabel(QStringLiteral("FOTO_07"));
    c.SetFileName(QStringLiteral("/foto/a copy(1).jpg"));
    c.SetFotoId(12);
  });
  EXPECT_EQ(copy->Description(), QStringLiteral("copy of /foto/a.jpg"));
  EXPECT_EQ(copy->DiskLabel(), QStringLiteral("FOTO_07"));
  EXPECT_EQ(copy->FotoId(), 12);
  // A copy's list row is file name, description, then disk label; the foto id is stored but not
  // shown there.
  EXPECT_EQ(copy->ListItemTexts(), QStringList({"/foto/a copy(1).jpg", "copy of /foto/a.jpg", "FOTO_07"}));

  auto document = SavedAndReloaded<TDocument>([](TDocument& d) {
    d.SetName(QStringLiteral("Contract"));
    d.SetLink(QStringLiteral("/docs/contract.pdf"));
  });
  EXPECT_EQ(document->ListItemTexts(), QStringList({"Contract", "/docs/contract.pdf"}));
}

TEST_F(EntitiesTest, WebsiteRoundTripsItsPassiveFlagAndAnswersItsWebRoot) {
  // Both flag values are tried so that a default of either value cannot pass by chance.
  for (bool passive : {true, false}) {
    auto site = SavedAndReloaded<TWebsite>([&](TWebsite& w) {
      w.SetName(QStringLiteral("Portfolio"));
      w.SetFtpHost(QStringLiteral("ftp.example.org"));
      w.SetHtmlDir(QStringLiteral("public_html"));
      w.SetUserId(QStringLiteral("anna"));
      w.SetPassword(QStringLiteral("s3cret"));
      w.SetPassiveFtp(passive);
    });
    EXPECT_EQ(site->PassiveFtp(), passive);
    // The raw column is read with a query to check that the flag is stored as the letter T or F.
    EXPECT_EQ(Value(QStringLiteral("select passiveftp from website where websiteid = %1").arg(site->Id())).toString(),
              passive ? QStringLiteral("T") : QStringLiteral("F"));
    EXPECT_EQ(site->FtpHost(), QStringLiteral("ftp.example.org"));
    EXPECT_EQ(site->UserId(), QStringLiteral("anna"));
    EXPECT_EQ(site->Password(), QStringLiteral("s3cret"));
    // WebRoot appends a separator to the HTML folder; a blank folder gives an empty root.
    EXPECT_EQ(site->WebRoot(), QStringLiteral("public_html/"));
  }
  // An unsaved, default-constructed website is enough for WebRoot, which needs no archive row.
  TWebsite blank;
  blank.SetHtmlDir(QStringLiteral("  "));
  EXPECT_EQ(blank.WebRoot(), QString());
}

// Loading an id with no row is not an error: the object comes back with id 0, state Clean, empty
// fields and no message shown.
TEST_F(EntitiesTest, IdsThatNameNoRowGiveEmptyCleanObjects) {
  auto film = TPersObj::CreateLoaded<TFilm>(4711);
  auto series = TPersObj::CreateLoaded<TReportage>(4711);
  auto category = TPersObj::CreateLoaded<TCategorie>(4711);
  // The three types are checked through their common TPersObj interface.
  for (const TPersObj* object : {static_cast<TPersObj*>(film.get()), static_cast<TPersObj*>(series.get()),
                                 static_cast<TPersObj*>(category.get())}) {
    EXPECT_EQ(object->Id(), 0);
    EXPECT_EQ(object->State(), TState::Clean);
  }
  EXPECT_EQ(film->Year(), QString());
  EXPECT_FALSE(series->PeriodFrom().isValid());
  EXPECT_TRUE(fShown.isEmpty()) << fShown.join('\n').toStdString();
}

TEST_F(EntitiesTest, TreeNodesCarryTheirObjects) {
  AddCategory(1, QStringLiteral("Travel"));
  AddSeries(10, 1, QStringLiteral("Ireland"));
  AddSeries(11, 1, QStringLiteral("Norway"));
  auto category = TPersObj::CreateLoaded<TCategorie>(1);
  // The collection holds the series linked to the category through the categorie column; both
  // series added above belong to category 1.
  TPOCollectionOf<TReportage> series(category.get(), QStringLiteral("categorie"));
  TTreeNode root;
  // FillTree adds one child node per series, carrying the object and its display text.
  series.FillTree(root);
  ASSERT_EQ(root.Children.size(), 2u);
  QStringList texts;
  for (const TTreeNode& node : root.Children) {
    texts << node.Text;
    EXPECT_EQ(node.Text, node.Object->DisplayText());
  }
  // Sorted before comparing, so the test does not depend on the order FillTree produces.
  texts.sort();
  EXPECT_EQ(texts, QStringList({"Ireland", "Norway"}));
}

}  // namespace
