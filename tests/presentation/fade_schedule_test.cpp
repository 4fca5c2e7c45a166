// The cross-fade schedule as a table: steps, the parity of the slides faded so far, the step size,
// how many steps, the first and last opacities and the end state.

#include "presentation/fade_schedule.h"

#include <gtest/gtest.h>

namespace {

TEST(FadeSchedule, Table) {
  struct TCase {
    int steps, faded;
    int d;
    size_t count;
    TLayerOpacity first, last, end;
    bool newOnTop;
  } cases[] = {
      // Even: the new slide fades in on the top layer.
      {10, 0, 27, 10, {0, 255}, {243, 12}, {255, 0}, true},
      // Odd: the top layer (the previous slide) fades out over the new one on the bottom layer.
      {10, 1, 27, 10, {255, 0}, {12, 243}, {0, 255}, false},
      {10, 7, 27, 10, {255, 0}, {12, 243}, {0, 255}, false},
      // One step: d = 256, no blend in between; the end state replaces the old slide.
      {1, 0, 256, 1, {0, 255}, {0, 255}, {255, 0}, true},
      {1, 1, 256, 1, {255, 0}, {255, 0}, {0, 255}, false},
      // 127.5 and 42.5 round to the even neighbour: d = 129 and 43.
      {2, 0, 129, 2, {0, 255}, {129, 126}, {255, 0}, true},
      {6, 3, 43, 6, {255, 0}, {40, 215}, {0, 255}, false},
      {30, 0, 9, 29, {0, 255}, {252, 3}, {255, 0}, true},
      {255, 0, 2, 128, {0, 255}, {254, 1}, {255, 0}, true},
      // No steps at all: no fade, only the end state.
      {0, 0, 0, 0, {}, {}, {255, 0}, true},
      {-4, 1, 0, 0, {}, {}, {0, 255}, false},
  };
  for (const TCase& c : cases) {
    const TFadePlan plan = FadeSchedule(c.steps, c.faded);
    const std::string name = "steps " + std::to_string(c.steps) + ", faded " + std::to_string(c.faded);
    EXPECT_EQ(plan.Step, c.d) << name;
    EXPECT_EQ(plan.NewOnTop, c.newOnTop) << name;
    ASSERT_EQ(plan.Steps.size(), c.count) << name;
    EXPECT_EQ(plan.End, c.end) << name;
    if (c.count == 0) continue;
    EXPECT_EQ(plan.Steps.front(), c.first) << name;
    EXPECT_EQ(plan.Steps.back(), c.last) << name;
    for (size_t k = 0; k < plan.Steps.size(); ++k) {
      // The two layers always share full opacity between them, each within 0..255.
      EXPECT_EQ(plan.Steps[k].Top + plan.Steps[k].Bottom, 255) << name << " step " << k;
      EXPECT_GE(std::min(plan.Steps[k].Top, plan.Steps[k].Bottom), 0) << name << " step " << k;
    }
  }
}

}  // namespace
