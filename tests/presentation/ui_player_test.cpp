// The player on the offscreen platform, with real picture files and a clock the test moves: the
// timer by the show time less the loading, the cross-fade's layers, the commands given during a
// fade, skipped files that are no pictures, the keys and the album commands.

#include "common/log.h"
#include "presentation/ui/frm_presentatie.h"
#include "slide_files.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

namespace {

class PlayerTest : public SlideFilesTest {
 protected:
  void SetUp() override {
    SlideFilesTest::SetUp();
    TLog::Instance().Init(TLog::Mode::Appending, dir.path());
  }
  void TearDown() override { TLog::Instance().Finalize(); }

  static QColor Middle(const QImage& picture) { return picture.pixelColor(picture.width() / 2, picture.height() / 2); }
  static bool Near(const QColor& a, Qt::GlobalColor b) {
    const QColor c(b);
    return std::abs(a.red() - c.red()) < 40 && std::abs(a.green() - c.green()) < 40 &&
           std::abs(a.blue() - c.blue()) < 40;
  }

  TPlayerOptions Options(TShowSettings settings) {
    TPlayerOptions options;
    options.Settings = settings;
    // Every look at the clock finds it fLoadMs later: each slide "takes" that long to load.
    options.Clock = [this] { return fNow += fLoadMs; };
    return options;
  }
  static void WaitForSlide(QSignalSpy& spy, int count) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return spy.size() >= count; }, 20000)) << "slides done: " << spy.size();
  }

  qint64 fNow = 0;
  qint64 fLoadMs = 500;
};

TEST_F(PlayerTest, TheTimerShowsSlidesForTheShowTimeLessLoadingWithTheCrossFade) {
  const TSlideList slides =
      SlidesOfFiles({Picture("red.jpg", Qt::red), Picture("sub/green.jpg", Qt::green), Picture("blue.jpg", Qt::blue)});
  TfrmPresentatie player(slides, Options({true, true, 3, 10}));
  QSignalSpy done(&player, &TfrmPresentatie::SlideDone);
  player.Start(nullptr);
  // Full screen, no frame, the first slide at once, the first tick after three seconds.
  EXPECT_TRUE(player.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(player.geometry(), QGuiApplication::primaryScreen()->geometry());
  EXPECT_TRUE(Near(Middle(player.ShownPicture()), Qt::red));
  EXPECT_EQ(player.TimerInterval(), std::optional<int>(TSlideSequencer::kFirstInterval));
  EXPECT_EQ(player.Caption(), QStringLiteral("refreshing ..."));

  player.Tick();
  WaitForSlide(done, 1);
  EXPECT_EQ(done[0], QVariantList({0, true}));
  EXPECT_EQ(player.Caption(), QStringLiteral("red"));
  EXPECT_EQ(player.FadeCounter(), 1);
  EXPECT_EQ(player.Opacity(), (TLayerOpacity{255, 0}));  // faded in on the top layer
  EXPECT_EQ(player.TimerInterval(), std::optional<int>(3000 - 500));
  // The screen-sized picture, proportions kept.
  const QSize screen = player.size();
  EXPECT_EQ(player.ShownPicture().size(), QSize(320, 240).scaled(screen, Qt::KeepAspectRatio));

  fLoadMs = 5000;  // a slide that takes longer than the show time is followed at once
  player.Tick();
  WaitForSlide(done, 2);
  EXPECT_EQ(player.Caption(), QStringLiteral("green"));
  EXPECT_EQ(player.Opacity(), (TLayerOpacity{0, 255}));  // the second fade: onto the bottom layer
  EXPECT_TRUE(Near(Middle(player.ShownPicture()), Qt::green));
  EXPECT_EQ(player.TimerInterval(), std::optional<int>(1));
  // The timer itself goes on to the third slide.
  WaitForSlide(done, 3);
  EXPECT_EQ(done[2], QVariantList({2, true}));
  EXPECT_TRUE(Near(Middle(player.ShownPicture()), Qt::blue));
  player.close();
}

TEST_F(PlayerTest, FilesThatAreNoPictureAreSkippedWithALogLineAndTheShowGoesOn) {
  QFile camera(Picture("tmp.jpg", Qt::gray));
  ASSERT_TRUE(camera.open(QIODevice::ReadOnly));
  const QByteArray jpeg = camera.readAll();
  const TSlideList slides = SlidesOfFiles({Picture("a.jpg", Qt::red),
                                           Make("damaged.jpg", jpeg.left(jpeg.size() / 8) + QByteArray(64, '\xff')),
                                           Make("movie.mpg", QByteArray("\x00\x00\x01\xba", 4) + QByteArray(500, 'x')),
                                           Make("empty.jpg", ""), Path("gone.jpg"), Picture("b.jpg", Qt::blue)});
  TfrmPresentatie player(slides, Options({true, false, 0, 10}));
  QSignalSpy done(&player, &TfrmPresentatie::SlideDone);
  player.Start(nullptr);
  player.Tick();
  WaitForSlide(done, 6);
  QList<bool> shown;
  for (const QVariantList& d : done.mid(0, 6)) shown << d.at(1).toBool();
  // A damaged JPEG may still give the part that was read; everything else is skipped.
  EXPECT_EQ(shown.mid(2), QList<bool>({false, false, false, true}));
  EXPECT_TRUE(shown[0]);
  EXPECT_TRUE(player.isVisible());
  const QString log = TLog::Instance().Lines().join('\n');
  for (const char* name : {"movie.mpg", "empty.jpg", "gone.jpg"})
    EXPECT_TRUE(log.contains(QStringLiteral("Slide [%1] skipped").arg(Path(QString::fromLatin1(name)))))
        << name << "\n"
        << log.toStdString();
  player.close();
}

TEST_F(PlayerTest, AShowOfNothingButUnshowableFilesEnds) {
  TfrmPresentatie player(SlidesOfFiles({Make("empty.jpg", ""), Make("x.mpg", "xxxx")}), Options({true, true, 3, 10}));
  QSignalSpy done(&player, &TfrmPresentatie::SlideDone);
  player.Start(nullptr);
  player.Tick();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !player.isVisible(); }, 20000));
  EXPECT_EQ(done.size(), 2);
  EXPECT_TRUE(player.Sequencer().Stopped());
}

