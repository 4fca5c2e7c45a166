/*
 * Keeps one journal file per process in the target root, named after the process id, and appends a
 * tab-separated line per file ("folder", "copied", "done"), flushing after each write. CleanUp
 * reads the journals of processes that no longer run. For each one it deletes the ".part"
 * temporaries in the recorded folders, and the copies never marked done that have no photo row,
 * then deletes the journal. Finish deletes this process's own journal.
 */
#include "intake/import_journal.h"

#include "common/log.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#endif

namespace {

const QString kWhere = QStringLiteral("TImportJournal");
const QString kPrefix = QStringLiteral(".quill-import-");
const QString kSuffix = QStringLiteral(".journal");

bool Running(qint64 pid, const QFileInfo& journal) {
  // This process counts as running, so CleanUp never touches the journal of its own current run.
  if (pid == QCoreApplication::applicationPid()) return true;
#ifdef Q_OS_UNIX
  // Signal 0 only probes whether the process exists; EPERM means it exists but belongs to another
  // user.
  if (pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno != EPERM)) return false;
  // A killed program whose parent has not reaped it yet still answers; it runs no more.
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (stat.open(QIODevice::ReadOnly)) {
    const QByteArray text = stat.readAll();
    const qsizetype end = text.lastIndexOf(')');
    // The state letter follows ") " in /proc stat; searching for the last ')' still works when the
    // command name itself holds parentheses. 'Z' marks a zombie.
    if (end >= 0 && end + 2 < text.size() && text.at(end + 2) == 'Z') return false;
  }
  return true;
#else
  // Without a way to ask, a journal untouched for a day belongs to an import that ended.
  return journal.lastModified().secsTo(QDateTime::currentDateTime()) < 86400;
#endif
}

}  // namespace

TImportJournal::TImportJournal(const QString& root, const QString& folder)
    : fFile(QDir(root).filePath(kPrefix + QString::number(QCoreApplication::applicationPid()) + kSuffix)) {
  QDir().mkpath(root);
  // When the open fails, Write does nothing, and the run goes on without a journal.
  if (!fFile.open(QIODevice::WriteOnly | QIODevice::Append))
    Log(kWhere, QStringLiteral("Error: cannot write %1: %2").arg(fFile.fileName(), fFile.errorString()));
  Write("folder", {folder});
}

TImportJournal::~TImportJournal() {
  if (fFile.isOpen()) fFile.close();
}

void TImportJournal::Write(const char* what, const QStringList& files) {
  if (!fFile.isOpen()) return;
  QByteArray lines;
  // Example line: "copied", a tab, the UTF-8 path, then a newline.
  for (const QString& file : files) lines += QByteArray(what) + '\t' + file.toUtf8() + '\n';
  fFile.write(lines);
  fFile.flush();  // a kill right after must still find the line
}

void TImportJournal::Copied(const QStringList& files) {
  Write("copied", files);
}

void TImportJournal::Catalogued(const QStringList& files) {
  Write("done", files);
}

void TImportJournal::Finish() {
  if (fFile.isOpen()) fFile.close();
  fFile.remove();
}

int TImportJournal::CleanUp(const QString& root, const std::function<bool(const QString& file)>& hasRow) {
  int removed = 0;
  const QFileInfoList journals =
      QDir(root).entryInfoList({kPrefix + QStringLiteral("*") + kSuffix}, QDir::Files | QDir::Hidden);
  for (const QFileInfo& journal : journals) {
    const QString name = journal.fileName();
    bool ok = false;
    // ".quill-import-1234.journal" yields 1234; a name whose middle is no number is skipped.
    const qint64 pid = name.mid(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size()).toLongLong(&ok);
    if (!ok || Running(pid, journal)) continue;
    QFile file(journal.filePath());
    if (!file.open(QIODevice::ReadOnly)) continue;
    QStringList folders, copied;
    QSet<QString> done;
    for (const QByteArray& line : file.readAll().split('\n')) {
      const qsizetype tab = line.indexOf('\t');
      // Lines without a tab, such as the empty piece after the final newline, are ignored.
      if (tab < 0) continue;
      const QByteArray what = line.left(tab);
      const QString path = QString::fromUtf8(line.mid(tab + 1));
      if (what == "folder")
        folders << path;
      else if (what == "copied")
        copied << path;
      else if (what == "done")
        done.insert(path);
    }
    file.close();
    // Half-written copies of that program carry its number in their names.
    for (const QString& folder : folders) {
      // Matches hidden temporaries such as ".name.1234.x.part" written by process 1234.
      const QString pattern = QStringLiteral(".*.%1.*.part").arg(pid);
      for (const QFileInfo& part : QDir(folder).entryInfoList({pattern}, QDir::Files | QDir::Hidden))
        if (QFile::remove(part.filePath())) ++removed;
    }
    for (const QString& path : copied) {
      // Files marked done, files already gone, and files that have a photo row are kept.
      if (done.contains(path) || !QFileInfo::exists(path) || hasRow(path)) continue;
      if (QFile::remove(path)) {
        ++removed;
        Log(kWhere, QStringLiteral("-- removed, left by an interrupted import: ") + path);
      }
    }
    // The journal goes even when some removals failed, so those files are not tried again.
    QFile::remove(journal.filePath());
  }
  return removed;
}
