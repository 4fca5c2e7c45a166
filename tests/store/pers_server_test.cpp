// Two users on one archive through a real Firebird server: the change-stamp
// question and ids that never collide.

#include "archive_fixture.h"
#include "pers_entities.h"

#include "store/transaction_scope.h"

#include <set>
#include <thread>

namespace {

// Two TdmMain connections to one archive through a server, each acting as a separate user.
// Messages are recorded, and each conflict question is counted and answered with fAnswer.
class PersServerTest : public ArchiveTest {
 protected:
  void SetUp() override {
    ArchiveTest::SetUp();
    // Two connections sharing one archive file need a server, so these tests stop here without
    // one.
    ASSERT_TRUE(ServerMode());
    fPath = NewArchive();
    ConnectTo(fFirst, fPath);
    ConnectTo(fSecond, fPath);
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
  // The framework works for one user at a time: switch to this one.
  static void As(TdmMain& user) { TPersistence::SetDatabase(&user.Database()); }

  QString fPath;
  TdmMain fFirst, fSecond;
  QStringList fShown;
  int fQuestions = 0;
  bool fAnswer = true;
};

TEST_F(PersServerTest, SecondUserWhoLoadedEarlierIsAskedBeforeOverwriting) {
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    // Each round uses its own keyword id, so the Cancel round's row cannot affect the OK round.
    const int id = ok ? 2 : 1;
    fFirst.ExecSQL(QStringLiteral("insert into keywords (keywordid, keyword, fDateTime) "
                                  "values (%1, 'old', '2001-01-01 10:00:00')")
                       .arg(id));
    As(fFirst);
    auto mine = TPersObj::CreateLoaded<TTestKeyword>(id);
    As(fSecond);
    // Both users read the row with its old stamp before either one writes.
    auto theirs = TPersObj::CreateLoaded<TTestKeyword>(id);

    As(fFirst);
    mine->SetKeyword(QStringLiteral("first user"));
    fQuestions = 0;
    ASSERT_TRUE(mine->Save());
    // The first save finds the stamp it loaded and asks nothing.
    EXPECT_EQ(fQuestions, 0);

    As(fSecond);
    theirs->SetKeyword(QStringLiteral("second user"));
    fAnswer = ok;
    // The second user's stamp no longer matches, so it is asked once: OK overwrites, while Cancel
    // returns false and keeps the first user's value. Either way the object ends Clean.
    EXPECT_EQ(theirs->Save(), ok);
    EXPECT_EQ(fQuestions, 1);
    EXPECT_EQ(theirs->State(), TPersObj::TState::Clean);
    EXPECT_EQ(Scalar(fFirst, QStringLiteral("select keyword from keywords where keywordid = %1").arg(id)).toString(),
              ok ? QStringLiteral("second user") : QStringLiteral("first user"));
  }
  EXPECT_TRUE(fShown.isEmpty()) << fShown.join('\n').toStdString();
}

TEST_F(PersServerTest, TwoUsersTakingIdsInTurnNeverGetTheSameOne) {
  // The first user works inside a long transaction: taking an id must neither
  // wait for it nor be undone with it.
  TTransactionScope longRunning(&fFirst.Database());
  // The scope on the first connection is outermost, so its transaction stays open for the whole
  // loop.
  ASSERT_TRUE(longRunning.IsOutermost());
  std::set<int> ids;
  int last = 0;
  for (int round = 0; round < 50; ++round) {
    for (TdmMain* user : {&fFirst, &fSecond}) {
      As(*user);
      const int id = TPersObj::CreateNew<TTestKeyword>()->Id();
      // Ids rise strictly as the two users alternate.
      EXPECT_GT(id, last);
      last = id;
      ids.insert(id);
    }
  }
  EXPECT_EQ(ids.size(), 100u);
  // The counter row holds the last id handed out.
  EXPECT_EQ(Scalar(fSecond, QStringLiteral("select numvalue from systeem where systeemkey = 'TTestKeyword'")).toInt(),
            last);
}

TEST_F(PersServerTest, IdsFromTwoThreadsWithTheirOwnConnectionsAreUnique) {
  constexpr int kEach = 300;
  struct TWorker {
    std::vector<int> Ids;
    QString Error;
  } workers[2];
  // Each thread opens its own TFbDatabase below, so no connection is shared between them.
  const QString databaseString = TFbDatabase::DatabaseString(Server(), fPath);
  auto run = [&](TWorker& worker) {
    try {
      TFbDatabase db;
      db.Open(databaseString, TDbCredentials::FromEnvironment());
      // A counter nobody has used yet: both threads also race to create it.
      for (int i = 0; i < kEach; ++i) worker.Ids.push_back(TPersObj::NextId(db, QStringLiteral("TThreaded")));
    } catch (const std::exception& e) {
      worker.Error = QString::fromUtf8(e.what());
    }
  };
  std::thread one(run, std::ref(workers[0]));
  std::thread two(run, std::ref(workers[1]));
  one.join();
  two.join();

  std::set<int> all;
  for (const TWorker& worker : workers) {
    EXPECT_EQ(worker.Error, QString());
    ASSERT_EQ(worker.Ids.size(), size_t(kEach));
    // Each thread's own ids rise, and together there are 600 distinct ids running from 1 to 600,
    // so none is missing or repeated.
    EXPECT_TRUE(std::is_sorted(worker.Ids.begin(), worker.Ids.end()));
    all.insert(worker.Ids.begin(), worker.Ids.end());
  }
  EXPECT_EQ(all.size(), size_t(2 * kEach));
  EXPECT_EQ(*all.begin(), 1);
  EXPECT_EQ(*all.rbegin(), 2 * kEach);
}

}  // namespace
