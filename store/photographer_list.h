#pragma once
// The photographers offered when photos are catalogued, and the one chosen by default.

#include "store/text_blob_obj.h"

class TPhotographerList : public TTextBlobObj {
 public:
  TPhotographerList();

  void SaveValues() const override;
  // Keeps the stored positions, blanks included, so every name keeps its key on the next save.
  void LoadValues() override;

  // Inserts in alphabetical order (letter case ignored); a blank name or one already present is ignored.
  void Add(const QString& name);
  // A blank first line (no photographer) followed by every non-blank name.
  QStringList Names() const;
  // The list as kept, blanks included.
  const QStringList& Items() const { return fNames; }

  QString Default() const { return fDefault; }
  void SetDefault(const QString& name) { fDefault = name; }

 private:
  QStringList fNames;
  QString fDefault;
};
