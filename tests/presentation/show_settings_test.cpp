// The presenter's settings file: what each kind of content reads as, and that it reads what the main
// program's settings object writes into an exported presentation.

#include "presentation/show_settings.h"
#include "store/presentation_state.h"
#include "temp_folder_test_base.h"

namespace {

class ShowSettingsTest : public TempFolderTest {};

TEST_F(ShowSettingsTest, EachContentReadsAsItsValuesWithTheDefaultsForTheRest) {
  // The defaults, which the rows below show to be timer on, effect on, 3 seconds and 10 steps.
  const TShowSettings d;
  struct TCase {
    const char* name;
    QByteArray content;
    TShowSettings expected;
  } cases[] = {
      {"one line", "TPresentationState.effectSteps=5\r\n", {true, true, 3, 5}},
      {"all four, LF only",
       "TPresentationState.useTimer=0\nTPresentationState.useEffect=-1\nTPresentationState.showTime=12\n"
       "TPresentationState.effectSteps=0\n",
       {false, true, 12, 0}},
      {"letter case of keys, words for booleans",
       "tpresentationstate.USETIMER=False\r\nTPresentationState.useeffect=true\r\n",
       {false, true, 3, 10}},
      {"the first line of a key wins",
       "TPresentationState.showTime=7\r\nTPresentationState.showTime=9\r\n",
       {true, true, 7, 10}},
      {"unusable values", "TPresentationState.showTime=three\r\nTPresentationState.useTimer=maybe\r\n", d},
      {"empty values and other classes' keys", "TPresentationState.showTime=\r\nTOther.showTime=8\r\n", d},
      {"binary junk", QByteArray("\x00\xff\xfe=\x01\r\n=\n\x89PNG", 13), d},
      {"empty file", "", d},
  };
  for (const TCase& c : cases) {
    // Each case writes the same file name over the previous one.
    const QString path = Make(QStringLiteral("quillshow4.asf"), c.content);
    EXPECT_EQ(ReadShowSettingsFile(path), c.expected) << c.name;
  }
  // A missing file reads as the defaults, not as an error.
  EXPECT_EQ(ReadShowSettingsFile(Path(QStringLiteral("absent.asf"))), d);
}

TEST_F(ShowSettingsTest, ReadsWhatTheMainProgramWritesIntoAPackage) {
  // Round trip: whatever the settings object writes into a package must read back field for field.
  for (const TPresentationValues& values :
       {TPresentationValues{}, TPresentationValues{false, true, 12, 10}, TPresentationValues{true, false, 0, 30},
        TPresentationValues{false, false, 45, 0}}) {
    TPresentationState state;
    state.SetValues(values);
    const QString path = Path(kShowSettingsFileName);
    ASSERT_TRUE(state.WritePackageFile(path));
    const TShowSettings read = ReadShowSettingsFile(path);
    EXPECT_EQ(read, (TShowSettings{values.UseTimer, values.UseEffect, values.ShowTime, values.EffectSteps}))
        << values.ShowTime;
  }
}

// Fades() is true only when the effect is on and the step count is above zero.
TEST(ShowSettings, ZeroStepsWithTheEffectOnMeansNoFade) {
  EXPECT_FALSE((TShowSettings{true, true, 3, 0}.Fades()));
  EXPECT_FALSE((TShowSettings{true, true, 3, -2}.Fades()));
  EXPECT_FALSE((TShowSettings{true, false, 3, 10}.Fades()));
  EXPECT_TRUE((TShowSettings{true, true, 3, 1}.Fades()));
}

}  // namespace
