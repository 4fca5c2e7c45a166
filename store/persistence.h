#pragma once
// State shared by every persistent object: the one connection to the open
// archive, the way messages and the change-stamp question reach the user, and
// per-archive knowledge of column lengths. Rows travel as TRowData.

#include "store/fb_database.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

// One row: column name -> value, names compared without regard to case.
// Columns keep the order in which they were first set.
class TRowData {
 public:
  bool IsEmpty() const { return fValues.empty(); }
  int Count() const { return int(fValues.size()); }
  bool Contains(const QString& column) const { return fIndex.contains(column.toUpper()); }
  // A null QVariant for a column that is absent or NULL.
  QVariant Value(const QString& column) const;
  void SetValue(const QString& column, const QVariant& value);
  QStringList Columns() const;
  QVariant ValueAt(int index) const { return fValues.at(size_t(index)).second; }
  QString ColumnAt(int index) const { return fValues.at(size_t(index)).first; }
  // Replaces the value at a position; the column stays.
  void SetValueAt(int index, const QVariant& value) { fValues.at(size_t(index)).second = value; }

  QString AsString(const QString& column) const { return Value(column).toString(); }
  int AsInteger(const QString& column) const { return Value(column).toInt(); }
  double AsFloat(const QString& column) const { return Value(column).toDouble(); }
  QDateTime AsDateTime(const QString& column) const { return Value(column).toDateTime(); }

  // The query's current row, every column.
  static TRowData FromQuery(const TFbQuery& query);

  bool operator==(const TRowData& other) const = default;

 private:
  std::vector<std::pair<QString, QVariant>> fValues;
  QHash<QString, int> fIndex;  // upper-case name -> position
};

class TPersistence {
 public:
  using TMessageHandler = std::function<void(const QString&)>;
  using TConflictHandler = std::function<bool()>;  // true = OK (write anyway), false = Cancel

  // The archive session hands its connection over on every open and takes it
  // back on close. A closed connection counts as none.
  static void SetDatabase(TFbDatabase* db);
  // Forgets db only when it is the current connection (another session may
  // have taken over in the meantime).
  static void ReleaseDatabase(TFbDatabase* db);
  static TFbDatabase* Database();

  // Empty handlers restore the defaults: messages are logged, conflicts answer OK.
  static void SetMessageHandler(TMessageHandler handler);
  static void SetConflictHandler(TConflictHandler handler);
  static void ShowMessage(const QString& text);
  static bool AskConflict();

  // The question asked when the row changed since the object was loaded.
  static QString ConflictText();
  static QString RowErrorText(const QString& action, const QString& table, const QString& error);

  // Runs a select on the current connection and answers all its rows; no
  // rows without a connection. Raises EDatabaseError.
  static std::vector<TRowData> ReadRows(const QString& sql,
                                        const std::vector<std::pair<QString, QVariant>>& params = {});

  // Cuts every text value to the length of its column in table, so a long
  // text never makes a write fail. Lengths are read once per table and archive.
  static void FitToColumns(const QString& table, TRowData& row);
  // Characters a text column of table holds; 0 when unknown or not text.
  static int ColumnLength(const QString& table, const QString& column);
};
