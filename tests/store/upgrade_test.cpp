// Archives of older versions open at the current version with their data.

#include "archive_fixture.h"

#include <QProcess>

namespace {

// The tables that gained a change stamp in version 2.1.
const char* const kStampedTables[] = {"FOTO",         "FILM",     "CATEGORIE",  "DOCUMENT",   "FAVORIETEN",
                                      "FILMORDER",    "KEYWORDS", "KLANTORDER", "PRINTORDER", "REPORTAGE",
                                      "REPRODUCTIES", "WEBSITE",  "FAVCAT",     "KLANT"};

// An archive as version 2.1 left it: change stamps, photos with places, and
// every kind of link in the one generic link table.
QStringList Version21() {
  QStringList s;
  for (const char* table : kStampedTables) s << QStringLiteral("ALTER TABLE %1 ADD FDATETIME TIMESTAMP").arg(table);
  s << "insert into foto (fotoid, fotonr, locatie) values (1, '001', 'Paris')"
    << "insert into foto (fotoid, fotonr, locatie) values (2, '002', 'Paris')"
    << "insert into foto (fotoid, fotonr, locatie) values (3, '003', 'Rome')"
    << "insert into foto (fotoid, fotonr, locatie) values (4, '004', '')"
    << "insert into assoc (associd, parentid, childid, parentclass, childclass) values (1, 1, 10, 'TFoto', 'TKeyword')"
    << "insert into assoc (associd, parentid, childid, parentclass, childclass) values (2, 2, 10, 'TFoto', 'TKeyword')"
    << "insert into assoc (associd, parentid, childid, parentclass, childclass) values (3, 7, 1, 'TAlbum', 'TFoto')"
    << "insert into assoc (associd, parentid, childid, parentclass, childclass) values (4, 5, 20, 'TReportage', "
       "'TDocument')"
    << "insert into assoc (associd, parentid, childid, parentclass, childclass) values (5, 3, 21, 'TFoto', 'TDocument')"
    << "insert into assoc (associd, parentid, childid, parentclass, childclass) values (6, 8, 22, 'TFilm', 'TDocument')"
    << "insert into assoc (associd, parentid, childid, parentclass, childclass) values (7, 9, 30, 'TPrintOrder', "
       "'TKlant')";
  return s;
}

QString Links(TdmMain& dm, const QString& table) {
  TFbQuery q(dm.Database(), QStringLiteral("select parentid, childid from %1 order by parentid, childid").arg(table));
  q.Open();
  QStringList rows;
  while (q.Next()) rows << QStringLiteral("%1>%2").arg(q.Value(0).toInt()).arg(q.Value(1).toInt());
  return rows.join(' ');
}

QStringList Column(TdmMain& dm, const QString& sql) {
  TFbQuery q(dm.Database(), sql);
  q.Open();
  QStringList values;
  while (q.Next()) values << q.Value(0).toString();
  return values;
}

class UpgradeTest : public ArchiveTest {
 protected:
  void ExpectCurrent(TdmMain& dm) {
    EXPECT_EQ(dm.DbVersion(), QStringLiteral("4.4.0"));
    EXPECT_EQ(Scalar(dm, "select count(*) from systeem where systeemkey = 'filldone'").toInt(), 0);
    for (const auto& [table, column] :
         std::initializer_list<std::pair<const char*, const char*>>{{"foto", "fdatetime"},
                                                                    {"foto", "backupid"},
                                                                    {"foto", "photographer"},
                                                                    {"foto", "fototag"},
                                                                    {"foto", "flickrkey"},
                                                                    {"favorieten", "favdata"},
                                                                    {"favorieten", "flickruser"},
                                                                    {"reportage", "flickrkey"},
                                                                    {"fotoorder", "decoration"},
                                                                    {"fotoorder", "status"},
                                                                    {"reportageorder", "aangetekend"},
                                                                    {"systeem", "blobvalue"},
                                                                    {"favcat", "parentcatid"},
                                                                    {"favcat", "isextalbumroot"},
                                                                    {"website", "passiveftp"}})
      EXPECT_TRUE(dm.FieldExists(table, column)) << table << "." << column;
    for (const char* table : {"location", "backup", "backupfile", "al_assoc", "kw_assoc", "pok_assoc", "fid_assoc",
                              "fod_assoc", "sed_assoc"})
      EXPECT_TRUE(dm.TableExists(table)) << table;
    EXPECT_TRUE(dm.IndexExists("al_assoc", "AL_ASSOC_IDX_PARENT"));
    EXPECT_TRUE(dm.IndexExists("foto", "EXIFDATE"));
  }
};

TEST_F(UpgradeTest, FromVersion21CarriesEveryLinkAndPlaceOver) {
  TdmMain dm;
  ConnectTo(dm, OldArchive("v21.adb", "2.1", Version21()));
  EXPECT_TRUE(fMessages.isEmpty()) << fMessages.join('\n').toStdString();
  ExpectCurrent(dm);
  EXPECT_EQ(Links(dm, "kw_assoc"), "1>10 2>10");
  EXPECT_EQ(Links(dm, "al_assoc"), "7>1");
  EXPECT_EQ(Links(dm, "sed_assoc"), "5>20");
  EXPECT_EQ(Links(dm, "fod_assoc"), "3>21");
  EXPECT_EQ(Links(dm, "fid_assoc"), "8>22");
  EXPECT_EQ(Links(dm, "pok_assoc"), "9>30");
  EXPECT_EQ(Column(dm, "select locationoms from location order by 1"), QStringList({"Paris", "Rome"}));
  EXPECT_EQ(Scalar(dm, "select count(*) from foto where backupid = 0").toInt(), 4);
  // The link tables hand out their own keys.
  dm.ExecSQLDirect("insert into kw_assoc (parentid, childid) values (3, 11)");
  EXPECT_EQ(Scalar(dm, "select count(distinct associd) from kw_assoc").toInt(), 3);
}

TEST_F(UpgradeTest, FromNothingBuildsTheWholeSchema) {
  TdmMain dm;
  ConnectTo(dm, OldArchive("empty.adb", ""));
  EXPECT_TRUE(fMessages.isEmpty()) << fMessages.join('\n').toStdString();
  ExpectCurrent(dm);
}

TEST_F(UpgradeTest, FromVersion430AddsTheLastColumns) {
  const QString path = NewArchive();
  RunOn(path,
        {"ALTER TABLE FAVORIETEN DROP FLICKRKEY", "ALTER TABLE FAVORIETEN DROP FLICKRUSER",
         "ALTER TABLE FOTO DROP FLICKRKEY", "ALTER TABLE FOTO DROP FLICKRUSER", "ALTER TABLE REPORTAGE DROP FLICKRKEY",
         "ALTER TABLE REPORTAGE DROP FLICKRUSER", "ALTER TABLE FOTOORDER DROP DECORATION",
         "update systeem set txtvalue = '4.3.0' where systeemkey = 'dbVersion'"});
  TdmMain dm;
  ConnectTo(dm, path);
  EXPECT_TRUE(fMessages.isEmpty()) << fMessages.join('\n').toStdString();
  ExpectCurrent(dm);
}

TEST_F(UpgradeTest, CurrentArchiveOpensQuietlyAndUnchanged) {
  const QString path = NewArchive();
  TdmMain dm;
  ConnectTo(dm, path);
  const int objects = Scalar(dm, "select count(*) from rdb$relation_fields").toInt();
  dm.Disconnect();
  ConnectTo(dm, path);
  EXPECT_TRUE(fMessages.isEmpty());
  EXPECT_EQ(Scalar(dm, "select count(*) from rdb$relation_fields").toInt(), objects);
  ExpectCurrent(dm);
}

// Opening a current archive writes nothing: one made read-only (an archive on a disc, say) opens
// for reading without a message.
TEST_F(UpgradeTest, AReadOnlyCurrentArchiveOpensForReading) {
  const QString path = NewArchive();
  QProcess gfix;
  gfix.start(QStringLiteral("gfix"), {"-mode", "read_only", "-user", "SYSDBA", path});
  ASSERT_TRUE(gfix.waitForFinished(60000));
  ASSERT_EQ(gfix.exitCode(), 0) << gfix.readAllStandardError().toStdString();
  TdmMain dm;
  ConnectTo(dm, path);
  EXPECT_TRUE(fMessages.isEmpty()) << fMessages.join('\n').toStdString();
  EXPECT_EQ(dm.DbVersion(), QLatin1String(TdmMain::CurrentVersion));
}

TEST_F(UpgradeTest, FailingStepUndoesTheWholeSchemaPhase) {
  // A table in the way of a late step: everything before it must be undone.
  QStringList old = Version21();
  old << "CREATE TABLE BACKUP (ID INTEGER)";
  TdmMain dm;
  ConnectTo(dm, OldArchive("blocked.adb", "2.1", old));
  EXPECT_TRUE(dm.IsConnected());  // the program goes on with the archive as it was
  ASSERT_EQ(fMessages.size(), 1);
  EXPECT_EQ(dm.DbVersion(), QStringLiteral("2.1"));
  EXPECT_FALSE(dm.TableExists("location"));
  EXPECT_FALSE(dm.TableExists("kw_assoc"));
  EXPECT_FALSE(dm.FieldExists("foto", "backupid"));
  EXPECT_EQ(Scalar(dm, "select count(*) from assoc").toInt(), 7);
}

TEST_F(UpgradeTest, InterruptedConversionsRunOnTheNextOpen) {
  // Photos that refuse every update make the conversions fail once.
  QStringList old = Version21();
  old << "CREATE EXCEPTION E_LOCKED 'photos are locked'"
      << "CREATE TRIGGER FOTO_LOCK FOR FOTO BEFORE UPDATE AS BEGIN EXCEPTION E_LOCKED; END";
  const QString path = OldArchive("interrupted.adb", "2.1", old);
  {
    TdmMain dm;
    ConnectTo(dm, path);
    ASSERT_EQ(fMessages.size(), 1);
    EXPECT_TRUE(fMessages[0].contains(QStringLiteral("photos are locked"))) << fMessages[0].toStdString();
    EXPECT_EQ(dm.DbVersion(), QStringLiteral("4.4.0"));
    EXPECT_EQ(Scalar(dm, "select txtvalue from systeem where systeemkey = 'filldone'").toString(), "false");
    EXPECT_EQ(Links(dm, "kw_assoc"), "");  // rolled back with the rest
    dm.ExecSQLDirect("DROP TRIGGER FOTO_LOCK");
  }
  fMessages.clear();
  TdmMain dm;
  ConnectTo(dm, path);
  EXPECT_TRUE(fMessages.isEmpty()) << fMessages.join('\n').toStdString();
  ExpectCurrent(dm);
  EXPECT_EQ(Links(dm, "kw_assoc"), "1>10 2>10");
  EXPECT_EQ(Links(dm, "pok_assoc"), "9>30");
  EXPECT_EQ(Column(dm, "select locationoms from location order by 1"), QStringList({"Paris", "Rome"}));
}

TEST(VersionNumber, WorkingNumberOfAVersionText) {
  const struct {
    const char* text;
    int number;
    const char* shortText;
  } cases[] = {{"4.3.0", 43, "4.3"}, {"4.4.0", 44, "4.4"}, {"2.1", 21, "2.1"}, {"", 0, ""}, {"junk", 0, "junk"}};
  for (const auto& c : cases) {
    EXPECT_EQ(TdmMain::VersionNumber(c.text), c.number) << c.text;
    EXPECT_EQ(TdmMain::ShortVersion(c.text), QString(c.shortText)) << c.text;
  }
}

}  // namespace
