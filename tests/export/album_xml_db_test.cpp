// The album XML of albums the program imported and filed: the document byte for byte against golden
// files and checked by the shipped schema (xmllint), picture names that name the files the run
// wrote (the file list's copies, the web album's pictures, numbered and cased), hostile and
// non-Latin texts, photos without keywords or EXIF, missing files, and the XML wizard's run with
// its refusals.

#include "export_support.h"

#include "catalogue/album.h"
#include "catalogue/album_category.h"
#include "catalogue/dm_album.h"
#include "catalogue/dm_foto.h"
#include "catalogue/film.h"
#include "catalogue/foto.h"
#include "export/album_xml_export.h"
#include "export/dm_album_xml.h"
#include "export/dm_web_export.h"

#include <QImage>
#include <QProcess>
#include <QXmlStreamReader>

#include <unistd.h>

namespace {

// Golden files and the schema are read from the source tree, so regenerated golden files are
// written back there too.
const QString kGolden = QStringLiteral(QUILLORA_SOURCE "/tests/export/golden/");
const QString kSchema = QStringLiteral(QUILLORA_SOURCE "/resources/album.xsd");

// An unreadable file gives empty bytes, so a missing golden file shows up as a mismatch rather
// than a crash.
QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// xmllint's verdict on the file against the shipped schema: empty when it validates.
QString SchemaErrors(const QString& file) {
  QProcess xmllint;
  xmllint.start("xmllint", {"--noout", "--schema", kSchema, file});
  // A run that has not ended within 60 seconds counts as an error, so the test fails instead of
  // passing on an empty result.
  if (!xmllint.waitForFinished(60000)) return "xmllint did not run";
  const QString errors = QString::fromUtf8(xmllint.readAllStandardError());
  // Standard error is used only to report a failure; with exit code 0 whatever it printed is
  // ignored, and a failure without any text still yields a non-empty message.
  return xmllint.exitCode() == 0 ? QString() : errors.isEmpty() ? "xmllint failed" : errors;
}

// Each "foto" as its child elements' texts by name, in document order.
struct TFotoText {
  QMap<QString, QString> Fields;
  QStringList Keywords;
  QStringList Exif;  // "name=value"
};
// Walks the document once, keeping the stack of open element names: a foto three levels deep
// starts a record, and text directly inside its child elements fills Fields by element name.
std::vector<TFotoText> Fotos(const QString& file) {
  std::vector<TFotoText> fotos;
  QXmlStreamReader xml(Bytes(file));
  QStringList path;  // the open elements' names
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      path << xml.name().toString();
      if (path.size() == 3 && path.back() == "foto") fotos.emplace_back();
    } else if (xml.isEndElement()) {
      path.removeLast();
    } else if (xml.isCharacters() && path.size() >= 4 && path[2] == "foto") {
      TFotoText& foto = fotos.back();
      const QString text = xml.text().toString();
      // Text may arrive in several pieces, so a field's pieces are appended; keywords are the name
      // elements two levels below keywords, EXIF entries the direct children of EXIFdata.
      if (path.size() == 4)
        foto.Fields[path[3]] += text;
      else if (path[3] == "keywords" && path.size() == 6 && path[5] == "name")
        foto.Keywords << text;
      else if (path[3] == "EXIFdata" && path.size() == 5)
        foto.Exif << path[4] + "=" + text;
    }
    // An element present but empty still counts as present.
    if (xml.isStartElement() && path.size() == 4 && !fotos.empty()) fotos.back().Fields[path[3]];
  }
  // A parse error fails the test but still returns the records read up to that point.
  EXPECT_FALSE(xml.hasError()) << file.toStdString() << ": " << xml.errorString().toStdString();
  return fotos;
}

