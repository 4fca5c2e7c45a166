// Thumbnails of JPEGs decoded at a reduced DCT scale, against the whole-image decode they replace.

#include "imaging/foto_image.h"

#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

namespace {

const QString kCameraFolder = QStringLiteral(QUILLORA_TESTDATA "/camera-jpeg");

// The thumbnail as the whole-image path makes it: every pixel decoded by Qt, then sampled.
QImage WholeImageThumbnail(const QString& file) {
  QImageReader reader(file);
  reader.setDecideFormatFromContent(true);
  reader.setAutoTransform(false);
  const QImage image = reader.read();
  if (image.isNull()) return {};
  return image.scaled(ThumbnailSize(image.size()), Qt::IgnoreAspectRatio, Qt::FastTransformation)
      .convertToFormat(QImage::Format_RGB32);
}

// Mean absolute difference per colour channel of two images of one size.
double MeanDifference(const QImage& a, const QImage& b) {
  const QImage x = a.convertToFormat(QImage::Format_RGB32);
  const QImage y = b.convertToFormat(QImage::Format_RGB32);
  double sum = 0;
  for (int row = 0; row < x.height(); ++row)
    for (int column = 0; column < x.width(); ++column) {
      const QRgb p = x.pixel(column, row), q = y.pixel(column, row);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
    }
  return sum / (3.0 * x.width() * x.height());
}

// Four flat quarters in different colours: a picture turned, mirrored or shifted by the reduced
// decode would differ from the whole-image thumbnail almost everywhere.
QImage Quarters(int width, int height, QImage::Format format = QImage::Format_RGB32) {
  QImage image(width, height, format);
  QPainter painter(&image);
  const int w = width / 2, h = height / 2;
  painter.fillRect(0, 0, w, h, QColor(220, 30, 30));
  painter.fillRect(w, 0, width - w, h, QColor(30, 200, 30));
  painter.fillRect(0, h, w, height - h, QColor(30, 30, 220));
  painter.fillRect(w, h, width - w, height - h, QColor(230, 230, 40));
  return image;
}

// The number of colour components in a baseline JPEG's frame header; 0 without one.
int JpegComponents(const QByteArray& jpeg) {
  const qsizetype frame = jpeg.indexOf("\xFF\xC0");
  return frame < 0 || frame + 9 >= jpeg.size() ? 0 : uchar(jpeg[frame + 9]);
}

class JpegThumbnail : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }

  QString Path(const QString& name) const { return dir.filePath(name); }

  QString Save(const QImage& image, const QString& name, const char* format = "jpeg") {
    const QString path = Path(name);
    QImageWriter writer(path, format);
    writer.setQuality(95);
    EXPECT_TRUE(writer.write(image)) << name.toStdString() << ": " << writer.errorString().toStdString();
    return path;
  }

  QString Write(const QString& name, const QByteArray& bytes) {
    QFile file(Path(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
  }

  static QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir dir;
};

// Each size lands on a different DCT scale (the smallest that keeps 256 pixels on the longer side).
TEST_F(JpegThumbnail, SizeFollowsTheRuleAtEveryScale) {
  struct Case {
    QSize image;
    QSize thumbnail;
  };
  const Case cases[] = {
      {{4000, 3000}, {256, 192}},  // landscape, 1/8
      {{3000, 4000}, {192, 256}},  // portrait, 1/8
      {{1920, 1080}, {256, 144}},  // 1/4
      {{1000, 600}, {256, 154}},   // 3/8
      {{292, 127}, {256, 111}},    // 7/8 gives 256 x 112 when rounded from the decoded 256 x 112
      {{100, 68}, {256, 174}},     // smaller than a thumbnail: decoded whole and scaled up
      {{1, 1000}, {1, 256}},       // one pixel wide, 3/8
      {{1000, 1}, {256, 1}},
  };
  for (const Case& c : cases) {
    const QString name = QStringLiteral("%1x%2.jpg").arg(c.image.width()).arg(c.image.height());
    SCOPED_TRACE(name.toStdString());
    const QString file = Save(Quarters(c.image.width(), c.image.height()), name);
    QString problem = QStringLiteral("not cleared");
    const QImage thumbnail = MakeThumbnail(file, &problem);
    ASSERT_EQ(thumbnail.size(), c.thumbnail);
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    EXPECT_EQ(thumbnail.format(), QImage::Format_RGB32);
    // Block averages differ from sampled pixels only along the quarters' edges.
    EXPECT_LT(MeanDifference(thumbnail, WholeImageThumbnail(file)), 4.0);
  }
}

// A real camera's files (4:2:0, 4:2:2 and 4:4:4, with EXIF): same size as the whole-image path
// and close pixels; files smaller than a thumbnail are decoded at full size and give exactly the
// same pixels.
TEST_F(JpegThumbnail, CameraFilesMatchTheWholeImagePath) {
  int compared = 0;
  for (const QFileInfo& info : QDir(kCameraFolder).entryInfoList({"*.jpg"}, QDir::Files, QDir::Name)) {
    if (info.fileName() == QLatin1String("corrupted.jpg")) continue;
    SCOPED_TRACE(info.fileName().toStdString());
    const QString file = info.absoluteFilePath();
    const QImage whole = WholeImageThumbnail(file);
    QString problem;
    const QImage thumbnail = MakeThumbnail(file, &problem);
    ASSERT_FALSE(whole.isNull());
    ASSERT_EQ(thumbnail.size(), whole.size());
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    const QSize size = QImageReader(file).size();
    if (std::max(size.width(), size.height()) < kThumbnailSide)
      EXPECT_EQ(thumbnail, whole);  // colour space (some carry an ICC profile) included
    else
      EXPECT_LT(MeanDifference(thumbnail, whole), 10.0);  // fine texture: block averages vs single pixels
    EXPECT_EQ(thumbnail.colorSpace(), whole.colorSpace());
    ++compared;
  }
  EXPECT_GE(compared, 20);
}

// What the decoder gives of a damaged JPEG is kept, as before, and the damage is reported.
TEST_F(JpegThumbnail, DamagedJpegKeepsWhatCanBeDecodedAndSaysSo) {
  const QByteArray whole = Bytes(Save(Quarters(1600, 1200), "whole.jpg"));
  const QString files[] = {Write("cut.jpg", whole.left(whole.size() * 6 / 10)), kCameraFolder + "/corrupted.jpg"};
  for (const QString& file : files) {
    SCOPED_TRACE(file.toStdString());
    QString problem;
    const QImage thumbnail = MakeThumbnail(file, &problem);
    ASSERT_EQ(thumbnail.size(), QSize(256, 192));
    EXPECT_EQ(thumbnail, WholeImageThumbnail(file));
    EXPECT_FALSE(problem.isEmpty());
  }
}

TEST_F(JpegThumbnail, UnreadableFilesGiveNoThumbnailAndAReason) {
  const QByteArray jpeg = Bytes(Save(Quarters(640, 480), "sound.jpg"));
  const qsizetype scan = jpeg.indexOf("\xFF\xDA");
  ASSERT_GT(scan, 0);
  const QString files[] = {
      Path("absent.jpg"),
      Write("empty.jpg", {}),
      Write("text.jpg", "not a picture at all"),
      Write("marker-then-noise.jpg", QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(3000, '\x5A')),
      Write("cut-in-the-header.jpg", jpeg.left(30)),
      Write("no-scan.jpg", jpeg.left(scan)),  // tables and frame, no picture data
      dir.path(),
  };
  for (const QString& file : files) {
    SCOPED_TRACE(file.toStdString());
    QString problem;
    EXPECT_TRUE(MakeThumbnail(file, &problem).isNull());
    EXPECT_FALSE(problem.isEmpty());
  }
}

// The content decides the path, not the name; JPEGs that turbojpeg does not decode to RGB (CMYK)
// and greyscale ones come out like the rest.
TEST_F(JpegThumbnail, AnyJpegOrOtherImageByContent) {
  const QString grey = Save(Quarters(800, 600).convertToFormat(QImage::Format_Grayscale8), "grey.jpg");
  ASSERT_EQ(JpegComponents(Bytes(grey)), 1);
  const QString cmykSource = Save(Quarters(800, 600), "rgb.jpg");
  const QString cmyk = Path("cmyk.jpg");
  QProcess convert;
  convert.start(QStringLiteral("convert"), {cmykSource, "-colorspace", "CMYK", cmyk});
  ASSERT_TRUE(convert.waitForFinished(60000) && convert.exitCode() == 0) << "ImageMagick's convert is needed";
  ASSERT_EQ(JpegComponents(Bytes(cmyk)), 4);

  const QString files[] = {
      Save(Quarters(800, 600), "jpeg-named.png"),
      Save(Quarters(800, 600), "png-named.jpg", "png"),
      grey,
      cmyk,
  };
  for (const QString& file : files) {
    SCOPED_TRACE(file.toStdString());
    QString problem;
    const QImage thumbnail = MakeThumbnail(file, &problem);
    ASSERT_EQ(thumbnail.size(), QSize(256, 192));
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    EXPECT_LT(MeanDifference(thumbnail, WholeImageThumbnail(file)), 4.0);
  }
}

// Worker threads make thumbnails side by side; each must get the same one as alone.
TEST_F(JpegThumbnail, SameFromManyThreadsAsFromOne) {
  QStringList files;
  for (int i = 0; i < 8; ++i)
    files << Save(Quarters(900 + 37 * i, 700 - 23 * i), QStringLiteral("picture%1.jpg").arg(i));
  std::vector<QImage> alone;
  for (const QString& file : files) alone.push_back(MakeThumbnail(file));

  std::vector<std::vector<QImage>> results(4);
  std::vector<std::thread> threads;
  for (auto& result : results)
    threads.emplace_back([&files, &result] {
      for (int round = 0; round < 5; ++round)
        for (const QString& file : files) result.push_back(MakeThumbnail(file));
    });
  for (std::thread& thread : threads) thread.join();
  for (const auto& result : results) {
    ASSERT_EQ(result.size(), alone.size() * 5);
    for (size_t i = 0; i < result.size(); ++i) EXPECT_EQ(result[i], alone[i % alone.size()]) << i;
  }
}

}  // namespace
