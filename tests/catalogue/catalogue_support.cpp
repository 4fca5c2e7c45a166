/*
 * Gives each catalogue test a freshly opened archive, a private trash folder and helpers that
 * write rows straight into the archive's tables. SetUp builds on ArchiveTest::SetUp and redirects
 * XDG_DATA_HOME. It then wires the session's callbacks to a new archive and to fShown, creates the
 * catalogue, opens the archive and raises the id counters; TearDown undoes this in turn. The Add*
 * helpers build INSERT statements: ids go in as bare numbers and text goes through QuotedStr, and
 * callers pass ids that match each other (photo to batch, batch to series, series to category).
 * CameraJpeg, WriteFile and Trashed work on real files under the test folder.
 */
#include "catalogue_support.h"

#include "store/application_settings.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <unistd.h>

// The steps run in a fixed order: the environment is redirected before anything can trash a file,
// and the catalogue exists before the archive is opened. The id counters are only written once the
// archive is open.
void CatalogueTest::SetUp() {
  ArchiveTest::SetUp();
  // Files sent to the trash land in the test's own folder, never in the user's trash.
  fOldXdg = qgetenv("XDG_DATA_HOME");
  QDir().mkpath(fDir.filePath(QStringLiteral("xdg")));
  qputenv("XDG_DATA_HOME", fDir.filePath(QStringLiteral("xdg")).toUtf8());
  // Messages from the persistence framework land in fShown, so that a failed open at the ASSERT
  // below prints them.
  TPersistence::SetMessageHandler([this](const QString& text) { fShown << text; });
  // The location is computed once and copied into the callback, so a test that disconnects and
  // calls OpenCurrentArchive again reopens the same archive.
  const TArchiveLocation location = Location(NewArchive());
  fDm.Callbacks().CurrentArchive = [location] { return std::optional<TArchiveLocation>(location); };
  fDm.Callbacks().ShowMessage = [this](const QString& text) { fShown << text; };
  // Built on fDm before the archive opens; the tests show the catalogue loads its collections and
  // locations when an archive opens, so it has to be there first.
  fCatalogue = std::make_unique<TCatalogue>(fDm);
  ASSERT_TRUE(fDm.OpenCurrentArchive()) << fShown.join('\n').toStdString();
  // Rows the tests write by hand take ids below 100000; new objects count on from there.
  for (const char* cls : {"TFoto", "TFilm", "TReportage", "TCategorie", "TKeyword", "TCopy", "TDocument", "TWebsite"})
    Exec(QStringLiteral(
             "update or insert into systeem (systeemkey, numvalue) values ('%1', 100000) matching (systeemkey)")
             .arg(QLatin1String(cls)));
}

// DeleteImageFileAllowed is put back to false because application settings outlive the test and a
// test may have turned it on.
void CatalogueTest::TearDown() {
  AppSettings().SetBool(TBoolSetting::DeleteImageFileAllowed, false);
  fCatalogue.reset();
  fDm.Disconnect();
  TPersistence::SetMessageHandler({});
  // qgetenv returns a null array for an unset variable, so a variable that was unset is removed
  // again rather than set to an empty value.
  if (fOldXdg.isNull())
    qunsetenv("XDG_DATA_HOME");
  else
    qputenv("XDG_DATA_HOME", fOldXdg);
}

void CatalogueTest::AddCategory(int id, const QString& name) {
  // The name is quoted with QuotedStr, so a name such as O'Brien stays a literal.
  Exec(QStringLiteral("insert into categorie (categorieid, categorie) values (%1, %2)").arg(id).arg(QuotedStr(name)));
}

// The category argument fills the series' categorie column; no check is made that the category row
// exists.
void CatalogueTest::AddSeries(int id, int category, const QString& name) {
  Exec(QStringLiteral("insert into reportage (reportageId, categorie, omschrijving) values (%1, %2, %3)")
           .arg(id)
           .arg(category)
           .arg(QuotedStr(name)));
}

