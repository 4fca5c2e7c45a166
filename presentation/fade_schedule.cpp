#include "presentation/fade_schedule.h"

#include <cmath>

TFadePlan FadeSchedule(int steps, int fadedSoFar) {
  TFadePlan plan;
  plan.NewOnTop = fadedSoFar % 2 == 0;
  plan.End = plan.NewOnTop ? TLayerOpacity{255, 0} : TLayerOpacity{0, 255};
  if (steps < 1) return plan;
  // nearbyint rounds in the default mode, halves to the even neighbour.
  plan.Step = int(std::nearbyint(255.0 / steps)) + 1;
  for (int k = 0; k <= steps; ++k) {
    const int in = k * plan.Step;  // the new slide's layer
    if (in > 255) break;
    plan.Steps.push_back(plan.NewOnTop ? TLayerOpacity{in, 255 - in} : TLayerOpacity{255 - in, in});
  }
  return plan;
}
