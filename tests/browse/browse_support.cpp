/*
 * Fixture helpers that every browse test builds on. SetUp runs CatalogueTest's own setup, then
 * opens a settings file in the test's directory, backed by an in-memory secret store. The insert
 * helpers write film, foto and al_assoc rows through Exec, with texts passed through QuotedStr.
 * Fill lays down one fixed catalogue whose ids the narrowing tests' expected lists depend on.
 * Browser wraps a definition in a controller over this archive, and AllIds reads every row of it.
 * A global gtest environment creates a QCoreApplication once for the whole run, if none exists
 * yet.
 */
#include "browse_support.h"

#include <QCoreApplication>

namespace {

// Queued signals (the thumbnail loader's) need an application object and its event loop.
class QtApplication : public ::testing::Environment {
 public:
  // A QCoreApplication is made only when none exists, so an application created by the test main
  // is kept; in that case fApp stays null and TearDown's reset does nothing.
  void SetUp() override {
    if (!QCoreApplication::instance()) fApp = std::make_unique<QCoreApplication>(fArgc, fArgv);
  }
  void TearDown() override { fApp.reset(); }

 private:
  // QCoreApplication keeps the argc and argv it is given for its whole life, so they are members
  // that outlive fApp rather than locals of SetUp.
  int fArgc = 1;
  char fName[16] = "browse_db_tests";
  char* fArgv[2] = {fName, nullptr};
  std::unique_ptr<QCoreApplication> fApp;
};

// Registering during static initialisation puts the environment in place before RUN_ALL_TESTS;
// gtest takes ownership of the object, and the pointer is kept only so the call runs.
[[maybe_unused]] ::testing::Environment* const kQtApplication = ::testing::AddGlobalTestEnvironment(new QtApplication);

}  // namespace

void BrowseTest::SetUp() {
  CatalogueTest::SetUp();
  // The settings take fSecrets by pointer; fSecrets is declared before fSettings, so it is
  // destroyed after the settings that use it.
  fSettings = std::make_unique<TApplicationSettings>(SettingsFile(), &fSecrets);
}

// Every batch gets type 1, brand 2, month '03', the same date and asa '100'; only the id, series,
// year and number vary. Year and number are quoted, so "001" keeps its leading zeros, and series
// may be -1 to leave the batch in no series.
void BrowseTest::InsertBatch(int id, int series, const QString& year, const QString& number) {
  Exec(QStringLiteral("insert into film (filmid, filmtype, filmmerk, reportageid, jaar, volgnr, maand, datum, asa, "
                      "omschrijving) values (%1, 1, 2, %2, %3, %4, '03', '2024.03.05 10:00:00', '100', 'Kid''s party')")
           .arg(id)
           .arg(series)
           .arg(QuotedStr(year), QuotedStr(number)));
}

void BrowseTest::InsertPhoto(int id, int batch, int series, const QString& number, const QString& location,
                             int quality) {
  // exifdate holds only a day at midnight, and exiftime holds a time on 1899-12-30; these are the
  // same shapes the format test expects FormatValue to turn into "05-03-2024" and "14:07:09".
  Exec(QStringLiteral(
           "insert into foto (fotoid, filmid, reportageid, kwaliteit, fotonr, locatie, filename, "
           "omschrijving, exifdate, exiftime, exifmake, exifmodel, exifwidth, exifheight) values (%1, %2, %3, "
           "%4, %5, %6, %7, 'Ann''s remark', '2024.03.05 00:00:00', '1899.12.30 14:07:09', 'Make', 'Model', "
           "4000, 3000)")
           .arg(id)
           .arg(batch)
           .arg(series)
           .arg(quality)
           .arg(QuotedStr(number), QuotedStr(location), QuotedStr(QStringLiteral("/photos/%1.jpg").arg(id))));
}

// Each link is written with sequence 0 and an empty note.
void BrowseTest::LinkAlbum(int album, int photo) {
  Exec(QStringLiteral("insert into al_assoc (parentid, childid, volgnr, oms) values (%1, %2, 0, '')")
           .arg(album)
           .arg(photo));
}

