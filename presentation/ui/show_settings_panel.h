#pragma once
// The four show settings as controls: "Use timer" with the "Show time" slider, "Use effect" with the
// "Steps" slider, each slider and its labels disabled while its box is off. The main program's
// "Presentation settings" dialog and the presenter's window both hold one.

#include "presentation/show_settings.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QSlider;

class TShowSettingsPanel : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMaximum = 30;  // of both sliders

  explicit TShowSettingsPanel(QWidget* parent = nullptr);

  void SetSettings(const TShowSettings& settings);
  TShowSettings Settings() const;

  QCheckBox* UseTimerBox() const { return fUseTimer; }
  QCheckBox* UseEffectBox() const { return fUseEffect; }
  QSlider* ShowTimeSlider() const { return fShowTime; }
  QSlider* StepsSlider() const { return fSteps; }
  QLabel* ShowTimeLabel() const { return fShowTimeValue; }
  QLabel* StepsLabel() const { return fStepsValue; }

 private:
  void UpdateControls();

  QCheckBox* fUseTimer;
  QCheckBox* fUseEffect;
  QSlider* fShowTime;
  QSlider* fSteps;
  QLabel* fShowTimeCaption;
  QLabel* fStepsCaption;
  QLabel* fShowTimeValue;
  QLabel* fStepsValue;
  // Values outside the sliders' range (the file is not range-checked) pass through unchanged
  // unless the user moves the slider.
  TShowSettings fLoaded;
};
