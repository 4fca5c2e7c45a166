/*
 * Runs a query with named parameters and collects rows as (text, id) pairs or as the texts of the
 * first column.
 */
#include "catalogue/named_ids.h"

namespace named_ids {

TNamedIds Read(TFbDatabase& db, const QString& sql, TOrder order, const TSqlParams& params) {
  TNamedIds rows;
  TFbQuery q(db, sql);
  for (const auto& [name, value] : params) q.SetParam(name, value);
  q.Open();
  // With IdName, column 1 holds the name and column 0 the id.
  const int nameColumn = order == TOrder::NameId ? 0 : 1;
  while (q.Next()) rows.append({q.Value(nameColumn).toString(), q.Value(1 - nameColumn).toInt()});
  return rows;
}

QStringList FirstColumn(TFbDatabase& db, const QString& sql, const TSqlParams& params, int limit) {
  QStringList values;
  TFbQuery q(db, sql);
  for (const auto& [name, value] : params) q.SetParam(name, value);
  q.Open();
  while ((limit <= 0 || values.size() < limit) && q.Next()) values << q.Value(0).toString();
  q.Close();
  return values;
}

}  // namespace named_ids
