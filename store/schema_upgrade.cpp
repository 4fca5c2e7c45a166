// Brings an archive of any older version to the current schema, then runs the
// data conversions that the added tables and columns need.

#include "common/log.h"
#include "store/dm_main.h"

#include <array>

namespace {

// Tag that starts every log line of the upgrade.
const QString kWhere = QStringLiteral("TdmMain.UpgradeSchema");

// Step 21 adds a timestamp column to fourteen tables, and runs only for an archive below 21.
const QStringList kStep1 = {
    QStringLiteral("ALTER TABLE FOTO ADD fDateTime TIMESTAMP"),
    QStringLiteral("ALTER TABLE FILM  ADD fDateTime TIMESTAMP"),
    QStringLiteral("ALTER TABLE CATEGORIE ADD fDateTime  TIMESTAMP"),
    QStringLiteral("ALTER TABLE DOCUMENT  ADD fDateTime  TIMESTAMP"),
    QStringLiteral("ALTER TABLE FAVORIETEN  ADD fDateTime  TIMESTAMP"),
    QStringLiteral("ALTER TABLE FILMORDER  ADD fDateTime  TIMESTAMP"),
    QStringLiteral("ALTER TABLE KEYWORDS  ADD fDateTime  TIMESTAMP"),
    QStringLiteral("ALTER TABLE KLANTORDER  ADD fDateTime  TIMESTAMP"),
    QStringLiteral("ALTER TABLE PRINTORDER  ADD fDateTime  TIMESTAMP"),
    QStringLiteral("ALTER TABLE REPORTAGE  ADD fDateTime  TIMESTAMP"),
    QStringLiteral("ALTER TABLE REPRODUCTIES ADD fDateTime  TIMESTAMP"),
    QStringLiteral("ALTER TABLE WEBSITE   ADD fDateTime  TIMESTAMP"),
    QStringLiteral("ALTER TABLE FAVCAT   ADD fDateTime  TIMESTAMP"),
    QStringLiteral("ALTER TABLE KLANT   ADD fDateTime  TIMESTAMP"),
};

// Builds a link table from a template by replacing every "AL_ASSOC". It creates a generator, the
// table with PARENTID and CHILDID, its primary key, and a before-insert trigger that fills ASSOCID
// from the generator when it is null. For "KW_ASSOC" this yields GEN_KW_ASSOC_ID, PK_KW_ASSOC and
// the trigger KW_ASSOC_BI.
QStringList LinkTableStatements(const QString& table) {
  QStringList s = {
      QStringLiteral("CREATE GENERATOR GEN_AL_ASSOC_ID"),
      QStringLiteral("CREATE TABLE AL_ASSOC (ASSOCID INTEGER NOT NULL, PARENTID INTEGER NOT NULL, CHILDID INTEGER "
                     "NOT NULL, VOLGNR INTEGER DEFAULT 0 NOT NULL, OMS CHAR(50))"),
      QStringLiteral("ALTER TABLE AL_ASSOC ADD CONSTRAINT PK_AL_ASSOC PRIMARY KEY (ASSOCID)"),
      QStringLiteral("CREATE TRIGGER AL_ASSOC_BI FOR AL_ASSOC ACTIVE BEFORE INSERT POSITION 0 AS BEGIN IF "
                     "(NEW.ASSOCID IS NULL) THEN NEW.ASSOCID = GEN_ID(GEN_AL_ASSOC_ID,1); END"),
  };
  // The replacement is case-sensitive, so table names are passed in upper case to match the
  // template.
  for (QString& statement : s) statement.replace(QStringLiteral("AL_ASSOC"), table);
  return s;
}

// Created in step 30 together with the backupid column on FOTO.
const QString kCreateBackup = QStringLiteral(
    "CREATE TABLE BACKUP (ID INTEGER NOT NULL, NAME VARCHAR(50) CHARACTER SET NONE NOT NULL, BACKUP_DATE "
    "TIMESTAMP,RESTORE_DATE TIMESTAMP, RESTORE_COUNT INTEGER, DATASIZE INTEGER, FILECOUNT INTEGER, DB_FILE "
    "VARCHAR(400) CHARACTER SET NONE,VOLUME VARCHAR(50) CHARACTER SET NONE,COMPLETE CHAR(1) CHARACTER SET NONE, "
    "FDATETIME TIMESTAMP,BACKUPMEDIUM SMALLINT, BACKUPDRIVE VARCHAR(400) CHARACTER SET NONE)");
const QString kCreateBackupFile = QStringLiteral(
    "CREATE TABLE BACKUPFILE (FOTOID INTEGER NOT NULL, BACKUPID INTEGER, ITEMID INTEGER NOT NULL, ORIGINAL_FILE  "
    "VARCHAR(400) CHARACTER SET NONE,BACKUP_FILE VARCHAR(400) CHARACTER SET NONE, DATASIZE INTEGER, ID INTEGER NOT "
    "NULL, FDATETIME TIMESTAMP)");
// Both order tables come in step 41, and only when FOTOORDER does not exist yet.
const QString kCreateFotoOrder = QStringLiteral(
    "CREATE TABLE FOTOORDER (ID INTEGER NOT NULL, FOTOID INTEGER NOT NULL,FOTONAME VARCHAR(30) NOT NULL, "
    "REPORDERID INTEGER NOT NULL, AANTAL INTEGER NOT NULL,BESTELDATUM TIMESTAMP, GEUPLOAD CHAR(1), UPLOADDATUM "
    "TIMESTAMP, VERZONDEN CHAR(1), VERZENDDATUM TIMESTAMP,FORMAAT VARCHAR(20) NOT NULL, OPMERKING  VARCHAR(255), "
    "FDATETIME  TIMESTAMP)");
const QString kCreateReportageOrder = QStringLiteral(
    "CREATE TABLE REPORTAGEORDER (ID INTEGER NOT NULL, REPORTAGEID INTEGER NOT NULL, KLANTID INTEGER "
    "NOT NULL,ORDERDATUM TIMESTAMP, FDATETIME TIMESTAMP, ORDERID VARCHAR(50))");

// Step 42 triggers. Deleting a FAVCAT row deletes the FAVCAT rows whose parentcatid points to it,
// and its FAVORIETEN rows. Deleting a FAVORIETEN row deletes the AL_ASSOC rows with that parent.
// Updating a FAVCAT row clears websiteid on its child rows.
const QString kTriggerFavcatBd0 = QStringLiteral(
    "CREATE OR ALTER trigger favcat_bd0 for favcat active after delete position 0AS begin  delete from favcat "
    "where parentcatid = old.favcatid;  delete from favorieten where favorieten.favcatid = old.favcatid;end");
const QString kTriggerFavorietenAd0 = QStringLiteral(
    "CREATE OR ALTER trigger favorieten_ad0 for favorieten active after delete position 0 AS begin  delete from "
    "al_assoc where al_assoc.parentid = old.favorietid; end");
const QString kTriggerFavcatAu0 = QStringLiteral(
    "CREATE trigger favcat_au0 for favcat active after update position 0 AS begin   update favcat      set "
    "favcat.websiteid = null   where  favcat.parentcatid = old.favcatid; end ");

// A data conversion belongs to the schema step guarded by "n < Number": it is
// due exactly when the archive was below that number before the upgrade.
struct TConversion {
  int Number;
  // Run in order inside the single conversion transaction.
  QStringList Statements;
  const char* RequiredTable = nullptr;  // skipped when the archive never had it
};

// Listed in ascending Number, which is the order phase 2 runs them in.
std::vector<TConversion> Conversions() {
  QStringList moveLinks;
  const std::array<std::array<const char*, 3>, 6> links = {{
      {"kw_assoc", "TFoto", "TKeyword"},
      {"al_assoc", "TAlbum", "TFoto"},
      {"SED_assoc", "TReportage", "TDocument"},
      {"FOD_assoc", "TFoto", "TDocument"},
      {"FID_assoc", "TFilm", "TDocument"},
      {"POK_assoc", "TPrintOrder", "TKlant"},
  }};
  // Each pair copies the generic ASSOC rows of one parent class and one child class into its own
  // link table. For "kw_assoc" these are the rows with parentclass 'TFoto' and childclass
  // 'TKeyword'.
  for (const auto& [table, parent, child] : links)
    moveLinks << QStringLiteral(
                     "insert into %1 (parentid, childid)  select parentid, childid from assoc where parentclass = "
                     "%2 and childclass = %3")
                     .arg(QLatin1String(table), QuotedStr(QLatin1String(parent)), QuotedStr(QLatin1String(child)));
  // Conversion 23 fills location with each distinct non-empty locatie of FOTO, and 24 is skipped
  // when ASSOC is absent. Conversion 41 derives the FOTOORDER status from its flags with later
  // updates winning, so a row with verzonden 'T' ends at 6 whatever its other flags; it then sets
  // statusdatum from the date of that status. Conversions 42 and 43 give new flag columns a value
  // where they are null.
  return {
      {23,
       {QStringLiteral("insert into location (locationOms)  select distinct locatie from foto where locatie > ''")}},
      {24, moveLinks, "ASSOC"},
      {30, {QStringLiteral("update foto set backupid = 0 where backupid is null")}},
      {41,
       {QStringLiteral("update reportageorder set isbetaald = 'F' where isbetaald is null"),
        QStringLiteral("update fotoorder set isbetaald = 'F' where isbetaald is null"),
        QStringLiteral("update fotoorder set status = 0 where status is null"),
        QStringLiteral("update fotoorder fo set fo.betaaldatum = (select ro.betaaldatum from reportageorder ro where "
                       "fo.reporderid = ro.id), fo.isbetaald = (select ro.isbetaald from reportageorder ro where "
                       "fo.reporderid = ro.id) where exists (select 1 from reportageorder ro  where fo.reporderid = "
                       "ro.id)"),
        QStringLiteral("update fotoorder fo set fo.status = 0 where (fo.status is null) or (fo.isbetaald = 'F')"),
        QStringLiteral("update fotoorder fo set fo.status = 1 where fo.isbetaald = 'T'"),
        QStringLiteral("update fotoorder fo set fo.status = 2 where fo.geupload  = 'T'"),
        QStringLiteral("update fotoorder fo set fo.status = 6 where fo.verzonden = 'T'"),
        QStringLiteral("update fotoorder fo set fo.statusdatum = fo.besteldatum where fo.status = 0"),
        QStringLiteral("update fotoorder fo set fo.statusdatum = fo.betaaldatum where fo.status = 1"),
        QStringLiteral("update fotoorder fo set fo.statusdatum = fo.uploaddatum where fo.status = 2"),
        QStringLiteral("update fotoorder fo set fo.statusdatum = fo.verzenddatum where fo.status = 6")}},
      {42,
       {QStringLiteral("update favcat  set inherit_defaults = 'F' where inherit_defaults is null"),
        QStringLiteral("update website set passiveftp = 'T' where passiveftp is null"),
        QStringLiteral("update reportageorder set aangetekend = 'T' where aangetekend is null")}},
      {43, {QStringLiteral("update favcat  set isextalbumroot = 'F' where isextalbumroot is null")}},
  };
}

}  // namespace

