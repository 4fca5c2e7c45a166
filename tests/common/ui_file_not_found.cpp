// The "File not found" dialog with volumes made of temporary folders, and the
// file locator asking through it.

#include "temp_folder_test_base.h"

#include "common/file_locator.h"
#include "common/ui/frm_file_not_found.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTimer>

namespace {

class FileNotFoundTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    fDiscA = Path(QStringLiteral("discA"));
    fDiscB = Path(QStringLiteral("discB"));
    fFixed = Path(QStringLiteral("fixed"));
    for (const QString& root : {fDiscA, fDiscB, fFixed}) QDir().mkpath(root);
    fVolumes = [this] {
      // Two disc volumes with labels and one fixed volume without a label, each with a filesystem
      // type and a device.
      return QList<vx_files::TVolume>{{fDiscA, QStringLiteral("FOTO_07"), "iso9660", "/dev/sr0", 0},
                                      {fDiscB, QStringLiteral("FOTO_08"), "udf", "/dev/sr1", 0},
                                      {fFixed, QString(), "ext4", "/dev/sda1", 0}};
    };
  }
  QString fDiscA, fDiscB, fFixed;
  TfrmFileNotFound::TVolumes fVolumes;
};

TEST_F(FileNotFoundTest, OffersTheDiscsAndFindsTheFileUnderItsFolderOnTheChosenOne) {
  const QString moved = Make(QStringLiteral("discB/foto/2009/f2009_012_007.jpg"));
  TfrmFileNotFound dialog(nullptr, QStringLiteral("E:\\foto\\2009\\f2009_012_007.jpg"), QStringLiteral("FOTO_08"),
                          fVolumes);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("File not found"));
  // Only the two disc roots are offered, in the order fVolumes lists them.
  EXPECT_EQ(dialog.Offered(), QStringList({fDiscA, fDiscB}));  // the fixed disk is not offered

  // On discA the file is not under foto/2009, so Ok fails, the status says so, and the dialog is
  // not accepted.
  dialog.Drives()->setCurrentIndex(0);  // the wrong disc
  EXPECT_FALSE(dialog.Ok());
  EXPECT_EQ(dialog.Status()->text(), QStringLiteral("File not found"));
  EXPECT_NE(dialog.result(), int(QDialog::Accepted));

  // On discB the file lies under the stored path's folders below its drive, so Ok accepts and
  // returns the cleaned path.
  dialog.Drives()->setCurrentIndex(1);
  EXPECT_TRUE(dialog.Ok());
  EXPECT_EQ(dialog.ChosenPath(), QDir::cleanPath(moved));
  EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
}

TEST_F(FileNotFoundTest, ThePathsOwnVolumeIsPreselected) {
  TfrmFileNotFound dialog(nullptr, fDiscB + QStringLiteral("/foto/x.jpg"), QStringLiteral("FOTO_08"), fVolumes);
  // The volume whose root begins the stored path is the one selected at the start.
  EXPECT_EQ(dialog.Drives()->currentData().toString(), fDiscB);
}

TEST_F(FileNotFoundTest, BrowseTakesTheChosenFileWhenItExists) {
  const QString elsewhere = Make(QStringLiteral("fixed/rescued/x.jpg"));
  TfrmFileNotFound dialog(nullptr, QStringLiteral("E:\\foto\\x.jpg"), QStringLiteral("FOTO_07"), fVolumes);
  QString title;
  dialog.SetBrowse([&](const QString& caption, const QString&) {
    title = caption;
    return Path(QStringLiteral("fixed/rescued/missing.jpg"));
  });
  // Browse refuses a chosen file that does not exist; its caption is "Find: " followed by the
  // stored path.
  EXPECT_FALSE(dialog.Browse());
  EXPECT_EQ(title, QStringLiteral("Find: E:\\foto\\x.jpg"));
  EXPECT_EQ(dialog.Status()->text(), QStringLiteral("File not found"));
  dialog.SetBrowse([&](const QString&, const QString&) { return elsewhere; });
  EXPECT_TRUE(dialog.Browse());
  EXPECT_EQ(dialog.ChosenPath(), elsewhere);
}

TEST_F(FileNotFoundTest, TheLocatorAsksThroughTheDialogAndRemembersTheFolder) {
  const QString found = Make(QStringLiteral("fixed/rescued/a.jpg"));
  Make(QStringLiteral("fixed/rescued/b.jpg"));
  // A locator that sees no volumes at all: only the dialog can help.
  TFileLocator locator([] { return QStringList(); }, [](const QString&) { return QStringLiteral("RESCUE"); });
  // Install makes the dialog the locator's not-found step.
  TfrmFileNotFound::Install(locator);
  int shown = 0;
  // The dialog runs modally, so a zero-delay timer acts on it from inside the dialog's event loop,
  // and Browse accepts it with the found file.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<TfrmFileNotFound*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    ++shown;
    dialog->SetBrowse([&](const QString&, const QString&) { return found; });
    dialog->Browse();
  });
  QString label = QStringLiteral("FOTO_07");
  EXPECT_EQ(locator.Locate(QStringLiteral("/media/nobody/FOTO_07/a.jpg"), label), found);
  EXPECT_EQ(shown, 1);
  // The label becomes "RESCUE", the label of the found file's root.
  EXPECT_EQ(label, QStringLiteral("RESCUE"));
  // The next file of that disc is found in the remembered folder without asking.
  EXPECT_EQ(locator.Locate(QStringLiteral("/media/nobody/FOTO_07/b.jpg"), label),
            QDir(Path(QStringLiteral("fixed/rescued"))).filePath(QStringLiteral("b.jpg")));
  // b.jpg came from the remembered folder fixed/rescued, and the dialog was not shown a second
  // time.
  EXPECT_EQ(shown, 1);
}

}  // namespace
