#pragma once
// browse/: looking through the catalogue: browse definitions, statement composition, the paged row
// sources of the list browsers (browse_rows.h) and of the photo viewer (image_rows.h), trees, value
// lists and the thumbnail loader. Uses catalogue/, store/ and common/; no widgets (browse/ui/ holds
// the windows).
//
// What a browse window does apart from drawing: the chosen selection item and value, the value list,
// the composed (or explicit) statement, the rows read a page at a time, sorting, column widths in the
// settings, the caption and the status texts, and the answer to change notices. The list browsers, the
// thumbnail viewer and the search results sit on top of one of these.
//
//   TBrowseController browser(db, BrowserDefinition(TBrowserType::Fotos));
//   browser.OpenOn("Series", "12");  // selects the item and the entry of id 12, then refreshes
//   browser.FetchMore(200);          // the next page, while the user scrolls
//   browser.SortOn(3);               // a column header click

#include "browse/browse_definitions.h"
#include "browse/browse_rows.h"
#include "browse/value_list.h"

#include <QString>

#include <functional>
#include <memory>

class TFbDatabase;
class TApplicationSettings;

class TBrowseController {
 public:
  // Rows read by a refresh before the window asks for more.
  static constexpr int kDefaultPageSize = 200;
  // The progress maximum when the rows cannot be counted.
  static constexpr int kUncountedMaximum = 300;

  struct TCallbacks {
    std::function<void(const QString&)> Status;   // the status panel's text
    std::function<void(int)> ProgressMaximum;     // the progress bar's size for the coming load
    std::function<void(const QString&)> Caption;  // the window caption changed
  };

  // settings keep the column widths; nullptr means AppSettings().
  TBrowseController(TFbDatabase& db, TBrowserDefinition definition, TApplicationSettings* settings = nullptr);
  // Saves the column widths when there are columns.
  ~TBrowseController();
  TBrowseController(const TBrowseController&) = delete;
  TBrowseController& operator=(const TBrowseController&) = delete;

  TCallbacks& Callbacks() { return fCallbacks; }
  const TBrowserInfo& Info() const { return fDefinition.Info; }
  const TGridBrowseData& Data() const { return *fDefinition.Data; }
  TBrowseRows& Rows() { return fRows; }
  const TBrowseRows& Rows() const { return fRows; }
  void SetPageSize(int rows) { fPageSize = rows; }

  // --- selection -------------------------------------------------------------------------------
  // Selects the first item and fills its values, as a window does when it opens; nothing is read yet.
  // Answers whether the window should refresh at once (the "( All )" item).
  bool Start();
  int ItemIndex() const { return fItemIndex; }
  const TSelItem* Item() const;
  // Picks an item: clears the explicit statement, fills the value list and selects its first entry.
  // Answers true for the "( All )" item, whose value list is disabled: the window refreshes at once.
  // Raises EDatabaseError when the values query fails.
  bool SelectItem(int index);
  bool ValuesEnabled() const { return fValuesEnabled; }
  const TValueList& Values() const { return fValues; }
  int ValueIndex() const { return fValueIndex; }
  QString ValueText() const { return fValueText; }
  void SelectValue(int index);
  // A typed value: the entry with this text when there is one.
  void SetValueText(const QString& text);
  // Ctrl+Page Up / Ctrl+Page Down: the previous or next entry, then a refresh. False at either end.
  bool SelectPreviousValue();
  bool SelectNextValue();

  // Selects the item (caption, letter case ignored), fills its values, selects the value (for a by-id
  // item the entry whose id is value read as a number, else the entry with that text) and refreshes.
  // False, with nothing refreshed, when there is no such item.
  bool OpenOn(const QString& itemCaption, const QString& value);
  // A finished statement (search results): no item, no value, the given caption.
  void ShowStatement(const QString& statement, const QString& caption);
  QString ExplicitStatement() const { return fExplicitStatement; }
  // Takes over another browser's item and value (a new window of the same class).
  void TakeSelectionFrom(const TBrowseController& other);

  // The statement a refresh runs, and the one that counts its rows.
  QString Statement() const;
  QString CountStatement() const;
  // "Photo's by Series: Summer", or the explicit statement's caption.
  QString Caption() const;

  // --- rows ---------------------------------------------------------------------------------------
  // Counts, opens the statement and reads the first page; on the first load the columns are built and
  // their saved widths restored. A chosen sort column is applied again. A failing statement raises
  // EDatabaseError after the status shows the rows read so far.
  void Refresh();
  // The next page (count < 0: all). Answers the rows read.
  int FetchMore(int count);
  // The count query's answer for the last refresh.
  int ProgressMaximumValue() const { return fMaximum; }

  // A header click: the same column again reverses the direction, another sorts ascending.
  void SortOn(int column);
  void SetSort(int column, int direction);
  int SortColumn() const { return fSortColumn; }
  int SortDirection() const { return fSortDirection; }

  // --- column widths ------------------------------------------------------------------------------
  // The user finished dragging a divider: the width is kept and the widths are written to the settings.
  void ColumnResized(int column, int width);
  // "Save columns": the current widths go to the settings.
  void SaveColumns();

  // --- change notices -----------------------------------------------------------------------------
  // An entity class changed: the value list is filled again when the current item lists that class
  // (the value shown stays selected while it is still listed). Answers whether this browser lists the
  // class itself, so that the main window refreshes it.
  bool EntityChanged(const QString& className);

 private:
  void FillValues(bool keepValue);
  void ShowStatus(const QString& text) const;
  void ShowCaption() const;
  QString RowsStatus() const;
  TApplicationSettings& Settings() const;

  TFbDatabase& fDb;
  TBrowserDefinition fDefinition;
  TApplicationSettings* fSettings;
  TCallbacks fCallbacks;
  TBrowseRows fRows;
  TValueList fValues;
  int fItemIndex = -1;
  int fValueIndex = -1;
  QString fValueText;
  bool fValuesEnabled = true;
  QString fExplicitStatement, fExplicitCaption;
  int fSortColumn = -1, fSortDirection = 1;
  int fMaximum = 0;
  int fPageSize = kDefaultPageSize;
  bool fWidthsRestored = false;
};
