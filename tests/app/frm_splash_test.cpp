/*
 * Checks the splash's fixed size, then that after StartFadeOut it stays visible for 24 ticks with
 * alpha at 15 and hides on the 25th.
 */
#include "app/ui/frm_splash.h"

#include <gtest/gtest.h>

namespace {

TEST(Splash, FadesOutInTwentyFiveTicks) {
  TfrmSplash splash;
  EXPECT_EQ(splash.size(), QSize(399, 249));
  splash.show();
  splash.StartFadeOut();
  for (int tick = 1; tick <= 24; ++tick) {
    splash.Tick();
    ASSERT_TRUE(splash.isVisible()) << "hidden after " << tick << " ticks";
  }
  EXPECT_EQ(splash.Alpha(), 15);
  splash.Tick();
  EXPECT_FALSE(splash.isVisible());
  EXPECT_FALSE(splash.Fading());
}

}  // namespace