class AlbumXmlTest : public ExportArchiveTest {
 protected:
  void SetUp() override {
    ExportArchiveTest::SetUp();
    // Two photos carry camera EXIF and the third has none, which the checks on EXIFdata rely on.
    fPhotos = {ImportOne(Camera("Nikon_D70.jpg", "a.jpg")), ImportOne(Camera("Pentax_K10D.jpg", "b.jpg")),
               ImportOne(Plain("c.jpg"))};
    // A terminal escape pasted into the remarks: XML cannot carry it at all.
    Describe(fPhotos[0], "Harbour at dusk & \"boats\" <3\x1b[1m", {"harbour", "R&D <lab>", "Zürich", "東京"},
             "Anna Berg");
    // The album name holds an ampersand and quotes so that their escaping reaches the golden file.
    fAlbum = MakeAlbum("Summer & \"Sun\"", fPhotos, "Trips");
    // The caption set for the second photo's place in the album is what the document later gives
    // as that photo's remarks.
    TdmAlbum(fDm).SetPosition(fAlbum, fPhotos[1], 20, "Caption <b>bold</b> & 'quoted' – ünïcödé");
    // A fixed date keeps the golden bytes the same whatever day the test runs.
    fXml.SetDate(QDate(2026, 12, 14));
    // The controller writes through fXml, so tests can read what it reported, such as NotFound,
    // after Export.
    fController->SetXmlWriter(&fXml);
  }
  int ImportOne(const QString& file) { return Import({file}).back(); }
  // A JPEG without any EXIF.
  QString Plain(const QString& name) {
    // An image drawn in memory and saved by Qt, so it carries no camera EXIF.
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    const QString path = QDir(fSources).filePath(name);
    EXPECT_TRUE(image.save(path, "JPG", 90));
    return path;
  }
  TExportValues XmlRun() {
    TExportValues v;
    // Local disk copies plus the XML document, with no web album, so filename_s stays empty.
    v.ExportDestinations.set(edLocalDisk).set(edXml);
    v.Directory = fOut;
    v.Size = 160;
    v.IncludeImages = true;
    return v;
  }
  // The file's bytes against the golden file; regenerated with QUILLORA_WRITE_GOLDEN=1.
  void ExpectGolden(const QString& file, const QString& golden) {
    const QByteArray bytes = Bytes(file);
    // With the variable set the golden file is first overwritten with the current bytes, so the
    // comparison that follows passes and the run refreshes the file.
    if (qEnvironmentVariableIsSet("QUILLORA_WRITE_GOLDEN")) {
      QFile out(kGolden + golden);
      ASSERT_TRUE(out.open(QIODevice::WriteOnly));
      out.write(bytes);
    }
    // Compared as strings so that a failure prints both documents as text.
    EXPECT_EQ(QString::fromUtf8(bytes).toStdString(), QString::fromUtf8(Bytes(kGolden + golden)).toStdString())
        << golden.toStdString();
  }
  // Every picture the document names is a file below root.
  void ExpectNamedFilesExist(const QString& xml, const QString& root) {
    for (const TFotoText& foto : Fotos(xml))
      for (const QString field : {"filename_l", "filename_s"}) {
        // Names left empty, such as the file list's missing thumbnail, are not looked up.
        if (foto.Fields[field].isEmpty()) continue;
        EXPECT_TRUE(QFileInfo(QDir(root).filePath(foto.Fields[field])).isFile())
            << field.toStdString() << ": " << foto.Fields[field].toStdString();
      }
  }

  TdmAlbumXml fXml;
  std::vector<int> fPhotos;
  int fAlbum = -1;
};

TEST_F(AlbumXmlTest, AnExportWritesTheDocumentByteForByteAndItValidates) {
  Export(XmlRun(), {fAlbum});
  const QString xml = fOut + "/album.xml";
  ExpectGolden(xml, "album-list.xml");
  // The prologue is checked byte for byte, including the blank before the line break.
  EXPECT_TRUE(Bytes(xml).startsWith("<?xml version=\"1.0\" encoding=\"utf-8\" ?> \n<albums xmlns="));
  EXPECT_EQ(SchemaErrors(xml), "");
  ExpectNamedFilesExist(xml, fOut);

  const std::vector<TFotoText> fotos = Fotos(xml);
  ASSERT_EQ(fotos.size(), 3u);
  // Texts come back as they were typed, whatever XML makes of them on the way.
  EXPECT_EQ(fotos[0].Fields["remarks"], "Harbour at dusk & \"boats\" <3 [1m");
  EXPECT_EQ(fotos[0].Keywords, QStringList({"harbour", "R&D <lab>", "Zürich", "東京"}));
  EXPECT_EQ(fotos[1].Fields["remarks"], "Caption <b>bold</b> & 'quoted' – ünïcödé");
  EXPECT_TRUE(fotos[0].Exif.contains("Model=NIKON D70")) << fotos[0].Exif.join('\n').toStdString();
  // Without keywords no "keywords", without EXIF no "EXIFdata".
  EXPECT_FALSE(fotos[1].Fields.contains("keywords"));
  EXPECT_FALSE(fotos[2].Fields.contains("EXIFdata"));
  EXPECT_TRUE(fotos[0].Fields["filename_s"].isEmpty());  // the file list makes no thumbnails
}

