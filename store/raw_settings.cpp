/*
 * Keeps the RAW development inputs, the HDR options and one brightness for each of nine exposure
 * steps as text entries. The step tables are indexed by step + 4, so step -4 is entry 0 and step 4
 * is entry 8.
 */
#include "store/raw_settings.h"

namespace {

constexpr std::array<double, 9> kStepDefaults = {0.15, 0.3, 0.75, 1.5, 3, 5, 7, 9, 10};
constexpr std::array<const char*, 9> kStepKeys = {"Bright_min4",  "Bright_min3",  "Bright_min2",
                                                  "Bright_min1",  "Bright_zero",  "Bright_plus1",
                                                  "Bright_plus2", "Bright_plus3", "Bright_plus4"};

}  // namespace

// Step brightnesses start from the defaults, so they have values before LoadValues runs.
TRawSettings::TRawSettings() : TTextBlobObj(QStringLiteral("TRawSettings")), fStepBrightness(kStepDefaults) {}

void TRawSettings::SaveValues() const {
  TTextBlobObj::SaveValues();
  WriteBool(QStringLiteral("CameraWhiteBalance"), fParameters.CameraWhiteBalance);
  WriteBool(QStringLiteral("AutoWhiteBalance"), fParameters.AutoWhiteBalance);
  WriteBool(QStringLiteral("AutoBrightness"), fParameters.AutoBrightness);
  WriteFloat(QStringLiteral("Brightness"), fParameters.Brightness);
  WriteInteger(QStringLiteral("NoiseReduction"), fParameters.NoiseReduction);
  WriteInteger(QStringLiteral("HdrCount"), fHdrCount);
  WriteInteger(QStringLiteral("HdrExposureStops"), fHdrExposureStops);
  WriteString(QStringLiteral("HdrApplication"), fHdrApplication);
}

void TRawSettings::LoadValues() {
  fParameters.CameraWhiteBalance = ReadBool(QStringLiteral("CameraWhiteBalance"), true);
  fParameters.AutoWhiteBalance = ReadBool(QStringLiteral("AutoWhiteBalance"), false);
  fParameters.AutoBrightness = ReadBool(QStringLiteral("AutoBrightness"), true);
  fParameters.Brightness = ReadFloat(QStringLiteral("Brightness"), 1);
  fParameters.NoiseReduction = ReadInteger(QStringLiteral("NoiseReduction"), 0);
  fHdrCount = ReadInteger(QStringLiteral("HdrCount"), 5);
  fHdrExposureStops = ReadInteger(QStringLiteral("HdrExposureStops"), 1);
  fHdrApplication = ReadString(QStringLiteral("HdrApplication"), QString());
  // Each step reads its own key with its own default. For example, step -1 reads the key at index
  // 3 and falls back to 1.5.
  for (int step = kMinStep; step <= kMaxStep; ++step)
    fStepBrightness[size_t(step - kMinStep)] = ReadFloat(StepKey(step), kStepDefaults[size_t(step - kMinStep)]);
}

TRawParameters TRawSettings::StepParameters(int step) const {
  TRawParameters parameters = fParameters;
  // Each step carries its fixed brightness with automatic brightness off, whatever the settings
  // hold.
  parameters.AutoBrightness = false;
  parameters.Brightness = StepBrightness(step);
  return parameters;
}

double TRawSettings::StepBrightness(int step) const {
  if (step < kMinStep || step > kMaxStep) step = 0;  // any other step develops as step 0
  return fStepBrightness[size_t(step - kMinStep)];
}

QString TRawSettings::StepKey(int step) {
  if (step < kMinStep || step > kMaxStep) step = 0;
  return QString::fromLatin1(kStepKeys[size_t(step - kMinStep)]);
}

int TRawSettings::StepOfBrightness(double brightness) const {
  // With the defaults, 1 passes -4 (0.15), -3 (0.3) and -2 (0.75) and stops at -1 (1.5). A value
  // of 12 is above 10 and gives 5.
  for (int step = kMinStep; step <= kMaxStep; ++step)
    if (brightness <= StepBrightness(step)) return step;
  return kMaxStep + 1;
}

QString TRawSettings::ParameterSummary() const {
  const auto flag = [](bool on) { return on ? "+" : "-"; };
  // The order is AutoWB before CamWb, the reverse of the struct, and %f prints six decimals.
  return QString::asprintf("AutoWB: %s, CamWb: %s, AutoBr: %s, Bright: %f, Noise: %d",
                           flag(fParameters.AutoWhiteBalance), flag(fParameters.CameraWhiteBalance),
                           flag(fParameters.AutoBrightness), fParameters.Brightness, fParameters.NoiseReduction);
}
