/*
 * Answers the album windows' questions about albums, categories and websites by running queries on
 * the main data module's database and turning the rows into plain structs, or by loading
 * persistent objects by id. ReadIds and ReadIdNames run a query and collect its leading columns,
 * and most list methods only build their SQL and hand it to one of them. Category depth stops at a
 * root plus four levels, since both the tree query and the root-chain query join the category
 * table to itself five times. Writes go either through a loaded TAlbum, checked to exist before it
 * is saved, or through direct update and delete statements on the link and name columns.
 */
#include "catalogue/dm_album.h"

#include "catalogue/album.h"
#include "catalogue/album_category.h"
#include "catalogue/foto.h"
#include "catalogue/website.h"
#include "common/log.h"
#include "store/dm_main.h"
#include "store/persistence.h"
#include "store/text_blob_obj.h"

#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <unordered_map>

namespace {

const QString kModule = QStringLiteral("dmAlbum");

// The five-level chain below every root; a category deeper than that has no
// top-level site.
const QString kRootChainSql = QStringLiteral(
    "select c0.favcatid as id0, c0.websiteid as site0, c1.favcatid as id1, c1.websiteid as site1,"
    " c2.favcatid as id2, c2.websiteid as site2, c3.favcatid as id3, c3.websiteid as site3,"
    " c4.favcatid as id4, c4.websiteid as site4"
    " from favcat c0"
    " left join favcat c1 on c1.parentcatid = c0.favcatid"
    " left join favcat c2 on c2.parentcatid = c1.favcatid"
    " left join favcat c3 on c3.parentcatid = c2.favcatid"
    " left join favcat c4 on c4.parentcatid = c3.favcatid"
    " where c0.parentcatid is null"
    " and (c0.favcatid = :id or c1.favcatid = :id or c2.favcatid = :id or c3.favcatid = :id or c4.favcatid = :id)");
// Must match the five tables joined in kRootChainSql: RootChainWebsites reads columns 2*level and
// 2*level+1 for levels 0 to 4, ten columns in all.
constexpr int kChainLevels = 5;

// The album tree's category query: every root with four levels below it.
const QString kCategoryTreeSql = QStringLiteral(
    "select   coalesce(c0.favcatid,-1), c0.favcategorienaam         ,coalesce(c1.favcatid,-1), "
    "c1.favcategorienaam         ,coalesce(c2.favcatid,-1), c2.favcategorienaam         ,coalesce(c3.favcatid,-1), "
    "c3.favcategorienaam         ,coalesce(c4.favcatid,-1), c4.favcategorienaam from favcat c0 left join favcat c1  "
    "   on c0.favcatid = c1.parentcatid left join favcat c2     on c1.favcatid = c2.parentcatid left join favcat c3 "
    "    on c2.favcatid = c3.parentcatid left join favcat c4     on c3.favcatid = c4.parentcatid where "
    "c0.parentcatid is null order by 2, 4, 6, 8");

// The photo-page part of a web layout; only its image size is read here.
class TPhotoPageSize : public TTextBlobObj {
 public:
  // The name given to TTextBlobObj selects the TDetailsLayout part of the layout text, the only
  // part read here.
  TPhotoPageSize() : TTextBlobObj(QStringLiteral("TDetailsLayout")) {}
  // Falls back to DefaultPhotoPageImageSize, 150, when the layout has no FSize.
  int Size() const { return ReadInteger(QStringLiteral("FSize"), TdmAlbum::DefaultPhotoPageImageSize); }
};

// Collects column 0 of every row as an int, in the query's row order; a query with no rows gives
// an empty vector.
std::vector<int> ReadIds(TFbDatabase& db, const QString& sql) {
  std::vector<int> ids;
  TFbQuery q(db, sql);
  q.Open();
  while (q.Next()) ids.push_back(q.Value(0).toInt());
  return ids;
}

// Like ReadIds, but pairs column 0 as the id with column 1 as the name, so the query must put the
// id first.
std::vector<TIdName> ReadIdNames(TFbDatabase& db, const QString& sql) {
  std::vector<TIdName> rows;
  TFbQuery q(db, sql);
  q.Open();
  while (q.Next()) rows.push_back({q.Value(0).toInt(), q.Value(1).toString()});
  return rows;
}

// Empty when no category is given, so the caller's SQL goes straight on to its order clause; the
// trailing newline keeps the clauses apart.
QString CategoryFilter(std::optional<int> categoryId) {
  return categoryId ? QStringLiteral("where favcatid = %1\n").arg(*categoryId) : QString();
}

}  // namespace

TdmAlbum::TdmAlbum(TdmMain& main) : fMain(main) {
  Log(kModule + QStringLiteral(".Create"), QStringLiteral("start"));
  Log(kModule + QStringLiteral(".Create"), QStringLiteral("ready"));
}

