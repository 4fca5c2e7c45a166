/*
 * Tests the imaging layer on real files in a temporary folder. It covers MakeThumbnail and the
 * thumbnail blob conversions, EstimateJpegQuality, and TransformImageFile for turns, flips, crops
 * and tone changes. TExifBlock is tested for reading, writing and copying metadata. Sample camera
 * JPEGs come from the test-data folder and are copied before any change, so the samples are only
 * read. Transform tests read pixels with automatic orientation off and check which metadata a
 * transform keeps or updates. Failure cases check that the file is byte-for-byte unchanged and
 * that no temporary file remains.
 */
#include "imaging/exif_block.h"
#include "imaging/foto_image.h"
#include "common/log.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "qt_printers.h"

namespace {

// Folder of sample camera JPEGs, located through the build-time QUILLORA_TESTDATA macro.
const QString kCameraFolder = QStringLiteral(QUILLORA_TESTDATA "/camera-jpeg");

QString Camera(const QString& name) {
  return kCameraFolder + QLatin1Char('/') + name;
}

// Absolute paths of the *.jpg files there, sorted by name so the EXIF loop picks the same first
// files on every run.
QStringList CameraFiles() {
  QStringList files;
  for (const QFileInfo& info : QDir(kCameraFolder).entryInfoList({"*.jpg"}, QDir::Files, QDir::Name))
    files << info.absoluteFilePath();
  return files;
}

// Whole file content, or an empty array when the file cannot be opened, so a missing file compares
// as empty.
QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Auto-transform is off so pixels are checked exactly as stored, whatever orientation tag the file
// carries.
QImage Read(const QString& path) {
  QImageReader reader(path);
  reader.setAutoTransform(false);
  return reader.read();
}

// True when red, green and blue each differ by at most tolerance; alpha is ignored.
bool Near(QRgb a, QRgb b, int tolerance) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Formats a pixel as (r,g,b,a) for failure messages.
std::string Rgb(QRgb c) {
  return QStringLiteral("(%1,%2,%3,%4)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)).arg(qAlpha(c)).toStdString();
}

class ImageFiles : public ::testing::Test {
 protected:
  // A temporary folder that could not be created stops the test before any file is written.
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }

  QString Path(const QString& name) const { return dir.filePath(name); }

  // The format follows the file extension; a quality of -1 leaves the writer's default.
  QString Save(const QImage& image, const QString& name, int quality = -1) {
    const QString path = Path(name);
    QImageWriter writer(path);
    writer.setQuality(quality);
    EXPECT_TRUE(writer.write(image)) << name.toStdString() << ": " << writer.errorString().toStdString();
    return path;
  }

  // Any earlier file of that name is removed first because QFile::copy does not overwrite. The
  // copy is then made owner read-write in case the source was read-only.
  QString CopyOf(const QString& source, const QString& name = {}) {
    const QString path = Path(name.isEmpty() ? QFileInfo(source).fileName() : name);
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(source, path)) << source.toStdString();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
  }

  // Lists every file, hidden ones included, so a leftover temporary file of either kind shows up.
  QStringList Entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot); }

  QTemporaryDir dir;
};

// Four flat quarters, so a corner's colour survives JPEG compression and shows where it went.
const QRgb kTopLeft = qRgb(220, 30, 30);
const QRgb kTopRight = qRgb(30, 200, 30);
const QRgb kBottomLeft = qRgb(30, 30, 220);
const QRgb kBottomRight = qRgb(230, 230, 40);

// A pixel is right when x is at or past half the width and bottom when y is at or past half the
// height; for width 70 the right half starts at x 35.
QImage Quarters(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const bool right = x >= width / 2;
      const bool bottom = y >= height / 2;
      image.setPixel(x, y, bottom ? (right ? kBottomRight : kBottomLeft) : (right ? kTopRight : kTopLeft));
    }
  return image;
}

// --- thumbnails ---------------------------------------------------------------------------------

using Thumbnail = ImageFiles;

