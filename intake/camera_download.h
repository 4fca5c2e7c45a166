#pragma once
// Pictures fetched from a camera for one import: they land in a private temporary folder of
// this run, under names made safe (a camera reports names it chose itself, and a device can say
// anything), and only the files this run wrote are deleted afterwards.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class TCameraDownload {
 public:
  // The folder is made inside parent (the download setting; the system's temporary folder when
  // empty or unusable), readable by this user only.
  explicit TCameraDownload(const QString& parent = {});
  ~TCameraDownload();  // deletes what is left of the download
  TCameraDownload(const TCameraDownload&) = delete;
  TCameraDownload& operator=(const TCameraDownload&) = delete;

  bool IsValid() const;
  QString Folder() const;

  // "name.ext" as the device gives it, reduced to a plain file name: no folders, no leading dots,
  // no control or reserved characters; "picture" when nothing is left. The extension is kept.
  static QString SafeName(const QString& deviceName);

  // Writes data under the safe form of deviceName, with " (2)", " (3)" ... before the extension
  // when that name was taken; answers the path, empty when the file could not be written.
  QString Save(const QString& deviceName, const QByteArray& data);
  // Same for a file the camera library wrote elsewhere (moved when possible, else copied).
  QString SaveFile(const QString& deviceName, const QString& file);

  const QStringList& Files() const { return fFiles; }
  // Deletes the files this download wrote, and nothing else; answers whether all are gone.
  bool DeleteDownloaded();

 private:
  QString FreePath(const QString& deviceName) const;

  std::unique_ptr<QTemporaryDir> fDir;
  QStringList fFiles;
};
