/*
 * Shows the four show settings as two check boxes and two sliders with value labels, and hands
 * them back. SetSettings puts a settings value into the controls and into fLoaded, and each slider
 * move writes its number back into fLoaded. Settings reads the boxes live but takes both numbers
 * from fLoaded. UpdateControls runs after every change: it refreshes the labels from fLoaded and
 * enables each slider row only while its box is checked.
 */
#include "presentation/ui/show_settings_panel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSlider>

TShowSettingsPanel::TShowSettingsPanel(QWidget* parent) : QWidget(parent) {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  auto slider = [this](const char* name) {
    auto* s = new QSlider(Qt::Horizontal, this);
    s->setObjectName(QString::fromLatin1(name));
    // Both sliders share the range 0 to kMaximum, and setValue clamps anything outside it: a
    // loaded ShowTime of 45 puts the slider at 30.
    s->setRange(0, kMaximum);
    return s;
  };
  fUseTimer = new QCheckBox(QStringLiteral("Use timer"), this);
  fUseTimer->setObjectName(QStringLiteral("cbUseTimer"));
  fShowTimeCaption = new QLabel(QStringLiteral("Show time"), this);
  fShowTime = slider("tbShowTime");
  fShowTimeValue = new QLabel(this);
  fUseEffect = new QCheckBox(QStringLiteral("Use effect"), this);
  fUseEffect->setObjectName(QStringLiteral("cbUseEffect"));
  fStepsCaption = new QLabel(QStringLiteral("Steps"), this);
  fSteps = slider("tbSteps");
  fStepsValue = new QLabel(this);
  grid->addWidget(fUseTimer, 0, 0, 1, 3);
  grid->addWidget(fShowTimeCaption, 1, 0);
  grid->addWidget(fShowTime, 1, 1);
  grid->addWidget(fShowTimeValue, 1, 2);
  grid->addWidget(fUseEffect, 2, 0, 1, 3);
  grid->addWidget(fStepsCaption, 3, 0);
  grid->addWidget(fSteps, 3, 1);
  grid->addWidget(fStepsValue, 3, 2);
  for (QCheckBox* box : {fUseTimer, fUseEffect}) connect(box, &QCheckBox::toggled, this, [this] { UpdateControls(); });
  connect(fShowTime, &QSlider::valueChanged, this, [this](int v) {
    fLoaded.ShowTime = v;
    UpdateControls();
  });
  connect(fSteps, &QSlider::valueChanged, this, [this](int v) {
    fLoaded.EffectSteps = v;
    UpdateControls();
  });
  // Default settings fill the labels and set the enabled states before any caller supplies real
  // settings.
  SetSettings({});
}

void TShowSettingsPanel::SetSettings(const TShowSettings& settings) {
  fUseTimer->setChecked(settings.UseTimer);
  fUseEffect->setChecked(settings.UseEffect);
  // A setValue that changes the slider fires valueChanged, whose handler writes the clamped number
  // into fLoaded. With a ShowTime of 45, fLoaded briefly holds 30 until the assignment below
  // restores 45.
  fShowTime->setValue(settings.ShowTime);
  fSteps->setValue(settings.EffectSteps);
  fLoaded = settings;  // after the sliders, which clamp what they show
  UpdateControls();
}

TShowSettings TShowSettingsPanel::Settings() const {
  TShowSettings s = fLoaded;
  s.UseTimer = fUseTimer->isChecked();
  s.UseEffect = fUseEffect->isChecked();
  return s;
}

void TShowSettingsPanel::UpdateControls() {
  // The labels show fLoaded, not the slider positions, so an out-of-range loaded value is
  // displayed as it is.
  fShowTimeValue->setText(QStringLiteral("%1 secs.").arg(fLoaded.ShowTime));
  fStepsValue->setText(QStringLiteral("%1 steps").arg(fLoaded.EffectSteps));
  for (QWidget* w : {static_cast<QWidget*>(fShowTimeCaption), static_cast<QWidget*>(fShowTime),
                     static_cast<QWidget*>(fShowTimeValue)})
    w->setEnabled(fUseTimer->isChecked());
  for (QWidget* w :
       {static_cast<QWidget*>(fStepsCaption), static_cast<QWidget*>(fSteps), static_cast<QWidget*>(fStepsValue)})
    w->setEnabled(fUseEffect->isChecked());
}