// The longer side becomes 256 and the shorter is scaled by the same factor, rounded to nearest,
// with at least one pixel. For example, 1000 x 333 gives 333 x 256 / 1000 = 85.2, so 85, while 300
// x 199 gives 169.8, so 170.
TEST_F(Thumbnail, LongerSideBecomes256AndTheOtherIsRounded) {
  struct Case {
    QSize image;
    QSize thumbnail;
  };
  const Case cases[] = {
      {{4000, 3000}, {256, 192}},  // landscape
      {{3000, 4000}, {192, 256}},  // portrait
      {{500, 500}, {256, 256}},    // square
      {{10, 5}, {256, 128}},       // small ones are scaled up
      {{256, 100}, {256, 100}},    // already there
      {{1000, 333}, {256, 85}},    // 85.2
      {{1000, 335}, {256, 86}},    // 85.8
      {{300, 199}, {256, 170}},    // 169.8
      {{1000, 2}, {256, 1}},       // 0.5 rounds up
      {{3, 1000}, {1, 256}},       // 0.8
      {{1, 1000}, {1, 256}},       // never below one pixel
  };
  for (const Case& c : cases) {
    // The file name carries the size, so the trace shows which case failed.
    const QString name = QStringLiteral("%1x%2.jpg").arg(c.image.width()).arg(c.image.height());
    SCOPED_TRACE(name.toStdString());
    QImage image(c.image, QImage::Format_RGB32);
    image.fill(qRgb(90, 120, 150));
    // Each image is written as a JPEG and thumbnailed from the file, so decoding is part of the
    // path under test.
    EXPECT_EQ(MakeThumbnail(Save(image, name)).size(), c.thumbnail);
  }
}

// Scaling is nearest-neighbour both ways: enlarged pixels stay flat blocks, and a reduced
// checkerboard keeps only pure black and white.
TEST_F(Thumbnail, SamplesNearestPixelsWithoutBlending) {
  // Up: two pixels, black and white, become two flat halves.
  QImage pair(2, 1, QImage::Format_RGB32);
  pair.setPixel(0, 0, qRgb(0, 0, 0));
  pair.setPixel(1, 0, qRgb(255, 255, 255));
  // PNG keeps the two exact colours, which JPEG compression would smear.
  const QImage up = MakeThumbnail(Save(pair, "pair.png"));
  ASSERT_EQ(up.size(), QSize(256, 128));
  for (int y = 0; y < up.height(); ++y)
    for (int x = 0; x < up.width(); ++x)
      ASSERT_EQ(up.pixel(x, y), x < 128 ? qRgb(0, 0, 0) : qRgb(255, 255, 255)) << x << "," << y;

  // Down: a one-pixel checkerboard would turn grey under any averaging.
  QImage board(1000, 750, QImage::Format_RGB32);
  for (int y = 0; y < board.height(); ++y)
    for (int x = 0; x < board.width(); ++x) board.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
  const QImage down = MakeThumbnail(Save(board, "board.png"));
  ASSERT_EQ(down.size(), QSize(256, 192));
  for (int y = 0; y < down.height(); ++y)
    for (int x = 0; x < down.width(); ++x) {
      const QRgb p = down.pixel(x, y);
      ASSERT_TRUE(p == qRgb(0, 0, 0) || p == qRgb(255, 255, 255)) << x << "," << y << " " << Rgb(p);
    }
}

// Alpha is composited over white and then dropped. A fully transparent pixel turns white whatever
// its colour, and black at alpha 128 becomes about 255 x 127 / 255 = 127 grey.
TEST_F(Thumbnail, TransparencyIsShownOnWhite) {
  QImage image(2, 1, QImage::Format_ARGB32);
  image.setPixel(0, 0, qRgba(255, 0, 0, 0));  // invisible red
  image.setPixel(1, 0, qRgba(0, 0, 0, 128));  // half-covering black
  const QImage thumbnail = MakeThumbnail(Save(image, "alpha.png"));
  ASSERT_EQ(thumbnail.size(), QSize(256, 128));
  EXPECT_FALSE(thumbnail.hasAlphaChannel());
  EXPECT_EQ(thumbnail.pixel(10, 10), qRgb(255, 255, 255)) << Rgb(thumbnail.pixel(10, 10));
  EXPECT_TRUE(Near(thumbnail.pixel(200, 10), qRgb(127, 127, 127), 1)) << Rgb(thumbnail.pixel(200, 10));
}

TEST_F(Thumbnail, ShowsTheFileAsStoredWhateverItsOrientationTag) {
  const QString file = CopyOf(Camera("Canon_40D.jpg"));  // 100 x 68
  TExifBlock block;
  ASSERT_TRUE(block.Open(file));
  ASSERT_TRUE(block.SetTag("Exif.Image.Orientation", "6"));  // "turn right to view"
  ASSERT_TRUE(block.Save());
  // The 100 x 68 file gives 68 x 256 / 100 = 174.08, so a landscape 256 x 174 thumbnail; the
  // orientation tag is not applied.
  EXPECT_EQ(MakeThumbnail(file).size(), QSize(256, 174));
}

