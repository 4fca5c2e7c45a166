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
  // Each stamped table gets an FDATETIME column here; DataAt drops these by their "ALTER" prefix,
  // so the data statements below must never start with "ALTER".
  for (const char* table : kStampedTables) s << QStringLiteral("ALTER TABLE %1 ADD FDATETIME TIMESTAMP").arg(table);
  // Four photos: two in Paris, one in Rome and one with an empty place. Every test expects a
  // location table of just Paris and Rome, so the empty place yields no row and Paris yields only
  // one. The seven links follow, one per parent/child class pair, each expected later in its own
  // link table, e.g. TFoto>TKeyword rows 1>10 and 2>10 in kw_assoc.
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

// Joins each row as "parent>child" with spaces between, sorted by both ids so the text does not
// depend on insertion order; rows (1,10),(2,10) give "1>10 2>10", and an empty table gives "".
QString Links(TdmMain& dm, const QString& table) {
  TFbQuery q(dm.Database(), QStringLiteral("select parentid, childid from %1 order by parentid, childid").arg(table));
  q.Open();
  QStringList rows;
  while (q.Next()) rows << QStringLiteral("%1>%2").arg(q.Value(0).toInt()).arg(q.Value(1).toInt());
  return rows.join(' ');
}

// Answers the first column of every row as text, in the order the query returns them.
QStringList Column(TdmMain& dm, const QString& sql) {
  TFbQuery q(dm.Database(), sql);
  q.Open();
  QStringList values;
  while (q.Next()) values << q.Value(0).toString();
  return values;
}

// What a version after start added that an archive of start lacks (the schema steps add it again),
// in the order it can be taken away from the current schema.
QStringList LaterSchema(int start) {
  // start is a version number as VersionNumber makes it, e.g. "3.0" gives 30: that drops
  // everything of 4.1 to 4.5 and the EXIFDATE index but keeps the BACKUP tables, since 30 < 30 is
  // false.
  QStringList s;
  if (start < 45) s << "ALTER TABLE FOTOORDER DROP DECORATION";
  if (start < 44)
    s << "ALTER TABLE FAVORIETEN DROP FLICKRKEY, DROP FLICKRUSER"
      << "ALTER TABLE FOTO DROP FLICKRKEY, DROP FLICKRUSER"
      << "ALTER TABLE REPORTAGE DROP FLICKRKEY, DROP FLICKRUSER";
  if (start < 43)
    s << "ALTER TABLE FAVCAT DROP ISEXTALBUMROOT"
      << "ALTER TABLE FAVCAT DROP EXTALBUMROOTDIRECTORY";
  if (start < 42)
    s << "DROP TRIGGER FAVCAT_BD0"
      << "DROP TRIGGER FAVORIETEN_AD0"
      << "DROP TRIGGER FAVCAT_AU0"
      << "ALTER TABLE FAVCAT DROP PARENTCATID, DROP WEBSITEID, DROP WEBDIRECTORY, DROP LOCALDIRECTORY, "
         "DROP INHERIT_DEFAULTS"
      << "ALTER TABLE WEBSITE DROP PASSIVEFTP"
      << "ALTER TABLE REPORTAGEORDER DROP AANGETEKEND";
  if (start < 41)
    s << "ALTER TABLE REPORTAGEORDER DROP BETAALDATUM, DROP ISBETAALD"
      << "ALTER TABLE FOTOORDER DROP BETAALDATUM, DROP STATUSDATUM, DROP ISBETAALD, DROP STATUS";
  if (start < 31) s << "DROP INDEX EXIFDATE";
  if (start < 30)
    s << "ALTER TABLE FOTO DROP BACKUPID"
      << "DROP TABLE BACKUPFILE"
      << "DROP TABLE BACKUP";
  // Each of the six link tables goes with its generator GEN_<table>_ID, so an archive before 2.4
  // has neither.
  if (start < 24)
    for (const char* table : {"AL_ASSOC", "KW_ASSOC", "POK_ASSOC", "FID_ASSOC", "FOD_ASSOC", "SED_ASSOC"})
      s << QStringLiteral("DROP TABLE %1").arg(table) << QStringLiteral("DROP GENERATOR GEN_%1_ID").arg(table);
  return s;
}

