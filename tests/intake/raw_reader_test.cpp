// Developing camera RAW files with LibRaw: real DNG files written by the test, developed into
// upright pictures with the camera's shooting data; files that are no RAW file fail cleanly.

#include "imaging/raw_reader.h"

#include "raw_dng_support.h"
#include "temp_folder_test_base.h"

#include "common/vx_utils.h"
#include "store/raw_settings.h"

#include <QRandomGenerator>

#include <thread>
#include <vector>

namespace {

class RawReaderTest : public TempFolderTest {
 protected:
  // Writes the DNG straight into the temp folder without creating subfolders, so names must be
  // plain file names.
  QString Dng(const QString& name, const TTestDng& dng = {}) {
    const QString path = Path(name);
    EXPECT_TRUE(dng.Write(path));
    return path;
  }

  // Mean of one channel over a column (vertical == false) or a row of the picture.
  static double MeanOf(const QImage& image, int channel, int index, bool row) {
    // Channel 0 is red, 1 is green and any other value is blue. index picks the row or column, and
    // every pixel along it is averaged.
    double sum = 0;
    const int n = row ? image.width() : image.height();
    for (int i = 0; i < n; ++i) {
      const QRgb pixel = row ? image.pixel(i, index) : image.pixel(index, i);
      sum += channel == 0 ? qRed(pixel) : channel == 1 ? qGreen(pixel) : qBlue(pixel);
    }
    return sum / n;
  }
};

TEST_F(RawReaderTest, DevelopsAnUprightPictureWithTheCameraData) {
  // The scene's red grows to the right; a half turn moves that side to the left, a quarter turn
  // right to the bottom.
  enum Side { Right, Left, Bottom };
  // Each case gives the orientation written to the DNG, the expected upright size and the expected
  // flip value. Orientation 6 turns the 96 by 64 sensor into 64 by 96, with flip 6.
  const struct {
    int Orientation;
    int Width, Height, Flip;
    Side Red;
  } cases[] = {
      {1, 96, 64, 0, Right},
      {3, 96, 64, 3, Left},
      {6, 64, 96, 6, Bottom},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Orientation);
    TTestDng dng;
    dng.Orientation = c.Orientation;
    const QString file = Dng(QStringLiteral("o%1.dng").arg(c.Orientation), dng);

    // Two readers on the same file: one develops, the other only reads the camera data, so its
    // image stays null.
    TRawReader developer(file);
    ASSERT_TRUE(developer.Develop()) << developer.ErrorText().toStdString();
    TRawReader header(file);
    ASSERT_TRUE(header.ReadCameraData()) << header.ErrorText().toStdString();

    const QImage& image = developer.Image();
    ASSERT_EQ(image.format(), QImage::Format_RGB888);
    EXPECT_EQ(image.size(), QSize(c.Width, c.Height));
    EXPECT_TRUE(header.Image().isNull());
    for (const TRawExifData& exif : {developer.ExifData(), header.ExifData()}) {
      EXPECT_EQ(exif.Iso, "400");
      EXPECT_NEAR(exif.ExposureTime, 1.0 / 250, 1e-6);
      EXPECT_NEAR(exif.Aperture, 5.6, 1e-4);
      EXPECT_EQ(exif.FocalLength, "35 mm");  // 34.6 rounded
      EXPECT_EQ(exif.Make, "Quilltest");
      EXPECT_EQ(exif.Model, "QT-1 Mark II");
      EXPECT_EQ(exif.Width, c.Width);
      EXPECT_EQ(exif.Height, c.Height);
      EXPECT_EQ(exif.Flip, c.Flip);
      // The import reads the capture time back with the general date and time parsers.
      EXPECT_EQ(vx_utils::ParseDate(exif.Timestamp), dng.Taken.date()) << exif.Timestamp.toStdString();
      EXPECT_EQ(vx_utils::ParseTimeAfterDate(exif.Timestamp), dng.Taken.time());
    }

    // For red at the bottom, rows are compared. Otherwise columns are compared. Index 1 and size
    // minus 2 leave out the edge pixels.
    const bool rows = c.Red == Bottom;
    const double first = MeanOf(image, 0, 1, rows);
    const double last = MeanOf(image, 0, (rows ? image.height() : image.width()) - 2, rows);
    // The scene's red rises from 0.1 to 0.9 of white across the width. The mean on the red side
    // must exceed the other side by more than 40 levels.
    EXPECT_GT(c.Red == Left ? first - last : last - first, 40) << "the red side is not where the turn puts it";
  }
}

