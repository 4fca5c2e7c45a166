/*
 * Maps objects onto table rows. The TPersClass factories build an empty object, then give it a
 * fresh id (state New), read its row (Clean) or fill it from a row already read (Clean). Save
 * switches on the state to InsertRow, UpdateRow or DeleteRow. These build SQL from TableName,
 * KeyFieldName and the row SaveToRow fills, cut texts through TPersistence::FitToColumns and run
 * it in ExecuteRow. Ids come from a per-class counter row in systeem, and ReserveIds parks a block
 * of them in a process-wide map that NextId draws from first.
 */
#include "store/pers_obj.h"

#include <map>
#include <utility>

#include "store/transaction_scope.h"

#include <ibase.h>

namespace {

// Column of the change stamp, which UpdateRow compares with fDateTime to see whether someone saved
// the row after this object read it.
const QString kStampField = QStringLiteral("fDateTime");
const QString kNoConnection = QStringLiteral("Database not open");

// How often StepCounter repeats its statement after a contention error before it rethrows that
// error.
constexpr int kNextIdAttempts = 200;

}  // namespace

// ---------------------------------------------------------------------------

std::unique_ptr<TPersObj> TPersClass::CreateNew() const {
  std::unique_ptr<TPersObj> object = CreateEmpty();
  object->InitNew();
  return object;
}

std::unique_ptr<TPersObj> TPersClass::CreateLoaded(int id) const {
  std::unique_ptr<TPersObj> object = CreateEmpty();
  object->InitLoaded(id);
  return object;
}

std::unique_ptr<TPersObj> TPersClass::CreateFromRow(const TRowData& row) const {
  std::unique_ptr<TPersObj> object = CreateEmpty();
  object->LoadFromRow(row);
  // The state is set directly instead of through InitLoaded, so no second select runs; an empty
  // object starts as New, and without this line Save would insert the row again.
  object->fState = TPersObj::TState::Clean;
  return object;
}

// The returned reference points into Children, so a later AddChild on the same node can reallocate
// the vector and leave it dangling.
TTreeNode& TTreeNode::AddChild(const QString& text, TPersObj* object) {
  Children.push_back(TTreeNode{text, object, {}});
  return Children.back();
}

// ---------------------------------------------------------------------------

const TPersClass& TPersObj::StaticClass() {
  static const TPersClass persClass =
      TPersClass::Make<TPersObj>(QStringLiteral("TPersObj"), QString(), QStringLiteral("id"));
  return persClass;
}

TPersObj::~TPersObj() {
  // Keeps the transaction scope from holding a pointer to this object once it is gone.
  TTransactionScope::Forget(this);
}

void TPersObj::InitNew() {
  // Without a connection this gives -1; InsertRow then takes a new id, because it does that for
  // any id of 0 or below.
  fId = NextId();
  fState = TState::New;
}

void TPersObj::InitLoaded(int id) {
  fId = id;
  // When no row has this id, Load reads an empty row and fId becomes 0, yet the state below is
  // still Clean.
  Load();
  fState = TState::Clean;
}

void TPersObj::LoadChildrenBulk(std::span<TPersObj* const> items) {
  // One LoadChildren per item, so the number of queries grows with the size of the collection.
  for (TPersObj* item : items) item->LoadChildren();
}

QString TPersObj::SelectSQL() const {
  return QStringLiteral("select * from %1 where %2 = %3").arg(TableName(), KeyFieldName(), QString::number(fId));
}

void TPersObj::LoadFromRow(const TRowData& row) {
  fId = row.AsInteger(KeyFieldName());
  fDateTime = row.AsDateTime(kStampField);
}

void TPersObj::SaveToRow(TRowData& row) {
  // The stamp is taken before the write, so after a successful save fDateTime equals the stored
  // stamp and the next UpdateRow sees no conflict from this object's own write.
  fDateTime = QDateTime::currentDateTime();
  row.SetValue(KeyFieldName(), fId);
  row.SetValue(kStampField, fDateTime);
}

void TPersObj::MarkModified() {
  // Only Clean moves to Modified: a New object must still be inserted, and a Deleted one must
  // still be deleted.
  if (fState == TState::Clean) fState = TState::Modified;
}

bool TPersObj::Undelete() {
  if (fState != TState::Deleted) return false;
  // Even an object that was New before MarkDeleted comes back as Modified; its UpdateRow then
  // finds no row and inserts it.
  fState = TState::Modified;
  return true;
}

