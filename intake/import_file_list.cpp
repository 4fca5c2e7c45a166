/*
 * Builds the groups of an import from files and folders: each file joins the group of its group
 * key or starts a new one, and folders are walked recursively. fGroups owns the groups in order,
 * and fByKey maps each key to its group for lookup. fCurrent is the group that received the last
 * file, so it can be closed when a new group begins. Dates taken are read on a thread pool, then
 * fGroups is reordered by date or by name; the batches made during a run are owned here too.
 */
#include "intake/import_file_list.h"

#include "catalogue/film.h"
#include "common/log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

#ifdef Q_OS_UNIX
#include <dirent.h>
#endif

TImportFileList::TImportFileList() = default;
TImportFileList::~TImportFileList() = default;

void TImportFileList::AddFile(const TFileInfo& file) {
  const QString where = QStringLiteral("TImportFileList.AddFile - ") + file.SourceFileName();
  Log(where, QStringLiteral("start"));
  switch (file.Kind()) {
    case TFileInfo::TKind::Unknown:
      Log(where, QStringLiteral("ready - Filetype: unknown"));
      return;
    case TFileInfo::TKind::Directory: {
      const int before = FileCount();
      AddDirectory(file.SourceFileName());
      Log(where, QStringLiteral("ready - %1 files added from dir").arg(FileCount() - before));
      return;
    }
    default:
      break;
  }
  // A key seen before merges the file into its group even if other groups arrived in between;
  // fCurrent then points back to it, and the group before is not closed.
  if (TExtendedFileInfo* group = fByKey.value(file.GroupKey())) {
    group->Merge(file);
    fCurrent = group;
  } else {
    if (fCurrent) fCurrent->Close();
    auto added = std::make_unique<TExtendedFileInfo>(file);
    added->SetAddIndex(fNextAddIndex++);
    added->SetDirectoryIndex(DirectoryIndex(file.Directory()));
    fCurrent = added.get();
    fByKey.insert(file.GroupKey(), fCurrent);
    fGroups.push_back(std::move(added));
  }
  Log(where, QStringLiteral("ready - 1 file added"));
}

namespace {

// The entries of folder whose names are no valid UTF-8 text. The toolkit cannot open them by name and
// leaves them out of its listings, so they are found by reading the folder's bytes.
QStringList UndecodableNames(const QString& folder) {
  QStringList names;
#ifdef Q_OS_UNIX
  if (DIR* dir = ::opendir(QFile::encodeName(folder).constData())) {
    while (const dirent* entry = ::readdir(dir)) {
      const QByteArray raw(entry->d_name);
      // A name whose bytes do not come back unchanged after decoding and re-encoding is one the
      // toolkit's listings skip; "." and ".." are plain ASCII, so they are never collected.
      if (QFile::encodeName(QFile::decodeName(raw)) != raw) names << QDir(folder).filePath(QFile::decodeName(raw));
    }
    ::closedir(dir);
  }
#else
  Q_UNUSED(folder);
#endif
  return names;
}

}  // namespace

void TImportFileList::AddDirectory(const QString& folder) {
  // They are reported, never dropped without a word.
  for (const QString& name : UndecodableNames(folder)) {
    fUnreadable << name;
    Log(QStringLiteral("TImportFileList.AddDirectory"), QStringLiteral("-- name not readable: ") + name);
  }
  const QFileInfoList entries =
      QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& entry : entries) {
    // Links to files are not skipped: they are added like the files they point to.
    if (entry.isSymLink() && entry.isDir()) continue;  // a link back up would never end
    // Sub-folders come back through AddFile, whose Directory case calls AddDirectory again, which
    // makes the walk recursive.
    AddFile(TFileInfo(entry.filePath()));
  }
}

void TImportFileList::RemoveFile(const QString& path) {
  // The whole group goes, with every file merged into it; the directory table and the add index
  // are left as they were.
  TExtendedFileInfo* group = fByKey.take(TFileInfo::GroupKeyOf(path));
  if (!group) return;
  if (fCurrent == group) fCurrent = nullptr;
  std::erase_if(fGroups, [group](const std::unique_ptr<TExtendedFileInfo>& g) { return g.get() == group; });
}

TExtendedFileInfo* TImportFileList::Group(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return fGroups[static_cast<size_t>(index)].get();
}

TExtendedFileInfo* TImportFileList::GroupByFileName(const QString& path) const {
  return fByKey.value(TFileInfo::GroupKeyOf(path));
}

