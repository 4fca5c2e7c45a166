#include "catalogue/path_info.h"

#include <QDir>

QChar TPathInfo::LocalSeparator() {
  return QDir::separator();
}

QString TPathInfo::JoinLocal(const QString& base, const QString& name) {
  if (base.isEmpty()) return name;
  // A stored Windows root ("D:\web\") already ends in a separator of its own.
  if (base.endsWith(LocalSeparator()) || base.endsWith(QLatin1Char('\\')) || base.endsWith(QLatin1Char('/')))
    return base + name;
  return base + LocalSeparator() + name;
}
