#include "browse/sel_item.h"

#include "store/fb_database.h"

bool TSelItem::IsAll() const {
  return Caption == kAllValue;
}

QString TSelItem::FilterForId(int id) const {
  QString filter = Filter;
  return filter.replace(QStringLiteral("%d"), QString::number(id));
}

QString TSelItem::FilterForText(const QString& text) const {
  // Every text placeholder sits inside a literal ('%s' or '%s 00:00:00'): the quoted form without its
  // outer quotes is what belongs there.
  const QString quoted = QuotedStr(text);
  const QString body = quoted.mid(1, quoted.size() - 2);
  QString filter = Filter;
  return filter.replace(QStringLiteral("%s"), body);
}
