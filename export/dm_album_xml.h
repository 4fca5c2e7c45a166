#pragma once
// The album XML: exported albums described for other programs and web sites. Per album its name,
// the folder of its pictures and the export date; per photo its id, caption, location, remarks,
// batch year and month, keywords, the stored EXIF values and the names of its large picture and
// thumbnail, named as the web album names them. The document validates against "album.xsd".
//
// Albums are streamed into a temporary file as they are added, so an album of any size takes
// little memory; Save writes the finished document through a temporary file beside the target,
// which replaces the target only when it is complete.

#include "export/export_hooks.h"
#include "export/photo_pictures.h"
#include "export/web_names.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

// What the document says of one photo.
struct TXMLKeyword {
  int Id = -1;
  QString Name;
};
using TXMLKeywords = std::vector<TXMLKeyword>;
// The stored EXIF record: element names with their trimmed values (a single blank when empty).
using TXMLEXIFdata = std::vector<std::pair<QString, QString>>;
struct TXMLFoto {
  int Id = -1;
  QString Name;  // the photo's caption: year / batch - number
  QString Location;
  QString Remarks;
  QString Year;
  QString Month;
  TXMLKeywords Keywords;
  TXMLEXIFdata EXIFdata;
  QString FileNameL;  // relative, with "/"
  QString FileNameS;  // empty without thumbnails
};
struct TXMLAlbum {
  QString Name;
  QString Images;  // the XML file's folder below the export folder, "/"-separated, with a trailing "/"
  QDate Date;
};

class TdmAlbumXml : public IAlbumXmlWriter {
 public:
  // The default namespace of the root element, where "album.xsd" is published.
  static inline const QString kNamespace = QStringLiteral("https://quillora.example/schema/album.xsd");
  // The first line of every document, as other programs expect it.
  static inline const QByteArray kFirstLine = "<?xml version=\"1.0\" encoding=\"utf-8\" ?> \n";

  TdmAlbumXml();
  ~TdmAlbumXml() override;
  TdmAlbumXml(const TdmAlbumXml&) = delete;
  TdmAlbumXml& operator=(const TdmAlbumXml&) = delete;

  // The date the albums are exported on; today unless set.
  void SetDate(const QDate& date) { fDate = date; }

  // exportDirectory: the root the document's names are relative to. referencesOnly: the pictures
  // are the export file list's copies (each photo's own name, or the run's numbered one); else
  // the web album's large pictures and thumbnails, written here when images are asked and they
  // are missing (or forced) and not already written in this run.
  void Prepare(const TExportValues& settings, const QString& exportDirectory, bool referencesOnly,
               const TExportImageStyle& style) override;
  // directory: where the album's pictures are. The document goes into directory with one file per
  // album, else into the export folder. report is called after each photo with its file name.
  void AddAlbum(const TAlbumImages& album, const QString& directory, TExportFileList& files,
                const TExportReport& report) override;
  bool Save(const QString& path, QString* error) override;
  // Forgets the albums added since the last Save.
  void NewDocument();

  // Photos described in the document so far.
  int Photos() const { return fPhotos; }
  // Of the last album: the selected pictures not found, and the pictures that could not be written.
  const QStringList& NotFound() const { return fNotFound; }
  const std::vector<TWebImageError>& Failed() const { return fFailed; }

 private:
  class TDocument;
  struct TAlbumRun;
  TXMLFoto Describe(TFoto& photo, const TAlbumImageItem& item) const;
  // Names the photo's pictures in foto and queues what this album writes or copies.
  void Pictures(TAlbumRun& run, TFoto& photo, const TAlbumImageItem& item, const QString& file, int sequence,
                TXMLFoto& foto);
  void ListedPicture(TAlbumRun& run, TFoto& photo, const TAlbumImageItem& item, const QString& file, int sequence,
                     TXMLFoto& foto);

  TExportValues fSettings;
  QString fExportDirectory;
  bool fReferencesOnly = true;
  TExportImageStyle fStyle;
  TWebNaming fNaming;
  QDate fDate;
  std::unique_ptr<TDocument> fDocument;
  int fPhotos = 0;
  QStringList fNotFound;
  std::vector<TWebImageError> fFailed;
  TPictureQueue fPictures;
};
