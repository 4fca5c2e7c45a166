/*
 * Gives a persistent object a many-to-many list whose rows live in a link table and whose objects
 * are borrowed from a master collection. Load reads the owner's child ids and looks each one up
 * among the master's visible members. The lists hold those objects without owning them. Save turns
 * the added and removed lists into inserts and deletes for the owner's id, then saves the master.
 */
#include "store/po_association.h"

#include <QHash>

namespace {

// Runs one delete on the link table. A missing database counts as a failure, and any database
// error is shown as a row error and returned as false.
bool ExecuteLinkStatement(const QString& linkTable, const QString& sql) {
  TFbDatabase* db = TPersistence::Database();
  try {
    if (!db) throw EDatabaseError(QStringLiteral("Database not open"));
    db->Execute(sql);
    return true;
  } catch (const EDatabaseError& e) {
    TPersistence::ShowMessage(TPersistence::RowErrorText(QStringLiteral("deleting"), linkTable, e.Message()));
    return false;
  }
}

}  // namespace

// Passes false for ownership and no link field, so the lists only hold the master's objects and
// Adopt refuses new ones.
TPOAssociation::TPOAssociation(TPOCollection& master, TPersObj* owner, const QString& linkTable)
    : TPOCollection(master.ItemClass(), owner, QString(), false), fMaster(&master), fLinkTable(linkTable) {}

// The children belong to the master collection: the lists only let go of them.
TPOAssociation::~TPOAssociation() = default;

QString TPOAssociation::SelectSQL() const {
  return QStringLiteral("select childid from %1 where parentid = %2").arg(fLinkTable, QString::number(ParentId()));
}

void TPOAssociation::Load() {
  Clear();
  // Marked loaded before the query, so a missing database or a failed select leaves an empty
  // association instead of querying again on every use.
  MarkLoaded();
  TFbDatabase* db = TPersistence::Database();
  if (!db) return;
  const QString sql = SelectSQL();
  std::vector<int> childIds;
  try {
    TFbQuery q(*db, sql);
    q.Open();
    while (q.Next()) childIds.push_back(q.Value(0).toInt());
  } catch (const EDatabaseError& e) {
    ReportSelectError(sql, e.Message());
    return;
  }
  LoadFromChildIds(childIds);
}

void TPOAssociation::LoadFromChildIds(const std::vector<int>& childIds) {
  LoadFromChildIds(childIds, MembersById(*fMaster));
}

QHash<int, TPersObj*> TPOAssociation::MembersById(TPOCollection& master) {
  QHash<int, TPersObj*> byId;
  TEnumerator members = master.GetEnumerator();
  while (TPersObj* member = members.Next())
    if (!byId.contains(member->Id())) byId.insert(member->Id(), member);
  return byId;
}

void TPOAssociation::LoadFromChildIds(const std::vector<int>& childIds, const QHash<int, TPersObj*>& masterById) {
  Clear();
  MarkLoaded();
  for (int id : childIds)
    if (TPersObj* child = masterById.value(id)) fLoaded.push_back(Hold(child));
}

void TPOAssociation::RemoveAll() {
  TPOCollection::RemoveAll();
  // The base marks added items and keeps them; here they are dropped, since no link row was ever
  // written for them.
  fAdded.clear();
}

bool TPOAssociation::InsertLink(TPersObj* child) {
  TFbDatabase* db = TPersistence::Database();
  if (!db) return false;
  // A duplicate or failed link must never interrupt a save: errors are dropped.
  try {
    const QVariant count =
        TFbQuery::SingleValue(*db, QStringLiteral("select count(*) from %1 where  parentid = %2 and childid = %3")
                                       .arg(fLinkTable, QString::number(ParentId()), QString::number(child->Id())));
    // A link that is already present counts as success, so saving twice never inserts a second
    // row.
    if (count.toInt() != 0) return true;
    db->Execute(QStringLiteral("insert into %1 (parentid, childid) values (%2, %3)")
                    .arg(fLinkTable, QString::number(ParentId()), QString::number(child->Id())));
    return true;
  } catch (const EDatabaseError&) {
    return false;
  }
}

bool TPOAssociation::DeleteLink(TPersObj* child) {
  return ExecuteLinkStatement(fLinkTable,
                              QStringLiteral("delete from %1 where  parentid = %2 and childid = %3")
                                  .arg(fLinkTable, QString::number(ParentId()), QString::number(child->Id())));
}

bool TPOAssociation::DeleteAllLinks(const QString& linkTable, int parentId) {
  return ExecuteLinkStatement(
      linkTable, QStringLiteral("delete from %1 where  parentid = %2").arg(linkTable, QString::number(parentId)));
}

bool TPOAssociation::DeleteAllLinks() {
  return DeleteAllLinks(fLinkTable, ParentId());
}

bool TPOAssociation::Save() {
  if (fNeedsLoad) return true;
  bool ok = true;
  if (fOwner && fOwner->IsDeleted()) {
    // For a deleted owner every loaded link is deleted, and the added children are dropped without
    // a link being written.
    for (const TItemRef& child : fLoaded)
      if (!DeleteLink(child.get())) ok = false;
    fLoaded.clear();
  } else {
    for (TItemRef& child : fAdded) {
      // The insert result is not checked: the child moves to the loaded list either way.
      InsertLink(child.get());
      fLoaded.push_back(std::move(child));
    }
  }
  fAdded.clear();
  for (const TItemRef& child : fRemoved)
    if (!DeleteLink(child.get())) ok = false;
  // Removed links are cleared even when their delete failed, so they are not tried again.
  fRemoved.clear();
  if (!fMaster->Save()) ok = false;
  return ok;
}

void TPOAssociation::AssignFrom(const TPOCollection& other) {
  TPOCollection::AssignFrom(other);
  const auto* association = dynamic_cast<const TPOAssociation*>(&other);
  if (!association) return;
  fMaster = association->fMaster;
  fLinkTable = association->fLinkTable;
  // The other's visible children become this association's added ones, so the next Save writes
  // links for this owner.
  for (const TItems* list : {&association->fLoaded, &association->fAdded})
    for (const TItemRef& child : *list)
      if (!child->IsDeleted()) fAdded.push_back(Hold(child.get()));
}