// Year and number are stored as quoted text; the test passes "2024" and "001", not integers, so
// leading zeros survive.
void CatalogueTest::AddBatch(int id, int series, const QString& year, const QString& number, const QString& folder) {
  Exec(QStringLiteral("insert into film (filmid, reportageid, jaar, volgnr, filedirectory) values (%1, %2, %3, %4, %5)")
           .arg(id)
           .arg(series)
           .arg(QuotedStr(year), QuotedStr(number), QuotedStr(folder)));
}

// Fixed ids 1, 2 and 3 sit below the 100000 that SetUp gives the counters, so objects the code
// under test creates never take them.
void CatalogueTest::AddHolidayBatch(const QString& folder) {
  AddCategory(1, QStringLiteral("Family"));
  AddSeries(2, 1, QStringLiteral("Holiday"));
  AddBatch(3, 2, QStringLiteral("2024"), QStringLiteral("001"), folder);
}

// Both file names are optional; RelocateStatements and KeepOnlyDefaultFile fill them to set up
// original and default files.
void CatalogueTest::AddPhoto(int id, int batch, const QString& number, const QString& file,
                             const QString& defaultFile) {
  Exec(
      QStringLiteral("insert into foto (fotoid, filmid, fotonr, filename, defaultfilename) values (%1, %2, %3, %4, %5)")
          .arg(id)
          .arg(batch)
          .arg(QuotedStr(number), QuotedStr(file), QuotedStr(defaultFile)));
}

void CatalogueTest::AddKeyword(int id, const QString& keyword) {
  Exec(QStringLiteral("insert into keywords (keywordid, keyword) values (%1, %2)").arg(id).arg(QuotedStr(keyword)));
}

// kw_assoc takes the photo as parentid and the keyword as childid.
void CatalogueTest::LinkKeyword(int photo, int keyword) {
  Exec(QStringLiteral("insert into kw_assoc (parentid, childid) values (%1, %2)").arg(photo).arg(keyword));
}

// The description is always the constant 'c'.
void CatalogueTest::AddCopy(int id, int photo, const QString& file) {
  Exec(QStringLiteral("insert into reproducties (reproid, fotoid, filename, omschrijving) values (%1, %2, %3, 'c')")
           .arg(id)
           .arg(photo)
           .arg(QuotedStr(file)));
}

// The condition is spliced unquoted into the trigger body, so it must be valid PSQL on
// old.<column>. For example, RefuseDelete("foto", "old.fotoid = 1") creates trigger foto_refuse,
// which raises catalogue_test_refused before photo 1's row goes. The statement deleting it then
// fails.
void CatalogueTest::RefuseDelete(const QString& table, const QString& condition) {
  Exec(QStringLiteral("create exception catalogue_test_refused 'refused by the test'"));
  Exec(QStringLiteral("create trigger %1_refuse for %1 active before delete position 9 as begin if (%2) then "
                      "exception catalogue_test_refused; end")
           .arg(table, condition));
}

// An empty name keeps the sample's own file name.
QString CatalogueTest::CameraJpeg(const QString& sample, const QString& folder, const QString& name) {
  QDir().mkpath(folder);
  const QString target = QDir(folder).filePath(name.isEmpty() ? sample : name);
  // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
  QFile::remove(target);
  // A failed copy is reported but does not stop the test; the target path is returned either way.
  EXPECT_TRUE(QFile::copy(QStringLiteral(QUILLORA_TESTDATA "/camera-jpeg/") + sample, target)) << sample.toStdString();
  // The copy is made owner read-write whatever the shared sample's mode, so tests can rewrite or
  // trash it.
  QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  return target;
}

// Missing parent folders are made first. A failed open is reported, and the path is still returned
// so it can be used inline.
QString CatalogueTest::WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(bytes);
  return path;
}

// Only file names are returned, not paths, merged from both trash folders.
QStringList CatalogueTest::Trashed() const {
  QStringList names;
  // The volume trash is <root of fDir's volume>/.Trash-<uid>/files. For example, on the root
  // volume with uid 1000 this gives "//.Trash-1000/files", which QDir accepts.
  const QString topTrash = QStorageInfo(fDir.path()).rootPath() + QStringLiteral("/.Trash-%1/files").arg(::getuid());
  for (const QString& folder : {fDir.filePath(QStringLiteral("xdg/Trash/files")), topTrash})
    names += QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot);
  return names;
}
