/*
 * Stores the terminal program name through the text-blob base's key/value reading and writing.
 */
#include "app/shell_settings.h"

TShellSettings::TShellSettings() : TTextBlobObj(QStringLiteral("TShellSettings")) {}

void TShellSettings::SaveValues() const {
  TTextBlobObj::SaveValues();
  WriteString(QStringLiteral("terminal"), Terminal);
}

void TShellSettings::LoadValues() {
  // The value is trimmed, so a stored value that is blank or only spaces falls back to the
  // default.
  Terminal = ReadString(QStringLiteral("terminal"), kDefaultTerminal).trimmed();
  if (Terminal.isEmpty()) Terminal = kDefaultTerminal;
}
