#pragma once
// The image list of the export wizards' image page: the pictures of one album of the run, in
// order, each with its caption and check mark. The user drops photos in from an image browser,
// drags pictures into another order, re-orders by caption and edits captions; the order and the
// captions go back into the album in the archive (not for a free selection, which has none).

#include "export/album_images.h"

#include <QImage>
#include <QString>

#include <vector>

class TdmAlbum;

// A select-all button that flips: pressed, it sets every box to its state, then offers the other.
class TSelectAllToggle {
 public:
  // checks: the first press checks every box ("Select All"); else it clears them ("De-select All").
  explicit TSelectAllToggle(bool checks) : fChecks(checks) {}
  QString Label() const;
  // The state every box takes now.
  bool Press();
  bool Checks() const { return fChecks; }

 private:
  bool fChecks;
};

class TExportImageList {
 public:
  // The order given to pictures dropped on the empty part of the list: after every other one.
  static constexpr int kEmptySpaceOrder = 999000;

  explicit TExportImageList(TdmAlbum& albums);

  // Shows the album's pictures (nullptr: none). The album shown before is written back first; an
  // album not read yet reads its photos, all checked; the orders become 20, 40, 60, ... in list
  // order. Raises EDatabaseError (nothing changes then).
  void Show(TAlbumImages* album);
  TAlbumImages* Album() const { return fAlbum; }

  int Count() const;
  const TAlbumImageItem& Item(int row) const;
  void SetChecked(int row, bool checked);
  // F2: the edited text becomes the picture's caption.
  void SetCaption(int row, const QString& caption);
  // The photo's thumbnail for the list (a null image when it has none).
  QImage Thumbnail(int row) const;
  bool AnyChecked() const;

  // Photos dropped from an image browser, in their order: each becomes a checked picture with the
  // photo's own caption, ordered after the list (the count before adding × 20). Ids no longer in
  // the archive are passed over. Then the list is written back.
  void AddPhotos(const std::vector<int>& photoIds);
  // The selected rows dropped on targetRow (-1: the empty part of the list): they take the orders
  // next to the target's, going up when the first selected row lies before the target and down
  // otherwise, each from the last selected row to the first. Then the list is sorted by order,
  // renumbered 20, 40, ... and written back. A drop on one of the selected rows does nothing.
  void MoveSelected(std::vector<int> selectedRows, int targetRow);
  // "Re-order": by caption as the user's language sorts text, then renumbered 20, 40, ...
  void Reorder();

  // "De-select All" first, then "Select All", and so on.
  QString ToggleLabel() const { return fToggle.Label(); }
  void PressToggle();

  // The list's order and captions into the album in the archive; a free selection keeps them in
  // memory only. Raises EDatabaseError.
  void WriteBack();

 private:
  void SortAndRenumber();

  TdmAlbum& fAlbums;
  TAlbumImages* fAlbum = nullptr;
  TSelectAllToggle fToggle{false};
};
