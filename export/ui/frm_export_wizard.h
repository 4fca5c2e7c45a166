#pragma once
// The simpler selection wizard under the XML export wizard: the selection mode ("Album category",
// "One Album", "User selection"), the albums of an album category with check boxes or every album to
// pick one from, and the pictures of the chosen albums. The wizard built on it adds its own pages
// and its run.
//
// The window is a view of TExportWizardXmlModel: every click goes into the model, and the page shows
// the model afterwards.

#include "common/ui/frm_wizard.h"
#include "export/export_wizard_xml.h"
#include "export/ui/frm_export_wizard_images.h"

#include <array>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class TApplicationSettings;
class TdmMain;
class TfrmExportWizardImages;

class TfrmExportWizard : public TfrmWizard {
  Q_OBJECT
 public:
  ~TfrmExportWizard() override;

  TExportWizardXmlModel& XmlModel() const { return *fXml; }
  int PageIndex(TXmlWizardPage page) const;

  // Parts, for the wizard built on this and for tests.
  QRadioButton* ModeButton(TExportSelection mode) const { return fModeButtons[size_t(mode)]; }
  QComboBox* CategoryList() const { return fCategories; }
  QTreeWidget* AlbumList() const { return fAlbumList; }
  QPushButton* AlbumToggle() const { return fAlbumToggle; }
  TfrmExportWizardImages* ImagePage() const { return fImages; }

 protected:
  // Adds the introduction, the selection page, the album page and the image page.
  TfrmExportWizard(const QString& name, const QString& title, const QString& introduction, TdmMain& main,
                   TApplicationSettings& app, QWidget* parent);
  // Adds the page with the model's caption; answers its index.
  int AddWizardPage(TXmlWizardPage page, QWidget* widget);
  bool Guarded(const QString& where, const std::function<void()>& action);
  // Cancel during a run closes the window; it goes once the run returned.
  void reject() override;

 private:
  void BuildSelectionPage();
  void BuildAlbumPage();
  void SetMode(TExportSelection mode);
  void ShowMode();
  void Fill(TXmlWizardPage page);
  void ShowAlbums();
  TXmlWizardPage PageOf(int index) const;

  std::unique_ptr<TExportWizardXmlModel> fXml;
  export_wizard_ui::TPageIndexes<TXmlWizardPage> fPages;
  std::array<QRadioButton*, 4> fModeButtons{};
  QWidget* fCategoryRow = nullptr;
  QComboBox* fCategories = nullptr;
  QTreeWidget* fAlbumList = nullptr;
  QPushButton* fAlbumToggle = nullptr;
  TfrmExportWizardImages* fImages = nullptr;
};