TEST_F(PlayerTest, ACommandGivenDuringAFadeIsHandledAfterIt) {
  const TSlideList slides =
      SlidesOfFiles({Picture("a.jpg", Qt::red), Picture("b.jpg", Qt::green), Picture("c.jpg", Qt::blue)});
  TfrmPresentatie player(slides, Options({true, true, 3, 255}));  // a long fade: 128 frames
  QSignalSpy done(&player, &TfrmPresentatie::SlideDone);
  player.Start(nullptr);
  player.Tick();
  ASSERT_TRUE(QTest::qWaitFor([&] { return player.FadeCounter() == 1; }, 20000));
  ASSERT_TRUE(player.Busy());
  ASSERT_TRUE(done.isEmpty());
  // "Next image" while slide 0 fades: slide 0 finishes first (its fade cut to the end state),
  // then the command moves on from it.
  player.Action(QStringLiteral("Next image"))->trigger();
  ASSERT_EQ(done.size(), 1);
  EXPECT_EQ(done[0], QVariantList({0, true}));
  WaitForSlide(done, 2);
  EXPECT_EQ(done[1], QVariantList({1, true}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !player.Busy(); }, 20000));
  EXPECT_EQ(player.Sequencer().Index(), 1);
  EXPECT_FALSE(player.Sequencer().Running());
  EXPECT_EQ(player.TimerInterval(), std::nullopt);
  EXPECT_EQ(player.Opacity(), (TLayerOpacity{0, 255}));
  // Commands while a slide loads wait for it too: two at once end two slides further.
  player.Command(TfrmPresentatie::TCommand::Previous);
  player.Command(TfrmPresentatie::TCommand::Previous);
  ASSERT_TRUE(QTest::qWaitFor([&] { return done.size() >= 4 && !player.Busy(); }, 20000));
  EXPECT_EQ(player.Sequencer().Index(), 2);  // 1 -> 0 -> the last
  player.close();
}

TEST_F(PlayerTest, WithoutTheTimerTheFirstSlideComesTwiceAndTheShowWaits) {
  const TSlideList slides = SlidesOfFiles({Picture("a.jpg", Qt::red), Picture("b.jpg", Qt::green)});
  TfrmPresentatie player(slides, Options({false, true, 3, 10}));
  QSignalSpy done(&player, &TfrmPresentatie::SlideDone);
  player.Start(nullptr);
  EXPECT_TRUE(Near(Middle(player.ShownPicture()), Qt::red));  // preloaded
  EXPECT_TRUE(player.TimerInterval().has_value());
  player.Tick();
  WaitForSlide(done, 1);
  EXPECT_EQ(done[0], QVariantList({0, true}));  // faded in over itself
  ASSERT_TRUE(QTest::qWaitFor([&] { return !player.Busy(); }, 20000));
  EXPECT_EQ(player.TimerInterval(), std::nullopt);
  // "Previous image" on the first slide shows the last.
  player.Action(QStringLiteral("Previous image"))->trigger();
  WaitForSlide(done, 2);
  EXPECT_EQ(done[1], QVariantList({1, true}));
  player.close();
}

