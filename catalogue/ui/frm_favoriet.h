#pragma once
// The album dialog ("Album"), on four pages: the category (with "Add a new
// Album Category"), name, web-layout source and "Select "; the description
// ("Edit Html"); the web page's title and file name; the album's directory
// name with the local path and URL that follow from it.

#include "store/ui/frm_default_dlg.h"

#include <functional>

class QTabWidget;
class TAlbum;
class TCatalogue;
class TframeComboTree;

class TfrmFavoriet : public TfrmDefaultDlg {
 public:
  static inline const QString DirectoryLabel =
      QStringLiteral("Directory name \r\n(overrides generated name\r\n using Album name)");

  // Runs the album category dialog for "Add a new Album Category"; answers its result.
  using TRunCategoryDialog = std::function<int(TfrmDefaultDlg& dialog)>;
  // The HTML editor on text; true when accepted, the edited text in text.
  using TEditHtml = std::function<bool(QString& text)>;
  // The web layout dialog on layout, with the category whose values it may
  // copy; true when accepted, the edited layout in layout.
  using TEditLayout = std::function<bool(QString& layout, int categoryId)>;

  TfrmFavoriet(QWidget* parent, TCatalogue& catalogue, TAlbum* object = nullptr, TMode mode = TMode::New);

  TAlbum* Album() const;
  // A new album in this category.
  void PresetCategory(int categoryId);
  // "Select " was ticked: after OK the album becomes the working album.
  bool SelectChecked() const;

  QTabWidget* Pages() const { return fPages; }
  TframeComboTree* CategoryChooser() const { return fCategory; }
  QLineEdit* LocalPathField() const { return fLocalPath; }
  QLineEdit* UrlField() const { return fUrl; }
  QAction* EditHtmlAction() const { return fHtmlCommand; }
  QAction* EditLayoutAction() const { return fLayoutCommand; }

  // "Add a new Album Category": the category dialog in new mode; after OK the
  // chooser is filled again with the new category chosen.
  void NewCategory();
  // "Edit Html" (on the description page only).
  void EditHtml();
  // "Edit web-layout settings"; does nothing without a layout editor.
  void EditLayout();
  // Leaving "Name": an empty page title takes the name.
  void NameLeft();
  // Leaving "Filename (.html)": a file name gets the extension ".html".
  void PageNameLeft();
  // "Local path" and "URL" for the values as they stand in the fields.
  void UpdateLocations();

  void SetRunCategoryDialog(TRunCategoryDialog run) { fRunCategory = std::move(run); }
  void SetEditHtml(TEditHtml edit) { fEditHtml = std::move(edit); }
  void SetEditLayout(TEditLayout edit);

 protected:
  void LoadFields() override;
  void FieldChanged(TField& field) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Moves the rows declared so far from the dialog's form onto a new page.
  void MoveRowsToPage(const QString& title);
  void FillCategories();
  void UpdateCommands();

  TCatalogue& fCatalogue;
  QTabWidget* fPages = nullptr;
  TframeComboTree* fCategory = nullptr;
  QLineEdit* fName = nullptr;
  QCheckBox* fSelect = nullptr;
  QPlainTextEdit* fDescription = nullptr;
  QLineEdit* fPageTitle = nullptr;
  QLineEdit* fPageName = nullptr;
  QLineEdit* fDirectory = nullptr;
  QLineEdit* fLocalPath = nullptr;
  QLineEdit* fUrl = nullptr;
  QAction* fHtmlCommand = nullptr;
  QAction* fLayoutCommand = nullptr;
  QWidget* fDescriptionPage = nullptr;
  TRunCategoryDialog fRunCategory;
  TEditHtml fEditHtml;
  TEditLayout fEditLayout;
};
