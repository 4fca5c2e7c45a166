#pragma once
// The rows of a browse window, read from the composed statement a page at a time, formatted for the
// list and sorted on a column. Model-neutral: a list model or a thumbnail view pages through it.
//
//   TBrowseRows rows(db, *definition.Data);
//   rows.Open(statement);        // reads nothing yet
//   rows.FetchMore(200);         // the first page; the columns are built with it on the first open
//   ... rows.Rows()[i].Texts ...
//   rows.Sort(3, -1);            // reads the rest first: an order is only meaningful over all rows

#include "browse/browse_item.h"
#include "browse/grid_browse_data.h"

#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class TFbDatabase;
class TFbQuery;

struct TBrowseRow {
  TBrowseItem Item;
  QStringList Texts;  // one per column: the caption first, then the sub-items; empty without columns
};

struct TBrowseColumn {
  QString Caption;
  int Field = -1;  // result column index; -1 when the statement has no such field (the cells stay empty)
  Qt::Alignment Alignment = Qt::AlignLeft;
  int Width = 0;  // pixels
};

class TBrowseRows {
 public:
  // The text width in pixels, for the column widths; the window passes its font's. The default counts
  // 7 pixels a character.
  using TTextWidth = std::function<int(const QString&)>;

  TBrowseRows(TFbDatabase& db, const TGridBrowseData& data);
  ~TBrowseRows();
  TBrowseRows(const TBrowseRows&) = delete;
  TBrowseRows& operator=(const TBrowseRows&) = delete;

  void SetTextWidth(TTextWidth measure) { fTextWidth = std::move(measure); }

  // Drops the rows and opens statement. Raises EDatabaseError when it cannot be opened.
  void Open(const QString& statement);
  // Reads up to count further rows (all with a negative count) and answers how many came. The
  // statement is closed at its end. Raises EDatabaseError; the rows read so far stay.
  int FetchMore(int count);
  int FetchAll() { return FetchMore(-1); }
  bool AtEnd() const { return !fQuery; }
  void Close() noexcept;

  // Built on the first open that has a row (or no row), from the definition and that row; kept after.
  const std::vector<TBrowseColumn>& Columns() const { return fColumns; }
  bool HasColumns() const { return fColumnsBuilt; }
  // Width (saved widths replace the computed ones where they lie between 0 and 400).
  void SetColumnWidths(const QList<int>& widths);
  void SetColumnWidth(int column, int width);
  QList<int> ColumnWidths() const;

  const std::vector<TBrowseRow>& Rows() const { return fRows; }
  int Count() const { return int(fRows.size()); }
  int IndexOfId(int id) const;  // -1 when absent
  std::vector<int> Ids() const;

  // Sorts all rows, reading the rest of the statement first. column -1 sorts by caption; direction 1
  // ascending, -1 descending. Rows that compare equal keep their order.
  void Sort(int column, int direction);

  void AddRow(const TBrowseRow& row);
  bool RemoveRow(int id);
  // Rewrites the row of id: the caption (Texts[0] when given) and the cells.
  bool UpdateRow(int id, const QStringList& texts);

  // The text a result value shows: dates "dd-MM-yyyy" (or "hh:mm:ss" when the upper-cased field name
  // contains "TIME"), the empty date "30-12-1899" as nothing, other values as their plain text.
  static QString FormatValue(const QVariant& value, const QString& fieldName);
  // The alignment of a column from its value's type: numbers right, booleans centred, the rest left.
  static Qt::Alignment AlignmentOf(const QVariant& value);

 private:
  void BuildColumns(bool hasRow);
  TBrowseRow ReadRow() const;
  int ComputedWidth(int column, bool hasRow) const;

  TFbDatabase& fDb;
  const TGridBrowseData& fData;
  std::unique_ptr<TFbQuery> fQuery;
  TTextWidth fTextWidth;
  std::vector<TBrowseColumn> fColumns;
  bool fColumnsBuilt = false;
  int fIdField = -1, fCaptionField = -1, fFilenameField = -1;
  std::vector<TBrowseRow> fRows;
};
