/*
 * Sets a keyword, a location or a quality on many photos at once, usually from a dropped selection
 * value. Each photo is checked first: one that is missing from the archive, or that already holds
 * the value, is counted as unchanged. Errors are collected per photo, and the remaining photos
 * still go ahead. Location and quality pass through the shared Assign loop, which reads the
 * photo's current column value and writes through the catalogue's data modules. Keyword instead
 * writes a KW_ASSOC link directly once it has made sure the keyword exists.
 */
#include "catalogue/photo_assign.h"

#include "catalogue/catalogue.h"
#include "catalogue/dm_kwaliteit.h"
#include "catalogue/dm_locaties.h"
#include "catalogue/foto_ids_mime.h"
#include "catalogue/selection_mime.h"
#include "common/log.h"
#include "store/dm_main.h"
#include "store/persistence.h"

#include <QMimeData>
#include <QVariant>

#include <functional>
#include <optional>

namespace {

// The photo's current value of a column; nothing when the photo is not in the archive.
std::optional<QVariant> PhotoValue(TFbDatabase& db, const QString& column, int photoId) {
  TFbQuery q(db, QStringLiteral("select %1 from foto where fotoid = :fotoid").arg(column));
  q.SetParam(QStringLiteral("fotoid"), photoId);
  q.Open();
  std::optional<QVariant> value;
  // TRowData gives the column's value as the row would load it; a null column still counts as
  // present.
  if (q.Next()) value = TRowData::FromQuery(q).Value(column);
  q.Close();
  return value;
}

// Runs apply for every photo whose column does not hold the value yet.
TAssignResult Assign(TCatalogue& catalogue, const QString& where, const QString& column,
                     const std::function<bool(const QVariant&)>& holds, const std::function<void(int)>& apply,
                     const std::vector<int>& photoIds) {
  TAssignResult result;
  TFbDatabase& db = catalogue.Main().Database();
  for (const int photoId : photoIds) {
    try {
      const std::optional<QVariant> current = PhotoValue(db, column, photoId);
      // A photo with no row is counted as unchanged, the same as one that already holds the value.
      if (!current || holds(*current)) {
        ++result.Unchanged;
        continue;
      }
      apply(photoId);
      ++result.Changed;
    } catch (const EDatabaseError& e) {
      // One photo that fails does not stop the others.
      result.Errors << e.Message();
      Log(where, QStringLiteral("Error: ") + e.Message());
    }
  }
  return result;
}

}  // namespace

TAssignResult TPhotoAssign::Keyword(TCatalogue& catalogue, int keywordId, const std::vector<int>& photoIds) {
  const QString where = QStringLiteral("TPhotoAssign.Keyword");
  TFbDatabase& db = catalogue.Main().Database();
  TAssignResult result;
  try {
    // An unknown keyword stops everything before any photo is touched, leaving zero changed and
    // zero unchanged.
    if (TFbQuery::SingleValue(db, QStringLiteral("select count(*) from keywords where keywordid = %1").arg(keywordId))
            .toInt() == 0) {
      result.Errors << QStringLiteral("Keyword %1 not found").arg(keywordId);
      return result;
    }
  } catch (const EDatabaseError& e) {
    result.Errors << e.Message();
    return result;
  }
  for (const int photoId : photoIds) {
    try {
      const bool known =
          TFbQuery::SingleValue(db, QStringLiteral("select count(*) from foto where fotoid = %1").arg(photoId))
              .toInt() > 0;
      // The link is looked up only for a photo that exists; a missing photo gives no link query.
      const bool linked = known && TFbQuery::SingleValue(db, QStringLiteral("select count(*) from KW_ASSOC where  "
                                                                            "parentid = %1 and childid = %2")
                                                                 .arg(photoId)
                                                                 .arg(keywordId))
                                           .toInt() > 0;
      if (!known || linked) {
        ++result.Unchanged;
        continue;
      }
      // The link goes straight into KW_ASSOC, without passing through any loaded photo's keyword
      // list.
      db.Execute(
          QStringLiteral("insert into KW_ASSOC (parentid, childid) values (%1, %2)").arg(photoId).arg(keywordId));
      ++result.Changed;
    } catch (const EDatabaseError& e) {
      result.Errors << e.Message();
      Log(where, QStringLiteral("Error: ") + e.Message());
    }
  }
  return result;
}

TAssignResult TPhotoAssign::Location(TCatalogue& catalogue, const QString& location, const std::vector<int>& photoIds) {
  // The current location is compared with the trimmed name in exact letter case, so "paris" is
  // written over "Paris".
  const QString name = location.trimmed();
  return Assign(
      catalogue, QStringLiteral("TPhotoAssign.Location"), QStringLiteral("locatie"),
      [&name](const QVariant& current) { return current.toString() == name; },
      [&catalogue, &name](int photoId) { catalogue.Locaties().SetLocation(photoId, name); }, photoIds);
}

TAssignResult TPhotoAssign::Quality(TCatalogue& catalogue, int quality, const std::vector<int>& photoIds) {
  return Assign(
      catalogue, QStringLiteral("TPhotoAssign.Quality"), QStringLiteral("kwaliteit"),
      [quality](const QVariant& current) { return !current.isNull() && current.toInt() == quality; },
      [&catalogue, quality](int photoId) { catalogue.Kwaliteit().SetQuality(photoId, quality); }, photoIds);
}

bool TPhotoAssign::CarriesValue(const QMimeData* data) {
  // Only the presence of a format is checked; whether its content can be used is settled in
  // Dropped.
  return data && (data->hasFormat(TSelectionMime::KeywordIds) || data->hasFormat(TSelectionMime::Location) ||
                  data->hasFormat(TSelectionMime::Quality));
}

TAssignResult TPhotoAssign::Dropped(TCatalogue& catalogue, const QMimeData& data, const std::vector<int>& photoIds,
                                    int* quality) {
  TAssignResult result;
  // The caller sees -1 unless a quality was actually assigned.
  if (quality) *quality = -1;
  auto add = [&result](const TAssignResult& part) {
    result.Changed += part.Changed;
    result.Unchanged += part.Unchanged;
    result.Errors << part.Errors;
  };
  try {
    // Only the first format present is used, in the order keywords, location, quality.
    if (data.hasFormat(TSelectionMime::KeywordIds)) {
      // The keyword ids use the photo-id encoding; text that does not parse gives no ids, and id 0
      // is skipped.
      for (int keywordId : TFotoIdsMime::Decode(data.data(TSelectionMime::KeywordIds)))
        if (keywordId > 0) add(Keyword(catalogue, keywordId, photoIds));
    } else if (data.hasFormat(TSelectionMime::Location)) {
      const QString location = QString::fromUtf8(data.data(TSelectionMime::Location)).trimmed();
      if (!location.isEmpty()) add(Location(catalogue, location, photoIds));
    } else if (data.hasFormat(TSelectionMime::Quality)) {
      bool ok = false;
      // Anything other than a positive number is ignored, with no error and no count.
      const int given = QString::fromLatin1(data.data(TSelectionMime::Quality)).trimmed().toInt(&ok);
      if (ok && given > 0) {
        add(Quality(catalogue, given, photoIds));
        if (quality) *quality = given;
      }
    }
  } catch (const std::exception& e) {
    // This catches what the per-photo handlers let through, such as errors raised outside their
    // loops.
    result.Errors << QString::fromLocal8Bit(e.what());
  }
  return result;
}
