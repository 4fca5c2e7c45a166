/*
 * Decides and carries out drops in the series tree. NewParentId turns a target into the node the
 * dragged one would be filed under, and Accepts weighs that against the dragged node's level and
 * present parent. Apply checks Accepts again before it writes anything, inside a transaction that
 * it opens only when none is running already.
 */
#include "browse/series_tree_drop.h"

#include "catalogue/catalogue.h"
#include "catalogue/dm_foto.h"
#include "catalogue/film.h"
#include "catalogue/reportage.h"
#include "store/dm_main.h"
#include "store/fb_database.h"

int TSeriesTreeDrop::NewParentId(const TNode& dragged, const TNode& target) {
  // Example: a batch {2, 20, 10} dropped on series {1, 11, 2} gives 11; dropped on a batch {2, 21,
  // 11} it gives that batch's series, 11, as well.
  if (target.Level == dragged.Level - 1) return target.Id;
  if (target.Level == dragged.Level) return target.ParentId;
  return -1;
}

bool TSeriesTreeDrop::Accepts(const TNode& dragged, const TNode& target) {
  if (dragged.Level != kSeriesLevel && dragged.Level != kBatchLevel) return false;
  const int parent = NewParentId(dragged, target);
  // Key 0 is a stand-in node ("(No series)", "(No category)"): nothing is filed under it.
  return parent > 0 && parent != dragged.ParentId;
}

bool TSeriesTreeDrop::Apply(TCatalogue& catalogue, const TNode& dragged, const TNode& target) {
  if (!Accepts(dragged, target)) return false;
  const int parent = NewParentId(dragged, target);
  TFbDatabase& db = catalogue.Main().Database();
  // A transaction the caller already holds is joined and left open; only one started here is
  // committed or rolled back here.
  const bool own = !db.InTransaction();
  if (own) db.StartTransaction();
  try {
    bool stored = false;
    if (dragged.Level == kBatchLevel) {
      auto film = TPersObj::CreateLoaded<TFilm>(dragged.Id);
      // An id that differs after loading means no row was loaded, so stored stays false and an own
      // transaction is rolled back.
      if (film->Id() == dragged.Id) {
        // The photos move before the batch is saved, in the same transaction, so a failed Save
        // undoes their move too.
        catalogue.Foto().MovePhotosToSeries(dragged.Id, film->ReportageId(), parent);
        film->SetReportageId(parent);
        stored = film->Save();
      }
    } else {
      auto series = TPersObj::CreateLoaded<TReportage>(dragged.Id);
      if (series->Id() == dragged.Id) {
        series->SetCategory(parent);
        stored = series->Save();
      }
    }
    if (own) {
      if (stored)
        db.Commit();
      else
        db.Rollback();
    }
    return stored;
  } catch (...) {
    if (own) db.Rollback();
    throw;
  }
}
