/*
 * Fills a page template's named regions with an album's title, content and date. For picks one of
 * two shared, stateless instances by the file's extension. Fill calls the virtual FillRegion for
 * each region in turn and hands the result to Finish. The plain kind replaces a "{name}" marker.
 * The DWT kind replaces what lies between an editable region's opening and closing comments, then
 * Finish turns the template markers into instance markers and wraps the page in InstanceBegin and
 * InstanceEnd comments.
 */
#include "export/template_file.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString kNone = QStringLiteral("[None]");

// A value goes into the text as it is: no "\1" or "$" in it means anything.
QString ReplaceFirst(const QString& text, qsizetype at, qsizetype length, const QString& value) {
  QString result = text;
  return result.replace(at, length, value);
}

}  // namespace

TTemplateFile& TTemplateFile::For(const QString& templateFile) {
  // Function-local statics are built once, on first use, and live until the program ends; callers
  // only get references.
  static TTemplateFile plain;
  static TDwTemplateFile dwt;
  return QFileInfo(templateFile).suffix().compare(QLatin1String("dwt"), Qt::CaseInsensitive) == 0 ? dwt : plain;
}

QString TTemplateFile::Fill(const QString& templateText, const QString& templateFile, const TTemplateRegions& regions,
                            const TTemplateValues& values) const {
  QString text = templateText;
  // Title and date are skipped when unnamed or "[None]"; content has no such check.
  if (!regions.Title.isEmpty() && regions.Title != kNone) {
    // "doctitle" gets the value wrapped in tags, e.g. "Trip" becomes "<title>Trip</title>"; any
    // other name gets the bare text.
    const QString title = regions.Title.compare(QLatin1String("doctitle"), Qt::CaseInsensitive) == 0
                              ? QStringLiteral("<title>%1</title>").arg(values.Title)
                              : values.Title;
    text = FillRegion(text, regions.Title, title);
  }
  // Each step searches the text built so far, so a marker inside an earlier value, e.g. "{date}"
  // in the content, can be the one a later step fills.
  text = FillRegion(text, regions.Content, values.Content);
  if (!regions.Date.isEmpty() && regions.Date != kNone) text = FillRegion(text, regions.Date, values.Date);
  return Finish(text, templateFile);
}

QString TTemplateFile::FillRegion(const QString& text, const QString& name, const QString& value) const {
  const QString region = QLatin1Char('{') + name + QLatin1Char('}');
  // Letter case is ignored and only the first occurrence counts, e.g. name "Content" matches
  // "{content}".
  const qsizetype at = text.indexOf(region, 0, Qt::CaseInsensitive);
  // The length replaced is the name plus its two braces.
  return at < 0 ? text : ReplaceFirst(text, at, region.size(), value);
}

QString TDwTemplateFile::FillRegion(const QString& text, const QString& name, const QString& value) const {
  // An opening comment naming the region, then everything up to the closing comment.
  static const QRegularExpression opening(QStringLiteral("<!--\\s*TemplateBeginEditable[^>]*?-->"),
                                          QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression named(QStringLiteral("name=\"([^\"]*)\""), QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression closing(QStringLiteral("<!--\\s*TemplateEndEditable\\s*-->"),
                                          QRegularExpression::CaseInsensitiveOption);
  // Openings are tried in text order; the first whose name attribute matches wins.
  for (auto it = opening.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch begin = it.next();
    // The name is looked for only inside the matched opening comment.
    const QRegularExpressionMatch nameMatch = named.match(begin.captured());
    if (!nameMatch.hasMatch() || nameMatch.captured(1).compare(name, Qt::CaseInsensitive) != 0) continue;
    // The search starts after the opening, so the nearest closing comment ends the region.
    const QRegularExpressionMatch end = closing.match(text, begin.capturedEnd());
    // Without a closing comment the text is returned unchanged; later openings are not tried.
    if (!end.hasMatch()) return text;
    // Both comments stay; only what lies between them is replaced.
    return ReplaceFirst(text, begin.capturedEnd(), end.capturedStart() - begin.capturedEnd(), value);
  }
  return text;
}

QString TDwTemplateFile::Finish(const QString& text, const QString& templateFile) const {
  QString result = text;
  // Only the comment's start is rewritten, so the name attribute after it is kept.
  result.replace(
      QRegularExpression(QStringLiteral("<!--\\s*TemplateBeginEditable"), QRegularExpression::CaseInsensitiveOption),
      QStringLiteral("<!-- InstanceBeginEditable"));
  result.replace(QRegularExpression(QStringLiteral("<!--\\s*TemplateEndEditable\\s*-->"),
                                    QRegularExpression::CaseInsensitiveOption),
                 QStringLiteral("<!-- InstanceEndEditable -->"));
  // Only the first bare "<head>" is matched; a head tag with attributes gets no InstanceBegin.
  const qsizetype head = result.indexOf(QLatin1String("<head>"), 0, Qt::CaseInsensitive);
  if (head >= 0)
    result.replace(head, 6,
                   QStringLiteral("<!-- InstanceBegin template=\"/Templates/%1\" codeOutsideHTMLIsLocked=\"false\" "
                                  "--><head>")
                       .arg(QFileInfo(templateFile).fileName()));
  const qsizetype end = result.indexOf(QLatin1String("</html>"), 0, Qt::CaseInsensitive);
  if (end >= 0) result.replace(end, 7, QStringLiteral(" <!-- InstanceEnd --></html>"));
  return result;
}
