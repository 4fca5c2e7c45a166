#pragma once
// One album's share of an export run: the album (an album of the archive, or a free selection of
// photos made into an album that is never saved), its category and how deep that sits,
// and its pictures with captions, order and whether each is exported.

#include "catalogue/album.h"
#include "catalogue/album_category.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class TdmAlbum;

struct TAlbumImageItem {
  int PhotoId = -1;
  QString Caption;
  QString File;      // the original when it can be read, else the photo's default file
  QString Original;  // the photo's original file (a RAW or movie file, say)
  int Order = 0;
  bool Selected = true;
};

class TAlbumImages {
 public:
  // An album of the archive (read here; raises EDatabaseError). Its pictures are read by Load.
  explicit TAlbumImages(int albumId);
  // A free selection: an album that is not in the archive, named name, published with the web
  // layout of the program's ".wls" file; its pictures are the photos in the given order.
  TAlbumImages(const QString& name, std::vector<int> photoIds);
  ~TAlbumImages();
  TAlbumImages(const TAlbumImages&) = delete;
  TAlbumImages& operator=(const TAlbumImages&) = delete;

  const TAlbum& Album() const { return *fAlbum; }
  bool Temporary() const { return fTemporary; }
  // nullptr when the album is in no category.
  const TAlbumCategory* Category() const { return fCategory.get(); }
  int CategoryId() const { return fCategory ? fCategory->Id() : -1; }
  // 0 for a root category (or none), 1 below a root, ...; a run may count from its own top instead.
  int Level() const { return fLevel; }
  void SetLevel(int level) { fLevel = level; }

  bool Loaded() const { return fLoaded; }
  // Reads the pictures in album order (or the selection's order). Raises EDatabaseError.
  void Load(TdmAlbum& albums);
  std::vector<TAlbumImageItem>& Items() { return fItems; }
  const std::vector<TAlbumImageItem>& Items() const { return fItems; }
  int SelectedCount() const;
  // Lets go of the pictures once the run is through with them.
  void FreeItems();

  // Orders 20, 40, 60, ... in the present order, leaving room to slip pictures in between.
  void Renumber();
  // Writes every picture's order and caption into the album (not for a free selection). Raises
  // EDatabaseError.
  void WriteBack(TdmAlbum& albums) const;

  // The picture item of a photo as a free selection lists it: the photo's own caption, selected.
  // Empty when the photo is not in the archive. Raises EDatabaseError.
  static std::optional<TAlbumImageItem> PhotoItem(int photoId, int order);

  // The web layout this album is published with: the program's default layout file for layout
  // source 0 (and for a free selection), the category's effective layout for 1, its own otherwise.
  QString LayoutText() const;
  // The program's default web layout: "quill4.wls" in the program folder.
  static QString DefaultLayoutText();

 private:
  std::unique_ptr<TAlbum> fAlbum;
  std::unique_ptr<TAlbumCategory> fCategory;
  bool fTemporary = false;
  int fLevel = 0;
  bool fLoaded = false;
  std::vector<int> fPhotoIds;  // a free selection's photos
  std::vector<TAlbumImageItem> fItems;
};
