#pragma once
// Base of every catalogue entity: one object maps by hand onto one row of one
// table. The object knows whether it is new, clean, modified or deleted, and
// Save writes exactly what that state asks for.
//
// An entity declares itself with one line at the top of its class body:
//
//   class TKeyword : public TPersObj {
//     QUILL_PERSISTENT(TKeyword, "keywords", "keywordid")
//    public:
//     void SetKeyword(const QString& k) { SetField(fKeyword, k); }
//     void LoadFromRow(const TRowData& row) override;  // base first, then own columns
//     void SaveToRow(TRowData& row) override;          // base first, then own columns
//     ...
//   };
//
// and is created with TPersObj::CreateNew<TKeyword>() (fresh id, state new),
// TPersObj::CreateLoaded<TKeyword>(id) (row read, state clean) or its default
// constructor (empty, id -1). An empty key name means "id".
//
// A class with sub-collections that must be present after a load overrides
// LoadChildren (one object) and may declare
//   static void LoadChildrenBulk(std::span<TPersObj* const> items);
// to fill them for a whole collection with a fixed number of queries
// (TPOCollection::LoadFrom, TPOAssociation::LoadFromChildIds).

#include "store/persistence.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

class TPersObj;

// The class-level description of a persistent class, one per class.
struct TPersClass {
  QString ClassName;     // also the key of the class's id counter in SYSTEEM
  QString TableName;     // "" for the base class
  QString KeyFieldName;  // "id" unless the class names its own
  std::function<std::unique_ptr<TPersObj>()> CreateEmpty;
  // Called after a collection built its objects straight from its own select:
  // a class with sub-collections fills them for all objects at once here.
  std::function<void(std::span<TPersObj* const>)> LoadChildrenBulk;

  std::unique_ptr<TPersObj> CreateNew() const;
  std::unique_ptr<TPersObj> CreateLoaded(int id) const;
  // An object holding the row's values, state clean; its sub-collections are
  // left to LoadChildrenBulk.
  std::unique_ptr<TPersObj> CreateFromRow(const TRowData& row) const;

  template <class T>
  static TPersClass Make(const QString& className, const QString& tableName, const QString& keyFieldName) {
    TPersClass c{className, tableName, keyFieldName.isEmpty() ? QStringLiteral("id") : keyFieldName, nullptr, nullptr};
    c.CreateEmpty = [] { return std::unique_ptr<TPersObj>(std::make_unique<T>()); };
    // Resolves to the class's own static LoadChildrenBulk when it declares one.
    c.LoadChildrenBulk = [](std::span<TPersObj* const> items) { T::LoadChildrenBulk(items); };
    return c;
  }
};

// Place at the top of a persistent class body; leaves the access public.
#define QUILL_PERSISTENT(Cls, table, key)                                                        \
 public:                                                                                         \
  static const TPersClass& StaticClass() {                                                       \
    static const TPersClass persClass = TPersClass::Make<Cls>(QStringLiteral(#Cls), table, key); \
    return persClass;                                                                            \
  }                                                                                              \
  const TPersClass& Class() const override {                                                     \
    return StaticClass();                                                                        \
  }

// A tree as data: the windows turn it into their tree control.
struct TTreeNode {
  QString Text;
  TPersObj* Object = nullptr;
  std::vector<TTreeNode> Children;

  TTreeNode& AddChild(const QString& text, TPersObj* object = nullptr);
};

class TPersObj {
 public:
  enum class TState : std::uint8_t { New = 0, Clean = 1, Modified = 2, Deleted = 3 };
  enum class TUpdateResult { Written, Cancelled, Failed };

  // CreateEmpty: id -1. Subclasses create their owned sub-objects in their constructor.
  TPersObj() = default;
  virtual ~TPersObj();
  TPersObj(const TPersObj&) = delete;
  TPersObj& operator=(const TPersObj&) = delete;

  template <class T>
  static std::unique_ptr<T> CreateNew() {
    auto object = std::make_unique<T>();
    object->InitNew();
    return object;
  }
  template <class T>
  static std::unique_ptr<T> CreateLoaded(int id) {
    auto object = std::make_unique<T>();
    object->InitLoaded(id);
    return object;
  }

  static const TPersClass& StaticClass();
  virtual const TPersClass& Class() const { return StaticClass(); }
  QString TableName() const { return Class().TableName; }
  QString KeyFieldName() const { return Class().KeyFieldName; }

  virtual QString SelectSQL() const;
  // Base: the key into id, fDateTime into the change stamp. Subclasses call
  // the base first, then read their own columns.
  virtual void LoadFromRow(const TRowData& row);
  // Base: stamps the object with the current time and writes key and stamp.
  // Subclasses call the base first, then write their own columns.
  virtual void SaveToRow(TRowData& row);
  // Writes what the state asks for. True when written or nothing to write;
  // false when the write failed (reported) or the user cancelled a conflicting
  // update. A failed insert or update keeps the state, so a later Save retries.
  virtual bool Save();
  virtual void Reload();
  // Texts of a list row: caption first, then sub-columns.
  virtual QStringList ListItemTexts() const { return {DisplayText()}; }
  // Sets the node's text and adds child nodes; the base adds nothing.
  virtual void FillTreeNode(TTreeNode& node) {}
  virtual QString DisplayText() const { return {}; }
  virtual void AssignFrom(const TPersObj& other) {}

  // Default bulk hook: every object loads its own sub-objects.
  static void LoadChildrenBulk(std::span<TPersObj* const> items);

  TState State() const { return fState; }
  int Id() const { return fId; }
  QDateTime DateTime() const { return fDateTime; }

  void MarkModified();
  void MarkDeleted() { fState = TState::Deleted; }
  bool IsDeleted() const { return fState == TState::Deleted; }
  bool IsNew() const { return fState == TState::New; }
  bool Undelete();

  // Reads the row of SelectSQL; with no row (or no connection) the object
  // reads as empty, id 0.
  void Load();
  // The next id of this class; -1 without a connection.
  int NextId() const;
  // One step, in a short transaction of its own even while an explicit one
  // runs, so ids are never handed out twice nor reused. Raises EDatabaseError.
  static int NextId(TFbDatabase& db, const QString& className);
  // Takes count ids of the class at once (one step of the counter), for runs that create many
  // objects: NextId hands them out until they are used up or the reservation ends. Ids left
  // unused stay unused (a gap, never a duplicate). Answers the first.
  static int ReserveIds(TFbDatabase& db, const QString& className, int count);
  // Drops what is left of a reservation; NextId steps the counter itself again.
  static void EndIdReservation(const TFbDatabase& db, const QString& className);

  // The row writers: plain statements on the key column, texts cut to their
  // columns, errors reported through TPersistence (never raised). An update
  // asks first when someone saved the row after it was read, and writes a row
  // that has gone meanwhile anew.
  bool InsertRow();
  TUpdateResult UpdateRow();
  bool DeleteRow();

 protected:
  // Sub-objects that the object loads together with its row (the per-row
  // path and Load); the bulk hook replaces this for whole collections.
  virtual void LoadChildren() {}

  // For property setters: stores the value and marks the object modified.
  template <class V, class W>
  void SetField(V& field, W&& value) {
    field = std::forward<W>(value);
    MarkModified();
  }
  void SetId(int id) { fId = id; }

 private:
  friend struct TPersClass;
  friend class TTransactionScope;
  void InitNew();
  void InitLoaded(int id);
  bool ReportRowError(const QString& action, const QString& error) const;
  bool ExecuteRow(const QString& action, const QString& sql, const TRowData& row);

  TState fState = TState::New;
  QDateTime fDateTime;
  int fId = -1;
};
