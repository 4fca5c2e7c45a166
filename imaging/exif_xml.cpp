/*
 * Turns a tag list into a small XML text, one element per tag named after its display name and
 * holding its display text, and parses such text back into name=value lines. On output, names are
 * forced to XML-name characters, and values lose the characters XML cannot carry before being
 * escaped or wrapped in CDATA. On input, QXmlStreamReader reads the root's children, and a parse
 * error anywhere gives an empty list.
 */
#include "imaging/exif_xml.h"

#include <QXmlStreamReader>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kIndent = QStringLiteral("   ");
const QString kValueIndent = QStringLiteral("      ");

bool IsCData(const TExifTag& tag) {
  return tag.Key == QLatin1String("Exif.Photo.UserComment") || tag.Key == QLatin1String("Exif.Photo.MakerNote");
}

bool IsNameStart(QChar c) {
  return c.isLetter() || c == u'_';
}

bool IsNameChar(QChar c) {
  return IsNameStart(c) || c.isDigit() || c == u'-' || c == u'.';
}

// Each non-name character becomes "_": "Exposure Time" becomes "Exposure_Time". A name starting
// with a digit, hyphen or dot, or an empty one, gets "Tag" in front: "0x0010" becomes "Tag0x0010",
// and "" becomes "Tag".
QString ElementName(const QString& name) {
  QString element = name;
  for (QChar& c : element)
    if (!IsNameChar(c)) c = u'_';
  if (element.isEmpty() || !IsNameStart(element.front())) element.prepend(QStringLiteral("Tag"));
  return element;
}

// XML 1.0 cannot carry control characters, lone surrogates nor U+FFFE/U+FFFF, not even as
// character references: they become blanks. C1 controls go too, as no camera means text by them.
QString Printable(const QString& value) {
  QString text;
  text.reserve(value.size());
  for (qsizetype i = 0; i < value.size(); ++i) {
    const QChar c = value.at(i);
    // A valid pair is copied whole and the index skips its low half. A surrogate left unpaired
    // falls through to the bad test below and becomes a blank.
    if (c.isHighSurrogate() && i + 1 < value.size() && value.at(i + 1).isLowSurrogate()) {
      text += c;
      text += value.at(++i);
      continue;
    }
    const char16_t u = c.unicode();
    const bool bad = u < 0x20 || (u >= 0x7f && u <= 0x9f) || c.isSurrogate() || u == 0xfffe || u == 0xffff;
    text += bad ? QChar(u' ') : c;
  }
  return text;
}

// Quotes stay as they are, because values only appear as element content, never in attributes.
QString Escaped(const QString& value) {
  QString text;
  text.reserve(value.size());
  for (const QChar c : value) {
    if (c == u'&')
      text += QLatin1String("&amp;");
    else if (c == u'<')
      text += QLatin1String("&lt;");
    else if (c == u'>')
      text += QLatin1String("&gt;");
    else
      text += c;
  }
  return text;
}

// "]]>" would end the section early: it is split over two sections.
QString CData(const QString& value) {
  QString inner = value;
  // "a]]>b" becomes "<![CDATA[a]]]]><![CDATA[>b]]>", which reads back as "a]]>b".
  inner.replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>"));
  return QStringLiteral("<![CDATA[") + inner + QStringLiteral("]]>");
}

}  // namespace

QString ExifXmlDump(const QList<TExifTag>& tags) {
  QString dump = kIndent + QStringLiteral("<EXIFdata>") + kCrLf;
  for (const TExifTag& tag : tags) {
    const QString name = ElementName(tag.Name);
    const QString value = Printable(tag.Text);
    dump += kIndent + u'<' + name + u'>' + kCrLf;
    dump += kValueIndent + (IsCData(tag) ? CData(value) : Escaped(value)) + kCrLf;
    dump += kIndent + QStringLiteral("</") + name + u'>' + kCrLf;
  }
  dump += kIndent + QStringLiteral("</EXIFdata>");
  return dump;
}

QStringList ParseExifXml(const QString& dump) {
  QString text = dump;
  // This also strips any TAB, CR or LF inside a value, not just the dump's line ends, before
  // trimming.
  text.remove(u'\t').remove(u'\n').remove(u'\r');
  QXmlStreamReader xml(text.trimmed());
  QStringList lines;
  // A text with no start element at all gives an empty list.
  if (!xml.readNextStartElement()) return {};
  while (xml.readNextStartElement()) {
    const QString name = xml.name().toString();
    // IncludeChildElements gathers text from nested elements as well, and CDATA arrives without
    // its markers.
    const QString value = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
    lines << name + u'=' + (value.isEmpty() ? QStringLiteral(" ") : value);
  }
  // Whatever follows the root must be well-formed too.
  while (!xml.atEnd()) xml.readNext();
  if (xml.hasError()) return {};
  return lines;
}
