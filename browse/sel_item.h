#pragma once
// One way of narrowing a browse list: the caption of the first combo box, the values the second one
// offers and the filter the chosen value goes into.

#include <QString>

class TSelItem {
 public:
  TSelItem() = default;
  TSelItem(const QString& caption, const QString& valuesQuery, bool byId, const QString& filter,
           const QString& extraFrom = {}, const QString& listsClass = {})
      : Caption(caption),
        ById(byId),
        Filter(filter),
        ValuesQuery(valuesQuery),
        ExtraFrom(extraFrom),
        ListsClass(listsClass) {}

  // Shown in the first combo box; other windows address the item by it, letter case ignored.
  QString Caption;
  // The value list carries an id per entry and the filter receives that id ("%d").
  bool ById = false;
  // A fragment with one placeholder: "%d" for by-id items; "%s" (inside a string literal) for text
  // items; a date filter has two "%s", the day's lower and upper bound. Empty: no filter.
  QString Filter;
  // First column: the display text of a value; second: its id (0 where the item is not by id).
  QString ValuesQuery;
  // Inserted right after the base select, e.g. ",  al_assoc ".
  QString ExtraFrom;
  // The entity class whose changes alter the value list ("TFilm", "TKeyword", ...); empty for none.
  QString ListsClass;

  bool Matches(const QString& caption) const { return Caption.compare(caption, Qt::CaseInsensitive) == 0; }
  bool IsAll() const;  // the "( All )" item

  // The filter with a by-id value filled in.
  QString FilterForId(int id) const;
  // The filter with a text value filled in as the body of an SQL string literal (quotes doubled), so
  // no value can end the literal early.
  QString FilterForText(const QString& text) const;
};

// The value (and the item) that leaves the filter out.
inline const QString kAllValue = QStringLiteral("( All )");
