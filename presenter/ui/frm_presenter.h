#pragma once
// The presenter's window: the slide list of its folder (or files chosen with "Select files"), the
// show settings read from "quillshow4.asf", and the play button that runs the show in the player.

#include "presentation/show_settings.h"
#include "presentation/slide.h"
#include "presentation/slide_locator.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class TfrmPresentatie;
class TShowSettingsPanel;

class TfrmPresenter : public QWidget {
  Q_OBJECT
 public:
  TfrmPresenter(const TSlideList& slides, const TShowSettings& settings, QWidget* parent = nullptr);

  // Replaces the slide list by the chosen files ("Select files").
  void SelectFiles();
  void SetSlides(const TSlideList& slides);
  const TSlideList& Slides() const { return fSlides; }
  // Runs the show with the controls' settings and waits until it ends; nothing for an empty list.
  // False when no slide could be shown.
  bool Play();

  TShowSettingsPanel& Panel() { return *fPanel; }
  // Called with each player before it starts (the program's test seam hooks in here).
  std::function<void(TfrmPresentatie& player)> PlayerCreated;

 private:
  TSlideList fSlides;
  TSlideLocator fLocator;
  TShowSettingsPanel* fPanel;
  QLabel* fStatus;
  QPushButton* fPlay;
};