TEST_F(PlayerTest, ZeroStepsWithTheEffectOnShowsWithoutAFade) {
  TfrmPresentatie player(SlidesOfFiles({Picture("a.jpg", Qt::red)}), Options({true, true, 3, 0}));
  QSignalSpy done(&player, &TfrmPresentatie::SlideDone);
  player.Start(nullptr);
  player.Tick();
  WaitForSlide(done, 1);
  EXPECT_EQ(player.FadeCounter(), 0);
  EXPECT_EQ(player.Opacity(), (TLayerOpacity{255, 255}));
  EXPECT_TRUE(Near(Middle(player.ShownPicture()), Qt::red));
  player.close();
}

TEST_F(PlayerTest, EscapeAndDoubleClickEndTheShow) {
  const TSlideList slides = SlidesOfFiles({Picture("a.jpg", Qt::red)});
  for (int way = 0; way < 2; ++way) {
    TfrmPresentatie player(slides, Options({true, true, 3, 10}));
    player.Start(nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&player));
    if (way == 0)
      QTest::keyClick(&player, Qt::Key_Escape);
    else
      QTest::mouseDClick(&player, Qt::LeftButton);
    EXPECT_FALSE(player.isVisible()) << way;
    EXPECT_TRUE(player.Sequencer().Stopped()) << way;
    EXPECT_EQ(player.TimerInterval(), std::nullopt) << way;
  }
}

TEST_F(PlayerTest, TheAlbumCommandsActOnArchivePhotosWhileAnAlbumIsCurrent) {
  TSlideList slides = SlidesOfFiles({Picture("a.jpg", Qt::red), Picture("b.jpg", Qt::green)});
  slides[0].FotoId = 17;
  slides[1].MovieFile = Path("b.mpg");
  QList<int> added, removed;
  QStringList played;
  bool hasAlbum = true;
  TPlayerOptions options = Options({false, false, 3, 10});
  options.Album = {[&] { return hasAlbum; }, [&](int id) { added << id; }, [&](int id) { removed << id; },
                   [&](const QString& movie) { played << movie; }};
  TfrmPresentatie player(slides, options);
  QSignalSpy done(&player, &TfrmPresentatie::SlideDone);
  player.Start(nullptr);
  player.Tick();
  WaitForSlide(done, 1);
  EXPECT_TRUE(player.Action("Add to Album")->isEnabled());
  EXPECT_FALSE(player.Action("Play movie")->isEnabled());
  QTest::keyClick(&player, Qt::Key_Insert);
  QTest::keyClick(&player, Qt::Key_Delete);
  EXPECT_EQ(added, QList<int>({17}));
  EXPECT_EQ(removed, QList<int>({17}));
  // The next slide has no photo id: no album command; its movie plays on request only.
  player.Command(TfrmPresentatie::TCommand::Next);
  WaitForSlide(done, 2);
  EXPECT_TRUE(played.isEmpty());
  EXPECT_FALSE(player.Action("Add to Album")->isEnabled());
  QTest::keyClick(&player, Qt::Key_Insert);
  EXPECT_EQ(added.size(), 1);
  player.Action("Play movie")->trigger();
  EXPECT_EQ(played, QStringList({Path("b.mpg")}));
  player.close();
}

TEST_F(PlayerTest, ThePresenterHasNoAlbumCommandsAndCaptionsWithTheExtension) {
  TPlayerOptions options = Options({false, false, 3, 10});
  options.Presenter = true;
  TfrmPresentatie player(SlidesOfFiles({Picture("a.jpg", Qt::red)}), options);
  QSignalSpy done(&player, &TfrmPresentatie::SlideDone);
  player.Start(nullptr);
  EXPECT_EQ(player.Caption(), QStringLiteral("Quillora"));
  EXPECT_EQ(player.Action("Add to Album"), nullptr);
  EXPECT_TRUE(player.windowFlags() & Qt::WindowStaysOnTopHint);
  player.Tick();
  WaitForSlide(done, 1);
  EXPECT_EQ(player.Caption(), QStringLiteral("a.jpg"));
  player.close();
}

}  // namespace
