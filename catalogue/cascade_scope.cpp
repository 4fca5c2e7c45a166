/*
 * Keeps a per-thread queue of files and folders to remove, filled while cascade scopes run and
 * emptied by the outermost one. Depth counts running scopes, so the static queue functions know
 * whether to wait or remove at once. The outermost Commit passes the queue to RemoveNow only when
 * the commit succeeded. An outermost scope that ends without Commit, or whose commit raises, drops
 * the queue.
 */
#include "catalogue/cascade_scope.h"

#include "common/log.h"
#include "common/vx_files.h"

#include <QDir>
#include <QDirIterator>

namespace {

struct TQueue {
  int Depth = 0;  // running cascade scopes
  QStringList Files;
  QStringList Folders;
};

// Cascades run on the user-interface thread; a worker with its own connection keeps its own queue.
TQueue& Queue() {
  thread_local TQueue queue;
  return queue;
}

bool HasFiles(const QString& folder) {
  // Any file, hidden or system included, in any subfolder keeps the folder; the first match is
  // enough.
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  return it.hasNext();
}

void RemoveNow(const QStringList& files, const QStringList& folders) {
  // Files go before folders, so folders that they emptied can then be removed.
  for (const QString& file : files)
    if (!vx_files::RemoveFile(file, true))
      Log(QStringLiteral("TCascadeScope.Trash"), QStringLiteral("Error: cannot move to the trash: ") + file);
  for (const QString& folder : folders) {
    // Blank, missing and non-empty folders are skipped without a log line.
    if (folder.trimmed().isEmpty() || !QDir(folder).exists() || HasFiles(folder)) continue;
    if (!vx_files::DeleteFolder(folder))
      Log(QStringLiteral("TCascadeScope.Trash"), QStringLiteral("Error: cannot remove folder ") + folder);
  }
}

}  // namespace

TCascadeScope::TCascadeScope() {
  ++Queue().Depth;
}

TCascadeScope::~TCascadeScope() {
  TQueue& queue = Queue();
  --queue.Depth;
  // Given up without commit: the outermost transaction rolls back, and its files stay where they are.
  if (!fDone && fTransaction.IsOutermost()) {
    queue.Files.clear();
    queue.Folders.clear();
  }
}

bool TCascadeScope::Commit() {
  fDone = true;
  TQueue& queue = Queue();
  bool committed = false;
  try {
    committed = fTransaction.Commit();
  } catch (...) {
    if (fTransaction.IsOutermost()) {
      queue.Files.clear();
      queue.Folders.clear();
    }
    throw;
  }
  if (!fTransaction.IsOutermost()) return committed;
  // The queue is emptied even when the commit returned false; its files are then left in place.
  const QStringList files = std::exchange(queue.Files, {});
  const QStringList folders = std::exchange(queue.Folders, {});
  if (committed) RemoveNow(files, folders);
  return committed;
}

void TCascadeScope::TrashAfterCommit(const QStringList& files) {
  TQueue& queue = Queue();
  if (queue.Depth == 0) return RemoveNow(files, {});
  queue.Files += files;
}

void TCascadeScope::RemoveFolderIfEmptyAfterCommit(const QString& folder) {
  TQueue& queue = Queue();
  if (queue.Depth == 0) return RemoveNow({}, {folder});
  // A folder queued twice is removed once.
  if (!queue.Folders.contains(folder)) queue.Folders << folder;
}
