#include "export/dm_album_xml.h"

#include "catalogue/foto.h"
#include "catalogue/keyword.h"
#include "common/file_locator.h"
#include "common/log.h"
#include "export/album_images.h"
#include "imaging/exif_xml.h"
#include "imaging/graphics_format_collection.h"
#include "store/database_error.h"
#include "store/transaction_scope.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryFile>
#include <QXmlStreamWriter>

#include <unordered_map>

namespace {

// Photos read at a time: an IN list well below the engine's limit, and little memory whatever the
// album's size.
constexpr size_t kPhotosPerRead = 1000;

// What XML 1.0 cannot carry at all, not even as a character reference (control characters other
// than tab and line ends, lone surrogates, U+FFFE and U+FFFF), becomes a blank.
QString XmlText(const QString& text) {
  QString clean = text;
  for (qsizetype i = 0; i < clean.size(); ++i) {
    const QChar c = clean.at(i);
    if (c.isHighSurrogate() && i + 1 < clean.size() && clean.at(i + 1).isLowSurrogate()) {
      ++i;
      continue;
    }
    const char16_t u = c.unicode();
    if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || c.isSurrogate() || u == 0xfffe || u == 0xffff)
      clean[i] = QLatin1Char(' ');
  }
  return clean;
}

// folder as seen from root, with "/" and a trailing "/"; empty for root itself.
QString RelativeFolder(const QString& root, const QString& folder) {
  const QString relative = QDir::fromNativeSeparators(QDir(root).relativeFilePath(QDir::cleanPath(folder)));
  return relative.isEmpty() || relative == QLatin1String(".") ? QString() : relative + QLatin1Char('/');
}

// The photos of ids with their keywords and batch texts; the thumbnails stay in the archive.
std::unordered_map<int, std::unique_ptr<TFoto>> ReadPhotos(const std::vector<int>& ids) {
  std::unordered_map<int, std::unique_ptr<TFoto>> photos;
  for (auto& photo : TFoto::ReadMany(ids, QStringLiteral("fotoid, filmid, fotonr, locatie, omschrijving, filename, "
                                                         "defaultfilename, exifxml, exifdate, exiftime, photographer")))
    photos[photo->Id()] = std::move(photo);
  return photos;
}

}  // namespace

// The document being written, in a temporary file until it is saved.
class TdmAlbumXml::TDocument {
 public:
  TDocument() {
    fOpen = fFile.open();
    fXml.setDevice(&fFile);
    fXml.setAutoFormatting(true);
    fXml.setAutoFormattingIndent(2);
    fXml.writeStartElement(QStringLiteral("albums"));
    fXml.writeDefaultNamespace(kNamespace);
  }

  void BeginAlbum(const TXMLAlbum& album) {
    fXml.writeStartElement(QStringLiteral("album"));
    fXml.writeAttribute(QStringLiteral("name"), XmlText(album.Name));
    fXml.writeAttribute(QStringLiteral("images"), XmlText(album.Images));
    // One fixed form, whatever the machine's locale: other programs read it.
    fXml.writeAttribute(QStringLiteral("date"), album.Date.toString(Qt::ISODate));
  }
  void EndAlbum() { fXml.writeEndElement(); }

  void Write(const TXMLFoto& foto) {
    fXml.writeStartElement(QStringLiteral("foto"));
    fXml.writeTextElement(QStringLiteral("id"), QString::number(foto.Id));
    Text(QStringLiteral("name"), foto.Name);
    Text(QStringLiteral("location"), foto.Location);
    Text(QStringLiteral("remarks"), foto.Remarks);
    Text(QStringLiteral("year"), foto.Year);
    Text(QStringLiteral("month"), foto.Month);
    if (!foto.Keywords.empty()) {
      fXml.writeStartElement(QStringLiteral("keywords"));
      for (const TXMLKeyword& keyword : foto.Keywords) {
        fXml.writeStartElement(QStringLiteral("keyword"));
        fXml.writeTextElement(QStringLiteral("id"), QString::number(keyword.Id));
        Text(QStringLiteral("name"), keyword.Name);
        fXml.writeEndElement();
      }
      fXml.writeEndElement();
    }
    if (!foto.EXIFdata.empty()) {
      fXml.writeStartElement(QStringLiteral("EXIFdata"));
      for (const auto& [name, value] : foto.EXIFdata) Text(name, value);
      fXml.writeEndElement();
    }
    Text(QStringLiteral("filename_l"), foto.FileNameL);
    Text(QStringLiteral("filename_s"), foto.FileNameS);
    fXml.writeEndElement();
  }

