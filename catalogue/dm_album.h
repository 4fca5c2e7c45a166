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
  QString Key;       // what the list is sorted on: the caption, or the position as "%.6d"
  QString Caption;   // the caption in the album when not blank, else the photo's own text
  QString File;      // the original when it can be read, else the default file
  QString Original;  // the photo's original file (a RAW or movie file, say)
  bool IsOriginal = false;
  int PhotoId = -1;
  int Position = 0;  // VOLGNR; 0 for a photo never placed
  QImage Thumbnail;  // only when asked for
};

// One row of the category tree: the chain of a root category down to four
// levels below it, id -1 (no name) where the chain ends.
struct TCategoryTreeRow {
  static constexpr int Levels = 5;
  TIdName Level[Levels];
};

// An album as the album tree files it.
struct TAlbumTreeRow {
  int Id = -1;
  QString Name;
  int CategoryId = -1;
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
  // Every root category with its descendants down to four levels below,
  // ordered by name on every level: one row per deepest chain (a level break
  // in an id starts a new node). Deeper categories are not answered.
  std::vector<TCategoryTreeRow> CategoryTree();
  // Every album with its category, ordered by category, then name.
  std::vector<TAlbumTreeRow> AlbumTree();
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
  // Unlinks the photos from the album (the photos stay). Raises EDatabaseError.
  void RemoveFromAlbum(const QList<int>& photoIds, int albumId);

  // "Reset albums" for one album: its local directory cleared and its layout
  // source back to the category's settings; with a layout, that layout
  // replaces the album's own. False when the album is not in the archive or
  // could not be written (reported).
  bool ResetAlbum(int albumId, const std::optional<QString>& layout = {});
  // The image size of a web layout's photo pages (TDetailsLayout.FSize;
  // 150, its default, when the layout does not set it).
  static int PhotoPageImageSize(const QString& layout);
  static constexpr int DefaultPhotoPageImageSize = 150;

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
