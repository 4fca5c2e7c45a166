/*
 * Keeps the user's last choices for a new batch and an import, and the start-up choices, as named
 * values in a TTextBlobObj text blob. SaveValues writes the base values first and then one entry
 * per field. LoadValues reads the same keys back. The key strings in both methods must match
 * exactly, or a saved value is never read back.
 */
#include "store/archive_state.h"

TArchiveState::TArchiveState() : TTextBlobObj(QStringLiteral("TArchiveState")) {}

void TArchiveState::SaveValues() const {
  TTextBlobObj::SaveValues();
  WriteInteger(QStringLiteral("category"), Category);
  WriteInteger(QStringLiteral("series"), Series);
  WriteInteger(QStringLiteral("filmBrand"), FilmBrand);
  WriteInteger(QStringLiteral("filmType"), FilmType);
  WriteString(QStringLiteral("filmASA"), FilmASA);
  WriteInteger(QStringLiteral("fotoQuality"), FotoQuality);
  WriteString(QStringLiteral("filmDir"), FilmDir);
  WriteString(QStringLiteral("importDir"), ImportDir);
  WriteBool(QStringLiteral("quickstart"), QuickStart);
  WriteInteger(QStringLiteral("quickstartix"), QuickStartIndex);
  WriteBool(QStringLiteral("ShowPreviousWindows"), ShowPreviousWindows);
  WriteInteger(QStringLiteral("maxPreviousWindows"), MaxPreviousWindows);
}

// Each default here equals the header's initializer, so a key missing from the stored text leaves
// the field as a new object has it. For example, an empty blob gives FilmASA "400", FotoQuality 8
// and QuickStart true.
void TArchiveState::LoadValues() {
  Category = ReadInteger(QStringLiteral("category"), 0);
  Series = ReadInteger(QStringLiteral("series"), 0);
  FilmBrand = ReadInteger(QStringLiteral("filmBrand"), 0);
  FilmType = ReadInteger(QStringLiteral("filmType"), 0);
  FilmASA = ReadString(QStringLiteral("filmASA"), QStringLiteral("400"));
  FotoQuality = ReadInteger(QStringLiteral("fotoQuality"), 8);
  FilmDir = ReadString(QStringLiteral("filmDir"), QString());
  ImportDir = ReadString(QStringLiteral("importDir"), QString());
  QuickStart = ReadBool(QStringLiteral("quickstart"), true);
  QuickStartIndex = ReadInteger(QStringLiteral("quickstartix"), 0);
  ShowPreviousWindows = ReadBool(QStringLiteral("ShowPreviousWindows"), false);
  MaxPreviousWindows = ReadInteger(QStringLiteral("maxPreviousWindows"), 1);
}