int TImportFileList::FileCount() const {
  int count = 0;
  for (const auto& group : fGroups) count += group->FileCount();
  return count;
}

int TImportFileList::DirectoryIndex(const QString& folder) {
  const QString key = TFileInfo::FolderKeyOf(folder);
  // A linear search over the keys; two spellings that FolderKeyOf maps to one key share one index.
  const qsizetype index = fDirectories.indexOf(key);
  if (index >= 0) return static_cast<int>(index);
  fDirectories << key;
  return static_cast<int>(fDirectories.size() - 1);
}

int TImportFileList::ReadDatesTaken(const std::function<bool(int position)>& progress) {
  const int count = Count();
  std::mutex mutex;
  std::condition_variable ready;
  std::deque<std::pair<int, bool>> finished;  // position, capture date found
  std::atomic_bool stop = false;

  QThreadPool pool;
  for (int i = 0; i < count; ++i) {
    TExtendedFileInfo* group = fGroups[static_cast<size_t>(i)].get();
    // Each task captures the locals by reference, so they must outlive every task; the final
    // waitForDone ensures this.
    pool.start([&, group, i] {
      // Once stop is set, tasks skip the read and report not found, so the loop below still
      // receives exactly one entry per group and ends.
      const bool found = !stop && group->ReadDateTaken();
      {
        const std::lock_guard lock(mutex);
        finished.emplace_back(i, found);
      }
      // Each notify comes after a push, and the wait checks for a non-empty deque, so a wake-up is
      // never lost.
      ready.notify_one();
    });
  }
  // Progress stays on this thread: the callback may touch windows or the log.
  int found = 0;
  for (int received = 0; received < count; ++received) {
    std::pair<int, bool> item;
    {
      std::unique_lock lock(mutex);
      ready.wait(lock, [&] { return !finished.empty(); });
      item = finished.front();
      finished.pop_front();
    }
    found += item.second ? 1 : 0;
    // After a stop, progress is not called again, but the remaining results are still drained.
    if (progress && !stop && progress(item.first)) stop = true;
  }
  // A task may still be inside notify_one after its result was taken, so the locals must stay
  // alive until every task has returned.
  pool.waitForDone();
  return found;
}

void TImportFileList::SortByDateTaken() {
  // Each key is computed once per group instead of once per comparison; the groups are moved out,
  // leaving null pointers, and then moved back in sorted order.
  std::vector<std::pair<QString, std::unique_ptr<TExtendedFileInfo>>> keyed;
  keyed.reserve(fGroups.size());
  for (auto& group : fGroups) {
    QString key = group->SortKey();
    keyed.emplace_back(std::move(key), std::move(group));
  }
  // Stable, so groups with equal keys keep their current order.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < keyed.size(); ++i) fGroups[i] = std::move(keyed[i].second);
}

void TImportFileList::SortBySourceName() {
  // QString's operator< compares UTF-16 code units, so letter case counts: "B.jpg" sorts before
  // "a.jpg".
  std::stable_sort(fGroups.begin(), fGroups.end(),
                   [](const auto& a, const auto& b) { return a->SourceFileName() < b->SourceFileName(); });
}

QStringList TImportFileList::Exclusions(bool useExcludes, const QString& excludes) {
  QStringList result;
  if (!useExcludes) return result;
  for (const QString& part : excludes.split(QLatin1Char(';'))) {
    const QString entry = part.trimmed();
    if (entry.isEmpty()) continue;
    const qsizetype dot = entry.indexOf(QLatin1Char('.'));
    // Only the first dot counts: "a.b.jpg" gives ".B.JPG" and "*.tif" gives ".TIF".
    result << (dot >= 0 ? entry.mid(dot) : QLatin1Char('.') + entry).toUpper();
  }
  return result;
}

TFilm& TImportFileList::AddBatch(std::unique_ptr<TFilm> batch) {
  fBatches.push_back(std::move(batch));
  // The returned reference stays valid as the vector grows, because only the owning pointers move,
  // never the TFilm.
  return *fBatches.back();
}

TFilm* TImportFileList::BatchByCaption(const QString& caption) const {
  // When several batches share a caption, the one created first is returned.
  for (const auto& batch : fBatches)
    if (batch->DisplayText() == caption) return batch.get();
  return nullptr;
}

void TImportFileList::ClearBatches() {
  // Groups copied in an earlier run must not save a batch freed here when they close.
  for (const auto& group : fGroups) group->ForgetBatch();
  fBatches.clear();
}

void TImportFileList::DeleteAllSources() {
  for (const auto& group : fGroups) group->DeleteSources();
}
