#pragma once
// The batch data module: brands, film types, the category/series tree batches
// are filed in, and batch numbering. Reads raise EDatabaseError.

#include "catalogue/named_ids.h"

#include <QString>

class TdmMain;
class TFilm;

class TdmFilm {
 public:
  // One category with its series (names with ids), for the series chooser of a batch.
  struct TCategorySeries {
    QString Category;
    TNamedIds Series;
  };

  explicit TdmFilm(TdmMain& main);
  ~TdmFilm();
  TdmFilm(const TdmFilm&) = delete;
  TdmFilm& operator=(const TdmFilm&) = delete;

  TNamedIds Brands();
  TNamedIds Types();
  // Categories by name, each with its series by name; categories without series are left out.
  QList<TCategorySeries> SeriesTree();
  // The highest batch number of the year plus one, as three digits: "001" for a new year; "1000"
  // after "999", which is no batch number (TdmFoto::kLastNumber): callers refuse it.
  QString NextBatchNumber(const QString& year);
  // The batch made last (the highest id); -1 in an archive without batches.
  int NewestBatchId();
  // The batch with this year and number; -1 when there is none.
  int BatchId(const QString& year, int number);
  // The first batch number of year from `from` on that no batch has and no other program has claimed,
  // claimed for this one: programs sharing an archive never number two batches alike. The claim (a
  // row of its own, committed at once) is let go with ReleaseBatchNumber once the batch is written.
  // Raises std::runtime_error when the year has no number left (999 is the last).
  int ReserveBatchNumber(const QString& year, int from);
  void ReleaseBatchNumber(const QString& year, int number);
  // A batch whose brand or type names no row gets the brand "(none)" and the type "Digital" (rows
  // every archive ships with; the first row of the list when an archive lacks them), so that lists
  // joining them show it with a name.
  void SetDefaultLookups(TFilm& batch);

 private:
  TdmMain& fMain;
};
