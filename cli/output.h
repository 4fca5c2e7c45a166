#pragma once
// quillctl's output: lines for people on stdout, one error line on stderr. Names from the archive and
// the disk are data: a control character in them (a terminal escape, say) is shown as \xNN, never
// sent to the terminal as it is.

#include <QString>

namespace quill::cli {

// text with every control character but line feed and tab written as \xNN.
QString Printable(const QString& text);
// One line (or several, for text holding line feeds) on stdout.
void Out(const QString& text);
// "quillctl: " and text on stderr.
void Err(const QString& text);

}  // namespace quill::cli
