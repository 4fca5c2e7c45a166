/*
 * Keeps the image page's list over the items of one album at a time. Show switches albums, writing
 * the previous one back, reading a new one on first use and renumbering it. Check marks, captions
 * and Reorder change the items in memory and reach the archive at the next album switch or
 * WriteBack; AddPhotos and MoveSelected write back at once. The select-all toggle sets every box
 * of the shown album to its state and flips for the next press.
 */
#include "export/export_wizard_images.h"

#include "catalogue/dm_album.h"
#include "catalogue/foto.h"

#include <algorithm>

QString TSelectAllToggle::Label() const {
  // The label names what the next press does: fChecks true means the boxes will be checked.
  return fChecks ? QStringLiteral("Select All") : QStringLiteral("De-select All");
}

bool TSelectAllToggle::Press() {
  const bool state = fChecks;
  fChecks = !fChecks;
  // Answers the state from before the flip; the list's toggle starts at false, so its first press
  // clears every box and the label then offers "Select All".
  return state;
}

TExportImageList::TExportImageList(TdmAlbum& albums) : fAlbums(albums) {}

void TExportImageList::Show(TAlbumImages* album) {
  // Only a different album triggers the write-back; showing the same album again skips it.
  if (fAlbum && fAlbum != album) WriteBack();
  // The album is read before fAlbum changes, so an exception from Load leaves the previous album
  // shown.
  if (album && !album->Loaded()) album->Load(fAlbums);
  fAlbum = album;
  if (fAlbum) fAlbum->Renumber();
}

int TExportImageList::Count() const {
  return fAlbum ? int(fAlbum->Items().size()) : 0;
}

const TAlbumImageItem& TExportImageList::Item(int row) const {
  // Needs an album shown; at() throws std::out_of_range for a row outside the list.
  return fAlbum->Items().at(size_t(row));
}

void TExportImageList::SetChecked(int row, bool checked) {
  // Rows outside the list are ignored, as in SetCaption.
  if (row >= 0 && row < Count()) fAlbum->Items()[size_t(row)].Selected = checked;
}

void TExportImageList::SetCaption(int row, const QString& caption) {
  if (row >= 0 && row < Count()) fAlbum->Items()[size_t(row)].Caption = caption;
}

QImage TExportImageList::Thumbnail(int row) const {
  if (row < 0 || row >= Count()) return {};
  const int id = Item(row).PhotoId;
  const auto photo = TPersObj::CreateLoaded<TFoto>(id);
  // The photo is read on every call; an id that differs from the one asked for means the photo is
  // gone, which answers a null image.
  return photo->Id() == id ? photo->Thumbnail() : QImage();
}

bool TExportImageList::AnyChecked() const {
  return fAlbum && fAlbum->SelectedCount() > 0;
}

void TExportImageList::AddPhotos(const std::vector<int>& photoIds) {
  if (!fAlbum) return;
  auto& items = fAlbum->Items();
  for (int id : photoIds)
    if (auto item = TAlbumImages::PhotoItem(id, int(items.size()) * 20)) items.push_back(std::move(*item));
  WriteBack();
}

void TExportImageList::MoveSelected(std::vector<int> selectedRows, int targetRow) {
  if (!fAlbum) return;
  auto& items = fAlbum->Items();
  const int count = int(items.size());
  std::sort(selectedRows.begin(), selectedRows.end());
  selectedRows.erase(std::unique(selectedRows.begin(), selectedRows.end()), selectedRows.end());
  // Sorted, without duplicates and rows outside the list, so the backward walk below visits each
  // valid row once.
  std::erase_if(selectedRows, [count](int row) { return row < 0 || row >= count; });
  if (selectedRows.empty()) return;
  // A drop past the last row counts as a drop on the empty part.
  if (targetRow >= count) targetRow = -1;
  if (std::binary_search(selectedRows.begin(), selectedRows.end(), targetRow)) return;

  // Room between two neighbours for every moved picture, so none lands beyond the next one.
  const int step = 20 * (1 + int(selectedRows.size()) / 20);
  if (step > 20) {
    int order = 0;
    for (TAlbumImageItem& item : items) item.Order = order += step;
  }
  int number = kEmptySpaceOrder;
  if (targetRow >= 0) {
    number = items[size_t(targetRow)].Order;
  } else {
    // On the empty part the moved pictures start from the largest order, or from kEmptySpaceOrder
    // when every order is below it.
    for (const TAlbumImageItem& item : items) number = std::max(number, item.Order);
  }
  const int targetIndex = targetRow >= 0 ? targetRow : kEmptySpaceOrder;
  // Empty space uses kEmptySpaceOrder as its index, so every selected row counts as before it and
  // the orders go up. Rows {1, 3} dropped on a row ordered 120 become 3 → 121 and 1 → 122. Rows
  // {3, 5} dropped on a row ordered 40 become 5 → 39 and 3 → 38.
  const int delta = selectedRows.front() < targetIndex ? 1 : -1;
  for (auto row = selectedRows.rbegin(); row != selectedRows.rend(); ++row) items[size_t(*row)].Order = number += delta;
  SortAndRenumber();
  WriteBack();
}

void TExportImageList::Reorder() {
  if (!fAlbum) return;
  auto& items = fAlbum->Items();
  // Stable sort, so pictures with equal captions keep their current order.
  std::stable_sort(items.begin(), items.end(), [](const TAlbumImageItem& a, const TAlbumImageItem& b) {
    return QString::localeAwareCompare(a.Caption, b.Caption) < 0;
  });
  fAlbum->Renumber();
}

void TExportImageList::SortAndRenumber() {
  auto& items = fAlbum->Items();
  std::stable_sort(items.begin(), items.end(),
                   [](const TAlbumImageItem& a, const TAlbumImageItem& b) { return a.Order < b.Order; });
  fAlbum->Renumber();
}

void TExportImageList::PressToggle() {
  const bool state = fToggle.Press();
  if (fAlbum)
    for (TAlbumImageItem& item : fAlbum->Items()) item.Selected = state;
}

void TExportImageList::WriteBack() {
  if (fAlbum) fAlbum->WriteBack(fAlbums);
}