TdmAlbum::~TdmAlbum() = default;

std::vector<std::unique_ptr<TAlbum>> TdmAlbum::Albums(std::optional<int> categoryId) {
  // Only the ids are read here; each is then loaded as its own TAlbum with CreateLoaded, in name
  // order.
  const QString sql = QStringLiteral("select favorietid from favorieten ") +
                      (categoryId ? QStringLiteral("where favcatid = %1 ").arg(*categoryId) : QString()) +
                      QStringLiteral("order by favomschrijving");
  std::vector<std::unique_ptr<TAlbum>> albums;
  for (int id : ReadIds(fMain.Database(), sql)) albums.push_back(TAlbum::CreateLoaded<TAlbum>(id));
  return albums;
}

std::vector<TIdName> TdmAlbum::AlbumNames(std::optional<int> categoryId) {
  return ReadIdNames(fMain.Database(), QStringLiteral("select favorietid, favomschrijving from favorieten\n") +
                                           CategoryFilter(categoryId) + QStringLiteral("order by favomschrijving"));
}

std::vector<TCategoryListRow> TdmAlbum::ChildCategories(int parentId) {
  // A parentId of 0 or below selects the roots, whose parentcatid is null; ChildCategories(0)
  // lists the top categories.
  const QString sql = QStringLiteral("select favcatid from favcat where parentcatid") +
                      (parentId > 0 ? QStringLiteral(" = %1").arg(parentId) : QStringLiteral(" is null"));
  std::vector<TCategoryListRow> rows;
  for (int id : ReadIds(fMain.Database(), sql)) {
    const auto category = TAlbumCategory::CreateLoaded<TAlbumCategory>(id);
    const TPathInfo info = category->PathInfo();
    // The web path comes from the category's PathInfo; the website name is looked up only when
    // that path info names a website, and stays empty otherwise.
    TCategoryListRow row{id, category->Name(), QString(), info.WebPath};
    if (info.HasWebsite()) row.WebsiteName = TWebsite::CreateLoaded<TWebsite>(info.WebsiteId)->Name();
    rows.push_back(row);
  }
  return rows;
}

std::vector<int> TdmAlbum::CategoryIds(std::optional<int> parentId) {
  // Without a parentId every category is returned, not only the roots, unlike ChildCategories(0).
  return ReadIds(fMain.Database(),
                 QStringLiteral("select favcatid from favcat\n") +
                     (parentId ? QStringLiteral("where parentcatid = %1\n").arg(*parentId) : QString()) +
                     QStringLiteral("order by favcategorienaam"));
}

std::vector<TCategoryTreeRow> TdmAlbum::CategoryTree() {
  std::vector<TCategoryTreeRow> rows;
  TFbQuery q(fMain.Database(), kCategoryTreeSql);
  q.Open();
  while (q.Next()) {
    TCategoryTreeRow row;
    // Columns come as id/name pairs per level, so level 2 reads columns 4 and 5; a level the chain
    // does not reach has id -1 from coalesce and a null name, read as an empty string.
    for (int level = 0; level < TCategoryTreeRow::Levels; ++level)
      row.Level[level] = {q.Value(2 * level).toInt(), q.Value(2 * level + 1).toString()};
    rows.push_back(row);
  }
  return rows;
}

std::vector<TAlbumTreeRow> TdmAlbum::AlbumTree() {
  std::vector<TAlbumTreeRow> rows;
  TFbQuery q(fMain.Database(),
             QStringLiteral("select   f.favorietid         ,f.favomschrijving         ,f.favcatid from favorieten f "
                            "order by 3, 2 "));
  q.Open();
  while (q.Next()) rows.push_back({q.Value(0).toInt(), q.Value(1).toString(), q.IsNull(2) ? -1 : q.Value(2).toInt()});
  return rows;
}

std::vector<TIdName> TdmAlbum::Websites() {
  return ReadIdNames(fMain.Database(), QStringLiteral("select websiteid, name from website order by name"));
}

std::vector<int> TdmAlbum::RootChainWebsites(int categoryId) {
  TFbQuery q(fMain.Database());
  q.Prepare(kRootChainSql);
  q.SetParam(QStringLiteral("id"), categoryId);
  q.Open();
  // Every row through the category holds the same chain down to it.
  if (!q.Next()) return {};
  std::vector<int> websites;
  // Walks from the root down, recording each level's website (-1 when null) and stopping at the
  // level that is the category itself; a category two below a root gives three entries.
  for (int level = 0; level < kChainLevels; ++level) {
    websites.push_back(q.IsNull(2 * level + 1) ? -1 : q.Value(2 * level + 1).toInt());
    // The break comes after the push, so the category's own website is in the chain.
    if (q.Value(2 * level).toInt() == categoryId) break;
  }
  q.Close();
  // Only ids above 0 count as a website; a chain of only -1 or 0 answers empty.
  if (std::none_of(websites.cbegin(), websites.cend(), [](int id) { return id > 0; })) return {};
  return websites;
}

