#pragma once
// All-or-nothing for a cascade of writes: the outermost scope starts an
// explicit transaction on the connection (every object write uses it while it
// runs), Commit commits it, and leaving the scope without Commit rolls it back.
// Scopes inside a running one do nothing of their own, except that an inner
// scope left without Commit makes the outer Commit roll everything back.
//
// A rollback also puts back the state of every object saved inside the
// transaction (a new object is new again), so a later Save writes it again.
// Objects that a collection freed after deleting their rows are gone from
// memory although the rows are back: reload such a collection.
//
//   bool TFoto::Save() {
//     TTransactionScope transaction;
//     if (!TPersObj::Save() || !fCopies.Save() || !fKeywords.Save()) return false;
//     return transaction.Commit();
//   }

#include "store/fb_database.h"

class TPersObj;

class TTransactionScope {
 public:
  // Without a connection the scope does nothing and Commit answers true.
  explicit TTransactionScope(TFbDatabase* db);
  TTransactionScope();  // on the framework's connection
  ~TTransactionScope();
  TTransactionScope(const TTransactionScope&) = delete;
  TTransactionScope& operator=(const TTransactionScope&) = delete;

  // True when the work is (or, for an inner scope, may still be) committed.
  // False when an inner scope gave up: then everything was rolled back.
  // Raises EDatabaseError when the engine refuses the commit (nothing is kept).
  bool Commit();
  // Whether this scope started the transaction.
  bool IsOutermost() const { return fOutermost; }

  // The framework's bookkeeping: an object about to be written inside a
  // running transaction, and an object that ceases to exist.
  static void Remember(TPersObj* object);
  static void Forget(const TPersObj* object) noexcept;

 private:
  void RollbackAll() noexcept;

  TFbDatabase* fDb = nullptr;
  bool fOutermost = false;
  bool fNested = false;  // inside a transaction that an outer scope started
  bool fDone = false;
};