// The data of an archive of start: the version 2.1 photos and links, and what the conversions up to
// start made of them; one photo order whose state a later conversion must leave alone.
QStringList DataAt(int start) {
  QStringList s;
  // The ALTER statements are skipped because the archive comes from the current schema and keeps
  // its stamp columns; only the inserts of photos and generic links are taken.
  for (const QString& statement : Version21())
    if (!statement.startsWith(QLatin1String("ALTER"))) s << statement;
  // From 2.3 on, the archive already holds the places the 2.3 conversion made, one row per
  // distinct non-empty place.
  if (start >= 23)
    s << "insert into location (locationoms) values ('Paris')"
      << "insert into location (locationoms) values ('Rome')";
  // From 2.4 on, each generic link also sits in its own table, as the 2.4 conversion left it; the
  // later conversions must not add these a second time.
  if (start >= 24)
    s << "insert into kw_assoc (parentid, childid) values (1, 10)"
      << "insert into kw_assoc (parentid, childid) values (2, 10)"
      << "insert into al_assoc (parentid, childid) values (7, 1)"
      << "insert into sed_assoc (parentid, childid) values (5, 20)"
      << "insert into fod_assoc (parentid, childid) values (3, 21)"
      << "insert into fid_assoc (parentid, childid) values (8, 22)"
      << "insert into pok_assoc (parentid, childid) values (9, 30)";
  // From 3.0 on, every photo already has backupid 0; for earlier starts the test still expects all
  // four photos at 0, so the conversion must set it.
  if (start >= 30) s << "update foto set backupid = 0";
  // Sent, then marked by hand as state 3: only an archive from before 4.1 has its state worked out.
  s << (start >= 41
            ? QStringLiteral("insert into fotoorder (id, fotoid, fotoname, reporderid, aantal, formaat, geupload, "
                             "isbetaald, status) values (1, 1, 'x', 1, 1, '10x15', 'T', 'T', 3)")
            : QStringLiteral("insert into fotoorder (id, fotoid, fotoname, reporderid, aantal, formaat, geupload) "
                             "values (1, 1, 'x', 1, 1, '10x15', 'T')"));
  return s;
}

