// The order and pace of a show without a window, on a clock the test moves.

#include "presentation/slide_sequencer.h"

#include <gtest/gtest.h>

namespace {

struct Show {
  explicit Show(int count, TShowSettings settings = {}) : seq(count, settings, [this] { return now; }) {}
  // Slide i loads for loadMs and is then on the screen.
  void Present(int i, qint64 loadMs) {
    i = seq.BeginSlide(i);
    now += loadMs;
    seq.SlideShown(i);
  }
  qint64 now = 1000000;
  TSlideSequencer seq;
};

TEST(SlideSequencer, ASlideStaysItsShowTimeLessTheTimeSpentLoadingIt) {
  struct TCase {
    int showTime;
    qint64 loadMs;
    int interval;
  } cases[] = {{3, 1000, 2000}, {3, 5000, 1}, {3, 3000, 1}, {3, 2999, 1}, {12, 250, 11750}, {0, 0, 1}, {0, 40, 1}};
  for (const TCase& c : cases) {
    Show show(4, {true, true, c.showTime, 10});
    show.seq.Start();
    show.Present(show.seq.Tick(), c.loadMs);
    EXPECT_EQ(show.seq.Timer(), std::optional<int>(c.interval)) << c.showTime << "s, loading " << c.loadMs;
  }
}

TEST(SlideSequencer, WithoutTheTimerTheFirstTickStillComesThenTheShowWaits) {
  Show show(3, {false, true, 3, 10});
  show.seq.Start();
  EXPECT_EQ(show.seq.Timer(), std::optional<int>(TSlideSequencer::kFirstInterval));
  EXPECT_EQ(show.seq.Tick(), 0);
  show.Present(0, 10);
  EXPECT_EQ(show.seq.Timer(), std::nullopt);
  // Manual steps leave the timer off too.
  show.Present(*show.seq.Next(), 10);
  EXPECT_EQ(show.seq.Index(), 1);
  EXPECT_EQ(show.seq.Timer(), std::nullopt);
}

TEST(SlideSequencer, DirectionAndWrapAround) {
  Show show(3);
  show.seq.Start();
  show.Present(show.seq.Tick(), 0);
  EXPECT_EQ(show.seq.Index(), 0);
  // "Previous image" on the first slide shows the last, and stops the running show.
  EXPECT_EQ(show.seq.Previous(), std::optional<int>(2));
  EXPECT_FALSE(show.seq.Running());
  EXPECT_EQ(show.seq.Direction(), -1);
  show.Present(2, 0);
  EXPECT_EQ(show.seq.Timer(), std::nullopt);
  // "Next image" past the last shows the first.
  EXPECT_EQ(show.seq.Next(), std::optional<int>(0));
  EXPECT_EQ(show.seq.Direction(), 1);
  show.Present(0, 0);
  // "Show reverse" runs backwards around the start, and is offered once per show.
  EXPECT_TRUE(show.seq.ReverseEnabled());
  show.seq.ShowReverse();
  EXPECT_TRUE(show.seq.Running());
  EXPECT_FALSE(show.seq.ShowEnabled());
  EXPECT_EQ(show.seq.Tick(), 2);
  show.Present(show.seq.Tick(), 0);
  EXPECT_EQ(show.seq.Tick(), 1);
  show.seq.Show();
  EXPECT_EQ(show.seq.Direction(), 1);
  EXPECT_EQ(show.seq.Tick(), 0);
  EXPECT_FALSE(show.seq.ReverseEnabled());
}

TEST(SlideSequencer, PauseShowAndStop) {
  Show show(2, {true, true, 5, 10});
  show.seq.Start();
  show.Present(show.seq.Tick(), 1000);
  ASSERT_EQ(show.seq.Timer(), std::optional<int>(4000));
  show.seq.Pause();
  EXPECT_EQ(show.seq.Timer(), std::nullopt);
  EXPECT_TRUE(show.seq.ShowEnabled());
  EXPECT_FALSE(show.seq.PauseEnabled());
  show.seq.Show();
  EXPECT_EQ(show.seq.Timer(), std::optional<int>(4000));
  show.seq.Stop();
  EXPECT_TRUE(show.seq.Stopped());
  EXPECT_EQ(show.seq.Timer(), std::nullopt);
  // A slide that finishes loading after the stop sets no timer.
  show.Present(1, 0);
  EXPECT_EQ(show.seq.Timer(), std::nullopt);
}

TEST(SlideSequencer, UnshowableSlidesAreSkippedAtOnceUntilAllOfThemFailedInARow) {
  Show show(3, {false, true, 3, 10});
  show.seq.Start();
  // Skipping goes on at once in the show's direction, also when nothing runs.
  ASSERT_EQ(show.seq.Previous(), std::optional<int>(2));
  EXPECT_TRUE(show.seq.SlideSkipped(2));
  EXPECT_EQ(show.seq.Timer(), std::optional<int>(1));
  EXPECT_EQ(show.seq.Tick(), 1);
  EXPECT_TRUE(show.seq.SlideSkipped(1));
  show.Present(show.seq.Tick(), 0);  // slide 0 can be shown: the count starts again
  EXPECT_TRUE(show.seq.SlideSkipped(2));
  EXPECT_TRUE(show.seq.SlideSkipped(1));
  EXPECT_FALSE(show.seq.SlideSkipped(0));
  EXPECT_EQ(show.seq.Timer(), std::nullopt);
}

TEST(SlideSequencer, AnEmptyShowHasNothingToShow) {
  Show show(0);
  show.seq.Start();
  EXPECT_EQ(show.seq.Timer(), std::nullopt);
  EXPECT_EQ(show.seq.Next(), std::nullopt);
  EXPECT_EQ(show.seq.Previous(), std::nullopt);
}

}  // namespace
