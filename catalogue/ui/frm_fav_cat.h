#pragma once
// The album category dialog ("Album category"): name, parent category (a
// chooser that leaves out the category itself and everything below it), local
// directory, the website the category publishes to, its web directory and
// whether it takes the web-layout defaults of its parent.

#include "store/ui/frm_default_dlg.h"

#include <functional>

class TAlbumCategory;
class TCatalogue;
class TframeComboTree;

class TfrmFavCat : public TfrmDefaultDlg {
 public:
  static inline const QString NewWebsiteText = QStringLiteral("[new website]");
  static inline const QString NoWebsiteText = QStringLiteral("[None]");
  static inline const QString WebDirectoryHint = QStringLiteral(
      "Webdirectory is considered as a subdirectory of the directory \r\nspecified with the parent "
      "category.\r\nIf you use a '/' as prefix then Webdirectory is considered as a\r\nsubdirectory of the "
      "website rootdirectory.");

  // Runs the website dialog for "[new website]"; answers its result.
  using TRunWebsiteDialog = std::function<int(TfrmDefaultDlg& dialog)>;
  // The web layout dialog on layout, with the category whose values it may
  // copy (-1: none); true when accepted, the edited layout in layout.
  using TEditLayout = std::function<bool(QString& layout, int categoryId)>;

  TfrmFavCat(QWidget* parent, TCatalogue& catalogue, TAlbumCategory* object = nullptr, TMode mode = TMode::New);

  TAlbumCategory* Category() const;
  // A new category below parentId: it takes the parent's layout defaults, and
  // picks a website only when the parent's chain publishes to none.
  void PresetParent(int parentId);

  TframeComboTree* ParentChooser() const { return fParent; }
  QComboBox* WebsiteList() const { return fWebsite; }
  // The website chosen in the list; -1 for none.
  int ChosenWebsite() const;

  // "[new website]": the website dialog in new mode; a saved website joins the
  // list, chosen.
  void NewWebsite();
  // "Set weblayout defaults"; does nothing without a layout editor.
  void EditLayoutDefaults();
  // Leaving "Name": an empty web directory takes the name.
  void NameLeft();

  void SetRunWebsiteDialog(TRunWebsiteDialog run) { fRunWebsite = std::move(run); }
  void SetEditLayout(TEditLayout edit);

 protected:
  void LoadFields() override;
  void StoreFields() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void FillParents();
  void FillWebsites();
  void ShowWebsite(int websiteId);
  // The nearest website on the chain from categoryId up; -1 for none.
  int EffectiveWebsite(int categoryId) const;
  void UpdateEnabled();

  TCatalogue& fCatalogue;
  TframeComboTree* fParent = nullptr;
  QComboBox* fWebsite = nullptr;
  QLineEdit* fName = nullptr;
  QLineEdit* fWebDirectory = nullptr;
  QCheckBox* fInherit = nullptr;
  QAction* fLayoutCommand = nullptr;
  // The list may be changed: the chain above publishes to no other website.
  bool fWebsiteFree = true;
  bool fFillingWebsites = false;
  TRunWebsiteDialog fRunWebsite;
  TEditLayout fEditLayout;
};
