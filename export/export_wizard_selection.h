#pragma once
// What both export wizards choose before their options: the selection mode, the current album
// category and album, the list of albums with their check marks, and the album picker of the image
// page with the pictures of the album it shows. The windows show these lists and pass the user's
// clicks back; the model reads the archive.
//
// Reads raise EDatabaseError; the window shows the message.

#include "catalogue/dm_album.h"
#include "export/album_images.h"
#include "export/export_wizard_images.h"
#include "export/export_wizard_rules.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class TdmMain;

// What the wizard's final page shows of a report of its run.
struct TExportWizardProgress {
  int OverallPercent = 0;
  int ItemPercent = -1;  // -1: the item bar stays as it is
  QString Line1;         // what the run does
  QString Line2;         // the item being worked on
  QString Message;       // a log line; empty when the report was none
  bool Burning = false;  // Cancel is disabled meanwhile
};

// done × 100 / total within 0..100; a total of 0 counts as 1.
int ExportPercent(qint64 done, qint64 total);

// A row of an album list: "Album", "HTML-page Title", "HTML-page filename", and its check mark.
struct TExportAlbumRow {
  int Id = -1;
  QString Name;
  QString PageTitle;
  QString PageName;
  bool Checked = false;
};

// The albums a run of checked categories exports: for each category, first its descendants (depth
// first, children by name, each after its own descendants), then the category itself; each
// category's albums by name, at the category's level (1 for a checked one, 2 below it, ...). Each
// album comes once.
std::vector<std::unique_ptr<TAlbumImages>> CategoryRunAlbums(TdmAlbum& albums, const std::vector<int>& categories);

class TExportWizardSelection {
 public:
  explicit TExportWizardSelection(TdmMain& main);
  virtual ~TExportWizardSelection();
  TExportWizardSelection(const TExportWizardSelection&) = delete;
  TExportWizardSelection& operator=(const TExportWizardSelection&) = delete;

  TExportSelection Mode() const { return fMode; }
  virtual void SetMode(TExportSelection mode);
  // -1 for none.
  int CategoryId() const { return fCategoryId; }
  int AlbumId() const { return fAlbumId; }

  // --- the album list -------------------------------------------------------------------------
  const std::vector<TExportAlbumRow>& AlbumRows() const { return fAlbumRows; }
  // In "One Album" checking an album unchecks every other and makes it the current album.
  void SetAlbumChecked(int row, bool checked);
  bool AnyAlbumChecked() const;
  // "Select All" first, then "De-select All"; in "One Album" it checks one album at most.
  QString AlbumToggleLabel() const { return fAlbumToggle.Label(); }
  void PressAlbumToggle();

  // --- the album picker and the image list of the image page ------------------------------------
  // Makes the picker hold the albums the mode and the check marks choose, showing the first, when
  // it holds others (albums kept keep their pictures and marks): the checked albums ("Album
  // category"), the checked album ("One Album"), or one unnamed album for photos dropped from an
  // image browser ("User selection").
  void BuildPicker();
  int PickerCount() const { return int(fPicker.size()); }
  // The album's name ("" for the unnamed album).
  QString PickerName(int index) const;
  TAlbumImages& PickerAlbum(int index) const { return *fPicker.at(size_t(index)).Album; }
  // The album the image list shows (-1: none).
  int PickerIndex() const { return fPickerIndex; }
  // Writes the shown album back and shows the other.
  void SelectPicker(int index);
  bool PickerVisible() const { return fMode != TExportSelection::UserSelection; }
  bool PickerEnabled() const { return fMode != TExportSelection::OneAlbum || fPickerUnlocked; }
  TExportImageList& Images() { return fImages; }
  // Some picture is checked in an album of the picker that has been read.
  bool AnyImageChecked() const;

 protected:
  // The albums of categoryId listed afresh (-1: those in no category; nullopt: every album),
  // keeping the check marks of albums listed before and checking the current album.
  void ListAlbums(std::optional<int> categoryId);
  void SetCurrentCategory(int id) { fCategoryId = id; }
  void SetCurrentAlbum(int id) { fAlbumId = id; }
  // The picker may change albums in "One Album" too (a wizard opened for an album).
  void UnlockPicker() { fPickerUnlocked = true; }
  // The checked album in "One Album", -1 otherwise or when none is.
  int CheckedSingleAlbum() const;
  // Hands the picker's albums to a run, in picker order at level 1; the picker is empty then.
  std::vector<std::unique_ptr<TAlbumImages>> TakePickerAlbums();

  TdmMain& fMain;
  TdmAlbum fAlbums;

 private:
  struct TPickerEntry {
    int AlbumId = -1;  // -1: the unnamed album
    std::unique_ptr<TAlbumImages> Album;
  };
  std::vector<int> WantedPicker() const;
  void KeepOneChecked();

  TExportSelection fMode = TExportSelection::Categories;
  int fCategoryId = -1;
  int fAlbumId = -1;
  std::vector<TExportAlbumRow> fAlbumRows;
  TSelectAllToggle fAlbumToggle{true};
  std::vector<TPickerEntry> fPicker;
  int fPickerIndex = -1;
  bool fPickerUnlocked = false;
  TExportImageList fImages;
};
