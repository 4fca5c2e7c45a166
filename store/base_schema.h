#pragma once
#include <QStringList>

namespace quill::store {
// DDL of an archive before its first upgrade step, one statement per item, in execution order.
QStringList BaseSchemaStatements();
// The rows a new archive starts with (lookup lists and the empty "dbVersion"), one INSERT per item.
QStringList BaseSchemaData();
}  // namespace quill::store
