#pragma once
// Thumbnails for the viewer and the browsers, off the user-interface thread: the stored blobs of the
// photos asked for are read in one statement (on the caller's thread, which owns the connection) and
// decoded on the thread pool; each result arrives through ThumbnailReady on the caller's thread and
// stays in a bounded cache. A missing or broken blob gives a null image and the reason.
//
//   TThumbnailLoader loader(db);
//   connect(&loader, &TThumbnailLoader::ThumbnailReady, view, [](int id, QImage image, QString problem) {...});
//   loader.Request(visibleIds);  // visible rows only; ask again as the view scrolls
//   loader.Cancel();             // the view moved on: decodes not yet started are dropped

#include <QCache>
#include <QHash>
#include <QFutureWatcher>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

#include <list>
#include <memory>

class TFbDatabase;

struct TThumbnail {
  int FotoId = -1;
  QImage Image;     // null when nothing could be decoded
  QString Problem;  // empty for a sound thumbnail; else why it is missing, damaged or unreadable
};

class TThumbnailLoader : public QObject {
  Q_OBJECT

 public:
  // Room for about 1,000 thumbnails of 256 x 192.
  static constexpr int kDefaultCacheKilobytes = 200 * 1024;
  // Ids per statement: Firebird takes at most 1,500 values in one IN list.
  static constexpr int kIdsPerStatement = 1000;

  explicit TThumbnailLoader(TFbDatabase& db, int cacheKilobytes = kDefaultCacheKilobytes, QObject* parent = nullptr);
  // Stops decodes not yet started and waits for the running ones; nothing is delivered after.
  ~TThumbnailLoader() override;

  // Asks for the thumbnails of ids, the most wanted first. Cached ones and ones already on their way are
  // not read again. Every thumbnail asked for arrives once through ThumbnailReady, from the event loop.
  // Raises EDatabaseError when the blobs cannot be read.
  void Request(const QList<int>& ids);
  // The cached thumbnail of id; false when it is not cached.
  bool Cached(int id, TThumbnail* thumbnail = nullptr) const;
  // Drops every read on its way: nothing asked for so far is delivered any more, and the same ids may
  // be asked for again at once.
  void Cancel();
  // The stored thumbnail of id changed: the cached one goes, and one already on its way is not
  // delivered. The next Request reads it again.
  void Forget(int id);
  // Thumbnails asked for and not yet delivered.
  int Pending() const { return int(fInFlight.size()); }
  void ClearCache() { fCache.clear(); }

  // Decodes one stored blob (safe on any thread): JPEG, or a bitmap as older archives hold.
  static TThumbnail Decode(int fotoId, const QByteArray& blob);

 signals:
  void ThumbnailReady(int fotoId, const QImage& image, const QString& problem);
  // Every thumbnail asked for has been delivered (or dropped by Cancel).
  void Idle();

 private:
  struct TBatch {
    quint64 Serial = 0;
    QList<int> Ids;
    std::unique_ptr<QFutureWatcher<TThumbnail>> Watcher;
  };
  // Delivers the thumbnail when its id is still on its way for this request.
  void Arrived(const TThumbnail& thumbnail, quint64 serial);
  void Deliver(const TThumbnail& thumbnail);
  void EmitIdleSoon();
  void BatchFinished(TBatch* batch);
  QList<QPair<int, QByteArray>> ReadBlobs(const QList<int>& ids);

  TFbDatabase& fDb;
  QCache<int, TThumbnail> fCache;  // cost in kilobytes
  QHash<int, quint64> fInFlight;   // id -> the request it is on its way for
  quint64 fSerial = 0;
  std::list<TBatch> fBatches;
};