// Three phases, each with its own error handling: a failure in one is shown or logged, and the
// next phase still runs.
void TdmMain::UpgradeSchema() {
  Log(kWhere, QStringLiteral("start"));
  const QString stored = DbVersion();
  // The stored version string as a number. The step guards and the conversion bookkeeping compare
  // against it.
  const int oldNumber = VersionNumber(stored);
  // n starts at the old number and some steps raise it. After commit it is one above the last
  // value set, and phase 2 uses it only for a marker without a recorded start.
  int n = oldNumber;
  // Logs each statement before running it, so the log shows the one that failed.
  auto exec = [this](const QString& sql) {
    Log(kWhere, QStringLiteral("-- ") + sql);
    ExecSQL(sql);
  };

  // Phase 1: every schema step in one transaction, all or nothing; only for an older archive, so that
  // opening a current one writes nothing (parallel opens do not conflict, a read-only archive opens).
  if (oldNumber < VersionNumber(QLatin1String(CurrentVersion))) {
    // Set by each step whose new tables or columns need a data conversion.
    bool fill = false;
    try {
      fDb.StartTransaction();
      // Step guards run oldest first, and each compares n, which earlier steps may have raised.
      if (n < 21)
        for (const QString& s : kStep1) exec(s);
      if (n < 22) exec(QStringLiteral("alter table foto alter column fotonr type varchar(10)"));
      if (n < 23) {
        exec(QStringLiteral("create table location (locationoms varchar(50) NOT NULL)"));
        fill = true;
      }
      if (n < 24) {
        // Six link tables, each built from the AL_ASSOC template; conversion 24 later moves the
        // old ASSOC rows into them.
        for (const char* table : {"AL_ASSOC", "KW_ASSOC", "POK_ASSOC", "FID_ASSOC", "FOD_ASSOC", "SED_ASSOC"})
          for (const QString& s : LinkTableStatements(QLatin1String(table))) exec(s);
        fill = true;
      }
      if (n < 30) {
        exec(QStringLiteral("ALTER TABLE FOTO ADD backupid INTEGER DEFAULT 0"));
        exec(kCreateBackup);
        exec(kCreateBackupFile);
        // Raising n here changes no later guard, since all of them are above 30; it only moves the
        // final value.
        n = 29;
        fill = true;
      }
      if (n < 31) {
        exec(QStringLiteral("ALTER TABLE favorieten ALTER FAVUSERID   TYPE VARCHAR(50)"));
        exec(QStringLiteral("ALTER TABLE favorieten ALTER FAVPASSWORD TYPE VARCHAR(50)"));
        exec(QStringLiteral("CREATE INDEX EXIFDATE ON FOTO (EXIFDATE)"));
      }
      if (n < 40) {
        // The PHOTOGRAPHER column stands for both columns of this step: when it exists, neither is
        // added.
        if (!FieldExists(QStringLiteral("foto"), QStringLiteral("photographer"))) {
          exec(QStringLiteral("ALTER TABLE FAVORIETEN ADD FAVDATA VARCHAR(1000)"));
          exec(QStringLiteral("ALTER TABLE FOTO ADD PHOTOGRAPHER VARCHAR(50)"));
        }
        n = 39;
      }
      if (n < 41) {
        // FOTOORDER stands for both order tables and their keys.
        if (!TableExists(QStringLiteral("fotoorder"))) {
          exec(kCreateFotoOrder);
          exec(QStringLiteral("ALTER TABLE FOTOORDER ADD CONSTRAINT PK_FOTOORDER PRIMARY KEY (ID);"));
          exec(kCreateReportageOrder);
          exec(QStringLiteral("ALTER TABLE REPORTAGEORDER ADD CONSTRAINT PK_REPORTAGEORDER PRIMARY KEY (ID)"));
        }
        if (!FieldExists(QStringLiteral("reportageorder"), QStringLiteral("betaaldatum"))) {
          exec(QStringLiteral("ALTER TABLE REPORTAGEORDER ADD BETAALDATUM TIMESTAMP"));
          exec(QStringLiteral("ALTER TABLE REPORTAGEORDER ADD ISBETAALD CHAR(1)"));
          // Only a step that adds columns marks the conversions as needed; conversion 41 then
          // fills them.
          n = 40;
          fill = true;
        }
        if (!FieldExists(QStringLiteral("fotoorder"), QStringLiteral("betaaldatum"))) {
          exec(QStringLiteral("ALTER TABLE FOTOORDER ADD BETAALDATUM TIMESTAMP"));
          exec(QStringLiteral("ALTER TABLE FOTOORDER ADD STATUSDATUM TIMESTAMP"));
          exec(QStringLiteral("ALTER TABLE FOTOORDER ADD ISBETAALD CHAR(1)"));
          exec(QStringLiteral("ALTER TABLE FOTOORDER ADD STATUS INTEGER"));
          n = 40;
          fill = true;
        }
      }
      if (n < 42) {
        // Adding BlobValue raises n but needs no conversion, so fill stays as it was.
        if (!FieldExists(QStringLiteral("systeem"), QStringLiteral("blobvalue"))) {
          exec(QStringLiteral("ALTER TABLE systeem ADD BlobValue BLOB SUB_TYPE 1 SEGMENT SIZE 4096"));
          n = 41;
        }
        // parentcatid stands for the six columns and three triggers of this block.
        if (!FieldExists(QStringLiteral("favcat"), QStringLiteral("parentcatid"))) {
          exec(QStringLiteral("ALTER TABLE favcat ADD ParentCatId    INTEGER"));
          exec(QStringLiteral("ALTER TABLE favcat ADD WebsiteId      INTEGER"));
          exec(QStringLiteral("ALTER TABLE favcat ADD WebDirectory   VARCHAR(250)"));
          exec(QStringLiteral("ALTER TABLE favcat ADD LocalDirectory VARCHAR(250)"));
          exec(QStringLiteral("ALTER TABLE FAVCAT ADD INHERIT_DEFAULTS CHAR(1)"));
          exec(QStringLiteral("ALTER TABLE WEBSITE ADD PASSIVEFTP CHAR(1)"));
          exec(kTriggerFavcatBd0);
          exec(kTriggerFavorietenAd0);
          exec(kTriggerFavcatAu0);
          n = 41;
          fill = true;
        }
        if (!FieldExists(QStringLiteral("reportageorder"), QStringLiteral("aangetekend"))) {
          exec(QStringLiteral("ALTER TABLE REPORTAGEORDER ADD AANGETEKEND CHAR(1)"));
          n = 41;
          fill = true;
        }
      }
      if (n < 43) {
        // The index on AL_ASSOC parents stands for all four link-table indexes.
        if (!IndexExists(QStringLiteral("al_assoc"), QStringLiteral("AL_ASSOC_IDX_PARENT"))) {
          exec(QStringLiteral("CREATE INDEX AL_ASSOC_IDX_PARENT ON AL_ASSOC (PARENTID)"));
          exec(QStringLiteral("CREATE INDEX AL_ASSOC_IDX_CHILD ON AL_ASSOC (CHILDID)"));
          exec(QStringLiteral("CREATE INDEX KW_ASSOC_IDX_PARENT ON KW_ASSOC (PARENTID)"));
          exec(QStringLiteral("CREATE INDEX KW_ASSOC_IDX_CHILD ON KW_ASSOC (CHILDID)"));
        }
        if (!FieldExists(QStringLiteral("favcat"), QStringLiteral("isextalbumroot"))) {
          exec(QStringLiteral("ALTER TABLE FAVCAT ADD ISEXTALBUMROOT CHAR(1)"));
          exec(QStringLiteral("ALTER TABLE FAVCAT ADD EXTALBUMROOTDIRECTORY VARCHAR(400)"));
          n = 43;
          fill = true;
        }
        // FOTOTAG neither raises n nor needs a conversion.
        if (!FieldExists(QStringLiteral("foto"), QStringLiteral("fototag")))
          exec(QStringLiteral("ALTER TABLE FOTO ADD FOTOTAG VARCHAR(50)"));
      }
      // Steps 44 and 45 run only when their column is missing, and need no conversion.
      if (n < 44 && !FieldExists(QStringLiteral("favorieten"), QStringLiteral("flickrKey"))) {
        exec(QStringLiteral("ALTER TABLE FAVORIETEN ADD FLICKRKEY  VARCHAR(50)"));
        exec(QStringLiteral("ALTER TABLE FAVORIETEN ADD FLICKRUSER VARCHAR(50)"));
        exec(QStringLiteral("ALTER TABLE FOTO       ADD FLICKRKEY  VARCHAR(50)"));
        exec(QStringLiteral("ALTER TABLE FOTO       ADD FLICKRUSER VARCHAR(50)"));
        exec(QStringLiteral("ALTER TABLE REPORTAGE  ADD FLICKRKEY  VARCHAR(50)"));
        exec(QStringLiteral("ALTER TABLE REPORTAGE  ADD FLICKRUSER VARCHAR(50)"));
        n = 44;
      }
      if (n < 45 && !FieldExists(QStringLiteral("fotoorder"), QStringLiteral("decoration"))) {
        exec(QStringLiteral("ALTER TABLE FOTOORDER  ADD DECORATION VARCHAR(50)"));
        n = 45;
      }
      if (fill) {
        // A marker left by an earlier, failed conversion run is reused rather
        // than inserted twice (the key is unique).
        if (TFbQuery::SingleValue(fDb, QStringLiteral("select count(*) from systeem where systeemkey = 'filldone'"))
                .toInt() == 0)
          exec(QStringLiteral("INSERT INTO systeem (%1, %2) VALUES (%3, %4)")
                   .arg(QStringLiteral("systeemkey"), QStringLiteral("txtvalue"), QuotedStr(QStringLiteral("filldone")),
                        QuotedStr(QStringLiteral("false"))));
        else
          exec(QStringLiteral("UPDATE systeem SET txtvalue = 'false' WHERE systeemkey = 'filldone'"));
        // Remember where the conversions start, so that a retry after a failed
        // conversion run still knows which ones are due.
        exec(QStringLiteral("UPDATE systeem SET numvalue = %1 WHERE systeemkey = 'filldone'").arg(oldNumber));
      }
      // The new version is written inside the same transaction, so a rollback keeps the old
      // version and every step is tried again on the next upgrade.
      exec(QStringLiteral("UPDATE SYSTEEM SET txtvalue = %1 WHERE systeemkey = %2")
               .arg(QuotedStr(QLatin1String(CurrentVersion)), QuotedStr(QStringLiteral("dbVersion"))));
      // Commit makes the steps, the marker and the new version visible together.
      fDb.Commit();
      ++n;
    } catch (const std::exception& e) {
      // Rollback undoes every statement of the phase, marker included, and n returns to the old
      // number.
      fDb.Rollback();
      n = oldNumber;
      Message(QString::fromUtf8(e.what()));
    }
  }

  // Phase 2: the pending data conversions, oldest first, in one transaction.
  try {
    // The marker row exists only while conversions are pending. A txtvalue of 'false' means not
    // done, and numvalue is the old version number recorded in phase 1.
    TFbQuery marker(fDb, QStringLiteral("select txtvalue, numvalue from systeem where systeemkey = %1")
                             .arg(QuotedStr(QStringLiteral("filldone"))));
    marker.Open();
    // Without a marker row, or with any other txtvalue, nothing is due.
    const bool pending = marker.Next() && marker.Value(0).toString() == QLatin1String("false");
    const QVariant from = pending ? marker.Value(1) : QVariant();
    // The query is closed before the conversions start their own transaction.
    marker.Close();
    if (pending) {
      fDb.StartTransaction();
      for (const TConversion& c : Conversions()) {
        // Without a recorded start (a marker from an older program) only the
        // conversion of the current number is due.
        const bool due = from.isNull() ? c.Number == n : from.toInt() < c.Number;
        // With from = 22, conversions 23, 24, 30, 41, 42 and 43 are all due; with from = 41, only
        // 42 and 43 are.
        if (!due) continue;
        // A conversion whose source table is absent is skipped, and since the marker is deleted
        // below, it is not tried again.
        if (c.RequiredTable && !TableExists(QLatin1String(c.RequiredTable))) continue;
        for (const QString& s : c.Statements) exec(s);
      }
      // Deleting the marker in the same transaction ties it to the conversions. If any of them
      // fails, the rollback keeps the marker at 'false' and the next upgrade runs the due ones
      // again.
      exec(QStringLiteral("delete from systeem where systeemkey = %1").arg(QuotedStr(QStringLiteral("filldone"))));
      fDb.Commit();
    }
  } catch (const std::exception& e) {
    // Marker and data stay as they were before the phase.
    fDb.Rollback();
    Message(QString::fromUtf8(e.what()));
  }

  // Phase 3: indexes that only speed things up, checked on every connect so that archives already at
  // the current version get them too; the version stays. Reading the catalogue writes nothing once
  // they exist. A failure (a read-only archive, the table in use by another program) is only logged:
  // the next connect tries again.
  try {
    // Restores, resets and the marks of a set look its files up by set; with the photo id the marks
    // are found from the index alone.
    if (TableExists(QStringLiteral("backupfile")) &&
        !IndexExists(QStringLiteral("backupfile"), QStringLiteral("BACKUPFILE_IDX_BACKUPID")))
      exec(QStringLiteral("CREATE INDEX BACKUPFILE_IDX_BACKUPID ON BACKUPFILE (BACKUPID, FOTOID)"));
  } catch (const std::exception& e) {
    // An error here changes neither the version nor the marker, and shows no message.
    Log(kWhere, QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
  }
  Log(kWhere, QStringLiteral("ready"));
}
