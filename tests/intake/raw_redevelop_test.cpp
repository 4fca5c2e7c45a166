// The rules of developing a photo's RAW file again: the exposure steps and file names of pseudo-HDR
// images, and the brightness control's steps.

#include "imaging/raw_redevelop.h"

#include "temp_folder_test_base.h"

#include "store/raw_settings.h"

namespace {

class RawRedevelopTest : public TempFolderTest {};

// In these cases the first step never goes below -2. So five images two stops apart run from -2 to
// 6, not from -4 to 4.
TEST_F(RawRedevelopTest, PseudoHdrStepsAndTheirFiles) {
  const QString raw = QStringLiteral("/photos/2009 004/F2009_004_017.nef");
  const struct {
    int Count, Stops;
    QList<int> Steps;
  } cases[] = {
      {3, 1, {-1, 0, 1}},
      {3, 2, {-2, 0, 2}},
      {5, 1, {-2, -1, 0, 1, 2}},
      {5, 2, {-2, 0, 2, 4, 6}},  // the settings dialog refuses this pair; stored text may hold it
  };
  for (const auto& c : cases) {
    // The trace label joins count and stops, such as 52 for five images of two stops.
    SCOPED_TRACE(c.Count * 10 + c.Stops);
    EXPECT_EQ(HdrSteps(c.Count, c.Stops), c.Steps);
  }
  // The name is the RAW file's base name plus "_hdr_", the step and ".jpg", in the same folder.
  // The space in the folder name is kept.
  EXPECT_EQ(HdrImageFileName(raw, -2), "/photos/2009 004/F2009_004_017_hdr_-2.jpg");
  EXPECT_EQ(HdrImageFileName(raw, 0), "/photos/2009 004/F2009_004_017_hdr_0.jpg");
  EXPECT_EQ(HdrImageFileName(raw, 2), "/photos/2009 004/F2009_004_017_hdr_2.jpg");
  // The merged result has nothing after "_hdr_".
  EXPECT_EQ(HdrResultFileName(raw), "/photos/2009 004/F2009_004_017_hdr_.jpg");
}

// A brightness loads as the first step whose brightness is not below it. For example, 0.2 loads as
// step -3 and is stored back as 0.3. Beyond step 4's 10, 10.5 gives step 5, which stores 3, the
// same as step 0.
TEST(RawSettingsSteps, ABrightnessLoadsAsTheFirstStepNotBelowItAndStoresBackAsThatStep) {
  const TRawSettings settings;
  const struct {
    double Brightness;
    int Step;
    double Stored;
  } cases[] = {
      {0.05, -4, 0.15}, {0.15, -4, 0.15}, {0.2, -3, 0.3}, {0.75, -2, 0.75}, {1.4, -1, 1.5},
      {1.5, -1, 1.5},   {1, -1, 1.5},     {3, 0, 3},      {9.5, 4, 10},     {10.5, 5, 3},  // past step 4: step 0's
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Brightness);
    EXPECT_EQ(settings.StepOfBrightness(c.Brightness), c.Step);
    // DOUBLE_EQ allows for floating-point rounding in the stored step brightness.
    EXPECT_DOUBLE_EQ(settings.StepBrightness(settings.StepOfBrightness(c.Brightness)), c.Stored);
  }
}

TEST(RawSettingsSteps, TheParameterSummaryShowsTheDevelopmentInputs) {
  TRawSettings settings;
  // Default settings: camera white balance and automatic brightness on, brightness 1 and no noise
  // reduction.
  EXPECT_EQ(settings.ParameterSummary(), "AutoWB: -, CamWb: +, AutoBr: +, Bright: 1.000000, Noise: 0");
  settings.SetAutoWhiteBalance(true);
  settings.SetCameraWhiteBalance(false);
  settings.SetAutoBrightness(false);
  settings.SetBrightness(1.5);
  settings.SetNoiseReduction(250);
  EXPECT_EQ(settings.ParameterSummary(), "AutoWB: +, CamWb: -, AutoBr: -, Bright: 1.500000, Noise: 250");
}

}  // namespace
