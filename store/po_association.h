#pragma once
// Many-to-many links kept in a link table (PARENTID, CHILDID): the owner is
// the parent, the children are members of a master collection (for example
// the archive-wide keyword list), which owns them. The association only
// refers to them.
//
//   class TFoto : public TPersObj {
//     ...
//     TPOAssociation fKeywords{GlobalKeywords(), this, "KW_ASSOC"};
//   };

#include "store/po_collection.h"

#include <QHash>

class TPOAssociation : public TPOCollection {
 public:
  TPOAssociation(TPOCollection& master, TPersObj* owner, const QString& linkTable);
  ~TPOAssociation() override;

  QString SelectSQL() const override;
  // Removing a link never deletes the child.
  void ItemRemoved(TPersObj* item) override {}
  void RemoveAll() override;
  // Writes the link changes, then saves the master collection (children
  // created while linking reach the database with their links). Nothing
  // happens while the association was never loaded.
  bool Save() override;
  // Links whose child is not in the master collection are left out.
  void Load() override;
  void AssignFrom(const TPOCollection& other) override;

  // Deletes every link of the owner, loaded or not.
  bool DeleteAllLinks();
  // Deletes every link of a parent in a link table.
  static bool DeleteAllLinks(const QString& linkTable, int parentId);
  // Fills the association with children picked from its master by id,
  // without a query: for bulk hooks that read the links of many parents at once.
  void LoadFromChildIds(const std::vector<int>& childIds);
  // The same with the master's visible members by id (MembersById), made once for many parents.
  void LoadFromChildIds(const std::vector<int>& childIds, const QHash<int, TPersObj*>& masterById);
  // The first visible member with each id, as a walk from the start finds it.
  static QHash<int, TPersObj*> MembersById(TPOCollection& master);

  TPOCollection* Master() const { return fMaster; }
  QString LinkTable() const { return fLinkTable; }

 private:
  int ParentId() const { return fOwner ? fOwner->Id() : 0; }
  bool InsertLink(TPersObj* child);
  bool DeleteLink(TPersObj* child);

  TPOCollection* fMaster;
  QString fLinkTable;
};