int TdmAlbum::TopLevelSite(int categoryId) {
  // The chain runs root first, so the first positive id is the highest-placed website.
  for (int id : RootChainWebsites(categoryId))
    if (id > 0) return id;
  return -1;
}

std::vector<TAlbumPhotoItem> TdmAlbum::AlbumPhotos(int albumId, bool withThumbnails, const TReadable& readable) {
  struct TLink {
    int PhotoId, Position;
    QString Caption;
  };
  std::vector<TLink> links;
  {
    TFbQuery q(fMain.Database(),
               QStringLiteral("select fotoid, volgnr, oms from foto inner join al_assoc on foto.fotoid = "
                              "al_assoc.childid and al_assoc.parentid = %1")
                   .arg(albumId));
    q.Open();
    while (q.Next()) links.push_back({q.Value(0).toInt(), q.Value(1).toInt(), q.Value(2).toString().trimmed()});
  }
  // One photo never placed makes the whole album unordered.
  const bool ordered = std::none_of(links.cbegin(), links.cend(), [](const TLink& l) { return l.Position == 0; });

  std::vector<TAlbumPhotoItem> items;
  items.reserve(links.size());
  // The photos a thousand at a time, each thousand in a few statements: an album of any size reads
  // quickly and holds only its items.
  constexpr size_t kPhotosPerRead = 1000;
  const QString columns = QStringLiteral("fotoid, filmid, fotonr, filename, defaultfilename") +
                          (withThumbnails ? QStringLiteral(", afbeelding") : QString());
  // Links are read in rounds of kPhotosPerRead: 2500 links take three rounds, 0 to 999, 1000 to
  // 1999 and 2000 to 2499.
  for (size_t start = 0; start < links.size(); start += kPhotosPerRead) {
    const size_t end = std::min(links.size(), start + kPhotosPerRead);
    std::vector<int> ids;
    for (size_t i = start; i < end; ++i) ids.push_back(links[i].PhotoId);
    std::unordered_map<int, std::unique_ptr<TFoto>> photos;
    // Photos are keyed by id and the round's links walked again, so items keep link order whatever
    // order ReadMany answers in.
    for (auto& photo : TFoto::ReadMany(ids, columns)) photos[photo->Id()] = std::move(photo);
    for (size_t i = start; i < end; ++i) {
      const TLink& link = links[i];
      const auto found = photos.find(link.PhotoId);
      if (found == photos.end()) continue;  // deleted meanwhile
      const TFoto& photo = *found->second;
      TAlbumPhotoItem item;
      item.PhotoId = link.PhotoId;
      item.Position = link.Position;
      item.Caption = link.Caption.isEmpty() ? photo.DisplayText() : link.Caption;
      // Without a readable callback the original never counts and File falls back to the default
      // file.
      item.IsOriginal = readable && readable(photo.FileName());
      item.File = item.IsOriginal ? photo.FileName() : photo.DefaultFileName();
      item.Original = photo.FileName();
      // copy() gives the item its own image; the photos map, and the photo with it, is destroyed
      // at the end of the round.
      if (withThumbnails) item.Thumbnail = photo.Thumbnail().copy();
      // Positions are padded to six digits so text order equals number order: 7 becomes "000007",
      // which sorts before "000012".
      item.Key = ordered ? QString::asprintf("%.6d", link.Position) : item.Caption;
      items.push_back(std::move(item));
    }
  }
  // Keys compare without letter case, and stable_sort keeps link order among equal keys, such as
  // two photos with the same caption.
  std::stable_sort(items.begin(), items.end(), [](const TAlbumPhotoItem& a, const TAlbumPhotoItem& b) {
    return a.Key.compare(b.Key, Qt::CaseInsensitive) < 0;
  });
  return items;
}

void TdmAlbum::SetPosition(int albumId, int photoId, int position, const QString& caption) {
  TFbQuery q(fMain.Database());
  q.Prepare(QStringLiteral(
      "update al_assoc set volgnr = :volgnr, oms = :oms where parentid = :parentid and childid = :childid"));
  q.SetParam(QStringLiteral("volgnr"), position);
  q.SetParam(QStringLiteral("oms"), caption.left(50));  // OMS is CHAR(50)
  q.SetParam(QStringLiteral("parentid"), albumId);
  q.SetParam(QStringLiteral("childid"), photoId);
  // Only an existing link row is updated; a photo that is not in the album changes nothing.
  q.Execute();
}

