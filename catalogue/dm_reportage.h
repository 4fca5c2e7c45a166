#pragma once
// The series data module: categories and series as the windows list them, and
// the change stamp of a series. Reads raise EDatabaseError.
//
// TouchSeries lives here rather than in the archive session: store/ must not
// reach up into the catalogue, and touching needs TReportage.

#include "catalogue/named_ids.h"

#include <QDate>
#include <QDateTime>

class TdmMain;

class TdmReportage {
 public:
  struct TSeriesRow {
    int Id = 0;
    QString Name;
    QDateTime PeriodFrom;
    QDateTime PeriodUntil;
    QString Location;
  };

  explicit TdmReportage(TdmMain& main);
  ~TdmReportage();
  TdmReportage(const TdmReportage&) = delete;
  TdmReportage& operator=(const TdmReportage&) = delete;

  // The series made last (the highest id); -1 in an archive without series.
  int NewestSeriesId();
  // Categories by name.
  TNamedIds Categories();
  // Series by name: of one category (id 0 or more), or all of them (a negative id).
  TNamedIds SeriesList(int categoryId = -1);
  // The series of a category by name, then start of the period.
  QList<TSeriesRow> SeriesOfCategory(int categoryId);

  // Loads the series, marks it modified and saves it: its change stamp becomes now (the lists
  // of recent series sort on it). False when there is no such series or the write failed.
  bool TouchSeries(int seriesId);

  // The series an import files its batches under when the user chose none: "Import yyyy-MM-dd" of
  // the day, in the category "Imports", both made on first use and found again after.
  static QString ImportSeriesName(const QDate& day);
  int ImportSeries(const QDate& day);

 private:
  int MakeImportSeries(const QString& name, const QDate& day);

  TdmMain& fMain;
};
