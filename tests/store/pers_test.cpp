// The persistent object framework on real archive files through the embedded
// engine: object states and writes, collections, associations, ids,
// transactions and the two ways of loading a collection.

#include "archive_fixture.h"
#include "pers_entities.h"

#include "store/transaction_scope.h"

namespace {

using TState = TPersObj::TState;

// A new archive on the embedded engine for each test, connected through fDm. Messages go to
// fShown, and each conflict question bumps fQuestions and is answered with fAnswer. TearDown
// clears both handlers because the lambdas capture this fixture.
class PersTest : public ArchiveTest {
 protected:
  void SetUp() override {
    ArchiveTest::SetUp();
    ConnectTo(fDm, NewArchive());
    TPersistence::SetMessageHandler([this](const QString& text) { fShown << text; });
    TPersistence::SetConflictHandler([this] {
      ++fQuestions;
      return fAnswer;
    });
  }
  void TearDown() override {
    TPersistence::SetMessageHandler({});
    TPersistence::SetConflictHandler({});
  }

  // Exec runs SQL on fDm, Value reads one scalar and Count reads it as an int.
  void Exec(const QString& sql) { fDm.ExecSQL(sql); }
  QVariant Value(const QString& sql) { return Scalar(fDm, sql); }
  int Count(const QString& sql) { return Value(sql).toInt(); }

