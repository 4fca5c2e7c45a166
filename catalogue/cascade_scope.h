#pragma once
// All-or-nothing for a delete cascade (category -> series -> batch -> photo)
// that may also send files to the trash: the database part runs in one
// transaction, and the files queued while it ran go to the trash only once
// that transaction has committed. A cascade that fails rolls the archive
// back and trashes nothing.
//
//   bool TFilm::Save() {
//     TCascadeScope cascade;
//     ...  TCascadeScope::TrashAfterCommit(photo->OwnFiles());
//     return cascade.Commit();
//   }
//
// Scopes nest like TTransactionScope: the one that started the transaction
// commits it and then empties the queue. Run cascades under a TCascadeScope,
// not under a bare TTransactionScope, or their files wait for the next one.

#include "store/transaction_scope.h"

#include <QString>
#include <QStringList>

class TCascadeScope {
 public:
  TCascadeScope();
  ~TCascadeScope();
  TCascadeScope(const TCascadeScope&) = delete;
  TCascadeScope& operator=(const TCascadeScope&) = delete;

  // Commits (see TTransactionScope::Commit); after the outermost commit the queued files go to
  // the trash and queued folders left without files are removed. Raises EDatabaseError when the
  // engine refuses the commit (then nothing is trashed).
  bool Commit();

  // Queues files for the trash; without a running scope they go at once.
  static void TrashAfterCommit(const QStringList& files);
  // Queues a folder that is removed after the files when no file is left anywhere in it.
  static void RemoveFolderIfEmptyAfterCommit(const QString& folder);

 private:
  TTransactionScope fTransaction;
  bool fDone = false;
};
