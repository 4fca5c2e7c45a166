#include "export/album_xml_export.h"

#include "catalogue/album_category.h"
#include "catalogue/dm_album.h"
#include "store/database_error.h"
#include "store/transaction_scope.h"

#include <QFileInfo>

TAlbumXmlExport::TAlbumXmlExport(TdmMain& main) : fMain(main) {}

bool TAlbumXmlExport::Report(const QString& status, const QString& item) {
  fStatus = status;
  fItem = item;
  fLastWasMessage = false;
  if (fProgress && *fProgress && (*fProgress)(*this)) fStopped = true;
  return fStopped;
}

bool TAlbumXmlExport::Log(const QString& message) {
  fLog << message;
  fLastWasMessage = true;
  if (fProgress && *fProgress && (*fProgress)(*this)) fStopped = true;
  return fStopped;
}

void TAlbumXmlExport::Abort(const QString& why) {
  fError = why;
  Log(QStringLiteral("Export aborted"));
  fProgress = nullptr;
}

bool TAlbumXmlExport::Run(const TExportValues& settings, std::vector<std::unique_ptr<TAlbumImages>>& albums,
                          const QString& xmlFile, const TProgress& progress, const TQuestion& question) {
  fProgress = &progress;
  fLog.clear();
  fError.clear();
  fStopped = false;
  fPosition = fItemPosition = fItemTotal = 0;
  fTotal = int(albums.size()) + 1;
  fPhotos = 0;
  fNotFound.clear();
  fFailed.clear();
  Log(QStringLiteral("Start export"));

  // One file: the names are relative to its folder.
  TExportValues v = settings;
  v.XmlPerAlbum = false;
  // Fonts are only asked for when text is drawn: a program without a GUI has none.
  TExportImageStyle style;
  if (v.UseImageText) style.Text = ApplicationImageTextStyle();
  fWriter.Prepare(v, QFileInfo(xmlFile).absolutePath(), false, style);
  TdmAlbum albumData(fMain);
  int selected = 0;
  // The albums are read in one transaction: one of its own for every statement would cost a
  // synchronous write of the archive's header each.
  TTransactionScope reading;
  for (size_t i = 0; i < albums.size() && !fStopped; ++i) {
    TAlbumImages& album = *albums[i];
    const QString name = album.Album().DisplayText();
    const TAlbumCategory* category = album.Category();
    if (!category || category->PathInfo().LocalRoot.isEmpty()) {
      const bool more = i + 1 < albums.size();
      const QString message =
          QStringLiteral("Cannot export album \"%1\" images.\r\nLocal image directory is not defined.\r\n").arg(name);
      Log(QStringLiteral("Album \"%1\" skipped: local image directory not defined").arg(name));
      const bool goOn = question && question(more ? message + QStringLiteral("Continue?") : message, more) && more;
      if (!goOn) {
        Abort(QStringLiteral("Cannot export album \"%1\" images: local image directory is not defined").arg(name));
        return false;
      }
      ++fPosition;
      continue;
    }
    Report(QStringLiteral("Album: ") + name, QStringLiteral("Add album: ") + name);
    if (!album.Loaded()) {
      try {
        album.Load(albumData);
      } catch (const EDatabaseError& e) {
        Abort(QStringLiteral("the pictures of album \"%1\" cannot be read: %2").arg(name, e.Message()));
        return false;
      }
    }
    fItemPosition = 0;
    fItemTotal = album.SelectedCount();
    selected += fItemTotal;
    // The pictures are written into the album's own folder; none is copied afterwards.
    TExportFileList files;
    fWriter.AddAlbum(album, album.Album().LocalPath(), files, [&](const QString& file) {
      ++fItemPosition;
      return Report(QStringLiteral("Exporting images"), QStringLiteral("Exporting: ") + file);
    });
    fNotFound << fWriter.NotFound();
    fFailed.insert(fFailed.end(), fWriter.Failed().begin(), fWriter.Failed().end());
    ++fPosition;
  }

  reading.Commit();

  // A document that describes nothing is no export: it would only replace a good file.
  fPhotos = fWriter.Photos();
  if (fPhotos == 0) {
    Abort(selected == 0 ? QStringLiteral("the albums hold no pictures: nothing written")
                        : QStringLiteral("none of the %1 pictures was found: nothing written").arg(selected));
    fWriter.NewDocument();
    return false;
  }
  QString error;
  if (!fWriter.Save(xmlFile, &error)) {
    Abort(QStringLiteral("%1 cannot be written: %2").arg(xmlFile, error));
    return false;
  }
  ++fPosition;
  Report(QStringLiteral("Ready"), {});
  Log(QStringLiteral("Ready"));
  fProgress = nullptr;
  return true;
}