  TdmMain fDm;
  QStringList fShown;
  int fQuestions = 0;
  bool fAnswer = true;
};

// ---------------------------------------------------------------------------
// Object states

std::unique_ptr<TPersObj> KeywordIn(TState state) {
  // Clean comes from creating the object from an empty row, and New from plain construction.
  // Modified and Deleted are then reached from Clean.
  std::unique_ptr<TPersObj> k =
      state == TState::New ? std::make_unique<TTestKeyword>() : TTestKeyword::StaticClass().CreateFromRow(TRowData());
  if (state == TState::Modified) k->MarkModified();
  if (state == TState::Deleted) k->MarkDeleted();
  EXPECT_EQ(k->State(), state);
  return k;
}

// MarkModified leaves New and Deleted as they are, MarkDeleted works from both New and Clean, and
// Undelete returns true only from Deleted, landing in Modified.
TEST(PersObjStates, Transitions) {
  enum TOp { MarkModified, MarkDeleted, Undelete };
  struct {
    TState From;
    TOp Op;
    TState To;
    bool Answer;  // of Undelete
  } const cases[] = {
      {TState::New, MarkModified, TState::New, false},
      {TState::Clean, MarkModified, TState::Modified, false},
      {TState::Modified, MarkModified, TState::Modified, false},
      {TState::Deleted, MarkModified, TState::Deleted, false},
      {TState::New, MarkDeleted, TState::Deleted, false},
      {TState::Clean, MarkDeleted, TState::Deleted, false},
      {TState::Deleted, Undelete, TState::Modified, true},
      {TState::Clean, Undelete, TState::Clean, false},
      {TState::New, Undelete, TState::New, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << int(c.From) << " op " << int(c.Op));
    auto k = KeywordIn(c.From);
    bool answer = false;
    switch (c.Op) {
      case MarkModified:
        k->MarkModified();
        break;
      case MarkDeleted:
        k->MarkDeleted();
        break;
      case Undelete:
        answer = k->Undelete();
        break;
    }
    EXPECT_EQ(k->State(), c.To);
    EXPECT_EQ(answer, c.Answer);
    // IsDeleted and IsNew must agree with State in every case.
    EXPECT_EQ(k->IsDeleted(), c.To == TState::Deleted);
    EXPECT_EQ(k->IsNew(), c.To == TState::New);
  }
}

TEST(PersObjStates, EmptyObjectAndSetters) {
  TTestKeyword k;
  // An object that has not been given an id holds -1 and counts as New.
  EXPECT_EQ(k.Id(), -1);
  EXPECT_TRUE(k.IsNew());
  EXPECT_EQ(k.TableName(), QStringLiteral("keywords"));
  EXPECT_EQ(k.KeyFieldName(), QStringLiteral("keywordid"));
  // The base class has no table and a key field named id; the QUILL_PERSISTENT line in each entity
  // supplies its own.
  EXPECT_EQ(TPersObj::StaticClass().TableName, QString());
  EXPECT_EQ(TPersObj::StaticClass().KeyFieldName, QStringLiteral("id"));

  auto clean = KeywordIn(TState::Clean);
  static_cast<TTestKeyword&>(*clean).SetKeyword(QStringLiteral("dune"));
  // A setter on a Clean object marks it Modified.
  EXPECT_EQ(clean->State(), TState::Modified);
}

// ---------------------------------------------------------------------------
// Saving single objects

TEST_F(PersTest, NewObjectSavedTwiceIsInsertedOnceThenUpdated) {
  // CreateNew takes an id from the counter at once, yet the object stays New until its first Save
  // inserts it.
  auto k = TPersObj::CreateNew<TTestKeyword>();
  ASSERT_GT(k->Id(), 0);
  k->SetKeyword(QStringLiteral("harbour"));
  EXPECT_TRUE(k->IsNew());
  ASSERT_TRUE(k->Save());
  EXPECT_EQ(k->State(), TState::Clean);

  k->SetKeyword(QStringLiteral("harbour at night"));
  EXPECT_EQ(k->State(), TState::Modified);
  ASSERT_TRUE(k->Save());
  EXPECT_EQ(k->State(), TState::Clean);

  const QString where = QStringLiteral(" from keywords where keywordid = %1").arg(k->Id());
  EXPECT_EQ(Count("select count(*)" + where), 1);
  EXPECT_EQ(Value("select keyword" + where).toString(), QStringLiteral("harbour at night"));
  EXPECT_EQ(fQuestions, 0);  // our own first save is no conflict
  EXPECT_TRUE(fShown.isEmpty()) << fShown.join('\n').toStdString();

  auto again = TPersObj::CreateLoaded<TTestKeyword>(k->Id());
  EXPECT_EQ(again->State(), TState::Clean);
  EXPECT_EQ(again->Keyword(), QStringLiteral("harbour at night"));
  // The save sets a change stamp, and the reload gives it back unchanged.
  EXPECT_EQ(again->DateTime(), k->DateTime());
  EXPECT_TRUE(again->DateTime().isValid());
}

// Plainly constructed objects start at id -1; the first Save takes an id, a different one for each
// object.
TEST_F(PersTest, ObjectsMadeWithoutAnIdTakeOneWhenFirstSaved) {
  TTestKeyword first, second;
  first.SetKeyword(QStringLiteral("dune"));
  second.SetKeyword(QStringLiteral("surf"));
  ASSERT_TRUE(first.Save());
  ASSERT_TRUE(second.Save());
  EXPECT_GT(first.Id(), 0);
  EXPECT_GT(second.Id(), 0);
  EXPECT_NE(first.Id(), second.Id());
  EXPECT_EQ(Count(QStringLiteral("select count(*) from keywords where keyword in ('dune', 'surf')")), 2);
  EXPECT_TRUE(fShown.isEmpty()) << fShown.join('\n').toStdString();
}

TEST_F(PersTest, LoadingAnIdWithoutRowGivesAnEmptyCleanObject) {
  // There is no row for 4711, so the object is Clean with id 0, an empty keyword and an invalid
  // stamp.
  auto k = TPersObj::CreateLoaded<TTestKeyword>(4711);
  EXPECT_EQ(k->State(), TState::Clean);
  EXPECT_EQ(k->Id(), 0);
  EXPECT_EQ(k->Keyword(), QString());
  EXPECT_FALSE(k->DateTime().isValid());
  EXPECT_TRUE(k->Save());  // nothing to write
  EXPECT_EQ(Count("select count(*) from keywords"), 0);
}

TEST_F(PersTest, DeletedObjectLosesItsRowAndStaysDeleted) {
  Exec("insert into keywords (keywordid, keyword) values (5, 'fog')");
  auto k = TPersObj::CreateLoaded<TTestKeyword>(5);
  k->MarkDeleted();
  ASSERT_TRUE(k->Save());
  EXPECT_TRUE(k->IsDeleted());
  // After the delete is saved, the object stays Deleted rather than becoming New or Clean.
  EXPECT_EQ(Count("select count(*) from keywords where keywordid = 5"), 0);

  // Undeleted again, it is written back as a row of its own.
  EXPECT_TRUE(k->Undelete());
  // Undelete followed by Save inserts the row again under id 5 with its old keyword.
  ASSERT_TRUE(k->Save());
  EXPECT_EQ(Value("select keyword from keywords where keywordid = 5").toString(), QStringLiteral("fog"));
  EXPECT_TRUE(fShown.isEmpty()) << fShown.join('\n').toStdString();
}

TEST_F(PersTest, InsertNotPostedKeepsTheObjectNew) {
  auto k = TPersObj::CreateNew<TTestKeyword>();
  k->SetKeyword(QStringLiteral("mine"));
  // A row with the same id is inserted behind the object, so its insert hits the primary key.
  Exec(QStringLiteral("insert into keywords (keywordid, keyword) values (%1, 'in the way')").arg(k->Id()));

  // The failed save reports two messages: the engine's error in parentheses after the table name,
  // then a general not-posted line.
  EXPECT_FALSE(k->Save());
  EXPECT_TRUE(k->IsNew());
  ASSERT_EQ(fShown.size(), 2) << fShown.join('\n').toStdString();
  EXPECT_TRUE(fShown[0].startsWith(QStringLiteral("Error while inserting a record in keywords\n(")))
      << fShown[0].toStdString();
  EXPECT_TRUE(fShown[0].contains(QStringLiteral("PK_KEYWORDS"))) << fShown[0].toStdString();
  EXPECT_TRUE(fShown[0].endsWith(QLatin1Char(')')));
  EXPECT_EQ(fShown[1], QStringLiteral("Updates not posted to Db"));

  // Still new, so the next save tries the insert again.
  Exec(QStringLiteral("delete from keywords where keywordid = %1").arg(k->Id()));
  // With the clashing row gone, the same object inserts and becomes Clean.
  ASSERT_TRUE(k->Save());
  EXPECT_EQ(k->State(), TState::Clean);
  EXPECT_EQ(Value(QStringLiteral("select keyword from keywords where keywordid = %1").arg(k->Id())).toString(),
            QStringLiteral("mine"));

  // A collection keeps such an object among its added ones until it is written.
  TPOCollectionOf<TTestKeyword> keywords;
  // The same clash inside a collection: the failed Save leaves the object counted as added and
  // still New.
  TTestKeyword* added = keywords.AddNew(TPersObj::CreateNew<TTestKeyword>());
  Exec(QStringLiteral("insert into keywords (keywordid) values (%1)").arg(added->Id()));
  EXPECT_FALSE(keywords.Save());
  EXPECT_EQ(keywords.AddedCount(), 1);
  EXPECT_TRUE(added->IsNew());
}

TEST_F(PersTest, ChangeStampConflictAsksAndCancelKeepsTheOtherValues) {
  struct {
    const char* Name;
    const char* LoadedStamp;  // the row's stamp when we read it
    bool Answer;
    bool Saved;
    const char* Stored;
  } const cases[] = {
      {"OK writes ours", "'2001-01-01 10:00:00'", true, true, "mine"},
      {"Cancel keeps theirs", "'2001-01-01 10:00:00'", false, false, "theirs"},
      {"unstamped row stamped by the other", "null", false, false, "theirs"},
  };
  // Ids start at 101 and rise with each case, so every case has its own row.
  int id = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ++id;
    // The row is read with this stamp, then changed by an update that sets a different stamp, so
    // the loaded stamp no longer matches. In the third case the loaded stamp is null, and that
    // also counts as a conflict.
    Exec(QStringLiteral("insert into keywords (keywordid, keyword, fDateTime) values (%1, 'old', %2)")
             .arg(id)
             .arg(QLatin1String(c.LoadedStamp)));
    auto k = TPersObj::CreateLoaded<TTestKeyword>(id);
    Exec(QStringLiteral("update keywords set keyword = 'theirs', fDateTime = '2002-01-01 10:00:00' "
                        "where keywordid = %1")
             .arg(id));
    k->SetKeyword(QStringLiteral("mine"));
    fQuestions = 0;
    fAnswer = c.Answer;
    EXPECT_EQ(k->Save(), c.Saved);
    // Each case asks exactly once.
    EXPECT_EQ(fQuestions, 1);
    EXPECT_EQ(k->State(), TState::Clean);  // the user's choice settles it either way
    EXPECT_EQ(Value(QStringLiteral("select keyword from keywords where keywordid = %1").arg(id)).toString(),
              QLatin1String(c.Stored));
  }
  EXPECT_TRUE(fShown.isEmpty()) << fShown.join('\n').toStdString();
}

