/*
 * Holds one process-wide state: the current connection, the message and conflict handlers, and a
 * cache of text-column lengths per table, read from the engine's rdb$ system tables. TRowData
 * keeps columns in the order they were first set and finds them case-insensitively through an
 * upper-cased index. FitToColumns cuts text values to these lengths before a write. It counts
 * characters, or UTF-8 bytes for columns whose character set is byte-based. SetDatabase clears the
 * cache, so each connection handed over rereads its lengths.
 */
#include "store/persistence.h"

#include "common/log.h"

namespace {

// How far a text column reaches: in characters, or in bytes for character
// sets without a notion of characters (NONE, OCTETS, ASCII).
struct TTextColumn {
  int Length = 0;
  bool Bytes = false;
};
using TTableColumns = QHash<QString, TTextColumn>;  // upper-case column name

struct TState {
  TFbDatabase* Db = nullptr;
  TPersistence::TMessageHandler Message;
  TPersistence::TConflictHandler Conflict;
  // Cleared on every SetDatabase, so lengths never carry over from another archive.
  QHash<QString, TTableColumns> Columns;  // upper-case table name; per open archive
};

TState& State() {
  static TState state;
  return state;
}

// Only these two rdb$field_type codes count as text; columns of any other type stay out of the
// map, and FitToColumns leaves their values alone.
constexpr int kFieldText = 14;
constexpr int kFieldVarying = 37;

uint CodePointAt(const QString& s, qsizetype i, qsizetype& step) {
  // A valid surrogate pair becomes one code point with step 2; a lone surrogate is returned as
  // itself with step 1.
  if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
    step = 2;
    return QChar::surrogateToUcs4(s[i], s[i + 1]);
  }
  step = 1;
  return s[i].unicode();
}

// Never splits a surrogate pair: a cut text stays valid UTF-8.
QString CutText(const QString& text, const TTextColumn& column) {
  // With a byte column of Length 4, "aé€b" costs a=1 and é=2, making 3; € would add 3 and reach 6,
  // so "aé" is returned. In character mode each code point costs 1, so a surrogate pair counts
  // once. A Length of 0 yields an empty text.
  int used = 0;
  qsizetype i = 0;
  while (i < text.size()) {
    qsizetype step = 1;
    const uint cp = CodePointAt(text, i, step);
    const int cost = !column.Bytes ? 1 : cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
    if (used + cost > column.Length) return text.left(i);
    used += cost;
    i += step;
  }
  return text;
}

const TTableColumns& ColumnsOf(const QString& table) {
  TState& s = State();
  const QString key = table.toUpper();
  auto it = s.Columns.find(key);
  if (it != s.Columns.end()) return *it;
  TFbDatabase* db = TPersistence::Database();
  // Nothing is cached without a connection, so the next call made with one still reads the
  // lengths.
  if (!db) {
    static const TTableColumns none;
    return none;
  }
  TTableColumns columns;
  try {
    TFbQuery q(*db, QStringLiteral("select rf.rdb$field_name, f.rdb$character_length, f.rdb$field_type, "
                                   "f.rdb$character_set_id from rdb$relation_fields rf join rdb$fields f on "
                                   "f.rdb$field_name = rf.rdb$field_source where rf.rdb$relation_name = :tablename"));
    q.SetParam(QStringLiteral("tablename"), key);
    q.Open();
    while (q.Next()) {
      const int type = q.Value(2).toInt();
      // Text columns with a NULL character length are skipped as well.
      if ((type != kFieldText && type != kFieldVarying) || q.IsNull(1)) continue;
      const int charSet = q.Value(3).toInt();
      // Names are trimmed and upper-cased to match the keys that FitToColumns and ColumnLength
      // look up.
      columns.insert(q.Value(0).toString().trimmed().toUpper(), TTextColumn{q.Value(1).toInt(), charSet <= 2});
    }
  } catch (const EDatabaseError& e) {
    // Without the lengths texts go out uncut; the write reports what the engine says.
    Log(QStringLiteral("TPersistence"), QStringLiteral("Error: ") + e.Message());
    columns.clear();
  }
  // A failed read is cached as an empty map too, so texts of that table go out uncut until the
  // next SetDatabase.
  return *s.Columns.insert(key, columns);
}

}  // namespace

// ---------------------------------------------------------------------------

QVariant TRowData::Value(const QString& column) const {
  const auto it = fIndex.constFind(column.toUpper());
  return it == fIndex.constEnd() ? QVariant() : fValues[size_t(*it)].second;
}