  // The first line, then the document; the target is replaced only by a complete file.
  bool SaveAs(const QString& path, QString* error) {
    fXml.writeEndDocument();
    if (!fOpen || fXml.hasError() || !fFile.flush() || !fFile.seek(0)) {
      if (error) *error = QStringLiteral("the document could not be made: ") + fFile.errorString();
      return false;
    }
    QSaveFile out(path);
    bool ok = out.open(QIODevice::WriteOnly) && out.write(kFirstLine) == kFirstLine.size();
    // The writer starts the root on a line of its own; the first line ends in one already.
    bool first = true;
    while (ok && !fFile.atEnd()) {
      QByteArray chunk = fFile.read(1 << 20);
      if (first && chunk.startsWith('\n')) chunk.remove(0, 1);
      first = false;
      ok = !chunk.isEmpty() && out.write(chunk) == chunk.size();
    }
    ok = ok && out.commit();
    if (!ok && error) *error = out.errorString().isEmpty() ? fFile.errorString() : out.errorString();
    return ok;
  }

 private:
  void Text(const QString& name, const QString& value) { fXml.writeTextElement(name, XmlText(value)); }

  QTemporaryFile fFile;
  bool fOpen = false;
  QXmlStreamWriter fXml;
};

// The album at hand.
struct TdmAlbumXml::TAlbumRun {
  const TAlbumImages& Album;
  QString Directory;  // where its pictures are
  QString Relative;   // the same below the export folder, "/"-separated, with a trailing "/"
  TWebLayout Layout;
  TExportFileList& Files;
  QSet<QString> Written;  // pictures already written in this run (by the web album)
};

TdmAlbumXml::TdmAlbumXml() = default;

TdmAlbumXml::~TdmAlbumXml() = default;

void TdmAlbumXml::Prepare(const TExportValues& settings, const QString& exportDirectory, bool referencesOnly,
                          const TExportImageStyle& style) {
  fSettings = settings;
  fExportDirectory = QDir::cleanPath(exportDirectory);
  fReferencesOnly = referencesOnly;
  fStyle = style;
  fNaming = {settings.RenameFile, settings.ExportFilePrefix, settings.ExportFileNrDigits, settings.ExportCase};
  NewDocument();
}

bool TdmAlbumXml::Save(const QString& path, QString* error) {
  if (!fDocument) fDocument = std::make_unique<TDocument>();
  const bool saved = fDocument->SaveAs(path, error);
  NewDocument();
  return saved;
}

void TdmAlbumXml::NewDocument() {
  fDocument.reset();
  fPhotos = 0;
}

TXMLFoto TdmAlbumXml::Describe(TFoto& photo, const TAlbumImageItem& item) const {
  TXMLFoto foto;
  foto.Id = photo.Id();
  foto.Name = photo.DisplayText();
  foto.Location = photo.Location();
  // The album's own caption for the photo says more than the photo's remarks.
  foto.Remarks = item.Caption != foto.Name ? item.Caption : photo.Description();
  foto.Year = photo.BatchYear();
  foto.Month = photo.BatchMonth();
  TEnumerator keywords = photo.Keywords();
  while (TPersObj* keyword = keywords.Next())
    foto.Keywords.push_back({keyword->Id(), static_cast<TKeyword*>(keyword)->Keyword()});
  for (const QString& line : ParseExifXml(photo.ExifXml())) {
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    foto.EXIFdata.emplace_back(line.left(equals), line.mid(equals + 1));
  }
  return foto;
}

void TdmAlbumXml::AddAlbum(const TAlbumImages& album, const QString& directory, TExportFileList& files,
                           const TExportReport& report) {
  fNotFound.clear();
  fFailed.clear();
  if (!fDocument) fDocument = std::make_unique<TDocument>();
  TAlbumRun run{album, QDir::cleanPath(directory), RelativeFolder(fExportDirectory, directory), {}, files, {}};
  run.Layout.LoadFromBlobText(album.LayoutText());
  for (int i = 0; i < files.Count(); ++i)
    if (files.Entry(i)->Done()) run.Written.insert(QDir::cleanPath(files.Entry(i)->TargetPath()));
  const QString xmlFolder = fSettings.XmlPerAlbum ? directory : fExportDirectory;
  fDocument->BeginAlbum({album.Album().DisplayText(), RelativeFolder(fExportDirectory, xmlFolder),
                         fDate.isValid() ? fDate : QDate::currentDate()});

  std::vector<const TAlbumImageItem*> selected;
  for (const TAlbumImageItem& item : album.Items())
    if (item.Selected) selected.push_back(&item);
  int sequence = 0;
  bool stop = false;
  try {
    // One transaction for all the reads: a transaction of its own for every statement would cost
    // a synchronous write of the archive's header each.
    TTransactionScope reading;
    for (size_t start = 0; start < selected.size() && !stop; start += kPhotosPerRead) {
      const size_t end = std::min(selected.size(), start + kPhotosPerRead);
      std::vector<int> ids;
      for (size_t i = start; i < end; ++i) ids.push_back(selected[i]->PhotoId);
      const auto photos = ReadPhotos(ids);
      for (size_t i = start; i < end && !stop; ++i) {
        const TAlbumImageItem& item = *selected[i];
        QString label;
        const QString file = TFileLocator::Instance().Locate(item.File, label);
        const auto found = photos.find(item.PhotoId);
        if (file.isEmpty() || found == photos.end()) {
          fNotFound << item.File;
          continue;
        }
        TXMLFoto foto = Describe(*found->second, item);
        Pictures(run, *found->second, item, file, ++sequence, foto);
        fDocument->Write(foto);
        ++fPhotos;
        stop = report && report(QFileInfo(file).fileName());
      }
    }
    reading.Commit();
  } catch (const EDatabaseError& e) {
    fFailed.push_back({album.Album().DisplayText(), QStringLiteral("the archive could not be read: ") + e.Message()});
  }
  for (TWebImageError& failed : fPictures.Wait()) fFailed.push_back(std::move(failed));
  for (const TWebImageError& failed : fFailed)
    Log(QStringLiteral("TdmAlbumXml.AddAlbum"), failed.Source + QStringLiteral(": ") + failed.Reason);
  fDocument->EndAlbum();
}