TEST_F(PersTest, TextLongerThanItsColumnIsCut) {
  // KEYWORDS.keyword holds 100 characters, REPORTAGE.omschrijving 100 as well.
  const QString camera = QString::fromUtf8("\xF0\x9F\x93\xB7");               // one character, two UTF-16 units
  const QString text = (QString::fromUtf8("Zürich ") + camera).repeated(30);  // 240 characters
  QString first100;
  // Builds the expected cut by counting a surrogate pair as one character. Each 8-character piece
  // is 9 UTF-16 units, so 100 characters are 12 pieces plus "Züri", which is 112 units.
  for (int chars = 0, i = 0; chars < 100; ++chars) {
    const int step = text[i].isHighSurrogate() ? 2 : 1;
    first100 += text.mid(i, step);
    i += step;
  }

  auto k = TPersObj::CreateNew<TTestKeyword>();
  k->SetKeyword(text);
  ASSERT_TRUE(k->Save());
  auto s = TPersObj::CreateNew<TTestSeries>();
  s->SetDescription(QStringLiteral("short"));
  ASSERT_TRUE(s->Save());
  s->SetDescription(text);  // an update is cut as well
  ASSERT_TRUE(s->Save());

  // Both the insert and the update store exactly the first 100 characters.
  EXPECT_EQ(Value(QStringLiteral("select keyword from keywords where keywordid = %1").arg(k->Id())).toString(),
            first100);
  EXPECT_EQ(Value(QStringLiteral("select omschrijving from reportage where reportageid = %1").arg(s->Id())).toString(),
            first100);
  EXPECT_TRUE(fShown.isEmpty()) << fShown.join('\n').toStdString();
}

// ---------------------------------------------------------------------------
// Ids

TEST_F(PersTest, NextIdCountsOnInOneStepAndCreatesMissingCounters) {
  TFbDatabase& db = fDm.Database();
  EXPECT_EQ(TPersObj::NextId(db, QStringLiteral("TFilmMerk")), 7);  // the template's counter stands at 6
  EXPECT_EQ(TPersObj::NextId(db, QStringLiteral("TFilmMerk")), 8);
  // A class with no counter row starts at 1, and its new row then holds the last id given, 2.
  EXPECT_EQ(TPersObj::NextId(db, QStringLiteral("TBrandNew")), 1);
  EXPECT_EQ(TPersObj::NextId(db, QStringLiteral("TBrandNew")), 2);
  EXPECT_EQ(Count("select numvalue from systeem where systeemkey = 'TBrandNew'"), 2);
  // A counter row with a null value gives 1 as its first id.
  Exec("insert into systeem (systeemkey) values ('TNoValue')");
  EXPECT_EQ(TPersObj::NextId(db, QStringLiteral("TNoValue")), 1);

  // An object counts under its class name.
  const int a = TPersObj::CreateNew<TTestKeyword>()->Id();
  const int b = TPersObj::CreateNew<TTestKeyword>()->Id();
  EXPECT_EQ(b, a + 1);
  // The counter row holds b, the last id handed out.
  EXPECT_EQ(Count("select numvalue from systeem where systeemkey = 'TTestKeyword'"), b);
}

