/*
 * Request gathers ids into fWanted and starts a zero-interval single-shot timer, so Fetch runs
 * once, after the current event handling. Fetch reads the blobs in sorted batches and starts one
 * thread-pool decode per blob. Each decode's watcher finishes on this object's thread, stores the
 * result in fCache and emits ThumbnailReady. fInFlight stops repeat requests while a decode runs.
 * fGeneration, raised by Clear, makes results begun before the clear be discarded.
 */
#include "browse/ui/thumbnail_source.h"

#include "catalogue/foto_image.h"
#include "common/log.h"
#include "store/fb_database.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent>

#include <exception>
#include <utility>

// Inserts use the default cost of 1, so the cache limit counts entries.
TThumbnailSource::TThumbnailSource(TFbDatabase& db, QObject* parent) : QObject(parent), fDb(db), fCache(kCacheEntries) {
  fTimer.setSingleShot(true);
  fTimer.setInterval(0);
  connect(&fTimer, &QTimer::timeout, this, &TThumbnailSource::Fetch);
}

TThumbnailSource::~TThumbnailSource() = default;

bool TThumbnailSource::Cached(int fotoId, QImage* image, bool* broken) const {
  const TEntry* entry = fCache.object(fotoId);
  if (!entry) return false;
  // The entry is copied out, not held, since the cache may evict it later.
  if (image) *image = entry->Image;
  if (broken) *broken = entry->Broken;
  return true;
}

void TThumbnailSource::Request(const QList<int>& fotoIds) {
  for (int id : fotoIds)
    if (id > 0 && !fCache.contains(id) && !fInFlight.contains(id)) fWanted.insert(id);
  // If the timer is already running, the pending Fetch will pick up the newly added ids.
  if (!fWanted.isEmpty() && !fTimer.isActive()) fTimer.start();
}

void TThumbnailSource::Forget(int fotoId) {
  // A decode already running for this id still completes and caches its result.
  fCache.remove(fotoId);
  fWanted.remove(fotoId);
}

void TThumbnailSource::Clear() {
  fCache.clear();
  fWanted.clear();
  fInFlight.clear();
  ++fGeneration;
}

void TThumbnailSource::Fetch() {
  // Sorting and batching: 250 ids give three statements, of 100, 100 and 50 ids.
  QList<int> ids(fWanted.begin(), fWanted.end());
  fWanted.clear();
  std::sort(ids.begin(), ids.end());
  for (qsizetype start = 0; start < ids.size(); start += kFetchBatch) {
    const QList<int> part = ids.mid(start, kFetchBatch);
    QStringList texts;
    for (int id : part) texts << QString::number(id);
    QList<std::pair<int, QByteArray>> blobs;
    QSet<int> found;
    try {
      // Only integers go into the list, so the statement cannot be changed from outside.
      TFbQuery q(fDb, QStringLiteral("select fotoid, afbeelding from foto where fotoid in (%1)").arg(texts.join(',')));
      q.Open();
      while (q.Next()) {
        const int id = q.Value(0).toInt();
        blobs.append({id, q.IsNull(1) ? QByteArray() : q.Value(1).toByteArray()});
        found.insert(id);
      }
      q.Close();
    } catch (const std::exception& e) {
      Log(QStringLiteral("TThumbnailSource.Fetch"), QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
    }
    // A photo that is gone has no thumbnail: it shows the broken mark rather than waiting forever.
    for (int id : part)
      if (!found.contains(id)) blobs.append({id, QByteArray()});

    for (const auto& [id, blob] : blobs) {
      // The id is marked in flight before decoding starts, so Request skips it until the result
      // arrives.
      fInFlight.insert(id);
      ++fDecoding;
      auto* watcher = new QFutureWatcher<QImage>(this);
      const quint64 generation = fGeneration;
      connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, id = id, generation] {
        // The count drops even for discarded results, so Pending stays right. A stale id is not
        // removed from fInFlight, because Clear already emptied it.
        --fDecoding;
        const QImage image = watcher->result();
        watcher->deleteLater();
        if (generation != fGeneration) return;
        fInFlight.remove(id);
        const bool broken = image.isNull();
        // The cache takes ownership of the entry and may evict older entries.
        fCache.insert(id, new TEntry{image, broken});
        emit ThumbnailReady(id, image, broken);
      });
      // ThumbnailFromBlob answers a null image for an empty or undecodable blob; it never raises.
      watcher->setFuture(QtConcurrent::run([blob = blob] { return ThumbnailFromBlob(blob); }));
    }
  }
}
