#pragma once
// The selection pages of the export wizard ("Export"): the selection mode on "Selection options",
// the categories of a parent category, the albums of an album category, and the pictures of the
// chosen albums. The pages shown follow the mode; entering a page lists what it shows, and Next stays
// on a page where nothing is checked. The wizard built on it adds its destinations and options.
//
// The window is a view of TExportWizardModel: every click goes into the model, and the page shows
// the model afterwards.

#include "common/ui/frm_wizard.h"
#include "export/export_wizard_model.h"
#include "export/ui/frm_export_wizard_images.h"

#include <QDateTime>

#include <array>
#include <memory>

class QGroupBox;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QVBoxLayout;
class TApplicationSettings;
class TdmMain;
class TframeComboTree;
class TfrmExportWizardImages;

class TfrmExportWizardBase : public TfrmWizard {
  Q_OBJECT
 public:
  ~TfrmExportWizardBase() override;

  TExportWizardModel& ExportModel() const { return *fExport; }
  int PageIndex(TExportWizardPage page) const;

  // The wizard opened for an album (categoryId -1: the album's own category): its pictures show.
  void OpenForAlbum(int categoryId, int albumId);
  // The wizard opened for an album category: its albums, or its sub-categories when it has none.
  void OpenForCategory(int categoryId);

  // Parts, for the wizard built on this and for tests.
  QRadioButton* ModeButton(TExportSelection mode) const { return fModeButtons[size_t(mode)]; }
  TframeComboTree* ParentPicker() const { return fParentPicker; }
  QTreeWidget* CategoryList() const { return fCategoryList; }
  QPushButton* CategoryToggle() const { return fCategoryToggle; }
  TframeComboTree* AlbumCategoryPicker() const { return fAlbumCategoryPicker; }
  QTreeWidget* AlbumList() const { return fAlbumList; }
  QPushButton* AlbumToggle() const { return fAlbumToggle; }
  TfrmExportWizardImages* ImagePage() const { return fImages; }

 protected:
  // Adds the introduction, "Selection options" and the category, album and image pages.
  TfrmExportWizardBase(const QString& name, TdmMain& main, TExportKind kind, TApplicationSettings& app,
                       const QDateTime& start, QWidget* parent);
  // "Selection options" under its "Output selection" group: the wizard adds its own groups here.
  QVBoxLayout* SelectionLayout() const { return fSelectionLayout; }
  // The model changed the options (a mode, a category): the wizard shows them again.
  virtual void ShowOptions() {}
  // A page is about to show (after the model filled it); false keeps the current page.
  virtual bool Entering(TExportWizardPage left, TExportWizardPage entered) { return true; }
  // Runs a model call; an archive error is shown. False when it failed.
  bool Guarded(const QString& where, const std::function<void()>& action);
  // Adds the page with its caption; answers its index.
  int AddExportPage(TExportWizardPage page, QWidget* widget);
  // A page index back to its page.
  TExportWizardPage PageOf(int index) const;

  // Cancel during a run closes the window; the run finishes out of sight, and the window with the
  // controller it owns goes only after the run returned.
  void reject() override;

 private:
  void BuildSelectionPage();
  void BuildCategoryPage();
  void BuildAlbumPage();
  void SetMode(TExportSelection mode);
  void ShowMode();
  bool NextHook(int left, int entered);
  // Shows what the model holds for the page.
  void Fill(TExportWizardPage page);
  void ShowPicker(TframeComboTree* picker);
  void PickCategory(TframeComboTree* picker);
  void ShowCategories();
  void ShowAlbums();

  TdmMain& fMain;
  std::unique_ptr<TExportWizardModel> fExport;
  export_wizard_ui::TPageIndexes<TExportWizardPage> fPages;
  QVBoxLayout* fSelectionLayout = nullptr;
  std::array<QRadioButton*, 4> fModeButtons{};
  TframeComboTree* fParentPicker = nullptr;
  QTreeWidget* fCategoryList = nullptr;
  QPushButton* fCategoryToggle = nullptr;
  TframeComboTree* fAlbumCategoryPicker = nullptr;
  QTreeWidget* fAlbumList = nullptr;
  QPushButton* fAlbumToggle = nullptr;
  TfrmExportWizardImages* fImages = nullptr;
};
