// The graphics format registry: the shipped graphicformats.xml, how files are classified through
// it, how the XML is read, and the program's registry falling back to the built-in formats.

#include "imaging/graphics_format_collection.h"

#include "common/log.h"
#include "qt_printers.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Lets GoogleTest print a format field by field in failure messages instead of as raw bytes. The
// field order matches the aggregate order used for `expected` further down.
void PrintTo(const TGraphicsFormat& f, std::ostream* os) {
  *os << '{' << f.Name.toStdString() << ' ' << f.Ext.toStdString() << " thumb=" << f.ThumbnailExt.toStdString()
      << " exif=" << f.ExifType << " raw=" << f.IsRaw << " tool=" << f.ExifTool.toStdString() << " movie=" << f.IsMovie
      << '}';
}

namespace {

using TFileClass = TGraphicsFormatCollection::TFileClass;

// The resource folder comes from the build as a string literal, joined to the file name by literal
// concatenation.
const QString kShipped = QStringLiteral(QUILLORA_RESOURCES "/graphicformats.xml");

// The shipped file is parsed once, on first use, and shared by every test in this file. If
// FromFile throws, the static is not initialised and the next call tries again.
const TGraphicsFormatCollection& Shipped() {
  static const TGraphicsFormatCollection formats = TGraphicsFormatCollection::FromFile(kShipped);
  return formats;
}

// Copies the entries into a list so two collections can be compared with EXPECT_EQ and printed
// through PrintTo.
QList<TGraphicsFormat> Entries(const TGraphicsFormatCollection& formats) {
  QList<TGraphicsFormat> result;
  for (int i = 0; i < formats.Count(); ++i) result << formats.At(i);
  return result;
}

// Wraps format elements in the XML declaration and the GraphicsFormatCollection root. Document("")
// is therefore a valid collection with no formats.
QByteArray Document(const QByteArray& formats) {
  return "<?xml version=\"1.0\"?>\n<GraphicsFormatCollection>\n" + formats + "</GraphicsFormatCollection>\n";
}

// The result of write is not checked; only a failed open stops the test.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

QString LogText() {
  return TLog::Instance().Lines().join('\n');
}

// Each format is counted as still (neither RAW nor movie), RAW or movie. Each kind and at least
// one thumbnail extension must occur, and no entry may be both RAW and movie.
TEST(GraphicsFormatShippedFile, ListsEveryKindAndEqualsTheBuiltInFormats) {
  const TGraphicsFormatCollection& formats = Shipped();
  int still = 0, raw = 0, movie = 0, withThumbnail = 0;
  for (const TGraphicsFormat& f : Entries(formats)) {
    still += !f.IsRaw && !f.IsMovie;
    raw += f.IsRaw;
    movie += f.IsMovie;
    withThumbnail += !f.ThumbnailExt.isEmpty();
    EXPECT_FALSE(f.IsRaw && f.IsMovie) << f.Ext.toStdString();
  }
  EXPECT_GT(still, 0);
  EXPECT_GT(raw, 0);
  EXPECT_GT(movie, 0);
  EXPECT_GT(withThumbnail, 0);

  // Each extension is checked through a file name "x" + ext, so the lookup goes through the same
  // extension parsing as real files.
  for (const char* ext : {".cr2", ".cr3", ".crw", ".nef", ".nrw", ".arw", ".srf", ".sr2", ".orf", ".rw2",
                          ".raw", ".raf", ".pef", ".srw", ".rwl", ".dng", ".x3f", ".mrw", ".dcr", ".kdc"})
    EXPECT_TRUE(formats.IsRaw(QStringLiteral("x") + ext)) << ext;
  for (const char* ext : {".avi", ".mov", ".mp4", ".mts", ".m2ts", ".mpg", ".3gp", ".wmv", ".mkv"})
    EXPECT_TRUE(formats.IsMovie(QStringLiteral("x") + ext)) << ext;
  for (const char* ext : {".jpg", ".jpeg", ".tif", ".tiff", ".png", ".psd"})
    EXPECT_EQ(formats.Classify(QStringLiteral("x") + ext), TFileClass::Image) << ext;

  // RawFormats must return the addresses of the collection's own entries, in collection order.
  // Comparing pointers also rules out copies.
  QList<const TGraphicsFormat*> expectedRaw;
  for (int i = 0; i < formats.Count(); ++i)
    if (formats.At(i).IsRaw) expectedRaw << &formats.At(i);
  EXPECT_EQ(formats.RawFormats(), expectedRaw);

  // The fallback must offer what the file offers.
  EXPECT_EQ(Entries(formats), Entries(TGraphicsFormatCollection::BuiltIn()));
}

// FindExt trims spaces, ignores letter case and adds a missing leading dot, so all four spellings
// return the very same entry as ".cr2".
TEST(GraphicsFormatLookup, FindsAnExtensionIgnoringCaseAndTheDot) {
  const TGraphicsFormat* cr2 = Shipped().FindExt(".cr2");
  ASSERT_NE(cr2, nullptr);
  EXPECT_EQ(cr2->Ext, ".cr2");
  for (const char* ext : {"cr2", "CR2", ".Cr2", " .CR2 "}) EXPECT_EQ(Shipped().FindExt(ext), cr2) << ext;
  // ".thm" is only ever a thumbnail extension; "x.cr2" is a file name, not an extension.
  for (const char* ext : {"", ".", ".xyz", ".thm", "x.cr2"}) EXPECT_EQ(Shipped().FindExt(ext), nullptr) << ext;
}

// Only the part after the last "/" or "\" is examined, so a dot in a folder name ("b.c",
// "foto.old", "v1.2") yields no extension. A trailing dot also yields "", a name that starts with
// a dot yields that whole name, and the result is lower case.
TEST(GraphicsFormatLookup, TakesTheExtensionFromTheFileNameOnly) {
  const struct {
    const char* File;
    const char* Ext;
  } cases[] = {
      {"/a/b.c/IMG_1.final.JPEG", ".jpeg"},
      {"D:\\foto.old\\IMG_7", ""},
      {"/photos/v1.2/README", ""},
      {"trailing.", ""},
      {".thm", ".thm"},
  };
  for (const auto& c : cases) EXPECT_EQ(TGraphicsFormatCollection::ExtOf(c.File), c.Ext) << c.File;
}

// Each file goes through every predicate. IsRegistered is false for a thumbnail-only extension,
// IsStillImage is true for movies, and IsReadable follows what Qt can load rather than the
// registry: RAW and movie files are false, and ".xpm" is true although not catalogued.
TEST(GraphicsFormatClassification, DecidesByTheLastExtensionOfTheFileName) {
  const struct {
    const char* File;
    TFileClass Class;
    bool Registered;
    bool StillImage;
    bool Readable;
  } cases[] = {
      {"IMG_0001.jpg", TFileClass::Image, true, true, true},
      {"PHOTO.JPEG", TFileClass::Image, true, true, true},
      {"/media/card/DCIM/100CANON/IMG_1.CR2", TFileClass::Raw, true, false, false},
      {"holiday.2009.final.nef", TFileClass::Raw, true, false, false},
      {"MVI_0042.THM", TFileClass::Thumbnail, false, false, false},
      {"MVI_0042.MOV", TFileClass::Movie, true, true, false},  // a movie passes the still-image test
      {"layers.PSD", TFileClass::Image, true, true, true},
      {"D:\\foto\\scan.Tif", TFileClass::Image, true, true, true},
      {"D:\\foto\\old.jpg\\IMG_7", TFileClass::Unknown, false, false, false},  // a stored Windows path
      {"/photos/old.jpg/README", TFileClass::Unknown, false, false, false},
      {"notes.txt", TFileClass::Unknown, false, false, false},
      {"trailing.", TFileClass::Unknown, false, false, false},
      {"icon.xpm", TFileClass::Unknown, false, false, true},  // not catalogued, but Qt reads it
  };
  const TGraphicsFormatCollection& formats = Shipped();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    const QString file = QString::fromUtf8(c.File);
    EXPECT_EQ(formats.Classify(file), c.Class);
    EXPECT_EQ(formats.IsRegistered(file), c.Registered);
    EXPECT_EQ(formats.IsStillImage(file), c.StillImage);
    EXPECT_EQ(formats.IsRaw(file), c.Class == TFileClass::Raw);
    EXPECT_EQ(formats.IsMovie(file), c.Class == TFileClass::Movie);
    EXPECT_EQ(formats.IsThumbnail(file), c.Class == TFileClass::Thumbnail);
    EXPECT_EQ(formats.IsReadable(file), c.Readable);
  }
  // IsPSD takes a file name, so "psd" alone has no extension and is not a PSD.
  EXPECT_TRUE(TGraphicsFormatCollection::IsPSD("layers.PSD"));
  EXPECT_FALSE(TGraphicsFormatCollection::IsPSD("psd"));
}

