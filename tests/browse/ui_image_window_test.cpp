// The large-image window and the image pop-up over real archives and real camera pictures on the
// offscreen platform: caption, zoom, the selection's ratio name, pictures that cannot be shown,
// the album commands, the information overlay, reloading, keys, and the pop-up's texts and buttons.

#include "browse/ui/frm_image.h"
#include "browse/ui/image_popup.h"
#include "browse/ui/picture_pane.h"
#include "catalogue_support.h"

#include "catalogue/foto.h"

#include <QAction>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Fixture with a catalogue, an images folder under the test directory and the holiday batch that
// AddPhoto's second argument 3 refers to in these tests.
class ImageWindowTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    fImages = fDir.filePath(QStringLiteral("images"));
    AddHolidayBatch(fImages);
  }

  // A catalogued camera picture with its stored thumbnail; answers the picture's path.
  QString AddCameraPhoto(int id, const QString& number, const QString& sample) {
    // Copies the named sample camera picture into the images folder as F2024_001_<number>.jpg.
    const QString file = CameraJpeg(sample, fImages, QStringLiteral("F2024_001_%1.jpg").arg(number));
    AddPhoto(id, 3, number, file, file);
    // Loads the photo back, has its thumbnail made from the file and saves it, so the popup and
    // the browsers have a stored thumbnail.
    auto photo = TPersObj::CreateLoaded<TFoto>(id);
    photo->RequestThumbnail();
    EXPECT_TRUE(photo->Save());
    return file;
  }

  std::unique_ptr<TfrmImage> OpenWindow(int fotoId) {
    // Messages go to fInformed instead of a box. The 400 x 300 size matters to the fit and
    // zoom-to-selection checks.
    auto window = std::make_unique<TfrmImage>(nullptr, Catalogue(), fotoId);
    window->Inform() = [this](const QString& text) { fInformed << text; };
    window->resize(400, 300);
    window->show();
    return window;
  }

  static void Trigger(TfrmImage& window, const char* caption) {
    QAction* action = window.Action(QString::fromLatin1(caption));
    ASSERT_NE(action, nullptr) << caption;
    action->trigger();
  }

  static QString ExifValue(const QString& file, const QString& key) {
    // Runs the exiv2 tool: -g picks the key and -Pv prints its value alone. The output is empty if
    // the tool cannot run, which the make check in the info test turns into a failure.
    QProcess exiv2;
    exiv2.start(QStringLiteral("exiv2"), {QStringLiteral("-g"), key, QStringLiteral("-Pv"), file});
    exiv2.waitForFinished();
    return QString::fromUtf8(exiv2.readAllStandardOutput()).trimmed();
  }

  QString fImages;
  QStringList fInformed;
};

TEST_F(ImageWindowTest, ShowsTheCataloguedPictureUnderItsCaptionAndZooms) {
  const QString file = AddCameraPhoto(10, "007", "Canon_40D.jpg");
  auto window = OpenWindow(10);
  EXPECT_EQ(window->objectName(), "TfrmImage");
  EXPECT_EQ(window->windowTitle(), "Image:2024 / 001 - 007");
  EXPECT_EQ(window->FotoId(), 10);
  TPicturePane& pane = window->Picture();
  ASSERT_TRUE(pane.HasPicture());
  EXPECT_EQ(pane.File(), file);
  EXPECT_TRUE(pane.Fitted());

  // Each step starts from the previous zoom: "Zoom in" from 1 gives 1.25 and "Zoom out" brings
  // 1.25 back to 1, so both use a factor of 1.25.
  const std::pair<const char*, double> zooms[] = {
      {"Zoom 200%", 2}, {"Zoom 50%", 0.5}, {"Zoom 100%", 1}, {"Zoom in", 1.25}, {"Zoom out", 1}};
  for (const auto& [caption, zoom] : zooms) {
    Trigger(*window, caption);
    EXPECT_FALSE(pane.Fitted()) << caption;
    EXPECT_DOUBLE_EQ(pane.Zoom(), zoom) << caption;
  }
  // The picture is 100 x 68: in a pane of 400 x 300 fitting never blows it up.
  Trigger(*window, "Fit to page");
  EXPECT_TRUE(pane.Fitted());
  EXPECT_DOUBLE_EQ(pane.Zoom(), 1);

  // A drag in a fixed format keeps the format's ratio and the status line names it; zooming to it
  // fills the pane. At 200% a free drag of 90 x 120 would be 45 x 60 ("3 : 4"); in 2 : 3 it is 40 x 60.
  Trigger(*window, "Zoom 200%");
  Trigger(*window, "Select 2 : 3");
  QWidget* picture = pane.widget();
  QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseMove(picture, QPoint(100, 130));
  QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(100, 130));
  EXPECT_EQ(pane.Selection().size(), QSize(40, 60));
  EXPECT_EQ(window->StatusText(), "2 : 3");
  Trigger(*window, "Zoom to selection");
  // The selection is 40 x 60 picture pixels, and the pane is about 400 x 300. Filling it takes
  // roughly 300 / 60 = 5 in height, well above 3.
  EXPECT_GT(pane.Zoom(), 3);
}

