/*
 * Reads a column's field as a digits-only index, such as "3"; anything else is -1.
 */
#include "browse/grid_browse_data.h"

int TGBDColumn::FieldIndex() const {
  if (Field.isEmpty()) return -1;
  for (const QChar c : Field)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
  bool ok = false;
  const int index = Field.toInt(&ok);
  return ok ? index : -1;
}