// ".thm" is a thumbnail only when some format names it in thumbnailExt, compared without letter
// case (".THM" in the XML matches "x.thm"). Even then it is not registered.
TEST(GraphicsFormatClassification, ThumbnailNeedsAFormatThatNamesIt) {
  const TGraphicsFormatCollection plain = TGraphicsFormatCollection::FromXml(
      Document("<GraphicsFormat><name>Movie</name><primaryExt>.mov</primaryExt><isMovie>true</isMovie>"
               "</GraphicsFormat>"));
  EXPECT_EQ(plain.Classify("x.thm"), TFileClass::Unknown);
  const TGraphicsFormatCollection withThumbnail = TGraphicsFormatCollection::FromXml(
      Document("<GraphicsFormat><name>Movie</name><primaryExt>.mov</primaryExt><thumbnailExt>.THM</thumbnailExt>"
               "<isMovie>true</isMovie></GraphicsFormat>"));
  EXPECT_EQ(withThumbnail.Classify("x.thm"), TFileClass::Thumbnail);
  EXPECT_FALSE(withThumbnail.IsRegistered("x.thm"));
  // A thumbnail stays a thumbnail when its extension is also listed as an image of its own.
  const TGraphicsFormatCollection listedToo = TGraphicsFormatCollection::FromXml(
      Document("<GraphicsFormat><name>Movie</name><primaryExt>.mov</primaryExt><thumbnailExt>.thm</thumbnailExt>"
               "<isMovie>true</isMovie></GraphicsFormat>"
               "<GraphicsFormat><name>Thumbnail</name><primaryExt>.thm</primaryExt></GraphicsFormat>"));
  // The thumbnail class wins over the primary entry. IsStillImage is still true because ".thm" is
  // also registered as a primary extension.
  EXPECT_EQ(listedToo.Classify("x.THM"), TFileClass::Thumbnail);
  EXPECT_TRUE(listedToo.IsStillImage("x.THM"));
}

