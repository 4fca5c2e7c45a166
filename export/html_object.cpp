/*
 * Renders the album page model as HTML text and saves it in windows-1252. Each object's Render
 * builds a string from its own fields and appends its children's output one indent level deeper,
 * so one call on the page walks containers, links, tables, rows and cells depth first. A table
 * shares one seeded engine with its cells, so alignment 3 is resolved by draws taken in the order
 * alignments are set and cells are created. Save renders the whole tree, encodes it with
 * ToWindows1252 and replaces the file through QSaveFile.
 */
#include "export/html_object.h"

#include <QSaveFile>

#include <algorithm>
#include <array>

namespace {

// Line end of the generated markup; the charset meta line in ThtmlPage::Render is the one line
// that ends in a bare \n instead.
const QString kCrLf = QStringLiteral("\r\n");

// windows-1252 at 0x80..0x9F; 0 where the byte is unassigned.
constexpr std::array<char16_t, 32> kWindows1252High = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                                       0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Answers the windows-1252 byte of a code point, or -1 when there is none. ASCII and
// U+00A0..U+00FF keep their value (é, U+00E9, gives 0xE9); any other code point is searched in the
// table, where index plus 0x80 is the byte. U+0080..U+009F pass neither test and get -1.
int Windows1252Byte(char32_t codePoint) {
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return int(codePoint);
  for (size_t i = 0; i < kWindows1252High.size(); ++i)
    if (kWindows1252High[i] != 0 && kWindows1252High[i] == codePoint) return int(0x80 + i);
  return -1;
}

// Negative values, kHtmlNoColor included, and values above 24 bits count as no colour; the
// attribute is then left out.
bool ColorSet(int color) {
  return color >= 0 && color <= 0xFFFFFF;
}

// A draw of 0, 1 or 2. The engine's output is the same on every platform, which a standard
// distribution's is not.
int PickAlignment(std::mt19937& random) {
  // Each call advances the shared engine by one draw, so for a given seed the order of the calls
  // decides every pick.
  return int(random() % 3);
}

// printf's "%s" and "%%" with one argument: only the first "%s" takes it; other sequences stay.
QString FormatWith(const QString& format, const QString& text) {
  // Example: format "<I>%s</I> 100%%" with text "x" gives "<I>x</I> 100%"; a second "%s", a "%"
  // before any other letter and a "%" at the very end are copied unchanged.
  QString result;
  bool placed = false;
  for (qsizetype i = 0; i < format.size(); ++i) {
    if (format[i] == u'%' && i + 1 < format.size()) {
      if (format[i + 1] == u'%') {
        result += u'%';
        ++i;
        continue;
      }
      if (format[i + 1] == u's' && !placed) {
        result += text;
        placed = true;
        ++i;
        continue;
      }
    }
    result += format[i];
  }
  return result;
}

}  // namespace

// A surrogate pair is joined into one code point, so a character outside the BMP becomes one
// reference: U+1F600 gives "&#128512;". The reserve assumes one byte per character.
QByteArray ToWindows1252(const QString& text) {
  QByteArray result;
  result.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    char32_t codePoint = text[i].unicode();
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      codePoint = QChar::surrogateToUcs4(text[i], text[i + 1]);
      ++i;
    } else if (text[i].isSurrogate()) {
      // Written as "&#65533;", since U+FFFD has no windows-1252 byte.
      codePoint = 0xFFFD;  // half a pair is no character
    }
    const int byte = Windows1252Byte(codePoint);
    if (byte >= 0)
      result += char(byte);
    else
      result += "&#" + QByteArray::number(quint32(codePoint)) + ';';
  }
  return result;
}

// ThtmlObject

ThtmlObject::~ThtmlObject() = default;

// The apostrophe passes unchanged; & is escaped too, so escaping text twice turns "&amp;" into
// "&amp;amp;".
QString ThtmlObject::Escape(const QString& text) {
  QString result;
  result.reserve(text.size());
  for (const QChar c : text) {
    switch (c.unicode()) {
      case u'&':
        result += QStringLiteral("&amp;");
        break;
      case u'<':
        result += QStringLiteral("&lt;");
        break;
      case u'>':
        result += QStringLiteral("&gt;");
        break;
      case u'"':
        result += QStringLiteral("&quot;");
        break;
      default:
        result += c;
    }
  }
  return result;
}

