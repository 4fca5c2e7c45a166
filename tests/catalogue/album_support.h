#pragma once
// A fresh archive with albums, album categories, websites, batches, photos
// and links written straight into the tables, so each test states exactly
// the rows it stands on.

#include "archive_fixture.h"

#include "catalogue/dm_album.h"
#include "store/persistence.h"

#include <optional>

// One favcat row; -1 writes NULL.
struct TCategoryRow {
  int Id;
  int Parent;
  const char* Name;
  const char* WebDirectory = "";
  const char* LocalDirectory = "";
  int Website = -1;
  bool Inherit = false;
  const char* Defaults = "";
};

class AlbumTest : public ArchiveTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  void Exec(const QString& sql) { fDm.ExecSQL(sql); }
  QVariant Value(const QString& sql) { return Scalar(fDm, sql); }
  int Count(const QString& sql) { return Value(sql).toInt(); }

  void AddCategory(const TCategoryRow& row);
  void AddCategories(std::initializer_list<TCategoryRow> rows);
  void AddAlbum(int id, int category, const QString& name, const QString& localDirectory = {});
  void AddWebsite(int id, const QString& name, const QString& htmlDirectory = {});
  // A batch of year/number, and photos in it.
  void AddBatch(int id, const QString& year, const QString& number);
  void AddPhoto(int id, int batch, const QString& number, const QString& file = {}, const QString& defaultFile = {});
  void Link(int album, int photo, int position = 0, std::optional<QString> caption = {});
  // The photo ids linked to an album, ascending.
  std::vector<int> LinkedPhotos(int album);
  // Raises on the given statement kind of a table whenever condition holds.
  void RefuseIn(const QString& table, const QString& when, const QString& condition);

  TdmMain fDm;
  TdmAlbum fAlbums{fDm};
  QStringList fShown;  // messages of the persistence framework
};
