// quillctl export-xml and export --xml on an archive that quillctl itself filled: the album XML
// checked by the schema that ships beside the program, its picture names against the files written,
// texts with markup characters and non-Latin letters, and the refusals that leave no file behind.

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "qt_printers.h"

namespace {

// One quillctl run: its exit code, and its standard output and standard error decoded as UTF-8.
struct TRun {
  int status = -1;
  QString out, err;
};

// The schema the build puts beside quillctl.
const QString kSchema = QFileInfo(QStringLiteral(QUILLCTL_PATH)).dir().filePath(QStringLiteral("album.xsd"));

// A file that cannot be opened reads as an empty string, so a missing export fails the comparison
// that follows instead of aborting the test.
QString Text(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Every text of the named element, in document order (the document is small and flat enough).
QStringList Elements(const QString& xml, const QString& name) {
  QStringList texts;
  // Only attribute-free elements with no nested tags match, because the text may hold no '<';
  // escaped text such as "<name>R&amp;D &lt;lab&gt;</name>" still matches, since '&' is allowed.
  const QRegularExpression element(QStringLiteral("<%1>([^<]*)</%1>").arg(name));
  for (auto it = element.globalMatch(xml); it.hasNext();) {
    QString text = it.next().captured(1);
    // "&amp;" is undone last, so "&amp;lt;" becomes the literal "&lt;" and not "<".
    text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&amp;", "&");
    texts << text;
  }
  return texts;
}

class QuillctlXmlTest : public ::testing::Test {
 protected:
  // Every later step addresses things by id, relying on the order of the adds here: categories 1
  // ("Trips", which has an albums folder) and 2 ("Loose", which has none), album 1, and photos 1
  // to 3. Photo 1 is tagged with one tag full of markup characters and one in Greek.
  void SetUp() override {
    fArchive = fHome.filePath("a.adb");
    // The archive does not exist yet, so this call uses Run without the --archive prefix that Q
    // adds.
    ASSERT_EQ(Run({"create", fArchive}).status, 0);
    const TRun imported = Q({"import", QUILLORA_TESTDATA "/camera-jpeg", "--target", fHome.filePath("images")});
    ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
    QDir().mkpath(fHome.filePath("albums"));
    ASSERT_EQ(Q({"album-category", "add", "Trips", "--directory", fHome.filePath("albums")}).status, 0);
    ASSERT_EQ(Q({"album-category", "add", "Loose"}).status, 0);
    // The name holds '&', double quotes, '<' and non-Latin letters, so that both XML escaping and
    // UTF-8 output are exercised.
    ASSERT_EQ(Q({"album", "add", "Tom & \"Jerry\" <3 Zürich 東京", "--category", "1"}).status, 0);
    ASSERT_EQ(Q({"album", "add-photos", "1", "1", "2", "3"}).status, 0);
    ASSERT_EQ(Q({"photo", "tag", "1", "R&D <lab>", "Ελλάδα"}).status, 0);
  }
  // QUILLORA_HOME points at the temporary folder, so quillctl's own state stays inside fHome. If
  // the 120 s wait times out, the failure is recorded and whatever output exists is still
  // returned.
  TRun Run(const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUILLORA_HOME", fHome.path());
    p.setProcessEnvironment(env);
    p.start(QUILLCTL_PATH, args);
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
  }
  TRun Q(const QStringList& args) { return Run(QStringList{"--archive", fArchive} + args); }
  // xmllint's verdict against the shipped schema: empty when the file validates.
  static QString SchemaErrors(const QString& file) {
    QProcess xmllint;
    xmllint.start("xmllint", {"--noout", "--schema", kSchema, file});
    if (!xmllint.waitForFinished(60000)) return "xmllint did not run";
    return xmllint.exitCode() == 0 ? QString() : QString::fromUtf8(xmllint.readAllStandardError()) + " ";
  }
  // The album's photo files as the archive has them.
  QStringList AlbumFiles(const QString& album) {
    QStringList files;
    // Output that is not a JSON array yields an empty list rather than an error.
    for (const QJsonValue& photo :
         QJsonDocument::fromJson(Q({"--json", "album", "photos", album}).out.toUtf8()).array())
      files << photo.toObject()["file"].toString();
    return files;
  }

  QTemporaryDir fHome;
  QString fArchive;
};

TEST_F(QuillctlXmlTest, TheAlbumIsDescribedWithItsPicturesAndValidates) {
  // The XML goes into site/, one level below fHome, which is why the picture paths written into it
  // start with "../".
  const QString xml = fHome.filePath("site/holiday.xml");
  // --images also writes the picture files; the existence checks below depend on it.
  const TRun run = Q({"export-xml", "--album", "1", "--to", xml, "--images"});
  ASSERT_EQ(run.status, 0) << run.err.toStdString() << run.out.toStdString();
  EXPECT_TRUE(run.out.contains("Wrote " + xml + ": 1 album(s), 3 photo(s)")) << run.out.toStdString();
  const QString text = Text(xml);
  // The exact header, including the blank before the line break, is part of the expectation.
  EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\" ?> \n")) << text.left(80).toStdString();
  EXPECT_EQ(SchemaErrors(xml), "");
  EXPECT_TRUE(text.contains("name=\"Tom &amp; &quot;Jerry&quot; &lt;3 Zürich 東京\"")) << text.toStdString();
  EXPECT_TRUE(text.contains(QDate::currentDate().toString(Qt::ISODate)));
  // The first name element is skipped. The next two must be photo 1's tags, decoded back to their
  // raw text.
  EXPECT_EQ(Elements(text, "name").mid(1, 2), QStringList({"R&D <lab>", "Ελλάδα"}));
  // The pictures are in the album's folder below the category's, named as the document says.
  const QStringList large = Elements(text, "filename_l");
  const QStringList small = Elements(text, "filename_s");
  ASSERT_EQ(large.size(), 3);
  for (const QString& name : large + small) {
    EXPECT_TRUE(name.startsWith("../albums/")) << name.toStdString();
    EXPECT_TRUE(QFileInfo(fHome.filePath("site/" + name)).isFile()) << name.toStdString();
  }
  // Each archive file's base name must match exactly one large picture. For example, "x.jpg" must
  // match exactly one entry ending in "/x_l.jpg".
  for (const QString& file : AlbumFiles("1"))
    EXPECT_EQ(large.filter(QRegularExpression("/" + QFileInfo(file).completeBaseName() + "_l\\.jpg$")).size(), 1)
        << file.toStdString();
}

