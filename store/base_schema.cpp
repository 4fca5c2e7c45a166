#include "store/base_schema.h"

// The shape of an archive as the oldest supported version left it. Everything later versions added
// (change stamps on the older tables, locations, link tables, backups, photo orders, album-tree and
// Flickr columns, the EXIFDATE index) is deliberately absent: the schema upgrade adds it, so new and
// old archives reach the current version through the same steps.
// Dialect 1, default character set UTF8; booleans are CHAR(1) holding 'T' or 'F'.

namespace quill::store {

QStringList BaseSchemaStatements() {
  static const QStringList statements = {
      // System: key/value table (version, GUID, id counters) and the generic link table that the
      // upgrade converts into the typed link tables.
      QStringLiteral(R"(CREATE TABLE SYSTEEM (
  systeemkey VARCHAR(50) NOT NULL,
  txtvalue   VARCHAR(250),
  numvalue   INTEGER))"),
      QStringLiteral(R"(CREATE TABLE ASSOC (
  associd     INTEGER NOT NULL,
  parentid    INTEGER NOT NULL,
  childid     INTEGER NOT NULL,
  parentclass VARCHAR(50),
  childclass  VARCHAR(50)))"),

      // Catalogue: categories, series, batches and photos.
      QStringLiteral(R"(CREATE TABLE CATEGORIE (
  categorieid INTEGER NOT NULL,
  categorie   VARCHAR(100)))"),
      QStringLiteral(R"(CREATE TABLE REPORTAGE (
  reportageId  INTEGER NOT NULL,
  categorie    INTEGER,
  omschrijving VARCHAR(100),
  locatie      VARCHAR(50),
  periodeVan   TIMESTAMP,
  periodeTot   TIMESTAMP))"),
      QStringLiteral(R"(CREATE TABLE FILM (
  filmid            INTEGER NOT NULL,
  filmtype          INTEGER,
  filmmerk          INTEGER,
  reportageid       INTEGER,
  jaar              VARCHAR(4),
  maand             VARCHAR(2),
  omschrijving      VARCHAR(400),
  filedirectory     VARCHAR(400),
  volgnr            VARCHAR(5),
  datum             TIMESTAMP,
  asa               VARCHAR(10),
  imageindex        INTEGER,
  filestoragedevice VARCHAR(50),
  filestoragename   VARCHAR(100)))"),
      QStringLiteral(R"(CREATE TABLE FOTO (
  fotoid           INTEGER NOT NULL,
  filmid           INTEGER,
  kwaliteit        INTEGER,
  disklabel        VARCHAR(50),
  omschrijving     VARCHAR(400),
  fotonr           VARCHAR(5),
  filename         VARCHAR(400),
  locatie          VARCHAR(50),
  reportageid      INTEGER,
  defaultFilename  VARCHAR(400),
  exifdate         TIMESTAMP,
  exiftime         TIMESTAMP,
  exifMake         VARCHAR(100),
  exifModel        VARCHAR(100),
  exifHeight       INTEGER,
  exifWidth        INTEGER,
  exifIsColor      VARCHAR(10),
  exifFlash        VARCHAR(10),
  exifFocalLength  VARCHAR(50),
  exifExposure     VARCHAR(50),
  exifAperture     VARCHAR(50),
  exifWhiteBalance VARCHAR(50),
  exifColorSpace   VARCHAR(50),
  exifISO          VARCHAR(50),
  exifComments     BLOB SUB_TYPE 1 SEGMENT SIZE 4096,
  exifDpi          VARCHAR(50),
  exifXML          BLOB SUB_TYPE 1 SEGMENT SIZE 4096,
  searchFilename   VARCHAR(250),
  imageindex       INTEGER,
  afbeelding       BLOB SUB_TYPE 0 SEGMENT SIZE 4096))"),

      // Reference lists and photo attachments: qualities, brands, types, keywords, copies, documents.
      QStringLiteral(R"(CREATE TABLE KWALITEIT (
  KWALITEITID INTEGER NOT NULL,
  KWALITEIT   VARCHAR(50),
  FDATETIME   TIMESTAMP))"),
      QStringLiteral(R"(CREATE TABLE FILMMERK (
  MERKID    INTEGER NOT NULL,
  MERK      VARCHAR(50),
  FDATETIME TIMESTAMP))"),
      QStringLiteral(R"(CREATE TABLE FILMTYPE (
  TYPEID    INTEGER NOT NULL,
  TYPEOMS   VARCHAR(50),
  FDATETIME TIMESTAMP))"),
      QStringLiteral(R"(CREATE TABLE KEYWORDS (
  keywordid INTEGER NOT NULL,
  keyword   VARCHAR(100)))"),
      // The description holds texts such as "copy of " followed by a full path.
      QStringLiteral(R"(CREATE TABLE REPRODUCTIES (
  reproid      INTEGER NOT NULL,
  omschrijving VARCHAR(500),
  disklabel    VARCHAR(50),
  filename     VARCHAR(400),
  fotoid       INTEGER))"),
      QStringLiteral(R"(CREATE TABLE DOCUMENT (
  documentid INTEGER NOT NULL,
  name       VARCHAR(100),
  link       VARCHAR(400)))"),

      // Albums, album categories and the websites they publish to.
      QStringLiteral(R"(CREATE TABLE FAVCAT (
  favcatid         INTEGER NOT NULL,
  favcategorienaam VARCHAR(100),
  favcatdefaults   BLOB SUB_TYPE 1 SEGMENT SIZE 4096))"),
      QStringLiteral(R"(CREATE TABLE FAVORIETEN (
  favorietid      INTEGER NOT NULL,
  favcatid        INTEGER,
  favsubdir       VARCHAR(400),
  favimagedir     VARCHAR(400),
  favomschrijving VARCHAR(100),
  favlocaldir     VARCHAR(250),
  favpagetitle    VARCHAR(250),
  favwebsite      VARCHAR(250),
  favpagename     VARCHAR(250),
  favuserid       VARCHAR(30),
  favpassword     VARCHAR(30),
  favftpdir       VARCHAR(400),
  favlayout       BLOB SUB_TYPE 1 SEGMENT SIZE 4096,
  favlayoutsource INTEGER))"),
      QStringLiteral(R"(CREATE TABLE WEBSITE (
  websiteid INTEGER NOT NULL,
  name      VARCHAR(100),
  ftphost   VARCHAR(100),
  htmldir   VARCHAR(250),
  userid    VARCHAR(50),
  pwd       VARCHAR(50)))"),

      // Customers and print orders. glanzend is 'X' or empty, so it must not be blank-padded.
      QStringLiteral(R"(CREATE TABLE KLANT (
  klantid    INTEGER NOT NULL,
  Naam       VARCHAR(100),
  Adres      VARCHAR(100),
  Postcode   VARCHAR(20),
  Woonplaats VARCHAR(100),
  Email      VARCHAR(100),
  Telnr      VARCHAR(30)))"),
      QStringLiteral(R"(CREATE TABLE PRINTORDER (
  orderid      INTEGER NOT NULL,
  formaat      VARCHAR(20),
  datum        TIMESTAMP,
  glanzend     VARCHAR(1),
  omschrijving VARCHAR(250)))"),
      QStringLiteral(R"(CREATE TABLE KLANTORDER (
  klantorderid INTEGER NOT NULL,
  orderid      INTEGER,
  klantid      INTEGER))"),
      QStringLiteral(R"(CREATE TABLE FILMORDER (
  filmorderid  INTEGER NOT NULL,
  jaar         VARCHAR(4),
  volgnr       VARCHAR(5),
  klantorderid INTEGER,
  filmid       INTEGER,
  orderlijst   BLOB SUB_TYPE 1 SEGMENT SIZE 4096))"),

      // Primary keys.
      QStringLiteral("ALTER TABLE SYSTEEM ADD CONSTRAINT PK_SYSTEEM PRIMARY KEY (systeemkey)"),
      QStringLiteral("ALTER TABLE ASSOC ADD CONSTRAINT PK_ASSOC PRIMARY KEY (associd)"),
      QStringLiteral("ALTER TABLE CATEGORIE ADD CONSTRAINT PK_CATEGORIE PRIMARY KEY (categorieid)"),
      QStringLiteral("ALTER TABLE REPORTAGE ADD CONSTRAINT PK_REPORTAGE PRIMARY KEY (reportageId)"),
      QStringLiteral("ALTER TABLE FILM ADD CONSTRAINT PK_FILM PRIMARY KEY (filmid)"),
      QStringLiteral("ALTER TABLE FOTO ADD CONSTRAINT PK_FOTO PRIMARY KEY (fotoid)"),
      QStringLiteral("ALTER TABLE KWALITEIT ADD CONSTRAINT PK_KWALITEIT PRIMARY KEY (KWALITEITID)"),
      QStringLiteral("ALTER TABLE FILMMERK ADD CONSTRAINT PK_FILMMERK PRIMARY KEY (MERKID)"),
      QStringLiteral("ALTER TABLE FILMTYPE ADD CONSTRAINT PK_FILMTYPE PRIMARY KEY (TYPEID)"),
      QStringLiteral("ALTER TABLE KEYWORDS ADD CONSTRAINT PK_KEYWORDS PRIMARY KEY (keywordid)"),
      QStringLiteral("ALTER TABLE REPRODUCTIES ADD CONSTRAINT PK_REPRODUCTIES PRIMARY KEY (reproid)"),
      QStringLiteral("ALTER TABLE DOCUMENT ADD CONSTRAINT PK_DOCUMENT PRIMARY KEY (documentid)"),
      QStringLiteral("ALTER TABLE FAVCAT ADD CONSTRAINT PK_FAVCAT PRIMARY KEY (favcatid)"),
      QStringLiteral("ALTER TABLE FAVORIETEN ADD CONSTRAINT PK_FAVORIETEN PRIMARY KEY (favorietid)"),
      QStringLiteral("ALTER TABLE WEBSITE ADD CONSTRAINT PK_WEBSITE PRIMARY KEY (websiteid)"),
      QStringLiteral("ALTER TABLE KLANT ADD CONSTRAINT PK_KLANT PRIMARY KEY (klantid)"),
      QStringLiteral("ALTER TABLE PRINTORDER ADD CONSTRAINT PK_PRINTORDER PRIMARY KEY (orderid)"),
      QStringLiteral("ALTER TABLE KLANTORDER ADD CONSTRAINT PK_KLANTORDER PRIMARY KEY (klantorderid)"),
      QStringLiteral("ALTER TABLE FILMORDER ADD CONSTRAINT PK_FILMORDER PRIMARY KEY (filmorderid)"),

      // Indexes on the columns that browsers, trees, cascades and lookups filter or join on.
      // Integrity between the tables is kept by the program's cascades, so there are no foreign keys.
      QStringLiteral("CREATE INDEX REPORTAGE_IDX_CATEGORIE ON REPORTAGE (categorie)"),
      QStringLiteral("CREATE INDEX FILM_IDX_REPORTAGEID ON FILM (reportageid)"),
      QStringLiteral("CREATE INDEX FILM_IDX_JAAR_VOLGNR ON FILM (jaar, volgnr)"),
      QStringLiteral("CREATE INDEX FOTO_IDX_FILMID ON FOTO (filmid)"),
      QStringLiteral("CREATE INDEX FOTO_IDX_REPORTAGEID ON FOTO (reportageid)"),
      QStringLiteral("CREATE INDEX FOTO_IDX_KWALITEIT ON FOTO (kwaliteit)"),
      QStringLiteral("CREATE INDEX FOTO_IDX_SEARCHFILENAME ON FOTO (searchFilename)"),
      QStringLiteral("CREATE INDEX REPRODUCTIES_IDX_FOTOID ON REPRODUCTIES (fotoid)"),
      QStringLiteral("CREATE INDEX FAVORIETEN_IDX_FAVCATID ON FAVORIETEN (favcatid)"),
      QStringLiteral("CREATE INDEX KLANT_IDX_EMAIL ON KLANT (Email)"),
      QStringLiteral("CREATE INDEX KLANTORDER_IDX_KLANTID ON KLANTORDER (klantid)"),
      QStringLiteral("CREATE INDEX KLANTORDER_IDX_ORDERID ON KLANTORDER (orderid)"),
      QStringLiteral("CREATE INDEX FILMORDER_IDX_KLANTORDERID ON FILMORDER (klantorderid)"),
  };
  return statements;
}

