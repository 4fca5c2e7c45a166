/*
 * Keeps the selection both export wizards share: the mode, the current category and album, the
 * album rows with their check marks, and a picker owning one TAlbumImages per chosen album, one of
 * which fImages shows. ListAlbums builds the rows and carries marks over. SetAlbumChecked and
 * PressAlbumToggle edit the rows, with KeepOneChecked holding "One Album" to one mark. BuildPicker
 * turns the marks into picker entries, SelectPicker switches the shown album, and TakePickerAlbums
 * hands everything to a run. fImages is pointed at nullptr before picker entries move or vanish.
 * CategoryRunAlbums separately walks checked categories for category runs.
 */
#include "export/export_wizard_selection.h"

#include "catalogue/album.h"
#include "common/log.h"
#include "store/database_error.h"

#include <algorithm>
#include <functional>
#include <set>

namespace {

// A category chain deeper than this is a loop in damaged data, not a real tree.
constexpr int kDeepestLevel = 64;

}  // namespace

// Done 50 of 200 gives 5000/200 = 25; total 0 divides by 1 and clamps done×100 to 100; negative
// results clamp to 0.
int ExportPercent(qint64 done, qint64 total) {
  return int(std::clamp<qint64>(done * 100 / std::max<qint64>(total, 1), 0, 100));
}

std::vector<std::unique_ptr<TAlbumImages>> CategoryRunAlbums(TdmAlbum& albums, const std::vector<int>& categories) {
  std::vector<std::unique_ptr<TAlbumImages>> run;
  std::set<int> seenCategories, seenAlbums;
  // Children are visited before the category's own albums are collected, so descendants come
  // first. Ids ≤ 0, chains past kDeepestLevel and categories already seen are skipped, which also
  // stops loops.
  std::function<void(int, int)> visit = [&](int category, int level) {
    if (category <= 0 || level > kDeepestLevel || !seenCategories.insert(category).second) return;
    for (int child : albums.CategoryIds(category)) visit(child, level + 1);
    for (const TIdName& album : albums.AlbumNames(category)) {
      // An album reached twice keeps its first level. With checked [A, B] and B a child of A, B is
      // visited at level 2 inside A, so the later visit(B, 1) returns at once and B's albums stay
      // at level 2.
      if (!seenAlbums.insert(album.Id).second) continue;
      auto images = std::make_unique<TAlbumImages>(album.Id);
      images->SetLevel(level);
      run.push_back(std::move(images));
    }
  };
  for (int category : categories) visit(category, 1);
  return run;
}

// fImages is built from fAlbums, which works because fAlbums is declared before fImages.
TExportWizardSelection::TExportWizardSelection(TdmMain& main) : fMain(main), fAlbums(main), fImages(fAlbums) {}

TExportWizardSelection::~TExportWizardSelection() = default;

void TExportWizardSelection::SetMode(TExportSelection mode) {
  fMode = mode;
  // Entering "One Album" trims the marks to one at once.
  if (fMode == TExportSelection::OneAlbum) KeepOneChecked();
}

void TExportWizardSelection::ListAlbums(std::optional<int> categoryId) {
  // The marks are gathered by id before the rows are replaced, so an album checked in an earlier
  // list stays checked if it is listed again.
  std::set<int> checked;
  for (const TExportAlbumRow& row : fAlbumRows)
    if (row.Checked) checked.insert(row.Id);
  // Any id ≤ 0 lists every album and drops those that belong to a category; nullopt is passed
  // through to Albums unchanged.
  const bool uncategorised = categoryId && *categoryId <= 0;
  std::vector<TExportAlbumRow> rows;
  for (const auto& album : uncategorised ? fAlbums.Albums() : fAlbums.Albums(categoryId)) {
    if (uncategorised && album->CategoryId() > 0) continue;
    rows.push_back({album->Id(), album->Name(), album->PageTitle(), album->PageName(),
                    checked.count(album->Id()) > 0 || album->Id() == fAlbumId});
  }
  fAlbumRows = std::move(rows);
  // Carried marks plus the current album may leave several rows checked, so "One Album" trims them
  // here.
  if (fMode == TExportSelection::OneAlbum) KeepOneChecked();
}

// Keeps the current album if it is checked, else the first checked row. With rows 5 and 7 checked
// and current 7, only 7 stays. If none is checked, every row ends unchecked and fAlbumId is left
// as it is.
void TExportWizardSelection::KeepOneChecked() {
  const auto current = std::find_if(fAlbumRows.begin(), fAlbumRows.end(),
                                    [this](const TExportAlbumRow& r) { return r.Checked && r.Id == fAlbumId; });
  const auto kept = current != fAlbumRows.end() ? current
                                                : std::find_if(fAlbumRows.begin(), fAlbumRows.end(),
                                                               [](const TExportAlbumRow& r) { return r.Checked; });
  for (auto row = fAlbumRows.begin(); row != fAlbumRows.end(); ++row) row->Checked = row == kept;
  if (kept != fAlbumRows.end()) fAlbumId = kept->Id;
}