// A reservation steps the counter once; ids come from it until it is used up, and a second
// session counting meanwhile never meets them.
TEST_F(PersTest, ReservedIdsAreHandedOutInTurnAndNeverTwice) {
  TFbDatabase& db = fDm.Database();
  // ReserveIds returns the first reserved id and moves the counter past all of them at once: 1 to
  // 3 are reserved and the counter reads 3.
  EXPECT_EQ(TPersObj::ReserveIds(db, QStringLiteral("TBatchy"), 3), 1);
  EXPECT_EQ(Count("select numvalue from systeem where systeemkey = 'TBatchy'"), 3);
  TFbDatabase other;
  other.Open(db.DatabaseString(), TDbCredentials{});
  // Another connection counting meanwhile continues after the reservation and gets 4.
  EXPECT_EQ(TPersObj::NextId(other, QStringLiteral("TBatchy")), 4);
  EXPECT_EQ(TPersObj::NextId(db, QStringLiteral("TBatchy")), 1);
  EXPECT_EQ(TPersObj::NextId(db, QStringLiteral("TBatchy")), 2);
  EXPECT_EQ(TPersObj::NextId(db, QStringLiteral("TOther")), 1);  // other classes count as before
  EXPECT_EQ(TPersObj::NextId(db, QStringLiteral("TBatchy")), 3);
  // Once 1 to 3 are used, ids come from the counter again, which already stands past 4.
  EXPECT_EQ(TPersObj::NextId(db, QStringLiteral("TBatchy")), 5);  // used up: the counter again

  TPersObj::ReserveIds(db, QStringLiteral("TBatchy"), 10);  // 6 .. 15
  EXPECT_EQ(TPersObj::NextId(db, QStringLiteral("TBatchy")), 6);
  TPersObj::EndIdReservation(db, QStringLiteral("TBatchy"));
  // Ending the reservation drops 7 to 15; the counter, already at 15, gives 16.
  EXPECT_EQ(TPersObj::NextId(db, QStringLiteral("TBatchy")), 16);  // the rest stays unused
}

TEST_F(PersTest, IdsTakenInARolledBackTransactionAreNeverHandedOutAgain) {
  const int before = TPersObj::CreateNew<TTestKeyword>()->Id();  // the counter row exists now
  int inside = 0;
  {
    TTransactionScope transaction;
    ASSERT_TRUE(fDm.Database().InTransaction());
    inside = TPersObj::CreateNew<TTestKeyword>()->Id();
    EXPECT_EQ(inside, before + 1);
  }  // rolled back
  EXPECT_FALSE(fDm.Database().InTransaction());
  // Taking an id is not undone with the transaction: the counter still stands at inside, so the
  // next id is inside + 1.
  EXPECT_EQ(TPersObj::CreateNew<TTestKeyword>()->Id(), inside + 1);
  EXPECT_EQ(Count("select numvalue from systeem where systeemkey = 'TTestKeyword'"), inside + 1);
}

TEST_F(PersTest, WithoutAConnectionNothingIsReadOrWritten) {
  ASSERT_EQ(TPersistence::Database(), &fDm.Database());  // handed over on connect
  fDm.Disconnect();
  ASSERT_EQ(TPersistence::Database(), nullptr);  // and taken back on close
  // Without a database, NextId gives -1 and CreateNew objects get -1 too.
  EXPECT_EQ(TTestKeyword().NextId(), -1);
  EXPECT_EQ(TPersObj::CreateNew<TTestKeyword>()->Id(), -1);

  TPOCollectionOf<TTestKeyword> keywords;
  // An unconnected collection reads nothing and does not report that it needs a load.
  EXPECT_EQ(keywords.GetEnumerator().Count(), 0);
  EXPECT_FALSE(keywords.NeedsLoad());

  auto k = TPersObj::CreateNew<TTestKeyword>();
  EXPECT_FALSE(k->Save());
  EXPECT_TRUE(k->IsNew());
  // The failed insert reports the same two messages as a key clash, with "Database not open" as
  // the cause.
  EXPECT_EQ(fShown, QStringList({"Error while inserting a record in keywords\n(Database not open)",
                                 "Updates not posted to Db"}));
}

// ---------------------------------------------------------------------------
// Collections

TEST_F(PersTest, RemovedThenIncludedBeforeSavingStaysLoaded) {
  Exec("insert into keywords (keywordid, keyword) values (1, 'sea')");
  Exec("insert into keywords (keywordid, keyword) values (2, 'sand')");
  enum TWay { SameObject, CopyLoadedById };
  for (TWay way : {SameObject, CopyLoadedById}) {
    SCOPED_TRACE(int(way));
    TPOCollectionOf<TTestKeyword> keywords;
    // FindById on a fresh collection loads it first.
    TTestKeyword* sea = keywords.FindById(1);
    ASSERT_NE(sea, nullptr);
    EXPECT_EQ(keywords.Remove(sea), nullptr);  // a loaded object stays with the collection
    // Removed objects are kept in their own list, where FindById does not look.
    EXPECT_EQ(keywords.Locate(sea).List, TPOCollection::TList::Removed);
    EXPECT_EQ(keywords.FindById(1), nullptr);

    // Including the same object, or a separately loaded copy with that id, puts sea back among the
    // loaded ones. For the copy, Include returns the existing sea, so no second entry is added.
    if (way == SameObject)
      keywords.Include(sea);
    else
      EXPECT_EQ(keywords.Include(TPersObj::CreateLoaded<TTestKeyword>(1)), sea);

    EXPECT_EQ(keywords.Locate(sea).List, TPOCollection::TList::Loaded);
    EXPECT_FALSE(sea->IsDeleted());
    EXPECT_EQ(keywords.FindById(1), sea);
    EXPECT_EQ(keywords.AddedCount(), 0);
    // Save then deletes nothing, and both rows remain.
    ASSERT_TRUE(keywords.Save());
    EXPECT_EQ(Count("select count(*) from keywords"), 2);
  }
  EXPECT_TRUE(fShown.isEmpty()) << fShown.join('\n').toStdString();
}

