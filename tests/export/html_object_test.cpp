// The page model of web albums: the markup of every element byte for byte, rows of a table, random
// alignments, colours, escaping of users' text and pages written in windows-1252.

#include "export/html_object.h"

#include "temp_folder_test_base.h"

#include <QRegularExpression>

#include <functional>
#include <set>

namespace {

// Pins down, by exact string comparison, the markup that the page-model objects write: paragraphs,
// images, links, cells, rows, tables, frames, metas and whole pages. Each case builds its object
// in a factory and renders it at an indent level. The table tests check how AddCell breaks cells
// into rows and how table-level alignments, including the seeded random one, reach each cell.
// Later tests fix the colour byte order, the escaping of user text, the windows-1252 conversion
// with numeric references for the rest, and Save, which writes the converted page or fails leaving
// nothing behind. S turns a QString into std::string so gtest can print both sides of a mismatch.
std::string S(const QString& text) {
  return text.toStdString();
}

// Markup of the caller's own, as a paragraph format or the page's head object.
class TFixedMarkup : public ThtmlObject {
 public:
  explicit TFixedMarkup(const QString& markup) : fMarkup(markup) {}
  // The level is ignored, so the markup comes out exactly as given wherever it is placed; the
  // tests hand it format strings that the owning paragraph fills in.
  QString Render(int level) const override { return fMarkup; }

