// The real quillshow4 on a folder the test makes: pictures in sub-folders, a damaged JPEG, a movie,
// an empty ".jpg"; its settings from the working folder; its log; a clean end on Escape. The
// offscreen platform takes no keys from outside, so the program's --test-escape-after seam posts
// Escape to its own player once the given number of slides was shown or skipped.

#include "presenter/ui/frm_presenter.h"
#include "presentation/ui/show_settings_panel.h"
#include "slide_files.h"

#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

namespace {

struct TRun {
  int status = -1;
  QString err;
};

class PresenterTest : public SlideFilesTest {
 protected:
  // A real MPEG movie when ffmpeg is there, else bytes that start like one.
  QString Movie(const QString& name) {
    const QString path = Path(name);
    QDir().mkpath(QFileInfo(path).path());
    if (!QStandardPaths::findExecutable("ffmpeg").isEmpty()) {
      QProcess ffmpeg;
      ffmpeg.start("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=25", "-t", "1",
                              "-c:v", "mpeg1video", "-f", "mpeg", path});
      if (ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0) return path;
    }
    return Make(name, QByteArray("\x00\x00\x01\xba", 4) + QByteArray(4000, 'm'));
  }
  TRun Run(const QStringList& args, const QString& workingFolder) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUILLORA_HOME", Path("home"));  // log.txt goes there
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(workingFolder);
    p.start(QUILLSHOW4_PATH, args);
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError())};
  }
  QString Log() { return QString::fromUtf8(Content(Path("home/log.txt"))); }
};

TEST_F(PresenterTest, PlaysItsFolderSkipsWhatIsNoPictureAndEndsCleanlyOnEscape) {
  QDir().mkpath(Path("home"));
  Picture("show/a.jpg", Qt::red);
  Picture("show/pics/b.JPG", Qt::green);
  Picture("show/pics/deeper/c.jpeg", Qt::blue);
  const QString movie = Movie("show/pics/m.mpg");
  QFile camera(Path("show/a.jpg"));
  ASSERT_TRUE(camera.open(QIODevice::ReadOnly));
  const QString damaged = Make("show/z_damaged.jpg", camera.readAll().left(2) + QByteArray(3000, '\x17'));
  const QString empty = Make("show/pics/empty.jpg", "");
  // The settings of the working folder: at once, no fade.
  Make("cwd/quillshow4.asf", "TPresentationState.showTime=0\r\nTPresentationState.useEffect=0\r\n");

  const TRun run = Run({"--play", "--test-escape-after", "6", Path("show")}, Path("cwd"));
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  const QString log = Log();
  EXPECT_TRUE(log.contains("6 pictures in [" + Path("show") + "]")) << log.toStdString();
  EXPECT_TRUE(log.contains("6 slides, timer on, show time 0 s, no effect")) << log.toStdString();
  for (const QString& shown : {Path("show/a.jpg"), Path("show/pics/b.JPG"), Path("show/pics/deeper/c.jpeg")})
    EXPECT_TRUE(log.contains("Slide [" + shown + "]\r\n")) << shown.toStdString();
  for (const QString& skipped : {movie, damaged, empty})
    EXPECT_TRUE(log.contains("Slide [" + skipped + "] skipped: ")) << skipped.toStdString() << "\n"
                                                                   << log.toStdString();
  EXPECT_TRUE(log.contains("Escape: the show ends"));
  EXPECT_TRUE(log.contains("the show ended"));
}

TEST_F(PresenterTest, AnEmptyFolderSaysSoAndEnds) {
  QDir().mkpath(Path("home"));
  QDir().mkpath(Path("nothing/sub"));
  Make("nothing/notes.txt");
  const TRun run = Run({"--play", Path("nothing")}, Path("nothing"));
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.err.contains("No pictures were found in " + Path("nothing"))) << run.err.toStdString();
  EXPECT_TRUE(Log().contains("No pictures were found"));
}

TEST_F(PresenterTest, TheWindowOffersItsSettingsAndPlaysOnlyWithSlides) {
  TfrmPresenter window({}, {false, true, 8, 3});
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Quillora Presenter"));
  EXPECT_EQ(window.Panel().Settings(), (TShowSettings{false, true, 8, 3}));
  auto* play = window.findChild<QPushButton*>("btnPlay");
  ASSERT_NE(play, nullptr);
  EXPECT_FALSE(play->isEnabled());
  EXPECT_FALSE(window.Play());
  window.SetSlides(CollectSlides(Path("absent")));
  EXPECT_FALSE(play->isEnabled());
  window.SetSlides(SlidesOfFiles({Picture("x.png", Qt::red)}));
  EXPECT_TRUE(play->isEnabled());
}

}  // namespace