TEST_F(PersTest, RemovedLoadedObjectLosesItsRowOnSave) {
  Exec("insert into keywords (keywordid, keyword) values (1, 'sea')");
  Exec("insert into keywords (keywordid, keyword) values (2, 'sand')");
  TPOCollectionOf<TTestKeyword> keywords;
  keywords.Remove(keywords.FindById(1));
  EXPECT_EQ(Count("select count(*) from keywords"), 2);  // nothing before Save
  ASSERT_TRUE(keywords.Save());
  // Save deletes the row and empties the removed list.
  EXPECT_EQ(keywords.RemovedCount(), 0);
  EXPECT_EQ(Value("select list(keywordid) from keywords").toString(), QStringLiteral("2"));
}

TEST_F(PersTest, RemovingAnAddedObjectWritesNothingForIt) {
  TPOCollectionOf<TTestKeyword> keywords;
  TTestKeyword* kept = keywords.AddNew(TPersObj::CreateNew<TTestKeyword>());
  TTestKeyword* dropped = keywords.AddNew(TPersObj::CreateNew<TTestKeyword>());
  const int droppedId = dropped->Id();
  // An added object was never written, so Remove hands it back to the caller marked deleted, the
  // collection no longer lists it, and Save writes nothing for it.
  std::unique_ptr<TPersObj> back = keywords.Remove(dropped);
  ASSERT_EQ(back.get(), dropped);  // handed back to the caller
  EXPECT_TRUE(back->IsDeleted());
  EXPECT_EQ(keywords.Locate(dropped).List, TPOCollection::TList::None);

  ASSERT_TRUE(keywords.Save());
  EXPECT_EQ(Count(QStringLiteral("select count(*) from keywords where keywordid = %1").arg(droppedId)), 0);
  EXPECT_EQ(Count(QStringLiteral("select count(*) from keywords where keywordid = %1").arg(kept->Id())), 1);
  EXPECT_EQ(keywords.Locate(kept).List, TPOCollection::TList::Loaded);  // saved, so loaded now
}

TEST_F(PersTest, SavingTheMembersOfADeletedOwnerDeletesThem) {
  Exec("insert into categorie (categorieid, categorie) values (1, 'travel')");
  Exec("insert into categorie (categorieid, categorie) values (2, 'family')");
  for (int i = 1; i <= 3; ++i)
    Exec(QStringLiteral("insert into reportage (reportageId, categorie, omschrijving) values (%1, 1, 'trip %1')")
             .arg(i));
  Exec("insert into reportage (reportageId, categorie, omschrijving) values (9, 2, 'birthday')");

  // A collection never used before loads its members first, then deletes them.
  auto ownerRow = TPersObj::CreateLoaded<TTestCategory>(1);
  // The collection is built over the owner with the link column "categorie" and has not been
  // loaded; the owner is marked deleted but not saved itself.
  TPOCollectionOf<TTestSeries> series(ownerRow.get(), QStringLiteral("categorie"));
  ownerRow->MarkDeleted();
  ASSERT_TRUE(series.Save());
  // Save loaded the three series of category 1, deleted them and kept none; category 2's series is
  // untouched.
  EXPECT_EQ(series.LoadedCount(), 0);
  EXPECT_EQ(Count("select count(*) from reportage where categorie = 1"), 0);
  EXPECT_EQ(Count("select count(*) from reportage where categorie = 2"), 1);

  // The category's own Save cascades the same way.
  auto family = TPersObj::CreateLoaded<TTestCategory>(2);
  family->MarkDeleted();
  // The category's Save writes its row and then its Series in one transaction.
  ASSERT_TRUE(family->Save());
  EXPECT_EQ(Count("select count(*) from categorie where categorieid = 2"), 0);
  EXPECT_EQ(Count("select count(*) from reportage"), 0);
  EXPECT_TRUE(fShown.isEmpty()) << fShown.join('\n').toStdString();
}

