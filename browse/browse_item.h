#pragma once
// The object behind one browse row.

#include <QString>

struct TBrowseItem {
  int Id = -1;       // from the result field "id"
  QString Caption;   // from the result field "caption"
  QString Filename;  // from the result field "filename", when the statement has one
  QString DiskLabel;
  QString Text;  // one further text, for the window's own use
};