 private:
  QString fMarkup;
};

// Holds each character the escaping must replace (double quote, less-than, greater-than,
// ampersand); kHostileEscaped is the expected result wherever user text lands in markup.
const QString kHostile = R"(He said "hi" <b>bold</b> & left)";
const QString kHostileEscaped = "He said &quot;hi&quot; &lt;b&gt;bold&lt;/b&gt; &amp; left";

// Make builds a fresh object for every case, so setters used in one case cannot leak into another;
// Level is the indent level handed to Render and Name labels a failure.
struct TRenderCase {
  const char* Name;
  std::function<std::unique_ptr<ThtmlObject>()> Make;
  int Level;
  QString Expected;
};

void ExpectRenders(const std::vector<TRenderCase>& cases) {
  // The comparison is exact, so one extra space or a missing CR LF fails the case, and the case
  // name is added to the message.
  for (const TRenderCase& c : cases) EXPECT_EQ(S(c.Make()->Render(c.Level)), S(c.Expected)) << c.Name;
}

TEST(HtmlObjectTest, TextParagraphs) {
  // From these cases: each indent level adds two spaces (level 2 gives four), alignment 0, 1 and 2
  // are written as left, center and right, and an empty paragraph gets a non-breaking space so it
  // is not collapsed.
  ExpectRenders({
      {"empty", [] { return std::make_unique<ThtmlText>(); }, 0, "<P  ALIGN=\"left\">&nbsp;</P>\r\n"},
      {"empty and bold",
       [] {
         auto text = std::make_unique<ThtmlText>();
         text->SetBold(true);
         return text;
       },
       0, "<P  ALIGN=\"left\"><B>&nbsp;</B></P>\r\n"},
      {"bold, centred, indented",
       [] {
         auto text = std::make_unique<ThtmlText>("Hello");
         text->SetBold(true);
         text->SetAlignment(1);
         return text;
       },
       2, "    <P  ALIGN=\"center\"><B>Hello</B></P>\r\n"},
      {"class and id",
       [] {
         auto text = std::make_unique<ThtmlText>("x");
         text->SetClassName("detailsText");
         text->SetId("t1");
         text->SetAlignment(2);
         return text;
       },
       0, "<P  CLASS=\"detailsText\"  ID=\"t1\"  ALIGN=\"right\">x</P>\r\n"},
      {"format object takes the bold text",
       [] {
         auto text = std::make_unique<ThtmlText>("Hi");
         text->SetBold(true);
         // The format acts as a printf-style template: "%%" comes out as one percent sign and "%s"
         // takes the text after bold has been applied, so B ends up inside the FONT element.
         text->SetFormat(std::make_shared<TFixedMarkup>("<FONT size=\"100%%\">%s</FONT>"));
         return text;
       },
       1, "  <P  ALIGN=\"left\"><FONT size=\"100%\"><B>Hi</B></FONT></P>\r\n"},
      {"format object with a percent sign in the text",
       [] {
         // The user's text is substituted once, so its own "%s" is written as it stands and not
         // expanded again.
         auto text = std::make_unique<ThtmlText>("50%s off");
         text->SetFormat(std::make_shared<TFixedMarkup>("<I>%s</I>"));
         return text;
       },
       0, "<P  ALIGN=\"left\"><I>50%s off</I></P>\r\n"},
      {"format object left out with a class",
       [] {
         auto text = std::make_unique<ThtmlText>("Hi");
         text->SetClassName("c");
         // With a class name set, the format object is not applied and the text is written plain.
         text->SetFormat(std::make_shared<TFixedMarkup>("<I>%s</I>"));
         return text;
       },
       0, "<P  CLASS=\"c\"  ALIGN=\"left\">Hi</P>\r\n"},
      {"markup lines",
       [] {
         auto text = std::make_unique<ThtmlText>();
         // SetHtml writes its markup unescaped, so each piece of user text has to be escaped by
         // the caller while the BR tags pass through.
         text->SetHtml(ThtmlObject::Escape("Beach & sea") + "<BR>" + ThtmlObject::Escape("Nice <3") + "<BR>");
         return text;
       },
       0, "<P  ALIGN=\"left\">Beach &amp; sea<BR>Nice &lt;3<BR></P>\r\n"},
  });
}

TEST(HtmlObjectTest, ImagesAndLinks) {
  // Images ignore the level (level 3 gives no indent) and end without a line break; alignment 0, 1
  // and 2 are written as top, middle and bottom.
  ExpectRenders({
      {"plain image", [] { return std::make_unique<ThtmlImage>("a.jpg", "Alt"); }, 3,
       "<IMG  SRC=\"a.jpg\" BORDER=\"0\" ALIGN=\"top\" ALT=\"Alt\" HSPACE=\"0\" VSPACE=\"0\" >"},
      {"image with size and class",
       [] {
         auto image = std::make_unique<ThtmlImage>("a.jpg", "");
         image->SetClassName("navimage");
         image->SetWidth(120);
         image->SetHeight(80);
         image->SetBorder(1);
         image->SetAlignment(1);
         image->SetHorizontalSpace(4);
         image->SetVerticalSpace(5);
         return image;
       },
       0,
       "<IMG  CLASS=\"navimage\"  SRC=\"a.jpg\" BORDER=\"1\" ALIGN=\"middle\" ALT=\"\" HSPACE=\"4\" VSPACE=\"5\"  "
       "WIDTH=\"120\"  HEIGHT=\"80\" >"},
      {"only a height",
       [] {
         auto image = std::make_unique<ThtmlImage>("a.jpg", "");
         // WIDTH and HEIGHT are each written only when set, so setting the height alone writes no
         // WIDTH attribute.
         image->SetHeight(80);
         image->SetAlignment(2);
         return image;
       },
       0, "<IMG  SRC=\"a.jpg\" BORDER=\"0\" ALIGN=\"bottom\" ALT=\"\" HSPACE=\"0\" VSPACE=\"0\"  HEIGHT=\"80\" >"},
      {"link with target and name",
       [] {
         // The link itself is not indented at level 1, but the paragraph inside it gets four
         // spaces, so its children render one level deeper.
         auto link = std::make_unique<ThtmlLink>("p.html", "image");
         link->SetName("n1");
         link->AddImage("t.jpg", "");
         link->AddText("x");
         return link;
       },
       1,
       "<A href=\"p.html\"  target=\"image\"  name=\"n1\" >"
       "<IMG  SRC=\"t.jpg\" BORDER=\"0\" ALIGN=\"top\" ALT=\"\" HSPACE=\"0\" VSPACE=\"0\" >"
       "    <P  ALIGN=\"left\">x</P>\r\n</A>"},
      {"link without target",
       [] {
         auto link = std::make_unique<ThtmlLink>("p.html", "");
         // A class name set on a link is not written.
         link->SetClassName("ignored");
         return link;
       },
       0, "<A href=\"p.html\" ></A>"},
      {"linked image",
       [] {
         auto container = std::make_unique<ThtmlContainer>();
         // AddLinkedImage returns the image so the caller can style it; inside a container at
         // level 1 the link is preceded by two spaces, unlike a link rendered alone.
         container->AddLinkedImage("prev.gif", "p0.html", "_self").SetClassName("navimage");
         return container;
       },
       1,
       "  <A href=\"p0.html\"  target=\"_self\" >"
       "<IMG  CLASS=\"navimage\"  SRC=\"prev.gif\" BORDER=\"0\" ALIGN=\"top\" ALT=\"\" HSPACE=\"0\" VSPACE=\"0\" >"
       "</A>"},
      {"linked image without href is the image alone",
       [] {
         auto container = std::make_unique<ThtmlContainer>();
         // An empty href gives only the image, with no A element around it.
         container->AddLinkedImage("prev.gif", "", "_self");
         return container;
       },
       0, "<IMG  SRC=\"prev.gif\" BORDER=\"0\" ALIGN=\"top\" ALT=\"\" HSPACE=\"0\" VSPACE=\"0\" >"},
  });
}

TEST(HtmlObjectTest, CellsRowsAndTables) {
  const QString image = "<IMG  SRC=\"t.jpg\" BORDER=\"0\" ALIGN=\"top\" ALT=\"\" HSPACE=\"0\" VSPACE=\"0\" >";
  // Cells always write COLSPAN and ROWSPAN, write their alignments unquoted, and put their content
  // one level deeper between CR LF pairs.
  ExpectRenders({
      {"cell",
       [] {
         auto cell = std::make_unique<ThtmlPageTableData>();
         cell->AddText("x");
         return cell;
       },
       0, "<TD  COLSPAN=\"1\" ROWSPAN=\"1\"  ALIGN=left  VALIGN=top >\r\n  <P  ALIGN=\"left\">x</P>\r\n\r\n</TD>"},
      {"cell with everything",
       [] {
         auto cell = std::make_unique<ThtmlPageTableData>();
         cell->SetClassName("bannerImage");
         cell->SetColSpan(2);
         cell->SetRowSpan(3);
         cell->SetHorizontalAlignment(1);
         cell->SetVerticalAlignment(2);
         cell->SetWidth("50%");
         // 0x0080FF is written "#FF8000", because the low byte of the colour comes first.
         cell->SetBackgroundColor(0x0080FF);
         return cell;
       },
       1,
       "  <TD  CLASS=\"bannerImage\"  COLSPAN=\"2\" ROWSPAN=\"3\"  ALIGN=center  VALIGN=bottom  width=\"50%\"  "
       "BGCOLOR=\"#FF8000\" >\r\n\r\n  </TD>"},
      {"row of two cells",
       [] {
         auto row = std::make_unique<ThtmlPageTableRow>();
         row->SetId("r");
         // Each cell is written at the row's level plus one and ends at "</TD>" with no line
         // break; the row adds one CR LF after the last cell.
         row->AddCell(std::make_unique<ThtmlPageTableData>());
         row->AddCell(std::make_unique<ThtmlPageTableData>());
         return row;
       },
       0,
       "<TR  ID=\"r\" >\r\n"
       "  <TD  COLSPAN=\"1\" ROWSPAN=\"1\"  ALIGN=left  VALIGN=top >\r\n\r\n  </TD>"
       "  <TD  COLSPAN=\"1\" ROWSPAN=\"1\"  ALIGN=left  VALIGN=top >\r\n\r\n  </TD>\r\n"
       "</TR>"},
      {"empty table", [] { return std::make_unique<ThtmlPageTable>(); }, 0,
       "<TABLE   VALIGN=middle  ALIGN=center  BORDER=0 CELLSPACING=0 CELLPADDING=0 >\r\n\r\n</TABLE>"},
      {"table with colours and sizes",
       [] {
         // Left unset, a table writes VALIGN middle, ALIGN center and zero border, spacing and
         // padding; vertical 0 is top and horizontal 2 is right.
         auto table = std::make_unique<ThtmlPageTable>();
         table->SetBackgroundColor(0xFF0000);
         table->SetBorderColor(0x808080);
         table->SetVerticalAlignment(0);
         table->SetHorizontalAlignment(2);
         table->SetWidth("100%");
         table->SetHeight("90");
         return table;
       },
       0,
       "<TABLE   BGCOLOR=\"#0000FF\"  BORDERCOLOR=\"#808080\"  VALIGN=top  ALIGN=right  BORDER=0 CELLSPACING=0 "
       "CELLPADDING=0  WIDTH=\"100%\"  HEIGHT=\"90\" >\r\n\r\n</TABLE>"},
      {"nested tables",
       [] {
         auto table = std::make_unique<ThtmlPageTable>();
         table->SetClassName("bannerTable");
         table->SetBackgroundColor(0x0080FF);
         table->SetBorder(2);
         table->SetCellSpacing(3);
         table->SetCellPadding(4);
         table->SetWidth("100%");
         // AddCell on a table with no rows first opens a row, and AddTable returns the nested
         // table it holds, so the inner table is set up in place.
         ThtmlPageTable& inner = table->AddCell().AddTable();
         inner.SetClassName("bannerImageTable");
         // Cells made through a table take its center/middle alignment, while a cell built alone
         // starts as left/top; the image inside is not indented.
         inner.AddCell().AddImage("t.jpg", "");
         return table;
       },
       1,
       "  <TABLE  CLASS=\"bannerTable\"   BGCOLOR=\"#FF8000\"  VALIGN=middle  ALIGN=center  BORDER=2 CELLSPACING=3 "
       "CELLPADDING=4  WIDTH=\"100%\" >\r\n"
       "    <TR >\r\n"
       "      <TD  COLSPAN=\"1\" ROWSPAN=\"1\"  ALIGN=center  VALIGN=middle >\r\n"
       "        <TABLE  CLASS=\"bannerImageTable\"   VALIGN=middle  ALIGN=center  BORDER=0 CELLSPACING=0 "
       "CELLPADDING=0 >\r\n"
       "          <TR >\r\n"
       "            <TD  COLSPAN=\"1\" ROWSPAN=\"1\"  ALIGN=center  VALIGN=middle >\r\n" +
           image +
           "\r\n"
           "            </TD>\r\n"
           "          </TR>\r\n"
           "        </TABLE>\r\n"
           "      </TD>\r\n"
           "    </TR>\r\n"
           "  </TABLE>"},
  });
}

TEST(HtmlObjectTest, FramesFrameSetsAndMetas) {
  // Each frameset ends with this no-frames fallback.
  const QString noFrames =
      "\r\n<noframes><body>\r\n<p>Deze pagina gebruik frames, maar uw browser ondersteund dit niet.</p>\r\n"
      "</body>\r\n</noframes>\r\n";
  ExpectRenders({
      {"frame",
       [] {
         auto frame = std::make_unique<ThtmlFrame>();
         frame->SetName("banner");
         frame->SetSource("b.html");
         frame->SetScrolling("no");
         frame->SetMarginWidth("0");
         frame->SetMarginHeight("1");
         return frame;
       },
       1, "  <FRAME name=\"banner\" src=\"b.html\" scrolling=\"no\" marginwidth=\"0\" marginheight=\"1\">\r\n"},
      {"two rows",
       [] {
         auto frames = std::make_unique<ThtmlFrameSet>();
         // SplitRows takes the row sizes, a name and source for each of the two frames, then
         // margin width and height for both; scrolling comes out as auto.
         frames->SplitRows("110,*", "banner", "index_banner.html", "image", "p1.html", "0", "0");
         return frames;
       },
       1,
       "  <FRAMESET  rows=\"110,*\" framespacing=\"0\" border=\"0\" frameborder=\"0\">\r\n"
       "    <FRAME name=\"banner\" src=\"index_banner.html\" scrolling=\"auto\" marginwidth=\"0\" "
       "marginheight=\"0\">\r\n"
       "    <FRAME name=\"image\" src=\"p1.html\" scrolling=\"auto\" marginwidth=\"0\" marginheight=\"0\">\r\n" +
           noFrames + "  </frameset>"},
      {"two columns replacing rows",
       [] {
         auto frames = std::make_unique<ThtmlFrameSet>();
         frames->SplitRows("110,*", "a", "a.html", "b", "b.html", "0", "0");
         // SplitColumns replaces the earlier rows, so only cols is written, and the margins from
         // SplitRows are gone because this call takes none.
         frames->SplitColumns("*,170", "image", "p1.html", "banner", "b.html");
         frames->SetFrameSpacing(1);
         frames->SetBorder(2);
         frames->SetFrameBorder(3);
         return frames;
       },
       0,
       "<FRAMESET  cols=\"*,170\" framespacing=\"1\" border=\"2\" frameborder=\"3\">\r\n"
       "  <FRAME name=\"image\" src=\"p1.html\" scrolling=\"auto\" marginwidth=\"\" marginheight=\"\">\r\n"
       "  <FRAME name=\"banner\" src=\"b.html\" scrolling=\"auto\" marginwidth=\"\" marginheight=\"\">\r\n" +
           noFrames + "</frameset>"},
      {"meta keeps its indent at any level", [] { return std::make_unique<ThtmlPageMeta>("KEYWORDS", "photo, image"); },
       4, "  <META name=\"KEYWORDS\" content=\"photo, image\" >\r\n"},
  });
}

// The META lines keep a two-space indent at every level, and the closing frameset tag is written
// in lower case.
TEST(HtmlPageTest, FullPageWithMetasStyleSheetColoursAndOnload) {
  ThtmlPage page;
  page.SetTitle("Holiday");
  page.AddMeta("KEYWORDS", "photo");
  page.AddMeta("GENERATOR", "Quillora");
  page.SetStyleSheet("../banner.css");
  page.SetBackgroundImage("bg.jpg");
  page.SetBackgroundColor(0x808080);
  page.SetTextColor(0xFFFFFF);
  page.SetTopMargin(0);
  page.SetLeftMargin(5);
  page.SetTarget("image");
  page.SetOnLoad("init()");
  // The head object is written last in the head, after the stylesheet LINK and just before
  // "</HEAD>".
  page.SetHeadObject(std::make_unique<TFixedMarkup>("<SCRIPT src=\"a.js\"></SCRIPT>\r\n"));
  page.AddText("Hi");
  page.AddImage("t.jpg", "");

  // The charset line ends in a bare LF where every other line ends in CR LF; metas come before the
  // title, and BASE and LINK share one line. Body children render at level 1: the paragraph is
  // indented, the image is not.
  EXPECT_EQ(S(page.Render(0)),
            "<HTML>\r\n"
            "<HEAD><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">\n"
            "  <META name=\"KEYWORDS\" content=\"photo\" >\r\n"
            "  <META name=\"GENERATOR\" content=\"Quillora\" >\r\n"
            "<TITLE>Holiday</TITLE>\r\n"
            "<BASE target=\"image\"><LINK REL=\"stylesheet\" HREF=\"../banner.css\" TYPE=\"text/css\">\r\n"
            "<SCRIPT src=\"a.js\"></SCRIPT>\r\n"
            "</HEAD>\r\n"
            "<BODY background=\"bg.jpg\" bgcolor=\"#808080\" text=\"#FFFFFF\" link=\"#0000FF\" vlink=\"#800080\" "
            "alink=\"#FF0000\" topmargin=\"0\" leftmargin=\"5\"  onload=\"init()\" >\r\n"
            "  <P  ALIGN=\"left\">Hi</P>\r\n"
            "<IMG  SRC=\"t.jpg\" BORDER=\"0\" ALIGN=\"top\" ALT=\"\" HSPACE=\"0\" VSPACE=\"0\" >\r\n"
            "</BODY>\r\n"
            "\r\n"
            "</HTML>");
}

TEST(HtmlPageTest, DefaultPage) {
  // Defaults: target _self, white background, black text, margins of 10 and an empty background
  // attribute; with no stylesheet there is no LINK, so "</HEAD>" follows BASE directly.
  EXPECT_EQ(S(ThtmlPage().Render(0)),
            "<HTML>\r\n"
            "<HEAD><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">\n"
            "<TITLE></TITLE>\r\n"
            "<BASE target=\"_self\"></HEAD>\r\n"
            "<BODY background=\"\" bgcolor=\"#FFFFFF\" text=\"#000000\" link=\"#0000FF\" vlink=\"#800080\" "
            "alink=\"#FF0000\" topmargin=\"10\" leftmargin=\"10\" >\r\n"
            "\r\n"
            "</BODY>\r\n"
            "\r\n"
            "</HTML>");
}

TEST(HtmlPageTest, FrameSetTakesThePlaceOfTheBody) {
  ThtmlPage page;
  page.SetTitle("Album");
  page.AddMeta("PROGRAMID", "frameset");
  page.SetStyleSheet("a.css");
  page.AddText("never shown");
  // Once a frameset exists it takes the place of BODY, so the text added before never appears; the
  // frameset renders at level 1.
  page.CreateFrameSet().SplitColumns("170,*", "banner", "b.html", "image", "p1.html");

  EXPECT_EQ(S(page.Render(0)),
            "<HTML>\r\n"
            "<HEAD><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">\n"
            "  <META name=\"PROGRAMID\" content=\"frameset\" >\r\n"
            "<TITLE>Album</TITLE>\r\n"
            "<BASE target=\"_self\"><LINK REL=\"stylesheet\" HREF=\"a.css\" TYPE=\"text/css\">\r\n"
            "</HEAD>\r\n"
            "  <FRAMESET  cols=\"170,*\" framespacing=\"0\" border=\"0\" frameborder=\"0\">\r\n"
            "    <FRAME name=\"banner\" src=\"b.html\" scrolling=\"auto\" marginwidth=\"\" marginheight=\"\">\r\n"
            "    <FRAME name=\"image\" src=\"p1.html\" scrolling=\"auto\" marginwidth=\"\" marginheight=\"\">\r\n"
            "\r\n<noframes><body>\r\n<p>Deze pagina gebruik frames, maar uw browser ondersteund dit niet.</p>\r\n"
            "</body>\r\n</noframes>\r\n"
            "  </frameset>\r\n"
            "</HTML>");
}

struct TCellsPerRowCase {
  int CellsPerRow;
  int Cells;
  std::vector<size_t> RowSizes;
};

TEST(HtmlTableTest, CellsFillRowsUpToCellsPerRow) {
  // -1 keeps every cell in one row, and 0 behaves like 1, giving each cell a row of its own.
  const std::vector<TCellsPerRowCase> cases = {
      {3, 7, {3, 3, 1}}, {3, 6, {3, 3}}, {-1, 5, {5}}, {1, 3, {1, 1, 1}}, {0, 2, {1, 1}},
  };
  for (const TCellsPerRowCase& c : cases) {
    ThtmlPageTable table;
    table.SetCellsPerRow(c.CellsPerRow);
    // Each cell's text is its index, so the loop below can check the order across rows.
    for (int i = 0; i < c.Cells; ++i) table.AddCell().AddText(QString::number(i));
    std::vector<size_t> sizes;
    int expectedText = 0;
    for (const auto& row : table.Rows()) {
      // The static_cast relies on each cell's first child being the paragraph made by AddText.
      sizes.push_back(row->Cells().size());
      // Cells stay in the order they were added.
      for (const auto& cell : row->Cells())
        EXPECT_EQ(S(static_cast<const ThtmlText&>(*cell->Children().front()).Text()),
                  S(QString::number(expectedText++)));
    }
    EXPECT_EQ(sizes, c.RowSizes) << c.CellsPerRow << " per row, " << c.Cells << " cells";
  }
}

TEST(HtmlTableTest, TableAlignmentsReachOldAndNewCells) {
  // Alignments set on the table after three cells exist must reach those cells as well as the
  // fourth cell added afterwards.
  ThtmlPageTable table;
  table.SetCellsPerRow(2);
  table.AddCell();
  table.AddCell();
  table.AddCell();
  table.SetHorizontalAlignment(2);
  table.SetVerticalAlignment(0);
  table.AddCell();
  for (const auto& row : table.Rows()) {
    for (const auto& cell : row->Cells()) {
      EXPECT_EQ(cell->HorizontalAlignment(), 2);
      EXPECT_EQ(cell->VerticalAlignment(), 0);
    }
  }
}

// The alignment names written in every TD of a rendered table.
std::vector<std::pair<QString, QString>> CellAlignments(const ThtmlPageTable& table) {
  std::vector<std::pair<QString, QString>> result;
  // The pattern matches only cells with span 1 and no class, width or colour, as RandomTable makes
  // them; group 1 is the horizontal name and group 2 the vertical one.
  const QRegularExpression td("<TD  COLSPAN=\"1\" ROWSPAN=\"1\"  ALIGN=(\\w+)  VALIGN=(\\w+) >");
  for (auto match = td.globalMatch(table.Render(0)); match.hasNext();) {
    const QRegularExpressionMatch m = match.next();
    result.emplace_back(m.captured(1), m.captured(2));
  }
  return result;
}

std::unique_ptr<ThtmlPageTable> RandomTable(quint32 seed, int cells) {
  // The seed is handed to the constructor, so the random picks can be repeated.
  auto table = std::make_unique<ThtmlPageTable>(seed);
  table->SetCellsPerRow(4);
  table->SetHorizontalAlignment(kHtmlRandomAlignment);
  table->SetVerticalAlignment(kHtmlRandomAlignment);
  for (int i = 0; i < cells; ++i) table->AddCell();
  return table;
}

TEST(HtmlTableTest, RandomAlignmentPicksPerCellAndRepeatsWithTheSeed) {
  // With seed 7 and 30 cells, each of the three values must show up on both axes.
  const auto table = RandomTable(7, 30);
  const auto alignments = CellAlignments(*table);
  ASSERT_EQ(alignments.size(), 30u);
  std::set<QString> horizontal;
  std::set<QString> vertical;
  for (const auto& [h, v] : alignments) {
    horizontal.insert(h);
    vertical.insert(v);
  }
  EXPECT_EQ(horizontal, (std::set<QString>{"left", "center", "right"}));
  EXPECT_EQ(vertical, (std::set<QString>{"top", "middle", "bottom"}));
  // Also the table's own tag holds a real alignment.
  EXPECT_TRUE(QRegularExpression("^<TABLE   VALIGN=(top|middle|bottom)  ALIGN=(left|center|right) ")
                  .match(table->Render(0))
                  .hasMatch());

  // Two renders are equal, so the picks do not change from one render to the next.
  EXPECT_EQ(S(table->Render(0)), S(table->Render(0)));
  EXPECT_EQ(S(RandomTable(7, 30)->Render(0)), S(table->Render(0)));
  // Another seed must give a different set of picks.
  EXPECT_NE(CellAlignments(*RandomTable(8, 30)), alignments);

  // Cells already there pick when the table is given 3 later.
  ThtmlPageTable later(7);
  // These cells exist before the random alignment is set; only the horizontal one is set, so every
  // vertical stays at the table's default middle.
  for (int i = 0; i < 30; ++i) later.AddCell();
  later.SetHorizontalAlignment(kHtmlRandomAlignment);
  std::set<QString> picked;
  for (const auto& [h, v] : CellAlignments(later)) {
    picked.insert(h);
    EXPECT_EQ(v, "middle");
  }
  EXPECT_EQ(picked.size(), 3u);
}

struct TColorCase {
  int Color;
  QString Text;
};

TEST(HtmlObjectTest, ColoursAreWrittenRedGreenBlue) {
  // Low byte first: 0x123456 is written "563412", and 0 gives "000000".
  const std::vector<TColorCase> cases = {
      {0xFF0000, "0000FF"}, {0x0080FF, "FF8000"}, {0xFFFFFF, "FFFFFF"}, {0, "000000"}, {0x123456, "563412"},
  };
  for (const TColorCase& c : cases) EXPECT_EQ(S(ThtmlObject::ColorText(c.Color)), S(c.Text)) << c.Color;
}

TEST(HtmlObjectTest, UsersTextCannotInjectMarkup) {
  // The same escaping covers paragraph text, image source and alt text, link href, page title and
  // meta content.
  ThtmlText text(kHostile);
  EXPECT_EQ(S(text.Render(0)), S("<P  ALIGN=\"left\">" + kHostileEscaped + "</P>\r\n"));
  text.SetBold(true);
  EXPECT_EQ(S(text.Render(0)), S("<P  ALIGN=\"left\"><B>" + kHostileEscaped + "</B></P>\r\n"));

  // The ampersand in the file name is escaped as well.
  ThtmlImage image("a&b.jpg", kHostile);
  EXPECT_EQ(S(image.Render(0)), S("<IMG  SRC=\"a&amp;b.jpg\" BORDER=\"0\" ALIGN=\"top\" ALT=\"" + kHostileEscaped +
                                  "\" HSPACE=\"0\" VSPACE=\"0\" >"));

  ThtmlLink link("p.html?a=1&b=\"2\"", "");
  EXPECT_EQ(S(link.Render(0)), "<A href=\"p.html?a=1&amp;b=&quot;2&quot;\" ></A>");

  ThtmlPage page;
  page.SetTitle(kHostile);
  page.AddMeta("description", kHostile);
  const QString rendered = page.Render(0);
  EXPECT_TRUE(rendered.contains("<TITLE>" + kHostileEscaped + "</TITLE>\r\n"));
  EXPECT_TRUE(rendered.contains("  <META name=\"description\" content=\"" + kHostileEscaped + "\" >\r\n"));
  // No raw tag from the user text may reach the page.
  EXPECT_FALSE(rendered.contains("<b>"));
}

struct TEncodingCase {
  QString Text;
  QByteArray Expected;
};

TEST(HtmlEncodingTest, Windows1252WithReferencesForTheRest) {
  // ASCII passes unchanged, with no escaping. Code points below 256 become the byte of the same
  // value. Characters that windows-1252 places in 0x80 to 0x9F (euro, curly quotes, dashes and the
  // rest shown) become those bytes. Anything else becomes a decimal reference: C1 controls that
  // have no byte, CJK text, a surrogate pair as its full code point (the emoji gives 128512), and
  // a lone high surrogate as 65533.
  const std::vector<TEncodingCase> cases = {
      {"plain <ASCII>", "plain <ASCII>"},
      {QString::fromUtf8("café"), "caf\xE9"},
      {QString::fromUtf8("\u00A0\u00FF"), "\xA0\xFF"},
      {QString::fromUtf8("€ 5"), "\x80 5"},
      {QString::fromUtf8("“quoted” ‘x’"), "\x93quoted\x94 \x91x\x92"},
      {QString::fromUtf8("Ÿ Š ž – —"), "\x9F \x8A \x9E \x96 \x97"},
      // The C1 controls: 0x81 is unassigned, 0x80 is taken by the euro sign.
      {QString(QChar(0x81)) + QChar(0x80), "&#129;&#128;"},
      {QString::fromUtf8("日本"), "&#26085;&#26412;"},
      {QString::fromUtf8("smile 😀!"), "smile &#128512;!"},
      {QString(QChar(0xD83D)) + "x", "&#65533;x"},
  };
  for (const TEncodingCase& c : cases)
    EXPECT_EQ(ToWindows1252(c.Text).toStdString(), c.Expected.toStdString()) << S(c.Text);
}

class HtmlPageSaveTest : public TempFolderTest {};

TEST_F(HtmlPageSaveTest, WritesWindows1252WithCrLfAndTheLastLineBreak) {
  ThtmlPage page;
  page.SetTitle(QString::fromUtf8("Café 😀"));
  page.AddText(QString::fromUtf8("Zoë"));
  const QString path = Path("album/index.html");
  // The album subfolder is created here before Save is called.
  QDir().mkpath(Path("album"));

  QString error;
  ASSERT_TRUE(page.Save(path, &error)) << S(error);
  const QByteArray content = Content(path);
  // The saved file holds the converted render plus one closing CR LF.
  EXPECT_EQ(content, ToWindows1252(page.Render(0)) + "\r\n");
  EXPECT_TRUE(content.startsWith("<HTML>\r\n<HEAD>"));
  EXPECT_TRUE(content.endsWith("</BODY>\r\n\r\n</HTML>\r\n"));
  EXPECT_TRUE(content.contains("<TITLE>Caf\xE9 &#128512;</TITLE>\r\n"));
  EXPECT_TRUE(content.contains("Zo\xEB</P>\r\n"));
}

TEST_F(HtmlPageSaveTest, FailsCleanlyWhereItCannotWrite) {
  // Make leaves a plain file with content "x" in place of a folder, so the path below it cannot be
  // created.
  const QString file = Make("not-a-folder");
  const QString path = file + "/index.html";
  QString error;
  EXPECT_FALSE(ThtmlPage().Save(path, &error));
  EXPECT_FALSE(error.isEmpty());
  // A failed Save reports an error, creates nothing and leaves the file it ran into unchanged.
  EXPECT_FALSE(QFileInfo::exists(path));
  EXPECT_EQ(Content(file), "x");
}

}  // namespace