TEST_F(PersTest, EnumeratorWalksASnapshotOfTheVisibleObjects) {
  Exec("insert into keywords (keywordid, keyword) values (1, 'a')");
  Exec("insert into keywords (keywordid, keyword) values (2, 'b')");
  Exec("insert into keywords (keywordid, keyword) values (3, 'c')");
  TPOCollectionOf<TTestKeyword> keywords;
  // A fresh collection needs a load, and FindById below triggers it.
  EXPECT_TRUE(keywords.NeedsLoad());
  keywords.Remove(keywords.FindById(2));
  TTestKeyword* added = keywords.AddNew(TPersObj::CreateNew<TTestKeyword>());
  added->SetKeyword(QStringLiteral("d"));

  // The enumerator copies the visible objects when it is made: loaded ones first, then added ones,
  // leaving removed ones out.
  TEnumerator e = keywords.GetEnumerator();
  keywords.AddNew(TPersObj::CreateNew<TTestKeyword>());  // after the snapshot: not seen
  EXPECT_EQ(e.Count(), 3);
  QStringList seen;
  while (e.HasNext()) seen << e.Next()->DisplayText();
  EXPECT_EQ(seen, QStringList({"a", "c", "d"}));  // loaded first, then added; removed ones hidden
  EXPECT_EQ(e.Next(), nullptr);
  // Reset puts Position before the first item at -1; FindById moves it to the found item, index 1
  // for c.
  e.Reset();
  EXPECT_EQ(e.Position(), -1);
  EXPECT_EQ(e.FindById(3)->DisplayText(), QStringLiteral("c"));
  EXPECT_EQ(e.Position(), 1);
  EXPECT_EQ(e.FindById(2), nullptr);

  TTreeNode root;
  // FillTree uses the collection as it stands now, so it shows four nodes, including the object
  // added after the snapshot.
  keywords.FillTree(root);
  ASSERT_EQ(root.Children.size(), 4u);
  EXPECT_EQ(root.Children[2].Text, QStringLiteral("d"));
  EXPECT_EQ(root.Children[2].Object, added);
}

// Categories 1, 2 and 3 have two, one and no series, and series 14 points at missing category 7.
// Stamps with and without milliseconds, and null ones, check that both ways read the same values.
TEST_F(PersTest, BulkAndPerRowLoadingGiveTheSameObjects) {
  Exec("insert into categorie (categorieid, categorie, fDateTime) values (1, 'travel', '2005-03-04 05:06:07')");
  Exec("insert into categorie (categorieid, categorie) values (2, 'family')");
  Exec("insert into categorie (categorieid, categorie) values (3, 'empty')");
  Exec("insert into reportage (reportageId, categorie, omschrijving) values (11, 1, 'Rome')");
  Exec(
      "insert into reportage (reportageId, categorie, omschrijving, fDateTime) "
      "values (12, 2, 'wedding', '2006-01-02 03:04:05.678')");
  Exec("insert into reportage (reportageId, categorie, omschrijving) values (13, 1, 'Paris')");
  Exec("insert into reportage (reportageId, categorie, omschrijving) values (14, 7, 'stray')");

  // Prints each category with its stamp, state and whether its Series is loaded, then each of its
  // series.
  auto describe = [](TPOCollection& categories) {
    QStringList lines;
    TEnumerator e = categories.GetEnumerator();
    while (auto* c = static_cast<TTestCategory*>(e.Next())) {
      lines << QStringLiteral("%1 %2 %3 state %4 children loaded %5")
                   .arg(c->Id())
                   .arg(c->Name(), c->DateTime().toString(Qt::ISODateWithMs))
                   .arg(int(c->State()))
                   .arg(int(!c->Series.NeedsLoad()));
      TEnumerator s = c->Series.GetEnumerator();
      while (auto* r = static_cast<TTestSeries*>(s.Next()))
        lines << QStringLiteral("  %1 %2 %3 %4 state %5")
                     .arg(r->Id())
                     .arg(r->Category())
                     .arg(r->Description(), r->DateTime().toString(Qt::ISODateWithMs))
                     .arg(int(r->State()));
    }
    return lines;
  };

  TPOCollectionOf<TTestCategory> bulk, perRow;
  // Load is the bulk way and LoadPerRow the per-row way; both must leave every category's series
  // loaded, shown as "children loaded 1".
  bulk.Load();
  perRow.LoadPerRow();
  // A null stamp prints as empty, hence the double space before "state".
  const QStringList expected = {
      "1 travel 2005-03-04T05:06:07.000 state 1 children loaded 1",
      "  11 1 Rome  state 1",
      "  13 1 Paris  state 1",
      "2 family  state 1 children loaded 1",
      "  12 2 wedding 2006-01-02T03:04:05.678 state 1",
      "3 empty  state 1 children loaded 1",
  };
  EXPECT_EQ(describe(bulk), expected);
  EXPECT_EQ(describe(perRow), expected);
}

TEST_F(PersTest, BadCollectionSelectIsReportedAndLeavesItEmpty) {
  class TBroken : public TPOCollectionOf<TTestKeyword> {
   public:
    // The select names a missing table, so loading the collection fails.
    QString SelectSQL() const override { return QStringLiteral("select * from nosuchtable"); }
  } broken;
  Exec("insert into keywords (keywordid, keyword) values (1, 'a')");
  // The failure is reported once through the message handler, with the statement and the engine's
  // error, and the collection then appears empty.
  EXPECT_EQ(broken.GetEnumerator().Count(), 0);
  ASSERT_EQ(fShown.size(), 1);
  EXPECT_TRUE(fShown[0].startsWith(
      QStringLiteral("[TPOCOllection]\nError executing SQL statement:\nselect * from nosuchtable\n")))
      << fShown[0].toStdString();
  EXPECT_TRUE(fShown[0].contains(QStringLiteral("NOSUCHTABLE"), Qt::CaseInsensitive));
}

