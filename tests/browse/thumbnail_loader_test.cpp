// Thumbnails read from a real archive and decoded on the thread pool: sound, damaged, cut-short,
// missing and absent blobs, the cache and its bound, and cancelling.

#include "browse_support.h"

#include "browse/thumbnail_loader.h"
#include "imaging/foto_image.h"
#include "store/fb_database.h"

#include <QBuffer>
#include <QEventLoop>
#include <QHash>
#include <QPainter>
#include <QTimer>

#include <functional>

namespace {

struct TDelivered {
  QImage Image;
  QString Problem;
  int Times = 0;
};

class ThumbnailLoader : public BrowseTest {
 protected:
  void SetUp() override {
    BrowseTest::SetUp();
    Fill();
  }

  // A stored thumbnail as the catalogue writes it, of a picture made for the photo.
  static QByteArray Jpeg(int id, QSize size = QSize(256, 192)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(id * 37 % 360, 200, 220));
    QPainter(&image).fillRect(0, 0, size.width() / 2, size.height() / 2, Qt::black);
    return ThumbnailToJpeg(image);
  }

  void Store(int id, const QByteArray& blob) {
    TFbQuery update(fDm.Database(), QStringLiteral("update foto set afbeelding = :blob where fotoid = :id"));
    update.SetParam(QStringLiteral("blob"), blob.isNull() ? QVariant() : QVariant(blob));
    update.SetParam(QStringLiteral("id"), id);
    update.Execute();
  }