void TExportWizardSelection::SetAlbumChecked(int row, bool checked) {
  // Out-of-range rows are ignored.
  if (row < 0 || row >= int(fAlbumRows.size())) return;
  TExportAlbumRow& album = fAlbumRows[size_t(row)];
  if (fMode == TExportSelection::OneAlbum) {
    if (checked) {
      for (TExportAlbumRow& other : fAlbumRows) other.Checked = false;
      fAlbumId = album.Id;
    } else if (album.Id == fAlbumId) {
      fAlbumId = -1;
    }
  }
  album.Checked = checked;
}

bool TExportWizardSelection::AnyAlbumChecked() const {
  return std::any_of(fAlbumRows.begin(), fAlbumRows.end(), [](const TExportAlbumRow& r) { return r.Checked; });
}

void TExportWizardSelection::PressAlbumToggle() {
  const bool state = fAlbumToggle.Press();
  for (TExportAlbumRow& row : fAlbumRows) row.Checked = state;
  if (fMode != TExportSelection::OneAlbum) return;
  // "Select all" in "One Album" checks every row, then narrows them to the current album or the
  // first row.
  if (state) {
    KeepOneChecked();
  } else {
    fAlbumId = -1;
  }
}

int TExportWizardSelection::CheckedSingleAlbum() const {
  if (fMode != TExportSelection::OneAlbum) return -1;
  for (const TExportAlbumRow& row : fAlbumRows)
    if (row.Checked) return row.Id;
  return -1;
}

// Ids follow row order. -1 stands for the unnamed drop album. Categories wants none, so
// BuildPicker empties the picker in that mode.
std::vector<int> TExportWizardSelection::WantedPicker() const {
  std::vector<int> ids;
  switch (fMode) {
    case TExportSelection::AlbumCategory:
      for (const TExportAlbumRow& row : fAlbumRows)
        if (row.Checked) ids.push_back(row.Id);
      break;
    case TExportSelection::OneAlbum:
      if (const int id = CheckedSingleAlbum(); id > 0) ids.push_back(id);
      break;
    case TExportSelection::UserSelection:
      ids.push_back(-1);
      break;
    case TExportSelection::Categories:
      break;
  }
  return ids;
}

void TExportWizardSelection::BuildPicker() {
  const std::vector<int> wanted = WantedPicker();
  std::vector<int> held;
  for (const TPickerEntry& entry : fPicker) held.push_back(entry.AlbumId);
  // Equal id lists leave the picker untouched, keeping the shown album and its marks.
  if (wanted != held) {
    fImages.Show(nullptr);  // the pictures shown so far go back into their album first
    fPickerIndex = -1;
    std::vector<TPickerEntry> picker;
    for (int id : wanted) {
      // The Album test skips an entry whose album was already moved into the new picker.
      const auto kept = std::find_if(fPicker.begin(), fPicker.end(),
                                     [id](const TPickerEntry& e) { return e.AlbumId == id && e.Album; });
      if (kept != fPicker.end()) {
        picker.push_back(std::move(*kept));
      } else if (id <= 0) {
        picker.push_back({-1, std::make_unique<TAlbumImages>(QString(), std::vector<int>())});
      } else {
        try {
          picker.push_back({id, std::make_unique<TAlbumImages>(id)});
        } catch (const EDatabaseError& e) {
          Log(QStringLiteral("TExportWizardSelection.BuildPicker"), e.Message());  // deleted meanwhile
        }
      }
    }
    fPicker = std::move(picker);
  }
  // Shows the first album only when nothing is shown, either after a rebuild or on first use.
  if (fPickerIndex < 0 && !fPicker.empty()) SelectPicker(0);
}

QString TExportWizardSelection::PickerName(int index) const {
  return fPicker.at(size_t(index)).Album->Album().DisplayText();
}

void TExportWizardSelection::SelectPicker(int index) {
  // Out-of-range indexes leave the shown album unchanged.
  if (index < 0 || index >= PickerCount()) return;
  fImages.Show(fPicker[size_t(index)].Album.get());
  fPickerIndex = index;
}

bool TExportWizardSelection::AnyImageChecked() const {
  return std::any_of(fPicker.begin(), fPicker.end(),
                     [](const TPickerEntry& e) { return e.Album->Loaded() && e.Album->SelectedCount() > 0; });
}

std::vector<std::unique_ptr<TAlbumImages>> TExportWizardSelection::TakePickerAlbums() {
  // The image list lets go of the shown album before the albums are moved out; the picker is empty
  // afterwards, so the next BuildPicker rebuilds it.
  fImages.Show(nullptr);
  fPickerIndex = -1;
  std::vector<std::unique_ptr<TAlbumImages>> albums;
  for (TPickerEntry& entry : fPicker) {
    entry.Album->SetLevel(1);
    albums.push_back(std::move(entry.Album));
  }
  fPicker.clear();
  return albums;
}