// A text file under a JPEG name, an empty file, a folder and an empty path all give a null image.
TEST_F(Thumbnail, NullForMissingAndNonImageFiles) {
  QFile text(Path("notes.jpg"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("not a picture at all");
  text.close();
  // The temporary QFile is closed at once, leaving an empty file.
  QFile(Path("empty.png")).open(QIODevice::WriteOnly);
  for (const QString& path : {Path("absent.jpg"), Path("notes.jpg"), Path("empty.png"), dir.path(), QString()})
    EXPECT_TRUE(MakeThumbnail(path).isNull()) << path.toStdString();
}

// ThumbnailToJpeg encodes at quality 100, which EstimateJpegQuality must recover from the stream.
// Decoding the blob again must differ from the thumbnail by under 2 levels per channel on average.
TEST_F(Thumbnail, StoredAsJpegOfQuality100AndReadBack) {
  const QImage thumbnail = MakeThumbnail(Camera("Canon_PowerShot_S40.jpg"));
  ASSERT_EQ(thumbnail.size(), QSize(256, 192));
  QByteArray blob = ThumbnailToJpeg(thumbnail);
  ASSERT_TRUE(blob.startsWith("\xFF\xD8"));
  QBuffer buffer(&blob);
  ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
  EXPECT_EQ(EstimateJpegQuality(buffer), 100);

  const QImage back = ThumbnailFromBlob(blob).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(back.size(), thumbnail.size());
  double difference = 0;
  for (int y = 0; y < back.height(); ++y)
    for (int x = 0; x < back.width(); ++x) {
      const QRgb a = back.pixel(x, y), b = thumbnail.pixel(x, y);
      difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
    }
  // Mean absolute difference over the three channels of every pixel.
  EXPECT_LT(difference / (3.0 * back.width() * back.height()), 2.0);

  // A null image gives an empty blob, and an empty or unrecognised blob gives a null image.
  EXPECT_TRUE(ThumbnailToJpeg(QImage()).isEmpty());
  EXPECT_TRUE(ThumbnailFromBlob(QByteArray()).isNull());
  EXPECT_TRUE(ThumbnailFromBlob(QByteArray("neither JPEG nor bitmap")).isNull());
}

// Blobs may also hold bitmaps, true-colour or palette, with or without the file header. Every form
// must decode to the same pixels.
TEST(ThumbnailBlob, ReadsDeviceIndependentBitmapsOfOlderArchives) {
  QImage colours(7, 5, QImage::Format_RGB32);
  // A distinct colour for each pixel, so any row or column mix-up shows.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) colours.setPixel(x, y, qRgb(x * 36, y * 60, 255 - x * 20));
  QImage palette(7, 5, QImage::Format_Indexed8);
  palette.setColorTable({qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(9, 9, 9)});
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) palette.setPixel(x, y, (x + 2 * y) % 4);

  for (const QImage& image : {colours, palette}) {
    QByteArray bmp;
    QBuffer buffer(&bmp);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(image.save(&buffer, "BMP"));
    // Both sides are compared as RGB32, so only the colours matter, not the storage format.
    const QImage expected = image.convertToFormat(QImage::Format_RGB32);
    // As a bitmap file, and bare (without the 14-byte file header) as a bitmap in memory is kept.
    for (const QByteArray& blob : {bmp, bmp.mid(14)}) {
      SCOPED_TRACE(blob.startsWith("BM") ? "file" : "bare");
      const QImage read = ThumbnailFromBlob(blob);
      ASSERT_FALSE(read.isNull());
      EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), expected);
    }
  }
}

// --- JPEG quality -------------------------------------------------------------------------------

using FotoImageJpegQuality = ImageFiles;

// A JPEG written at a known quality must read back as exactly that number; a PNG and a missing
// file give 0.
TEST_F(FotoImageJpegQuality, ReadsTheQualityAJpegWasWrittenWith) {
  const QImage image = Quarters(64, 48);
  for (int quality : {10, 35, 50, 75, 90, 95, 100}) {
    const QString file = Save(image, QStringLiteral("q%1.jpg").arg(quality), quality);
    EXPECT_EQ(EstimateJpegQuality(file), quality);
  }
  EXPECT_EQ(EstimateJpegQuality(Save(image, "not.png")), 0);
  EXPECT_EQ(EstimateJpegQuality(Path("absent.jpg")), 0);
}

