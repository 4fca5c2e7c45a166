#pragma once
// The document data module: what the documents window and the website
// choosers list.

#include "catalogue/named_ids.h"

#include <vector>

class TdmMain;
class TDocument;
class TPersObj;
class TPOCollection;

class TdmDocument {
 public:
  explicit TdmDocument(TdmMain& main);
  ~TdmDocument();
  TdmDocument(const TdmDocument&) = delete;
  TdmDocument& operator=(const TdmDocument&) = delete;

  // Websites by name (ids first in the query). Raises EDatabaseError.
  TNamedIds Websites();
  // The visible documents of a collection or association, by name (letter case ignored).
  static std::vector<TDocument*> Sorted(TPOCollection& documents);
  // "<owner> - documents", or "Browse all documents" without owner.
  static QString Caption(const TPersObj* owner);

 private:
  TdmMain& fMain;
};
