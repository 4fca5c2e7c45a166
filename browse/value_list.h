#pragma once
// The values a selection item offers: display texts with their ids, as the second combo box lists them.

#include "browse/browse_data.h"

#include <QList>
#include <QString>

class TFbDatabase;

struct TBrowseValue {
  QString Text;
  int Id = 0;           // for a date value, the day (QDate::toJulianDay)
  bool IsDate = false;  // the id came from a date column: the entry stands for that day

  QDate Date() const { return IsDate ? QDate::fromJulianDay(Id) : QDate(); }
};

class TValueList {
 public:
  // The format dates are shown in.
  static inline const QString kDateFormat = QStringLiteral("dd-MM-yyyy");

  // Runs the item's values query (unless blank): column 1 is the text (dates shown "dd-MM-yyyy"),
  // column 2 the id (a date or timestamp turned into its day). With offerAll "( All )" comes first.
  // Raises EDatabaseError when the query fails; the list then holds what was read.
  void Load(TFbDatabase& db, const TSelItem& item, bool offerAll);
  void Clear() { fValues.clear(); }

  const QList<TBrowseValue>& Values() const { return fValues; }
  int Count() const { return int(fValues.size()); }
  const TBrowseValue& At(int index) const { return fValues.at(index); }
  int IndexOfText(const QString& text) const;  // exact text; -1 when absent
  int IndexOfId(int id) const;                 // -1 when absent

  // The filter value for index; a typed text (index -1 or a text that differs from the entry) is looked
  // up among the entries; a by-id item answers id -1 for a text that is no entry. A text of a date list
  // that reads as a day ("dd-MM-yyyy" or the locale's short date) stands for that day.
  TFilterValue FilterValue(const TSelItem& item, int index, const QString& text) const;

 private:
  QList<TBrowseValue> fValues;
  bool fDates = false;  // the list's ids are days
};
