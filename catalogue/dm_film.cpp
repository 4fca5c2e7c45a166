/*
 * Answers the batch windows' lists and numbers batches. Brands and Types read name-id pairs
 * through named_ids::Read, and SeriesTree groups an ordered join into categories. Numbering checks
 * the film table for a taken year and number, then claims the number through the main data module,
 * where it stays claimed until ReleaseBatchNumber. SetDefaultLookups puts fallback ids on a batch
 * whose brand or type names no row.
 */
#include "catalogue/dm_film.h"

#include "catalogue/dm_foto.h"
#include "catalogue/film.h"
#include "common/log.h"
#include "store/dm_main.h"

#include <algorithm>
#include <stdexcept>

namespace {
const QString kModule = QStringLiteral("dmFilm");
}  // namespace

TdmFilm::TdmFilm(TdmMain& main) : fMain(main) {
  Log(kModule + QStringLiteral(".Create"), QStringLiteral("start"));
  Log(kModule + QStringLiteral(".Create"), QStringLiteral("ready"));
}

TdmFilm::~TdmFilm() {
  Log(kModule + QStringLiteral(".Destroy"), QStringLiteral("start"));
  Log(kModule + QStringLiteral(".Destroy"), QStringLiteral("ready"));
}

TNamedIds TdmFilm::Brands() {
  return named_ids::Read(fMain.Database(), QStringLiteral("SELECT MERK, MERKID\nFROM FILMMERK Filmmerk\nORDER BY MERK"),
                         named_ids::TOrder::NameId);
}

TNamedIds TdmFilm::Types() {
  return named_ids::Read(fMain.Database(),
                         QStringLiteral("SELECT TYPEOMS, TYPEID\nFROM FILMTYPE Filmtype\nORDER BY TYPEOMS"),
                         named_ids::TOrder::NameId);
}

QList<TdmFilm::TCategorySeries> TdmFilm::SeriesTree() {
  QList<TCategorySeries> tree;
  TFbQuery q(fMain.Database(), QStringLiteral("SELECT DISTINCT Categorie.CATEGORIE, Reportage.OMSCHRIJVING, "
                                              "Reportage.REPORTAGEID\n"
                                              "FROM CATEGORIE Categorie\n"
                                              "   INNER JOIN REPORTAGE Reportage\n"
                                              "   ON  (Reportage.CATEGORIE = Categorie.CATEGORIEID)  \n"
                                              "ORDER BY Categorie.CATEGORIE, Reportage.OMSCHRIJVING"));
  q.Open();
  while (q.Next()) {
    const QString category = q.Value(0).toString();
    // Rows come ordered by category, so a change of name starts a new group; the inner join leaves
    // out categories without a series.
    if (tree.isEmpty() || tree.last().Category != category) tree.append({category, {}});
    tree.last().Series.append({q.Value(1).toString(), q.Value(2).toInt()});
  }
  return tree;
}

QString TdmFilm::NextBatchNumber(const QString& year) {
  // HighestNumber reads the year's highest volgnr and NumberAfter makes the next one, so a highest
  // of 41 gives "042".
  const int highest = TdmFoto::HighestNumber(fMain.Database(), QStringLiteral("select volgnr from film\nwhere jaar = :jaar"),
                                             {{QStringLiteral("jaar"), year}});
  return TdmFoto::NumberAfter(QString::number(highest));
}

int TdmFilm::BatchId(const QString& year, int number) {
  const QVariant id =
      TFbQuery::SingleValue(fMain.Database(), QStringLiteral("select filmid from film where jaar = %1 and volgnr = %2")
                                                  .arg(QuotedStr(year), QuotedStr(QString::asprintf("%.3d", number))));
  return id.isNull() ? -1 : id.toInt();
}

namespace {

// id when it names a row of table, else the row called name, else the lowest id; id when the table is empty.
int LookupOrDefault(TFbDatabase& db, const QString& table, const QString& idColumn, const QString& nameColumn,
                    int id, const QString& name) {
  const QString exists = QStringLiteral("select %1 from %2 where %1 = :id").arg(idColumn, table);
  // Three tries, each a single-value query: the given id when a row has it, then the lowest id
  // named name, then the lowest id of the table; brand 99 with no such row and a "(none)" row of
  // id 3 gives 3.
  if (!TFbQuery::SingleValue(db, exists, {{QStringLiteral("id"), id}}).isNull()) return id;
  const QVariant named = TFbQuery::SingleValue(
      db, QStringLiteral("select min(%1) from %2 where %3 = :name").arg(idColumn, table, nameColumn),
      {{QStringLiteral("name"), name}});
  if (!named.isNull()) return named.toInt();
  const QVariant first = TFbQuery::SingleValue(db, QStringLiteral("select min(%1) from %2").arg(idColumn, table));
  // min over an empty table is null, so the id given stays.
  return first.isNull() ? id : first.toInt();
}

}  // namespace

void TdmFilm::SetDefaultLookups(TFilm& batch) {
  TFbDatabase& db = fMain.Database();
  batch.SetBrand(LookupOrDefault(db, QStringLiteral("filmmerk"), QStringLiteral("merkid"), QStringLiteral("merk"),
                                 batch.Brand(), QStringLiteral("(none)")));
  batch.SetFilmType(LookupOrDefault(db, QStringLiteral("filmtype"), QStringLiteral("typeid"),
                                    QStringLiteral("typeoms"), batch.FilmType(), QStringLiteral("Digital")));
}

namespace {

QString ClaimKey(const QString& year, int number) {
  // The number is padded to three digits, so 5 becomes "005": one key per year and number.
  return QStringLiteral("claimed batch %1/%2").arg(year).arg(number, 3, 10, QLatin1Char('0'));
}

}  // namespace

int TdmFilm::ReserveBatchNumber(const QString& year, int from) {
  // Starts at 1 even for a from of 0 or below, and tries every number up to kLastNumber.
  for (int number = std::max(from, 1); number <= TdmFoto::kLastNumber; ++number) {
    if (BatchId(year, number) >= 0) continue;
    // A claim that fails means another program holds that number, so the search moves on.
    if (!fMain.Claim(ClaimKey(year, number))) {
      Log(kModule + QStringLiteral(".ReserveBatchNumber"), QStringLiteral("-- %1/%2 is taken").arg(year).arg(number));
      continue;
    }
    // A batch written between the look and the claim keeps its number.
    if (BatchId(year, number) >= 0) {
      // The claim just taken is let go so it does not linger for a number a batch already has.
      ReleaseBatchNumber(year, number);
      continue;
    }
    return number;
  }
  // Reached when every number up to the last is taken by a batch or claimed.
  throw std::runtime_error(QStringLiteral("the year %1 has its last batch, %2: no further batch can be numbered")
                               .arg(year)
                               .arg(TdmFoto::kLastNumber)
                               .toStdString());
}

void TdmFilm::ReleaseBatchNumber(const QString& year, int number) {
  fMain.Release(ClaimKey(year, number));
}

int TdmFilm::NewestBatchId() {
  // max over an empty table is null, which gives -1.
  const QVariant id = TFbQuery::SingleValue(fMain.Database(), QStringLiteral("select max(filmid) from film"));
  return id.isNull() ? -1 : id.toInt();
}