QStringList BaseSchemaData() {
  static const QStringList rows = {
      // An empty version makes the first open run every upgrade step.
      QStringLiteral("INSERT INTO SYSTEEM (systeemkey, txtvalue) VALUES ('dbVersion', '')"),

      // Quality grades: the id is the number of stars, so a higher id is a better photo.
      QStringLiteral("INSERT INTO KWALITEIT (KWALITEITID, KWALITEIT) VALUES (1, 'Poor')"),
      QStringLiteral("INSERT INTO KWALITEIT (KWALITEITID, KWALITEIT) VALUES (2, 'Fair')"),
      QStringLiteral("INSERT INTO KWALITEIT (KWALITEITID, KWALITEIT) VALUES (3, 'Average')"),
      QStringLiteral("INSERT INTO KWALITEIT (KWALITEITID, KWALITEIT) VALUES (4, 'Good')"),
      QStringLiteral("INSERT INTO KWALITEIT (KWALITEITID, KWALITEIT) VALUES (5, 'Excellent')"),

      // Film brands and types; their id counters start past these rows so new entries get fresh ids.
      QStringLiteral("INSERT INTO FILMMERK (MERKID, MERK) VALUES (1, '(none)')"),
      QStringLiteral("INSERT INTO FILMMERK (MERKID, MERK) VALUES (2, 'Agfa')"),
      QStringLiteral("INSERT INTO FILMMERK (MERKID, MERK) VALUES (3, 'Fujifilm')"),
      QStringLiteral("INSERT INTO FILMMERK (MERKID, MERK) VALUES (4, 'Ilford')"),
      QStringLiteral("INSERT INTO FILMMERK (MERKID, MERK) VALUES (5, 'Kodak')"),
      QStringLiteral("INSERT INTO FILMMERK (MERKID, MERK) VALUES (6, 'Other')"),
      QStringLiteral("INSERT INTO FILMTYPE (TYPEID, TYPEOMS) VALUES (1, 'Digital')"),
      QStringLiteral("INSERT INTO FILMTYPE (TYPEID, TYPEOMS) VALUES (2, 'Color negative')"),
      QStringLiteral("INSERT INTO FILMTYPE (TYPEID, TYPEOMS) VALUES (3, 'Slide')"),
      QStringLiteral("INSERT INTO FILMTYPE (TYPEID, TYPEOMS) VALUES (4, 'B/W negative')"),
      QStringLiteral("INSERT INTO FILMTYPE (TYPEID, TYPEOMS) VALUES (5, 'Scan')"),
      QStringLiteral("INSERT INTO SYSTEEM (systeemkey, numvalue) VALUES ('TFilmMerk', 6)"),
      QStringLiteral("INSERT INTO SYSTEEM (systeemkey, numvalue) VALUES ('TFilmType', 5)"),
  };
  return rows;
}

}  // namespace quill::store
