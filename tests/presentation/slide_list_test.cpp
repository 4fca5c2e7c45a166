// The presenter's slide list of a folder, the screen-sized pictures of real files (and the files
// that give none), and the locator that finds a disc's files under another mount point.

#include "presentation/slide.h"
#include "presentation/slide_locator.h"
#include "presentation/slide_picture.h"
#include "temp_folder_test_base.h"

#include <QImage>

namespace {

class SlideListTest : public TempFolderTest {
 protected:
  QStringList Relative(const TSlideList& slides) const {
    QStringList names;
    for (const TSlide& slide : slides) names << QDir(dir.path()).relativeFilePath(slide.Path);
    return names;
  }
};

TEST_F(SlideListTest, AFolderIsSearchedDepthFirstForTheListedExtensions) {
  for (const char* name : {"a.jpg", "pics/b.JPG", "pics/c.mpg", "pics/deeper/d.jpeg", "pics/e.Tif", "z.bmp", "f.gif",
                           "g.png", "h.tiff", "notes.txt", "jpg", "quillshow4.asf", "k/.hidden.jpg"})
    Make(QString::fromLatin1(name));
  EXPECT_EQ(Relative(CollectSlides(dir.path())), QStringList({"a.jpg", "k/.hidden.jpg", "pics/b.JPG", "pics/c.mpg",
                                                              "pics/deeper/d.jpeg", "pics/e.Tif", "z.bmp"}));
  EXPECT_TRUE(CollectSlides(Path("absent")).isEmpty());
  EXPECT_TRUE(CollectSlides({}).isEmpty());
}

TEST_F(SlideListTest, PicturesComeAtTheSizeThatFitsTheScreen) {
  const QString camera = QStringLiteral(QUILLORA_TESTDATA "/camera-jpeg/Canon_40D.jpg");
  const QSize full = QImage(camera).size();
  ASSERT_FALSE(full.isEmpty());
  for (const QSize& screen : {QSize(1920, 1080), QSize(800, 600), QSize(4000, 4000)}) {
    QString error;
    const QImage picture = LoadSlidePicture(camera, screen, &error);
    ASSERT_FALSE(picture.isNull()) << error.toStdString();
    EXPECT_EQ(picture.size(), full.scaled(screen, Qt::KeepAspectRatio));
  }
}

TEST_F(SlideListTest, FilesThatAreNoPictureGiveNoneAndSayWhy) {
  QFile camera(QStringLiteral(QUILLORA_TESTDATA "/camera-jpeg/Canon_40D.jpg"));
  ASSERT_TRUE(camera.open(QIODevice::ReadOnly));
  const QByteArray jpeg = camera.readAll();
  const QString files[] = {
      Make("empty.jpg", ""),
      Make("movie.mpg", QByteArray("\x00\x00\x01\xba", 4) + QByteArray(2000, '\x44')),
      Make("damaged.jpg", jpeg.left(2) + QByteArray(4000, '\x11')),  // a JPEG start, then nothing usable
      Make("text.jpg", "not a picture at all"),
      Path("absent.jpg"),
  };
  for (const QString& file : files) {
    QString error;
    EXPECT_TRUE(LoadSlidePicture(file, QSize(800, 600), &error).isNull()) << file.toStdString();
    EXPECT_FALSE(error.isEmpty()) << file.toStdString();
  }
}

TEST_F(SlideListTest, TheLocatorFindsADiscUnderAnotherMountPoint) {
  const QString moved = Make("vol2/pics/trip/x-1#.jpg");
  const QString altered = Make("vol3/y_2_.jpg");
  Make("vol1/readme.txt");
  TSlideLocator locator({Path("vol1"), Path("vol2"), Path("vol3")});
  // The file where it was listed is taken as it is.
  EXPECT_EQ(locator.Locate(moved), moved);
  EXPECT_TRUE(locator.RememberedRoot().isEmpty());
  // Listed on a disc mounted elsewhere before: its folders are found on another volume.
  EXPECT_EQ(locator.Locate("/media/cdrom/pics/trip/x-1#.jpg"), moved);
  EXPECT_EQ(locator.RememberedRoot(), Path("vol2"));
  EXPECT_EQ(locator.Locate("D:\\archive\\pics\\trip\\x-1#.jpg"), moved);
  // A name a disc writer changed ("-" and "#" to "_"), in a volume's root.
  EXPECT_EQ(locator.Locate("/media/cdrom/y-2#.jpg"), altered);
  EXPECT_EQ(locator.RememberedRoot(), Path("vol3"));
  // Nothing found: the path as given, for the player to skip.
  EXPECT_EQ(locator.Locate("/media/cdrom/none.jpg"), QStringLiteral("/media/cdrom/none.jpg"));
}

}  // namespace
