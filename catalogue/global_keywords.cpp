/*
 * Looks up keywords in the archive-wide list by their stored form, creating missing ones, and
 * lists them sorted for display.
 */
#include "catalogue/global_keywords.h"

#include <algorithm>

TKeyword* TGlobalKeywords::Find(const QString& text) {
  // Comparing stored forms makes "  Sea " find "sea", and a keyword longer than the limit find its
  // cut copy.
  const QString wanted = TKeyword::StoredForm(text);
  if (wanted.isEmpty()) return nullptr;
  TEnumerator keywords = GetEnumerator();
  while (TPersObj* item = keywords.Next()) {
    auto* keyword = static_cast<TKeyword*>(item);
    if (keyword->Keyword().compare(wanted, Qt::CaseInsensitive) == 0) return keyword;
  }
  return nullptr;
}

TKeyword* TGlobalKeywords::FindOrCreate(const QString& text) {
  const QString wanted = TKeyword::StoredForm(text);
  if (wanted.isEmpty()) return nullptr;
  // wanted is already in stored form; applying it again leaves it unchanged, so Find sees the same
  // text.
  if (TKeyword* existing = Find(wanted)) return existing;
  auto created = TPersObj::CreateNew<TKeyword>();
  created->SetKeyword(wanted);
  TKeyword* keyword = AddNew(std::move(created));
  // The callback is optional; without one the keyword is still added.
  if (fChanged) fChanged(keyword);
  return keyword;
}

QList<QPair<QString, TKeyword*>> TGlobalKeywords::SortedList() {
  QList<QPair<QString, TKeyword*>> list;
  TEnumerator keywords = GetEnumerator();
  while (TPersObj* item = keywords.Next()) list.append({item->DisplayText(), static_cast<TKeyword*>(item)});
  // A stable sort keeps keywords that differ only in letter case in the order the list holds them.
  std::stable_sort(list.begin(), list.end(),
                   [](const auto& a, const auto& b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
  return list;
}
