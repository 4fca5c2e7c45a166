#pragma once
// The generic browse window: the selection item and value combo boxes, the list of rows read a page at a
// time as the user scrolls, sorting on a column click, column widths kept in the settings, the status
// line, the keys and the answer to change notices. What is listed and how comes from the browse
// definition; the statements, paging and sorting live in TBrowseController.
//
//   auto* browser = new TfrmBrowser(nullptr, catalogue, TBrowserType::Films);
//   browser->OpenOn("Series", "12");
//   browser->show();
//
// A statement that fails leaves the rows read so far listed and says so in the status line
// (ErrorText()); the window never lets a database error out of an event handler.

#include "browse/browse_controller.h"
#include "browse/browse_keys.h"
#include "browse/browse_layout.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QProgressBar;
class QSplitter;
class QTableView;
class QVBoxLayout;
class TApplicationSettings;
class TBrowseListModel;
class TCatalogue;

class TfrmBrowser : public QWidget {
  Q_OBJECT
 public:
  // settings keep the column widths; nullptr means AppSettings().
  TfrmBrowser(QWidget* parent, TCatalogue& catalogue, TBrowserType type, TApplicationSettings* settings = nullptr);
  ~TfrmBrowser() override;

  TBrowseController& Controller() { return *fController; }
  TBrowserType Type() const { return fType; }
  TCatalogue& Catalogue() { return fCatalogue; }

  // Selects the item (caption, letter case ignored) and the value (an id for by-id items), refreshes and
  // shows the rows. False when the definition has no such item.
  bool OpenOn(const QString& itemCaption, const QString& value);
  // Search results: no item, no value, this caption.
  void ShowStatement(const QString& statement, const QString& caption);
  // Recomposes and reloads; the focused row stays focused while it is listed.
  void Refresh();
  // A change notice: the value list is filled again when the item lists the class. Answers whether the
  // window lists the class itself (the caller then refreshes it).
  bool EntityChanged(const QString& className);

  // The focused row's id, -1 when there is none; the ids of all selected rows in list order.
  int CurrentId() const;
  QList<int> SelectedIds() const;
  // Focuses the row of id (reading further pages until it comes); false when it is not listed.
  bool FocusId(int id);
  void RemoveRow(int id);

  // "Save columns": the widths shown go to the settings.
  void SaveColumns();
  // A window of the same kind on the same selection (or search results), 20 pixels right of and below
  // this one, shown; it deletes itself when closed.
  TfrmBrowser* NewBrowser();

  // What the status line says, and the error of the last load or value list (empty when none).
  QString StatusText() const;
  QString ErrorText() const { return fError; }

  QComboBox* ItemCombo() const { return fItems; }
  QComboBox* ValueCombo() const { return fValues; }
  QTableView* List() const { return fList; }
  TBrowseListModel* Model() const { return fModel; }

  // Runs a browse command as its key does; false when the window has nothing to do for it.
  virtual bool RunCommand(TBrowseCommand command);

  // --- layouts --------------------------------------------------------------------------------------
  // The area beside, above or below the list that the thumbnail viewer fills with its large preview;
  // hidden in the full-screen layout.
  QWidget* ImagePanel() const { return fImagePanel; }
  QSplitter* Splitter() const { return fSplitter; }
  TBrowserLayout Layout() const { return fBrowserLayout; }
  // Leaving a layout stores its split size in the settings, entering one restores it; the focused row
  // stays focused.
  void SetLayout(TBrowserLayout layout);
  // The list's share of the split: its width beside the panel, its height above or below it; 0 in the
  // full-screen layout.
  int SplitSize() const;

  // The commands of the context menu; the main window merges them into its own menu while the window
  // is active. The window keeps them.
  virtual QList<QAction*> ContextActions() const;
  // The command named name (its object name, "acRefresh"); nullptr when there is none.
  QAction* Action(const QString& name) const;
  // A one-line message in the status line until the next load.
  void ShowMessage(const QString& text);

 signals:
  void CaptionChanged(const QString& caption);
  void StatusChanged(const QString& text);
  // The user double-clicked a row or pressed Enter on it.
  void RowActivated(int id);
  void LayoutChanged(TBrowserLayout layout);

 protected:
  // A new, empty window of this class for NewBrowser.
  virtual TfrmBrowser* CreateSibling(QWidget* parent);
  TApplicationSettings* Settings() const { return fSettings; }
  // List browsers take Ctrl+Insert and F3.
  virtual bool IsListBrowser() const { return false; }
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Runs work, turning a database error into the status line's message. Answers whether it succeeded.
  bool Guarded(const QString& what, const std::function<void()>& work);
  QVBoxLayout* MainLayout() const { return fLayout; }
  TApplicationSettings& SettingsInUse() const;
  // A new command of the context menu, kept by the window; ContextActions lists what is offered.
  QAction* AddAction(const QString& name, const QString& caption, const std::function<void()>& run);
  QAction* Separator();
  void showEvent(QShowEvent* event) override;

 private:
  void ItemChosen(int index);
  void ValueChosen(int index);
  void ValueTyped();
  void FillValueCombo();
  void SyncCombos();
  void AfterLoad(int focusId);
  void ApplyColumnWidths();
  void ShowError(const QString& what, const QString& message);
  bool WiderThanScreen() const;
  void ApplySplit(int size);
  void ShowContextMenu(const QPoint& position);

  TCatalogue& fCatalogue;
  TBrowserType fType;
  TApplicationSettings* fSettings;
  std::unique_ptr<TBrowseController> fController;
  TBrowseListModel* fModel = nullptr;
  QVBoxLayout* fLayout = nullptr;
  QComboBox* fItems = nullptr;
  QComboBox* fValues = nullptr;
  QTableView* fList = nullptr;
  QSplitter* fSplitter = nullptr;
  QWidget* fImagePanel = nullptr;
  TBrowserLayout fBrowserLayout = TBrowserLayout::FullScreen;
  int fPendingSplit = -1;  // a split entered while the window was hidden: applied when it shows
  QList<QAction*> fBrowserActions;
  QLabel* fStatus = nullptr;
  QProgressBar* fProgress = nullptr;
  QString fStatusText;
  QString fError;
  bool fLoaded = false;    // rows were read at least once
  bool fSyncing = false;   // the combo boxes are set from the controller: their signals are ignored
  bool fApplying = false;  // column widths are set from the rows: not the user resizing
};