// Either way the window stays up with the message in place of the picture.
TEST_F(ImageWindowTest, APictureThatCannotBeShownLeavesTheMessage) {
  struct TCase {
    const char* Name;
    QByteArray Bytes;  // null: no file at all
  };
  // The missing case writes no file at all. The broken case passes its length so exactly 20 bytes
  // are written.
  const TCase cases[] = {{"missing", {}}, {"broken", QByteArray("\xFF\xD8\xFF\xE0 not really a JPEG", 20)}};
  int id = 20;
  for (const TCase& c : cases) {
    const QString file = QDir(fImages).filePath(QStringLiteral("%1.jpg").arg(QLatin1String(c.Name)));
    if (!c.Bytes.isNull()) WriteFile(file, c.Bytes);
    // Incremented before use, so the two cases use ids 21 and 22 with numbers "021" and "022".
    ++id;
    AddPhoto(id, 3, QStringLiteral("0%1").arg(id), file, file);
    auto window = OpenWindow(id);
    EXPECT_FALSE(window->Picture().HasPicture()) << c.Name;
    EXPECT_EQ(window->Picture().Message(), QStringLiteral("Image [%1] cannot be displayed").arg(file)) << c.Name;
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Image:2024 / 001 - 0%1").arg(id)) << c.Name;
    // Showing the same photo again also reports failure.
    EXPECT_FALSE(window->ShowPhoto(id)) << c.Name;
    // Zoom and Info still work without a picture; the first info row gives the file size as 0.00
    // Mb.
    Trigger(*window, "Zoom in");
    Trigger(*window, "Info");
    EXPECT_EQ(window->InfoRows().value(0).second, "0.00 Mb") << c.Name;
  }
}

TEST_F(ImageWindowTest, AlbumCommandsLinkAndUnlinkThePhoto) {
  AddCameraPhoto(10, "001", "Nikon_D70.jpg");
  Exec("insert into favorieten (favorietid, favomschrijving) values (50, 'Best')");
  auto window = OpenWindow(10);
  int album = -1;
  // The provider returns -1 for "no album chosen in the main window", then 50 once album is set.
  window->SetAlbumProvider([&album] { return album; });
  QSignalSpy changed(window.get(), &TfrmImage::AlbumChanged);
  const auto links = [this] { return Count("select count(*) from al_assoc where parentid = 50 and childid = 10"); };

  // No album chosen in the main window: nothing happens.
  Trigger(*window, "Add to selected album");
  EXPECT_EQ(Count("select count(*) from al_assoc"), 0);
  EXPECT_EQ(changed.count(), 0);

  album = 50;
  Trigger(*window, "Add to selected album");
  EXPECT_EQ(links(), 1);
  Trigger(*window, "Remove from selected album");
  EXPECT_EQ(links(), 0);
  // One change notice per command, each carrying the album id 50; neither command produced a
  // message.
  ASSERT_EQ(changed.count(), 2);
  EXPECT_EQ(changed.at(1).at(0).toInt(), 50);
  EXPECT_TRUE(fInformed.isEmpty()) << fInformed.join('\n').toStdString();
}

