#pragma once
// The groups of one import run (TExtendedFileInfo), in order of arrival and keyed by group key,
// with the table of their source folders and the batches the run creates. The run itself
// (batches, numbering, catalogue rows) is the import controller's.

#include "intake/extended_file_info.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TFilm;

class TImportFileList {
 public:
  TImportFileList();
  ~TImportFileList();
  TImportFileList(const TImportFileList&) = delete;
  TImportFileList& operator=(const TImportFileList&) = delete;

  // Unknown files are ignored and directories expanded (AddDirectory). Any other file joins the
  // group of its key, or starts a new group, closing the current one first: files of one group
  // should arrive together, as directory listings deliver them. Logs under
  // "TImportFileList.AddFile - <path>".
  void AddFile(const TFileInfo& file);
  void AddFile(const QString& path) { AddFile(TFileInfo(path)); }
  // Files of the folders whose names could not be read back (no valid UTF-8): the run reports each.
  const QStringList& Unreadable() const { return fUnreadable; }
  // Adds every entry of folder (hidden ones and links to folders excepted), sub-folders
  // recursively, in name order with letter case ignored so that a.jpg and A.CR2 arrive together.
  void AddDirectory(const QString& folder);
  // Removes the group of path's key, if any.
  void RemoveFile(const QString& path);

  int Count() const { return static_cast<int>(fGroups.size()); }
  // nullptr out of range.
  TExtendedFileInfo* Group(int index) const;
  // The group of the file's key; nullptr when there is none.
  TExtendedFileInfo* GroupByFileName(const QString& path) const;
  // The group that received the last file; nullptr before the first or after it was removed.
  TExtendedFileInfo* CurrentGroup() const { return fCurrent; }
  // Image targets, RAW files and thumbnail targets of all groups.
  int FileCount() const;

  // The source folders in order of first appearance (letter case as in TFileInfo::FolderKeyOf).
  const QStringList& Directories() const { return fDirectories; }
  int DirectoryCount() const { return static_cast<int>(fDirectories.size()); }
  // The position of folder in the table, appended when new.
  int DirectoryIndex(const QString& folder);

  // Reads every group's date taken (TExtendedFileInfo::ReadDateTaken) on worker threads. progress
  // is called on the calling thread with the position of each group as it finishes (in no fixed
  // order) and answers true to stop: groups not yet started keep their file date-time. Answers
  // the number of groups whose capture date was found. The dates are those a loop over the
  // groups would read.
  int ReadDatesTaken(const std::function<bool(int position)>& progress = {});
  // By date taken, then order of arrival (the sort key).
  void SortByDateTaken();
  // By source file name, ordinal text order.
  void SortBySourceName();

  // "*.tif;TIFF; .Png" -> ".TIF", ".TIFF", ".PNG": text before the first dot dropped, a dot put in
  // front when there is none, upper-cased; blank entries skipped. Empty unless useExcludes.
  static QStringList Exclusions(bool useExcludes, const QString& excludes);

  // The batches created during the run, owned, with their display captions.
  TFilm& AddBatch(std::unique_ptr<TFilm> batch);
  const std::vector<std::unique_ptr<TFilm>>& Batches() const { return fBatches; }
  // nullptr when no batch of the run has that caption ("2009 /  012").
  TFilm* BatchByCaption(const QString& caption) const;
  void ClearBatches();

  // Deletes the source files of every group (after a camera download).
  void DeleteAllSources();

  // Filled by the import run before each progress report.
  int ProgressPosition() const { return fProgressPosition; }
  const QString& ProgressText() const { return fProgressText; }
  void SetProgress(const QString& text, int position) {
    fProgressText = text;
    fProgressPosition = position;
  }

 private:
  std::vector<std::unique_ptr<TExtendedFileInfo>> fGroups;
  QHash<QString, TExtendedFileInfo*> fByKey;
  TExtendedFileInfo* fCurrent = nullptr;
  int fNextAddIndex = 0;  // never reused, so removals leave no ties in the sort key
  QStringList fDirectories;
  std::vector<std::unique_ptr<TFilm>> fBatches;
  int fProgressPosition = -1;
  QString fProgressText;
  QStringList fUnreadable;
};
