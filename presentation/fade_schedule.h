#pragma once
// The cross-fade of two picture layers as a plain schedule of opacities, so the window only plays it
// back: which layer takes the new slide, and the opacities (0 transparent .. 255 opaque) of the top
// and the bottom layer at every step, then at the end.

#include <vector>

struct TLayerOpacity {
  int Top = 255;
  int Bottom = 255;
  bool operator==(const TLayerOpacity&) const = default;
};

struct TFadePlan {
  bool NewOnTop = true;  // the new slide goes to the top layer (else to the bottom one)
  int Step = 0;          // the opacity change per step, d
  std::vector<TLayerOpacity> Steps;
  TLayerOpacity End;  // after the last step: the new slide's layer opaque, the other transparent
};

// The fade of steps steps, with the count of slides faded so far choosing the layers: an odd count
// fades the top layer out over the new slide on the bottom layer, an even one the new slide in on
// the top layer. d = 255 / steps rounded (halves to even) plus one, and a step is taken while its
// opacity stays within 0..255: 10 steps give d = 27 and 10 steps, 1 step gives d = 256 and a single
// step with the old slide still opaque. Fewer than 1 step give no steps at all.
TFadePlan FadeSchedule(int steps, int fadedSoFar);
