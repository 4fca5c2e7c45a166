#pragma once
// Walks a snapshot of a collection's visible objects, taken when the
// enumerator is made: later changes to the collection do not show.

#include <utility>
#include <vector>

class TPersObj;
class TPOCollection;

class TEnumerator {
 public:
  TEnumerator(TPOCollection* collection, std::vector<TPersObj*> items)
      : fItems(std::move(items)), fCollection(collection) {}

  int Count() const { return int(fItems.size()); }
  bool HasNext() const { return fPosition < Count() - 1; }
  // Advances and answers the object there; nullptr past the end.
  TPersObj* Next();
  void Reset() { fPosition = -1; }
  // Starts over and stops at the first object with that id; nullptr when absent.
  TPersObj* FindById(int id);
  int Position() const { return fPosition; }
  TPOCollection* Collection() const { return fCollection; }

 private:
  std::vector<TPersObj*> fItems;
  int fPosition = -1;
  TPOCollection* fCollection;
};
