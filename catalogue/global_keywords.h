#pragma once
// The archive-wide keyword list (every row of "keywords"): created when an
// archive opens, master of the photos' keyword links (KW_ASSOC).

#include "catalogue/keyword.h"
#include "store/po_collection.h"

#include <QList>
#include <QPair>

#include <functional>

class TGlobalKeywords : public TPOCollectionOf<TKeyword> {
 public:
  // Called with every keyword created through FindOrCreate (the keyword panel rebuilds on it).
  using TChangeCallback = std::function<void(TKeyword* created)>;

  TGlobalKeywords() = default;

  // The keyword whose text equals the trimmed text, letter case ignored; nullptr when none or blank.
  TKeyword* Find(const QString& text);
  // As Find, but a missing keyword is created (unsaved, added to this list) and reported to the
  // change callback. Blank text gives nullptr.
  TKeyword* FindOrCreate(const QString& text);
  // Every keyword as (display text, object), sorted by text without regard to letter case.
  QList<QPair<QString, TKeyword*>> SortedList();
  void SetChangeCallback(TChangeCallback callback) { fChanged = std::move(callback); }

 private:
  TChangeCallback fChanged;
};
