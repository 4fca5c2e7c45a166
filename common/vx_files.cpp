/*
 * Maps the archive's notions of drives onto mounted volumes and adds file, folder and path
 * helpers. Volume type, label and presence all go through VolumeOf, which matches the root
 * SplitStoredPath picks for a path against MountedVolumes, so a path has a volume only while that
 * exact root is mounted. Folder searches walk depth first in name order and skip symlinked
 * folders. Copying tries the kernel's copy_file_range on Linux, falls back to a buffered loop, and
 * removes a partly written target on failure. SamePath and SameStoredPath share one cleaned,
 * absolute form; only SamePath consults the disk.
 */
#include "common/vx_files.h"

#include "common/vx_utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

#include <algorithm>
#include <optional>

#if defined(__linux__)
#include <cerrno>
#include <cstring>
#include <unistd.h>
#endif

namespace vx_files {

namespace {

const qint64 kMiB = 1024 * 1024;

// An unset or empty USER falls back to the home folder's name; the result is only used to
// recognise the current user's folder under /media.
QString CurrentUserName() {
  const QString user = qEnvironmentVariable("USER");
  return user.isEmpty() ? QDir::home().dirName() : user;
}

// A root of "/" holds every absolute path; any other root needs a separator right after it, so
// "/media/FOTO2" is not under "/media/FOTO".
bool IsUnder(const QString& path, const QString& root) {
  if (root == u'/') return path.startsWith(u'/');
  return path == root || path.startsWith(root + u'/');
}

// The conventional mount point holding path, for a volume that need not be mounted now.
QString ConventionalRoot(const QStringList& parts) {
  // parts of "/media/anna/FOTO/x.jpg": "", "media", "anna", "FOTO", "x.jpg"
  auto rootOf = [&](qsizetype depth) { return parts.mid(0, depth + 1).join(u'/'); };
  // For "/run/media/u/L/x" the parts are "", run, media, u, L, x: six parts, and rootOf(4) joins
  // parts 0 to 4 into "/run/media/u/L". A path that is only the mount point has too few parts,
  // matches no rule and ends up under "/".
  if (parts.size() > 5 && parts[1] == u"run" && parts[2] == u"media") return rootOf(4);
  // Checked before the plain /media rule so that the user's folder is not taken for the volume
  // itself.
  if (parts.size() > 4 && parts[1] == u"media" && parts[2] == CurrentUserName()) return rootOf(3);
  if (parts.size() > 3 && (parts[1] == u"media" || parts[1] == u"mnt")) return rootOf(2);
  return QString();
}

// Both "jpg" and ".JPG" become ".JPG", so lists and suffixes compare as plain strings.
QString NormalExtension(const QString& extension) {
  const QString upper = extension.toUpper();
  return upper.startsWith(u'.') ? upper : u'.' + upper;
}

// suffix() is the text after the last dot, so "a.tar.gz" matches only ".GZ".
bool HasExtension(const QFileInfo& file, const QStringList& normalExtensions) {
  return normalExtensions.contains(u'.' + file.suffix().toUpper());
}

QStringList NormalExtensions(const QStringList& extensions) {
  QStringList normal;
  for (const QString& extension : extensions) normal << NormalExtension(extension);
  return normal;
}

// Resolves the device link to its kernel name, then reads the sysfs "removable" flag. Outside
// Linux, and for anything not under /dev, the answer is always false.
bool IsRemovableDevice(const QByteArray& device) {
#ifdef Q_OS_LINUX
  if (!device.startsWith("/dev/")) return false;
  const QString name = QFileInfo(QFileInfo(QString::fromLocal8Bit(device)).canonicalFilePath()).fileName();
  if (name.isEmpty()) return false;
  // A partition's "removable" flag sits with its disk, one level up.
  const QString block = QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath();
  // The device's own entry is tried first, then its parent; the first flag that opens decides. The
  // isEmpty test keeps an unresolved name from reading "/removable" or "/../removable".
  for (const QString& folder : {block, block + QStringLiteral("/..")}) {
    QFile flag(folder + QStringLiteral("/removable"));
    if (!block.isEmpty() && flag.open(QIODevice::ReadOnly)) return flag.readAll().trimmed() == "1";
  }
#endif
  return false;
}

// Windows roots such as "D:" never equal a mount point, so such paths get no volume.
std::optional<TVolume> VolumeOf(const QString& path) {
  const QString root = SplitStoredPath(path).root;
  for (const TVolume& volume : MountedVolumes())
    if (volume.root == root) return volume;
  return std::nullopt;
}

// Pre-order: each sub-folder is appended before its own children. Hidden folders and links to
// folders are left out.
void CollectFolders(const QString& folder, bool recursive, QStringList& folders) {
  const QFileInfoList subs =
      QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
  for (const QFileInfo& sub : subs) {
    folders << sub.absoluteFilePath();
    if (recursive) CollectFolders(sub.absoluteFilePath(), recursive, folders);
  }
}

// The folder is counted before it is listed, and progress reports the running total of files once
// per folder, after that folder's own files.
void Find(const QString& folder, bool recursive, QStringList& files, int& folderCount,
          const QStringList& normalExtensions, const FindProgress& progress) {
  ++folderCount;
  const QDir dir(folder);
  for (const QFileInfo& file : dir.entryInfoList(QDir::Files, QDir::Name))
    if (normalExtensions.isEmpty() || HasExtension(file, normalExtensions)) files << file.absoluteFilePath();
  if (progress) progress(dir.absolutePath(), int(files.size()));
  if (!recursive) return;
  const QFileInfoList subs = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
  for (const QFileInfo& sub : subs)
    Find(sub.absoluteFilePath(), recursive, files, folderCount, normalExtensions, progress);
}

}  // namespace

namespace {

// Makes a relative path absolute against the current folder and removes ".", ".." and doubled
// separators; links are not resolved here.
QString CleanAbsolute(const QString& path) {
  return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

}  // namespace

bool SamePath(const QString& a, const QString& b) {
  const QFileInfo first(CleanAbsolute(a));
  const QFileInfo second(CleanAbsolute(b));
  if (first.filePath() == second.filePath()) return true;
  // Both must exist because canonicalFilePath is empty for a missing file, which would make any
  // two missing paths equal.
  if (first.exists() && second.exists()) return first.canonicalFilePath() == second.canonicalFilePath();
  // A name that is not on disk as written (a path stored on a system that ignores letter case, or an
  // outside program's spelling of it) stands for the file spelled the same apart from case.
  return first.filePath().compare(second.filePath(), Qt::CaseInsensitive) == 0;
}

bool SameStoredPath(const QString& a, const QString& b) {
  return CleanAbsolute(a).compare(CleanAbsolute(b), Qt::CaseInsensitive) == 0;
}

namespace {

// Copying a file onto itself would empty it. A target that is not there yet cannot be the source,
// however alike their names.
bool OntoItself(const QString& source, const QString& target) {
  // The existence test comes first, so a missing target never reaches SamePath's letter-case rule.
  return QFileInfo::exists(CleanAbsolute(target)) && SamePath(source, target);
}

}  // namespace

// --- volumes -----------------------------------------------------------------------------------

QList<TVolume> MountedVolumes() {
  QList<TVolume> volumes;
  for (const QStorageInfo& info : QStorageInfo::mountedVolumes()) {
    // Skipping volumes that are invalid or not ready keeps unreadable mounts out of every lookup
    // that depends on this list.
    if (!info.isValid() || !info.isReady()) continue;
    // The root is cleaned so that it compares equal to the cleaned roots SplitStoredPath produces.
    volumes.append(
        {QDir::cleanPath(info.rootPath()), info.name(), info.fileSystemType(), info.device(), info.bytesAvailable()});
  }
  return volumes;
}

QStringList MountedVolumeRoots() {
  QStringList roots;
  for (const TVolume& volume : MountedVolumes()) roots << volume.root;
  return roots;
}

bool IsWindowsPath(const QString& path) {
  // Compiled once; it matches a drive letter and colon at the start, and the second test matches a
  // leading double backslash.
  static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
  return drive.match(path).hasMatch() || path.startsWith(QStringLiteral("\\\\"));
}

// Example: "D:\foto\x.jpg" becomes "D:/foto/x.jpg", root "D:" and rest "/foto/x.jpg", giving
// folder "foto" and name "x.jpg".
TStoredPath SplitStoredPath(const QString& path, const QStringList& volumeRoots) {
  TStoredPath split;
  QString rest;
  // Read from the path as given, before cleanPath drops a trailing separator; with it the whole
  // rest is folder and name stays empty.
  const bool folderOnly = path.endsWith(u'/') || path.endsWith(u'\\');
  if (IsWindowsPath(path)) {
    QString slashed = ToUrlPath(path);
    if (slashed.startsWith(QStringLiteral("//"))) {
      // "//server/share/folder/name": the share is the volume.
      const QStringList parts = slashed.mid(2).split(u'/');
      // "\\srv\share\a\b.jpg" becomes "//srv/share/a/b.jpg"; after the two slashes the parts are
      // srv, share, a, b.jpg, so root is "//srv/share" and rest is "a/b.jpg".
      split.root = QStringLiteral("//") + parts.mid(0, 2).join(u'/');
      rest = parts.mid(2).join(u'/');
    } else {
      split.root = slashed.left(2);
      rest = slashed.mid(2);
    }
  } else if (path.startsWith(u'/')) {
    const QString clean = QDir::cleanPath(path);
    // The longest root wins: with "/media" and "/media/u/FOTO" mounted, "/media/u/FOTO/x.jpg" gets
    // "/media/u/FOTO". "/" is skipped because it would hold everything; it is only the last
    // fallback.
    for (const QString& candidate : volumeRoots) {
      const QString root = QDir::cleanPath(candidate);
      if (root != u'/' && IsUnder(clean, root) && root.size() > split.root.size()) split.root = root;
    }
    if (split.root.isEmpty()) split.root = ConventionalRoot(clean.split(u'/'));
    if (split.root.isEmpty()) split.root = QStringLiteral("/");
    // Under "/" the rest is the whole cleaned path; its leading slash disappears in the split
    // below.
    rest = split.root == u'/' ? clean : clean.mid(split.root.size());
  } else {
    // A relative path gets an empty root and is taken apart as it stands.
    rest = path;
  }
  const QStringList parts = rest.split(u'/', Qt::SkipEmptyParts);
  // With no parts, folder and name both stay empty.
  if (!parts.isEmpty() && !folderOnly) {
    split.name = parts.last();
    split.folder = parts.mid(0, parts.size() - 1).join(u'/');
  } else {
    split.folder = parts.join(u'/');
  }
  return split;
}

// The order matters: optical and RAM checks come before the /media test, so a disc mounted under
// /media is a CD-ROM, not removable.
int DriveTypeFor(const QByteArray& fileSystemType, const QString& root, const QByteArray& device,
                 bool removableDevice) {
  static const QList<QByteArray> network = {"nfs", "nfs4", "cifs", "smbfs", "smb3", "sshfs", "fuse.sshfs"};
  // Types are lower-cased before comparing, so "NFS" and "nfs" both count as network.
  const QByteArray type = fileSystemType.toLower();
  if (type.isEmpty()) return DriveUnknown;
  if (type == "iso9660" || type == "udf" || device.startsWith("/dev/sr")) return DriveCdRom;
  if (type == "tmpfs" || type == "ramfs") return DriveRamDisk;
  if (network.contains(type)) return DriveNetwork;
  if (removableDevice || root.startsWith(QStringLiteral("/media/")) || root.startsWith(QStringLiteral("/run/media/")))
    return DriveRemovable;
  return DriveFixed;
}

int DriveType(const QString& path) {
  const auto volume = VolumeOf(path);
  if (!volume) return DriveDoesNotExist;
  // Only this path reads sysfs; DriveTypeFor itself looks at nothing on disk.
  return DriveTypeFor(volume->fileSystemType, volume->root, volume->device, IsRemovableDevice(volume->device));
}

QString DriveTypeName(int type) {
  static const char* const names[] = {"Unknown Drive Type", "Drive Does Not Exist", "Removable Drive", "Fixed Drive",
                                      "Network Drive",      "CD-ROM Drive",         "RAM Disk Drive"};
  // The names' order follows the enum values, which index the table directly.
  if (type < DriveUnknown || type > DriveRamDisk) type = DriveUnknown;
  return QString::fromLatin1(names[type]);
}

bool DrivePresent(const QString& path) {
  return VolumeOf(path).has_value();
}

bool IsCDDrive(const QString& path) {
  return DriveType(path) == DriveCdRom;
}

QString VolumeLabel(const QString& path) {
  const auto volume = VolumeOf(path);
  return volume ? volume->label : QString();
}

QString DriveByLabel(const QString& label, const QList<TVolume>& volumes) {
  const QString wanted = label.trimmed();
  if (wanted.isEmpty()) return QString();
  for (const TVolume& volume : volumes)
    if (volume.label.trimmed().compare(wanted, Qt::CaseInsensitive) == 0) return volume.root;
  return QString();
}

qint64 FreeMegabytes(const QString& path) {
  // A missing path answers 0 without querying storage.
  if (!QFileInfo::exists(path)) return 0;
  const QStorageInfo info(path);
  const qint64 bytes = info.isValid() ? info.bytesAvailable() : -1;
  // Rounded to the nearest MiB: 1.5 MiB (1572864 bytes) plus 524288 gives 2097152, which divides
  // to 2. Invalid info or no free bytes also give 0.
  return bytes > 0 ? (bytes + kMiB / 2) / kMiB : 0;
}

// --- finding and listing -----------------------------------------------------------------------

void FindFiles(const QString& folder, bool recursive, QStringList& files, int& folderCount,
               const QStringList& extensions, const FindProgress& progress) {
  // A path that is not a folder leaves files and folderCount untouched.
  if (!QFileInfo(folder).isDir()) return;
  Find(folder, recursive, files, folderCount, NormalExtensions(extensions), progress);
}

QStringList ListFolders(const QString& folder, bool recursive) {
  QStringList folders;
  CollectFolders(folder, recursive, folders);
  return folders;
}

QFileInfoList FilesOfFolder(const QString& folder, const QStringList& extensions) {
  const QDir dir(folder);
  // Without extensions the list holds folders as well as files; with them only files.
  if (extensions.isEmpty()) return dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
  const QStringList normal = NormalExtensions(extensions);
  QFileInfoList matching;
  for (const QFileInfo& file : dir.entryInfoList(QDir::Files, QDir::Name))
    if (HasExtension(file, normal)) matching << file;
  return matching;
}

QStringList FilesNewerThan(const QString& mask, const QDateTime& after) {
  const QFileInfo maskInfo(mask);
  const QString pattern = maskInfo.fileName().isEmpty() ? QStringLiteral("*") : maskInfo.fileName();
  QStringList files;
  for (const QFileInfo& file : QDir(maskInfo.path()).entryInfoList({pattern}, QDir::Files, QDir::Name))
    if (!after.isValid() || file.lastModified() > after) files << file.absoluteFilePath();
  return files;
}

// --- single files ------------------------------------------------------------------------------

namespace {

// The kernel's copy; false with unsupported set (and nothing written) when it cannot copy between
// these files, so that the buffered copy takes over; false with reason set when it failed on the way.
bool KernelCopy(QFile& in, QFile& out, QString* reason, bool* unsupported) {
  *unsupported = true;
#if defined(__linux__)
  // Passing null offsets makes the kernel use and advance both files' current positions; each call
  // moves at most 1 GiB.
  const qint64 size = in.size();
  qint64 left = size;
  while (left > 0) {
    const ssize_t done =
        ::copy_file_range(in.handle(), nullptr, out.handle(), nullptr, size_t(std::min<qint64>(left, 1 << 30)), 0);
    if (done < 0) {
      const int error = errno;
      // Only a failure on the first call counts as unsupported, so the buffered copy starts with
      // nothing written; a later failure is reported with errno's text.
      if (left == size && (error == EXDEV || error == ENOSYS || error == EINVAL || error == EOPNOTSUPP)) return false;
      *unsupported = false;
      *reason = QString::fromLocal8Bit(strerror(error));
      return false;
    }
    if (done == 0) break;  // the file shrank meanwhile: what is there has been copied
    left -= done;
  }
  *unsupported = false;
  return true;
#else
  Q_UNUSED(in);
  Q_UNUSED(out);
  Q_UNUSED(reason);
  // Elsewhere unsupported stays true, so the caller always takes the buffered copy.
  return false;
#endif
}

// Copies in 4 MiB chunks and returns an empty string on success, otherwise the failing device's
// error text.
QString BufferedCopy(QFile& in, QFile& out) {
  QByteArray chunk;
  while (!in.atEnd()) {
    chunk = in.read(4 << 20);
    // An empty chunk without an error writes nothing, so the loop still ends at atEnd.
    if (chunk.isEmpty() && in.error() != QFileDevice::NoError) return in.errorString();
    if (out.write(chunk) != chunk.size()) return out.errorString();
  }
  return {};
}

}  // namespace

TCopyResult CopyFileContents(const QString& source, const QString& target,
                             const std::function<void(const QString&)>& showError, bool keepTime) {
  // A file copied onto itself would be emptied by the truncating open, so that case returns
  // success before opening anything.
  if (OntoItself(source, target)) return {};
  QString reason;
  QFile in(source);
  QFile out(target);
  if (!in.open(QIODevice::ReadOnly)) {
    reason = in.errorString();
  } else if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    reason = out.errorString();
  } else {
    bool unsupported = false;
    // A kernel failure that is not "unsupported" already set reason; a kernel success leaves it
    // empty.
    if (!KernelCopy(in, out, &reason, &unsupported) && unsupported) reason = BufferedCopy(in, out);
    // Flushed before the time is set, so buffered bytes written afterwards cannot move the
    // modification time again.
    if (reason.isEmpty() && !out.flush()) reason = out.errorString();
    if (reason.isEmpty() && keepTime)
      out.setFileTime(QFileInfo(source).lastModified(), QFileDevice::FileModificationTime);
    out.close();
    // Closing can still fail to write, so the device's error is read after close.
    if (reason.isEmpty() && out.error() != QFileDevice::NoError) reason = out.errorString();
    // Any failure removes the target, so no half-copied file stays behind.
    if (!reason.isEmpty()) out.remove();
  }
  if (reason.isEmpty()) return {};
  TCopyResult result{false, QStringLiteral("Copy (%1 to %2) failed:\n%3").arg(source, target, reason)};
  if (showError) showError(result.message);
  return result;
}

bool CopyFileQuickly(const QString& source, const QString& target, bool failIfExists) {
  if (source.trimmed().isEmpty() || OntoItself(source, target)) return true;
  if (QFileInfo::exists(target)) {
    // QFile::copy does not overwrite, so an existing target must be removed first; if that fails,
    // or failIfExists is set, the answer is false.
    if (failIfExists || !QFile::remove(target)) return false;
  }
  return QFile::copy(source, target);
}

bool RemoveFile(const QString& path, bool toTrash) {
  const QFileInfo info(path);
  // A dangling link does not exist but is still a link, so it is removed rather than counted as
  // already gone.
  if (!info.exists() && !info.isSymLink()) return true;
  return toTrash ? QFile::moveToTrash(path) : QFile::remove(path);
}

bool DeleteFolder(const QString& folder) {
  return QDir(folder).removeRecursively();
}

TFileDateSize FileDateAndSize(const QString& path) {
  const QFileInfo info(path);
  // Folders and missing paths both give NoDateTime and size 0.
  if (!info.isFile()) return {vx_utils::NoDateTime(), 0};
  return {info.lastModified(), info.size()};
}

bool FileExists(const QString& path) {
  return QFileInfo(path).isFile();
}

bool IsReadOnly(const QString& path) {
  // Permission bits, not access(): root may write anything, yet the file is still marked.
  const QFileInfo info(path);
  // Only the owner's write bit decides.
  return info.exists() && !(info.permissions() & QFileDevice::WriteOwner);
}

bool SetReadOnly(const QString& path, bool readOnly) {
  if (!FileExists(path)) return false;
  const QFileDevice::Permissions writable =
      QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup | QFileDevice::WriteOther;
  QFileDevice::Permissions permissions = QFile::permissions(path);
  // Making read-only clears all four write bits; making writable adds only the owner and user
  // bits, leaving group and other as they were.
  if (readOnly)
    permissions &= ~writable;
  else
    permissions |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
  return QFile::setPermissions(path, permissions);
}

// --- path text ---------------------------------------------------------------------------------

QString ToUrlPath(const QString& path) {
  return QString(path).replace(u'\\', u'/');
}

// The dot must come after the last separator of either kind, so "/a.b/c" stays as it is.
QString WithoutExtension(const QString& path) {
  const qsizetype dot = path.lastIndexOf(u'.');
  const qsizetype separator = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
  return dot > separator ? path.left(dot) : path;
}

// --- photo sharing -----------------------------------------------------------------------------

namespace {
// Drops one trailing slash so that joining with "/photos" gives no doubled separator.
QString SiteWithoutSlash(const QString& site) {
  return site.endsWith(u'/') ? site.chopped(1) : site;
}
}  // namespace

QString FlickrSetAddress(const QString& user, const QString& setId, const QString& site) {
  return QStringLiteral("%1/photos/%2/sets/%3/").arg(SiteWithoutSlash(site), user.toLower(), setId);
}

QString FlickrPhotoAddress(const QString& user, const QString& photoId, const QString& site) {
  return QStringLiteral("%1/photos/%2/%3/").arg(SiteWithoutSlash(site), user.toLower(), photoId);
}

}  // namespace vx_files
