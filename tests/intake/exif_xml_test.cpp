// The text dump of EXIF tags kept in exifXML, and reading it back for the EXIF displays.

#include "imaging/exif_xml.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

namespace {

// Builds a tag from Latin-1 key and name text; only Key, Number, Name and Text are set, so any
// other field of TExifTag keeps its default.
TExifTag Tag(const char* key, int number, const char* name, const QString& text) {
  TExifTag tag;
  tag.Key = QLatin1String(key);
  tag.Number = number;
  tag.Name = QLatin1String(name);
  tag.Text = text;
  return tag;
}

// Checks the exact dump layout. Each element is indented three spaces and its value six, and every
// line except the last ends in CR LF.
TEST(ExifXml, DumpHasOneIndentedElementPerTagInReaderOrder) {
  const QList<TExifTag> tags{
      Tag("Exif.Image.Model", 0x110, "Model", QStringLiteral("Canon EOS 40D")),
      Tag("Exif.Image.Make", 0x10f, "Make", QStringLiteral("Canon")),
      Tag("Exif.Photo.UserComment", 0x9286, "UserComment", QStringLiteral("Harbour")),
      Tag("Exif.Canon.0x0010", 0x10, "0x0010", QString()),
  };
  // Model comes before Make although its number 0x110 is larger than 0x10f, so the order follows
  // the list and not the tag number. UserComment is the one value wrapped in CDATA here. The name
  // "0x0010" is written as element Tag0x0010, and an empty text still leaves a value line of six
  // spaces.
  EXPECT_EQ(ExifXmlDump(tags), QStringLiteral("   <EXIFdata>\r\n"
                                              "   <Model>\r\n"
                                              "      Canon EOS 40D\r\n"
                                              "   </Model>\r\n"
                                              "   <Make>\r\n"
                                              "      Canon\r\n"
                                              "   </Make>\r\n"
                                              "   <UserComment>\r\n"
                                              "      <![CDATA[Harbour]]>\r\n"
                                              "   </UserComment>\r\n"
                                              "   <Tag0x0010>\r\n"
                                              "      \r\n"
                                              "   </Tag0x0010>\r\n"
                                              "   </EXIFdata>"));
  // An empty list still gives the root start and end tags, with no line end after the closing one.
  EXPECT_EQ(ExifXmlDump({}), QStringLiteral("   <EXIFdata>\r\n   </EXIFdata>"));
}

// Round trip: each line is name=value with the value trimmed, and line breaks and tabs read back
// as spaces.
TEST(ExifXml, ParsedDumpGivesTrimmedNameValueLines) {
  const QList<TExifTag> tags{
      Tag("Exif.Image.Make", 0x10f, "Make", QStringLiteral("  Canon ")),
      Tag("Exif.Photo.UserComment", 0x9286, "UserComment", QStringLiteral("a ]]> b & <c>\r\nline two")),
      Tag("Exif.Photo.MakerNote", 0x927c, "MakerNote", QStringLiteral("1 2 3")),
      Tag("Exif.Image.Artist", 0x13b, "Artist", QString()),
      Tag("Exif.Image.ImageDescription", 0x10e, "ImageDescription", QStringLiteral("Tom & Jerry's <b>\t1</b>")),
  };
  // Traced: "  Canon " becomes "Canon". The CR LF in the comment becomes two spaces, and its "]]>"
  // survives inside the CDATA. The empty Artist reads back as a single space. The &, < and > of
  // ImageDescription come back unescaped, and its tab comes back as a space.
  EXPECT_EQ(ParseExifXml(ExifXmlDump(tags)),
            QStringList({"Make=Canon", "UserComment=a ]]> b & <c>  line two", "MakerNote=1 2 3",
                         "Artist= ", "ImageDescription=Tom & Jerry's <b> 1</b>"}));
}

TEST(ExifXml, DumpsAreReadBackAsStoredAndBrokenOnesGiveNothing) {
  // What labels the case in a failure message; Expected is the whole list ParseExifXml must
  // return.
  const struct {
    const char* What;
    const char* Dump;
    QStringList Expected;
  } cases[] = {
      {"tabs and line ends dropped",
       "\t<EXIFdata>\r\n\t<Flash>\r\n\t\tNo\r\n\t</Flash>\n</EXIFdata>\r\n",
       {"Flash=No"}},
      {"CDATA value bare",
       "<EXIFdata><UserComment><![CDATA[ x <y> ]]></UserComment></EXIFdata>",
       {"UserComment=x <y>"}},
      {"empty element", "<EXIFdata><Artist/><Make></Make></EXIFdata>", {"Artist= ", "Make= "}},
      {"unescaped ampersand", "<EXIFdata><Make>A & B</Make></EXIFdata>", {}},
      {"unclosed root", "<EXIFdata><Make>Canon</Make>", {}},
      {"not XML", "Exif.Image.Make=Canon", {}},
      {"empty", "", {}},
  };
  // The unclosed-root case yields nothing even though its Make element was complete, so a
  // malformed dump gives an empty list rather than the lines read before the error.
  for (const auto& c : cases) EXPECT_EQ(ParseExifXml(QLatin1String(c.Dump)), c.Expected) << c.What;
}

}  // namespace
