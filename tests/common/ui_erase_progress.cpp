// The erase window on the offscreen platform, erasing an ISO image file that xorriso wrote (there is
// no disc here): the bar, the end message, "Close" enabled only at the end, and a failing erase.

#include "common/ui/frm_erase_progress.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class EraseProgressTest : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return fDir.filePath(name); }
  QString Make(const QString& name, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(Path(name)).absolutePath());
    QFile file(Path(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return Path(name);
  }
  // The shell line is put in front and the file is made executable by its owner, so SetProgram can
  // run it.
  QString Script(const QString& name, const QByteArray& body) {
    const QString path = Make(name, "#!/bin/sh\n" + body);
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
  }
  // An ISO image holding one file, written by the disc writer the exports use.
  QString Disc() {
    // The burn request names the image path, a volume name, and pairs of source file and path on
    // the disc.
    const QString file = Make("export/A/x.jpg", "picture\n");
    TdmBurner burner;
    QString error;
    EXPECT_TRUE(burner.Burn({Path("disc.iso"), "Holiday", {{file, "A/x.jpg"}}}, {}, &error)) << error.toStdString();
    return Path("disc.iso");
  }
  // Returns xorriso's "Media status" line, or its whole output when no such line appears, so a
  // failed check shows what xorriso said.
  static QString MediaStatus(const QString& iso) {
    QProcess xorriso;
    xorriso.start("xorriso", {"-outdev", "stdio:" + iso});
    xorriso.waitForFinished(-1);
    const QString output = QString::fromUtf8(xorriso.readAllStandardOutput() + xorriso.readAllStandardError());
    for (const QString& line : output.split('\n'))
      if (line.startsWith("Media status")) return line;
    return output;
  }

  QTemporaryDir fDir;
};

}  // namespace

TEST_F(EraseProgressTest, AnErasedImageEndsWithEraseCompleteAndClose) {
  const QString iso = Disc();
  // The image must start non-blank, or the final blank check would prove nothing.
  ASSERT_FALSE(MediaStatus(iso).contains("is blank")) << MediaStatus(iso).toStdString();
  TfrmEraseProgress window(iso);
  EXPECT_EQ(window.windowTitle(), "Erasing disc ...");
  EXPECT_FALSE(window.CloseButton()->isEnabled());
  window.show();  // starts the erase
  // qWaitFor keeps processing events for up to 60 s while the erase runs.
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.Finished(); }, 60000));

  EXPECT_TRUE(window.Succeeded()) << window.Error().toStdString();
  EXPECT_EQ(window.Status()->text(), "Erase complete");
  EXPECT_EQ(window.Bar()->value(), 100);
  EXPECT_TRUE(window.CloseButton()->isEnabled());
  EXPECT_TRUE(MediaStatus(iso).contains("is blank")) << MediaStatus(iso).toStdString();
  const QString folder = QStringLiteral(QUILLORA_ARTEFACTS "/export-dialogs");
  QDir().mkpath(folder);
  // The screenshot goes to the artefacts folder for inspection.
  EXPECT_TRUE(window.grab().save(folder + "/erase-progress.png"));
  window.CloseButton()->click();
  EXPECT_FALSE(window.isVisible());
}

TEST_F(EraseProgressTest, TheWindowStaysWhileTheEraseRunsAndSaysWhenItFailed) {
  // A writer that reports a quarter done and then waits for the test before it fails.
  const QString go = Path("go");
  TfrmEraseProgress window(Path("disc.iso"));
  // The script prints a 25% progress line, waits until the file "go" exists, then writes an error
  // to stderr and exits with code 1.
  window.SetProgram(Script("slow-xorriso",
                           "echo 'xorriso : UPDATE : Blanking  ( 25.0% done in 1 seconds )'\n"
                           "while [ ! -f '" +
                               go.toUtf8() +
                               "' ]; do sleep 0.05; done\n"
                               "echo 'libburn : SORRY : Medium is not erasable' >&2\nexit 1\n"));
  window.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.Bar()->value() == 25; }, 60000));
  EXPECT_TRUE(window.Running());
  // While the erase runs, reject and close are both ignored: the window stays visible and Close
  // stays disabled.
  window.reject();
  window.close();
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(window.CloseButton()->isEnabled());

  // Creating "go" lets the script reach its failure.
  Make("go", "");
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.Finished(); }, 60000));
  EXPECT_FALSE(window.Succeeded());
  // Error holds exactly the stderr line of the failed run.
  EXPECT_EQ(window.Error(), "libburn : SORRY : Medium is not erasable");
  EXPECT_TRUE(window.Status()->text().startsWith("An error occurred while erasing the disc"));
  EXPECT_TRUE(window.CloseButton()->isEnabled());
  window.reject();
  EXPECT_FALSE(window.isVisible());
}
