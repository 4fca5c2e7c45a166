#pragma once
// One file on disk as the intake and the export see it: its path taken apart, its kind by the
// graphics format registry (TGraphicsFormatCollection::Instance()), its size and last-write time.
// Also the file copy that the import groups and export entries share.

#include <QDate>
#include <QDateTime>
#include <QFileDevice>
#include <QString>

#include <cstdint>

class TFileInfo {
 public:
  // The registry's classes plus Directory; the numbers are compared, never stored.
  enum class TKind : std::uint8_t { Unknown = 0, Image = 1, Movie = 2, Raw = 3, Thumbnail = 4, Directory = 5 };

  TFileInfo() = default;
  // A path naming an existing directory is a Directory; anything else is classified by its
  // extension, whether or not the file exists. A missing file has size 0 and the date
  // 1900-01-01; a file whose time cannot be read has 1899-12-30 00:00 (the zero date).
  explicit TFileInfo(const QString& path);
  virtual ~TFileInfo() = default;
  TFileInfo(const TFileInfo&) = default;
  TFileInfo& operator=(const TFileInfo&) = default;

  // The full path as given.
  const QString& SourceFileName() const { return fSourceFileName; }
  // The folder part with its trailing separator; empty for a bare file name.
  const QString& Directory() const { return fDirectory; }
  // Identifies the group the file belongs to: GroupKeyOf(SourceFileName()).
  const QString& GroupKey() const { return fGroupKey; }
  TKind Kind() const { return fKind; }
  qint64 Size() const { return fSize; }
  const QDateTime& FileDateTime() const { return fFileDateTime; }

  QDate FileDate() const { return fFileDateTime.date(); }
  // The file name without folder and extension: "/a/IMG_1.final.JPG" -> "IMG_1.final".
  QString BaseName() const { return BaseNameOf(fSourceFileName); }
  QString KindName() const { return KindName(fKind); }
  bool Resizable() const { return IsResizable(fSourceFileName); }

  // "Not a graphics file", "Image file", "Movie file", "Camera RAW file", "Thumbnail file",
  // "Directory".
  static QString KindName(TKind kind);
  // A registered format that is neither RAW, movie nor Photoshop: one that can be scaled.
  static bool IsResizable(const QString& path);
  static TKind KindOf(const QString& path);

  // The path without extension with the file name upper-cased, so a.jpg and A.CR2 share a key.
  // The folder keeps its letter case where the file system tells such folders apart, so files of
  // one name in two folders never share a key.
  static QString GroupKeyOf(const QString& path);
  // A folder as the directory table of an import list holds it (letter case as in GroupKeyOf).
  static QString FolderKeyOf(const QString& folder);
  static QString DirectoryOf(const QString& path);
  static QString FileNameOf(const QString& path);
  static QString BaseNameOf(const QString& path);
  // The extension as written, with its dot: ".JPG" for "/a/x.JPG"; empty when there is none.
  static QString ExtensionOf(const QString& path);
  // folder and name with exactly one separator between them; name alone when folder is empty.
  static QString JoinPath(const QString& folder, const QString& name);

 protected:
  // After a copy the file is known by its new path; the kind, size and date stay those probed.
  void MoveSourceTo(const QString& path);

 private:
  QString fSourceFileName;
  QString fDirectory;
  QString fGroupKey;
  TKind fKind = TKind::Unknown;
  qint64 fSize = 0;  // 64 bits: movies pass 2 GiB
  QDateTime fFileDateTime;
};

// The permissions an ordinary new file of this process gets: read and write for all, less the umask.
QFileDevice::Permissions NewFilePermissions();
// Copies source to target byte for byte through a temporary file in the target's folder, so the
// target name either holds the complete copy or is left as it was. Without overwrite an existing
// target is kept and the copy fails. The copy keeps the source's last-write time and gets the
// permissions of a new file; the folder is created when missing. On failure message says which file
// and why; nothing is half-written.
bool CopyCompleteFile(const QString& source, const QString& target, bool overwrite, QString* message = nullptr);