  // Asks for ids and runs the event loop until the loader is idle (at most ten seconds); between the
  // request and the loop, meanwhile runs (a cancel, a change of the stored blobs, ...).
  QHash<int, TDelivered> Load(TThumbnailLoader& loader, const QList<int>& ids, bool cancel = false,
                              const std::function<void()>& meanwhile = {}) {
    QHash<int, TDelivered> delivered;
    QObject context;
    QObject::connect(&loader, &TThumbnailLoader::ThumbnailReady, &context,
                     [&](int id, const QImage& image, const QString& problem) {
                       TDelivered& d = delivered[id];
                       d.Image = image;
                       d.Problem = problem;
                       ++d.Times;
                     });
    QEventLoop loop;
    QObject::connect(&loader, &TThumbnailLoader::Idle, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loader.Request(ids);
    if (cancel) loader.Cancel();
    if (meanwhile) meanwhile();
    if (loader.Pending() > 0) loop.exec();
    EXPECT_EQ(loader.Pending(), 0);
    return delivered;
  }
};

TEST_F(ThumbnailLoader, SoundBrokenCutShortMissingAndAbsentBlobs) {
  const QByteArray sound = Jpeg(100);
  Store(100, sound);
  Store(101, QByteArray("this is no picture at all, only some text in a blob column"));
  Store(102, sound.left(sound.size() / 2));
  Store(105, QByteArray());  // NULL
  TThumbnailLoader loader(fDm.Database());
  const auto got = Load(loader, {100, 101, 102, 105, 4242});
  ASSERT_EQ(got.size(), 5);
  for (const TDelivered& d : got) EXPECT_EQ(d.Times, 1);

  EXPECT_EQ(got[100].Image.size(), QSize(256, 192));
  EXPECT_TRUE(got[100].Problem.isEmpty()) << got[100].Problem.toStdString();
  EXPECT_EQ(got[100].Image.pixelColor(10, 10).value(), ThumbnailFromBlob(sound).pixelColor(10, 10).value());

  EXPECT_TRUE(got[101].Image.isNull());
  EXPECT_TRUE(got[101].Problem.startsWith(QStringLiteral("Damaged thumbnail (58 bytes)")))
      << got[101].Problem.toStdString();

  // What was decoded is shown, and the reason says it is incomplete.
  EXPECT_FALSE(got[102].Image.isNull());
  EXPECT_TRUE(got[102].Problem.contains(QStringLiteral("cut short"))) << got[102].Problem.toStdString();

  EXPECT_TRUE(got[105].Image.isNull());
  EXPECT_EQ(got[105].Problem, QStringLiteral("No thumbnail stored"));
  EXPECT_TRUE(got[4242].Image.isNull());
  EXPECT_EQ(got[4242].Problem, QStringLiteral("No thumbnail stored"));
}

TEST_F(ThumbnailLoader, OlderArchivesBitmapsDecodeToo) {
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray bmp;
  QBuffer buffer(&bmp);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(image.save(&buffer, "BMP"));
  Store(100, bmp);
  TThumbnailLoader loader(fDm.Database());
  const auto got = Load(loader, {100});
  EXPECT_EQ(got[100].Image.size(), QSize(40, 30));
  EXPECT_EQ(got[100].Image.pixelColor(5, 5), QColor(Qt::red));
}

TEST_F(ThumbnailLoader, CachedThumbnailsAreNotReadAgain) {
  Store(100, Jpeg(100));
  Store(101, Jpeg(101));
  TThumbnailLoader loader(fDm.Database());
  Load(loader, {100, 101});
  EXPECT_TRUE(loader.Cached(100));
  // Gone from the archive, still shown from the cache; asked twice, delivered once.
  Exec(QStringLiteral("update foto set afbeelding = null"));
  const auto got = Load(loader, {101, 100, 101});
  ASSERT_EQ(got.size(), 2);
  EXPECT_EQ(got[101].Times, 1);
  EXPECT_EQ(got[100].Image.size(), QSize(256, 192));
  EXPECT_TRUE(got[100].Problem.isEmpty());
}

TEST_F(ThumbnailLoader, TheCacheStaysWithinItsBound) {
  // 256 x 192 x 4 bytes is 192 KB a thumbnail: a 1,000 KB cache holds five.
  QList<int> ids;
  {
    TFbDatabase& db = fDm.Database();
    db.StartTransaction();
    TFbQuery insert(db, QStringLiteral("insert into foto (fotoid, filmid, reportageid, kwaliteit, fotonr, afbeelding) "
                                       "values (:id, 20, 10, 3, '999', :blob)"));
    for (int i = 0; i < 20; ++i) {
      insert.SetParam(QStringLiteral("id"), 2000 + i);
      insert.SetParam(QStringLiteral("blob"), Jpeg(i));
      insert.Execute();
      ids << 2000 + i;
    }
    db.Commit();
  }
  TThumbnailLoader loader(fDm.Database(), 1000);
  const auto got = Load(loader, ids);
  EXPECT_EQ(got.size(), 20);
  int cached = 0;
  for (const int id : ids) cached += loader.Cached(id) ? 1 : 0;
  EXPECT_GE(cached, 1);
  EXPECT_LE(cached, 5);
}

TEST_F(ThumbnailLoader, CancelledRequestsEndIdle) {
  QList<int> ids;
  for (const int id : {100, 101, 102, 105}) {
    Store(id, Jpeg(id, QSize(2048, 1536)));  // large enough to still be decoding when cancelled
    ids << id;
  }
  TThumbnailLoader loader(fDm.Database());
  const auto got = Load(loader, ids, true);
  // Cancelled at once: at most what the worker threads had already taken arrives, never all of them.
  EXPECT_LT(got.size(), ids.size());
  for (const TDelivered& d : got) EXPECT_FALSE(d.Image.isNull());
  // Asked again, every one arrives.
  EXPECT_EQ(Load(loader, ids).size(), 4);
}

TEST_F(ThumbnailLoader, ACancelledReadCanBeAskedForAgainAtOnce) {
  QList<int> ids;
  for (const int id : {100, 101, 102, 105}) {
    Store(id, Jpeg(id, QSize(2048, 1536)));
    ids << id;
  }
  TThumbnailLoader loader(fDm.Database());
  const auto got = Load(loader, ids, true, [&] { loader.Request(ids); });
  ASSERT_EQ(got.size(), 4);
  for (const TDelivered& d : got) {
    EXPECT_EQ(d.Times, 1);
    EXPECT_FALSE(d.Image.isNull());
  }
}

TEST_F(ThumbnailLoader, AForgottenThumbnailIsReadAgainAndTheOldOneNeverArrives) {
  const QByteArray before = Jpeg(100, QSize(2048, 1536));
  const QByteArray after = Jpeg(200, QSize(64, 48));
  const struct {
    const char* name;
    bool cachedFirst;  // forgotten once cached, else while the old one is on its way
  } cases[] = {{"cached", true}, {"on its way", false}};
  for (const auto& c : cases) {
    Store(100, before);
    TThumbnailLoader loader(fDm.Database());
    if (c.cachedFirst) {
      Load(loader, {100});
      ASSERT_TRUE(loader.Cached(100)) << c.name;
      Store(100, after);
      loader.Forget(100);
      EXPECT_FALSE(loader.Cached(100)) << c.name;
      const auto got = Load(loader, {100});
      EXPECT_EQ(got[100].Image.size(), QSize(64, 48)) << c.name;
    } else {
      const auto got = Load(loader, {100}, false, [&] {
        Store(100, after);
        loader.Forget(100);
        loader.Request({100});
      });
      EXPECT_EQ(got[100].Times, 1) << c.name;
      EXPECT_EQ(got[100].Image.size(), QSize(64, 48)) << c.name;
    }
  }
}

}  // namespace
