#pragma once
// Photo ids on the clipboard and in drag and drop: the thumbnail lists of the
// browse and viewer windows put the selected photos' ids on every drag they
// start, and only drops that carry them are taken by the side bar and the
// selection panels. The data is the ids in decimal, separated by commas
// (blanks, line breaks and ";" are read as separators too).

#include <QByteArray>
#include <QString>

#include <vector>

class QMimeData;

class TFotoIdsMime {
 public:
  static inline const QString MimeType = QStringLiteral("application/x-quillora-fotoids");

  static QByteArray Encode(const std::vector<int>& ids);
  // Ids in order; anything that is not an id of 0 or more makes the whole text unusable (none).
  static std::vector<int> Decode(const QByteArray& data);

  // A new mime data object holding the ids (the caller or the drag owns it).
  static QMimeData* Create(const std::vector<int>& ids);
  static bool Carries(const QMimeData* data);
  static std::vector<int> Ids(const QMimeData* data);
};
