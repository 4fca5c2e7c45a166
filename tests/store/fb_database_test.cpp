// The Firebird wrapper: values go in as parameters and come back unchanged.

#include "archive_fixture.h"

namespace {

class FbDatabaseTest : public ArchiveTest {
 protected:
  // Each test gets a new archive file in the fixture's directory and a table with one column per
  // kind of value that is round-tripped: text, a single char, fixed-point, double, timestamp, text
  // blob and binary blob.
  void SetUp() override {
    ArchiveTest::SetUp();
    fDb.Create(fDir.filePath(QStringLiteral("wrapper.adb")), TDbCredentials{});
    fDb.Execute(
        QStringLiteral("create table t (id integer not null, s varchar(10), c char(1), n numeric(9,2), "
                       "d double precision, ts timestamp, txt blob sub_type 1, bin blob sub_type 0)"));
  }
  TFbDatabase fDb;
};

TEST_F(FbDatabaseTest, ParametersRoundTrip) {
  const QDateTime when(QDate(2006, 5, 1), QTime(12, 34, 56, 780));
  // The piece is 11 characters but 12 bytes of UTF-8 because ü takes two, so 9000 copies make
  // 108000 bytes.
  const QString longText = QString(QStringLiteral("Zürich 'x' ")).repeated(9000);  // > 64 KiB of UTF-8
  QByteArray binary(70000, '\0');
  // Multiplying by 7 with char wrap-around puts zero bytes and high bytes all through the blob,
  // not just printable text.
  for (int i = 0; i < binary.size(); ++i) binary[i] = char(i * 7);

  TFbQuery ins(fDb, QStringLiteral("insert into t (id, s, c, n, d, ts, txt, bin) "
                                   "values (:id, :s, :c, :n, :d, :ts, :txt, :bin)"));
  ins.SetParam("id", 1);
  ins.SetParam("s", QStringLiteral("it's ö"));
  // A boolean bound to char(1) is expected to read back as "T".
  ins.SetParam("c", true);
  ins.SetParam("n", 12.5);
  ins.SetParam("d", -0.125);
  ins.SetParam("ts", when);
  ins.SetParam("txt", longText);
  ins.SetParam("bin", binary);
  ins.Execute();
  // The second row gives null QVariants for s, ts and txt and leaves c, n, d and bin out, and
  // every one of them must read back as null.
  TFbQuery nulls(fDb, QStringLiteral("insert into t (id, s, ts, txt) values (:id, :s, :ts, :txt)"));
  nulls.SetParam("id", 2);
  nulls.SetParam("s", QVariant());
  nulls.SetParam("ts", QVariant());
  nulls.SetParam("txt", QVariant());
  nulls.Execute();

  TFbQuery q(fDb, QStringLiteral("select * from t where id = :id"));
  q.SetParam("id", 1);
  q.Open();
  ASSERT_TRUE(q.Next());
  EXPECT_EQ(q.AsString("s"), QStringLiteral("it's ö"));
  EXPECT_EQ(q.AsString("c"), QStringLiteral("T"));
  EXPECT_DOUBLE_EQ(q.AsFloat("n"), 12.5);
  EXPECT_DOUBLE_EQ(q.AsFloat("d"), -0.125);
  EXPECT_EQ(q.AsDateTime("ts"), when);
  EXPECT_EQ(q.AsString("txt"), longText);
  EXPECT_EQ(q.AsBytes("bin"), binary);
  EXPECT_FALSE(q.Next());

  // The same query object is given a new parameter value and opened again, and it must then return
  // the second row.
  q.SetParam("id", 2);
  q.Open();
  ASSERT_TRUE(q.Next());
  for (const char* field : {"s", "c", "ts", "txt", "bin"}) EXPECT_TRUE(q.IsNull(field)) << field;
}

TEST_F(FbDatabaseTest, TooLongTextIsAnErrorNotACut) {
  TFbQuery ins(fDb, QStringLiteral("insert into t (id, s) values (1, :s)"));
  ins.SetParam("s", QStringLiteral("eleven char"));
  // Eleven characters into varchar(10) must raise rather than be cut, and the row count afterwards
  // shows that nothing was stored.
  EXPECT_THROW(ins.Execute(), EDatabaseError);
  EXPECT_EQ(TFbQuery::SingleValue(fDb, QStringLiteral("select count(*) from t")).toInt(), 0);
}

TEST_F(FbDatabaseTest, ExplicitTransactionIsAllOrNothing) {
  fDb.StartTransaction();
  fDb.Execute(QStringLiteral("insert into t (id) values (1)"));
  EXPECT_EQ(TFbQuery::SingleValue(fDb, QStringLiteral("select count(*) from t")).toInt(), 1);  // sees its own work
  // After Rollback the insert is gone, and an error still throws once no transaction is open.
  fDb.Rollback();
  EXPECT_EQ(TFbQuery::SingleValue(fDb, QStringLiteral("select count(*) from t")).toInt(), 0);
  EXPECT_THROW(fDb.Execute(QStringLiteral("insert into nowhere values (1)")), EDatabaseError);
}

TEST(NamedParams, OnlyRealParametersAreReplaced) {
  QStringList names;
  // Quoted strings, quoted identifiers and both comment forms stay as they are. Only a :name
  // outside them becomes ?, and the names are collected in order with their case kept.
  const QString sql = ConvertNamedParams(
      QStringLiteral("select ':notme', \"a:b\" from t -- :comment\n where x = :first and y = :Second_2 /* :c */"),
      names);
  EXPECT_EQ(names, QStringList({"first", "Second_2"}));
  EXPECT_EQ(sql, QStringLiteral("select ':notme', \"a:b\" from t -- :comment\n where x = ? and y = ? /* :c */"));
}

TEST(QuotedStr, DoublesSingleQuotes) {
  EXPECT_EQ(QuotedStr(QStringLiteral("it's")), QStringLiteral("'it''s'"));
  // A null QString still gives a pair of quotes.
  EXPECT_EQ(QuotedStr(QString()), QStringLiteral("''"));
}

}  // namespace