void TdmAlbumXml::Pictures(TAlbumRun& run, TFoto& photo, const TAlbumImageItem& item, const QString& file, int sequence,
                           TXMLFoto& foto) {
  if (fReferencesOnly) {
    ListedPicture(run, photo, item, file, sequence, foto);
    return;
  }
  const TPlaceholderValues values = TdmTemplate::PhotoValues(photo, sequence);
  const QString base = PhotoImageBase(file, fNaming, sequence, values);
  // A Photoshop file goes out as it is when asked; anything else as the web album's pictures.
  const bool psd = fSettings.IncludePsd && TGraphicsFormatCollection::IsPSD(file);
  const QString large =
      psd ? WithLetterCase(base + QStringLiteral("_l.psd"), fNaming.Case) : LargeImageName(base, fNaming);
  const QString small = fSettings.IncludeThumbnails ? SmallImageName(base, fNaming) : QString();
  foto.FileNameL = run.Relative + large;
  if (!small.isEmpty()) foto.FileNameS = run.Relative + small;
  if (!fSettings.IncludeImages) return;

  const QString largePath = QDir(run.Directory).filePath(large);
  const QString smallPath = small.isEmpty() ? QString() : QDir(run.Directory).filePath(small);
  auto wanted = [&](const QString& path) {
    return !run.Written.contains(path) && (fSettings.ForceImages || !QFileInfo::exists(path));
  };
  std::vector<TSaveImageTarget> targets;
  if (wanted(largePath)) {
    TSaveImageOptions copy;
    copy.FullSize = true;
    targets.push_back(
        {largePath, psd ? copy : LargePictureOptions(run.Layout.Details, fSettings, fStyle, photo, values)});
  }
  // The copy needs no decoding; the thumbnail does, and may fail on its own.
  if (psd) {
    fPictures.Add(file, std::move(targets));
    targets.clear();
  }
  if (!smallPath.isEmpty() && wanted(smallPath))
    targets.push_back({smallPath, ThumbnailOptions(run.Layout.ThumbnailPart())});
  fPictures.Add(file, std::move(targets));
  for (const QString& path : {largePath, smallPath})
    if (!path.isEmpty() && !run.Written.contains(path))
      run.Files.Add(path, run.Directory, {}, path != largePath, true, item.PhotoId, {});
}

void TdmAlbumXml::ListedPicture(TAlbumRun& run, TFoto& photo, const TAlbumImageItem& item, const QString& file,
                                int sequence, TXMLFoto& foto) {
  // The export file list copies the pictures: the document names them as the list will, so the
  // entry itself is named here and the list keeps that name.
  const TGraphicsFormatCollection& formats = TGraphicsFormatCollection::Instance();
  QString source = file;
  QString extension = QStringLiteral(".jpg");  // converted
  if (formats.IsMovie(item.Original) || formats.IsMovie(file)) {
    // A movie goes out as it is, under its own extension; its album picture is only its still.
    QString label;
    const QString movie = formats.IsMovie(file) ? file : TFileLocator::Instance().Locate(item.Original, label);
    if (!movie.isEmpty()) {
      source = movie;
      extension.clear();
    }
  } else if (fSettings.IncludePsd && TGraphicsFormatCollection::IsPSD(file)) {
    extension.clear();
  }
  std::unique_ptr<TExportFileInfo> unlisted;
  TExportFileInfo& entry =
      fSettings.IncludeImages
          ? run.Files.Add(source, run.Directory, extension, false, false, sequence, run.Album.Album().DisplayText())
          : *(unlisted = std::make_unique<TExportFileInfo>(source, run.Directory, extension));
  entry.SetPhotoId(photo.Id());
  if (fNaming.Rename)
    entry.RenameToNumbered(fNaming.Prefix, fNaming.Digits, sequence);
  else
    entry.SetTargetBaseName(PhotoImageBase(file, fNaming, sequence, {}));
  if (fNaming.Case == 1 || fNaming.Case == 2) entry.ApplyCase(fNaming.Case == 1);
  foto.FileNameL = run.Relative + entry.TargetBaseName() + entry.TargetExt();
}
