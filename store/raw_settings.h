#pragma once
// How camera RAW files are developed; kept per archive and loaded and saved with the import options.

#include "store/text_blob_obj.h"

#include <array>

// The inputs of one RAW development: the decoder's white balance, brightness and noise reduction.
// Every development (import, redeveloping, HDR steps) takes them in this one form.
struct TRawParameters {
  bool CameraWhiteBalance = true;
  bool AutoWhiteBalance = false;
  bool AutoBrightness = true;
  double Brightness = 1;
  int NoiseReduction = 0;  // the wavelet threshold: 0 (none), 100, 250, 500, 750 or 1000

  bool operator==(const TRawParameters&) const = default;
};

class TRawSettings : public TTextBlobObj {
 public:
  TRawSettings();

  void SaveValues() const override;
  void LoadValues() override;

  const TRawParameters& Parameters() const { return fParameters; }
  bool CameraWhiteBalance() const { return fParameters.CameraWhiteBalance; }
  void SetCameraWhiteBalance(bool value) { fParameters.CameraWhiteBalance = value; }
  bool AutoWhiteBalance() const { return fParameters.AutoWhiteBalance; }
  void SetAutoWhiteBalance(bool value) { fParameters.AutoWhiteBalance = value; }
  bool AutoBrightness() const { return fParameters.AutoBrightness; }
  void SetAutoBrightness(bool value) { fParameters.AutoBrightness = value; }
  double Brightness() const { return fParameters.Brightness; }
  void SetBrightness(double value) { fParameters.Brightness = value; }
  int NoiseReduction() const { return fParameters.NoiseReduction; }
  void SetNoiseReduction(int value) { fParameters.NoiseReduction = value; }
  // The parameters of an HDR exposure step: the settings with the step's brightness, fixed.
  TRawParameters StepParameters(int step) const;
  int HdrCount() const { return fHdrCount; }  // 3 or 5
  void SetHdrCount(int value) { fHdrCount = value; }
  int HdrExposureStops() const { return fHdrExposureStops; }  // 1 or 2
  void SetHdrExposureStops(int value) { fHdrExposureStops = value; }
  QString HdrApplication() const { return fHdrApplication; }
  void SetHdrApplication(const QString& value) { fHdrApplication = value; }

  // The brightness of each exposure step -4 .. 4 ("Bright_min4" .. "Bright_plus4"). Read only: they are
  // never written back, so only an edit of the stored text changes them.
  static constexpr int kMinStep = -4;
  static constexpr int kMaxStep = 4;
  double StepBrightness(int step) const;
  static QString StepKey(int step);
  // The step of a brightness value: the first of -4 .. 4 whose brightness is not smaller, 5 above
  // them all. StepBrightness(StepOfBrightness(b)) is the stored value the brightness control makes of b.
  int StepOfBrightness(double brightness) const;

  // "AutoWB: +, CamWb: -, AutoBr: +, Bright: 1.000000, Noise: 0": the development inputs in the
  // remark of a redeveloped copy.
  QString ParameterSummary() const;

 private:
  TRawParameters fParameters;
  int fHdrCount = 5;
  int fHdrExposureStops = 1;
  QString fHdrApplication;
  std::array<double, kMaxStep - kMinStep + 1> fStepBrightness;
};