TEST_F(ImageWindowTest, InfoOverlayShowsTheFileAndWhatTheCameraWrote) {
  const QString file = AddCameraPhoto(10, "001", "Canon_40D.jpg");
  Exec("update foto set locatie = 'Harbour', photographer = 'Ann', omschrijving = 'Boats' where fotoid = 10");
  auto window = OpenWindow(10);
  auto* overlay = window->findChild<QWidget*>(QStringLiteral("info"));
  ASSERT_NE(overlay, nullptr);
  // The overlay is hidden until Info is triggered, and a second Info hides it again.
  EXPECT_FALSE(overlay->isVisible());
  Trigger(*window, "Info");
  EXPECT_TRUE(overlay->isVisible());

  QHash<QString, QString> info;
  for (const auto& [name, value] : window->InfoRows()) info.insert(name, value);
  // Bytes divided by 1048576 with two decimals; for example 52,429 bytes shows as "0.05 Mb".
  EXPECT_EQ(info.value("Filesize"), QString::asprintf("%.2f Mb", QFileInfo(file).size() / 1048576.0));
  EXPECT_EQ(info.value("Size"), "100 x 68");
  EXPECT_EQ(info.value("Filename"), file);
  const QString make = ExifValue(file, "Exif.Image.Make");
  const QString model = ExifValue(file, "Exif.Image.Model");
  ASSERT_FALSE(make.isEmpty());
  EXPECT_EQ(info.value("Camera make/model"), make + " / " + model);
  EXPECT_EQ(info.value("ISO"), ExifValue(file, "Exif.Photo.ISOSpeedRatings"));
  EXPECT_EQ(info.value("Date/time"), "2008-05-30 15:56:01");  // DateTimeOriginal 2008:05:30 15:56:01
  EXPECT_EQ(info.value("Location"), "Harbour");
  EXPECT_EQ(info.value("Photographer"), "Ann");
  EXPECT_EQ(info.value("Image caption"), "Boats");
  // These values depend on the sample's camera data, so only their presence is checked.
  for (const char* name : {"Format", "Exposuretime", "Aperture", "Focal length"})
    EXPECT_FALSE(info.value(name).isEmpty()) << name;

  Trigger(*window, "Info");
  EXPECT_FALSE(overlay->isVisible());
}

TEST_F(ImageWindowTest, ReloadShowsThePictureAsItIsNowOnDisk) {
  const QString file = AddCameraPhoto(10, "001", "Canon_40D.jpg");
  auto window = OpenWindow(10);
  Trigger(*window, "Zoom 200%");
  ASSERT_EQ(window->Picture().Picture().size(), QSize(100, 68));
  // Overwrites the file under the same name with the Nikon sample, which is 100 x 66 where the
  // Canon one was 100 x 68.
  CameraJpeg("Nikon_D70.jpg", fImages, QFileInfo(file).fileName());
  window->Reload();
  EXPECT_EQ(window->Picture().Picture().size(), QSize(100, 66));
  // Reloading reads the new picture but keeps the 200% zoom.
  EXPECT_DOUBLE_EQ(window->Picture().Zoom(), 2);
}

TEST_F(ImageWindowTest, MoviesPlayOrSayWhyNot) {
  const QString picture = CameraJpeg("Canon_40D.jpg", fImages, "clip.jpg");
  const QString movie = QDir(fImages).filePath("clip.mp4");
  // Photo 10's file is clip.mp4, which does not exist yet, with clip.jpg as its picture.
  AddPhoto(10, 3, "001", movie, picture);
  AddCameraPhoto(11, "002", "Nikon_D70.jpg");
  auto window = OpenWindow(10);
  QStringList opened;
  // Replaces the call that opens a file in another program, so nothing is launched during the
  // test.
  window->OpenDocument() = [&opened](const QString& file, QString*) {
    opened << file;
    return true;
  };
  EXPECT_TRUE(window->Action("Play movie")->isEnabled());

  Trigger(*window, "Play movie");
  // With no file on disk the message names the movie and says it was not found.
  EXPECT_EQ(fInformed, QStringList{"Cannot play movie: " + movie + " - file not found"});

  WriteFile(movie, "movie bytes");
  // Now the file exists but opening fails, and the opener's error text ends the message.
  window->OpenDocument() = [](const QString&, QString* error) {
    *error = "no player";
    return false;
  };
  Trigger(*window, "Play movie");
  EXPECT_EQ(fInformed.value(1), "Cannot play movie: " + movie + " - no player");

  window->ShowPhoto(11);
  // Photo 11's file is a JPEG, so the command is disabled.
  EXPECT_FALSE(window->Action("Play movie")->isEnabled());
}

TEST_F(ImageWindowTest, CommandsOfOtherWindowsAreHandedOutOrSaidToComeLater) {
  AddCameraPhoto(10, "001", "Canon_40D.jpg");
  auto window = OpenWindow(10);
  const char* captions[] = {"Edit image",  "Export",      "Email",       "Social media",    "Image-files manager",
                            "Print 10x15", "Print 13x18", "Print 20x25", "Print full page", "Print selection"};
  // Before anything listens to CommandRequested, each command only says in the status line that it
  // comes later.
  for (const char* caption : captions) {
    Trigger(*window, caption);
    EXPECT_EQ(window->StatusText(), QString::fromLatin1(caption) + " comes in a later version.");
  }
  QSignalSpy handed(window.get(), &TfrmImage::CommandRequested);
  // With the spy connected, each command is handed out with its caption and the photo id 10.
  for (const char* caption : captions) {
    Trigger(*window, caption);
    ASSERT_FALSE(handed.isEmpty());
    EXPECT_EQ(handed.takeLast(), (QList<QVariant>{QString::fromLatin1(caption), 10}));
  }
}

