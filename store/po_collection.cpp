/*
 * Holds the persistent objects of one class in three lists: loaded from the database, added since,
 * and removed but not yet written. Each entry carries a deleter flag, so an owning collection
 * frees its objects while an association's entries only let go of them. Public operations first
 * call EnsureLoaded, which runs Load once. Save writes the removals, then the loaded objects, then
 * the added ones, and each added object that saves moves to the loaded list.
 */
#include "store/po_collection.h"

#include <stdexcept>

// The public constructor always makes an owning collection.
TPOCollection::TPOCollection(const TPersClass& itemClass, TPersObj* owner, const QString& linkField)
    : TPOCollection(itemClass, owner, linkField, true) {}

TPOCollection::TPOCollection(const TPersClass& itemClass, TPersObj* owner, const QString& linkField, bool ownsItems)
    : fOwner(owner),
      fItemClass(&itemClass),
      fLinkField(linkField),
      fTableName(itemClass.TableName),
      fOwnsItems(ownsItems) {}

TPOCollection::~TPOCollection() = default;

QString TPOCollection::SelectSQL() const {
  // With an owner whose id is 7, the rows are filtered as "where <link field> = 7".
  if (fOwner)
    return QStringLiteral("select * from %1 where %2 = %3").arg(fTableName, fLinkField, QString::number(fOwner->Id()));
  return QStringLiteral("select * from %1").arg(fTableName);
}

void TPOCollection::ItemRemoved(TPersObj* item) {
  item->MarkDeleted();
}

void TPOCollection::ReportSelectError(const QString& sql, const QString& error) const {
  TPersistence::ShowMessage(QStringLiteral("[TPOCOllection]\nError executing SQL statement:\n%1\n%2").arg(sql, error));
}

bool TPOCollection::ReadObjects(bool perRow) {
  TFbDatabase* db = TPersistence::Database();
  if (!db) return true;
  const QString sql = SelectSQL();
  // Objects are built in a local vector and adopted only after every query succeeds, so a failed
  // read leaves the cleared lists empty.
  std::vector<std::unique_ptr<TPersObj>> objects;
  std::vector<int> ids;
  try {
    TFbQuery q(*db, sql);
    q.Open();
    TRowData r;
    while (q.Next()) {
      if (perRow)
        ids.push_back(q.Value(fItemClass->KeyFieldName).toInt());
      else {
        // The columns are named and indexed once; later rows only take new values. A select whose
        // names repeat folds them, so its positions differ and every row is built anew.
        if (r.IsEmpty() || r.Count() != q.FieldCount())
          r = TRowData::FromQuery(q);
        else
          for (int i = 0; i < r.Count(); ++i) r.SetValueAt(i, q.Value(i));
        objects.push_back(fItemClass->CreateFromRow(r));
      }
    }
  } catch (const EDatabaseError& e) {
    ReportSelectError(sql, e.Message());
    return false;
  }
  for (int id : ids) {
    try {
      objects.push_back(fItemClass->CreateLoaded(id));
    } catch (const EDatabaseError& e) {
      ReportSelectError(sql, e.Message());
      return false;
    }
  }
  std::vector<TPersObj*> loaded;
  loaded.reserve(objects.size());
  for (auto& object : objects) {
    loaded.push_back(object.get());
    fLoaded.push_back(Adopt(std::move(object)));
  }
  // The bulk hook for sub-objects runs only on the one-query path and only when something was
  // loaded.
  if (!perRow && !loaded.empty() && fItemClass->LoadChildrenBulk) {
    try {
      fItemClass->LoadChildrenBulk(std::span<TPersObj* const>(loaded));
    } catch (const EDatabaseError& e) {
      ReportSelectError(sql, e.Message());
      return false;
    }
  }
  return true;
}

void TPOCollection::Load() {
  Clear();
  // Marked loaded before reading, so the next EnsureLoaded does not retry a failed select; the
  // collection simply stays empty.
  MarkLoaded();
  ReadObjects(false);
}

