/*
 * Printable escapes C0 control characters (except line feed and tab), DEL and C1 controls as \xNN.
 * Out and Err pass their text through it before writing a line. For example, ESC (0x1b) is written
 * as \x1b.
 */
#include "cli/output.h"

#include <QTextStream>

namespace quill::cli {

QString Printable(const QString& text) {
  QString printable;
  printable.reserve(text.size());
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    const bool control = (u < 0x20 && u != u'\n' && u != u'\t') || (u >= 0x7f && u <= 0x9f);
    if (control)
      printable += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
    else
      printable += c;
  }
  return printable;
}

void Out(const QString& text) {
  QTextStream(stdout) << Printable(text) << Qt::endl;
}

void Err(const QString& text) {
  QTextStream(stderr) << "quillctl: " << Printable(text) << Qt::endl;
}

}  // namespace quill::cli
