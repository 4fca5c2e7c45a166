/*
 * Stores the slide-show values as text entries and writes them as a settings file of their own.
 */
#include "store/presentation_state.h"

#include <QSaveFile>

TPresentationState::TPresentationState() : TTextBlobObj(QStringLiteral("TPresentationState")) {}

void TPresentationState::SaveValues() const {
  TTextBlobObj::SaveValues();
  WriteBool(QStringLiteral("useTimer"), fValues.UseTimer);
  WriteBool(QStringLiteral("useEffect"), fValues.UseEffect);
  WriteInteger(QStringLiteral("showTime"), fValues.ShowTime);
  WriteInteger(QStringLiteral("effectSteps"), fValues.EffectSteps);
}

void TPresentationState::LoadValues() {
  // A default-constructed value supplies the fallback for every missing key, so the struct's
  // initialisers are the only defaults.
  const TPresentationValues d;
  fValues.UseTimer = ReadBool(QStringLiteral("useTimer"), d.UseTimer);
  fValues.UseEffect = ReadBool(QStringLiteral("useEffect"), d.UseEffect);
  fValues.ShowTime = ReadInteger(QStringLiteral("showTime"), d.ShowTime);
  fValues.EffectSteps = ReadInteger(QStringLiteral("effectSteps"), d.EffectSteps);
}

bool TPresentationState::WritePackageFile(const QString& path, QString* error) const {
  QStringList lines;
  SaveToStrings(lines);
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
  // leaves the old file in place.
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly)) {
    for (const QString& line : lines) file.write((line + QStringLiteral("\r\n")).toUtf8());
    if (file.commit()) return true;
  }
  if (error) *error = file.errorString();
  return false;
}
