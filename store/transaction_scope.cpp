/*
 * Keeps one process-wide registry, guarded by a mutex, of the transactions that outermost scopes
 * started, with one journal per connection. While a journal exists, Remember records each object's
 * state and time stamp from before its first write, and Forget drops objects that cease to exist.
 * An inner scope left without Commit only flags the journal. The outermost Commit then either
 * commits or rolls back. A rollback puts every recorded object back as it was.
 */
#include "store/transaction_scope.h"

#include "store/pers_obj.h"
#include "store/persistence.h"

#include <QHash>

#include <atomic>
#include <mutex>

namespace {

// An object's state and time stamp as they were before its first write in the running transaction.
struct TSavedState {
  TPersObj::TState State;
  QDateTime Stamp;
};

// What an outermost scope keeps while its transaction runs.
struct TJournal {
  bool Failed = false;  // an inner scope gave up
  // Only the first entry per object counts, so a second write in the same transaction keeps the
  // original state.
  QHash<TPersObj*, TSavedState> Saved;
};

struct TScopes {
  std::mutex Lock;
  QHash<const TFbDatabase*, TJournal> Running;
  // The number of running journals. Remember and Forget read it without the lock to skip all work
  // when no transaction runs.
  std::atomic<int> Count{0};
};

TScopes& Scopes() {
  static TScopes scopes;
  return scopes;
}

}  // namespace

TTransactionScope::TTransactionScope() : TTransactionScope(TPersistence::Database()) {}

// A missing or closed connection gives a scope that does nothing, and whose Commit answers true.
TTransactionScope::TTransactionScope(TFbDatabase* db) : fDb(db && db->IsOpen() ? db : nullptr) {
  if (!fDb) return;
  TScopes& scopes = Scopes();
  std::lock_guard lock(scopes.Lock);
  if (!fDb->InTransaction()) {
    fDb->StartTransaction();
    fOutermost = true;
    scopes.Running.insert(fDb, TJournal());
    ++scopes.Count;
  } else {
    // A transaction that something other than a scope opened has no journal, so such a scope never
    // flags a failure.
    fNested = scopes.Running.contains(fDb);
  }
}

TTransactionScope::~TTransactionScope() {
  if (fDone || !fDb) return;
  // An outermost scope left without Commit undoes everything. An inner one only marks the journal,
  // and the outer Commit then rolls back.
  if (fOutermost) {
    RollbackAll();
    return;
  }
  TScopes& scopes = Scopes();
  std::lock_guard lock(scopes.Lock);
  if (fNested) {
    auto it = scopes.Running.find(fDb);
    if (it != scopes.Running.end()) it->Failed = true;
  }
}

void TTransactionScope::RollbackAll() noexcept {
  TScopes& scopes = Scopes();
  TJournal journal;
  {
    std::lock_guard lock(scopes.Lock);
    // The journal leaves the registry under the lock. The engine rollback and the restoring of
    // objects happen after the lock is released.
    journal = scopes.Running.take(fDb);
    --scopes.Count;
  }
  fDb->Rollback();
  for (auto it = journal.Saved.cbegin(); it != journal.Saved.cend(); ++it) {
    it.key()->fState = it->State;
    it.key()->fDateTime = it->Stamp;
  }
}

bool TTransactionScope::Commit() {
  if (fDone || !fDb) return true;
  fDone = true;
  TScopes& scopes = Scopes();
  std::unique_lock lock(scopes.Lock);
  // An inner scope only reports whether an earlier inner scope gave up; the real commit is the
  // outermost scope's.
  if (!fOutermost) {
    const auto it = scopes.Running.constFind(fDb);
    return it == scopes.Running.constEnd() || !it->Failed;
  }
  // The flag is read and the lock released before any engine call, because RollbackAll takes the
  // same non-recursive mutex itself.
  const bool failed = scopes.Running.value(fDb).Failed;
  lock.unlock();
  if (failed) {
    RollbackAll();
    return false;
  }
  try {
    fDb->Commit();
  } catch (...) {
    RollbackAll();  // the engine has undone the work already
    throw;
  }
  lock.lock();
  scopes.Running.remove(fDb);
  --scopes.Count;
  return true;
}

void TTransactionScope::Remember(TPersObj* object) {
  TScopes& scopes = Scopes();
  // This is the fast path when no scope runs. The journal is looked up for the framework's
  // connection.
  if (scopes.Count == 0) return;
  const TFbDatabase* db = TPersistence::Database();
  std::lock_guard lock(scopes.Lock);
  auto it = scopes.Running.find(db);
  if (it != scopes.Running.end() && !it->Saved.contains(object))
    it->Saved.insert(object, TSavedState{object->fState, object->fDateTime});
}

void TTransactionScope::Forget(const TPersObj* object) noexcept {
  TScopes& scopes = Scopes();
  if (scopes.Count == 0) return;
  std::lock_guard lock(scopes.Lock);
  // Every journal is searched because the object's connection is not known here.
  for (TJournal& journal : scopes.Running) journal.Saved.remove(const_cast<TPersObj*>(object));
}
