#pragma once
// "Weblayout settings": edits a web layout — the kind of page (banners or a gallery), navigation and
// re-order keys, and on two pages the thumbnails' part ("Thumbnail properties") and the photo pages'
// part ("Image Properties"). The gallery part is kept as it came in. The "Copy" menu replaces
// everything with the program-wide layout, the category's or its website category's.
//
//   if (const auto text = TfrmWebLayout::Edit(this, album.Layout(), album.CategoryId())) album.SetLayout(*text);
//   TfrmWebLayout::EditGlobalFile(this);  // the program-wide layout file, rewritten on OK

#include "store/application_settings.h"
#include "store/web_layout.h"

#include <QDialog>

#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenuBar;
class QSpinBox;
class QTabWidget;
class TframeWebExport;

class TfrmWebLayout : public QDialog {
  Q_OBJECT
 public:
  // layoutText: the layout as settings text (empty: every default). categoryId: the album category
  // whose layouts "Copy" offers (-1: none). editingGlobalFile: the layout is the program-wide one,
  // which "Copy" then does not offer. Named formats come from and go to settings.
  explicit TfrmWebLayout(const QString& layoutText, int categoryId = -1, bool editingGlobalFile = false,
                         QWidget* parent = nullptr, TApplicationSettings& settings = AppSettings());

  // The layout as the dialog shows it, as settings text.
  QString LayoutText() const;

  // The dialog on layoutText; the edited layout on OK, nothing on Cancel.
  static std::optional<QString> Edit(QWidget* parent, const QString& layoutText, int categoryId = -1,
                                     TApplicationSettings& settings = AppSettings());
  // The dialog on the program-wide layout file (absent: the defaults); OK rewrites the file, and when
  // that fails the user is told and the dialog stays. True when OK was chosen.
  static bool EditGlobalFile(QWidget* parent, const QString& path = TWebLayout::DefaultFile(),
                             TApplicationSettings& settings = AppSettings());

  // "Copy": each replaces the layout being edited, own keys and all three parts.
  void CopyGlobal();
  void CopyCategory();
  void CopyWebsite();
  QAction* CopyGlobalAction() const { return fCopyGlobal; }
  QAction* CopyCategoryAction() const { return fCopyCategory; }
  QAction* CopyWebsiteAction() const { return fCopyWebsite; }
  // The category "Website settings" copies from: the given one or its nearest ancestor with a
  // website of its own; -1 when there is none.
  int WebsiteCategoryId() const { return fWebsiteCategoryId; }

  QTabWidget* Pages() const { return fPages; }
  TframeWebExport* ThumbnailFrame() const { return fBanner; }
  TframeWebExport* ImageFrame() const { return fDetails; }

  void accept() override;

 private:
  QWidget* CreateLayoutGroup();
  QWidget* CreateNavigationGroup();
  QWidget* CreateReorderGroup();
  void FindCategories(int categoryId);
  // Replaces the layout with text, read by load; a failure is told and changes nothing.
  void CopyFrom(const QString& what, const std::function<QString()>& load);
  void ShowLayout(const TWebLayout& layout);
  void UpdateEnabled();

  TWebLayout fLayout;  // what the widgets do not show: the gallery part
  int fCategoryId = -1;
  int fWebsiteCategoryId = -1;
  std::function<bool(const QString& text)> fStore;

  QMenuBar* fMenuBar = nullptr;
  QAction* fCopyGlobal = nullptr;
  QAction* fCopyCategory = nullptr;
  QAction* fCopyWebsite = nullptr;
  QComboBox* fLayoutType = nullptr;
  QSpinBox* fColumns = nullptr;
  QCheckBox* fShowAlt = nullptr;
  QCheckBox* fNavigation = nullptr;
  QCheckBox* fNavButtonsAtTop = nullptr;
  QCheckBox* fArchButtons = nullptr;
  QLineEdit* fNavPrev = nullptr;
  QLineEdit* fNavHome = nullptr;
  QLineEdit* fNavNext = nullptr;
  QCheckBox* fReorder = nullptr;
  QCheckBox* fUseCGI = nullptr;
  QLineEdit* fCGIScript = nullptr;
  QLineEdit* fMailId = nullptr;
  QLineEdit* fThanks = nullptr;
  QTabWidget* fPages = nullptr;
  TframeWebExport* fBanner = nullptr;
  TframeWebExport* fDetails = nullptr;
};
