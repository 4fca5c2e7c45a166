#pragma once
// The album data module: the queries behind the album tree, the album lists
// and the album dialogs, answered as plain data for the windows to show.
//
// TouchAlbum lives here rather than in the archive session: store/ must not
// reach up into the catalogue, and touching needs TAlbum.

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TdmMain;
class TAlbum;

struct TIdName {
  int Id = -1;
  QString Name;
  bool operator==(const TIdName& other) const = default;
};

// A row of the child-category list: the name, then the website the chain
// publishes to and the category's web path there.
struct TCategoryListRow {
  int Id = -1;
  QString Name;
  QString WebsiteName;
  QString WebPath;
};

// One photo of an album, as exports and viewers take them.
struct TAlbumPhotoItem {
  QString Key;      // what the list is sorted on: the caption, or the position as "%.6d"
  QString Caption;  // the caption in the album when not blank, else the photo's own text
  QString File;     // the original when it can be read, else the default file
  bool IsOriginal = false;
  int PhotoId = -1;
  int Position = 0;  // VOLGNR; 0 for a photo never placed
  QImage Thumbnail;  // only when asked for
};

// What adding photos to an album did. Only real errors are errors: a photo
// that was in the album already is a duplicate.
struct TAddToAlbumResult {
  int Added = 0;
  int Duplicates = 0;
  QStringList Errors;
};

class TdmAlbum {
 public:
  // Whether a photo file is in a format the program can show.
  using TReadable = std::function<bool(const QString& file)>;

  explicit TdmAlbum(TdmMain& main);
  ~TdmAlbum();
  TdmAlbum(const TdmAlbum&) = delete;
  TdmAlbum& operator=(const TdmAlbum&) = delete;

  // Reads raise EDatabaseError.

  // The albums (of one category), loaded, ordered by name.
  std::vector<std::unique_ptr<TAlbum>> Albums(std::optional<int> categoryId = {});
  // The same as ids with names.
  std::vector<TIdName> AlbumNames(std::optional<int> categoryId = {});
  // The categories directly below parentId; the root categories for an id below 1.
  std::vector<TCategoryListRow> ChildCategories(int parentId);
  // Category ids ordered by name, all or those directly below parentId.
  std::vector<int> CategoryIds(std::optional<int> parentId = {});
  // Every website, ordered by name.
  std::vector<TIdName> Websites();
  // The website ids of the categories from the root down to categoryId (at
  // most five levels), when any of them publishes to a website; else empty.
  std::vector<int> RootChainWebsites(int categoryId);
  // The top-most website on that chain; -1 when none.
  int TopLevelSite(int categoryId);

  // The photos of an album in album order: by position when every photo has
  // one, else by caption.
  std::vector<TAlbumPhotoItem> AlbumPhotos(int albumId, bool withThumbnails = false,
                                           const TReadable& readable = DefaultReadable);
  // Writes a photo's position and caption in the album. Raises EDatabaseError.
  void SetPosition(int albumId, int photoId, int position, const QString& caption);

  // Gives the album a fresh change stamp (the recent-album lists sort on it).
  // False when the album is not in the archive or could not be written.
  bool TouchAlbum(int albumId);
  // Touches the album and links every photo id of 0 or more to it. One
  // failing photo does not stop the others.
  TAddToAlbumResult AddToAlbum(const std::vector<int>& photoIds, int albumId);

  // The rename in place of the album tree; the change stamp is left alone.
  // Raise EDatabaseError.
  void RenameAlbum(int albumId, const QString& text);
  void RenameCategory(int categoryId, const QString& text);

  // Whether Qt has a reader for the file's extension.
  static bool DefaultReadable(const QString& file);

 private:
  void Rename(const QString& table, const QString& column, const QString& keyColumn, int id, const QString& text);

  TdmMain& fMain;
};