TEST_F(RawReaderTest, BrightnessIsUsedWhenAutomaticBrightnessIsOff) {
  const QString file = Dng(QStringLiteral("x.dng"));
  // Develops with automatic brightness off and a fixed brightness, then averages green along the
  // middle row.
  const auto meanGreen = [&](double brightness) {
    TRawSettings settings;
    settings.SetAutoBrightness(false);
    settings.SetBrightness(brightness);
    TRawReader reader(file);
    reader.SetParameters(settings.Parameters());
    EXPECT_TRUE(reader.Develop());
    return MeanOf(reader.Image(), 1, reader.Image().height() / 2, true);
  };
  // Brightness 1.5 must make green more than 30 levels brighter than 0.3.
  EXPECT_LT(meanGreen(0.3) + 30, meanGreen(1.5));
}

TEST_F(RawReaderTest, AFileThatIsNoRawFileFailsWithoutPictureOrData) {
  QByteArray noise(64 * 1024, '\0');
  // Fixed seed 7 fills all 64 KiB with the same noise each run.
  QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
  const QString good = Dng(QStringLiteral("good.dng"));
  const struct {
    const char* What;
    QString File;
  } cases[] = {
      {"random bytes named .nef", Make(QStringLiteral("noise.nef"), noise)},
      {"empty file", Make(QStringLiteral("empty.dng"), QByteArray())},
      {"a JPEG named .nef",
       Make(QStringLiteral("photo.nef"), Content(QStringLiteral(QUILLORA_TESTDATA "/camera-jpeg/Nikon_D70.jpg")))},
      {"missing file", Path(QStringLiteral("missing.nef"))},
      {"a folder", Path(QString())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    // A reader that developed a good file first must not keep its results.
    TRawReader reader(good);
    ASSERT_TRUE(reader.Develop());
    // The same reader is pointed at the bad file, so the test sees whether the results of the good
    // development are cleared.
    reader.SetFileName(c.File);
    EXPECT_FALSE(reader.Develop());
    EXPECT_FALSE(reader.Success());
    EXPECT_TRUE(reader.Image().isNull());
    EXPECT_EQ(reader.ExifData(), TRawExifData());
    EXPECT_FALSE(reader.ErrorText().isEmpty());
    // Reading only the camera data fails as well and leaves the data at its default.
    EXPECT_FALSE(reader.ReadCameraData());
    EXPECT_EQ(reader.ExifData(), TRawExifData());
  }
}

TEST_F(RawReaderTest, ReadersOnSeveralThreadsDevelopLikeOne) {
  const QString file = Dng(QStringLiteral("x.dng"));
  TRawReader single(file);
  ASSERT_TRUE(single.Develop());

  // Four readers are copied from one constructed for the file. Each thread develops only its own
  // reader, passed by reference.
  std::vector<TRawReader> readers(4, TRawReader(file));
  std::vector<std::thread> threads;
  for (TRawReader& reader : readers) threads.emplace_back([&reader] { reader.Develop(); });
  for (std::thread& thread : threads) thread.join();
  for (const TRawReader& reader : readers) {
    // Each threaded result must equal the development done alone, in pixels and in data.
    EXPECT_EQ(reader.Image(), single.Image());
    EXPECT_EQ(reader.ExifData(), single.ExifData());
  }
}

}  // namespace
