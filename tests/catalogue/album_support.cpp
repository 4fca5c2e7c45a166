/*
 * Helpers that write the album tests' rows straight into a fresh archive with SQL. Each Add*
 * method builds one insert statement: text goes through QuotedStr, and ids go through Ref so that
 * -1 becomes NULL. The statement then runs through Exec on fDm. SetUp connects fDm to a new
 * archive and collects every persistence message in fShown, so a test can assert that nothing was
 * shown or look for a refusal text. TearDown clears the handler again because its lambda captures
 * this fixture.
 */
#include "album_support.h"

namespace {

// Any id of zero or below becomes the SQL literal NULL. For example, Ref(4) gives "4" and Ref(-1)
// gives "NULL", which is how -1 in a row means no parent, website or category.
QString Ref(int id) {
  return id > 0 ? QString::number(id) : QStringLiteral("NULL");
}

}  // namespace

void AlbumTest::SetUp() {
  ArchiveTest::SetUp();
  ConnectTo(fDm, NewArchive());
  TPersistence::SetMessageHandler([this](const QString& text) { fShown << text; });
}

void AlbumTest::TearDown() {
  TPersistence::SetMessageHandler({});
}

// isextalbumroot is always written as 'F'; a test that needs it set updates the row afterwards.
// Inherit becomes the flag character 'T' or 'F'.
void AlbumTest::AddCategory(const TCategoryRow& row) {
  Exec(QStringLiteral("insert into favcat (favcatid, parentcatid, favcategorienaam, webdirectory, localdirectory, "
                      "websiteid, inherit_defaults, isextalbumroot, favcatdefaults) values (%1, %2, %3, %4, %5, %6, "
                      "%7, 'F', %8)")
           .arg(QString::number(row.Id), Ref(row.Parent), QuotedStr(QString::fromUtf8(row.Name)),
                QuotedStr(QString::fromUtf8(row.WebDirectory)), QuotedStr(QString::fromUtf8(row.LocalDirectory)),
                Ref(row.Website), row.Inherit ? QStringLiteral("'T'") : QStringLiteral("'F'"),
                QuotedStr(QString::fromUtf8(row.Defaults))));
}

void AlbumTest::AddCategories(std::initializer_list<TCategoryRow> rows) {
  for (const TCategoryRow& row : rows) AddCategory(row);
}

// The category passes through Ref, so -1 stores an album with no category. favlayoutsource is
// always written as 1.
void AlbumTest::AddAlbum(int id, int category, const QString& name, const QString& localDirectory) {
  Exec(QStringLiteral("insert into favorieten (favorietid, favcatid, favomschrijving, favlocaldir, favlayoutsource) "
                      "values (%1, %2, %3, %4, 1)")
           .arg(QString::number(id), Ref(category), QuotedStr(name), QuotedStr(localDirectory)));
}

void AlbumTest::AddWebsite(int id, const QString& name, const QString& htmlDirectory) {
  Exec(QStringLiteral("insert into website (websiteid, name, htmldir) values (%1, %2, %3)")
           .arg(QString::number(id), QuotedStr(name), QuotedStr(htmlDirectory)));
}

void AlbumTest::AddBatch(int id, const QString& year, const QString& number) {
  Exec(QStringLiteral("insert into film (filmid, jaar, volgnr) values (%1, %2, %3)")
           .arg(QString::number(id), QuotedStr(year), QuotedStr(number)));
}

void AlbumTest::AddPhoto(int id, int batch, const QString& number, const QString& file, const QString& defaultFile) {
  Exec(
      QStringLiteral("insert into foto (fotoid, filmid, fotonr, filename, defaultfilename) values (%1, %2, %3, %4, %5)")
          .arg(QString::number(id), QString::number(batch), QuotedStr(number), QuotedStr(file),
               QuotedStr(defaultFile)));
}

// Without a caption, oms is NULL; a caption that is given is stored as text, even when it is
// blank.
void AlbumTest::Link(int album, int photo, int position, std::optional<QString> caption) {
  Exec(QStringLiteral("insert into al_assoc (parentid, childid, volgnr, oms) values (%1, %2, %3, %4)")
           .arg(QString::number(album), QString::number(photo), QString::number(position),
                caption ? QuotedStr(*caption) : QStringLiteral("NULL")));
}

// Sorting by childid lets tests compare against a fixed vector whatever order the links were
// inserted in.
std::vector<int> AlbumTest::LinkedPhotos(int album) {
  std::vector<int> ids;
  for (const TRowData& row : TPersistence::ReadRows(
           QStringLiteral("select childid from al_assoc where parentid = %1 order by childid").arg(album)))
    ids.push_back(row.AsInteger(QStringLiteral("childid")));
  return ids;
}

// The exception is created only when rdb$exceptions does not list it yet, under its upper-case
// stored name, so several calls in one archive share it. The trigger is named after the table, for
// example al_assoc_refuse, and tests drop it by that name. The when argument is a trigger phase
// such as "before delete", and condition is a boolean over old. or new. columns.
void AlbumTest::RefuseIn(const QString& table, const QString& when, const QString& condition) {
  if (Count(QStringLiteral("select count(*) from rdb$exceptions where rdb$exception_name = 'ALBUM_TEST_REFUSED'")) == 0)
    Exec(QStringLiteral("create exception album_test_refused 'refused by the test'"));
  Exec(QStringLiteral("create trigger %1_refuse for %1 active %2 position 9 as begin if (%3) then exception "
                      "album_test_refused; end")
           .arg(table, when, condition));
}
