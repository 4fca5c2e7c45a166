/*
 * Walks fItems by position. Next past the end leaves the position at Count, and FindById always
 * starts from the beginning.
 */
#include "store/enumerator.h"

#include "store/pers_obj.h"

TPersObj* TEnumerator::Next() {
  if (!HasNext()) {
    fPosition = Count();
    return nullptr;
  }
  return fItems[size_t(++fPosition)];
}

TPersObj* TEnumerator::FindById(int id) {
  Reset();
  while (HasNext())
    if (TPersObj* item = Next(); item->Id() == id) return item;
  return nullptr;
}