bool TPersObj::Save() {
  // Registered before the write, so the scope also knows objects whose write fails.
  if (fState != TState::Clean) TTransactionScope::Remember(this);
  switch (fState) {
    case TState::New:
      if (!InsertRow()) return false;
      fState = TState::Clean;
      return true;
    case TState::Modified:
      switch (UpdateRow()) {
        case TUpdateResult::Written:
          fState = TState::Clean;
          return true;
        case TUpdateResult::Cancelled:
          // The user chose to drop this change: the object counts as clean.
          fState = TState::Clean;
          return false;
        case TUpdateResult::Failed:
          return false;
      }
      // Reached only for a value outside the three enumerators.
      return false;
    case TState::Deleted:
      return DeleteRow();  // a deleted object stays deleted
    case TState::Clean:
      return true;
  }
  return true;
}

void TPersObj::Reload() {
  Load();
  fState = TState::Clean;
}

void TPersObj::Load() {
  TRowData row;
  // With no connection or no matching row, the row stays empty: id 0 and a null stamp.
  // LoadChildren still runs afterwards.
  if (TFbDatabase* db = TPersistence::Database()) {
    TFbQuery q(*db, SelectSQL());
    q.Open();
    if (q.Next()) row = TRowData::FromQuery(q);
    q.Close();
  }
  LoadFromRow(row);
  LoadChildren();
}

int TPersObj::NextId() const {
  TFbDatabase* db = TPersistence::Database();
  return db ? NextId(*db, Class().ClassName) : -1;
}

namespace {

// Ids reserved by TIdReservation, per connection and class: the next one and the last one.
struct TReservedIds {
  // Next greater than Last means the block is used up; the defaults 0 and -1 describe an empty
  // block.
  int Next = 0;
  int Last = -1;
};
std::map<std::pair<const TFbDatabase*, QString>, TReservedIds>& Reservations() {
  // Keyed by connection address and class name; an entry lasts until EndIdReservation or the next
  // ReserveIds of that pair.
  static std::map<std::pair<const TFbDatabase*, QString>, TReservedIds> reservations;
  return reservations;
}

// Steps the class's counter by count and answers the new value, the last id of the step.
int StepCounter(TFbDatabase& db, const QString& className, int count) {
  // Only contention errors are retried, up to kNextIdAttempts; any other EDatabaseError is thrown
  // at once.
  for (int attempt = 1;; ++attempt) {
    try {
      // Read and increment in one statement: two users can never get the same id.
      TFbQuery next(db);
      next.SetIndependent(true);
      next.Prepare(
          QStringLiteral("update systeem set numvalue = coalesce(numvalue, 0) + :step where systeemkey = "
                         ":key returning numvalue"));
      next.SetParam(QStringLiteral("step"), count);
      next.SetParam(QStringLiteral("key"), className);
      next.Execute();
      // A null value means no counter row matched. The class then gets a first row holding count,
      // e.g. 1 for a single id, or 50 for a block of 50 ids numbered 1 to 50.
      if (!next.IsNull(0)) return next.Value(0).toInt();

      TFbQuery first(db);
      first.SetIndependent(true);
      first.Prepare(QStringLiteral("insert into systeem (systeemkey, numvalue) values (:key, :last)"));
      first.SetParam(QStringLiteral("key"), className);
      first.SetParam(QStringLiteral("last"), count);
      first.Execute();
      return count;
    } catch (const EDatabaseError& e) {
      if (!e.IsContention() || attempt >= kNextIdAttempts) throw;
    }
  }
}

}  // namespace

int TPersObj::NextId(TFbDatabase& db, const QString& className) {
  auto& reservations = Reservations();
  const auto reserved = reservations.find({&db, className});
  // With the block {101, 150}, the first call answers 101 and sets Next to 102. Once 150 is handed
  // out, Next becomes 151, and the counter, which stands at 150, is stepped to 151.
  if (reserved != reservations.end() && reserved->second.Next <= reserved->second.Last) return reserved->second.Next++;
  return StepCounter(db, className, 1);
}

int TPersObj::ReserveIds(TFbDatabase& db, const QString& className, int count) {
  // A count of zero or below is treated as 1. With the counter at 100 and a count of 50, the step
  // answers 150, so the block is {101, 150}. Any earlier block of the pair is replaced, and its
  // leftovers become a gap.
  const int last = StepCounter(db, className, std::max(1, count));
  const int first = last - std::max(1, count) + 1;
  Reservations()[{&db, className}] = TReservedIds{first, last};
  return first;
}

void TPersObj::EndIdReservation(const TFbDatabase& db, const QString& className) {
  // Erasing a pair with no reservation does nothing.
  Reservations().erase({&db, className});
}

