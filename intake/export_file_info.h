#pragma once
// One file of an export run: where it comes from (TFileInfo), where it goes and under which name,
// which photo and group it belongs to, and whether it still has to be written.

#include "intake/file_info.h"

#include <QString>

#include <memory>

class TFoto;

class TExportFileInfo : public TFileInfo {
 public:
  // An empty targetExt takes the source's extension (as written).
  TExportFileInfo(const QString& source, const QString& targetDirectory, const QString& targetExt = {});

  const QString& TargetDirectory() const { return fTargetDirectory; }
  void SetTargetDirectory(const QString& folder) { fTargetDirectory = folder; }
  // The target file name without its extension; initially the source's base name. A folder part
  // is ignored.
  const QString& TargetBaseName() const { return fTargetBaseName; }
  void SetTargetBaseName(const QString& name) { fTargetBaseName = name; }
  // With its dot: ".jpg".
  const QString& TargetExt() const { return fTargetExt; }
  void SetTargetExt(const QString& ext) { fTargetExt = ext; }
  // The catalogue id of the file's photo, or -1; the templates read that photo.
  int PhotoId() const { return fPhotoId; }
  void SetPhotoId(int id) { fPhotoId = id; }
  // The caller's group number (-1 for none); its decimal text is the file's key in the list.
  int GroupNumber() const { return fGroupNumber; }
  void SetGroupNumber(int number) { fGroupNumber = number; }
  const QString& GroupText() const { return fGroupText; }
  void SetGroupText(const QString& text) { fGroupText = text; }
  // Nothing left to write: preset by callers that write the file themselves, set after a copy.
  bool Done() const { return fDone; }
  void SetDone(bool done) { fDone = done; }
  // A supporting file, not counted as an exported image.
  bool Auxiliary() const { return fAuxiliary; }
  void SetAuxiliary(bool auxiliary) { fAuxiliary = auxiliary; }
  int ListPosition() const { return fListPosition; }
  void SetListPosition(int position) { fListPosition = position; }
  // Why the last copy or write failed; empty otherwise.
  const QString& Error() const { return fError; }
  void SetError(const QString& error) { fError = error; }

  // Target directory + target base name + target extension.
  QString TargetPath() const;

  // Upper- or lower-cases the target base name and extension.
  void ApplyCase(bool upper);

  // Unless done or already at its target: copies the file to TargetPath() (folders created; an
  // existing target is kept unless overwrite), then marks it done and takes the target as its
  // source. Answers whether the file is at its target; a failure leaves the entry as it was.
  bool Copy(bool overwrite);

  // text with "{PHOTOGRAPHER}", "{DATE}" (EXIF date, short date format), "{TIME}" (EXIF time),
  // "{SEQNO}" (sequenceNumber) and "{FILENAME}" (file name of the photo's default file) replaced,
  // in that order and in any letter case, when the photo PhotoId() can be read from the open
  // archive; text unchanged otherwise. Runs on the archive session's thread.
  QString ExpandTemplate(const QString& text, int sequenceNumber) const;
  // The photo PhotoId() names, read from the open archive; nullptr when there is none.
  std::unique_ptr<TFoto> Photo() const;
  // ExpandTemplate with the photo already read (nullptr: text unchanged).
  static QString ExpandTemplate(const QString& text, int sequenceNumber, const TFoto* photo);

  // Target base name := the prefix template expanded with sequence number 0, followed by
  // sequenceNumber with at least digits digits.
  void RenameToNumbered(const QString& prefixTemplate, int digits, int sequenceNumber);

 private:
  QString fTargetDirectory;
  QString fTargetBaseName;
  QString fTargetExt;
  int fPhotoId = -1;
  int fGroupNumber = -1;
  QString fGroupText;
  bool fDone = false;
  bool fAuxiliary = false;
  int fListPosition = -1;
  QString fError;
};