void TPOCollection::LoadPerRow() {
  Clear();
  MarkLoaded();
  ReadObjects(true);
}

void TPOCollection::Reload() {
  Clear();
  Load();
}

void TPOCollection::LoadFrom(std::vector<std::unique_ptr<TPersObj>> items) {
  Clear();
  MarkLoaded();
  // Adopt throws for an association, so only owning collections can use this.
  for (auto& item : items) fLoaded.push_back(Adopt(std::move(item)));
}

void TPOCollection::AssignFrom(const TPOCollection& other) {
  fItemClass = other.fItemClass;
  fLinkField = other.fLinkField;
  fTableName = other.fTableName;
  MarkLoaded();
}

TPOCollection::TItemRef TPOCollection::Adopt(std::unique_ptr<TPersObj> item) {
  // An association refers to its master's members and cannot take one over.
  if (!fOwnsItems) throw std::logic_error("TPOCollection: this list refers to its master's objects");
  return Hold(item.release());
}

int TPOCollection::IndexIn(const TItems& items, const TPersObj* item) {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].get() == item) return int(i);
  return -1;
}

TPersObj* TPOCollection::Include(std::unique_ptr<TPersObj> item) {
  EnsureLoaded();
  for (size_t i = 0; i < fRemoved.size(); ++i) {
    // Matching is by id, not by identity. The removed object comes back, and the one handed in is
    // destroyed when its unique_ptr goes out of scope on return.
    if (fRemoved[i]->Id() != item->Id()) continue;
    TPersObj* back = fRemoved[i].get();
    fLoaded.push_back(std::move(fRemoved[i]));
    fRemoved.erase(fRemoved.begin() + qsizetype(i));
    back->Undelete();
    return back;  // the copy handed in is not needed
  }
  item->Undelete();
  fAdded.push_back(Adopt(std::move(item)));
  return fAdded.back().get();
}

void TPOCollection::Include(TPersObj* item) {
  EnsureLoaded();
  // Looks in the removed list by identity first, then by id, so an equal object that was loaded
  // again still restores the removed one.
  int i = IndexIn(fRemoved, item);
  if (i < 0)
    for (size_t k = 0; k < fRemoved.size() && i < 0; ++k)
      if (fRemoved[k]->Id() == item->Id()) i = int(k);
  if (i >= 0) {
    TPersObj* back = fRemoved[size_t(i)].get();
    fLoaded.push_back(std::move(fRemoved[size_t(i)]));
    fRemoved.erase(fRemoved.begin() + i);
    back->Undelete();
    return;
  }
  // An object that is already visible is only undeleted; it is never added twice.
  if (IndexIn(fLoaded, item) >= 0 || IndexIn(fAdded, item) >= 0) {
    item->Undelete();
    return;
  }
  // An owning list cannot take a raw pointer that it would later delete, so only an association
  // gets past this point.
  if (fOwnsItems) throw std::logic_error("TPOCollection: pass a new object as std::unique_ptr");
  fAdded.push_back(Hold(item));
}

TPersObj* TPOCollection::AddNew(std::unique_ptr<TPersObj> item) {
  EnsureLoaded();
  fAdded.push_back(Adopt(std::move(item)));
  return fAdded.back().get();
}

TPersObj* TPOCollection::AddLoaded(std::unique_ptr<TPersObj> item) {
  EnsureLoaded();
  fLoaded.push_back(Adopt(std::move(item)));
  return fLoaded.back().get();
}

