// "Export selection" on photos that came in through the import: the marked part of a picture written
// at the size, quality and format asked, the image text drawn, and "Add to copies" recording the file
// as a copy of the photo.

#include "export_support.h"

#include "catalogue/foto.h"
#include "export/export_selection.h"
#include "imaging/foto_image.h"
#include "store/fb_database.h"

#include <QFileInfo>
#include <QImageReader>

class ExportSelectionTest : public ExportArchiveTest {
 protected:
  // A picture with a sharp edge, so scaling and text show in its pixels.
  static QImage Picture(const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    for (int y = 0; y < size.height(); ++y)
      for (int x = size.width() / 2; x < size.width(); ++x) image.setPixel(x, y, qRgb(220, 200, 60));
    return image;
  }
  static TImageTextStyle WhiteText() {
    TImageTextStyle style;
    style.Font = QFont(QStringLiteral("DejaVu Sans"), 12);
    style.Color = Qt::white;
    return style;
  }
};

TEST_F(ExportSelectionTest, ThePictureIsWrittenAtTheSizeInTheFormatItsNameAsks) {
  const QImage picture = Picture({1200, 800});
  const struct {
    const char* Name;
    int Size;
    QSize Written;
    const char* Format;
  } cases[] = {
      {"smaller.jpg", 600, {600, 400}, "jpeg"},  {"own size.png", 1200, {1200, 800}, "png"},
      {"no extension", 300, {300, 200}, "jpeg"},  // becomes "no extension.jpg"
      {"scan.tif", 900, {900, 600}, "tiff"},     {"old.bmp", 120, {120, 80}, "bmp"},
  };
  for (const auto& c : cases) {
    TExportSelectionValues values;
    values.FileName = fOut + "/" + c.Name;
    values.Size = c.Size;
    QString error;
    ASSERT_TRUE(ExportSelection(picture, -1, values, WhiteText(), &error)) << c.Name << ": " << error.toStdString();
    QImageReader written(SelectionFileName(values.FileName));
    EXPECT_EQ(written.format(), QByteArray(c.Format)) << c.Name;
    EXPECT_EQ(written.size(), c.Written) << c.Name;
  }
  // The own size is no resample: the picture comes out as it went in.
  EXPECT_EQ(QImage(fOut + "/own size.png").convertToFormat(QImage::Format_RGB32), picture);
}

TEST_F(ExportSelectionTest, QualityAndTextReachTheFileAndAGifIsRefusedWithoutAFile) {
  const QImage picture = Picture({400, 300});
  TExportSelectionValues values;
  values.Size = 400;
  values.Quality = 35;
  values.FileName = fOut + "/plain.jpg";
  ASSERT_TRUE(ExportSelection(picture, -1, values, WhiteText()));
  values.Text = QStringLiteral("\u00A9 Anna Berg");
  values.FileName = fOut + "/text.jpg";
  ASSERT_TRUE(ExportSelection(picture, -1, values, WhiteText()));

  EXPECT_NEAR(EstimateJpegQuality(fOut + "/plain.jpg"), 35, 3);
  // The text sits at the bottom left, in white on the blue half; the top stays as it was.
  const QImage plain(fOut + "/plain.jpg"), text(fOut + "/text.jpg");
  const auto whiteIn = [](const QImage& image, const QRect& area) {
    int white = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) white += qGray(image.pixel(x, y)) > 200;
    return white;
  };
  EXPECT_EQ(whiteIn(plain, {0, 270, 150, 30}), 0);
  EXPECT_GT(whiteIn(text, {0, 270, 150, 30}), 20);
  EXPECT_EQ(whiteIn(text, {0, 0, 150, 100}), 0);

  // The image routine writes no GIF: the name is refused and nothing is left behind.
  values.FileName = fOut + "/anim.gif";
  QString error;
  EXPECT_FALSE(ExportSelection(picture, -1, values, WhiteText(), &error));
  EXPECT_TRUE(error.contains(".gif")) << error.toStdString();
  EXPECT_FALSE(QFileInfo::exists(values.FileName));
}

TEST_F(ExportSelectionTest, AddToCopiesRecordsTheFileAsACopyOfThePhoto) {
  const int photo = Import({Camera("Canon_40D.jpg", "harbour.jpg")}).at(0);
  // The marked part of the photo's picture, as the image window hands it over.
  const QImage part = QImage(PhotoFile(photo)).copy(10, 8, 60, 40);
  ASSERT_EQ(part.size(), QSize(60, 40));
  TExportSelectionValues values;
  values.FileName = fOut + "/harbour detail.jpg";
  values.Size = 60;
  values.AddToCopies = true;
  QString error;
  ASSERT_TRUE(ExportSelection(part, photo, values, WhiteText(), &error)) << error.toStdString();

  auto foto = TPersObj::CreateLoaded<TFoto>(photo);
  TEnumerator copies = foto->Copies();
  ASSERT_EQ(copies.Count(), 1);
  const auto* copy = static_cast<const TCopy*>(copies.Next());
  EXPECT_EQ(copy->FileName(), QFileInfo(values.FileName).absoluteFilePath());
  EXPECT_EQ(copy->Description(), "Selection (60 x 40) of " + foto->DisplayText());
  EXPECT_EQ(foto->DisplayText(), "2024 / 001 - 001");
  EXPECT_EQ(QImageReader(values.FileName).size(), QSize(60, 40));
  // The photo's own picture stays what it was.
  EXPECT_EQ(foto->DefaultFileName(), PhotoFile(photo));

  // Without "Add to copies", or without a photo, the archive is left alone.
  values.FileName = fOut + "/second.jpg";
  values.AddToCopies = false;
  ASSERT_TRUE(ExportSelection(part, photo, values, WhiteText()));
  values.AddToCopies = true;
  ASSERT_TRUE(ExportSelection(part, -1, values, WhiteText()));
  EXPECT_EQ(Count("select count(*) from reproducties"), 1);
}