TEST_F(AlbumXmlTest, BesideAWebAlbumTheDocumentNamesItsPicturesAndGoesIntoTheAlbumsFolder) {
  auto album = TPersObj::CreateLoaded<TAlbum>(fAlbum);
  album->SetPageTitle("Summer pages");
  ASSERT_TRUE(album->Save());
  TdmWebExport web;
  fController->SetWebExporter(&web);
  TExportValues v = XmlRun();
  // Adding the web destination with thumbnails lets the document name both the large pictures and
  // the thumbnails the web exporter wrote.
  v.ExportDestinations.set(edHtml);
  v.IncludeThumbnails = true;
  // One document per album, named after the album's page title, as the path built below expects.
  v.XmlPerAlbum = v.XmlUseAlbumName = true;
  Export(v, {fAlbum});
  const QString folder = album->LocalPathUnder(fOut + "/");
  const QString xml = folder + "Summer pages.xml";
  ExpectGolden(xml, "album-web.xml");
  EXPECT_EQ(SchemaErrors(xml), "");
  ExpectNamedFilesExist(xml, fOut);
  QStringList large, small;
  for (const TFotoText& foto : Fotos(xml)) {
    large << QFileInfo(foto.Fields["filename_l"]).fileName();
    small << QFileInfo(foto.Fields["filename_s"]).fileName();
  }
  // Both sides are compared as sorted file names, so document order and folders do not matter.
  large.sort();
  small.sort();
  EXPECT_EQ(large, QStringList(web.LargeImages().begin(), web.LargeImages().end()));
  EXPECT_EQ(small, QStringList(web.Thumbnails().begin(), web.Thumbnails().end()));
}

TEST_F(AlbumXmlTest, NumberedAndCasedNamesAreTheNamesOfTheCopies) {
  // Case 0 keeps names as made, 1 upper-cases and 2 lower-cases them, as the check at the end of
  // each round asserts.
  const struct {
    bool Rename;
    int Case;
    QStringList Expected;  // file names of the three large pictures
  } cases[] = {
      {true, 0, {"IMG0001.jpg", "IMG0002.jpg", "IMG0003.jpg"}},
      {true, 1, {"IMG0001.JPG", "IMG0002.JPG", "IMG0003.JPG"}},
      {false, 2, {}},  // each photo's own name, lower case
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    // The output is emptied each round, so a copy from an earlier round cannot satisfy the
    // existence check.
    QDir(fOut).removeRecursively();
    TExportValues v = XmlRun();
    v.RenameFile = c.Rename;
    v.ExportFilePrefix = "IMG";
    v.ExportFileNrDigits = 4;
    v.ExportCase = c.Case;
    Export(v, {fAlbum});
    const QString xml = fOut + "/album.xml";
    EXPECT_EQ(SchemaErrors(xml), "");
    ExpectNamedFilesExist(xml, fOut);
    QStringList names;
    for (const TFotoText& foto : Fotos(xml)) names << QFileInfo(foto.Fields["filename_l"]).fileName();
    // Without renaming there is no fixed list; only the lower case of each name is checked.
    if (!c.Expected.isEmpty()) {
      EXPECT_EQ(names, c.Expected);
    }
    for (const QString& name : names)
      EXPECT_EQ(name, c.Case == 2 ? name.toLower() : c.Case == 1 ? name.toUpper() : name);
  }
}