bool TdmAlbum::TouchAlbum(int albumId) {
  // Ids of 0 or below never name a stored album.
  if (albumId <= 0) return false;
  const auto album = TAlbum::CreateLoaded<TAlbum>(albumId);
  // A missing row must not be written anew by the save below.
  if (album->Id() != albumId) return false;
  // Marks the album changed with no field altered, so Save writes it and gives it a new change
  // stamp.
  album->MarkModified();
  return album->Save();
}

TAddToAlbumResult TdmAlbum::AddToAlbum(const std::vector<int>& photoIds, int albumId) {
  TAddToAlbumResult result;
  // A negative album id gives the empty result, with no error.
  if (albumId < 0) return result;
  // Links to an album that is not there would never be cleaned up.
  if (!TouchAlbum(albumId) &&
      TFbQuery::SingleValue(fMain.Database(),
                            QStringLiteral("select count(*) from favorieten where favorietid = %1").arg(albumId))
              .toInt() == 0) {
    // Reached only when the touch failed and no album row has the id; a touch that failed on an
    // album that exists still lets the links go ahead.
    result.Errors << QStringLiteral("Album %1 not found").arg(albumId);
    return result;
  }
  for (int photoId : photoIds) {
    // Negative photo ids are skipped without being counted; id 0 is linked.
    if (photoId < 0) continue;
    QString error;
    // Each photo adds to exactly one of Added, Duplicates or Errors, after LinkPhoto's answer; a
    // failure keeps its text and the loop goes on.
    switch (TAlbum::LinkPhoto(albumId, photoId, &error)) {
      case TAlbum::TLinkResult::Added:
        ++result.Added;
        break;
      case TAlbum::TLinkResult::Existed:
        ++result.Duplicates;
        break;
      case TAlbum::TLinkResult::Failed:
        result.Errors << error;
        break;
    }
  }
  return result;
}

bool TdmAlbum::ResetAlbum(int albumId, const std::optional<QString>& layout) {
  const auto album = TAlbum::CreateLoaded<TAlbum>(albumId);
  // A missing row must not be written anew by the save below.
  if (album->Id() != albumId || albumId <= 0) return false;
  album->SetLocalDirectory(QString());
  album->SetLayoutSource(TAlbum::lsCategory);
  // Without a layout the album's own layout text stays as it was, and only its source switches to
  // the category.
  if (layout) album->SetLayout(*layout);
  return album->Save();
}

int TdmAlbum::PhotoPageImageSize(const QString& layout) {
  TPhotoPageSize part;
  // The layout text is parsed into a reader for the photo-page part alone, and Size takes FSize
  // from it.
  part.LoadFromBlobText(layout);
  return part.Size();
}

void TdmAlbum::Rename(const QString& table, const QString& column, const QString& keyColumn, int id,
                      const QString& text) {
  // Cut like every object write, so a long name never makes the edit fail.
  const int length = TPersistence::ColumnLength(table, column);
  // A length of 0 or less leaves the text whole; a 60-character name for a column 50 long keeps
  // its first 50.
  const QString name = length > 0 ? text.left(length) : text;
  // The name goes into the statement text through QuotedStr, and the id as a plain number.
  fMain.ExecSQLDirect(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4 = %5")
                          .arg(table, column, QuotedStr(name), keyColumn, QString::number(id)));
}

void TdmAlbum::RenameAlbum(int albumId, const QString& text) {
  Rename(QStringLiteral("favorieten"), QStringLiteral("favomschrijving"), QStringLiteral("favorietid"), albumId, text);
}

void TdmAlbum::RenameCategory(int categoryId, const QString& text) {
  Rename(QStringLiteral("favcat"), QStringLiteral("favcategorienaam"), QStringLiteral("favcatid"), categoryId, text);
}

bool TdmAlbum::DefaultReadable(const QString& file) {
  // Only the extension is checked, lowered and compared with Qt's reader format names such as
  // "png"; the file is not opened, and a file without an extension is not readable.
  const QByteArray suffix = QFileInfo(file).suffix().toLower().toLatin1();
  return !suffix.isEmpty() && QImageReader::supportedImageFormats().contains(suffix);
}

void TdmAlbum::RemoveFromAlbum(const QList<int>& photoIds, int albumId) {
  TFbQuery unlink(fMain.Database(),
                  QStringLiteral("delete from al_assoc where parentid = :album and childid = :photo"));
  // One query object serves every photo, its parameters set anew each time; an id that is not
  // linked deletes nothing.
  for (const int photoId : photoIds) {
    unlink.SetParam(QStringLiteral("album"), albumId);
    unlink.SetParam(QStringLiteral("photo"), photoId);
    unlink.Execute();
  }
}
