/*
 * Keeps the registry of archives as owned TArchiveObj entries plus the index of the current one.
 * It stores them in the settings text as a count, the current index and one pipe-joined line per
 * entry. Add, SetCurrent, SelectByPath and Delete keep fCurrent at -1 or a valid index, and
 * Current and Item answer nullptr for any other index.
 */
#include "store/archive_list.h"

#include "common/program_folder.h"

#include <QFileInfo>

namespace {

const QString kLocalServer = QStringLiteral("localhost");

QString EntryKey(int index) {
  return QStringLiteral("archive") + QString::number(index);
}

}  // namespace

bool TArchiveObj::IsLocal() const {
  return Server.isEmpty() || Server.compare(kLocalServer, Qt::CaseInsensitive) == 0;
}

TArchiveList::TArchiveList() : TTextBlobObj(QStringLiteral("TArchiveList")) {}

TArchiveList::~TArchiveList() = default;

void TArchiveList::SaveValues() const {
  TTextBlobObj::SaveValues();
  // The count goes under the key "aantal"; LoadValues reads it back to know how many archiveN keys
  // to look at.
  WriteInteger(QStringLiteral("aantal"), Count());
  WriteInteger(QStringLiteral("currentArchive"), fCurrent);
  for (int i = 0; i < Count(); ++i) {
    const TArchiveObj& entry = *fEntries[size_t(i)];
    const QStringList fields = {entry.Server.trimmed(), entry.Name.trimmed(), entry.Path.trimmed(),
                                entry.Extra.trimmed()};
    WriteString(EntryKey(i), fields.join(QLatin1Char('|')));
  }
}

void TArchiveList::LoadValues() {
  fEntries.clear();
  const int count = ReadCount(QStringLiteral("aantal"));
  const int current = ReadInteger(QStringLiteral("currentArchive"), -1);
  for (int i = 0; i < count; ++i) {
    const QString text = ReadString(EntryKey(i), QString());
    if (text.isEmpty()) continue;
    auto entry = std::make_unique<TArchiveObj>();
    // Example: "localhost|Fam|C:/a.adb|x|y" gives Server "localhost", Name "Fam", Path "C:/a.adb"
    // and Extra "x|y".
    entry->Server = text.section(QLatin1Char('|'), 0, 0).trimmed();
    entry->Name = text.section(QLatin1Char('|'), 1, 1).trimmed();
    entry->Path = text.section(QLatin1Char('|'), 2, 2).trimmed();
    // Whatever follows the path comes back unchanged; three fields leave it empty.
    entry->Extra = text.section(QLatin1Char('|'), 3).trimmed();
    fEntries.push_back(std::move(entry));
  }
  // A stored index beyond the entries actually read, for example 5 with three entries, becomes -1.
  fCurrent = current >= 0 && current < Count() ? current : -1;

  // A first start opens the demo, and removing it from the registry lasts only until the next start
  // while its file stays in the program folder.
  const QString demo = ProgramFile(kDemoFile);
  // The lookup ignores letter case, so a demo registered under a differently cased path is not
  // added twice; Add also makes the demo the current archive.
  if (QFileInfo(demo).isFile() && !FindByPath(demo)) Add(kLocalServer, kDemoName, demo);
}

TArchiveObj* TArchiveList::Add(const QString& server, const QString& name, const QString& path) {
  auto entry = std::make_unique<TArchiveObj>();
  entry->Server = server;
  entry->Name = name;
  entry->Path = path;
  fEntries.push_back(std::move(entry));
  fCurrent = Count() - 1;
  return fEntries.back().get();
}

TArchiveObj* TArchiveList::Current() const {
  return Item(fCurrent);
}

void TArchiveList::SetCurrent(const TArchiveObj* entry) {
  fCurrent = IndexOf(entry);
}

bool TArchiveList::SelectByPath(const QString& path) {
  const TArchiveObj* entry = FindByPath(path);
  if (!entry) return false;
  SetCurrent(entry);
  return true;
}

TArchiveObj* TArchiveList::Item(int index) const {
  return index >= 0 && index < Count() ? fEntries[size_t(index)].get() : nullptr;
}

int TArchiveList::Count() const {
  return int(fEntries.size());
}

void TArchiveList::Delete(const TArchiveObj* entry) {
  const int index = IndexOf(entry);
  if (index < 0) return;
  fEntries.erase(fEntries.begin() + index);
  // Example: with fCurrent 3, deleting index 1 moves it to 2, so it still names the same entry;
  // deleting index 3 leaves no current archive.
  if (fCurrent == index)
    fCurrent = -1;
  else if (fCurrent > index)
    --fCurrent;
}

TArchiveObj* TArchiveList::FindByPath(const QString& path) const {
  for (const auto& entry : fEntries)
    if (entry->Path.compare(path, Qt::CaseInsensitive) == 0) return entry.get();
  return nullptr;
}

// Unlike FindByPath, this compares exactly, so "C:/A.adb" and "c:/a.adb" count as different paths.
bool TArchiveList::PathRegistered(const QString& path) const {
  for (const auto& entry : fEntries)
    if (entry->Path == path) return true;
  return false;
}

QList<TArchiveList::TRow> TArchiveList::Rows(bool includeRemote) const {
  QList<TRow> rows;
  for (const auto& entry : fEntries) {
    if (!includeRemote && !entry->IsLocal()) continue;
    // A remote entry always gets icon 2 without touching the file system; a local one gets 0 or 1
    // depending on whether its path is an existing file.
    const int icon = !entry->IsLocal() ? 2 : QFileInfo(entry->Path).isFile() ? 0 : 1;
    rows.append({entry->Name, entry->Path, icon});
  }
  return rows;
}

int TArchiveList::IndexOf(const TArchiveObj* entry) const {
  for (int i = 0; i < Count(); ++i)
    if (fEntries[size_t(i)].get() == entry) return i;
  return -1;
}
