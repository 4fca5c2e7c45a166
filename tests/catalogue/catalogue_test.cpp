// The catalogue context on a real archive: its data modules in their order,
// the archive-wide collections it keeps while an archive is open, and the
// global keywords' find-or-create rules.

#include "catalogue_support.h"

#include "catalogue/dm_foto.h"
#include "catalogue/foto.h"
#include "catalogue/keyword.h"
#include "common/log.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Shortcut to the catalogue's archive-wide keyword collection.
class CatalogueContextTest : public CatalogueTest {
 protected:
  TGlobalKeywords& Keywords() { return Catalogue().GlobalKeywords(); }
};

// A plain TEST without the fixture: no archive is opened, and the order is read from the log the
// modules write.
TEST(CatalogueModules, AreCreatedInTheirFixedOrderAndGoneInReverse) {
  QTemporaryDir logDir;
  // Appending mode into a throwaway folder, so Lines() returns exactly what the modules logged
  // during this test.
  TLog::Instance().Init(TLog::Mode::Appending, logDir.path());
  {
    // The inner scope makes the catalogue's destruction happen before the checks. While alive it
    // is the registered instance; after it goes, Instance() is null again.
    TdmMain main;
    TCatalogue catalogue(main);
    EXPECT_EQ(TCatalogue::Instance(), &catalogue);
  }
  EXPECT_EQ(TCatalogue::Instance(), nullptr);
  QStringList created, destroyed;
  // Matches entries such as "| dmFoto.Create    | ... | ready". Group 1 is the module name and
  // group 2 says whether it was created or destroyed.
  const QRegularExpression entry(QStringLiteral(R"(\| (dm\w+)\.(Create|Destroy)\s+\|.*\| ready$)"));
  for (const QString& line : TLog::Instance().Lines()) {
    const QRegularExpressionMatch m = entry.match(line);
    // dmMain is the session module, not one of the catalogue's, so it is left out of both lists.
    if (m.hasMatch() && m.captured(1) != QLatin1String("dmMain"))
      (m.captured(2) == QLatin1String("Create") ? created : destroyed) << m.captured(1);
  }
  TLog::Instance().Finalize();
  EXPECT_EQ(created,
            QStringList({"dmFoto", "dmFilm", "dmReportage", "dmAlbum", "dmKwaliteit", "dmLocaties", "dmDocument"}));
  // Destruction is expected in exactly the reverse of the creation order.
  QStringList reversed(created.rbegin(), created.rend());
  reversed.removeAll(QStringLiteral("dmAlbum"));  // the album module logs no destruction of its own
  destroyed.removeAll(QStringLiteral("dmAlbum"));
  EXPECT_EQ(destroyed, reversed);
}

// Ids 1 and 2 stay below the counters, so the keyword FindOrCreate makes gets a fresh id.
TEST_F(CatalogueContextTest, FindOrCreateMatchesTrimmedTextIgnoringCase) {
  AddKeyword(1, QStringLiteral("Harbour"));
  AddKeyword(2, QStringLiteral("fog"));
  QList<TKeyword*> reported;
  // The callback is fired for each keyword FindOrCreate creates, not for those it finds.
  Keywords().SetChangeCallback([&](TKeyword* created) { reported << created; });

  const struct {
    const char* Text;
    int ExistingId;  // 0: none; -1: a new keyword
  } cases[] = {
      {"harbour", 1}, {"  HARBOUR \t", 1}, {"Fog", 2}, {"", 0}, {"   ", 0}, {"Sea spray", -1}, {"sea SPRAY ", -1},
  };
  TKeyword* created = nullptr;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    TKeyword* keyword = Keywords().FindOrCreate(QString::fromUtf8(c.Text));
    if (c.ExistingId == 0) {
      EXPECT_EQ(keyword, nullptr);
    } else if (c.ExistingId > 0) {
      ASSERT_NE(keyword, nullptr);
      EXPECT_EQ(keyword->Id(), c.ExistingId);
    } else {
      ASSERT_NE(keyword, nullptr);
      // The first new-keyword case records the object; the second must return the very same
      // pointer.
      if (!created) created = keyword;
      EXPECT_EQ(keyword, created);  // created once, found afterwards
      EXPECT_EQ(keyword->Keyword(), QStringLiteral("Sea spray"));
      EXPECT_TRUE(keyword->IsNew());
    }
  }
  // One report only: the second spelling found the unsaved keyword instead of creating another.
  EXPECT_EQ(reported, QList<TKeyword*>({created}));
  // New keywords live in memory only, so the table still holds just the two rows written by SQL.
  EXPECT_EQ(Count("select count(*) from keywords"), 2);  // nothing written yet

  QStringList sorted;
  // SortedList ignores case: "fog" sorts before "Harbour", and each entry's text equals the
  // keyword's DisplayText.
  for (const auto& [text, keyword] : Keywords().SortedList()) {
    sorted << text;
    EXPECT_EQ(keyword->DisplayText(), text);
  }
  EXPECT_EQ(sorted, QStringList({"fog", "Harbour", "Sea spray"}));
}

