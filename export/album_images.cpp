/*
 * Builds the list of images for an album export, either from an album stored in the archive or
 * from a temporary album made of given photo ids. Load fills the items, Renumber and WriteBack
 * store their order, and FreeItems releases them again. LayoutText picks the layout according to
 * the album's layout source, falling back to the default layout file.
 */
#include "export/album_images.h"

#include "catalogue/dm_album.h"
#include "catalogue/foto.h"
#include "store/web_layout.h"
#include "store/database_error.h"

#include <QFile>

#include <algorithm>

namespace {

// A category chain deeper than this is a loop in damaged data, not a real tree.
constexpr int kDeepestLevel = 64;

}  // namespace

TAlbumImages::TAlbumImages(int albumId) : fAlbum(TPersObj::CreateLoaded<TAlbum>(albumId)) {
  // CreateLoaded is trusted only when it answers the id that was asked for; any other id, or an id
  // of 0 or less, means the album does not exist.
  if (fAlbum->Id() != albumId || albumId <= 0)
    throw EDatabaseError(QStringLiteral("Album %1 is not in the archive").arg(albumId));
  if (fAlbum->CategoryId() > 0) {
    fCategory = TPersObj::CreateLoaded<TAlbumCategory>(fAlbum->CategoryId());
    if (fCategory->Id() != fAlbum->CategoryId()) {
      fCategory.reset();
    } else {
      // Walks up through the stored parents and adds one to fLevel per ancestor. A parent 5 whose
      // own parent is 0 gives one step; the walk stops at kDeepestLevel.
      for (int parent = fCategory->ParentId(); parent > 0 && fLevel < kDeepestLevel; ++fLevel)
        parent = TAlbumCategory::StoredParentId(parent);
    }
  }
}

TAlbumImages::TAlbumImages(const QString& name, std::vector<int> photoIds)
    : fAlbum(TPersObj::CreateNew<TAlbum>()), fTemporary(true), fPhotoIds(std::move(photoIds)) {
  fAlbum->SetName(name);
  fAlbum->SetLayoutSource(TAlbum::lsAlbum);
  fAlbum->SetLayout(DefaultLayoutText());
}

TAlbumImages::~TAlbumImages() = default;

void TAlbumImages::Load(TdmAlbum& albums) {
  fItems.clear();
  if (!fTemporary) {
    for (const TAlbumPhotoItem& photo : albums.AlbumPhotos(fAlbum->Id()))
      fItems.push_back({photo.PhotoId, photo.Caption, photo.File, photo.Original, photo.Position, true});
  } else {
    int order = 0;
    for (int id : fPhotoIds)
      if (auto item = PhotoItem(id, order + 20)) {  // none when deleted meanwhile
        fItems.push_back(std::move(*item));
        order += 20;
      }
  }
  fLoaded = true;
}

std::optional<TAlbumImageItem> TAlbumImages::PhotoItem(int photoId, int order) {
  const auto photo = TPersObj::CreateLoaded<TFoto>(photoId);
  if (photo->Id() != photoId || photoId <= 0) return std::nullopt;
  // An unreadable file is shown through the default file name, while the item's original keeps the
  // photo's real file name.
  const bool readable = TdmAlbum::DefaultReadable(photo->FileName());
  return TAlbumImageItem{
      photoId, photo->DisplayText(), readable ? photo->FileName() : photo->DefaultFileName(), photo->FileName(), order,
      true};
}

int TAlbumImages::SelectedCount() const {
  return int(std::count_if(fItems.begin(), fItems.end(), [](const TAlbumImageItem& i) { return i.Selected; }));
}

void TAlbumImages::FreeItems() {
  fItems.clear();
  fItems.shrink_to_fit();
  fLoaded = false;
}

void TAlbumImages::Renumber() {
  int order = 0;
  // Orders become 20, 40, 60 and so on, in the current order of the list.
  for (TAlbumImageItem& item : fItems) item.Order = order += 20;
}

void TAlbumImages::WriteBack(TdmAlbum& albums) const {
  if (fTemporary) return;
  for (const TAlbumImageItem& item : fItems) albums.SetPosition(fAlbum->Id(), item.PhotoId, item.Order, item.Caption);
}

QString TAlbumImages::LayoutText() const {
  // A temporary album always uses its own layout, which its constructor filled from the default
  // layout file.
  switch (fTemporary ? int(TAlbum::lsAlbum) : fAlbum->LayoutSource()) {
    case TAlbum::lsGlobal:
      return DefaultLayoutText();
    case TAlbum::lsCategory:
      return fCategory ? fCategory->EffectiveLayout() : DefaultLayoutText();
    default:
      return fAlbum->Layout();
  }
}

QString TAlbumImages::DefaultLayoutText() {
  QFile file(TWebLayout::DefaultFile());
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}