// Loading trims values, lowers their case and adds a leading dot to extensions: " XYZ " becomes
// ".xyz", "THM" becomes ".thm" and "Tools/CopyMeta" becomes "tools/copymeta". "True" and "-1" read
// as true and "0" as false. An unknown exifType such as "sidecar" becomes extNone. Unknown
// elements such as remark and Note are skipped.
TEST(GraphicsFormatLoading, ReadsTheValuesNormalisedAndKeepsDuplicatesBehindTheFirst) {
  const TGraphicsFormatCollection formats = TGraphicsFormatCollection::FromXml(Document(R"(
    <GraphicsFormat>
      <name>Camera Raw X</name>
      <primaryExt> XYZ </primaryExt>
      <thumbnailExt>THM</thumbnailExt>
      <exifType>ExtExternalJPEG</exifType>
      <isRaw>True</isRaw>
      <exiftool>Tools/CopyMeta</exiftool>
      <isMovie>0</isMovie>
      <remark>not read</remark>
    </GraphicsFormat>
    <Note>not a format</Note>
    <GraphicsFormat>
      <name>Second XYZ</name>
      <primaryExt>.xyz</primaryExt>
    </GraphicsFormat>
    <GraphicsFormat>
      <name>Other</name>
      <primaryExt>.abc</primaryExt>
      <exifType>sidecar</exifType>
      <isRaw>-1</isRaw>
    </GraphicsFormat>)"));

  // The fields are Name, Ext, ThumbnailExt, ExifType, IsRaw, ExifTool and IsMovie. The second
  // ".xyz" entry is kept in the list.
  const QList<TGraphicsFormat> expected = {
      {"Camera Raw X", ".xyz", ".thm", extExternalJpeg, true, "tools/copymeta", false},
      {"Second XYZ", ".xyz", "", extNone, false, "", false},
      {"Other", ".abc", "", extNone, true, "", false},
  };
  EXPECT_EQ(Entries(formats), expected);
  // Lookup by file name returns the first entry with the extension, so the duplicate is never
  // found.
  EXPECT_EQ(formats.Find("a.XYZ"), &formats.At(0));
  EXPECT_EQ(formats.RawFormats(), QList<const TGraphicsFormat*>({&formats.At(0), &formats.At(2)}));
}

// The text is matched to the enum names without regard to letter case; any other text, and the
// empty string, reads as extNone. A thumbnailExt is supplied so that the external types pass the
// check that the next test shows failing without one.
TEST(GraphicsFormatLoading, ReadsEachExifTypeInAnyLetterCase) {
  const struct {
    const char* Text;
    TExifType Type;
  } cases[] = {
      {"extnone", extNone},
      {"ExtEmbeddedJPEG", extEmbeddedJpeg},
      {"EXTEMBEDDEDTIFF", extEmbeddedTiff},
      {"extExternalJpeg", extExternalJpeg},
      {"extexternaltiff", extExternalTiff},
      {"jpeg", extNone},
      {"", extNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    const TGraphicsFormatCollection formats = TGraphicsFormatCollection::FromXml(
        Document(QByteArray("<GraphicsFormat><primaryExt>.x</primaryExt><thumbnailExt>.t</thumbnailExt><exifType>") +
                 c.Text + "</exifType></GraphicsFormat>"));
    // ASSERT_EQ stops the case before At(0) would read a collection without entries.
    ASSERT_EQ(formats.Count(), 1);
    EXPECT_EQ(formats.At(0).ExifType, c.Type);
  }
}

// Each case must throw EGraphicsFormatError, and its text must contain the given part. "test.xml"
// is the name passed to FromXml and shows up in parse errors, sometimes with a line number. A
// thumbnailExt of only spaces trims to empty and counts as missing. The message shows the
// normalised primary extension (".CRW" becomes ".crw").
TEST(GraphicsFormatLoading, RejectsFilesThatCannotBeUsed) {
  const struct {
    const char* What;
    QByteArray Xml;
    const char* Message;  // a part of the error
  } cases[] = {
      {"external metadata without thumbnail",
       Document("<GraphicsFormat><primaryExt>.CRW</primaryExt><exifType>extexternaljpeg</exifType></GraphicsFormat>"),
       "Missing extension for external thumbail. Primary: .crw"},
      {"external TIFF metadata without thumbnail",
       Document("<GraphicsFormat><primaryExt>.k25</primaryExt><exifType>extExternalTiff</exifType>"
                "<thumbnailExt> </thumbnailExt></GraphicsFormat>"),
       "Primary: .k25"},
      {"another root", "<Formats><GraphicsFormat/></Formats>", "root element is <Formats>"},
      {"empty", "", "test.xml"},
      {"not XML", "graphic formats", "test.xml, line 1"},
      {"cut off", "<GraphicsFormatCollection><GraphicsFormat><primaryExt>.jpg", "test.xml"},
      {"content after the root", Document("") + "<GraphicsFormat/>", "test.xml"},
      {"markup in a value",
       Document("<GraphicsFormat><name>A <b>bold</b> one</name><primaryExt>.a</primaryExt></GraphicsFormat>"),
       "test.xml"},
      {"no extension", Document("<GraphicsFormat><name>Nameless</name></GraphicsFormat>"), "\"Nameless\" has no"},
      {"flag not a boolean",
       Document("<GraphicsFormat><primaryExt>.a</primaryExt><isRaw>sometimes</isRaw></GraphicsFormat>"),
       "<isRaw> is \"sometimes\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    // try/catch is used instead of EXPECT_THROW so the message can be inspected. An exception of
    // any other type escapes and fails the test.
    try {
      TGraphicsFormatCollection::FromXml(c.Xml, "test.xml");
      ADD_FAILURE() << "no error";
    } catch (const EGraphicsFormatError& e) {
      EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(c.Message))) << e.what();
    }
  }
  EXPECT_THROW(TGraphicsFormatCollection::FromFile("/nonexistent/graphicformats.xml"), EGraphicsFormatError);
}

// LoadInstance replaces process-wide state, and the log is initialised per test in a fresh
// temporary folder.
class GraphicsFormatInstance : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    TLog::Instance().Init(TLog::Mode::Appending, dir.path());
  }
  void TearDown() override {
    TLog::Instance().Finalize();
    // Without this reload, a failed or extended load here would change the formats seen by every
    // later test in the process.
    TGraphicsFormatCollection::LoadInstance(kShipped);  // later tests see the usual formats
  }
  QTemporaryDir dir;
};

