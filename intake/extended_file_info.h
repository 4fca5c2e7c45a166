#pragma once
// An import group: the files of one folder that share a base name (IMG_0012.JPG, IMG_0012.CR2,
// IMG_0012.THM), copied, renamed and catalogued as one photo. The first file added supplies the
// TFileInfo fields.
//
// Threads: ReadDateTaken touches only this group and reads EXIF (no database, no log), so groups
// may read their dates on worker threads, one thread per group at a time. CopyToTarget does file
// work only and reports through CopyError(); Close saves the batch and belongs to the thread of
// the archive session.

#include "intake/file_info.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class TFilm;
struct TGraphicsFormat;

// What CopyToTarget needs: the import options and the numbering of the run.
struct TImportCopyOptions {
  QString TargetDirectory;
  bool CopyImage = true;      // off: the group is catalogued in its own folder
  bool CopyRaw = true;        // RAW and thumbnail files
  bool CopyThumbnail = true;  // off: the copied thumbnail file is deleted when the group closes
  bool ConvertToJpeg = false;
  bool Rename = true;  // F[year]_[batch]_[photo]
  int Year = 0;
  int BatchNumber = 0;
  int PhotoNumber = 0;
  TFilm* Batch = nullptr;  // not owned; saved when the group closes
};

class TExtendedFileInfo : public TFileInfo {
 public:
  // Starts the group with first: its path goes into the slot of its kind and its date-time is the
  // date taken until ReadDateTaken finds a capture date.
  explicit TExtendedFileInfo(const TFileInfo& first);

  // Puts file into the slot of its kind (replacing an earlier file of that kind) and adds its
  // size to the total.
  void Merge(const TFileInfo& file);

  // Full paths, or empty. The image slot takes images and movies.
  const QString& ImageSource() const { return fImageSource; }
  const QString& RawSource() const { return fRawSource; }
  const QString& ThumbnailSource() const { return fThumbnailSource; }
  qint64 TotalSize() const { return fTotalSize; }

  int DirectoryIndex() const { return fDirectoryIndex; }
  void SetDirectoryIndex(int index) { fDirectoryIndex = index; }
  // Order of arrival in the list; breaks ties of the sort key.
  int AddIndex() const { return fAddIndex; }
  void SetAddIndex(int index) { fAddIndex = index; }
  const QDateTime& DateTaken() const { return fDateTaken; }
  void SetDateTaken(const QDateTime& date) { fDateTaken = date; }

  // --- set by CopyToTarget ------------------------------------------------------------------------
  const QString& TargetDirectory() const { return fTargetDirectory; }
  bool RenameFlag() const { return fRename; }
  int Year() const { return fYear; }
  int BatchNumber() const { return fBatchNumber; }
  int PhotoNumber() const { return fPhotoNumber; }
  TFilm* Batch() const { return fBatch; }
  int BatchId() const { return fBatchId; }
  // Drops the pointer to a batch about to be freed; the batch id stays.
  void ForgetBatch() { fBatch = nullptr; }
  bool DeleteThumbnailAfterImport() const { return fDeleteThumbnail; }
  bool ConvertToJpeg() const { return fConvertToJpeg; }
  // Every copy of the group succeeded.
  bool Copied() const { return fCopied; }
  // Why the last copy failed ("Copy (<source> to <target>) failed: <reason>"); empty otherwise.
  const QString& CopyError() const { return fCopyError; }
  bool Done() const { return fDone; }

  // The registry entry of the RAW source, else of the target image extension; nullptr when
  // unregistered.
  const TGraphicsFormat* Format() const;
  bool IsRawFormat() const;
  bool IsMovieFormat() const;

  // --- target names ------------------------------------------------------------------------------
  // "F%.4d_%.3d_%.3d" of year, batch and photo number when renaming, else the first file's base
  // name. The RAW and thumbnail targets share it, so a RAW file keeps its JPEG's number.
  QString TargetBaseName() const;
  // The image source's extension; ".jpg" without one (the developed image of a RAW file).
  QString TargetImageExt() const;
  QString TargetImagePath() const;
  // Empty without a RAW source.
  QString TargetRawPath() const;
  // ".jpg" for a movie (its picture is generated); else the thumbnail source's extension.
  QString TargetThumbnailExt() const;
  // Empty when there is no thumbnail extension.
  QString TargetThumbnailPath() const;
  // Files the group brings: the image target, plus the RAW file, plus the thumbnail target.
  int FileCount() const;

  // Copies the group into options.TargetDirectory and answers the number of copy steps that
  // succeeded (a step with nothing to copy, or whose source already is its target, succeeds too):
  //   CopyImage on   the image source to TargetImagePath(), never over an existing file;
  //   CopyImage off  the group stays where it is: its own folder becomes the target directory;
  //   CopyRaw on     the RAW source to TargetRawPath() (without one and with CopyImage off, the
  //                  image source to TargetImagePath()); then the thumbnail source to
  //                  TargetThumbnailPath() when there is one.
  // The first failing step ends the copy: the files this call wrote are removed again, the group
  // stays not copied, CopyError() tells why and the answer is 0. A group already copied is left
  // as it is (names included) and answers 0. Sources are never changed.
  int CopyToTarget(const TImportCopyOptions& options);

  // Deletes every file CopyToTarget wrote for this group, plus extra (files made from them, such
  // as a developed picture), and marks the group not copied: for a group that will get no photo
  // row. Sources and files that were there before are never touched. Answers whether all are gone.
  // The files CopyToTarget made (none before it ran, or after RemoveCopies).
  const QStringList& Written() const { return fWritten; }
  bool RemoveCopies(const QStringList& extra = {});

  // Marks the group done, saves its batch when it has one, and deletes the thumbnail file that
  // CopyToTarget wrote when the options said not to keep it (a movie's picture is kept).
  void Close();

  // The EXIF capture date of the image source, else of the thumbnail source; it replaces the date
  // taken when found. Answers whether one was found.
  bool ReadDateTaken();

  // "yyyyMMdd_HHmmss" of the date taken, "_", the add index as ten digits.
  QString SortKey() const;
  // The photo number as three digits at least.
  QString PhotoNumberText() const;
  // Upper-cased image extension (".TIF") listed in exclusions (see TImportFileList::Exclusions).
  bool IsExcluded(const QStringList& exclusions) const;

  // Deletes the files of the three source slots (after a camera download). Answers whether all
  // are gone.
  bool DeleteSources();

 private:
  void PutInSlot(const TFileInfo& file);

  QString fImageSource;
  QString fRawSource;
  QString fThumbnailSource;
  qint64 fTotalSize = 0;
  int fDirectoryIndex = -1;
  int fAddIndex = 0;
  QDateTime fDateTaken;

  QString fTargetDirectory;
  bool fRename = false;
  int fYear = 0;
  int fBatchNumber = 0;
  int fPhotoNumber = 0;
  TFilm* fBatch = nullptr;
  int fBatchId = -1;
  bool fDeleteThumbnail = false;
  bool fConvertToJpeg = false;
  bool fCopied = false;
  bool fThumbnailWritten = false;  // the thumbnail target is a file CopyToTarget made
  QStringList fWritten;            // every file CopyToTarget made
  QString fCopyError;
  bool fDone = false;
};
