// The show settings controls of the "Presentation settings" dialog and the presenter's window.

#include "presentation/ui/frm_presentation_settings.h"
#include "presentation/ui/show_settings_panel.h"

#include <QCheckBox>
#include <QLabel>
#include <QSlider>

#include <gtest/gtest.h>

namespace {

// The dialog starts with the timer off and the effect on, at 12 seconds and 4 steps. Each slider
// and its label are enabled only while their box is checked. Moving the show time slider rewrites
// its label and the dialog's Settings() at once, while the untouched steps value stays 4.
TEST(ShowSettingsPanel, SlidersFollowTheirBoxesAndShowTheirValues) {
  TfrmPresentationSettings dialog({false, true, 12, 4});
  TShowSettingsPanel& panel = dialog.Panel();
  EXPECT_EQ(panel.ShowTimeLabel()->text(), QStringLiteral("12 secs."));
  EXPECT_EQ(panel.StepsLabel()->text(), QStringLiteral("4 steps"));
  EXPECT_FALSE(panel.ShowTimeSlider()->isEnabled());
  EXPECT_FALSE(panel.ShowTimeLabel()->isEnabled());
  EXPECT_TRUE(panel.StepsSlider()->isEnabled());
  panel.UseTimerBox()->setChecked(true);
  panel.UseEffectBox()->setChecked(false);
  EXPECT_TRUE(panel.ShowTimeSlider()->isEnabled());
  EXPECT_FALSE(panel.StepsSlider()->isEnabled());
  panel.ShowTimeSlider()->setValue(30);
  EXPECT_EQ(panel.ShowTimeLabel()->text(), QStringLiteral("30 secs."));
  EXPECT_EQ(dialog.Settings(), (TShowSettings{true, false, 30, 4}));
}

// SetSettings keeps 45 seconds and 0 steps exactly as given, label included. Once the slider is
// moved with setValue(5), Settings() reports the slider's value instead.
TEST(ShowSettingsPanel, AValueBeyondTheSliderPassesThroughUntilMoved) {
  TShowSettingsPanel panel;
  panel.SetSettings({true, true, 45, 0});
  EXPECT_EQ(panel.Settings(), (TShowSettings{true, true, 45, 0}));
  EXPECT_EQ(panel.ShowTimeLabel()->text(), QStringLiteral("45 secs."));
  panel.ShowTimeSlider()->setValue(5);
  EXPECT_EQ(panel.Settings().ShowTime, 5);
}

}  // namespace
