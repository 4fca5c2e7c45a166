#pragma once
// The registry of known archives and which one is current.

#include "store/text_blob_obj.h"

#include <QList>

#include <memory>
#include <vector>

struct TArchiveObj {
  QString Server;  // "localhost" for a local archive
  QString Name;    // what the user sees
  QString Path;    // the database file, on the server for a remote archive
  QString Extra;   // read and written back unchanged

  bool IsLocal() const;
};

class TArchiveList : public TTextBlobObj {
 public:
  static inline const QString kDemoName = QStringLiteral("Demo Quillora 4");
  static inline const QString kDemoFile = QStringLiteral("demo.adb");

  TArchiveList();
  ~TArchiveList() override;

  void SaveValues() const override;
  // Reads the entries; then a "demo.adb" in the program folder that is not registered is added and made
  // current, and so is it when the registry is empty and has no current archive.
  void LoadValues() override;

  // Appends an entry and makes it current.
  TArchiveObj* Add(const QString& server, const QString& name, const QString& path);
  TArchiveObj* Current() const;  // nullptr when the index is out of range
  void SetCurrent(const TArchiveObj* entry);
  // Makes the entry with this database path current (letter case ignored); false when there is none.
  bool SelectByPath(const QString& path);
  TArchiveObj* Item(int index) const;  // nullptr out of range
  int Count() const;
  // Removes and frees the entry; when it was current there is no current archive.
  void Delete(const TArchiveObj* entry);
  TArchiveObj* FindByPath(const QString& path) const;  // letter case ignored
  bool PathRegistered(const QString& path) const;      // exact

  struct TRow {
    QString Caption, Path;
    int Icon;  // 0 local, 1 local but its file is missing, 2 remote
  };
  // What the list views show, in registry order; without remote entries only the local ones.
  QList<TRow> Rows(bool includeRemote) const;

 private:
  int IndexOf(const TArchiveObj* entry) const;

  std::vector<std::unique_ptr<TArchiveObj>> fEntries;
  int fCurrent = -1;
};
