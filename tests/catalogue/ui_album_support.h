/*
 * Fills the album tables straight from SQL so the album window tests start from known rows. SetUp
 * first moves the id counters for both album classes to 100000, so ids the application hands out
 * later do not collide with the hand-written ones. The Add helpers insert category, album and
 * website rows, and Link and Links write and count photo links. Refuse installs a trigger that
 * raises an exception on matching statements. References are written exactly as given, so a row
 * may point at a category or website that does not exist.
 */
#pragma once
// The album windows' tests: an archive with a catalogue, and album
// categories, albums, websites and photos written straight into the tables.

#include "catalogue_support.h"

#include <QString>

// One favcat row for AddFavCats. The fields after Name have defaults, so a row can stop early: {2,
// 1, "Sea", "/data/sea"} leaves Website at -1, which is stored as NULL.
struct TFavCatRow {
  int Id;
  int Parent;  // -1 writes NULL
  const char* Name;
  const char* LocalDirectory = "";
  int Website = -1;
  const char* WebDirectory = "";
  bool Inherit = false;
  const char* Defaults = "";
};

class AlbumWindowsTest : public CatalogueTest {
 protected:
  void SetUp() override {
    // The base setup runs first, because the counter rows go into the archive it prepares.
    CatalogueTest::SetUp();
    // Rows written by hand take ids below 100000; new albums and categories count on from there.
    for (const char* cls : {"TAlbum", "TAlbumCategory"})
      Exec(QStringLiteral(
               "update or insert into systeem (systeemkey, numvalue) values ('%1', 100000) matching (systeemkey)")
               .arg(QLatin1String(cls)));
  }

  // Any id of zero or below becomes the literal NULL, not only -1, so 0 can never be stored as a
  // real reference.
  static QString Ref(int id) { return id > 0 ? QString::number(id) : QStringLiteral("NULL"); }

  // Each row is a separate insert. isextalbumroot is always 'F' and Inherit becomes 'T' or 'F'.
  // Parent and Website go through Ref, and the text fields through QuotedStr.
  void AddFavCats(std::initializer_list<TFavCatRow> rows) {
    for (const TFavCatRow& r : rows)
      Exec(QStringLiteral("insert into favcat (favcatid, parentcatid, favcategorienaam, localdirectory, websiteid, "
                          "webdirectory, inherit_defaults, isextalbumroot, favcatdefaults) values (%1, %2, %3, %4, %5, "
                          "%6, %7, 'F', %8)")
               .arg(QString::number(r.Id), Ref(r.Parent), QuotedStr(QString::fromUtf8(r.Name)),
                    QuotedStr(QString::fromUtf8(r.LocalDirectory)), Ref(r.Website),
                    QuotedStr(QString::fromUtf8(r.WebDirectory)),
                    r.Inherit ? QStringLiteral("'T'") : QStringLiteral("'F'"),
                    QuotedStr(QString::fromUtf8(r.Defaults))));
  }
  // category goes through Ref, so 0 or less is stored as NULL. source fills favlayoutsource and
  // defaults to 1.
  void AddAlbum(int id, int category, const QString& name, const QString& localDirectory = {}, int source = 1) {
    Exec(QStringLiteral("insert into favorieten (favorietid, favcatid, favomschrijving, favlocaldir, favlayoutsource) "
                        "values (%1, %2, %3, %4, %5)")
             .arg(QString::number(id), Ref(category), QuotedStr(name), QuotedStr(localDirectory),
                  QString::number(source)));
  }
  void AddWebsite(int id, const QString& name, const QString& htmlDirectory = {}) {
    Exec(QStringLiteral("insert into website (websiteid, name, htmldir) values (%1, %2, %3)")
             .arg(QString::number(id), QuotedStr(name), QuotedStr(htmlDirectory)));
  }
  // Every link gets volgnr 0, so no order among an album's photos is written.
  void Link(int album, int photo) {
    Exec(QStringLiteral("insert into al_assoc (parentid, childid, volgnr) values (%1, %2, 0)").arg(album).arg(photo));
  }
  // Counts the al_assoc rows whose parent is the album.
  int Links(int album) { return Count(QStringLiteral("select count(*) from al_assoc where parentid = %1").arg(album)); }
  // Makes statements of a kind on a table fail whenever condition holds.
  void Refuse(const QString& table, const QString& when, const QString& condition) {
    // The exception is created only on the first call, so later Refuse calls share it.
    if (Count(QStringLiteral("select count(*) from rdb$exceptions where rdb$exception_name = 'ALBUM_UI_REFUSED'")) == 0)
      Exec(QStringLiteral("create exception album_ui_refused 'refused by the test'"));
    // The timing and the condition are pasted in as raw SQL. For example, Refuse("al_assoc",
    // "before insert", "new.childid = 42") makes any insert of photo 42 raise album_ui_refused,
    // while other inserts go through.
    Exec(QStringLiteral("create trigger %1_refuse for %1 active %2 position 9 as begin if (%3) then exception "
                        "album_ui_refused; end")
             .arg(table, when, condition));
  }
};