// Ids run 1000 to 1000+count-1 and photo numbers from '100', all in batch 20 and series 10 with
// quality 3. One transaction wraps the loop, so many rows commit at once; if an Exec throws,
// Commit is not reached.
void BrowseTest::AddPhotos(int count) {
  fDm.Database().StartTransaction();
  for (int i = 0; i < count; ++i)
    Exec(
        QStringLiteral("insert into foto (fotoid, filmid, reportageid, kwaliteit, fotonr) values (%1, 20, 10, 3, '%2')")
            .arg(1000 + i)
            .arg(100 + i));
  fDm.Database().Commit();
}

// Fill produces categories 1 and 2, series 10 "Summer's end" and 11 "Winter", batches 20
// (2024/001, series 10) and 21 (2023/002, series 11), photos 100 to 102 in batch 20 and 105 in
// batch 21 with quality 5, keyword 30 on photos 100 and 102, and album 50 holding 100, 101 and
// 105. Those facts yield the id lists the Narrowing tests expect.
void BrowseTest::Fill() {
  AddCategory(1, QStringLiteral("Rock 'n' roll"));
  AddCategory(2, QStringLiteral("Plain"));
  AddSeries(10, 1, QStringLiteral("Summer's end"));
  AddSeries(11, 2, QStringLiteral("Winter"));
  Exec(
      QStringLiteral("update reportage set locatie = 'Prince''s Park', periodevan = '2024.03.05', "
                     "periodetot = '1899.12.30' where reportageid = 10"));
  Exec(QStringLiteral("update reportage set locatie = 'Dam' where reportageid = 11"));
  InsertBatch(20, 10, QStringLiteral("2024"), QStringLiteral("001"));
  InsertBatch(21, 11, QStringLiteral("2023"), QStringLiteral("002"));
  InsertPhoto(100, 20, 10, QStringLiteral("001"), QStringLiteral("Prince's Park"));
  InsertPhoto(101, 20, 10, QStringLiteral("002"), QStringLiteral("Prince's Park"));
  InsertPhoto(102, 20, 10, QStringLiteral("003"), QStringLiteral("Dam"));
  InsertPhoto(105, 21, 11, QStringLiteral("001"), QStringLiteral("Dam"), 5);
  AddKeyword(30, QStringLiteral("O'Brien"));
  AddKeyword(31, QStringLiteral("Plain"));
  LinkKeyword(100, 30);
  LinkKeyword(102, 30);
  // The location table is emptied first, so its entries are exactly the two below, whatever the
  // archive held before.
  Exec(QStringLiteral("delete from location"));
  Exec(QStringLiteral("insert into location (locationoms) values ('Prince''s Park')"));
  Exec(QStringLiteral("insert into location (locationoms) values ('Dam')"));
  Exec(QStringLiteral("insert into favcat (favcatid, favcategorienaam) values (40, 'Kids'' stuff')"));
  Exec(QStringLiteral("insert into favcat (favcatid, favcategorienaam) values (41, 'Plain')"));
  Exec(
      QStringLiteral("insert into favorieten (favorietid, favcatid, favomschrijving, favpagename) "
                     "values (50, 40, 'Tom''s album', 'tom''s.html')"));
  Exec(QStringLiteral("insert into favorieten (favorietid, favcatid, favomschrijving) values (51, 41, 'Other')"));
  LinkAlbum(50, 100);
  LinkAlbum(50, 101);
  LinkAlbum(50, 105);
  Exec(QStringLiteral("insert into website (websiteid, name, ftphost) values (60, 'Bob''s site', 'ftp.example.org')"));
  Exec(QStringLiteral("insert into document (documentid, name, link) values (70, 'Letter ''A''', '/docs/a.pdf')"));
}

std::unique_ptr<TBrowseController> BrowseTest::Browser(TBrowserType type) {
  return std::make_unique<TBrowseController>(fDm.Database(), BrowserDefinition(type), fSettings.get());
}

std::vector<int> BrowseTest::AllIds(TBrowseController& browser) {
  // FetchMore(-1) pulls in every remaining row before the ids are read; without it, Ids would
  // return only the rows fetched so far.
  browser.FetchMore(-1);
  return browser.Rows().Ids();
}
