#pragma once
// How browse rows compare when the user sorts a list on a column.

#include <QString>

// The first column (or none chosen): two non-negative whole numbers compare as numbers ("10" after
// "9"), anything else case-insensitively. Answers -1, 0 or 1.
int CompareBrowseCaptions(const QString& a, const QString& b);
// Another column: when a reads as a date or time ("dd-MM-yyyy", "dd-MM-yyyy hh:mm:ss", "hh:mm:ss") both
// compare as moments (a text that is none comes first); else as for captions.
int CompareBrowseCells(const QString& a, const QString& b);
// column -1 or 0 compares the captions, another column the cells; direction 1 ascending, -1 descending.
int CompareBrowseTexts(const QString& a, const QString& b, int column, int direction);
