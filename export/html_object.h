#pragma once
// The page model of web albums: a page is a small tree of HTML objects that renders itself, so pages
// built from the same layout are alike byte for byte.
//
// Text and markup. Every value given through a plain setter is text and is HTML-escaped (& < > ")
// when it is written: a paragraph's text (SetText), an image's source and alternative text, a link's
// href, target and name, a frame's attributes, meta names and contents, the page's title, target,
// background image, style sheet and onload script, class names, ids and widths. Markup goes in only
// where it is asked for by name: ThtmlText::SetHtml (the caller escapes what it puts in, with
// ThtmlObject::Escape), a paragraph's format object and the page's head object.
//
// Colours are 24-bit values in blue-green-red order (0xFF0000 is blue), written as six hex digits in
// red-green-blue order. A value outside 0..0xFFFFFF (kHtmlNoColor) means none where an element may
// leave its colour out.
//
// Alignments: horizontal 0 left, 1 center, 2 right; vertical 0 top, 1 middle, 2 bottom. The value 3
// (kHtmlRandomAlignment) on a table or a cell picks one of the three from the table's seeded random
// source at the moment the alignment is given, each cell on its own, so one page renders the same
// every time and the same seed gives the same page. Elsewhere a value outside 0..2 writes the first.

#include <QByteArray>
#include <QString>

#include <memory>
#include <random>
#include <vector>

inline constexpr int kHtmlNoColor = -1;
inline constexpr int kHtmlRandomAlignment = 3;

// The text in windows-1252, the character set our pages declare; a character it cannot hold becomes
// the reference "&#N;" (N the decimal code point).
QByteArray ToWindows1252(const QString& text);

class ThtmlObject {
 public:
  ThtmlObject() = default;
  virtual ~ThtmlObject();
  ThtmlObject(const ThtmlObject&) = delete;
  ThtmlObject& operator=(const ThtmlObject&) = delete;

  // The element at nesting level `level` (2 blanks of indent a level).
  virtual QString Render(int level) const = 0;

  const QString& ClassName() const { return fClassName; }
  void SetClassName(const QString& name) { fClassName = name; }
  const QString& Id() const { return fId; }
  void SetId(const QString& id) { fId = id; }

  // & < > " as entities: for text a caller builds into markup.
  static QString Escape(const QString& text);
  // "RRGGBB" of a blue-green-red value (its low 24 bits).
  static QString ColorText(int color);
  static QString HorizontalAlignmentName(int alignment);
  static QString VerticalAlignmentName(int alignment);

 protected:
  static QString Indent(int level);
  // The class and id attributes, each when set.
  QString Attributes() const;

 private:
  QString fClassName;
  QString fId;
};

class ThtmlImage;
class ThtmlLink;
class ThtmlPageTable;
class ThtmlText;

class ThtmlContainer : public ThtmlObject {
 public:
  ThtmlContainer();
  ~ThtmlContainer() override;

  QString Render(int level) const override;

  template <class T>
  T& Add(std::unique_ptr<T> child) {
    T& added = *child;
    fChildren.push_back(std::move(child));
    return added;
  }
  ThtmlImage& AddImage(const QString& source, const QString& alternativeText);
  // A link holding the image, or the image alone when href is empty; answers the image either way.
  ThtmlImage& AddLinkedImage(const QString& source, const QString& href, const QString& target);
  ThtmlLink& AddLink(const QString& href, const QString& target = "_self");
  ThtmlPageTable& AddTable(quint32 seed = 0);
  // A paragraph of plain text.
  ThtmlText& AddText(const QString& text);
  // A paragraph of markup, written as it is.
  ThtmlText& AddHtml(const QString& markup);

  const std::vector<std::unique_ptr<ThtmlObject>>& Children() const { return fChildren; }

 protected:
  QString RenderChildren(int level) const;

 private:
  std::vector<std::unique_ptr<ThtmlObject>> fChildren;
};

class ThtmlText : public ThtmlObject {
 public:
  explicit ThtmlText(const QString& text = QString());

  QString Render(int level) const override;

  // The text as it was given, plain or markup (see IsHtml).
  const QString& Text() const { return fText; }
  bool IsHtml() const { return fHtml; }
  void SetText(const QString& plain);
  void SetHtml(const QString& markup);
  int Alignment() const { return fAlignment; }
  void SetAlignment(int alignment) { fAlignment = alignment; }
  bool Bold() const { return fBold; }
  void SetBold(bool bold) { fBold = bold; }
  // A format for the paragraph's text: its output (rendered at level 0) with the first "%s" replaced
  // by the text and "%%" by "%". Used only while the paragraph has no class and no id. Shared, so
  // the paragraphs of one style can use one format.
  const std::shared_ptr<const ThtmlObject>& Format() const { return fFormat; }
  void SetFormat(std::shared_ptr<const ThtmlObject> format) { fFormat = std::move(format); }