TEST_F(AlbumXmlTest, MissingFilesAreLeftOutAndOddNamesAndEmptyValuesComeOutSafe) {
  // A photo added where it lies, under a name with blanks, "#" and "-"; one whose camera left a tag
  // blank.
  const QString odd = Camera("Canon_40D.jpg", "my photo-1#2.jpg");
  // Saved straight into the first photo's film rather than imported, so the catalogue points at
  // the file under its odd name.
  auto photo = TPersObj::CreateNew<TFoto>();
  photo->SetFilmId(TPersObj::CreateLoaded<TFoto>(fPhotos[0])->FilmId());
  photo->SetFileName(odd);
  ASSERT_TRUE(Catalogue().Foto().SaveNumbered(*photo));
  const QString blank = Camera("Canon_40D.jpg", "d.jpg");
  // exiv2 sets the Artist tag to a single blank, a value the EXIF output must keep as it is.
  ASSERT_EQ(QProcess::execute("exiv2", {"-q", "-M", "set Exif.Image.Artist Ascii ' '", blank}), 0);
  const int blankId = Import({blank}).back();
  TdmAlbum(fDm).AddToAlbum({photo->Id(), blankId}, fAlbum);
  // The second photo's file is deleted so the export finds it missing.
  ASSERT_TRUE(QFile::remove(PhotoFile(fPhotos[1])));

  Export(XmlRun(), {fAlbum});
  const QString xml = fOut + "/album.xml";
  EXPECT_EQ(SchemaErrors(xml), "");
  QStringList ids, names;
  for (const TFotoText& foto : Fotos(xml)) {
    ids << foto.Fields["id"];
    names << QFileInfo(foto.Fields["filename_l"]).fileName();
  }
  // A missing file leaves its photo out of the document and is listed in NotFound with its full
  // path.
  EXPECT_FALSE(ids.contains(QString::number(fPhotos[1])));
  EXPECT_EQ(fXml.NotFound(), QStringList{PhotoFile(fPhotos[1])});
  // Blanks, '-' and '#' in the copy's name become underscores: my photo-1#2.jpg is written as
  // my_photo_1_2.jpg.
  EXPECT_TRUE(names.contains("my_photo_1_2.jpg")) << names.join(' ').toStdString();
  ExpectNamedFilesExist(xml, fOut);
  bool emptyArtist = false;
  // The blank Artist value is written unchanged, so one entry reads Artist= followed by a blank.
  for (const TFotoText& foto : Fotos(xml)) emptyArtist |= foto.Exif.contains("Artist= ");
  EXPECT_TRUE(emptyArtist);
}

