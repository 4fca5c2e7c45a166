// The EXIF information window over a real archive and real camera pictures on the offscreen
// platform: the groups of a catalogued camera JPEG, stepping through the photo list, copying a
// group and the one window that is reused (and freed after a modal showing).

#include "intake/ui/frm_exif_info.h"
#include "catalogue_support.h"

#include "catalogue/foto.h"
#include "intake/exif_columns.h"

#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QImageReader>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

// Fixture for the EXIF window tests: each test starts from the catalogue of CatalogueTest with the
// holiday batch's pictures in an "images" folder under the test directory.
class ExifInfoTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    fImages = fDir.filePath(QStringLiteral("images"));
    AddHolidayBatch(fImages);
  }
  // The window is shared per catalogue, so it is deleted before the catalogue goes away; otherwise
  // the next test's Instance call could hand back a window that still lists this test's photos.
  void TearDown() override {
    delete TfrmExifInfo::Instance(Catalogue());
    CatalogueTest::TearDown();
  }

  // A camera picture catalogued as the import leaves it: EXIF columns, EXIF dump and thumbnail.
  QString AddCameraPhoto(int id, const QString& number, const QString& sample) {
    // The sample is copied into the images folder under a numbered file name, so "001" gives
    // F2024_001_001.jpg.
    const QString file = CameraJpeg(sample, fImages, QStringLiteral("F2024_001_%1.jpg").arg(number));
    AddPhoto(id, 3, number, file, file);
    // The photo is reloaded, filled from the file's EXIF, given a thumbnail and saved, so the
    // window reads a catalogue row shaped like one the import writes.
    auto photo = TPersObj::CreateLoaded<TFoto>(id);
    EXPECT_TRUE(ReadExifInto(*photo, file));
    photo->RequestThumbnail();
    EXPECT_TRUE(photo->Save());
    return file;
  }

  // Looks a button up by its visible text and gives nullptr when none matches, so callers must
  // check the result before clicking.
  static QPushButton* Button(QWidget& window, const QString& text) {
    for (QPushButton* button : window.findChildren<QPushButton*>())
      if (button->text() == text) return button;
    return nullptr;
  }

  // A missing grid or a row past the end gives an empty list, so a comparison fails instead of
  // dereferencing a missing item.
  static QStringList GridRow(QWidget& window, int row) {
    auto* grid = window.findChild<QTableWidget*>(QStringLiteral("grid"));
    if (!grid || row >= grid->rowCount()) return {};
    return {grid->item(row, 0)->text(), grid->item(row, 1)->text()};
  }

  QString fImages;
};

TEST_F(ExifInfoTest, ShowsTheGroupsOfACameraPicture) {
  const QString file = AddCameraPhoto(10, "001", "Canon_40D.jpg");
  TfrmExifInfo* window = TfrmExifInfo::Instance(Catalogue());
  EXPECT_EQ(window->windowTitle(), "EXIF information");
  window->AddPhotos({10});
  window->show();

  const TExifData& data = window->Data();
  EXPECT_EQ(data.Titles(), (QStringList{"Photo info", "Exposure data", "Image data", "Camera settings", "Camera Id",
                                        "Exif version", "Other"}));
  const QImage thumbnail = TPersObj::CreateLoaded<TFoto>(10)->Thumbnail();
  ASSERT_FALSE(thumbnail.isNull());
  const QStringList info = data.Lines(TExifData::PhotoInfoGroup);
  EXPECT_TRUE(info.contains("Caption=2024 / 001 - 001")) << info.join('|').toStdString();
  // The size is shown in mebibytes with two decimals: a file of 1572864 bytes reads "File
  // size=1.50 Mb".
  EXPECT_TRUE(info.contains(QString::asprintf("File size=%.2f Mb", QFileInfo(file).size() / 1048576.0)));
  // The picture's own size, not the thumbnail's.
  const QSize pixels = QImageReader(file).size();
  // Without this check the width and height lines could match the thumbnail by chance and prove
  // nothing.
  ASSERT_NE(pixels, thumbnail.size());
  EXPECT_TRUE(info.contains(QStringLiteral("Width=%1 pixels").arg(pixels.width()))) << info.join('|').toStdString();
  EXPECT_TRUE(info.contains(QStringLiteral("Height=%1 pixels").arg(pixels.height())));
  EXPECT_EQ(window->findChild<QLabel*>("thumbnail")->pixmap().size(), thumbnail.size());

  // The grid follows the group selector.
  EXPECT_EQ(GridRow(*window, 0), (QStringList{"Caption", "2024 / 001 - 001"}));
  // Choosing a title in the combo box refills the grid and moves Group(), which the following
  // lines read back.
  window->findChild<QComboBox*>("groups")->setCurrentText("Camera Id");
  EXPECT_EQ(GridRow(*window, 0), (QStringList{"Make", "Canon"}));
  EXPECT_TRUE(data.Lines(window->Group()).contains("Model=Canon EOS 40D"));
  window->findChild<QComboBox*>("groups")->setCurrentText("Exposure data");
  EXPECT_TRUE(data.Lines(window->Group()).contains("ISOSpeedRatings=100"))
      << data.Lines(window->Group()).join('|').toStdString();
  // The maker notes and the thumbnail's directory repeat names ("FocalLength", "XResolution"): each
  // name shows once in a group, with the picture's own value.
  for (int group = 0; group < data.Count(); ++group) {
    QStringList names;
    // Names are lowercased, so two spellings of one tag count as a duplicate; removeDuplicates
    // returns how many it dropped, and 0 means each name is unique.
    for (const QString& line : data.Lines(group)) names << line.section('=', 0, 0).toLower();
    EXPECT_EQ(names.removeDuplicates(), 0) << data.Titles().at(group).toStdString();
  }
}