// Both new objects exist only in memory until the archive closes, as the count of 0 checks.
TEST_F(CatalogueContextTest, CollectionsAreSavedWhenTheArchiveCloses) {
  Keywords().FindOrCreate(QStringLiteral("made while open"));
  auto document = TPersObj::CreateNew<TDocument>();
  document->SetName(QStringLiteral("notes"));
  Catalogue().Documents().AddNew(std::move(document));
  EXPECT_EQ(Count("select count(*) from keywords"), 0);

  // Disconnecting saves the collections; reopening reads them back through the same archive
  // location SetUp captured.
  fDm.Disconnect();
  ASSERT_TRUE(fDm.OpenCurrentArchive());
  EXPECT_EQ(Value("select keyword from keywords").toString(), QStringLiteral("made while open"));
  EXPECT_EQ(Value("select name from document").toString(), QStringLiteral("notes"));
  EXPECT_EQ(Catalogue().GlobalKeywords().GetEnumerator().Count(), 1);  // a fresh collection, loaded anew
}

// A row written by SQL after opening stays invisible to the locations list until the archive is
// opened again.
TEST_F(CatalogueContextTest, OpeningAnArchiveLoadsItsLocations) {
  Exec("insert into location values ('Galway')");
  EXPECT_FALSE(Catalogue().Foto().Locations().Contains(QStringLiteral("Galway")));
  fDm.Disconnect();
  ASSERT_TRUE(fDm.OpenCurrentArchive());
  EXPECT_EQ(Catalogue().Foto().Locations().Names(), QStringList({"Galway"}));
}

TEST_F(CatalogueContextTest, PhotosLinkToTheCatalogueKeywords) {
  AddKeyword(1, QStringLiteral("sea"));
  AddPhoto(10, 1, QStringLiteral("001"));
  LinkKeyword(10, 1);
  // Loaded after the rows exist, so the photo's keyword links resolve against the archive-wide
  // list.
  auto photo = TPersObj::CreateLoaded<TFoto>(10);
  EXPECT_EQ(photo->KeywordLinks().Master(), &Keywords());
  TEnumerator links = photo->Keywords();
  EXPECT_EQ(links.Next(), Keywords().FindById(1));  // the very object of the archive-wide list
}

// A keyword longer than the archive keeps is known by its kept form: tagging twice makes one
// keyword, and untagging with the long text finds it.
TEST_F(CatalogueContextTest, ALongKeywordIsKeptOnceAndCanBeRemoved) {
  AddPhoto(10, 1, QStringLiteral("001"));
  // kMaxLength + 50 characters, so the archive can keep only the first kMaxLength of them.
  const QString longWord = QString(TKeyword::kMaxLength + 50, u'k');
  // Each round loads the photo afresh. The second round's AddKeyword must find the truncated
  // keyword saved in the first round, or a second keyword row would appear.
  for (int round = 0; round < 2; ++round) {
    auto photo = TPersObj::CreateLoaded<TFoto>(10);
    photo->AddKeyword(longWord);
    ASSERT_TRUE(photo->Save());
  }
  EXPECT_EQ(Count(QStringLiteral("select count(*) from keywords")), 1);
  EXPECT_EQ(Count(QStringLiteral("select count(*) from kw_assoc where parentid = 10")), 1);
  EXPECT_EQ(Value(QStringLiteral("select keyword from keywords")).toString().size(), TKeyword::kMaxLength);

  auto photo = TPersObj::CreateLoaded<TFoto>(10);
  // The full long text still identifies the stored, truncated keyword.
  photo->RemoveKeyword(longWord);
  ASSERT_TRUE(photo->Save());
  EXPECT_EQ(Count(QStringLiteral("select count(*) from kw_assoc where parentid = 10")), 0);
}

}  // namespace