// Reverses the byte order: 0x0000FF gives "FF0000". The cast to quint32 makes shifting a negative
// value well defined, so kHtmlNoColor writes "FFFFFF".
QString ThtmlObject::ColorText(int color) {
  const quint32 value = quint32(color);
  return QString::asprintf("%02X%02X%02X", value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// Any value other than 1 or 2, an unresolved 3 included, writes left; only tables and cells
// resolve 3.
QString ThtmlObject::HorizontalAlignmentName(int alignment) {
  switch (alignment) {
    case 1:
      return QStringLiteral("center");
    case 2:
      return QStringLiteral("right");
    default:
      return QStringLiteral("left");
  }
}

QString ThtmlObject::VerticalAlignmentName(int alignment) {
  switch (alignment) {
    case 1:
      return QStringLiteral("middle");
    case 2:
      return QStringLiteral("bottom");
    default:
      return QStringLiteral("top");
  }
}

// A negative level gives no indent.
QString ThtmlObject::Indent(int level) {
  return QString(2 * std::max(level, 0), u' ');
}

// Each attribute has a blank on both sides, so the result can go between other attributes without
// separators; empty when neither is set.
QString ThtmlObject::Attributes() const {
  QString result;
  if (!fClassName.isEmpty()) result += " CLASS=\"" + Escape(fClassName) + "\" ";
  if (!fId.isEmpty()) result += " ID=\"" + Escape(fId) + "\" ";
  return result;
}

// ThtmlContainer

ThtmlContainer::ThtmlContainer() = default;
ThtmlContainer::~ThtmlContainer() = default;

// A plain container writes no element of its own, only its indent and its children one level
// deeper, joined without separators; ThtmlPage uses this for its body content.
QString ThtmlContainer::Render(int level) const {
  return Indent(level) + RenderChildren(level + 1);
}

QString ThtmlContainer::RenderChildren(int level) const {
  QString result;
  for (const auto& child : fChildren) result += child->Render(level);
  return result;
}

ThtmlImage& ThtmlContainer::AddImage(const QString& source, const QString& alternativeText) {
  return Add(std::make_unique<ThtmlImage>(source, alternativeText));
}

// Both branches give the image an empty alternative text; with an href the new link, not the
// image, becomes this container's child.
ThtmlImage& ThtmlContainer::AddLinkedImage(const QString& source, const QString& href, const QString& target) {
  if (href.isEmpty()) return AddImage(source, QString());
  return AddLink(href, target).AddImage(source, QString());
}

ThtmlLink& ThtmlContainer::AddLink(const QString& href, const QString& target) {
  return Add(std::make_unique<ThtmlLink>(href, target));
}

ThtmlPageTable& ThtmlContainer::AddTable(quint32 seed) {
  return Add(std::make_unique<ThtmlPageTable>(seed));
}

ThtmlText& ThtmlContainer::AddText(const QString& text) {
  return Add(std::make_unique<ThtmlText>(text));
}

ThtmlText& ThtmlContainer::AddHtml(const QString& markup) {
  ThtmlText& text = Add(std::make_unique<ThtmlText>());
  text.SetHtml(markup);
  return text;
}

// ThtmlText

ThtmlText::ThtmlText(const QString& text) : fText(text) {}

void ThtmlText::SetText(const QString& plain) {
  fText = plain;
  fHtml = false;
}

void ThtmlText::SetHtml(const QString& markup) {
  fText = markup;
  fHtml = true;
}

// Empty text, plain or markup, becomes &nbsp;. The format is applied after bold: text "a<b", bold,
// and a format whose output is "<I>%s</I>" give "<P  ALIGN="left"><I><B>a&lt;b</B></I></P>". With
// a class or id set the format is skipped and the attributes are written instead.
QString ThtmlText::Render(int level) const {
  QString text = fText.isEmpty() ? QStringLiteral("&nbsp;") : fHtml ? fText : Escape(fText);
  if (fBold) text = "<B>" + text + "</B>";
  const QString attributes = Attributes();
  if (fFormat && attributes.isEmpty()) text = FormatWith(fFormat->Render(0), text);
  return Indent(level) + "<P " + attributes + " ALIGN=\"" + HorizontalAlignmentName(fAlignment) + "\">" + text +
         "</P>" + kCrLf;
}

// ThtmlImage

ThtmlImage::ThtmlImage(const QString& source, const QString& alternativeText)
    : fSource(source), fAlternativeText(alternativeText) {}

// Ignores level: the image is written inline, with no indent or line break. Width and height
// appear only when positive; border, spacing and alignment are always written, the alignment
// through the vertical names.
QString ThtmlImage::Render(int level) const {
  QString size;
  if (fWidth > 0) size += " WIDTH=\"" + QString::number(fWidth) + "\" ";
  if (fHeight > 0) size += " HEIGHT=\"" + QString::number(fHeight) + "\" ";
  return "<IMG " + Attributes() + " SRC=\"" + Escape(fSource) + "\" BORDER=\"" + QString::number(fBorder) +
         "\" ALIGN=\"" + VerticalAlignmentName(fAlignment) + "\" ALT=\"" + Escape(fAlternativeText) + "\" HSPACE=\"" +
         QString::number(fHorizontalSpace) + "\" VSPACE=\"" + QString::number(fVerticalSpace) + "\" " + size + ">";
}

// ThtmlLink

ThtmlLink::ThtmlLink(const QString& href, const QString& target) : fHref(href), fTarget(target) {}

// Writes neither indent nor Attributes(), so a class or id set on a link is not output.
QString ThtmlLink::Render(int level) const {
  QString attributes;
  if (!fTarget.isEmpty()) attributes += " target=\"" + Escape(fTarget) + "\" ";
  if (!fName.isEmpty()) attributes += " name=\"" + Escape(fName) + "\" ";
  return "<A href=\"" + Escape(fHref) + "\" " + attributes + ">" + RenderChildren(level + 1) + "</A>";
}

// ThtmlFrame

QString ThtmlFrame::Render(int level) const {
  // Every attribute is written even when empty, so frames from SplitColumns carry marginwidth=""
  // and marginheight="".
  return Indent(level) + "<FRAME name=\"" + Escape(fName) + "\" src=\"" + Escape(fSource) + "\" scrolling=\"" +
         Escape(fScrolling) + "\" marginwidth=\"" + Escape(fMarginWidth) + "\" marginheight=\"" +
         Escape(fMarginHeight) + "\">" + kCrLf;
}

// ThtmlFrameSet

ThtmlFrameSet::ThtmlFrameSet() = default;
ThtmlFrameSet::~ThtmlFrameSet() = default;

// fRowsOrCols goes in as Split built it, already escaped, and stays empty while frames come only
// from AddFrame.
QString ThtmlFrameSet::Render(int level) const {
  QString frames;
  for (const auto& frame : fFrames) frames += frame->Render(level + 1);
  return Indent(level) + "<FRAMESET " + fRowsOrCols + " framespacing=\"" + QString::number(fFrameSpacing) +
         "\" border=\"" + QString::number(fBorder) + "\" frameborder=\"" + QString::number(fFrameBorder) + "\">" +
         kCrLf + frames + kCrLf + "<noframes><body>" + kCrLf + "<p>" + Escape(fNoFramesText) + "</p>" + kCrLf +
         "</body>" + kCrLf + "</noframes>" + kCrLf + Indent(level) + "</frameset>";
}

void ThtmlFrameSet::SplitRows(const QString& rows, const QString& name1, const QString& source1, const QString& name2,
                              const QString& source2, const QString& marginWidth, const QString& marginHeight) {
  Split("rows", rows, name1, source1, name2, source2, marginWidth, marginHeight);
}

void ThtmlFrameSet::SplitColumns(const QString& cols, const QString& name1, const QString& source1,
                                 const QString& name2, const QString& source2) {
  Split("cols", cols, name1, source1, name2, source2, QString(), QString());
}

void ThtmlFrameSet::Split(const QString& attribute, const QString& value, const QString& name1, const QString& source1,
                          const QString& name2, const QString& source2, const QString& marginWidth,
                          const QString& marginHeight) {
  fRowsOrCols = " " + attribute + "=\"" + Escape(value) + "\"";
  // Earlier frames are dropped, so each split leaves exactly two frames, both with scrolling
  // "auto".
  fFrames.clear();
  for (const auto& [name, source] : {std::pair{name1, source1}, std::pair{name2, source2}}) {
    ThtmlFrame& frame = AddFrame();
    frame.SetName(name);
    frame.SetSource(source);
    frame.SetScrolling("auto");
    frame.SetMarginWidth(marginWidth);
    frame.SetMarginHeight(marginHeight);
  }
}

ThtmlFrame& ThtmlFrameSet::AddFrame() {
  fFrames.push_back(std::make_unique<ThtmlFrame>());
  return *fFrames.back();
}

// ThtmlPageMeta

QString ThtmlPageMeta::Render(int level) const {
  // level is ignored; each meta line gets two blanks and ends in CRLF.
  return "  <META name=\"" + Escape(fName) + "\" content=\"" + Escape(fContent) + "\" >" + kCrLf;
}

// ThtmlPageTableData

ThtmlPageTableData::ThtmlPageTableData(std::shared_ptr<std::mt19937> random)
    : fRandom(random ? std::move(random) : std::make_shared<std::mt19937>(0)) {}

void ThtmlPageTableData::SetHorizontalAlignment(int alignment) {
  // The value 3 is resolved here with one draw and the pick is stored, so rendering again never
  // changes it.
  fHorizontalAlignment = alignment == kHtmlRandomAlignment ? PickAlignment(*fRandom) : alignment;
}

void ThtmlPageTableData::SetVerticalAlignment(int alignment) {
  fVerticalAlignment = alignment == kHtmlRandomAlignment ? PickAlignment(*fRandom) : alignment;
}

// ALIGN and VALIGN go unquoted; column and row span are always written, width and background
// colour only when set.
QString ThtmlPageTableData::Render(int level) const {
  QString attributes = " ALIGN=" + HorizontalAlignmentName(fHorizontalAlignment) +
                       "  VALIGN=" + VerticalAlignmentName(fVerticalAlignment) + " ";
  if (!fWidth.isEmpty()) attributes += " width=\"" + Escape(fWidth) + "\" ";
  if (ColorSet(fBackgroundColor)) attributes += " BGCOLOR=\"#" + ColorText(fBackgroundColor) + "\" ";
  return Indent(level) + "<TD " + Attributes() + " COLSPAN=\"" + QString::number(fColSpan) + "\" ROWSPAN=\"" +
         QString::number(fRowSpan) + "\" " + attributes + ">" + kCrLf + RenderChildren(level + 1) + kCrLf +
         Indent(level) + "</TD>";
}

// ThtmlPageTableRow

ThtmlPageTableRow::ThtmlPageTableRow() = default;
ThtmlPageTableRow::~ThtmlPageTableRow() = default;

QString ThtmlPageTableRow::Render(int level) const {
  QString cells;
  for (const auto& cell : fCells) cells += cell->Render(level + 1);
  return Indent(level) + "<TR " + Attributes() + ">" + kCrLf + cells + kCrLf + Indent(level) + "</TR>";
}

ThtmlPageTableData& ThtmlPageTableRow::AddCell(std::unique_ptr<ThtmlPageTableData> cell) {
  fCells.push_back(std::move(cell));
  return *fCells.back();
}

// ThtmlPageTable

ThtmlPageTable::ThtmlPageTable(quint32 seed) : fRandom(std::make_shared<std::mt19937>(seed)) {}
ThtmlPageTable::~ThtmlPageTable() = default;

ThtmlPageTableRow& ThtmlPageTable::AddRow() {
  fRows.push_back(std::make_unique<ThtmlPageTableRow>());
  return *fRows.back();
}

ThtmlPageTableData& ThtmlPageTable::AddCell() {
  // With fCellsPerRow 2, five calls give rows of 2, 2 and 1; with 0 every call starts a new row,
  // with -1 all cells share one row.
  const bool rowFull = !fRows.empty() && fCellsPerRow >= 0 && qsizetype(fRows.back()->Cells().size()) >= fCellsPerRow;
  ThtmlPageTableRow& row = fRows.empty() || rowFull ? AddRow() : *fRows.back();
  ThtmlPageTableData& cell = row.AddCell(std::make_unique<ThtmlPageTableData>(fRandom));
  // The table's alignment is passed as given, so a table alignment of 3 makes each new cell draw
  // its own pick.
  cell.SetHorizontalAlignment(fHorizontalAlignment);
  cell.SetVerticalAlignment(fVerticalAlignment);
  return cell;
}

void ThtmlPageTable::SetHorizontalAlignment(int alignment) {
  fHorizontalAlignment = alignment;
  // The table's own pick is drawn first, then one per existing cell in row order.
  fShownHorizontalAlignment = alignment == kHtmlRandomAlignment ? PickAlignment(*fRandom) : alignment;
  for (const auto& row : fRows)
    for (const auto& cell : row->Cells()) cell->SetHorizontalAlignment(alignment);
}

void ThtmlPageTable::SetVerticalAlignment(int alignment) {
  fVerticalAlignment = alignment;
  fShownVerticalAlignment = alignment == kHtmlRandomAlignment ? PickAlignment(*fRandom) : alignment;
  for (const auto& row : fRows)
    for (const auto& cell : row->Cells()) cell->SetVerticalAlignment(alignment);
}

QString ThtmlPageTable::Render(int level) const {
  QString attributes;
  if (ColorSet(fBackgroundColor)) attributes += " BGCOLOR=\"#" + ColorText(fBackgroundColor) + "\" ";
  if (ColorSet(fBorderColor)) attributes += " BORDERCOLOR=\"#" + ColorText(fBorderColor) + "\" ";
  attributes += " VALIGN=" + VerticalAlignmentName(fShownVerticalAlignment) + " ";
  attributes += " ALIGN=" + HorizontalAlignmentName(fShownHorizontalAlignment) + " ";
  attributes += " BORDER=" + QString::number(fBorder) + " CELLSPACING=" + QString::number(fCellSpacing) +
                " CELLPADDING=" + QString::number(fCellPadding) + " ";
  if (!fWidth.isEmpty()) attributes += " WIDTH=\"" + Escape(fWidth) + "\" ";
  if (!fHeight.isEmpty()) attributes += " HEIGHT=\"" + Escape(fHeight) + "\" ";
  QString rows;
  for (const auto& row : fRows) rows += row->Render(level + 1);
  return Indent(level) + "<TABLE " + Attributes() + " " + attributes + ">" + kCrLf + rows + kCrLf + Indent(level) +
         "</TABLE>";
}

// ThtmlPage

ThtmlPage::ThtmlPage() = default;
ThtmlPage::~ThtmlPage() = default;

ThtmlPageMeta& ThtmlPage::AddMeta(const QString& name, const QString& content) {
  fMetas.push_back(std::make_unique<ThtmlPageMeta>(name, content));
  return *fMetas.back();
}

ThtmlFrameSet& ThtmlPage::CreateFrameSet() {
  fFrameSet = std::make_unique<ThtmlFrameSet>();
  return *fFrameSet;
}

// Metas render at level+1 but write their fixed indent. A frame set replaces the whole BODY, so
// the page's children are then not rendered; the body colours skip ColorSet, so kHtmlNoColor
// writes FFFFFF.
QString ThtmlPage::Render(int level) const {
  QString head = QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">\n");
  for (const auto& meta : fMetas) head += meta->Render(level + 1);
  head += "<TITLE>" + Escape(fTitle) + "</TITLE>" + kCrLf;
  head += "<BASE target=\"" + Escape(fTarget) + "\">";
  if (!fStyleSheet.isEmpty())
    head += "<LINK REL=\"stylesheet\" HREF=\"" + Escape(fStyleSheet) + "\" TYPE=\"text/css\">" + kCrLf;
  if (fHeadObject) head += fHeadObject->Render(level + 1);

  QString body;
  if (fFrameSet) {
    body = fFrameSet->Render(level + 1);
  } else {
    const QString onLoad = fOnLoad.isEmpty() ? QString() : " onload=\"" + Escape(fOnLoad) + "\" ";
    body = "<BODY background=\"" + Escape(fBackgroundImage) + "\" bgcolor=\"#" + ColorText(fBackgroundColor) +
           "\" text=\"#" + ColorText(fTextColor) + "\" link=\"#" + ColorText(fLinkColor) + "\" vlink=\"#" +
           ColorText(fVisitedLinkColor) + "\" alink=\"#" + ColorText(fActiveLinkColor) + "\" topmargin=\"" +
           QString::number(fTopMargin) + "\" leftmargin=\"" + QString::number(fLeftMargin) + "\" " + onLoad + ">" +
           kCrLf + ThtmlContainer::Render(level) + kCrLf + "</BODY>" + kCrLf;
  }
  return "<HTML>" + kCrLf + "<HEAD>" + head + "</HEAD>" + kCrLf + body + kCrLf + "</HTML>";
}

bool ThtmlPage::Save(const QString& path, QString* error) const {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    if (error) *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return false;
  }
  // Encoding follows rendering, so characters outside windows-1252 become references only at this
  // step.
  const QByteArray content = ToWindows1252(Render(0) + kCrLf);
  // A short write skips commit, and QSaveFile discards an uncommitted temporary file, so the old
  // file stays as it was on any failure.
  if (file.write(content) != content.size() || !file.commit()) {
    if (error) *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return false;
  }
  return true;
}