// A failed LoadInstance returns false and leaves Instance equal to the built-in formats. It writes
// one log line that names the loader, the reason and the fallback.
TEST_F(GraphicsFormatInstance, AnUnusableFileLeavesTheBuiltInFormatsAndALogLine) {
  const struct {
    const char* What;
    const char* FileName;
    QByteArray Xml;  // not written when null
    const char* Reason;
  } cases[] = {
      {"missing", "absent.xml", QByteArray(), "Cannot read"},
      {"broken", "broken.xml", "<GraphicsFormatCollection><GraphicsFormat>", "broken.xml, line"},
      {"external metadata without thumbnail", "crw.xml",
       Document("<GraphicsFormat><primaryExt>.crw</primaryExt><exifType>extexternaljpeg</exifType></GraphicsFormat>"),
       "Missing extension for external thumbail"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const QString path = dir.filePath(c.FileName);
    // A null QByteArray means the file is never created. A literal such as "" would not be null
    // and would be written as an empty file.
    if (!c.Xml.isNull()) WriteFile(path, c.Xml);
    EXPECT_FALSE(TGraphicsFormatCollection::LoadInstance(path));
    EXPECT_EQ(Entries(TGraphicsFormatCollection::Instance()), Entries(TGraphicsFormatCollection::BuiltIn()));
    const QString lastLine = TLog::Instance().Lines().constLast();
    EXPECT_TRUE(lastLine.contains("TGraphicsFormatCollection.Load")) << lastLine.toStdString();
    EXPECT_TRUE(lastLine.contains(c.Reason)) << lastLine.toStdString();
    EXPECT_TRUE(lastLine.contains("built-in formats")) << lastLine.toStdString();
  }
}

// The new format is spliced in before the closing root tag. The expected count relies on the
// shipped file equalling BuiltIn, as checked earlier, and the new RAW format is last because it
// comes last in the file.
TEST_F(GraphicsFormatInstance, AFormatAddedToTheFileIsKnownToTheProgram) {
  QFile shipped(kShipped);
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  QByteArray xml = shipped.readAll();
  xml.replace("</GraphicsFormatCollection>",
              "<GraphicsFormat><name>Hasselblad RAW</name><primaryExt>.3FR</primaryExt><isRaw>true</isRaw>"
              "</GraphicsFormat></GraphicsFormatCollection>");
  const QString path = dir.filePath("graphicformats.xml");
  WriteFile(path, xml);

  EXPECT_TRUE(TGraphicsFormatCollection::LoadInstance(path));
  const TGraphicsFormatCollection& formats = TGraphicsFormatCollection::Instance();
  EXPECT_EQ(formats.Count(), TGraphicsFormatCollection::BuiltIn().Count() + 1);
  // ".3FR" is stored in lower case, so a lower-case file name matches it.
  EXPECT_EQ(formats.Classify("/card/B0000123.3fr"), TFileClass::Raw);
  EXPECT_EQ(formats.RawFormats().constLast()->Name, "Hasselblad RAW");
  EXPECT_TRUE(LogText().contains(path)) << LogText().toStdString();
}

}  // namespace
