/*
 * Reads the photo viewer's statement a page at a time into image items. The thumbnail column is
 * rewritten to null, and items under the minimum quality are dropped. The quality and file-check
 * settings given to Open hold for every following FetchMore until the next Open.
 */
#include "browse/image_rows.h"

#include "common/log.h"
#include "store/fb_database.h"

TImageRows::TImageRows(TFbDatabase& db) : fDb(db) {}

TImageRows::~TImageRows() {
  Close();
}

void TImageRows::Open(const QString& statement, int minimumQuality, bool checkFiles) {
  Close();
  fMinimumQuality = minimumQuality;
  fCheckFiles = checkFiles;
  // The query is kept only after it has opened, so a failing open leaves AtEnd true.
  auto query = std::make_unique<TFbQuery>(fDb, WithoutThumbnails(statement));
  query->Open();
  fQuery = std::move(query);
}

std::vector<TImageItem> TImageRows::FetchMore(int count) {
  std::vector<TImageItem> items;
  while (fQuery && (count < 0 || int(items.size()) < count)) {
    if (!fQuery->Next()) {
      Close();
      break;
    }
    try {
      // Skipped rows do not count toward count, so a page may read many more records than it
      // returns. A failure reading the quality is logged like any other unreadable row.
      if (fQuery->Value(QStringLiteral("quality_index")).toInt() < fMinimumQuality) continue;
      TImageItem item;
      item.FillFromRow(*fQuery, fCheckFiles);
      items.push_back(std::move(item));
    } catch (const std::exception& e) {
      // A row that cannot be read is left out; the others still show.
      Log(QStringLiteral("TfrmFotoViewer.Refresh"), QStringLiteral("Error: ") + QString::fromLocal8Bit(e.what()));
    }
  }
  return items;
}

void TImageRows::Close() noexcept {
  if (!fQuery) return;
  try {
    // An error while closing is swallowed so that Close can stay noexcept.
    fQuery->Close();
  } catch (...) {
    // Closing a finished read cannot lose anything.
  }
  fQuery.reset();
}

// Uses its own query, so an open paging query is left untouched. Only the first matching row is
// read.
std::optional<TImageItem> TImageRows::ReadItem(const TBrowseData& data, int fotoId, bool checkFiles) {
  TFbQuery q(
      fDb, WithoutThumbnails(data.BaseSelect + data.JoinClause + QStringLiteral(" AND foto.fotoid = %1").arg(fotoId)));
  q.Open();
  std::optional<TImageItem> item;
  if (q.Next()) {
    item.emplace();
    item->FillFromRow(q, checkFiles);
  }
  q.Close();
  return item;
}

QString TImageRows::WithoutThumbnails(const QString& statement) {
  // The replacement keeps the alias "image", so the columns keep their names and positions. Only
  // the exact text with its trailing comma matches, ignoring case.
  QString rows = statement;
  rows.replace(QStringLiteral("afbeelding as image,"), QStringLiteral("cast(null as integer) as image,"),
               Qt::CaseInsensitive);
  return rows;
}
