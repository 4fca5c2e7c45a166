/*
 * Lists categories and series for the windows, stamps a series as changed, and finds or makes the
 * day's import series. The import path runs ImportSeries, which looks for the series by name. If
 * none exists, it takes a named claim through the main module and calls MakeImportSeries. The
 * claim is released on every path out.
 */
#include "catalogue/dm_reportage.h"

#include "catalogue/categorie.h"
#include "catalogue/reportage.h"
#include "common/log.h"
#include "store/dm_main.h"

#include <QThread>

namespace {
const QString kModule = QStringLiteral("dmReportage");
}  // namespace

TdmReportage::TdmReportage(TdmMain& main) : fMain(main) {
  Log(kModule + QStringLiteral(".Create"), QStringLiteral("start"));
  Log(kModule + QStringLiteral(".Create"), QStringLiteral("ready"));
}

TdmReportage::~TdmReportage() {
  Log(kModule + QStringLiteral(".Destroy"), QStringLiteral("start"));
  Log(kModule + QStringLiteral(".Destroy"), QStringLiteral("ready"));
}

TNamedIds TdmReportage::Categories() {
  return named_ids::Read(fMain.Database(),
                         QStringLiteral("select categorie, categorieid\nfrom categorie\norder by categorie"),
                         named_ids::TOrder::NameId);
}

TNamedIds TdmReportage::SeriesList(int categoryId) {
  QString sql = QStringLiteral("select reportageid, omschrijving from reportage");
  // The id is put straight into the text as an integer; any negative id drops the where clause and
  // lists all series.
  if (categoryId >= 0) sql += QStringLiteral("\nwhere categorie = %1").arg(categoryId);
  sql += QStringLiteral("\norder by omschrijving");
  return named_ids::Read(fMain.Database(), sql, named_ids::TOrder::IdName);
}

QList<TdmReportage::TSeriesRow> TdmReportage::SeriesOfCategory(int categoryId) {
  QList<TSeriesRow> rows;
  TFbQuery q(fMain.Database(), QStringLiteral("SELECT REPORTAGEID, OMSCHRIJVING, PERIODEVAN, PERIODETOT, LOCATIE\n"
                                              "FROM REPORTAGE Reportage\n"
                                              "where categorie = :categorieid\n"
                                              "ORDER BY OMSCHRIJVING, PERIODEVAN"));
  q.SetParam(QStringLiteral("categorieid"), categoryId);
  q.Open();
  while (q.Next())
    rows.append({q.Value(0).toInt(), q.Value(1).toString(), q.Value(2).toDateTime(), q.Value(3).toDateTime(),
                 q.Value(4).toString()});
  return rows;
}

bool TdmReportage::TouchSeries(int seriesId) {
  auto series = TPersObj::CreateLoaded<TReportage>(seriesId);
  // A non-positive id, or a loaded object whose id differs from the one asked for, counts as no
  // row, and nothing is saved.
  if (series->Id() != seriesId || seriesId <= 0) return false;  // no such row
  series->MarkModified();
  return series->Save();
}

QString TdmReportage::ImportSeriesName(const QDate& day) {
  return QStringLiteral("Import ") + day.toString(QStringLiteral("yyyy-MM-dd"));
}

int TdmReportage::ImportSeries(const QDate& day) {
  const QString name = ImportSeriesName(day);
  // Two programs importing at once make the day's series once: one makes it, the other finds it.
  const QString claim = QStringLiteral("claimed series ") + name;
  for (int attempt = 0; attempt < 100; ++attempt) {
    // min(reportageid) picks the oldest series if several share the name. With none, the value is
    // null.
    const QVariant found = TFbQuery::SingleValue(
        fMain.Database(), QStringLiteral("select min(reportageid) from reportage where omschrijving = :name"),
        {{QStringLiteral("name"), name}});
    if (!found.isNull()) return found.toInt();
    // If the claim is refused, another program is making the series. The loop waits 50 ms and
    // looks again: 100 tries, about 5 seconds plus query time, before giving up.
    if (fMain.Claim(claim)) {
      int id = -1;
      try {
        id = MakeImportSeries(name, day);
      } catch (...) {
        fMain.Release(claim);
        throw;
      }
      fMain.Release(claim);
      return id;
    }
    QThread::msleep(50);
  }
  throw EDatabaseError(QStringLiteral("the series \"%1\" is being made by another program").arg(name));
}

int TdmReportage::MakeImportSeries(const QString& name, const QDate& day) {
  TFbDatabase& db = fMain.Database();

  const QString categoryName = QStringLiteral("Imports");
  QVariant category = TFbQuery::SingleValue(
      db, QStringLiteral("select min(categorieid) from categorie where categorie = :name"),
      {{QStringLiteral("name"), categoryName}});
  // The "Imports" category is found by its lowest id or made here. A failed save raises the error
  // and ends the import.
  if (category.isNull()) {
    auto made = TPersObj::CreateNew<TCategorie>();
    made->SetName(categoryName);
    if (!made->Save()) throw EDatabaseError(QStringLiteral("the category \"%1\" could not be saved").arg(categoryName));
    category = made->Id();
  }
  auto series = TPersObj::CreateNew<TReportage>();
  series->SetName(name);
  series->SetCategory(category.toInt());
  // Start and end are both the day's start, which makes it a one-day period.
  series->SetPeriodFrom(day.startOfDay());
  series->SetPeriodUntil(day.startOfDay());
  if (!series->Save()) throw EDatabaseError(QStringLiteral("the series \"%1\" could not be saved").arg(name));
  Log(kModule + QStringLiteral(".ImportSeries"), QStringLiteral("-- new series: ") + name);
  return series->Id();
}

int TdmReportage::NewestSeriesId() {
  const QVariant id = TFbQuery::SingleValue(fMain.Database(), QStringLiteral("select max(reportageid) from reportage"));
  // On an empty table max() is null, which gives -1.
  return id.isNull() ? -1 : id.toInt();
}
