#pragma once
// Plain rows for the windows: names (or numbers) with their ids, single
// columns, single values. Every reader raises EDatabaseError.

#include "store/fb_database.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>
#include <vector>

// Names (or numbers) with their ids, in the order of the query.
using TNamedIds = QList<QPair<QString, int>>;
using TSqlParams = std::vector<std::pair<QString, QVariant>>;

namespace named_ids {

// Column order of the select: name then id, or id then name.
enum class TOrder { NameId, IdName };

TNamedIds Read(TFbDatabase& db, const QString& sql, TOrder order, const TSqlParams& params = {});
// The first column of every row (at most limit rows when limit > 0).
QStringList FirstColumn(TFbDatabase& db, const QString& sql, const TSqlParams& params = {}, int limit = 0);

}  // namespace named_ids