TEST_F(AlbumXmlTest, ATargetThatCannotBeWrittenLeavesNothingAndKeepsWhatWasThere) {
  // The writer is driven directly: prepared for the run, given one album, then saved to targets
  // that cannot be written.
  TAlbumImages album(fAlbum);
  album.Load(Catalogue().Album());
  TExportFileList files;
  fXml.Prepare(XmlRun(), fOut, true, {});
  fXml.AddAlbum(album, fOut, files, {});
  QString error;
  // The target's folder is a regular file, so saving there must fail and leave that file's single
  // byte untouched.
  const QString underFile = WriteFile(fDir.filePath("plain-file"), "x") + "/album.xml";
  EXPECT_FALSE(fXml.Save(underFile, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(Bytes(fDir.filePath("plain-file")), "x");

  // An existing document is replaced only by a complete one; root writes anywhere.
  if (geteuid() == 0) return;
  const QString locked = fDir.filePath("locked");
  QDir().mkpath(locked);
  const QString old = WriteFile(locked + "/album.xml", "old");
  // Read and search permission only: the existing document stays readable, but nothing can be
  // created or renamed in the folder.
  QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
  fXml.AddAlbum(album, fOut, files, {});
  error.clear();
  EXPECT_FALSE(fXml.Save(old, &error));
  EXPECT_FALSE(error.isEmpty());
  // Write permission comes back before the checks, so the folder can be changed and removed again
  // whatever they find.
  QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_EQ(Bytes(old), "old");
  // Hidden files are listed too, so a temporary file left by the failed save would show up here.
  EXPECT_EQ(QDir(locked).entryList(QDir::Files | QDir::Hidden), QStringList{"album.xml"});
}

class AlbumXmlWizardTest : public AlbumXmlTest {
 protected:
  // The album's category keeps its albums' pictures below root.
  void SetLocalRoot(int album, const QString& root) {
    // The folder is made first and stored as the local directory of the album's category, below
    // which the wizard run writes pictures.
    QDir().mkpath(root);
    auto category = TPersObj::CreateLoaded<TAlbumCategory>(TPersObj::CreateLoaded<TAlbum>(album)->CategoryId());
    category->SetLocalDirectory(root);
    ASSERT_TRUE(category->Save());
  }
  // Runs the XML wizard on the given albums with the fixed date; ask answers the questions the run
  // puts, and tests that expect none pass an empty one.
  bool Run(const std::vector<int>& ids, const QString& file, bool images, const TAlbumXmlExport::TQuestion& ask) {
    std::vector<std::unique_ptr<TAlbumImages>> albums = Albums(ids);
    TExportValues v;
    v.IncludeImages = images;
    v.IncludeThumbnails = true;
    fRun.Writer().SetDate(QDate(2026, 12, 14));
    return fRun.Run(v, albums, file, {}, ask);
  }
  TAlbumXmlExport fRun{fDm};
};

TEST_F(AlbumXmlWizardTest, PicturesAreWrittenIntoTheAlbumsFolderAndNamedFromTheDocument) {
  SetLocalRoot(fAlbum, fDir.filePath("albums"));
  const QString xml = fDir.filePath("xml/album.xml");
  QDir().mkpath(fDir.filePath("xml"));
  ASSERT_TRUE(Run({fAlbum}, xml, true, {})) << fRun.Error().toStdString();
  EXPECT_EQ(SchemaErrors(xml), "");
  ExpectNamedFilesExist(xml, fDir.filePath("xml"));
  const std::vector<TFotoText> fotos = Fotos(xml);
  ASSERT_EQ(fotos.size(), 3u);
  // The picture name is relative to the document's folder, so it climbs out of xml into albums.
  EXPECT_TRUE(fotos[0].Fields["filename_l"].startsWith("../albums/")) << fotos[0].Fields["filename_l"].toStdString();
  // The copy written by this run is 150 pixels wide.
  EXPECT_EQ(SizeOf(QDir(fDir.filePath("xml")).filePath(fotos[0].Fields["filename_l"])).width(), 150);
  EXPECT_EQ(fRun.Log().first(), "Start export");
  EXPECT_EQ(fRun.Log().last(), "Ready");
}

TEST_F(AlbumXmlWizardTest, AnAlbumWithoutAFolderIsSkippedOrEndsTheRun) {
  // This album's category, Nowhere, gets no local directory, so its pictures have nowhere to go.
  const int other = MakeAlbum("Elsewhere", {fPhotos[0]}, "Nowhere");
  SetLocalRoot(fAlbum, fDir.filePath("albums"));
  const QString xml = fDir.filePath("album.xml");
  QStringList asked;
  // Builds a question handler that records each message, marked [yes/no] when more albums follow
  // and [ok] otherwise, and always gives the same answer.
  auto answer = [&](bool yes) {
    return [&asked, yes](const QString& message, bool more) {
      asked << message + (more ? " [yes/no]" : " [ok]");
      return yes;
    };
  };

  // Last in the run: OK is all there is, and the run ends without a file.
  EXPECT_FALSE(Run({fAlbum, other}, xml, false, answer(true)));
  EXPECT_EQ(asked, QStringList{"Cannot export album \"Elsewhere\" images.\r\nLocal image directory is not defined.\r\n "
                               "[ok]"});
  EXPECT_EQ(fRun.Log().mid(fRun.Log().size() - 2),
            QStringList({"Album \"Elsewhere\" skipped: local image directory not defined", "Export aborted"}));
  EXPECT_FALSE(QFile::exists(xml));

  // Followed by another: Yes goes on, No ends it.
  asked.clear();
  // Answering Yes skips the album without a folder and writes the remaining album's three photos.
  EXPECT_TRUE(Run({other, fAlbum}, xml, false, answer(true)));
  EXPECT_TRUE(asked.value(0).endsWith("Continue? [yes/no]")) << asked.join('|').toStdString();
  EXPECT_EQ(Fotos(xml).size(), 3u);
  EXPECT_EQ(SchemaErrors(xml), "");
  // The file is removed so that the next run's No answer can be seen to write none.
  QFile::remove(xml);
  EXPECT_FALSE(Run({other, fAlbum}, xml, false, answer(false)));
  EXPECT_FALSE(QFile::exists(xml));
}

TEST_F(AlbumXmlWizardTest, AlbumsWithNothingToDescribeWriteNoFile) {
  SetLocalRoot(fAlbum, fDir.filePath("albums"));
  const int empty = MakeAlbum("Empty", {}, "Trips");
  SetLocalRoot(empty, fDir.filePath("albums"));
  const QString xml = fDir.filePath("album.xml");
  // An album with no photos gives nothing to describe, so no file is written and Error says why.
  EXPECT_FALSE(Run({empty}, xml, false, {}));
  EXPECT_EQ(fRun.Error(), "the albums hold no pictures: nothing written");
  // With every photo's file deleted, all three pictures are reported missing and again nothing is
  // written.
  for (int photo : fPhotos) ASSERT_TRUE(QFile::remove(PhotoFile(photo)));
  EXPECT_FALSE(Run({fAlbum}, xml, true, {}));
  EXPECT_EQ(fRun.Error(), "none of the 3 pictures was found: nothing written");
  EXPECT_EQ(fRun.NotFound().size(), 3);
  EXPECT_FALSE(QFile::exists(xml));
}

}  // namespace
