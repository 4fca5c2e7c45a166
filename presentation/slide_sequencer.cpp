/*
 * Holds a show's position, direction and timer state as plain values that the window reads after
 * each call. Commands and reports of shown or skipped slides rewrite fTimerOn and fInterval, which
 * Timer() exposes. The clock is read only in BeginSlide and SlideShown, so a slide's interval is
 * what remains of its show time after loading.
 */
#include "presentation/slide_sequencer.h"

#include <utility>

TSlideSequencer::TSlideSequencer(int count, const TShowSettings& settings, TClock clock)
    : fCount(count), fSettings(settings), fClock(std::move(clock)) {}

int TSlideSequencer::Wrap(int i) const {
  // Wrapping goes one step only: with 5 slides, 5 becomes 0 and -1 becomes 4; an empty show gives
  // -1.
  if (fCount <= 0) return -1;
  if (i >= fCount) return 0;
  if (i < 0) return fCount - 1;
  return i;
}

void TSlideSequencer::Start() {
  fRunning = true;
  fInterval = kFirstInterval;
  fTimerOn = fCount > 0;
}

int TSlideSequencer::BeginSlide(int i) {
  fTimerOn = false;
  fSlideStart = fClock();
  return Wrap(i);
}

void TSlideSequencer::SlideShown(int i) {
  fIndex = i;
  fFailedInRow = 0;
  const qint64 elapsed = fClock() - fSlideStart;
  const qint64 showTime = qint64(fSettings.ShowTime) * 1000;
  // A show time of 3 with 800 ms of loading arms 2200 ms; 3000 ms or more of loading arms 1 ms.
  fInterval = elapsed < showTime ? int(showTime - elapsed) : 1;
  ArmIfRunning();
}

bool TSlideSequencer::SlideSkipped(int i) {
  fIndex = i;
  // Failures count since the last shown slide; with 4 slides, the fourth skip in a row ends the
  // show.
  if (++fFailedInRow >= fCount) {
    fTimerOn = false;
    return false;
  }
  fInterval = 1;
  // A skip arms the timer even when paused, so the show gets past the bad slide; only after Stop
  // does it stay off.
  fTimerOn = !fStopped;
  return true;
}

std::optional<int> TSlideSequencer::Next() {
  fDirection = 1;
  // A manual step pauses the show, so SlideShown then leaves the timer off.
  fRunning = false;
  fTimerOn = false;
  if (fCount <= 0) return std::nullopt;
  return Wrap(fIndex + 1);
}

std::optional<int> TSlideSequencer::Previous() {
  fDirection = -1;
  fRunning = false;
  fTimerOn = false;
  if (fCount <= 0) return std::nullopt;
  return Wrap(fIndex - 1);
}

void TSlideSequencer::Show() {
  fDirection = 1;
  fRunning = true;
  ArmIfRunning();
}

void TSlideSequencer::ShowReverse() {
  fDirection = -1;
  fRunning = true;
  fReverseEnabled = false;  // for the rest of the show
  ArmIfRunning();
}

void TSlideSequencer::Pause() {
  fRunning = false;
  fTimerOn = false;
}

void TSlideSequencer::Stop() {
  fStopped = true;
  fRunning = false;
  fTimerOn = false;
}
