/*
 * Holds the working album's id, name and photo count, read from the catalogue. Select fills them
 * and Clear empties them. An id of −1 means there is no working album, and every other method
 * checks that first. AddPhotos writes through the catalogue's album module and then calls Reload,
 * so the count follows each change. Read errors are logged rather than raised, and each method
 * returns an empty or unchanged result.
 */
#include "app/working_album.h"

#include "catalogue/album.h"
#include "catalogue/catalogue.h"
#include "catalogue/dm_foto.h"
#include "common/log.h"
#include "common/program_folder.h"

#include <QDir>

namespace {
const QString kWhere = QStringLiteral("TWorkingAlbum");
}

bool TWorkingAlbum::Select(int albumId) {
  // Cleared first, so every failing path below leaves no working album.
  Clear();
  if (albumId < 0) return false;
  try {
    const auto album = TPersObj::CreateLoaded<TAlbum>(albumId);
    // An album deleted since the id was stored comes back without its row.
    if (album->Id() != albumId) {
      Log(kWhere + QStringLiteral(".Select"), QStringLiteral("-- album %1 not found").arg(albumId));
      return false;
    }
    fId = albumId;
    fName = album->Name();
    fPhotoCount = fCatalogue.Foto().PhotosInAlbum(albumId);
    return true;
  } catch (const std::exception& e) {
    Log(kWhere + QStringLiteral(".Select"), QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
    // fId and fName may already be set when the photo count read throws, so they are cleared
    // again.
    Clear();
    return false;
  }
}

void TWorkingAlbum::Clear() {
  fId = -1;
  fName.clear();
  fPhotoCount = 0;
}

QString TWorkingAlbum::LabelText() const {
  // Example: name "Holidays" with 12 photos gives "Holidays (12)".
  return IsSet() ? QStringLiteral("%1 (%2)").arg(fName).arg(fPhotoCount) : kNone;
}

QString TWorkingAlbum::LocalPath(const QString& albumRoot) const {
  if (!IsSet()) return {};
  try {
    const auto album = TPersObj::CreateLoaded<TAlbum>(fId);
    // A root that is empty or only spaces means the album's own stored path is used.
    const QString path = albumRoot.trimmed().isEmpty() ? album->LocalPath() : album->LocalPathUnder(albumRoot);
    // A relative path would depend on the folder the program was started in.
    return QDir::isRelativePath(path) ? QDir(WritableProgramFolder()).filePath(path) : path;
  } catch (const std::exception& e) {
    Log(kWhere + QStringLiteral(".LocalPath"), QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
    return {};
  }
}

TAddToAlbumResult TWorkingAlbum::AddPhotos(const std::vector<int>& photoIds) {
  TAddToAlbumResult result;
  if (!IsSet()) {
    result.Errors << QStringLiteral("No working album selected");
    return result;
  }
  // The catalogue's result replaces the local one. The count is read again even when that result
  // holds errors.
  result = fCatalogue.Album().AddToAlbum(photoIds, fId);
  Reload();
  return result;
}

void TWorkingAlbum::Reload() {
  if (!IsSet()) return;
  try {
    // On a failed read the previous count stays.
    fPhotoCount = fCatalogue.Foto().PhotosInAlbum(fId);
  } catch (const std::exception& e) {
    Log(kWhere + QStringLiteral(".Reload"), QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
  }
}