TEST_F(ExifInfoTest, PreviousAndNextOnlyWhereThereIsAPhoto) {
  AddCameraPhoto(10, "001", "Canon_40D.jpg");
  const QString gone = AddCameraPhoto(11, "002", "Nikon_D70.jpg");
  QFile::remove(gone);
  TfrmExifInfo* window = TfrmExifInfo::Instance(Catalogue());
  window->AddPhotos({10, 11});
  window->show();
  QPushButton* previous = Button(*window, "Previous");
  QPushButton* next = Button(*window, "Next");
  ASSERT_TRUE(previous && next);

  // One row of the walk: the button to press (none for the state right after showing), then the
  // expected index, the enabled states of both buttons and the caption in the first grid row.
  struct TStep {
    QPushButton* Click;
    int Index;
    bool PreviousOn, NextOn;
    const char* Caption;
  };
  const TStep steps[] = {{nullptr, 0, false, true, "2024 / 001 - 001"},
                         {next, 1, true, false, "2024 / 001 - 002"},
                         {previous, 0, false, true, "2024 / 001 - 001"}};
  for (const TStep& step : steps) {
    if (step.Click) step.Click->click();
    EXPECT_EQ(window->CurrentIndex(), step.Index);
    EXPECT_EQ(previous->isEnabled(), step.PreviousOn) << step.Index;
    EXPECT_EQ(next->isEnabled(), step.NextOn) << step.Index;
    EXPECT_EQ(GridRow(*window, 0).value(1), step.Caption);
  }
  // A default file that is gone counts as nothing.
  next->click();
  // The second photo's file was removed after it was catalogued, and its size then reads as zero
  // instead of failing.
  EXPECT_TRUE(window->Data().Lines(TExifData::PhotoInfoGroup).contains("File size=0.00 Mb"));

  Button(*window, "Print")->click();
  EXPECT_EQ(window->StatusText(), "Print comes in a later version.");
}

TEST_F(ExifInfoTest, CtrlCCopiesEveryRowOfTheGroup) {
  AddCameraPhoto(10, "001", "Canon_40D.jpg");
  TfrmExifInfo* window = TfrmExifInfo::Instance(Catalogue());
  window->AddPhotos({10});
  window->show();
  window->SetGroup(window->Data().Titles().indexOf("Camera Id"));
  auto* grid = window->findChild<QTableWidget*>("grid");
  ASSERT_GE(grid->rowCount(), 2);
  // The current cell is the second row's value, so the copy must cover the whole group and not
  // only the selection.
  grid->setCurrentCell(1, 1);
  // Clearing first keeps text left on the clipboard from an earlier run from passing the check.
  QGuiApplication::clipboard()->clear();

  QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);

  QString expected;
  for (const QString& line : window->Data().Lines(window->Group()))
    expected += line.section('=', 0, 0) + '\t' + line.section('=', 1) + "\r\n";
  EXPECT_TRUE(expected.startsWith("Make\tCanon\r\n")) << expected.toStdString();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
}

TEST_F(ExifInfoTest, OneWindowCollectsThePhotosAndAModalOneIsFreed) {
  AddCameraPhoto(10, "001", "Canon_40D.jpg");
  AddCameraPhoto(11, "002", "Nikon_D70.jpg");
  // A QPointer turns null when the window is deleted, which lets the test see that the modal
  // showing freed it.
  QPointer<TfrmExifInfo> window = TfrmExifInfo::Instance(Catalogue());
  window->AddPhotos({10});
  ASSERT_EQ(TfrmExifInfo::Instance(Catalogue()), window.data());
  // Listed photos are not listed twice; a photo not in the archive is left out; the first new
  // one is shown.
  TfrmExifInfo::Instance(Catalogue())->AddPhotos({10, 11, 999});
  EXPECT_EQ(window->PhotoIds(), (QList<int>{10, 11}));
  EXPECT_EQ(window->findChild<QListWidget*>("photos")->count(), 2);
  EXPECT_EQ(window->CurrentIndex(), 0);
  window->AddPhotos({11});
  EXPECT_EQ(window->CurrentIndex(), 1);

  // ExecModal blocks, so the close has to be queued before it; the zero-delay timer fires once the
  // modal loop runs.
  QTimer::singleShot(0, window.data(), [window] { window->close(); });
  window->ExecModal();
  EXPECT_TRUE(window.isNull());
  // After the freed window, Instance gives a new window with an empty photo list.
  EXPECT_TRUE(TfrmExifInfo::Instance(Catalogue())->PhotoIds().isEmpty());
}

}  // namespace