// --- transforms ---------------------------------------------------------------------------------

using Transform = ImageFiles;

// Letters stand for six distinct colours, rows top to bottom.
QImage Grid(const QStringList& rows) {
  // Width is the first row's length and height the row count; every row must be as long as the
  // first.
  QImage image(int(rows[0].size()), int(rows.size()), QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      // A is 0, B is 1 and so on; the formula gives each letter a different colour, e.g. C (2) is
      // (80, 170, 20).
      const int n = rows[y][x].unicode() - 'A';
      image.setPixel(x, y, qRgb(40 * n, 250 - 40 * n, n % 2 ? 200 : 20));
    }
  return image;
}

// Turns are clockwise: on the grid ABC over DEF, itRotate90 brings D to the top left, giving DA,
// EB, FC. A crop rectangle reaching past the image is clipped, so (2,1) with size 5 x 5 leaves
// only F.
TEST_F(Transform, MovesEveryPixelWhereTheCodeSays) {
  struct Case {
    int code;
    QRect crop;
    QStringList expected;
  };
  const Case cases[] = {
      {itRotate90, {}, {"DA", "EB", "FC"}},   {itRotate180, {}, {"FED", "CBA"}},
      {itRotate270, {}, {"CF", "BE", "AD"}},  {itFlipVertical, {}, {"DEF", "ABC"}},
      {itFlipHorizontal, {}, {"CBA", "FED"}}, {itCrop, {1, 0, 2, 2}, {"BC", "EF"}},
      {itCrop, {2, 1, 5, 5}, {"F"}},  // clipped to the image
      {itNone, {}, {"ABC", "DEF"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // The file is written anew for each case, because every transform overwrites it in place.
    const QString file = Save(Grid({"ABC", "DEF"}), "grid.png");
    ASSERT_TRUE(TransformImageFile(file, c.code, c.crop));
    EXPECT_EQ(Read(file).convertToFormat(QImage::Format_RGB32), Grid(c.expected));
  }
}

TEST_F(Transform, BrightnessAndContrastChangeColourChannelsOnly) {
  // brightness: +-3% of full scale, i.e. 8 levels; contrast: x1.1 or /1.1 around mid-grey.
  struct Case {
    int code;
    QRgb expected;
  };
  // Worked values for the pixel (4, 101, 250, 77). Brightness up adds 8 and caps blue's 258 at
  // 255. Contrast up maps green to 128 + (101 - 128) x 1.1 = 98.3, so 98. Contrast down maps red
  // to 128 - 124 / 1.1 = 15.3, so 15. Alpha stays 77 in every case.
  const Case cases[] = {
      {itBrightnessUp, qRgba(12, 109, 255, 77)},
      {itBrightnessDown, qRgba(0, 93, 242, 77)},
      {itContrastUp, qRgba(0, 98, 255, 77)},
      {itContrastDown, qRgba(15, 103, 239, 77)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    QImage image(1, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(4, 101, 250, 77));
    const QString file = Save(image, "tone.png");
    ASSERT_TRUE(TransformImageFile(file, c.code));
    const QRgb p = Read(file).convertToFormat(QImage::Format_ARGB32).pixel(0, 0);
    EXPECT_EQ(p, c.expected) << Rgb(p);
  }
}

// A 16-bit grey PNG is brightened in 16 bits: 30000 plus 3% of 65535 (1966.05, so 1966) gives
// 31966, and the format stays Grayscale16.
TEST_F(Transform, SixteenBitImageStaysSixteenBit) {
  QImage image(1, 1, QImage::Format_Grayscale16);
  *reinterpret_cast<quint16*>(image.scanLine(0)) = 30000;
  const QString file = Save(image, "deep.png");
  ASSERT_TRUE(TransformImageFile(file, itBrightnessUp));
  const QImage back = Read(file);
  ASSERT_EQ(back.format(), QImage::Format_Grayscale16);
  EXPECT_EQ(*reinterpret_cast<const quint16*>(back.constScanLine(0)), 31966);  // + 3% of 65535
}

// Each case names which source quarter's colour must end up in each corner. Corners are sampled a
// few pixels in from each edge, and a tolerance of 40 absorbs JPEG error near the quarter borders.
TEST_F(Transform, CornersOfAJpegGoWhereTheCodeSays) {
  struct Case {
    int code;
    QRgb topLeft, topRight, bottomLeft, bottomRight;
  };
  const Case cases[] = {
      {itRotate90, kBottomLeft, kTopLeft, kBottomRight, kTopRight},
      {itRotate180, kBottomRight, kBottomLeft, kTopRight, kTopLeft},
      {itRotate270, kTopRight, kBottomRight, kTopLeft, kBottomLeft},
      {itFlipVertical, kBottomLeft, kBottomRight, kTopLeft, kTopRight},
      {itFlipHorizontal, kTopRight, kTopLeft, kBottomRight, kBottomLeft},
  };
  // 64 x 48 is whole 16-pixel blocks (lossless where jpegtran is present); 70 x 45 is not.
  for (const QSize size : {QSize(64, 48), QSize(70, 45)}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(QStringLiteral("%1x%2 code %3").arg(size.width()).arg(size.height()).arg(c.code).toStdString());
      const QString file = Save(Quarters(size.width(), size.height()), "corners.jpg", 90);
      ASSERT_TRUE(TransformImageFile(file, c.code));
      const QImage out = Read(file);
      // Quarter turns swap width and height; the half turn and the flips keep the size.
      const bool turned = c.code == itRotate90 || c.code == itRotate270;
      ASSERT_EQ(out.size(), turned ? size.transposed() : size);
      const int r = out.width() - 4, b = out.height() - 4;
      EXPECT_TRUE(Near(out.pixel(3, 3), c.topLeft, 40)) << Rgb(out.pixel(3, 3));
      EXPECT_TRUE(Near(out.pixel(r, 3), c.topRight, 40)) << Rgb(out.pixel(r, 3));
      EXPECT_TRUE(Near(out.pixel(3, b), c.bottomLeft, 40)) << Rgb(out.pixel(3, b));
      EXPECT_TRUE(Near(out.pixel(r, b), c.bottomRight, 40)) << Rgb(out.pixel(r, b));
    }
  }
}

// Four quarter turns of a whole-block JPEG must give back the decoded pixels exactly, and random
// noise makes any re-encoding show. Skipped when jpegtran cannot be found.
TEST_F(Transform, QuarterTurnsOfAWholeBlockJpegLoseNothing) {
  if (QStandardPaths::findExecutable("jpegtran").isEmpty()) GTEST_SKIP() << "jpegtran is not installed";
  QImage noise(64, 48, QImage::Format_RGB32);
  // A fixed seed keeps the noise the same on every run.
  QRandomGenerator random(7);
  for (int y = 0; y < noise.height(); ++y)
    for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, random.generate() | 0xFF000000u);
  const QString file = Save(noise, "noise.jpg", 75);
  const QImage before = Read(file);
  for (int turn = 0; turn < 4; ++turn) ASSERT_TRUE(TransformImageFile(file, itRotate90));
  EXPECT_EQ(Read(file), before);
}

// A brightness change re-encodes the JPEG, which must still estimate as quality 80.
TEST_F(Transform, JpegKeepsItsQuality) {
  const QString file = Save(Quarters(70, 45), "q80.jpg", 80);
  ASSERT_TRUE(TransformImageFile(file, itBrightnessUp));
  EXPECT_EQ(EstimateJpegQuality(file), 80);
}

// Metadata facts compared before and after a transform; an empty tag text is treated as an absent
// tag.
struct TFacts {
  QString make, model, taken, orientation, pixelX, pixelY;
  bool hasThumbnail;
  QSize thumbnail;  // empty when it does not decode
};

TFacts FactsOf(const QString& file) {
  TExifBlock block;
  EXPECT_TRUE(block.Open(file)) << file.toStdString();
  // A thumbnail that fails to decode gives a null image, whose size is empty.
  const QImage thumbnail = QImage::fromData(block.Thumbnail());
  return {block.Tag("Exif.Image.Make"),
          block.Tag("Exif.Image.Model"),
          block.Tag("Exif.Photo.DateTimeOriginal"),
          block.Tag("Exif.Image.Orientation"),
          block.Tag("Exif.Photo.PixelXDimension"),
          block.Tag("Exif.Photo.PixelYDimension"),
          block.HasThumbnail(),
          thumbnail.size()};
}

// The metadata after a transform: kept, except what the new pixels changed.
void ExpectMetadataFollows(const TFacts& before, const QString& file, int code) {
  // Maker, model and date stay. After a turn, orientation becomes 1. After a turn or crop, the
  // pixel dimension tags follow the new size. Tags that were absent before must stay absent.
  const TFacts after = FactsOf(file);
  // The real stored size read from the file, which the dimension tags must match.
  const QSize size = QImageReader(file).size();
  EXPECT_EQ(after.make, before.make);
  EXPECT_EQ(after.model, before.model);
  EXPECT_EQ(after.taken, before.taken);
  const bool rotated = code == itRotate90 || code == itRotate180 || code == itRotate270;
  if (rotated && !before.orientation.isEmpty())
    EXPECT_EQ(after.orientation, "1");
  else
    EXPECT_EQ(after.orientation, before.orientation);
  if ((rotated || code == itCrop) && !before.pixelX.isEmpty()) {
    EXPECT_EQ(after.pixelX, QString::number(size.width()));
    EXPECT_EQ(after.pixelY, QString::number(size.height()));
  } else {
    EXPECT_EQ(after.pixelX, before.pixelX);
    EXPECT_EQ(after.pixelY, before.pixelY);
  }
  EXPECT_EQ(after.hasThumbnail, before.hasThumbnail);
  if (after.hasThumbnail) {  // made anew: a JPEG of the picture's shape
    ASSERT_FALSE(after.thumbnail.isEmpty());
    EXPECT_EQ(after.thumbnail.width() >= after.thumbnail.height(), size.width() >= size.height());
  }
}

TEST_F(Transform, CameraFilesKeepTheirExifThroughEveryCode) {
  // Every code on two cameras' files; every camera's file through one turn (their EXIF blocks differ
  // far more than the codes' handling of them).
  const QStringList files = CameraFiles();
  // At least ten sample files are required, so a missing test-data folder fails instead of
  // checking nothing.
  ASSERT_GE(files.size(), 10);
  int everyCode = 0;
  for (const QString& source : files) {
    const TFacts before = FactsOf(source);
    // Files without a maker tag are skipped, since the metadata checks compare against it.
    if (before.make.isEmpty()) continue;
    // The first two files with a maker tag get every code; the rest get only itRotate90.
    const bool allCodes = everyCode < 2;
    everyCode += allCodes;
    // The loop assumes the codes are consecutive integers from itCrop to itFlipHorizontal.
    for (int code = itCrop; code <= itFlipHorizontal; ++code) {
      if (!allCodes && code != itRotate90) continue;
      SCOPED_TRACE(QStringLiteral("%1 code %2").arg(QFileInfo(source).fileName()).arg(code).toStdString());
      const QString file = CopyOf(source, "camera.jpg");
      // Every code gets the same 40 x 30 rectangle at (10, 10); for itCrop the result must be
      // exactly that size.
      ASSERT_TRUE(TransformImageFile(file, code, QRect(10, 10, 40, 30)));
      if (code == itCrop) {
        EXPECT_EQ(QImageReader(file).size(), QSize(40, 30));
      }
      ExpectMetadataFollows(before, file, code);
    }
  }
  EXPECT_EQ(everyCode, 2);
}

// After a quarter turn of either size, orientation reads 1 and the dimension tags swap. The
// rebuilt thumbnail must be portrait, and the maker tag must survive.
TEST_F(Transform, TurnedJpegOfEitherPathGetsOrientationOneAndNewDimensions) {
  // Whole blocks go through jpegtran (where present), odd sizes through decoding; the camera's
  // EXIF (with orientation "turn right" and a thumbnail) rides on both.
  for (const QSize size : {QSize(64, 48), QSize(70, 45)}) {
    SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
    const QString file = Save(Quarters(size.width(), size.height()), "turned.jpg", 90);
    // Copying the camera file's block gives the fresh file a maker tag and a thumbnail it would
    // otherwise lack.
    ASSERT_TRUE(TExifBlock::Copy(Camera("Canon_40D.jpg"), file));
    TExifBlock block;
    ASSERT_TRUE(block.Open(file));
    ASSERT_TRUE(block.SetTag("Exif.Image.Orientation", "6"));
    ASSERT_TRUE(block.Save());
    const TFacts before = FactsOf(file);
    // A decodable thumbnail is required before the turn, or the portrait check afterwards would
    // prove nothing.
    ASSERT_FALSE(before.thumbnail.isEmpty());
    ASSERT_TRUE(TransformImageFile(file, itRotate90));
    const TFacts after = FactsOf(file);
    EXPECT_EQ(after.orientation, "1");
    EXPECT_EQ(after.pixelX, QString::number(size.height()));
    EXPECT_EQ(after.pixelY, QString::number(size.width()));
    EXPECT_LT(after.thumbnail.width(), after.thumbnail.height());
    EXPECT_EQ(after.make, "Canon");
  }
}

// EXIF written into a PNG and a TIFF must survive a quarter turn, which also turns 30 x 20 into 20
// x 30.
TEST_F(Transform, PngAndTiffKeepTheirExif) {
  for (const char* name : {"edited.png", "scan.tif"}) {
    SCOPED_TRACE(name);
    const QString file = Save(Quarters(30, 20), name);
    TExifBlock block;
    ASSERT_TRUE(block.Open(file));
    ASSERT_TRUE(block.SetTag("Exif.Image.Make", "Scanmaker"));
    ASSERT_TRUE(block.SetTag("Exif.Photo.DateTimeOriginal", "2009:07:01 10:11:12"));
    ASSERT_TRUE(block.Save());
    ASSERT_TRUE(TransformImageFile(file, itRotate90));
    EXPECT_EQ(Read(file).size(), QSize(20, 30));
    const TFacts after = FactsOf(file);
    EXPECT_EQ(after.make, "Scanmaker");
    EXPECT_EQ(after.taken, "2009:07:01 10:11:12");
  }
}

// Every failing case must answer false, leave the file's bytes as they were, and leave only that
// one file in the folder.
TEST_F(Transform, FailureLeavesTheFileAsItWas) {
  struct Case {
    const char* why;
    QString source;  // empty: a text file
    int code;
    QRect crop;
    bool readOnly;
  };
  const QString camera = Camera("Canon_40D.jpg");
  const Case cases[] = {
      {"not an image", {}, itRotate90, {}, false},
      {"crop outside the image", camera, itCrop, {500, 500, 10, 10}, false},
      {"no crop area", camera, itCrop, {}, false},
      {"unknown code", camera, 11, {}, false},
      {"negative code", camera, -1, {}, false},
      {"read-only file", camera, itRotate90, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    QString file = Path("victim.jpg");
    // Gives back owner write permission first, since the previous case may have left the file
    // read-only.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(file);
    if (c.source.isEmpty()) {
      QFile text(file);
      ASSERT_TRUE(text.open(QIODevice::WriteOnly));
      text.write("plain text, not a picture\n");
    } else {
      file = CopyOf(c.source, "victim.jpg");
    }
    if (c.readOnly) QFile::setPermissions(file, QFile::ReadOwner);
    // Bytes are captured after any permission change, so the comparison covers content only.
    const QByteArray before = Bytes(file);
    EXPECT_FALSE(TransformImageFile(file, c.code, c.crop));
    EXPECT_EQ(Bytes(file), before);
    EXPECT_EQ(Entries(), QStringList{"victim.jpg"});  // no temporary file left behind
  }
  // A path that does not exist fails as well.
  EXPECT_FALSE(TransformImageFile(Path("absent.jpg"), itRotate90));
}

// Transforming through a symbolic link rewrites the target file. The link stays a link, and the
// target keeps its mode: owner read-write, read for group and others.
TEST_F(Transform, ThroughALinkChangesTheFileAndKeepsLinkAndPermissions) {
  const QString file = Save(Grid({"AB"}), "real.png");
  const auto mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
  ASSERT_TRUE(QFile::setPermissions(file, mode));
  ASSERT_TRUE(QFile::link(file, Path("link.png")));
  ASSERT_TRUE(TransformImageFile(Path("link.png"), itFlipHorizontal));
  EXPECT_TRUE(QFileInfo(Path("link.png")).isSymLink());
  EXPECT_EQ(Read(file).convertToFormat(QImage::Format_RGB32), Grid({"BA"}));
  const auto modeBits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup |
                        QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
  // Masked to the nine mode bits, because QFile::permissions also reports user bits that depend on
  // who runs the test.
  EXPECT_EQ(QFile::permissions(file) & modeBits, mode);
}

// --- the metadata block -------------------------------------------------------------------------

using FotoImageExifBlock = ImageFiles;

// Opens a copy and checks raw and interpreted exposure text. It then expects a non-numeric value
// for a numeric tag and unknown keys to be rejected. Finally it writes EXIF, IPTC and XMP tags,
// removes one, saves, and reads everything back through a new block.
TEST_F(FotoImageExifBlock, ReadsEveryTagAndWritesOne) {
  const QString file = CopyOf(Camera("Canon_40D.jpg"));
  TExifBlock block;
  ASSERT_TRUE(block.Open(file));
  const QMap<QString, QString> tags = block.ExifTags();
  EXPECT_EQ(tags.value("Exif.Image.Make"), "Canon");
  EXPECT_EQ(tags.value("Exif.Image.Model"), "Canon EOS 40D");
  EXPECT_EQ(tags.value("Exif.Photo.DateTimeOriginal"), "2008:05:30 15:56:01");
  EXPECT_EQ(tags.value("Exif.Photo.ExposureTime"), "1/160");
  EXPECT_EQ(block.ExifTags(TExifBlock::Text::Interpreted).value("Exif.Photo.ExposureTime"), "1/160 s");

  EXPECT_FALSE(block.SetTag("Exif.Image.Orientation", "upright"));  // not a number
  EXPECT_FALSE(block.SetTag("Exif.Nowhere.Nothing", "1"));
  EXPECT_FALSE(block.SetTag("Camera.Make", "1"));
  EXPECT_TRUE(block.SetTag("Exif.Image.Artist", "Anna Vos"));
  EXPECT_TRUE(block.SetTag("Iptc.Application2.City", "Zwolle"));
  EXPECT_TRUE(block.SetTag("Xmp.dc.title", "Iguana"));
  EXPECT_TRUE(block.RemoveTag("Exif.Image.Model"));
  ASSERT_TRUE(block.Save());

  TExifBlock again;
  ASSERT_TRUE(again.Open(file));
  // The rejected non-numeric write did not replace the orientation, which still reads 1.
  EXPECT_EQ(again.Tag("Exif.Image.Orientation"), "1");
  EXPECT_EQ(again.Tag("Exif.Image.Artist"), "Anna Vos");
  EXPECT_EQ(again.Tag("Iptc.Application2.City"), "Zwolle");
  // XMP text values come back with their language qualifier in front.
  EXPECT_EQ(again.Tag("Xmp.dc.title"), "lang=\"x-default\" Iguana");
  EXPECT_FALSE(again.HasTag("Exif.Image.Model"));
  EXPECT_EQ(Read(file), Read(Camera("Canon_40D.jpg")));  // the pixels are not touched
}

// Copy replaces the target's whole block with the source's. A tag set earlier on the target takes
// the source's value and the thumbnail matches, while the target's pixels and size stay.
TEST_F(FotoImageExifBlock, CopiesTheWholeBlockIntoAnotherFile) {
  const QString target = Save(Quarters(30, 20), "target.jpg");
  TExifBlock own;
  ASSERT_TRUE(own.Open(target));
  ASSERT_TRUE(own.SetTag("Exif.Image.Software", "other"));
  ASSERT_TRUE(own.Save());

  ASSERT_TRUE(TExifBlock::Copy(Camera("Canon_40D.jpg"), target));
  TExifBlock copied;
  ASSERT_TRUE(copied.Open(target));
  TExifBlock source;
  ASSERT_TRUE(source.Open(Camera("Canon_40D.jpg")));
  EXPECT_EQ(copied.Tag("Exif.Image.Model"), "Canon EOS 40D");
  EXPECT_EQ(copied.Tag("Exif.Image.Software"), source.Tag("Exif.Image.Software"));
  EXPECT_EQ(copied.Thumbnail(), source.Thumbnail());
  EXPECT_EQ(Read(target).size(), QSize(30, 20));
}

// With a log session in the temp folder, each failing call answers false. The log must then
// mention Open and SaveTo and contain an error line.
TEST_F(FotoImageExifBlock, FailuresAreLoggedAndAnswerFalse) {
  TLogSession log(TLog::Mode::Appending, dir.path());
  TExifBlock block;
  EXPECT_FALSE(block.Open(Path("absent.jpg")));
  // A failed Open leaves the block closed, so Save has nothing to write and answers false.
  EXPECT_FALSE(block.IsOpen());
  EXPECT_FALSE(block.Save());
  EXPECT_FALSE(TExifBlock::Copy(Camera("Canon_40D.jpg"), Path("absent.jpg")));
  const QString text = TLog::Instance().Lines().join('\n');
  EXPECT_TRUE(text.contains("TExifBlock.Open")) << text.toStdString();
  EXPECT_TRUE(text.contains("TExifBlock.SaveTo")) << text.toStdString();
  EXPECT_TRUE(text.contains("Error: ")) << text.toStdString();
}

}  // namespace