// ---------------------------------------------------------------------------
// Associations

class PersAssociationTest : public PersTest {
 protected:
  // GlobalKeywords is set before any photo is made, because each photo's Keywords association is
  // built over it. The counter is set to 3 so new keywords do not take ids 1 to 3.
  void SetUp() override {
    PersTest::SetUp();
    TTestPhoto::GlobalKeywords = &fKeywords;
    Exec("insert into keywords (keywordid, keyword) values (1, 'sea')");
    Exec("insert into keywords (keywordid, keyword) values (2, 'sand')");
    Exec("insert into keywords (keywordid, keyword) values (3, 'sun')");
    Exec("insert into systeem (systeemkey, numvalue) values ('TTestKeyword', 3)");
    Exec("insert into foto (fotoid, omschrijving) values (10, 'beach')");
    Exec("insert into foto (fotoid, omschrijving) values (20, 'dunes')");
  }
  void TearDown() override {
    // Cleared because the collection it points at belongs to this fixture.
    TTestPhoto::GlobalKeywords = nullptr;
    PersTest::TearDown();
  }
  void Link(int parent, int child) {
    Exec(QStringLiteral("insert into kw_assoc (parentid, childid) values (%1, %2)").arg(parent).arg(child));
  }
  // list() joins the ordered child ids into text such as "1,2,3"; a parent without links gives an
  // empty QString.
  QString Links(int parent) {
    return Value(QStringLiteral("select list(childid) from (select childid from kw_assoc where parentid = %1 "
                                "order by childid)")
                     .arg(parent))
        .toString();
  }
  static QList<int> Ids(TPOCollection& c) {
    QList<int> ids;
    TEnumerator e = c.GetEnumerator();
    while (TPersObj* item = e.Next()) ids << item->Id();
    return ids;
  }

  TPOCollectionOf<TTestKeyword> fKeywords;
};

TEST_F(PersAssociationTest, LinksToChildrenMissingFromTheMasterAreLeftOut) {
  Link(10, 1);
  // The link to 999 names a keyword that is not in the master, so it is left out.
  Link(10, 999);
  Link(10, 3);
  Link(20, 2);
  auto photo = TPersObj::CreateLoaded<TTestPhoto>(10);
  EXPECT_EQ(Ids(photo->Keywords), QList<int>({1, 3}));
  EXPECT_EQ(photo->Keywords.FindById(1), fKeywords.FindById(1));  // the master's own objects
}

TEST_F(PersAssociationTest, IncludedChildrenAreLinkedOnceAndRemovedOnesUnlinked) {
  Link(10, 1);
  auto photo = TPersObj::CreateLoaded<TTestPhoto>(10);
  ASSERT_EQ(Ids(photo->Keywords), QList<int>({1}));
  Link(10, 2);  // someone else links "sand" meanwhile

  photo->Keywords.Include(fKeywords.FindById(2));
  photo->Keywords.Include(fKeywords.FindById(3));
  photo->Keywords.Include(fKeywords.FindById(3));  // already in: no second entry
  ASSERT_TRUE(photo->Save());
  EXPECT_EQ(Links(10), QStringLiteral("1,2,3"));  // the existing link is not inserted twice
  EXPECT_EQ(Count("select count(*) from kw_assoc"), 3);
  // After the save, all three included children count as loaded.
  EXPECT_EQ(photo->Keywords.LoadedCount(), 3);

  // Removing only unlinks: the association row goes and the keyword stays.
  photo->Keywords.Remove(fKeywords.FindById(1));
  ASSERT_TRUE(photo->Save());
  EXPECT_EQ(Links(10), QStringLiteral("2,3"));
  EXPECT_EQ(Count("select count(*) from keywords"), 3);  // unlinking never deletes the keyword
  EXPECT_FALSE(fKeywords.FindById(1)->IsDeleted());
  EXPECT_TRUE(fShown.isEmpty()) << fShown.join('\n').toStdString();
}

TEST_F(PersAssociationTest, NewKeywordMadeWhileTaggingIsSavedWithItsLink) {
  auto photo = TPersObj::CreateLoaded<TTestPhoto>(20);
  // The new keyword is added to the master first and then included; the photo's Save writes both
  // the keyword row and the link.
  TTestKeyword* fresh = fKeywords.AddNew(TPersObj::CreateNew<TTestKeyword>());
  fresh->SetKeyword(QStringLiteral("gull"));
  photo->Keywords.Include(fresh);
  ASSERT_TRUE(photo->Save()) << fShown.join('\n').toStdString();
  EXPECT_EQ(Links(20), QString::number(fresh->Id()));
  EXPECT_EQ(Value(QStringLiteral("select keyword from keywords where keywordid = %1").arg(fresh->Id())).toString(),
            QStringLiteral("gull"));
}