std::unique_ptr<TPersObj> TPOCollection::Remove(TPersObj* item) {
  EnsureLoaded();
  if (const int i = IndexIn(fLoaded, item); i >= 0) {
    ItemRemoved(item);
    fRemoved.push_back(std::move(fLoaded[size_t(i)]));
    fLoaded.erase(fLoaded.begin() + i);
    return nullptr;
  }
  if (const int i = IndexIn(fAdded, item); i >= 0) {
    ItemRemoved(item);
    TPersObj* taken = fAdded[size_t(i)].release();
    fAdded.erase(fAdded.begin() + i);
    // An association never owned the object, so nothing is handed back.
    return fOwnsItems ? std::unique_ptr<TPersObj>(taken) : nullptr;
  }
  // An object that was already removed is only marked again. The result is null, as it is for any
  // object not found here.
  if (IndexIn(fRemoved, item) >= 0) ItemRemoved(item);
  return nullptr;
}

TPOCollection::TLocation TPOCollection::Locate(const TPersObj* item) {
  EnsureLoaded();
  for (const auto& [list, items] :
       {std::pair{TList::Loaded, &fLoaded}, std::pair{TList::Added, &fAdded}, std::pair{TList::Removed, &fRemoved}})
    if (const int i = IndexIn(*items, item); i >= 0) return {list, i};
  // An object that is not found gives List None and Index -1.
  return {};
}

std::vector<TPersObj*> TPOCollection::Visible() const {
  std::vector<TPersObj*> items;
  items.reserve(fLoaded.size() + fAdded.size());
  for (const TItems* list : {&fLoaded, &fAdded})
    for (const TItemRef& item : *list)
      if (!item->IsDeleted()) items.push_back(item.get());
  return items;
}

TPersObj* TPOCollection::FindById(int id) {
  EnsureLoaded();
  for (const TItems* list : {&fLoaded, &fAdded})
    for (const TItemRef& item : *list)
      if (!item->IsDeleted() && item->Id() == id) return item.get();
  return nullptr;
}

TEnumerator TPOCollection::GetEnumerator() {
  EnsureLoaded();
  return TEnumerator(this, Visible());
}

void TPOCollection::Clear() {
  fLoaded.clear();
  fAdded.clear();
  fRemoved.clear();
  fNeedsLoad = true;
}

void TPOCollection::RemoveAll() {
  EnsureLoaded();
  for (TItemRef& item : fLoaded) {
    ItemRemoved(item.get());
    fRemoved.push_back(std::move(item));
  }
  fLoaded.clear();
  // Added objects stay in the added list, only marked by ItemRemoved, so Visible no longer shows
  // them.
  for (TItemRef& item : fAdded) ItemRemoved(item.get());
}

bool TPOCollection::Save() {
  EnsureLoaded();
  bool ok = true;
  // A delete that failed stays pending, so the next Save tries again.
  TItems failed;
  for (TItemRef& item : fRemoved)
    if (!item->Save()) {
      ok = false;
      failed.push_back(std::move(item));
    }
  fRemoved = std::move(failed);

  // With a deleted owner the added list is left untouched. Loaded objects that saved are dropped
  // from the list, and freed when owned.
  if (fOwner && fOwner->IsDeleted()) {
    // Deleting an owner deletes its members.
    failed.clear();
    for (TItemRef& item : fLoaded) {
      item->MarkDeleted();
      if (!item->Save()) {
        ok = false;
        failed.push_back(std::move(item));
      }
    }
    fLoaded = std::move(failed);
    return ok;
  }

  // Every loaded object is saved even after a failure; ok only records that one of them failed.
  for (TItemRef& item : fLoaded)
    if (!item->Save()) ok = false;
  TItems pending;
  for (TItemRef& item : fAdded) {
    if (item->Save()) {
      // An added object that saved becomes loaded; one that failed stays added for the next Save.
      fLoaded.push_back(std::move(item));
    } else {
      ok = false;
      pending.push_back(std::move(item));
    }
  }
  fAdded = std::move(pending);
  return ok;
}

void TPOCollection::FillTree(TTreeNode& node) {
  EnsureLoaded();
  for (TPersObj* item : Visible()) {
    TTreeNode& child = node.AddChild(item->DisplayText(), item);
    item->FillTreeNode(child);
  }
}
