#pragma once
// Giving a set of photos a keyword, a location or a quality at once: what a
// drop of thumbnails on an entry of a selection panel does. Photo ids that are
// not in the archive are skipped (a link to them would never be cleaned up).

#include <QString>
#include <QStringList>

#include <vector>

class QMimeData;
class TCatalogue;

struct TAssignResult {
  int Changed = 0;    // photos that got the value (or the link)
  int Unchanged = 0;  // photos that had it already, or are not in the archive
  QStringList Errors;
};

class TPhotoAssign {
 public:
  // Links the keyword to each photo unless the link exists (KW_ASSOC).
  static TAssignResult Keyword(TCatalogue& catalogue, int keywordId, const std::vector<int>& photoIds);
  // Sets each photo's location.
  static TAssignResult Location(TCatalogue& catalogue, const QString& location, const std::vector<int>& photoIds);
  // Sets each photo's quality.
  static TAssignResult Quality(TCatalogue& catalogue, int quality, const std::vector<int>& photoIds);

  // Whether a drag carries a value the photos can take (the formats of TSelectionMime).
  static bool CarriesValue(const QMimeData* data);
  // Gives the photos the keywords, location or quality that dropped data carries. *quality (when
  // given) is the quality given, else -1. A failure of the archive lands in Errors.
  static TAssignResult Dropped(TCatalogue& catalogue, const QMimeData& data, const std::vector<int>& photoIds,
                               int* quality = nullptr);
};