TEST_F(ImageWindowTest, KeysGoBackLeaveFullScreenAndScrollTheViewer) {
  AddCameraPhoto(10, "001", "Canon_40D.jpg");
  auto window = OpenWindow(10);
  window->activateWindow();
  // The window must be active for the key clicks on the picture to be handled.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QSignalSpy back(window.get(), &TfrmImage::BackRequested);
  QSignalSpy scroll(window.get(), &TfrmImage::ScrollRequested);

  Trigger(*window, "Full screen");
  EXPECT_TRUE(window->windowState() & Qt::WindowFullScreen);
  // Escape leaves full screen and unchecks the action that entered it.
  QTest::keyClick(&window->Picture(), Qt::Key_Escape);
  EXPECT_FALSE(window->windowState() & Qt::WindowFullScreen);
  EXPECT_FALSE(window->Action("Full screen")->isChecked());

  QTest::keyClick(&window->Picture(), Qt::Key_Backspace, Qt::ControlModifier);
  EXPECT_EQ(back.count(), 1);
  const std::pair<Qt::Key, int> keys[] = {
      {Qt::Key_Left, -10}, {Qt::Key_Up, -10}, {Qt::Key_Right, 10}, {Qt::Key_Down, 10}};
  for (const auto& [key, delta] : keys) {
    // Ctrl+Alt with an arrow asks for a scroll of 10 pixels, negative for left and up.
    QTest::keyClick(&window->Picture(), key, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_FALSE(scroll.isEmpty()) << key;
    EXPECT_EQ(scroll.takeFirst().at(0).toInt(), delta) << key;
  }
}

TEST_F(ImageWindowTest, PopupShowsThePhotoAndHandsItOn) {
  const QString file = AddCameraPhoto(10, "004", "Pentax_K10D.jpg");
  TImagePopup popup;
  const QImage thumbnail = TPersObj::CreateLoaded<TFoto>(10)->Thumbnail();
  // Shows photo 10 with its stored thumbnail at (40, 40). The pixel size 100 x 72 is that of the
  // Pentax sample.
  ASSERT_TRUE(popup.ShowFor(10, thumbnail, QPoint(40, 40)));
  EXPECT_TRUE(popup.isVisible());
  EXPECT_TRUE(popup.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(popup.CaptionText(), "2024 / 001 - 004");
  EXPECT_EQ(popup.FileSizeText(), QString::asprintf("%.2f Mb", QFileInfo(file).size() / 1048576.0));
  EXPECT_EQ(popup.PixelSizeText(), "100 x 72");

  QSignalSpy album(&popup, &TImagePopup::AddToAlbumRequested);
  QSignalSpy edit(&popup, &TImagePopup::EditRequested);
  QSignalSpy mail(&popup, &TImagePopup::EmailRequested);
  QSignalSpy large(&popup, &TImagePopup::LargeImageRequested);
  const std::pair<const char*, QSignalSpy*> buttons[] = {
      {"Add to album", &album}, {"Edit", &edit}, {"eMail", &mail}, {"Large image", &large}};
  for (const auto& [caption, spy] : buttons) {
    // Each button hides the popup after sending its request with the photo id, so the popup is
    // shown again before the next one.
    popup.show();
    QPushButton* button = nullptr;
    for (QPushButton* b : popup.findChildren<QPushButton*>())
      if (b->text() == QLatin1String(caption)) button = b;
    ASSERT_NE(button, nullptr) << caption;
    button->click();
    ASSERT_EQ(spy->count(), 1) << caption;
    EXPECT_EQ(spy->at(0).at(0).toInt(), 10) << caption;
    EXPECT_FALSE(popup.isVisible()) << caption;
  }

  popup.show();
  QEvent leave(QEvent::Leave);
  // Leaving the popup with the mouse hides it.
  QApplication::sendEvent(&popup, &leave);
  EXPECT_FALSE(popup.isVisible());
  // There is no photo 999, so ShowFor refuses.
  EXPECT_FALSE(popup.ShowFor(999, thumbnail, QPoint(40, 40)));
}

}  // namespace