class UpgradeTest : public ArchiveTest {
 protected:
  // Checks the state every successful open must reach: the version text, no 'filldone' row left
  // behind, a column, table or index from each schema step, each named in its failure message.
  void ExpectCurrent(TdmMain& dm) {
    EXPECT_EQ(dm.DbVersion(), QStringLiteral("4.4.0"));
    // A failed data conversion leaves 'filldone' set to 'false' (see the interrupted test), so a
    // count of 0 means the conversions finished.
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

// Every start version comes out with its data as one conversion of each kind made it: no place,
// link or order state converted twice or left unconverted.
TEST_F(UpgradeTest, EveryStartVersionComesOutWithItsDataConvertedOnce) {
  const struct {
    const char* Version;
    // For 2.3 to 3.0 the order's state is worked out as 2 from its upload flag; from 4.1 the
    // stored 3 must survive.
    int OrderStatus;  // -1: no order in the archive
  } cases[] = {{"2.1", -1}, {"2.3", 2}, {"2.4", 2}, {"3.0", 2}, {"4.1", 3}, {"4.2", 3}, {"4.3.0", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Version);
    const QString version = QString::fromLatin1(c.Version);
    // E.g. "4.3.0" gives 43 and "2.1" gives 21, the numbers LaterSchema and DataAt compare
    // against.
    const int start = TdmMain::VersionNumber(version);
    QString path;
    // A 2.1 archive is made the old way; every later start takes a current archive, removes what
    // came after it, loads its data and sets dbVersion so the next open treats it as that version.
    if (start == 21) {
      path = OldArchive("start21.adb", version, Version21());
    } else {
      path = NewArchive(QStringLiteral("start%1.adb").arg(start));
      RunOn(path,
            LaterSchema(start) + DataAt(start) +
                QStringList{
                    QStringLiteral("update systeem set txtvalue = '%1' where systeemkey = 'dbVersion'").arg(version)});
    }
    // Cleared per case so only the messages of this open are checked.
    fMessages.clear();
    TdmMain dm;
    ConnectTo(dm, path);
    // No message means no schema step or conversion failed.
    EXPECT_TRUE(fMessages.isEmpty()) << fMessages.join('\n').toStdString();
    ExpectCurrent(dm);
    EXPECT_EQ(Column(dm, "select locationoms from location order by 1"), QStringList({"Paris", "Rome"}));
    EXPECT_EQ(Links(dm, "kw_assoc"), "1>10 2>10");
    EXPECT_EQ(Links(dm, "al_assoc"), "7>1");
    EXPECT_EQ(Links(dm, "pok_assoc"), "9>30");
    EXPECT_EQ(Scalar(dm, "select count(*) from foto where backupid = 0").toInt(), 4);
    if (c.OrderStatus >= 0) EXPECT_EQ(Scalar(dm, "select status from fotoorder where id = 1").toInt(), c.OrderStatus);
    // Disconnect before the next case opens another archive with a fresh TdmMain.
    dm.Disconnect();
  }
}

TEST_F(UpgradeTest, FromVersion21EveryKindOfLinkMovesAndTheLinkTablesHandOutKeys) {
  TdmMain dm;
  ConnectTo(dm, OldArchive("v21.adb", "2.1", Version21()));
  // The three link kinds the first test leaves unchecked: reportage, photo and film documents.
  EXPECT_EQ(Links(dm, "sed_assoc"), "5>20");
  EXPECT_EQ(Links(dm, "fod_assoc"), "3>21");
  EXPECT_EQ(Links(dm, "fid_assoc"), "8>22");
  // No associd is given: the count of 3 distinct keys shows the new row got a key unlike the two
  // moved rows.
  dm.ExecSQLDirect("insert into kw_assoc (parentid, childid) values (3, 11)");
  EXPECT_EQ(Scalar(dm, "select count(distinct associd) from kw_assoc").toInt(), 3);
}

TEST_F(UpgradeTest, FromNothingBuildsTheWholeSchema) {
  TdmMain dm;
  // No version text and no statements: every schema step runs from an archive without the
  // program's tables.
  ConnectTo(dm, OldArchive("empty.adb", ""));
  EXPECT_TRUE(fMessages.isEmpty()) << fMessages.join('\n').toStdString();
  ExpectCurrent(dm);
}

TEST_F(UpgradeTest, CurrentArchiveOpensQuietlyAndUnchanged) {
  const QString path = NewArchive();
  TdmMain dm;
  ConnectTo(dm, path);
  // rdb$relation_fields holds one row per column of every table, so an equal count after the
  // second open shows no column was added or removed.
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
  // gfix, the Firebird tool, switches the file to read-only; any write on opening would then fail
  // and leave a message.
  gfix.start(QStringLiteral("gfix"), {"-mode", "read_only", "-user", "SYSDBA", path});
  // Waits up to 60 seconds, and shows gfix's error output if it exits with a non-zero code.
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
  // An existing BACKUP table makes the step that creates BACKUP fail, after the 2.3 and 2.4 steps
  // have already run.
  old << "CREATE TABLE BACKUP (ID INTEGER)";
  TdmMain dm;
  ConnectTo(dm, OldArchive("blocked.adb", "2.1", old));
  EXPECT_TRUE(dm.IsConnected());  // the program goes on with the archive as it was
  // Exactly one message for the failed step; the checks below show the steps before it were undone
  // and the generic links left as they were.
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
  // Every update of FOTO raises E_LOCKED, so the data conversions fail while the schema steps,
  // which update no photo, still complete.
  old << "CREATE EXCEPTION E_LOCKED 'photos are locked'"
      << "CREATE TRIGGER FOTO_LOCK FOR FOTO BEFORE UPDATE AS BEGIN EXCEPTION E_LOCKED; END";
  const QString path = OldArchive("interrupted.adb", "2.1", old);
  {
    TdmMain dm;
    ConnectTo(dm, path);
    ASSERT_EQ(fMessages.size(), 1);
    EXPECT_TRUE(fMessages[0].contains(QStringLiteral("photos are locked"))) << fMessages[0].toStdString();
    // The schema phase is kept at 4.4.0 even though the data phase failed.
    EXPECT_EQ(dm.DbVersion(), QStringLiteral("4.4.0"));
    EXPECT_EQ(Scalar(dm, "select txtvalue from systeem where systeemkey = 'filldone'").toString(), "false");
    EXPECT_EQ(Links(dm, "kw_assoc"), "");  // rolled back with the rest
    // Lifting the lock lets the next open redo the conversions; the block ends this connection
    // before the reopen.
    dm.ExecSQLDirect("DROP TRIGGER FOTO_LOCK");
  }
  fMessages.clear();
  TdmMain dm;
  ConnectTo(dm, path);
  EXPECT_TRUE(fMessages.isEmpty()) << fMessages.join('\n').toStdString();
  ExpectCurrent(dm);
  // The links and places now appear exactly once, so the rolled-back first attempt left nothing to
  // duplicate.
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
