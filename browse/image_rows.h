#pragma once
// The photo viewer's rows: its statement read a page at a time into image items, the thumbnails
// left out (the loader reads those of the items on screen, by id), a minimum quality applied.
//
//   TImageRows rows(db);
//   rows.Open(statement, minimumQuality, checkFiles);
//   while (!rows.AtEnd()) model.Append(rows.FetchMore(200));

#include "browse/browse_data.h"
#include "browse/image_item.h"

#include <memory>
#include <optional>
#include <vector>

class TFbDatabase;
class TFbQuery;

class TImageRows {
 public:
  explicit TImageRows(TFbDatabase& db);
  ~TImageRows();
  TImageRows(const TImageRows&) = delete;
  TImageRows& operator=(const TImageRows&) = delete;

  // Opens statement (a viewer statement: its "afbeelding as image" column is read as null). Items
  // whose quality index is below minimumQuality are skipped. checkFiles: look at the files on disk
  // for the read-only and missing marks. Raises EDatabaseError when it cannot be opened.
  void Open(const QString& statement, int minimumQuality, bool checkFiles);
  // Up to count further items (all with a negative count); empty at the end, where the statement is
  // closed. A row that cannot be read is left out (logged); the others still come. Raises
  // EDatabaseError when reading fails.
  std::vector<TImageItem> FetchMore(int count);
  bool AtEnd() const { return !fQuery; }
  void Close() noexcept;

  // The item of one photo as the definition's statement gives it; nullopt when the photo is not
  // there. Raises EDatabaseError.
  std::optional<TImageItem> ReadItem(const TBrowseData& data, int fotoId, bool checkFiles);

  // The statement with its thumbnail column read as null.
  static QString WithoutThumbnails(const QString& statement);

 private:
  TFbDatabase& fDb;
  std::unique_ptr<TFbQuery> fQuery;
  int fMinimumQuality = 0;
  bool fCheckFiles = false;
};
