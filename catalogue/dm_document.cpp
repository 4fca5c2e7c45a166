/*
 * Serves the documents window: the website list for its choosers, a name-sorted view of a document
 * collection, and the window caption. Websites reads id-name pairs through named_ids::Read, ids
 * first in the query; Sorted and Caption touch no database.
 */
#include "catalogue/dm_document.h"

#include "catalogue/document.h"
#include "common/log.h"
#include "store/dm_main.h"

#include <algorithm>

namespace {
const QString kModule = QStringLiteral("dmDocument");
}  // namespace

TdmDocument::TdmDocument(TdmMain& main) : fMain(main) {
  Log(kModule + QStringLiteral(".Create"), QStringLiteral("start"));
  Log(kModule + QStringLiteral(".Create"), QStringLiteral("ready"));
}

TdmDocument::~TdmDocument() {
  Log(kModule + QStringLiteral(".Destroy"), QStringLiteral("start"));
  Log(kModule + QStringLiteral(".Destroy"), QStringLiteral("ready"));
}

TNamedIds TdmDocument::Websites() {
  return named_ids::Read(fMain.Database(), QStringLiteral("select websiteid, name from website order by name"),
                         named_ids::TOrder::IdName);
}

std::vector<TDocument*> TdmDocument::Sorted(TPOCollection& documents) {
  std::vector<TDocument*> sorted;
  TEnumerator each = documents.GetEnumerator();
  while (TPersObj* document = each.Next()) sorted.push_back(static_cast<TDocument*>(document));
  // stable_sort keeps the collection's own order for names that differ only in letter case.
  std::stable_sort(sorted.begin(), sorted.end(), [](const TDocument* a, const TDocument* b) {
    return a->Name().compare(b->Name(), Qt::CaseInsensitive) < 0;
  });
  return sorted;
}

QString TdmDocument::Caption(const TPersObj* owner) {
  return owner ? owner->DisplayText() + QStringLiteral(" - documents") : QStringLiteral("Browse all documents");
}