void TRowData::SetValue(const QString& column, const QVariant& value) {
  const QString key = column.toUpper();
  const auto it = fIndex.constFind(key);
  // An existing column keeps its position and its first spelling: SetValue("Name", a) followed by
  // SetValue("NAME", b) leaves one column "Name" holding b.
  if (it != fIndex.constEnd()) {
    fValues[size_t(*it)].second = value;
    return;
  }
  fIndex.insert(key, int(fValues.size()));
  fValues.emplace_back(column, value);
}

QStringList TRowData::Columns() const {
  QStringList names;
  names.reserve(qsizetype(fValues.size()));
  for (const auto& [name, value] : fValues) names << name;
  return names;
}

TRowData TRowData::FromQuery(const TFbQuery& query) {
  TRowData row;
  const int n = query.FieldCount();
  row.fValues.reserve(size_t(n));
  // Field names that repeat in the query collapse into one column, and the last value wins.
  for (int i = 0; i < n; ++i) row.SetValue(query.FieldName(i), query.Value(i));
  return row;
}

// ---------------------------------------------------------------------------

void TPersistence::SetDatabase(TFbDatabase* db) {
  TState& s = State();
  s.Db = db;
  s.Columns.clear();
}

void TPersistence::ReleaseDatabase(TFbDatabase* db) {
  if (State().Db == db) SetDatabase(nullptr);
}

TFbDatabase* TPersistence::Database() {
  TFbDatabase* db = State().Db;
  // A connection that is set but closed reads as none, so every caller checks for null only.
  return db && db->IsOpen() ? db : nullptr;
}

void TPersistence::SetMessageHandler(TMessageHandler handler) {
  State().Message = std::move(handler);
}

void TPersistence::SetConflictHandler(TConflictHandler handler) {
  State().Conflict = std::move(handler);
}

void TPersistence::ShowMessage(const QString& text) {
  const TMessageHandler& handler = State().Message;
  // Without a handler the text goes to the log, so no message is lost.
  if (handler)
    handler(text);
  else
    Log(QStringLiteral("TPersistence"), text);
}

bool TPersistence::AskConflict() {
  const TConflictHandler& handler = State().Conflict;
  // With no handler the answer is OK, and UpdateRow overwrites the newer row.
  return handler ? handler() : true;
}

QString TPersistence::ConflictText() {
  return QStringLiteral(
      "Someone else has also changed the contents of the object you \n"
      "have been modifying.\n"
      "If you want to cancel your changes press the Cancel button.\n"
      "If you want to commit your changes press the OK button, \n"
      "the other user's changes will be discarded in that case.");
}

QString TPersistence::RowErrorText(const QString& action, const QString& table, const QString& error) {
  return QStringLiteral("Error while %1 a record in %2\n(%3)").arg(action, table, error);
}

std::vector<TRowData> TPersistence::ReadRows(const QString& sql,
                                             const std::vector<std::pair<QString, QVariant>>& params) {
  std::vector<TRowData> rows;
  TFbDatabase* db = Database();
  if (!db) return rows;
  TFbQuery q(*db, sql);
  // Parameters are bound by name; errors from Open or Next propagate to the caller.
  for (const auto& [name, value] : params) q.SetParam(name, value);
  q.Open();
  while (q.Next()) rows.push_back(TRowData::FromQuery(q));
  return rows;
}

void TPersistence::FitToColumns(const QString& table, TRowData& row) {
  const TTableColumns& columns = ColumnsOf(table);
  if (columns.isEmpty()) return;
  for (int i = 0; i < row.Count(); ++i) {
    const QVariant value = row.ValueAt(i);
    // Only string values are cut, and only in columns the cache knows.
    if (value.typeId() != QMetaType::QString) continue;
    const auto it = columns.constFind(row.ColumnAt(i).toUpper());
    if (it == columns.constEnd()) continue;
    const QString text = value.toString();
    const QString cut = CutText(text, *it);
    // SetValue on an existing column keeps its position, so the :p placeholders built by InsertRow
    // and UpdateRow stay in line with the row.
    if (cut.size() != text.size()) row.SetValue(row.ColumnAt(i), cut);
  }
}

int TPersistence::ColumnLength(const QString& table, const QString& column) {
  const TTableColumns& columns = ColumnsOf(table);
  const auto it = columns.constFind(column.toUpper());
  // For a byte-based column this is the same Length that CutText counts in bytes.
  return it == columns.constEnd() ? 0 : it->Length;
}
