#pragma once
// A browse definition for a list browser: the definition and the columns of the list.

#include "browse/browse_data.h"

#include <vector>

// One list column: its caption and the result column it shows, by name or as a zero-based index
// written in decimal digits.
struct TGBDColumn {
  QString Caption;
  QString Field;

  // The index when Field is written in digits, else -1.
  int FieldIndex() const;
};

class TGridBrowseData : public TBrowseData {
 public:
  void AddColumn(const QString& caption, const QString& field) { fColumns.push_back({caption, field}); }
  // The first column fills the row caption, the others its sub-items.
  const std::vector<TGBDColumn>& Columns() const { return fColumns; }

 private:
  std::vector<TGBDColumn> fColumns;
};
