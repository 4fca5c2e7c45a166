#include "intake/file_info.h"

#include "common/vx_utils.h"
#include "imaging/graphics_format_collection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
constexpr bool kFoldersIgnoreCase = true;
#else
constexpr bool kFoldersIgnoreCase = false;
#endif

// Both separators count, so stored Windows paths split the same way as the registry's ExtOf.
qsizetype NameStart(const QString& path) {
  return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1;
}

QDateTime ZeroDateTime() {
  return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

// Moves the bytes of in to out; answers the reason of a failure, empty on success.
QString Pump(QFile& in, QFileDevice& out) {
  while (!in.atEnd()) {
    const QByteArray chunk = in.read(1 << 20);
    if (chunk.isEmpty() && in.error() != QFileDevice::NoError) return in.errorString();
    if (out.write(chunk) != chunk.size()) return out.errorString();
  }
  if (!out.flush()) return out.errorString();
  return {};
}

QString TemporaryNameFor(const QFileInfo& target) {
  // The program's number in the name: an import killed halfway leaves a file the next one can tell
  // from a running import's (TImportJournal::CleanUp).
  return target.absolutePath() + QStringLiteral("/.") + target.fileName() +
         QStringLiteral(".%1.XXXXXX.part").arg(QCoreApplication::applicationPid());
}

bool Exists(const QString& path) {
  const QFileInfo info(path);
  return info.exists() || info.isSymLink();
}

}  // namespace

TFileInfo::TFileInfo(const QString& path) {
  MoveSourceTo(path);
  fKind = KindOf(path);
  // There is no system dialog to suppress here: a missing volume is simply a missing file.
  const QFileInfo info(path);
  if (!info.exists()) {
    fFileDateTime = vx_utils::NoDateTime();
    return;
  }
  if (info.isFile()) fSize = info.size();
  fFileDateTime = info.lastModified();
  if (!fFileDateTime.isValid()) fFileDateTime = ZeroDateTime();
}

void TFileInfo::MoveSourceTo(const QString& path) {
  fSourceFileName = path;
  fDirectory = DirectoryOf(path);
  fGroupKey = GroupKeyOf(path);
}

QString TFileInfo::KindName(TKind kind) {
  switch (kind) {
    case TKind::Image:
      return QStringLiteral("Image file");
    case TKind::Movie:
      return QStringLiteral("Movie file");
    case TKind::Raw:
      return QStringLiteral("Camera RAW file");
    case TKind::Thumbnail:
      return QStringLiteral("Thumbnail file");
    case TKind::Directory:
      return QStringLiteral("Directory");
    case TKind::Unknown:
      break;
  }
  return QStringLiteral("Not a graphics file");
}

bool TFileInfo::IsResizable(const QString& path) {
  const TGraphicsFormat* format = TGraphicsFormatCollection::Instance().Find(path);
  return format && !format->IsRaw && !format->IsMovie && !TGraphicsFormatCollection::IsPSD(path);
}

TFileInfo::TKind TFileInfo::KindOf(const QString& path) {
  if (QFileInfo(path).isDir()) return TKind::Directory;
  using TFileClass = TGraphicsFormatCollection::TFileClass;
  switch (TGraphicsFormatCollection::Instance().Classify(path)) {
    case TFileClass::Image:
      return TKind::Image;
    case TFileClass::Movie:
      return TKind::Movie;
    case TFileClass::Raw:
      return TKind::Raw;
    case TFileClass::Thumbnail:
      return TKind::Thumbnail;
    case TFileClass::Unknown:
      break;
  }
  return TKind::Unknown;
}

QString TFileInfo::GroupKeyOf(const QString& path) {
  const QString folder = DirectoryOf(path);
  const QString name = path.mid(folder.size());
  return FolderKeyOf(folder) + name.left(name.size() - ExtensionOf(name).size()).toUpper();
}

QString TFileInfo::FolderKeyOf(const QString& folder) {
  return kFoldersIgnoreCase ? folder.toUpper() : folder;
}

QString TFileInfo::DirectoryOf(const QString& path) {
  return path.left(NameStart(path));
}

QString TFileInfo::FileNameOf(const QString& path) {
  return path.mid(NameStart(path));
}

QString TFileInfo::BaseNameOf(const QString& path) {
  const QString name = FileNameOf(path);
  return name.left(name.size() - ExtensionOf(name).size());
}

QString TFileInfo::ExtensionOf(const QString& path) {
  const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
  if (dot < NameStart(path) || dot == path.size() - 1) return {};
  return path.mid(dot);
}

QString TFileInfo::JoinPath(const QString& folder, const QString& name) {
  if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))) return folder + name;
  return folder + QLatin1Char('/') + name;
}

QFileDevice::Permissions NewFilePermissions() {
  static const QFileDevice::Permissions permissions = [] {
    unsigned mode = 0666;
#ifdef Q_OS_UNIX
    // The umask can only be read by setting it; once, at the first copy, and put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode &= ~unsigned(mask);
#endif
    QFileDevice::Permissions p;
    if (mode & 0400) p |= QFileDevice::ReadOwner | QFileDevice::ReadUser;
    if (mode & 0200) p |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    if (mode & 0040) p |= QFileDevice::ReadGroup;
    if (mode & 0020) p |= QFileDevice::WriteGroup;
    if (mode & 0004) p |= QFileDevice::ReadOther;
    if (mode & 0002) p |= QFileDevice::WriteOther;
    return p;
  }();
  return permissions;
}

bool CopyCompleteFile(const QString& source, const QString& target, bool overwrite, QString* message) {
  const auto fail = [&](const QString& reason) {
    if (message) *message = QStringLiteral("Copy (%1 to %2) failed: %3").arg(source, target, reason);
    return false;
  };
  if (message) message->clear();
  if (!QFileInfo(source).isFile()) return fail(QStringLiteral("the source file is missing"));
  if (!overwrite && Exists(target)) return fail(QStringLiteral("the target file exists"));
  const QFileInfo targetInfo(target);
  if (!QDir().mkpath(targetInfo.absolutePath())) return fail(QStringLiteral("the target folder cannot be created"));
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) return fail(in.errorString());
  const QDateTime modified = QFileInfo(source).lastModified();

  if (overwrite) {
    // QSaveFile writes beside the target and replaces it in one step when complete.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) return fail(out.errorString());
    const QString reason = Pump(in, out);
    if (!reason.isEmpty()) {
      out.cancelWriting();
      return fail(reason);
    }
    out.setFileTime(modified, QFileDevice::FileModificationTime);
    if (!out.commit()) return fail(out.errorString());
    return true;
  }

  // A hidden name in the target folder: the rename that completes the copy never crosses a
  // volume, and a watcher of the folder does not pick up the partial file.
  QTemporaryFile out(TemporaryNameFor(targetInfo));
  if (!out.open()) return fail(out.errorString());
  const QString reason = Pump(in, out);
  if (!reason.isEmpty()) return fail(reason);  // the temporary file removes itself
  out.setFileTime(modified, QFileDevice::FileModificationTime);
  // A temporary file is private to its maker; the copy is an ordinary file.
  out.setPermissions(NewFilePermissions());
  out.close();
  // QFile::rename never replaces an existing file, so a target that appeared meanwhile is kept.
  if (!QFile::rename(out.fileName(), target)) {
    return fail(Exists(target) ? QStringLiteral("the target file exists")
                               : QStringLiteral("the copy cannot be renamed"));
  }
  return true;
}
