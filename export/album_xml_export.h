#pragma once
// The run of the XML export wizard (and of quillctl export-xml): albums described in one XML file
// beside which their names are relative; each album's pictures are those of its own local folder,
// written there when asked. An album without a local folder is skipped or ends the run, as the
// question answers; a run that ends so, or finds no picture at all, writes nothing.

#include "export/album_images.h"
#include "export/dm_album_xml.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TdmMain;

class TAlbumXmlExport {
 public:
  // Called after every step; answers true to stop (the run then saves what it has so far).
  using TProgress = std::function<bool(const TAlbumXmlExport&)>;
  // An album has no local folder: the message, and whether more albums follow. Answers true to go
  // on with the next album; false ends the run.
  using TQuestion = std::function<bool(const QString& message, bool moreFollow)>;

  explicit TAlbumXmlExport(TdmMain& main);

  TdmAlbumXml& Writer() { return fWriter; }

  // settings: what the writer does besides naming (images, thumbnails, forcing, image text,
  // renaming, letter case). Answers true when xmlFile was written; Error() says why not.
  bool Run(const TExportValues& settings, std::vector<std::unique_ptr<TAlbumImages>>& albums, const QString& xmlFile,
           const TProgress& progress, const TQuestion& question);

  // The wizard's two text lines, its log (the last line in Message()), and its two bars.
  QString StatusText() const { return fStatus; }
  QString ItemText() const { return fItem; }
  QString Message() const { return fLog.isEmpty() ? QString() : fLog.last(); }
  bool LastWasMessage() const { return fLastWasMessage; }
  const QStringList& Log() const { return fLog; }
  int Position() const { return fPosition; }
  int Total() const { return fTotal; }
  int ItemPosition() const { return fItemPosition; }
  int ItemTotal() const { return fItemTotal; }

  QString Error() const { return fError; }
  // Of the whole run: photos described, selected pictures not found, pictures not written.
  int Photos() const { return fPhotos; }
  const QStringList& NotFound() const { return fNotFound; }
  const std::vector<TWebImageError>& Failed() const { return fFailed; }

 private:
  bool Report(const QString& status, const QString& item);
  bool Log(const QString& message);
  void Abort(const QString& why);

  TdmMain& fMain;
  TdmAlbumXml fWriter;
  const TProgress* fProgress = nullptr;
  QString fStatus, fItem, fError;
  QStringList fLog;
  bool fLastWasMessage = false;
  bool fStopped = false;
  int fPosition = 0, fTotal = 0, fItemPosition = 0, fItemTotal = 0;
  int fPhotos = 0;
  QStringList fNotFound;
  std::vector<TWebImageError> fFailed;
};
