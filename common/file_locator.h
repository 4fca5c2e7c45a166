#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Finds archived photo files that are no longer where the archive says: a removable volume mounted
// elsewhere, a disc copied to another volume, a file renamed by a burning program. It remembers
// the volume (and, after the user pointed at a file, the folder) where the last file turned up
// and looks there first.
class TFileLocator {
 public:
  using VolumeRoots = std::function<QStringList()>;
  using LabelOf = std::function<QString(const QString& volumeRoot)>;
  // Asked when the file is nowhere: (stored path, expected disk label) -> the path the user
  // chose, or nothing when cancelled. Windows show their "File not found" dialog here.
  using NotFound = std::function<std::optional<QString>(const QString& path, const QString& diskLabel)>;

  // Empty functions stand for the mounted volumes and their labels.
  explicit TFileLocator(VolumeRoots volumeRoots = {}, LabelOf labelOf = {});
  TFileLocator(const TFileLocator&) = delete;
  TFileLocator& operator=(const TFileLocator&) = delete;

  static TFileLocator& Instance();

  void SetNotFound(NotFound notFound);

  // The path where the file exists, or empty. Looks, in this order, at the stored path; the
  // remembered folder and volume root (the file name also with "-" and "#" read as "_");
  // then on every volume: the stored folder under its root, its root, and both again with the
  // replaced name. Stored Windows paths ("E:\foto\x.jpg") take part with their folder.
  // diskLabel is the label the file's disc is expected to carry; it becomes the chosen
  // volume's label when the NotFound handler supplies the file.
  QString Locate(const QString& path, QString& diskLabel);

  QString RememberedRoot() const;
  QString RememberedFolder() const;

 private:
  QString TryCandidates(const QString& storedPath, const QStringList& roots);

  mutable QMutex mutex_;
  VolumeRoots volumeRoots_;
  LabelOf labelOf_;
  NotFound notFound_;
  QString root_;
  QString folder_;
};
