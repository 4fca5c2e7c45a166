#pragma once
// The main window's working album: the album that dropped thumbnails go into, shown on the side bar
// as "[None]" or "name (photo count)". Its id is kept in the settings as "currentAlbum".

#include "catalogue/dm_album.h"

#include <QString>

#include <vector>

class TCatalogue;

class TWorkingAlbum {
 public:
  static inline const QString kNone = QStringLiteral("[None]");

  explicit TWorkingAlbum(TCatalogue& catalogue) : fCatalogue(catalogue) {}

  // Makes the album with this id the working album; an id below 0, or one that is not in the archive,
  // leaves none. Answers whether there is a working album now. Never raises: a read error is logged.
  bool Select(int albumId);
  void Clear();

  bool IsSet() const { return fId >= 0; }
  int Id() const { return fId; }  // -1 for none
  QString Name() const { return fName; }
  int PhotoCount() const { return fPhotoCount; }
  // "[None]" or "%s (%d)".
  QString LabelText() const;
  // Where the album's files go: its local path, below albumRoot when that is set (a relative path is
  // taken in the program folder); empty for none.
  QString LocalPath(const QString& albumRoot) const;

  // Adds photos to the working album: the album is touched and a link is written for every photo
  // not in it yet, then the count is read again. Refused (an error, nothing written) without a
  // working album.
  TAddToAlbumResult AddPhotos(const std::vector<int>& photoIds);
  // Reads the photo count again (after changes elsewhere).
  void Reload();

 private:
  TCatalogue& fCatalogue;
  int fId = -1;
  QString fName;
  int fPhotoCount = 0;
};
