#pragma once
// What the export controller asks of the web album generator and the album XML writer. The
// controller drives both album by album and picture by picture; they queue the files they want
// copied into the run's file list and write their own pages and documents.

#include "imaging/save_image.h"
#include "intake/export_file_list.h"
#include "store/export_settings.h"

#include <QString>

#include <functional>
#include <vector>

class TAlbumImages;
struct TAlbumImageItem;

// What an upload sent, against what it found on the server and removed there.
struct TUploadCount {
  int Files = 0;
  qint64 Bytes = 0;
  int RemovedFiles = 0;
  qint64 RemovedBytes = 0;
  QString Error;  // the run goes on; the controller reports it
};

// A picture the web album could not write, found when the album's pages are finished.
struct TWebImageError {
  QString Source;
  QString Reason;
};

// A line for the run's log; answers true when the user asked to stop.
using TExportReport = std::function<bool(const QString& item)>;

// How the run draws pictures: the image text's font and place, and the watermarks.
struct TExportImageStyle {
  TImageTextStyle Text;
  const TWatermarkController* Watermarks = nullptr;
};

class IWebExporter {
 public:
  virtual ~IWebExporter() = default;
  // The run's options and where it writes. html: pages are wanted; upload: the web site is.
  virtual void Prepare(const TExportValues& settings, const QString& exportDirectory, bool html, bool upload,
                       const TExportImageStyle& style) = 0;
  // Asked during uploads, also in the middle of a file: true stops the upload.
  virtual void SetCancelCheck(std::function<bool()> cancelled) {}
  // Starts an album's pages in directory with the given web layout text. Answers the album's web
  // address ("" when it has none) for the "  url: " line.
  virtual QString BeginAlbum(const TAlbumImages& album, const QString& directory, const QString& layout,
                             TExportFileList& files) = 0;
  // The picture's page; its pictures go into files. False (and *error): the picture is invalid.
  virtual bool AddImage(const TAlbumImages& album, const TAlbumImageItem& item, const QString& file,
                        TExportFileList& files, QString* error) = 0;
  // Writes the album's remaining pages and waits for its pictures; answers those that failed.
  virtual std::vector<TWebImageError> EndAlbum(const TAlbumImages& album, TExportFileList& files) = 0;
  // Sends what the album wrote, and the files of the list that are done, to its website.
  virtual TUploadCount UploadAlbum(const TAlbumImages& album, const TExportFileList& files,
                                   const TExportReport& report) = 0;
  // Sends one more file (the album XML) to the website of the last album.
  virtual TUploadCount UploadFile(const QString& file, const TExportReport& report) = 0;
  // Lists a file (an album's own XML) to go to the album's website, into the folder matching its place
  // below the export folder; UploadList sends the list in order, one connection per website.
  virtual void QueueUpload(const TAlbumImages& album, const QString& file) = 0;
  virtual TUploadCount UploadList(const TExportReport& report) = 0;
};

class IAlbumXmlWriter {
 public:
  virtual ~IAlbumXmlWriter() = default;
  // referencesOnly: no web pages are made, so the document names the pictures the file list
  // copies and writes none itself. style draws the pictures it writes.
  virtual void Prepare(const TExportValues& settings, const QString& exportDirectory, bool referencesOnly,
                       const TExportImageStyle& style) = 0;
  // Appends the album with its selected pictures whose file was found; the pictures it wants
  // copied go into files.
  virtual void AddAlbum(const TAlbumImages& album, const QString& directory, TExportFileList& files,
                        const TExportReport& report) = 0;
  // Writes the document so far to path and starts a new one. False (and *error) on failure.
  virtual bool Save(const QString& path, QString* error) = 0;
};