 private:
  QString fText;
  bool fHtml = false;
  int fAlignment = 0;
  bool fBold = false;
  std::shared_ptr<const ThtmlObject> fFormat;
};

class ThtmlImage : public ThtmlObject {
 public:
  ThtmlImage(const QString& source = QString(), const QString& alternativeText = QString());

  QString Render(int level) const override;

  const QString& Source() const { return fSource; }
  void SetSource(const QString& source) { fSource = source; }
  const QString& AlternativeText() const { return fAlternativeText; }
  void SetAlternativeText(const QString& text) { fAlternativeText = text; }
  // 0 leaves the attribute out.
  int Width() const { return fWidth; }
  void SetWidth(int width) { fWidth = width; }
  int Height() const { return fHeight; }
  void SetHeight(int height) { fHeight = height; }
  int Border() const { return fBorder; }
  void SetBorder(int border) { fBorder = border; }
  // A vertical alignment.
  int Alignment() const { return fAlignment; }
  void SetAlignment(int alignment) { fAlignment = alignment; }
  int HorizontalSpace() const { return fHorizontalSpace; }
  void SetHorizontalSpace(int space) { fHorizontalSpace = space; }
  int VerticalSpace() const { return fVerticalSpace; }
  void SetVerticalSpace(int space) { fVerticalSpace = space; }

 private:
  QString fSource;
  QString fAlternativeText;
  int fWidth = 0;
  int fHeight = 0;
  int fBorder = 0;
  int fAlignment = 0;
  int fHorizontalSpace = 0;
  int fVerticalSpace = 0;
};

// Writes no class or id of its own.
class ThtmlLink : public ThtmlContainer {
 public:
  explicit ThtmlLink(const QString& href = QString(), const QString& target = "_self");

  QString Render(int level) const override;

  const QString& Href() const { return fHref; }
  void SetHref(const QString& href) { fHref = href; }
  // Empty leaves the attribute out (the page's base target applies).
  const QString& Target() const { return fTarget; }
  void SetTarget(const QString& target) { fTarget = target; }
  const QString& Name() const { return fName; }
  void SetName(const QString& name) { fName = name; }

 private:
  QString fHref;
  QString fTarget;
  QString fName;
};

class ThtmlFrame : public ThtmlObject {
 public:
  QString Render(int level) const override;

  const QString& Name() const { return fName; }
  void SetName(const QString& name) { fName = name; }
  const QString& Source() const { return fSource; }
  void SetSource(const QString& source) { fSource = source; }
  const QString& Scrolling() const { return fScrolling; }
  void SetScrolling(const QString& scrolling) { fScrolling = scrolling; }
  const QString& MarginWidth() const { return fMarginWidth; }
  void SetMarginWidth(const QString& width) { fMarginWidth = width; }
  const QString& MarginHeight() const { return fMarginHeight; }
  void SetMarginHeight(const QString& height) { fMarginHeight = height; }

 private:
  QString fName;
  QString fSource;
  QString fScrolling;
  QString fMarginWidth;
  QString fMarginHeight;
};

// Writes no class or id of its own.
class ThtmlFrameSet : public ThtmlObject {
 public:
  ThtmlFrameSet();
  ~ThtmlFrameSet() override;

  QString Render(int level) const override;

  // Two frames one above the other; rows is the value of the rows attribute ("110,*").
  void SplitRows(const QString& rows, const QString& name1, const QString& source1, const QString& name2,
                 const QString& source2, const QString& marginWidth, const QString& marginHeight);
  // Two frames side by side, without margins.
  void SplitColumns(const QString& cols, const QString& name1, const QString& source1, const QString& name2,
                    const QString& source2);
  ThtmlFrame& AddFrame();
  const std::vector<std::unique_ptr<ThtmlFrame>>& Frames() const { return fFrames; }
  // The whole attribute, " rows=\"...\"" or " cols=\"...\"", as the splits write it.
  const QString& RowsOrCols() const { return fRowsOrCols; }

