#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFileInfoList>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// File, folder and volume helpers. Where the archive speaks of drives (letters, labels, types),
// these work on mounted volumes: a "drive" is a volume's root path. Stored Windows paths
// ("D:\foto\x.jpg") are still understood where paths come from the archive.
namespace vx_files {

// --- volumes -----------------------------------------------------------------------------------

struct TVolume {
  QString root;               // mount point, e.g. "/media/anna/FOTO_07"
  QString label;              // empty when the volume has none
  QByteArray fileSystemType;  // "ext4", "vfat", "iso9660", ...
  QByteArray device;          // "/dev/sdb1"
  qint64 bytesAvailable = -1;
};

// Mounted volumes that can be read now (pseudo file systems excluded by Qt).
QList<TVolume> MountedVolumes();
QStringList MountedVolumeRoots();

// A path from the archive taken apart. root is a Windows drive ("D:"), a share ("//server/share"),
// the mounted volume that holds the path, or "/"; folder has "/" separators and no leading or
// trailing one; name is the file name.
struct TStoredPath {
  QString root;
  QString folder;
  QString name;
};
// For a POSIX path the longest matching root of volumeRoots is its volume; when none matches,
// the usual mount points count as volume roots even while nothing is mounted there:
// /media/<user>/<label> (for the current user), /run/media/<user>/<label>, /media/<name> and
// /mnt/<name>. Other paths belong to "/".
TStoredPath SplitStoredPath(const QString& path, const QStringList& volumeRoots = MountedVolumeRoots());
// True for "D:..." and "\\server\share..." forms.
bool IsWindowsPath(const QString& path);

enum DriveTypes {
  DriveUnknown = 0,
  DriveDoesNotExist = 1,
  DriveRemovable = 2,
  DriveFixed = 3,
  DriveNetwork = 4,
  DriveCdRom = 5,
  DriveRamDisk = 6
};

// The type of a volume from what the system reports about it: iso9660/udf or an optical device
// (/dev/sr*) -> CD-ROM; tmpfs/ramfs -> RAM disk; nfs/cifs/smb/sshfs -> network; mounted under
// /media or /run/media, or a removable block device -> removable; any other known file system ->
// fixed; no file system type -> unknown.
int DriveTypeFor(const QByteArray& fileSystemType, const QString& root, const QByteArray& device, bool removableDevice);
// The type of the volume holding path; DriveDoesNotExist when that volume is not mounted.
int DriveType(const QString& path);
// "Unknown Drive Type", "Drive Does Not Exist", ... "RAM Disk Drive"; unknown numbers read as 0.
QString DriveTypeName(int type);

// Whether the volume holding path is mounted.
bool DrivePresent(const QString& path);
bool IsCDDrive(const QString& path);
// The label of the volume holding path; empty when it has none or is not mounted.
QString VolumeLabel(const QString& path);
// The root of the first volume whose label equals label (trimmed, letter case ignored); empty
// when none does or label is blank.
QString DriveByLabel(const QString& label, const QList<TVolume>& volumes = MountedVolumes());
// Free space of the volume holding path in MiB, rounded; 0 when it cannot be read.
qint64 FreeMegabytes(const QString& path);

// --- finding and listing -----------------------------------------------------------------------

// Called once per folder searched, so a window can show progress.
using FindProgress = std::function<void(const QString& folder, int filesFound)>;

// Appends the full paths of the files in folder (and, when recursive, its sub-folders) whose
// extension is in extensions (".jpg" or "jpg"; letter case ignored; an empty list takes every
// file) to files, sorted by name per folder. folderCount grows by one for every folder searched,
// folder itself included. Hidden entries and links to folders are not followed.
void FindFiles(const QString& folder, bool recursive, QStringList& files, int& folderCount,
               const QStringList& extensions, const FindProgress& progress = {});

// Full paths of the sub-folders of folder, a parent before its children.
QStringList ListFolders(const QString& folder, bool recursive = true);

// Every entry of folder except "." and ".."; with extensions only the matching files.
QFileInfoList FilesOfFolder(const QString& folder, const QStringList& extensions = {});

// Full paths of the files matching mask ("/x/*.jpg") modified later than after; all of them when
// after is invalid.
QStringList FilesNewerThan(const QString& mask, const QDateTime& after);

// --- single files ------------------------------------------------------------------------------

struct TCopyResult {
  bool ok = true;
  QString message;  // "Copy (<source> to <target>) failed:\n<reason>" on failure
  explicit operator bool() const { return ok; }
};

// Copies the bytes of source into target, replacing target. The same path counts as success. On
// failure a partly written target is removed and showError (when given) receives the message. The
// kernel copies the bytes where it can (no trip through our buffers; a clone on file systems that
// offer one), so large copies keep up with the system's own copy program. keepTime gives target
// source's modification time. (Named apart from the Windows API's CopyFile/DeleteFile macros.)
TCopyResult CopyFileContents(const QString& source, const QString& target,
                             const std::function<void(const QString&)>& showError = {}, bool keepTime = false);

// The system's copy. A blank source or the same path counts as success; an existing target is
// replaced unless failIfExists.
bool CopyFileQuickly(const QString& source, const QString& target, bool failIfExists);

// A missing file counts as success; toTrash moves the file to the desktop's trash instead.
bool RemoveFile(const QString& path, bool toTrash = false);

// Deletes folder with everything in it; a missing folder counts as success.
bool DeleteFolder(const QString& folder);

struct TFileDateSize {
  QDateTime modified;  // NoDateTime() when the file is absent
  qint64 size = 0;
};
TFileDateSize FileDateAndSize(const QString& path);

bool FileExists(const QString& path);  // a file, not a folder
bool IsReadOnly(const QString& path);  // an existing file without write permission
// Sets or clears write permission of an existing file; false when it is missing or cannot be changed.
bool SetReadOnly(const QString& path, bool readOnly);

// --- path text ---------------------------------------------------------------------------------

QString ToUrlPath(const QString& path);  // "\" -> "/"
// Whether two paths name the same file, the one rule for it: equal once made absolute and cleaned;
// when both exist, resolving to one file (through links); otherwise equal apart from letter case (a
// stored path written where case does not count names the file spelled otherwise here).
bool SamePath(const QString& a, const QString& b);
// The same rule without looking at the disk, for marks drawn from stored paths while a list fills (a
// list must not touch a slow volume unless asked to): equal once cleaned, letter case ignored.
bool SameStoredPath(const QString& a, const QString& b);
QString WithoutExtension(const QString& path);  // "/a/b.tar.gz" -> "/a/b.tar"

// --- photo sharing -----------------------------------------------------------------------------

inline const QString kFlickrSite = QStringLiteral("https://www.flickr.com");
// The public page of a user's photo set and of a single photo; the user name is written in
// lower case.
QString FlickrSetAddress(const QString& user, const QString& setId, const QString& site = kFlickrSite);
QString FlickrPhotoAddress(const QString& user, const QString& photoId, const QString& site = kFlickrSite);

}  // namespace vx_files
