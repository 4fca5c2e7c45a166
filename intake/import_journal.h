#pragma once
// What an import has copied but not yet catalogued, in a small file beside the copies, so that an
// import that was killed leaves nothing behind for good: the next import into the same folder takes
// away the copies no photo row points to and the half-written temporary files.
//
//   TImportJournal::CleanUp(targetRoot, hasRow);   // before a run: what dead runs left
//   TImportJournal journal(targetRoot, targetPath);
//   journal.Copied(group.Written());                // after each copy
//   journal.Catalogued(files);                      // after each commit
//   journal.Finish();                               // a run that ended: no journal left

#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>

class TImportJournal {
 public:
  // Opens this program's journal in root; folder is where this run copies to.
  TImportJournal(const QString& root, const QString& folder);
  ~TImportJournal();
  TImportJournal(const TImportJournal&) = delete;
  TImportJournal& operator=(const TImportJournal&) = delete;

  void Copied(const QStringList& files);
  void Catalogued(const QStringList& files);
  // The run ended (a failed copy or an error takes its files away itself): the journal goes.
  void Finish();

  // Removes what imports into root that are no longer running left: their temporary files, and the
  // copies they made that no photo row points to (hasRow answers for a file). Answers the number of
  // files removed; a journal of a running import is left alone.
  static int CleanUp(const QString& root, const std::function<bool(const QString& file)>& hasRow);

 private:
  void Write(const char* what, const QStringList& files);
  QFile fFile;
};