  int FrameSpacing() const { return fFrameSpacing; }
  void SetFrameSpacing(int spacing) { fFrameSpacing = spacing; }
  int Border() const { return fBorder; }
  void SetBorder(int border) { fBorder = border; }
  int FrameBorder() const { return fFrameBorder; }
  void SetFrameBorder(int border) { fFrameBorder = border; }
  const QString& NoFramesText() const { return fNoFramesText; }
  void SetNoFramesText(const QString& text) { fNoFramesText = text; }

 private:
  void Split(const QString& attribute, const QString& value, const QString& name1, const QString& source1,
             const QString& name2, const QString& source2, const QString& marginWidth, const QString& marginHeight);

  QString fRowsOrCols;
  int fFrameSpacing = 0;
  int fBorder = 0;
  int fFrameBorder = 0;
  std::vector<std::unique_ptr<ThtmlFrame>> fFrames;
  QString fNoFramesText = "Deze pagina gebruik frames, maar uw browser ondersteund dit niet.";
};

class ThtmlPageMeta : public ThtmlObject {
 public:
  ThtmlPageMeta(const QString& name, const QString& content) : fName(name), fContent(content) {}

  // Always one fixed indent, whatever the level.
  QString Render(int level) const override;

  const QString& Name() const { return fName; }
  const QString& Content() const { return fContent; }

 private:
  QString fName;
  QString fContent;
};

// A table cell. Its alignments of 3 are picked from the random source it is given (its table's), or
// from its own, seeded with 0, when it stands alone.
class ThtmlPageTableData : public ThtmlContainer {
 public:
  explicit ThtmlPageTableData(std::shared_ptr<std::mt19937> random = nullptr);

  QString Render(int level) const override;

  // The alignment written, 3 already picked.
  int HorizontalAlignment() const { return fHorizontalAlignment; }
  void SetHorizontalAlignment(int alignment);
  int VerticalAlignment() const { return fVerticalAlignment; }
  void SetVerticalAlignment(int alignment);
  int ColSpan() const { return fColSpan; }
  void SetColSpan(int span) { fColSpan = span; }
  int RowSpan() const { return fRowSpan; }
  void SetRowSpan(int span) { fRowSpan = span; }
  // Empty leaves the attribute out; "100%" and "120" alike.
  const QString& Width() const { return fWidth; }
  void SetWidth(const QString& width) { fWidth = width; }
  int BackgroundColor() const { return fBackgroundColor; }
  void SetBackgroundColor(int color) { fBackgroundColor = color; }

 private:
  std::shared_ptr<std::mt19937> fRandom;
  int fHorizontalAlignment = 0;
  int fVerticalAlignment = 0;
  int fColSpan = 1;
  int fRowSpan = 1;
  QString fWidth;
  int fBackgroundColor = kHtmlNoColor;
};

class ThtmlPageTableRow : public ThtmlObject {
 public:
  ThtmlPageTableRow();
  ~ThtmlPageTableRow() override;

  QString Render(int level) const override;

  ThtmlPageTableData& AddCell(std::unique_ptr<ThtmlPageTableData> cell);
  const std::vector<std::unique_ptr<ThtmlPageTableData>>& Cells() const { return fCells; }

 private:
  std::vector<std::unique_ptr<ThtmlPageTableData>> fCells;
};

class ThtmlPageTable : public ThtmlObject {
 public:
  // seed starts the random source of alignment 3 (see the top of this file).
  explicit ThtmlPageTable(quint32 seed = 0);
  ~ThtmlPageTable() override;

  QString Render(int level) const override;

  // A cell in the last row, or in a new row when there is none or the last is full (CellsPerRow);
  // it takes the table's alignments.
  ThtmlPageTableData& AddCell();
  ThtmlPageTableRow& AddRow();
  const std::vector<std::unique_ptr<ThtmlPageTableRow>>& Rows() const { return fRows; }

  // -1: any number of cells in a row.
  int CellsPerRow() const { return fCellsPerRow; }
  void SetCellsPerRow(int cells) { fCellsPerRow = cells; }
  // The alignments as given (3 stays 3: new cells pick their own). Setting one sets it on every
  // cell; a 3 also picks the table's own.
  int HorizontalAlignment() const { return fHorizontalAlignment; }
  void SetHorizontalAlignment(int alignment);
  int VerticalAlignment() const { return fVerticalAlignment; }
  void SetVerticalAlignment(int alignment);
  int BackgroundColor() const { return fBackgroundColor; }
  void SetBackgroundColor(int color) { fBackgroundColor = color; }
  int BorderColor() const { return fBorderColor; }
  void SetBorderColor(int color) { fBorderColor = color; }
  int Border() const { return fBorder; }
  void SetBorder(int border) { fBorder = border; }
  int CellSpacing() const { return fCellSpacing; }
  void SetCellSpacing(int spacing) { fCellSpacing = spacing; }
  int CellPadding() const { return fCellPadding; }
  void SetCellPadding(int padding) { fCellPadding = padding; }
  // Empty leaves the attribute out.
  const QString& Width() const { return fWidth; }
  void SetWidth(const QString& width) { fWidth = width; }
  const QString& Height() const { return fHeight; }
  void SetHeight(const QString& height) { fHeight = height; }

