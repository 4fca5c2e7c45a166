// The export's image routine and the watermarks: sizes and formats as a table, quality, EXIF kept
// with the new dimensions, the copy shortcut, image text, and watermark placement and opacity,
// checked on the written files' pixels.

#include "imaging/exif_block.h"
#include "imaging/foto_image.h"
#include "imaging/save_image.h"
#include "imaging/watermark.h"

#include "temp_folder_test_base.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QProcess>

namespace {

// Folder of real camera JPEG samples under the test data root; the EXIF tests below take their
// source files from it.
const QString kCamera = QStringLiteral(QUILLORA_TESTDATA "/camera-jpeg");

// Picture writes through the inherited Path, so the sources and the targets of a test share one
// temporary folder.
class SaveImageTest : public TempFolderTest {
 protected:
  // A picture of four coloured quarters.
  QString Picture(const QString& name, const QSize& size, bool alpha = false, int quality = 95) {
    // With alpha, the background is blue at zero opacity, so only the red and green quarters are
    // opaque; the other two quarters keep the fill in both cases.
    QImage image(size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(alpha ? QColor(0, 0, 255, 0) : QColor(Qt::blue));
    QPainter painter(&image);
    // The halves use integer division: for 400 x 300 the red block is 200 x 150 from the origin
    // and the green one starts at (200, 150).
    painter.fillRect(QRect(0, 0, size.width() / 2, size.height() / 2), QColor(200, 30, 30));
    painter.fillRect(QRect(size.width() / 2, size.height() / 2, size.width() / 2, size.height() / 2),
                     QColor(30, 200, 30));
    painter.end();
    const QString path = Path(name);
    // No format is passed, so the extension of the name picks it. A failed save is only reported
    // here and the path is still returned, so the calling test fails later on a missing source.
    EXPECT_TRUE(image.save(path, nullptr, quality)) << name.toStdString();
    return path;
  }
  // Returns a null image when the file cannot be read.
  static QImage Read(const QString& file) { return QImageReader(file).read(); }
};

TEST_F(SaveImageTest, SizesAndFormatsFollowTheOptionsAndTheTargetsExtension) {
  const QString landscape = Picture("land.jpg", {400, 300});
  const QString portrait = Picture("port.jpg", {300, 400});
  const QString transparent = Picture("clear.png", {64, 32}, true);
  // Size is the longer side asked for. FullSize keeps the source's dimensions and ignores Size, as
  // case h shows. Case c: Size 0 becomes 50, and 400 x 300 scales to 50 x 37.5, expected as 38.
  // Case b: 300 x 400 to a longer side of 100 gives 75 x 100. Case e loses its alpha because the
  // target is JPEG.
  const struct {
    QString Source;
    const char* Target;
    int Size;
    bool FullSize;
    QSize Expected;  // empty: the routine fails
    QByteArray Format;
    bool Alpha;
  } cases[] = {
      {landscape, "a.jpg", 800, false, {800, 600}, "jpeg", false},  // enlarged too
      {portrait, "b.jpg", 100, false, {75, 100}, "jpeg", false},
      {landscape, "c.jpg", 0, false, {50, 38}, "jpeg", false},  // 0 means 50
      {transparent, "d.png", 32, false, {32, 16}, "png", true},
      {transparent, "e.jpg", 32, false, {32, 16}, "jpeg", false},
      {landscape, "f.tif", 40, false, {40, 30}, "tiff", false},
      {landscape, "g.bmp", 40, false, {40, 30}, "bmp", false},
      {landscape, "h.png", 0, true, {400, 300}, "png", false},
      {landscape, "i.gif", 40, false, {}, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Target);
    TSaveImageOptions options;
    options.Size = c.Size;
    options.FullSize = c.FullSize;
    // Each target goes into the out subfolder under its own name, so no case can overwrite
    // another's result.
    const QString target = Path(QStringLiteral("out/%1").arg(c.Target));
    QString error;
    const bool ok = SaveImage(c.Source, target, options, &error);
    // Success must match whether an expected size was given; the routine's error text is printed
    // when it does not.
    ASSERT_EQ(ok, !c.Expected.isEmpty()) << error.toStdString();
    if (!ok) {
      // A failure must come with an error message, and the pixel checks are skipped for that case.
      EXPECT_FALSE(error.isEmpty());
      continue;
    }
    // The format is the one the reader finds for the written file, so a file written as JPEG under
    // a .png name would not pass.
    QImageReader reader(target);
    EXPECT_EQ(reader.format(), c.Format);
    const QImage written = reader.read();
    EXPECT_EQ(written.size(), c.Expected);
    // Only the PNG written from the transparent source may keep an alpha channel.
    EXPECT_EQ(written.hasAlphaChannel(), c.Alpha);
  }
}

TEST_F(SaveImageTest, JpegQualityZeroMeansSixty) {
  const QString source = Picture("q.jpg", {400, 300});
  for (const int quality : {0, 85}) {
    SCOPED_TRACE(quality);
    TSaveImageOptions options;
    options.Size = 200;
    options.Quality = quality;
    // Both qualities write at Size 200 from the same source, so only the quality setting differs
    // between the two files.
    const QString target = Path(QStringLiteral("q%1.jpg").arg(quality));
    ASSERT_TRUE(SaveImage(source, target, options));
    // The quality is estimated back from the written file's data, so 0 must come out as 60 and 85
    // as itself.
    EXPECT_EQ(EstimateJpegQuality(target), quality == 0 ? 60 : 85);
  }
}

TEST_F(SaveImageTest, TheCamerasExifStaysWithTheNewDimensions) {
  const QString source = kCamera + "/Canon_40D.jpg";
  TSaveImageOptions options;
  options.Size = 120;
  const QString target = Path("camera.jpg");
  ASSERT_TRUE(SaveImage(source, target, options));
  const QSize size = QImageReader(target).size();
  // Only the longer side is fixed at 120; the sample's proportions decide the other.
  EXPECT_EQ(std::max(size.width(), size.height()), 120);
  TExifBlock block;
  ASSERT_TRUE(block.Open(target));
  EXPECT_EQ(block.Tag("Exif.Image.Make"), "Canon");
  // The pixel-dimension tags must hold the scaled size, not the camera's original values.
  EXPECT_EQ(block.Tag("Exif.Photo.PixelXDimension"), QString::number(size.width()));
  EXPECT_EQ(block.Tag("Exif.Photo.PixelYDimension"), QString::number(size.height()));
  TExifBlock original;
  ASSERT_TRUE(original.Open(source));
  // The orientation is compared with the source rather than a fixed value, so the copy must
  // neither drop it nor change it.
  EXPECT_EQ(block.Tag("Exif.Image.Orientation"), original.Tag("Exif.Image.Orientation"));
}

// The values exiv2 itself reads from file for key, one per line of its print.
QStringList Exiv2Values(const QString& file, const QString& key) {
  // exiv2 prints the EXIF, IPTC and XMP tags as key and value, and -K limits the print to the one
  // key.
  QProcess exiv2;
  exiv2.start("exiv2", {"-PEXIkv", "-K", key, file});
  // Waits at most 30 seconds. If exiv2 is missing, this check fails and the list comes back empty.
  EXPECT_TRUE(exiv2.waitForFinished(30000));
  QStringList values;
  // section(' ', 1) drops the key and keeps the rest of the line, spaces included; trimmed removes
  // exiv2's padding. A repeated key gives one entry per line.
  for (const QString& line : QString::fromUtf8(exiv2.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
    values << line.section(' ', 1).trimmed();
  return values;
}

TEST_F(SaveImageTest, DescriptionKeywordsAndPhotographerTravelAsXmpAndIptc) {
  const QString camera = kCamera + "/Canon_40D.jpg";
  TSaveImageOptions options;
  options.Size = 100;
  options.Description = "Harbour at dawn";
  options.Keywords = {"sea", "Ålesund"};
  options.Creator = "Anna Østergaard";
  // The same options run once scaled and once at full size, so both outputs must carry the text
  // fields and the camera's EXIF.
  for (const bool fullSize : {false, true}) {
    SCOPED_TRACE(fullSize);
    options.FullSize = fullSize;
    const QString target = Path(fullSize ? "full.jpg" : "small.jpg");
    ASSERT_TRUE(SaveImage(camera, target, options));
    // IPTC keeps each keyword as its own value, while exiv2 prints the XMP subject bag as one
    // comma-separated line; the XMP description carries its language qualifier.
    EXPECT_EQ(Exiv2Values(target, "Iptc.Application2.Keywords"), QStringList({"sea", "Ålesund"}));
    EXPECT_EQ(Exiv2Values(target, "Iptc.Application2.Caption"), QStringList{"Harbour at dawn"});
    EXPECT_EQ(Exiv2Values(target, "Iptc.Application2.Byline"), QStringList{"Anna Østergaard"});
    EXPECT_EQ(Exiv2Values(target, "Xmp.dc.subject"), QStringList{"sea, Ålesund"});
    EXPECT_EQ(Exiv2Values(target, "Xmp.dc.creator"), QStringList{"Anna Østergaard"});
    EXPECT_EQ(Exiv2Values(target, "Xmp.dc.description"), QStringList{"lang=\"x-default\" Harbour at dawn"});
    EXPECT_EQ(Exiv2Values(target, "Exif.Image.Make"), QStringList{"Canon"});  // the camera's EXIF stays
  }
}

TEST_F(SaveImageTest, FullSizeCopiesTheFileOnlyWhenNothingIsDrawnOnIt) {
  const QString source = Picture("full.jpg", {200, 100});
  TWatermarkController watermarks;
  // A default style is set, but the first save has no Watermarks pointer in its options, so
  // nothing is drawn on it.
  watermarks.SetStyle(TWatermarkStyle{});
  TSaveImageOptions options;
  options.FullSize = true;
  ASSERT_TRUE(SaveImage(source, Path("copy.jpg"), options));
  // Equal bytes show that the file was copied, not decoded and encoded again.
  EXPECT_EQ(Content(Path("copy.jpg")), Content(source));
  // With a watermark the picture is drawn on, never copied past it.
  options.Watermarks = &watermarks;
  options.WatermarkText = true;
  options.WatermarkTextValue = "(c) Anna";
  ASSERT_TRUE(SaveImage(source, Path("marked.jpg"), options));
  EXPECT_NE(Content(Path("marked.jpg")), Content(source));
  // The marked file differs from the source but keeps 200 x 100, because FullSize still holds.
  EXPECT_EQ(QImageReader(Path("marked.jpg")).size(), QSize(200, 100));
}

TEST_F(SaveImageTest, ImageTextSitsAtTheBottomOnItsSide) {
  // On a black source, any pixel brighter than mid grey belongs to the text.
  QImage black(200, 60, QImage::Format_RGB32);
  black.fill(Qt::black);
  ASSERT_TRUE(black.save(Path("black.png")));
  // The gaps below read alignment 0 as left, 1 as right and 2 as centred.
  for (const int alignment : {0, 1, 2}) {
    SCOPED_TRACE(alignment);
    TSaveImageOptions options;
    options.FullSize = true;
    options.ImageText = "Harbour";
    options.TextStyle.Alignment = alignment;
    const QString target = Path(QStringLiteral("text%1.png").arg(alignment));
    ASSERT_TRUE(SaveImage(Path("black.png"), target, options));
    const QImage out = Read(target);
    QRect lit;
    // lit grows to the bounding box of every bright pixel.
    for (int y = 0; y < out.height(); ++y)
      for (int x = 0; x < out.width(); ++x)
        if (qGray(out.pixel(x, y)) > 128) lit |= QRect(x, y, 1, 1);
    ASSERT_FALSE(lit.isEmpty());
    EXPECT_LE(lit.bottom(), out.height() - 1 - 5 + 1);  // 5 pixels above the bottom, give or take a glyph
    // The top of the text must lie below the first third of the picture, so the text sits at the
    // bottom and does not spread over the picture.
    EXPECT_GT(lit.top(), out.height() / 3);
    const int leftGap = lit.left(), rightGap = out.width() - 1 - lit.right();
    const int gap[] = {leftGap, rightGap, std::abs(leftGap - rightGap)};
    // Centred text must be balanced within 3 pixels; the side alignments may leave up to 7 pixels
    // to their edge.
    EXPECT_LE(gap[alignment], alignment == 2 ? 3 : 7) << leftGap << " / " << rightGap;
  }
}

TEST(WatermarkPlacement, TheGridWithItsMargins) {
  // Alignments 0 to 8 run row by row over a 3 x 3 grid, and the last two arguments (both 10) are
  // the margins. Centre x is (800 - 100) / 2 = 350 and right x is 800 - 100 - 10 = 690. Middle y
  // is (600 - 50) / 2 = 275 and bottom y is 600 - 50 - 10 = 540. The margins apply at the edges
  // only.
  const QSize area(800, 600), item(100, 50);
  const struct {
    int Alignment;
    QPoint At;
  } cases[] = {{0, {10, 10}},   {1, {350, 10}}, {2, {690, 10}},  {3, {10, 275}}, {4, {350, 275}},
               {5, {690, 275}}, {6, {10, 540}}, {7, {350, 540}}, {8, {690, 540}}};
  for (const auto& c : cases)
    EXPECT_EQ(WatermarkPlacement(area, item, c.Alignment, 10, 10).topLeft(), c.At) << c.Alignment;
}

class WatermarkTest : public SaveImageTest {
 protected:
  // A blue picture and a red logo whose longer side is a tenth of the picture's.
  void SetUp() override {
    SaveImageTest::SetUp();
    // At 10 percent of the 1000-pixel picture, the logo's longer side is 100, its own size, so it
    // is drawn unscaled; alignment 8 is the bottom-right cell of the placement grid.
    QImage logo(100, 50, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(Path("logo.png")));
    fPicture = QImage(1000, 750, QImage::Format_RGB32);
    fPicture.fill(Qt::blue);
    fStyle.ImageFile = Path("logo.png");
    fStyle.ImageAlignment = 8;
    fStyle.ImageSizePercent = 10;
  }
  // Each call sets the style again with the new opacity and draws on a copy, so fPicture stays the
  // unmarked reference. The call passes no text and true last, the reverse of the text test's
  // call.
  QImage Marked(int opacity) {
    fStyle.ImageOpacity = opacity;
    fController.SetStyle(fStyle);
    QImage image = fPicture;
    fController.Apply(image, false, {}, true);
    return image;
  }
  QImage fPicture;
  TWatermarkStyle fStyle;
  TWatermarkController fController;
};

TEST_F(WatermarkTest, TheLogoSitsInItsCornerAtItsOpacity) {
  // 1000 x 750 with a 100 x 50 logo bottom right, margins 10: from (890, 690) to (989, 739).
  const QImage opaque = Marked(255);
  EXPECT_EQ(opaque.pixel(890, 690), QColor(Qt::red).rgb());
  EXPECT_EQ(opaque.pixel(989, 739), QColor(Qt::red).rgb());
  // One pixel past each edge of the logo is still blue, so the logo covers exactly 100 x 50.
  EXPECT_EQ(opaque.pixel(889, 690), QColor(Qt::blue).rgb());
  EXPECT_EQ(opaque.pixel(990, 739), QColor(Qt::blue).rgb());
  EXPECT_EQ(opaque.pixel(890, 740), QColor(Qt::blue).rgb());
  // Opacity 0 must leave every pixel as it was.
  EXPECT_EQ(Marked(0), fPicture);
  // At 128 of 255, red over blue blends to about 255 x 128 / 255 = 128 red and 255 x 127 / 255 =
  // 127 blue; rounding is allowed 2.
  const QColor half = QColor(Marked(128).pixel(900, 700));
  EXPECT_NEAR(half.red(), 128, 2);
  EXPECT_NEAR(half.blue(), 127, 2);
}

TEST_F(WatermarkTest, ALogoThatIsGoneOrNoPictureLeavesNoLogo) {
  // The logo is drawn once first, so the controller has loaded it before the file is removed.
  ASSERT_NE(Marked(255), fPicture);
  QFile::remove(Path("logo.png"));
  EXPECT_EQ(Marked(255), fPicture) << "the logo loaded before must not stay";
  // A file that does not decode as a picture must count as no logo.
  Make("logo.png", "not a picture");
  EXPECT_EQ(Marked(255), fPicture);
  // A null Logo() shows that the controller keeps no earlier image either.
  EXPECT_TRUE(fController.Logo().isNull());
}

TEST_F(WatermarkTest, TheTextGoesWhereItsAlignmentSays) {
  fStyle.TextAlignment = 0;
  fStyle.TextOpacity = 255;
  fStyle.TextFont = QFont("DejaVu Sans", 40);
  fController.SetStyle(fStyle);
  QImage image = fPicture;
  fController.Apply(image, true, "WATERMARK", false);
  QRect lit;
  // Every second pixel is sampled in each direction, which is enough for 40-point letters.
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2)
      if (qRed(image.pixel(x, y)) > 128) lit |= QRect(x, y, 1, 1);
  ASSERT_FALSE(lit.isEmpty());
  // Alignment 0 is top left: the red letters must start within 20 pixels of the left and 80 of the
  // top, and stay in the left half.
  EXPECT_LE(lit.left(), 20);
  EXPECT_LE(lit.top(), 80);
  EXPECT_LT(lit.right(), image.width() / 2);
}

TEST(WatermarkStyle, TheStoredValuesMakeTheStyle) {
  TWatermarkValues values;
  values.TextFontName = "DejaVu Sans";
  values.TextFontSize = 24;
  // Bold and underline are set and italic is not, so each flag must map on its own.
  values.TextFontStyle = TFontStyles().set(fsBold).set(fsUnderline);
  values.TextFontColor = 0x0000FF;  // blue, green, red from the high byte down: red
  values.ImageSizePerc = 25;
  const TWatermarkStyle style = WatermarkStyleOf(values);
  EXPECT_EQ(style.TextFont.family(), "DejaVu Sans");
  EXPECT_EQ(style.TextFont.pointSize(), 24);
  EXPECT_TRUE(style.TextFont.bold());
  EXPECT_FALSE(style.TextFont.italic());
  EXPECT_TRUE(style.TextFont.underline());
  EXPECT_EQ(style.TextColor, QColor(Qt::red));
  EXPECT_EQ(style.ImageSizePercent, 25);
}

TEST_F(SaveImageTest, LargeJpegsAreDecodedOnlyAsLargeAsTheTargetNeeds) {
  const QString big = Picture("big.jpg", {1600, 1200});
  const struct {
    int Side;
    QSize Decoded;
  } cases[] = {{200, {200, 150}}, {500, {600, 450}}, {1600, {1600, 1200}}, {0, {1600, 1200}}};
  for (const auto& c : cases) {
    QSize full;
    EXPECT_EQ(ReadPictureFor(big, c.Side, &full).size(), c.Decoded) << c.Side;
    // The full size is reported whatever scale the picture was decoded at.
    EXPECT_EQ(full, QSize(1600, 1200));
  }
}

}  // namespace