bool TPersObj::ReportRowError(const QString& action, const QString& error) const {
  TPersistence::ShowMessage(TPersistence::RowErrorText(action, TableName(), error));
  // Always false, so callers can return the result directly.
  return false;
}

bool TPersObj::ExecuteRow(const QString& action, const QString& sql, const TRowData& row) {
  TFbDatabase* db = TPersistence::Database();
  if (!db) return ReportRowError(action, kNoConnection);
  try {
    TFbQuery q(*db, sql);
    const QStringList names = q.ParamNames();
    for (const QString& name : names) {
      // Parameters are bound by position: p3 takes the value at index 3 of the row. The SQL and
      // the row must therefore come from the same SaveToRow and FitToColumns pass; DeleteRow binds
      // only id.
      if (name.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0)
        q.SetParam(name, fId);
      else
        q.SetParam(name, row.ValueAt(name.mid(1).toInt()));  // ":p<n>" is column n of the row
    }
    q.Execute();
    return true;
  } catch (const EDatabaseError& e) {
    return ReportRowError(action, e.Message());
  }
}

bool TPersObj::InsertRow() {
  // An object made with its plain constructor has no id yet: it takes the next one now, so that two
  // of them never share one row key.
  if (fId <= 0) fId = NextId();
  // SaveToRow restamps the object even when the insert below fails.
  TRowData row;
  SaveToRow(row);
  TPersistence::FitToColumns(TableName(), row);
  QStringList params;
  // For a row of key, stamp and one more column, the statement reads "insert into T (key,
  // fDateTime, c) values (:p0, :p1, :p2)". The key goes in through p0, not through id.
  for (int i = 0; i < row.Count(); ++i) params << QStringLiteral(":p%1").arg(i);
  const QString sql =
      QStringLiteral("insert into %1 (%2) values (%3)")
          .arg(TableName(), row.Columns().join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
  if (ExecuteRow(QStringLiteral("inserting"), sql, row)) return true;
  // Shown after the row error that ExecuteRow has already reported.
  TPersistence::ShowMessage(QStringLiteral("Updates not posted to Db"));
  return false;
}

TPersObj::TUpdateResult TPersObj::UpdateRow() {
  const QString action = QStringLiteral("modifying");
  TFbDatabase* db = TPersistence::Database();
  if (!db) {
    ReportRowError(action, kNoConnection);
    return TUpdateResult::Failed;
  }
  // stored stays invalid when the stamp is NULL. With our stamp at 10:00 and a stored one at 10:05
  // the user is asked; a NULL stored stamp never asks, and a null own stamp asks against any
  // stored one.
  bool exists = false;
  QDateTime stored;
  try {
    TFbQuery q(*db, QStringLiteral("select %1 from %2 where %3 = :id").arg(kStampField, TableName(), KeyFieldName()));
    q.SetParam(QStringLiteral("id"), fId);
    q.Open();
    exists = q.Next();
    if (exists) stored = q.Value(0).toDateTime();
    q.Close();
  } catch (const EDatabaseError& e) {
    ReportRowError(action, e.Message());
    return TUpdateResult::Failed;
  }
  // A row that has gone meanwhile is written anew rather than lost.
  if (!exists) return InsertRow() ? TUpdateResult::Written : TUpdateResult::Failed;
  // Someone saved the row after we read it (a missing stamp is the oldest).
  if (stored.isValid() && (!fDateTime.isValid() || stored > fDateTime) && !TPersistence::AskConflict())
    return TUpdateResult::Cancelled;

  TRowData row;
  SaveToRow(row);
  TPersistence::FitToColumns(TableName(), row);
  QStringList assignments;
  for (int i = 0; i < row.Count(); ++i) {
    // The key column is left out of the set list but keeps its place in the row. With the key at
    // index 0 the assignments begin at :p1, and :id binds fId in the where clause.
    if (row.ColumnAt(i).compare(KeyFieldName(), Qt::CaseInsensitive) == 0) continue;
    assignments << QStringLiteral("%1 = :p%2").arg(row.ColumnAt(i)).arg(i);
  }
  const QString sql = QStringLiteral("update %1 set %2 where %3 = :id")
                          .arg(TableName(), assignments.join(QStringLiteral(", ")), KeyFieldName());
  return ExecuteRow(action, sql, row) ? TUpdateResult::Written : TUpdateResult::Failed;
}

bool TPersObj::DeleteRow() {
  // The row is empty because the statement only binds id.
  return ExecuteRow(QStringLiteral("deleting"),
                    QStringLiteral("delete from %1 where %2 = :id").arg(TableName(), KeyFieldName()), TRowData());
}
