#pragma once
// The export wizard ("Export") without its window: the kind of export and its settings object,
// what to export (categories, albums of a category, one album or photos dropped from a browser),
// the options with the rules that enable, show and clear their controls, the checks that decide
// OK, and the run handed to the export controller. The window binds its controls to this model:
// it passes every change in and shows Controls() afterwards.
//
// Lifetime: one model per wizard window. Reads of the archive raise EDatabaseError.

#include "export/export_controller.h"
#include "export/export_wizard_selection.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TApplicationSettings;
class TdmMain;

// A row of the category page: "Category", "Website", "Directory", and its check mark.
struct TExportCategoryRow {
  TCategoryListRow Category;
  bool Checked = false;
};

class TExportWizardModel : public TExportWizardSelection {
 public:
  // Loads the kind's settings (see ApplyKind). start: when the window was made; the default export
  // folder is named after it.
  TExportWizardModel(TdmMain& main, TExportKind kind, TApplicationSettings& app,
                     const QDateTime& start = QDateTime::currentDateTime());
  ~TExportWizardModel() override;

  TExportKind Kind() const { return fKind; }
  // Loads the kind's settings object into the model (its "Directory" only when that folder exists;
  // its category and album become current), then sets the destinations of the kind and applies
  // the rules once.
  void ApplyKind(TExportKind kind);
  // Mode "One Album" on the image page with the album checked and its pictures listed; categoryId
  // -1 takes the album's own category. Answers the page to show.
  TExportWizardPage OpenForAlbum(int categoryId, int albumId);
  // The category becomes current: with albums, mode "Album category" on the album page; without,
  // mode "Categories" on the category page with the category as parent. Answers the page to show.
  TExportWizardPage OpenForCategory(int categoryId);

  // --- pages ----------------------------------------------------------------------------------
  bool PageHidden(TExportWizardPage page) const { return ExportPageHidden(page, Mode()); }
  QString PageCaption(TExportWizardPage page) const { return ExportPageCaption(page, Mode()); }
  static QString IntroductionText();
  // The next-page hook for the page being entered: lists the child categories or the albums of the
  // current category when the list is for another one (or for none), builds the album picker.
  void EnterPage(TExportWizardPage page);
  // False while Next must stay on the page: no category or album checked, no picture checked.
  bool MayLeave(TExportWizardPage page) const;

  // --- options --------------------------------------------------------------------------------
  void SetMode(TExportSelection mode) override;
  // The options as the controls hold them (the check marks after the rules).
  const TExportValues& Values() const { return fControls.Values; }
  // Every control's enabled and visible state, and the example file name.
  const TExportControls& Controls() const { return fControls; }
  // Any change of an option; the rules apply afterwards.
  void Change(const std::function<void(TExportValues&)>& change);
  void SetDestination(TExportDestination destination, bool on);
  // "Select all": every destination takes its state, then the rules apply.
  void SetAllDestinations(bool on);
  bool AllDestinations() const { return fAllDestinations; }
  // The batch programs of the application's batch program folder; the chosen one (-1: none).
  QStringList BatchPrograms() const { return fBatchPrograms; }
  int BatchProgram() const { return fBatchProgram; }
  void SetBatchProgram(int index);

  // --- categories -----------------------------------------------------------------------------
  // The current category of the pickers; the default export folder follows it, and the list of
  // the page the mode shows is made afresh.
  void SetCategory(int categoryId);
  const std::vector<TExportCategoryRow>& CategoryRows() const { return fCategoryRows; }
  void SetCategoryChecked(int row, bool checked);
  QString CategoryToggleLabel() const { return fCategoryToggle.Label(); }
  void PressCategoryToggle();
  // Where a run without "Directory" writes: the category's local root, else the application's
  // "mailDir" with the start time as "yyyyMMdd_hhmm", each with a separator after it.
  QString DefaultDirectory() const { return fDefaultDirectory; }
  QDateTime StartTime() const { return fStart; }

  // --- checks (an empty text passes) ----------------------------------------------------------
  QString CategoryCheck() const;
  QString AlbumCheck() const;
  QString ImageCheck() const;

  // --- settings and the run -------------------------------------------------------------------
  // The options, mode, category and album into the kind's settings object; the copyright text
  // becomes the application's. The application settings are not saved here.
  void StoreSettings();
  // The albums the run exports: the picker's in picker order at level 1, or those of the checked
  // categories ("Categories"). Takes the picker's albums.
  std::vector<std::unique_ptr<TAlbumImages>> TakeRunAlbums();
  // The category caption of the run: the current category's name in mode "Categories".
  QString RunCaption() const;
  // The controller of the run; the window sets its completion, web exporter and XML writer.
  TExportController& Controller();
  // OK: stores the settings (and saves the application settings), writes the shown pictures back,
  // and runs the controller with the kind's settings, the albums, the caption and progress.
  void Run(const TExportController::TProgress& progress);
  // What the final page shows of a report.
  static TExportWizardProgress ProgressOf(const TExportController& controller);
  // The folder of the results ("View results", the photo order): the one the last run wrote to;
  // before a run the "Directory" field, or the default export folder when that is empty.
  QString ResultsDirectory() const;
  // The run asked for a photo order of the results.
  bool PhotoOrderWanted() const;

 private:
  TExportSettings& KindObject() const;
  // The disk kind opened for an album or a category puts each album in its folder with its pictures.
  void OpenedForSelection();
  void ApplyRules();
  void ListCategories();
  void UpdateDefaultDirectory();
  bool PhotoOrderAppExists() const;

  TApplicationSettings& fApp;
  TExportKind fKind;
  QDateTime fStart;
  TExportControls fControls;
  bool fAllDestinations = false;
  QStringList fBatchPrograms;
  int fBatchProgram = -1;
  QString fDefaultDirectory;
  std::vector<TExportCategoryRow> fCategoryRows;
  int fCategoriesListedFor = -2;  // the parent the category rows were listed for (-2: not listed)
  int fAlbumsListedFor = -2;
  TSelectAllToggle fCategoryToggle{true};
  std::unique_ptr<TExportController> fController;
  QString fRunDirectory;
};