 private:
  std::shared_ptr<std::mt19937> fRandom;
  std::vector<std::unique_ptr<ThtmlPageTableRow>> fRows;
  int fCellsPerRow = -1;
  int fHorizontalAlignment = 1;
  int fVerticalAlignment = 1;
  int fShownHorizontalAlignment = 1;
  int fShownVerticalAlignment = 1;
  int fBackgroundColor = kHtmlNoColor;
  int fBorderColor = kHtmlNoColor;
  int fBorder = 0;
  int fCellSpacing = 0;
  int fCellPadding = 0;
  QString fWidth;
  QString fHeight;
};

// A whole document. Its children make the body; with a frame set the frame set takes the body's place.
class ThtmlPage : public ThtmlContainer {
 public:
  ThtmlPage();
  ~ThtmlPage() override;

  QString Render(int level) const override;
  // Writes the page (rendered at level 0, then "\r\n") in windows-1252, replacing the file only once
  // the whole page is written. On failure answers false with the reason in *error.
  bool Save(const QString& path, QString* error = nullptr) const;

  ThtmlPageMeta& AddMeta(const QString& name, const QString& content);
  const std::vector<std::unique_ptr<ThtmlPageMeta>>& Metas() const { return fMetas; }
  // A new, empty frame set in place of any earlier one.
  ThtmlFrameSet& CreateFrameSet();
  ThtmlFrameSet* FrameSet() const { return fFrameSet.get(); }
  // Markup added at the end of the head, rendered at level 1.
  const ThtmlObject* HeadObject() const { return fHeadObject.get(); }
  void SetHeadObject(std::unique_ptr<ThtmlObject> object) { fHeadObject = std::move(object); }

  const QString& Title() const { return fTitle; }
  void SetTitle(const QString& title) { fTitle = title; }
  const QString& Target() const { return fTarget; }
  void SetTarget(const QString& target) { fTarget = target; }
  // Empty: no style-sheet link.
  const QString& StyleSheet() const { return fStyleSheet; }
  void SetStyleSheet(const QString& path) { fStyleSheet = path; }
  const QString& BackgroundImage() const { return fBackgroundImage; }
  void SetBackgroundImage(const QString& path) { fBackgroundImage = path; }
  // Empty: no onload attribute.
  const QString& OnLoad() const { return fOnLoad; }
  void SetOnLoad(const QString& script) { fOnLoad = script; }
  int TopMargin() const { return fTopMargin; }
  void SetTopMargin(int margin) { fTopMargin = margin; }
  int LeftMargin() const { return fLeftMargin; }
  void SetLeftMargin(int margin) { fLeftMargin = margin; }
  int BackgroundColor() const { return fBackgroundColor; }
  void SetBackgroundColor(int color) { fBackgroundColor = color; }
  int TextColor() const { return fTextColor; }
  void SetTextColor(int color) { fTextColor = color; }
  int LinkColor() const { return fLinkColor; }
  void SetLinkColor(int color) { fLinkColor = color; }
  int VisitedLinkColor() const { return fVisitedLinkColor; }
  void SetVisitedLinkColor(int color) { fVisitedLinkColor = color; }
  int ActiveLinkColor() const { return fActiveLinkColor; }
  void SetActiveLinkColor(int color) { fActiveLinkColor = color; }

 private:
  std::vector<std::unique_ptr<ThtmlPageMeta>> fMetas;
  std::unique_ptr<ThtmlFrameSet> fFrameSet;
  std::unique_ptr<ThtmlObject> fHeadObject;
  QString fTitle;
  QString fTarget = "_self";
  QString fStyleSheet;
  QString fBackgroundImage;
  QString fOnLoad;
  int fTopMargin = 10;
  int fLeftMargin = 10;
  int fBackgroundColor = 0xFFFFFF;   // white
  int fTextColor = 0x000000;         // black
  int fLinkColor = 0xFF0000;         // blue
  int fVisitedLinkColor = 0x800080;  // purple
  int fActiveLinkColor = 0x0000FF;   // red
};