TEST_F(PersAssociationTest, DeletedOwnerUnlinksItsLoadedChildren) {
  Exec("insert into foto (fotoid, omschrijving) values (30, 'pier')");
  Link(10, 1);
  Link(10, 2);
  Link(20, 1);
  Link(30, 1);
  {
    // Never loaded: nothing happens to the links.
    auto pier = TPersObj::CreateLoaded<TTestPhoto>(30);
    pier->MarkDeleted();
    ASSERT_TRUE(pier->Save());
    EXPECT_EQ(Count("select count(*) from foto where fotoid = 30"), 0);
    // The pier's association was never loaded, so its link to keyword 1 remains even though the
    // photo row is gone.
    EXPECT_EQ(Links(30), QStringLiteral("1"));
  }
  auto photo = TPersObj::CreateLoaded<TTestPhoto>(10);
  ASSERT_EQ(photo->Keywords.GetEnumerator().Count(), 2);  // first use loads
  photo->MarkDeleted();
  ASSERT_TRUE(photo->Save());
  // Deleting a loaded photo removes only its own links; photo 20's link and all keywords stay.
  EXPECT_EQ(Links(10), QString());
  EXPECT_EQ(Links(20), QStringLiteral("1"));
  EXPECT_EQ(Count("select count(*) from keywords"), 3);

  Link(30, 3);
  // DeleteAllLinks removes every link of parent 30 in the named table without loading anything.
  EXPECT_TRUE(TPOAssociation::DeleteAllLinks(QStringLiteral("KW_ASSOC"), 30));
  EXPECT_EQ(Links(30), QString());
  EXPECT_EQ(Links(20), QStringLiteral("1"));
}

TEST_F(PersAssociationTest, AssignFromCopiesTheVisibleChildrenAsNewLinks) {
  Link(10, 1);
  Link(10, 2);
  auto beach = TPersObj::CreateLoaded<TTestPhoto>(10);
  beach->Keywords.Include(fKeywords.FindById(3));
  beach->Keywords.Remove(fKeywords.FindById(1));
  auto dunes = TPersObj::CreateLoaded<TTestPhoto>(20);
  // AssignFrom takes what beach shows now, 2 and 3 (1 removed, 3 included), and adds them to dunes
  // as new links.
  dunes->Keywords.AssignFrom(beach->Keywords);
  EXPECT_EQ(dunes->Keywords.AddedCount(), 2);
  ASSERT_TRUE(dunes->Save());
  EXPECT_EQ(Links(20), QStringLiteral("2,3"));
  EXPECT_EQ(Links(10), QStringLiteral("1,2"));  // the source is untouched until it is saved
}

// ---------------------------------------------------------------------------
// Transactions

TEST_F(PersTest, CascadeIsAllOrNothing) {
  auto category = TPersObj::CreateNew<TTestCategory>();
  category->SetName(QStringLiteral("travel"));
  // Both series are added before saving, then paris's id is taken by a direct insert so that its
  // insert fails partway through the cascade.
  TTestSeries* rome = category->Series.AddNew(TPersObj::CreateNew<TTestSeries>());
  TTestSeries* paris = category->Series.AddNew(TPersObj::CreateNew<TTestSeries>());
  for (TTestSeries* s : {rome, paris}) s->SetCategory(category->Id());
  Exec(QStringLiteral("insert into reportage (reportageId) values (%1)").arg(paris->Id()));  // in the way

  // Whatever was written before paris failed is rolled back, and no transaction is left open.
  EXPECT_FALSE(category->Save());
  EXPECT_FALSE(fDm.Database().InTransaction());
  EXPECT_EQ(Count("select count(*) from categorie"), 0);
  EXPECT_EQ(Count(QStringLiteral("select count(*) from reportage where reportageId = %1").arg(rome->Id())), 0);
  // Everything written in the undone transaction counts as unsaved again.
  EXPECT_TRUE(category->IsNew());
  EXPECT_TRUE(rome->IsNew());

  Exec(QStringLiteral("delete from reportage where reportageId = %1").arg(paris->Id()));
  fShown.clear();
  // With the clash gone, the same objects save in full.
  ASSERT_TRUE(category->Save());
  EXPECT_EQ(Count("select count(*) from categorie"), 1);
  EXPECT_EQ(Count(QStringLiteral("select count(*) from reportage where categorie = %1").arg(category->Id())), 2);
  EXPECT_TRUE(fShown.isEmpty()) << fShown.join('\n').toStdString();
}

TEST_F(PersTest, InnerScopeLeftWithoutCommitUndoesTheOuterWork) {
  // Runs once with an inner scope that commits and once with one left without Commit.
  for (bool innerCommits : {true, false}) {
    SCOPED_TRACE(innerCommits);
    Exec("delete from keywords");
    auto outer = TPersObj::CreateNew<TTestKeyword>();
    auto inner = TPersObj::CreateNew<TTestKeyword>();
    TTransactionScope transaction;
    EXPECT_TRUE(transaction.IsOutermost());
    ASSERT_TRUE(outer->Save());
    {
      TTransactionScope nested;
      EXPECT_FALSE(nested.IsOutermost());
      ASSERT_TRUE(inner->Save());
      if (innerCommits) {
        // An inner Commit returns true but leaves the transaction open.
        EXPECT_TRUE(nested.Commit());
      }
    }
    EXPECT_TRUE(fDm.Database().InTransaction());  // an inner scope never ends the transaction
    // The outermost Commit returns false if an inner scope ended without Commit. The transaction
    // is then rolled back, so neither keyword remains and outer is New again.
    EXPECT_EQ(transaction.Commit(), innerCommits);
    EXPECT_FALSE(fDm.Database().InTransaction());
    EXPECT_EQ(Count("select count(*) from keywords"), innerCommits ? 2 : 0);
    EXPECT_EQ(outer->IsNew(), !innerCommits);
  }
}

}  // namespace
