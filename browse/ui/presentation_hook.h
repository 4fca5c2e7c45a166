#pragma once
// "Start presentation" of the photo viewer and the image window: the slide-show player sits beside
// this folder, not below it, so the program sets this hook once at start. Without it the command
// does nothing.

#include <QList>

#include <functional>

class QWidget;
class TCatalogue;

struct TPresentationHook {
  // Plays the photos, in this order, full screen on from's screen; returns when the show ends.
  using TStart = std::function<void(QWidget* from, TCatalogue& catalogue, const QList<int>& fotoIds)>;
  static inline TStart Start;
};