TEST_F(QuillctlXmlTest, AnExportWithXmlNamesTheCopiesItMade) {
  const QString out = fHome.filePath("out");
  // With these options the copies are named "img" plus a four-digit counter in lower case, so the
  // third copy becomes img0003.jpg.
  const TRun run = Q({"export", "--album", "1", "--to", out, "--size", "300", "--xml", "--rename", "IMG", "--digits",
                      "4", "--case", "lower"});
  ASSERT_EQ(run.status, 0) << run.err.toStdString() << run.out.toStdString();
  const QString xml = out + "/album.xml";
  EXPECT_EQ(SchemaErrors(xml), "");
  const QStringList large = Elements(Text(xml), "filename_l");
  ASSERT_EQ(large.size(), 3);
  EXPECT_TRUE(large[2].endsWith("/img0003.jpg")) << large[2].toStdString();
  // The names in this XML are relative to the output folder, not to fHome.
  for (const QString& name : large) EXPECT_TRUE(QFileInfo(out + "/" + name).isFile()) << name.toStdString();
}

// What cannot be described gives one line on stderr, and no file: an existing one stays as it was.
TEST_F(QuillctlXmlTest, RefusalsAreOneLineAndLeaveNoFile) {
  // Album 2's only picture, photo 4, has its file deleted below, so none of its pictures can be
  // found.
  ASSERT_EQ(Q({"album", "add", "Gone", "--category", "1"}).status, 0);  // album 2
  ASSERT_EQ(Q({"album", "add-photos", "2", "4"}).status, 0);
  ASSERT_EQ(Q({"album", "add", "Empty", "--category", "1"}).status, 0);     // album 3
  ASSERT_EQ(Q({"album", "add", "Homeless", "--category", "2"}).status, 0);  // album 4, no local folder
  ASSERT_EQ(Q({"album", "add-photos", "4", "5"}).status, 0);
  // If album 2 had no files, value(0) would be empty and the remove would fail, stopping the test
  // here.
  ASSERT_TRUE(QFile::remove(AlbumFiles("2").value(0)));
  const QString kept = fHome.filePath("kept.xml");
  // kept.xml holds "old", so each refusal can show that an existing file is left untouched.
  QFile file(kept);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("old");
  file.close();
  const QString blocker = fHome.filePath("blocker");
  // blocker is a plain file, so a path below it such as blocker/album.xml cannot be created.
  QFile(blocker).open(QIODevice::WriteOnly);

  const struct {
    QStringList Args;
    int Status;
    QString Error;
  } cases[] = {
      {{"--album", "2", "--to", kept}, 1, "none of the 1 pictures was found: nothing written"},
      {{"--album", "3", "--to", kept}, 1, "the albums hold no pictures: nothing written"},
      {{"--album", "4", "--to", kept},
       1,
       "Cannot export album \"Homeless\" images: local image directory is not defined"},
      {{"--album", "1", "--to", blocker + "/album.xml"}, 1, "cannot be made"},
      {{"--album", "99", "--to", kept}, 1, "Album 99 is not in the archive"},
      {{"--album", "1"}, 2, "give --to FILE"},
      {{"--album", "1", "--category", "1", "--to", kept}, 2, "give one of --album or --category"},
      {{"--album", "one", "--to", kept}, 2, "--album takes ids: one"},
  };
  // Per the table, refusals of what cannot be exported end with status 1 and misuse of the options
  // with status 2.
  for (const auto& c : cases) {
    const TRun run = Q(QStringList{"export-xml"} + c.Args);
    EXPECT_EQ(run.status, c.Status) << c.Args.join(' ').toStdString();
    EXPECT_TRUE(run.err.contains(c.Error)) << run.err.toStdString();
    // trimmed() drops the final line break, so a count of zero means exactly one line.
    EXPECT_EQ(run.err.trimmed().count('\n'), 0) << run.err.toStdString();
    EXPECT_EQ(Text(kept), "old") << c.Args.join(' ').toStdString();
  }
  EXPECT_FALSE(QFileInfo::exists(blocker + "/album.xml"));
  // No other .xml file, finished or partial, may have appeared next to kept.xml.
  EXPECT_EQ(QDir(fHome.path()).entryList({"*.xml"}, QDir::Files), QStringList{"kept.xml"});
  // Album 4's refusal also reports on standard output.
  EXPECT_TRUE(Q({"export-xml", "--album", "4", "--to", kept}).out.contains("Export aborted"));
}

}  // namespace
