#pragma once
// What the side bar's selection panels put on a drag, for the thumbnail lists to take: keyword ids
// (decimal, comma-separated as photo ids are), one location's text (UTF-8), or one quality id.

#include <QString>

struct TSelectionMime {
  static inline const QString KeywordIds = QStringLiteral("application/x-quillora-keywordids");
  static inline const QString Location = QStringLiteral("application/x-quillora-location");
  static inline const QString Quality = QStringLiteral("application/x-quillora-quality");
};
