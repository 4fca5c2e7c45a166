#pragma once
// A list of persistent objects of one class: all rows of a table, or the rows
// that point to an owner through a link column. Loads lazily on first use and
// remembers what was added and removed until Save writes it.
//
//   class TCategorie : public TPersObj {
//     ...
//     TPOCollectionOf<TReportage> fSeries{this, "categorie"};  // owned members
//   };

#include "store/enumerator.h"
#include "store/pers_obj.h"

#include <memory>
#include <vector>

class TPOCollection {
 public:
  enum class TList { None, Loaded, Added, Removed };
  struct TLocation {
    TList List = TList::None;
    int Index = -1;
  };

  // A collection owns its members; an association only refers to them.
  TPOCollection(const TPersClass& itemClass, TPersObj* owner = nullptr, const QString& linkField = {});
  virtual ~TPOCollection();
  TPOCollection(const TPOCollection&) = delete;
  TPOCollection& operator=(const TPOCollection&) = delete;

  virtual QString SelectSQL() const;
  // Base: marks the item deleted.
  virtual void ItemRemoved(TPersObj* item);
  virtual void RemoveAll();
  // True when every write succeeded (failures are reported and stay pending).
  virtual bool Save();
  // Builds the objects straight from this collection's select (one query),
  // then lets the item class load their sub-objects in bulk. An item class
  // whose own SelectSQL reads other columns than "select *" needs collections
  // with a matching SelectSQL.
  virtual void Load();
  virtual void Reload();
  // Copies item class, link field and table name; marks loaded; no objects.
  virtual void AssignFrom(const TPOCollection& other);

  // The same objects as Load, one query per row: each object reads its own
  // row by id (kept for comparison). For collections, not associations.
  void LoadPerRow();
  // Makes the given objects the loaded content without a query: for bulk
  // hooks that read the rows of many collections at once.
  void LoadFrom(std::vector<std::unique_ptr<TPersObj>> items);

  // Brings back a removed object (by id), otherwise takes the object in as added.
  TPersObj* Include(std::unique_ptr<TPersObj> item);
  // For an object already held here (removed or visible); for an association
  // any member of its master collection.
  void Include(TPersObj* item);
  TPersObj* AddNew(std::unique_ptr<TPersObj> item);
  TPersObj* AddLoaded(std::unique_ptr<TPersObj> item);
  // A loaded object moves to the removed list (its row goes on Save). An added
  // one is simply taken out and handed back (nothing is written for it).
  std::unique_ptr<TPersObj> Remove(TPersObj* item);
  TLocation Locate(const TPersObj* item);
  // Visible objects only (not marked deleted): loaded first, then added.
  TPersObj* FindById(int id);
  TEnumerator GetEnumerator();
  // Frees every object and makes the next use load again.
  void Clear();
  // One child node per visible object, captioned with its DisplayText.
  void FillTree(TTreeNode& node);

  const TPersClass& ItemClass() const { return *fItemClass; }
  TPersObj* Owner() const { return fOwner; }
  QString LinkField() const { return fLinkField; }
  QString TableName() const { return fTableName; }
  bool NeedsLoad() const { return fNeedsLoad; }
  // Sizes of the three lists as they are (no load).
  int LoadedCount() const { return int(fLoaded.size()); }
  int AddedCount() const { return int(fAdded.size()); }
  int RemovedCount() const { return int(fRemoved.size()); }

 protected:
  struct TItemDeleter {
    bool Owns = true;
    void operator()(TPersObj* p) const {
      if (Owns) delete p;
    }
  };
  using TItemRef = std::unique_ptr<TPersObj, TItemDeleter>;
  using TItems = std::vector<TItemRef>;

  TPOCollection(const TPersClass& itemClass, TPersObj* owner, const QString& linkField, bool ownsItems);

  // Every public operation starts here: the first use loads.
  void EnsureLoaded() {
    if (fNeedsLoad) Load();
  }
  void MarkLoaded() { fNeedsLoad = false; }
  TItemRef Hold(TPersObj* item) const { return TItemRef(item, TItemDeleter{fOwnsItems}); }
  TItemRef Adopt(std::unique_ptr<TPersObj> item);
  std::vector<TPersObj*> Visible() const;
  void ReportSelectError(const QString& sql, const QString& error) const;
  static int IndexIn(const TItems& items, const TPersObj* item);

  TItems fLoaded, fAdded, fRemoved;
  TPersObj* fOwner;
  const TPersClass* fItemClass;
  QString fLinkField;
  QString fTableName;
  bool fNeedsLoad = true;
  bool fOwnsItems;

 private:
  // Runs the select and builds the objects; false (reported) when it failed.
  bool ReadObjects(bool perRow);
};

// A collection whose items are of class T.
template <class T>
class TPOCollectionOf : public TPOCollection {
 public:
  explicit TPOCollectionOf(TPersObj* owner = nullptr, const QString& linkField = {})
      : TPOCollection(T::StaticClass(), owner, linkField) {}
  T* FindById(int id) { return static_cast<T*>(TPOCollection::FindById(id)); }
  T* AddNew(std::unique_ptr<T> item) { return static_cast<T*>(TPOCollection::AddNew(std::move(item))); }
  T* AddLoaded(std::unique_ptr<T> item) { return static_cast<T*>(TPOCollection::AddLoaded(std::move(item))); }
};
