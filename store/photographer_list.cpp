/*
 * Keeps photographer names sorted with letter case ignored, plus a default name, and stores both
 * as text values keyed by position. Save writes the count and each non-blank name under its own
 * index. Load reads that many keys back, and a missing key becomes a blank, so positions survive a
 * round trip.
 */
#include "store/photographer_list.h"

#include <algorithm>

namespace {

// Key of the name at a position: index 3 gives "photographer3".
QString EntryKey(int index) {
  return QStringLiteral("photographer") + QString::number(index);
}

bool LessIgnoringCase(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) < 0;
}

}  // namespace

TPhotographerList::TPhotographerList() : TTextBlobObj(QStringLiteral("TPhotographerList")) {}

void TPhotographerList::SaveValues() const {
  TTextBlobObj::SaveValues();
  WriteString(QStringLiteral("default"), fDefault);
  WriteInteger(QStringLiteral("aantal"), int(fNames.size()));
  // Each name under its own index: a blank leaves a gap rather than moving the names after it.
  for (int i = 0; i < fNames.size(); ++i)
    if (!fNames[i].trimmed().isEmpty()) WriteString(EntryKey(i), fNames[i]);
}

void TPhotographerList::LoadValues() {
  fDefault = ReadString(QStringLiteral("default"), QString());
  fNames.clear();
  const int count = ReadCount(QStringLiteral("aantal"));
  for (int i = 0; i < count; ++i) fNames << ReadString(EntryKey(i), QString());
}

void TPhotographerList::Add(const QString& name) {
  const QString trimmed = name.trimmed();
  if (trimmed.isEmpty() || fNames.contains(trimmed, Qt::CaseInsensitive)) return;
  // upper_bound finds the first name that sorts after the new one, so with ["Anna", "Piet"] the
  // name "jan" goes in at index 1.
  fNames.insert(std::upper_bound(fNames.begin(), fNames.end(), trimmed, LessIgnoringCase) - fNames.begin(), trimmed);
}

QStringList TPhotographerList::Names() const {
  QStringList names = {QString()};
  for (const QString& name : fNames)
    if (!name.trimmed().isEmpty()) names << name;
  return names;
}
