#include "browse/thumbnail_loader.h"

#include "imaging/foto_image.h"
#include "store/fb_database.h"

#include <QBuffer>
#include <QHash>
#include <QImageReader>
#include <QTimer>
#include <QtConcurrent>

TThumbnailLoader::TThumbnailLoader(TFbDatabase& db, int cacheKilobytes, QObject* parent)
    : QObject(parent), fDb(db), fCache(cacheKilobytes) {}

TThumbnailLoader::~TThumbnailLoader() {
  for (TBatch& batch : fBatches) {
    batch.Watcher->disconnect(this);
    batch.Watcher->cancel();
  }
  for (TBatch& batch : fBatches) batch.Watcher->waitForFinished();
}

bool TThumbnailLoader::Cached(int id, TThumbnail* thumbnail) const {
  const TThumbnail* cached = fCache.object(id);
  if (cached && thumbnail) *thumbnail = *cached;
  return cached != nullptr;
}

void TThumbnailLoader::Request(const QList<int>& ids) {
  QList<int> wanted;
  QList<TThumbnail> cached;
  QSet<int> seen;
  for (const int id : ids) {
    if (seen.contains(id) || fInFlight.contains(id)) continue;
    seen.insert(id);
    if (const TThumbnail* hit = fCache.object(id))
      cached << *hit;
    else
      wanted << id;
  }
  // Cached ones arrive from the event loop like the rest, so a view is never called back while it asks.
  for (const TThumbnail& hit : cached) {
    const quint64 serial = ++fSerial;
    fInFlight.insert(hit.FotoId, serial);
    QTimer::singleShot(0, this, [this, hit, serial] {
      Arrived(hit, serial);
      if (fInFlight.isEmpty()) emit Idle();
    });
  }
  if (wanted.isEmpty()) return;

  for (qsizetype at = 0; at < wanted.size(); at += kIdsPerStatement) {
    const QList<int> part = wanted.mid(at, kIdsPerStatement);
    QList<QPair<int, QByteArray>> blobs = ReadBlobs(part);
    const quint64 serial = ++fSerial;
    for (const int id : part) fInFlight.insert(id, serial);
    fBatches.push_back(TBatch{serial, part, std::make_unique<QFutureWatcher<TThumbnail>>()});
    TBatch* batch = &fBatches.back();
    connect(batch->Watcher.get(), &QFutureWatcher<TThumbnail>::resultReadyAt, this,
            [this, batch](int index) { Arrived(batch->Watcher->resultAt(index), batch->Serial); });
    connect(batch->Watcher.get(), &QFutureWatcher<TThumbnail>::finished, this, [this, batch] { BatchFinished(batch); });
    batch->Watcher->setFuture(QtConcurrent::mapped(
        std::move(blobs), [](const QPair<int, QByteArray>& blob) { return Decode(blob.first, blob.second); }));
  }
}

QList<QPair<int, QByteArray>> TThumbnailLoader::ReadBlobs(const QList<int>& ids) {
  QStringList numbers;
  for (const int id : ids) numbers << QString::number(id);
  TFbQuery query(fDb,
                 QStringLiteral("select fotoid, afbeelding from foto where fotoid in (%1)").arg(numbers.join(',')));
  query.Open();
  QHash<int, QByteArray> found;
  while (query.Next())
    found.insert(query.Value(0).toInt(), query.IsNull(1) ? QByteArray() : query.Value(1).toByteArray());
  // In the order asked for: the visible rows first. A photo without a row decodes as "no thumbnail".
  QList<QPair<int, QByteArray>> blobs;
  blobs.reserve(ids.size());
  for (const int id : ids) blobs.append({id, found.value(id)});
  return blobs;
}

void TThumbnailLoader::Arrived(const TThumbnail& thumbnail, quint64 serial) {
  const auto it = fInFlight.constFind(thumbnail.FotoId);
  if (it == fInFlight.cend() || *it != serial) return;  // cancelled, forgotten or asked for anew
  fInFlight.erase(it);
  Deliver(thumbnail);
}

void TThumbnailLoader::Deliver(const TThumbnail& thumbnail) {
  const qsizetype bytes = thumbnail.Image.sizeInBytes();
  fCache.insert(thumbnail.FotoId, new TThumbnail(thumbnail), int(bytes / 1024) + 1);
  emit ThumbnailReady(thumbnail.FotoId, thumbnail.Image, thumbnail.Problem);
}

void TThumbnailLoader::BatchFinished(TBatch* batch) {
  // Ids whose decode was cancelled are no longer on their way (unless asked for again since).
  for (const int id : batch->Ids)
    if (fInFlight.value(id) == batch->Serial) fInFlight.remove(id);
  for (auto it = fBatches.begin(); it != fBatches.end(); ++it)
    if (&*it == batch) {
      // The watcher is still in its own signal: let it go once control is back in the event loop.
      it->Watcher.release()->deleteLater();
      fBatches.erase(it);
      break;
    }
  if (fInFlight.isEmpty()) emit Idle();
}

void TThumbnailLoader::Cancel() {
  for (TBatch& batch : fBatches) batch.Watcher->cancel();
  if (fInFlight.isEmpty()) return;
  fInFlight.clear();
  EmitIdleSoon();
}

void TThumbnailLoader::Forget(int id) {
  fCache.remove(id);
  if (fInFlight.remove(id) > 0 && fInFlight.isEmpty()) EmitIdleSoon();
}

void TThumbnailLoader::EmitIdleSoon() {
  // From the event loop: the caller may be in the middle of changing its view.
  QTimer::singleShot(0, this, [this] {
    if (fInFlight.isEmpty()) emit Idle();
  });
}

TThumbnail TThumbnailLoader::Decode(int fotoId, const QByteArray& blob) {
  TThumbnail result;
  result.FotoId = fotoId;
  if (blob.isEmpty()) {
    result.Problem = QStringLiteral("No thumbnail stored");
    return result;
  }
  result.Image = ThumbnailFromBlob(blob);
  if (result.Image.isNull()) {
    QBuffer buffer;
    buffer.setData(blob);
    QImageReader reader(&buffer);
    const bool read = !reader.read().isNull();
    const QString why = read ? QStringLiteral("not a JPEG or bitmap") : reader.errorString();
    result.Problem = QStringLiteral("Damaged thumbnail (%1 bytes): %2").arg(blob.size()).arg(why);
    return result;
  }
  // A JPEG cut short still shows its top part; say that it is incomplete.
  // (Entropy-coded data never holds FF D9, so the last one ends the picture; a few bytes may follow.)
  const bool jpeg = blob.startsWith("\xFF\xD8");
  const qsizetype end = blob.lastIndexOf("\xFF\xD9");
  if (jpeg && (end < 0 || end + 2 < blob.size() - 64))
    result.Problem = QStringLiteral("Damaged thumbnail (%1 bytes): the picture data is cut short").arg(blob.size());
  return result;
}
