/*
 * Builds the statements a browse window runs from a definition's fragments, and keeps its
 * selection items. Each item sits behind a unique_ptr, so the reference AddItem returns stays
 * valid while more items are added. Statement and the member CountStatement both compose through
 * Body, so the count covers exactly the rows that are listed. The static CountStatement instead
 * cuts the text of a finished statement, such as search results.
 */
#include "browse/browse_data.h"

TSelItem& TBrowseData::AddItem(const TSelItem& item) {
  fItems.push_back(std::make_unique<TSelItem>(item));
  return *fItems.back();
}

const TSelItem* TBrowseData::Item(const QString& caption) const {
  const int index = IndexOf(caption);
  return index < 0 ? nullptr : fItems[size_t(index)].get();
}

int TBrowseData::IndexOf(const QString& caption) const {
  for (size_t i = 0; i < fItems.size(); ++i)
    if (fItems[i]->Matches(caption)) return int(i);
  return -1;
}

QString TBrowseData::Statement(const TSelItem* item, const TFilterValue& value) const {
  return Body(item, value) + OrderClause;
}

QString TBrowseData::CountStatement(const TSelItem* item, const TFilterValue& value) const {
  // The cut position comes from BaseSelect rather than the composed body, so a filter value
  // holding "FROM " cannot move it. Body always begins with BaseSelect, so the same offset holds
  // in the body.
  const qsizetype from = BaseSelect.indexOf(QStringLiteral("FROM "));
  if (from < 0) return {};
  return QStringLiteral("select count(*) ") + Body(item, value).mid(from);
}

QString TBrowseData::Body(const TSelItem* item, const TFilterValue& value) const {
  QString sql = BaseSelect;
  if (item) sql += item->ExtraFrom;
  sql += JoinClause;
  // Only a non-empty filter narrows the statement. An item without one, such as "( All )", leaves
  // the statement as base select, extra FROM and join.
  if (item && !item->Filter.isEmpty() && value.Kind != TFilterValue::TKind::All) {
    switch (value.Kind) {
      case TFilterValue::TKind::Id:
        sql += item->FilterForId(value.Id);
        break;
      case TFilterValue::TKind::Date:
        // Written from the day itself: a date never turns into another day.
        sql += item->FilterForText(value.Date.toString(QStringLiteral("yyyy.MM.dd")));
        break;
      case TFilterValue::TKind::Text:
        if (value.Text != kAllValue) sql += item->FilterForText(value.Text);
        break;
      case TFilterValue::TKind::All:
        break;
    }
  }
  return sql;
}

QString TBrowseData::CountStatement(const QString& statement) {
  const qsizetype from = statement.indexOf(QStringLiteral("FROM "));
  if (from < 0) return {};
  qsizetype order = statement.indexOf(QStringLiteral("ORDER BY"), from);
  if (order < 0) order = statement.size();
  return QStringLiteral("select count(*) ") + statement.mid(from, order - from);
}
