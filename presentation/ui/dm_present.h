#pragma once
// A program's slide shows: the slide list, the settings and, in the main program, the album
// commands; Run plays them in the player on the screen of the window that starts it.

#include "presentation/ui/frm_presentatie.h"

class QWidget;

class TdmPresent {
 public:
  void ClearSlides() { fSlides.clear(); }
  void AddSlide(const QString& path, int fotoId, const QString& movieFile = {}) {
    fSlides.append({path, fotoId, movieFile});
  }
  void AddSlideFile(const QString& path) { AddSlide(path, 0); }
  void SetSlides(const TSlideList& slides) { fSlides = slides; }
  const TSlideList& Slides() const { return fSlides; }
  TPlayerOptions& Options() { return fOptions; }

  // The show, modal, full screen on from's screen; nothing for an empty list.
  void Run(QWidget* from);

 private:
  TSlideList fSlides;
  TPlayerOptions fOptions;
};
