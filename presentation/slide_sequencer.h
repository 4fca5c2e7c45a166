#pragma once
// The order and pace of a slide show without a window: which slide comes next for the timer and for
// each command, whether the timer runs and for how long. A slide's time counts from the start of
// loading it, so the time spent loading (and fading) is taken off the show time. The clock is passed
// in, so tests decide how long loading takes.

#include "presentation/show_settings.h"

#include <QtGlobal>

#include <functional>
#include <optional>

class TSlideSequencer {
 public:
  using TClock = std::function<qint64()>;  // milliseconds, never going back
  // The first tick comes this long after the start, whatever the settings.
  static constexpr int kFirstInterval = 3000;

  TSlideSequencer(int count, const TShowSettings& settings, TClock clock);

  // --- the show ---------------------------------------------------------------------------------
  // Running, the timer armed for the first slide.
  void Start();
  // The slide the timer shows: the current one plus the direction, around at both ends.
  int Tick() const { return Wrap(fIndex + fDirection); }
  // Loading slide i begins: the timer stops and the slide's time starts. i wraps around.
  int BeginSlide(int i);
  // Slide i is on the screen: the timer is armed for the rest of the show time (1 ms when loading
  // took all of it), when the show runs with the timer.
  void SlideShown(int i);
  // Slide i could not be shown (missing, not a picture): the show moves on from it at once in its
  // direction, also when not running. True while some slide of the show may still be shown; false
  // once every slide in a row failed.
  bool SlideSkipped(int i);

  // --- commands: each returns the slide to show now, if any -------------------------------------
  std::optional<int> Next();
  std::optional<int> Previous();
  void Show();
  void ShowReverse();
  void Pause();
  void Stop();

  // --- state ------------------------------------------------------------------------------------
  int Count() const { return fCount; }
  int Index() const { return fIndex; }
  int Direction() const { return fDirection; }
  bool Running() const { return fRunning; }
  bool Stopped() const { return fStopped; }
  bool ShowEnabled() const { return !fRunning; }
  bool PauseEnabled() const { return fRunning; }
  bool ReverseEnabled() const { return fReverseEnabled; }  // off for good once used
  // The interval the timer is armed with, or nothing while it is off.
  std::optional<int> Timer() const { return fTimerOn ? std::optional<int>(fInterval) : std::nullopt; }
  int Wrap(int i) const;

 private:
  void ArmIfRunning() { fTimerOn = fRunning && fSettings.UseTimer && !fStopped; }

  int fCount;
  TShowSettings fSettings;
  TClock fClock;
  int fIndex = -1;
  int fDirection = 1;
  bool fRunning = false;
  bool fStopped = false;
  bool fReverseEnabled = true;
  bool fTimerOn = false;
  int fInterval = kFirstInterval;
  qint64 fSlideStart = 0;
  int fFailedInRow = 0;
};
