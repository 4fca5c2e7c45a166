/*
 * Load fills the list from an item's values query, turning dates into display text and date ids
 * into day numbers. IndexOfText and IndexOfId scan the list in order. FilterValue turns a combo
 * index and text into a filter. It tries the matching entry first, then a by-id fallback, then a
 * date parsed from the text, and finally plain text.
 */
#include "browse/value_list.h"

#include "store/fb_database.h"

#include <QDateTime>
#include <QLocale>

namespace {

bool IsDateValue(const QVariant& value) {
  const int type = value.metaType().id();
  return type == QMetaType::QDate || type == QMetaType::QDateTime;
}

QDate DayOf(const QVariant& value) {
  return value.metaType().id() == QMetaType::QDate ? value.toDate() : value.toDateTime().date();
}

}  // namespace

void TValueList::Load(TFbDatabase& db, const TSelItem& item, bool offerAll) {
  fValues.clear();
  fDates = false;
  // The "( All )" entry has id 0. IndexOfId skips it so that a real id of 0 can still be found.
  if (offerAll) fValues.append({kAllValue, 0, false});
  if (item.ValuesQuery.trimmed().isEmpty()) return;
  TFbQuery query(db, item.ValuesQuery);
  query.Open();
  // With a single-column query, every id stays 0.
  const bool hasId = query.FieldCount() > 1;
  while (query.Next()) {
    TBrowseValue value;
    const QVariant text = query.Value(0);
    value.Text = IsDateValue(text) ? DayOf(text).toString(kDateFormat) : text.toString();
    if (hasId && !query.IsNull(1)) {
      const QVariant id = query.Value(1);
      if (IsDateValue(id)) {
        value.IsDate = true;
        // A day's Julian number fits an int, and Date() turns it back.
        value.Id = int(DayOf(id).toJulianDay());
        fDates = true;
      } else {
        value.Id = id.toInt();
      }
    }
    fValues.append(value);
  }
}

int TValueList::IndexOfText(const QString& text) const {
  for (int i = 0; i < fValues.size(); ++i)
    if (fValues[i].Text == text) return i;
  return -1;
}

int TValueList::IndexOfId(int id) const {
  for (int i = 0; i < fValues.size(); ++i)
    if (fValues[i].Id == id && fValues[i].Text != kAllValue) return i;
  return -1;
}

TFilterValue TValueList::FilterValue(const TSelItem& item, int index, const QString& text) const {
  if (text == kAllValue) return TFilterValue::All();
  // The index is trusted only while its entry still has this text. Otherwise, for example after
  // the user edited the text, it is looked up by text.
  if (index < 0 || index >= fValues.size() || fValues[index].Text != text) index = IndexOfText(text);
  if (index >= 0) {
    const TBrowseValue& value = fValues[index];
    if (value.IsDate) return TFilterValue::ByDate(value.Date());
    return item.ById ? TFilterValue::ById(value.Id) : TFilterValue::ByText(value.Text);
  }
  // Typed text that matches no entry never becomes a text filter on a by-id item.
  if (item.ById) return TFilterValue::ById(-1);
  if (fDates) {
    // The fixed format is tried before the locale's short format. If neither parses, the text is
    // used as it stands.
    for (const QString& format : {kDateFormat, QLocale().dateFormat(QLocale::ShortFormat)}) {
      const QDate day = QDate::fromString(text, format);
      if (day.isValid()) return TFilterValue::ByDate(day);
    }
  }
  return TFilterValue::ByText(text);
}
