// Pages poured into the user's templates: plain "{name}" regions, ".DWT" editable regions kept as
// instance markers, "doctitle", "[None]" and values that look like markers themselves.

#include "export/template_file.h"

#include <gtest/gtest.h>

namespace {

// Pours values into template text with one Fill call, given the template path, three region names
// (content, title, date) and three values in the same order. Plain templates replace "{name}"
// regions, matched without regard to case and only at their first occurrence. ".DWT" files, also
// recognised without regard to case, have their editable-region comments turned into instance
// markers, with an InstanceBegin before the head and an InstanceEnd before "</html>". "[None]"
// turns a region off.
const TTemplateRegions kRegions{"content", "doctitle", "date"};
// The title value holds "$1" and "\1", so the tests show that values go in literally and are not
// read as regex back-references.
const TTemplateValues kValues{"<TABLE>pictures</TABLE>", "Summer $1 \\1", "14-12-2026"};

TEST(TemplateFileTest, PlainRegionsAreReplacedWholeFirstOccurrenceOnly) {
  struct {
    QString name;
    TTemplateRegions regions;
    QString text;
    QString expected;
  } const cases[] = {
      {"all three", kRegions, "<html>{DocTitle}<body>{CONTENT} on {date} {content}</body></html>",
       "<html><title>Summer $1 \\1</title><body><TABLE>pictures</TABLE> on 14-12-2026 {content}</body></html>"},
      {"a plain title region",
       {"main", "caption", "[None]"},
       "<h1>{caption}</h1>{main}{date}",
       "<h1>Summer $1 \\1</h1><TABLE>pictures</TABLE>{date}"},
      {"no regions at all", kRegions, "<p>static</p>", "<p>static</p>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    // Region names match without regard to case, "doctitle" wraps its value in a title element,
    // only the first "{content}" is replaced, and "[None]" leaves "{date}" as written.
    EXPECT_EQ(TTemplateFile::For("site.html").Fill(c.text, "site.html", c.regions, kValues), c.expected);
  }
}

TEST(TemplateFileTest, DwtRegionsKeepTheirCommentsAndBecomeInstanceMarkers) {
  const QString text =
      "<html>\r\n<head>\r\n<!-- TemplateBeginEditable name=\"doctitle\" --><title>old</title><!-- TemplateEndEditable "
      "-->\r\n</head>\r\n<body>\r\n<!-- TemplateBeginEditable name=\"Content\" -->placeholder<!-- "
      "TemplateEndEditable -->\r\n<!-- templatebegineditable name=\"date\" -->x<!-- TemplateEndEditable -->\r\n"
      "<!-- TemplateBeginEditable name=\"side\" -->keep<!-- TemplateEndEditable -->\r\n</body>\r\n</html>";
  const QString expected =
      "<html>\r\n<!-- InstanceBegin template=\"/Templates/album.dwt\" codeOutsideHTMLIsLocked=\"false\" "
      "--><head>\r\n<!-- InstanceBeginEditable name=\"doctitle\" --><title>Summer $1 \\1</title><!-- "
      "InstanceEndEditable -->\r\n</head>\r\n<body>\r\n<!-- InstanceBeginEditable name=\"Content\" --><TABLE>"
      "pictures</TABLE><!-- InstanceEndEditable -->\r\n<!-- InstanceBeginEditable name=\"date\" -->14-12-2026<!-- "
      "InstanceEndEditable -->\r\n<!-- InstanceBeginEditable name=\"side\" -->keep<!-- InstanceEndEditable -->\r\n"
      "</body>\r\n <!-- InstanceEnd --></html>";
  // The begin marker is found in any case, the marker path comes from the second argument's file
  // name under "/Templates/", and a region not in the list ("side") keeps its content but still
  // gets instance markers.
  EXPECT_EQ(TTemplateFile::For("/t/album.DWT").Fill(text, "/t/album.dwt", kRegions, kValues), expected);
}

TEST(TemplateFileTest, AnUnclosedDwtRegionIsLeftAsItIs) {
  const QString text = "<head></head><!-- TemplateBeginEditable name=\"content\" -->open";
  // The begin marker is converted but the open region keeps its content, and with no "</html>" no
  // InstanceEnd is written.
  EXPECT_EQ(TTemplateFile::For("a.dwt").Fill(text, "a.dwt", {"content", "[None]", "[None]"}, kValues),
            "<!-- InstanceBegin template=\"/Templates/a.dwt\" codeOutsideHTMLIsLocked=\"false\" --><head></head>"
            "<!-- InstanceBeginEditable name=\"content\" -->open");
}

}  // namespace
