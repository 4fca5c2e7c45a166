#pragma once
// A browse definition: the base query, its join and order clauses and the selection items that
// narrow it. A browse window composes one statement from it on every refresh.
//
//   TBrowseData data;
//   data.BaseSelect = "SELECT ... FROM film f, reportage r ";
//   data.JoinClause = " WHERE f.reportageid = r.reportageid";
//   data.OrderClause = " ORDER BY 1";
//   data.AddItem({"Series", "SELECT ...", true, " AND f.reportageid = %d"});
//   data.Statement(*data.Item("series"), TFilterValue::Id(12));

#include "browse/sel_item.h"

#include <QDate>
#include <QString>

#include <memory>
#include <vector>

// The value a selection item is narrowed to.
struct TFilterValue {
  enum class TKind { All, Id, Text, Date };
  TKind Kind = TKind::All;
  int Id = -1;  // Id: -1 matches no row (a typed text that is no entry)
  QString Text;
  QDate Date;

  static TFilterValue All() { return {}; }
  static TFilterValue ById(int id) { return {TKind::Id, id, {}, {}}; }
  static TFilterValue ByText(const QString& text) { return {TKind::Text, -1, text, {}}; }
  static TFilterValue ByDate(const QDate& date) { return {TKind::Date, -1, {}, date}; }
};

class TBrowseData {
 public:
  // The id field of every definition.
  static inline const QString kIdField = QStringLiteral("id");

  TBrowseData() = default;
  virtual ~TBrowseData() = default;
  TBrowseData(const TBrowseData&) = delete;
  TBrowseData& operator=(const TBrowseData&) = delete;

  QString BaseSelect;  // the SELECT and FROM lists
  QString JoinClause;  // after the item's extra FROM: the WHERE that joins the base tables; may be empty
  QString OrderClause;
  int RowIcon = -1;  // index into the shared image list

  TSelItem& AddItem(const TSelItem& item);
  const std::vector<std::unique_ptr<TSelItem>>& Items() const { return fItems; }
  // The item with this caption (letter case ignored); nullptr when there is none.
  const TSelItem* Item(const QString& caption) const;
  int IndexOf(const QString& caption) const;

  // The statement for item narrowed to value. The fragments follow each other without separators:
  // base select, extra FROM, join clause, filter, order clause. The value "( All )", an All value and an
  // item without filter add no filter. An Id value fills "%d"; a Text value goes in as the body of a
  // string literal; a Date value gives the day's bounds "yyyy.MM.dd" to both placeholders.
  QString Statement(const TSelItem* item, const TFilterValue& value) const;
  // The statement without its order clause.
  QString Body(const TSelItem* item, const TFilterValue& value) const;

  // The statement that counts the rows of statement: "select count(*) " and the text from the first
  // "FROM " (letter case as written) up to the first "ORDER BY". Empty when there is no "FROM ".
  static QString CountStatement(const QString& statement);
  // The count of the composed statement, made from its parts: a value that holds "ORDER BY" or
  // "FROM " cannot cut it. Empty when the base select has no "FROM " (the maximum is then 300).
  QString CountStatement(const TSelItem* item, const TFilterValue& value) const;

 private:
  std::vector<std::unique_ptr<TSelItem>> fItems;
};
