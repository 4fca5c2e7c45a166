#pragma once
// Thumbnails for the viewer's list: the stored JPEG blobs of the photos the list asks for are read
// in one statement per batch of ids, decoded on the thread pool and kept in a bounded cache, so
// only what is on screen is ever decoded and scrolling back costs nothing. Results arrive through
// ThumbnailReady on the user-interface thread.
//
// Kept behind this one small class so the shared thumbnail service of the browse core can take its
// place without the windows noticing.

#include <QCache>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QTimer>

class TFbDatabase;

class TThumbnailSource : public QObject {
  Q_OBJECT
 public:
  // Decoded thumbnails kept; a 256-pixel thumbnail is about 200 KB decoded.
  static constexpr int kCacheEntries = 1000;
  // Ids read by one statement (well below the engine's limit on an IN list).
  static constexpr int kFetchBatch = 100;

  explicit TThumbnailSource(TFbDatabase& db, QObject* parent = nullptr);
  ~TThumbnailSource() override;

  // The decoded thumbnail when it is in the cache (a null image for a broken or missing blob).
  bool Cached(int fotoId, QImage* image, bool* broken) const;
  // Asks for thumbnails; ids in the cache or already asked for are left out. Fetching starts when
  // the event loop next runs, so the requests of one screen go out as one statement.
  void Request(const QList<int>& fotoIds);
  // The photo's thumbnail changed: the next request reads it again.
  void Forget(int fotoId);
  void Clear();
  // Requests not yet delivered.
  int Pending() const { return static_cast<int>(fWanted.size() + fDecoding); }

 signals:
  // broken: the blob is missing or cannot be decoded; image is then null.
  void ThumbnailReady(int fotoId, const QImage& image, bool broken);

 private:
  struct TEntry {
    QImage Image;
    bool Broken = false;
  };
  void Fetch();

  TFbDatabase& fDb;
  QCache<int, TEntry> fCache;
  QSet<int> fWanted;    // asked for, not yet read
  QSet<int> fInFlight;  // read, being decoded
  int fDecoding = 0;
  QTimer fTimer;
  quint64 fGeneration = 0;  // results of a cleared cache are dropped
};
