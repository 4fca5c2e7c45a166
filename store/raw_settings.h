#pragma once
// How camera RAW files are developed; kept per archive and loaded and saved with the import options.

#include "store/text_blob_obj.h"

#include <array>

class TRawSettings : public TTextBlobObj {
 public:
  TRawSettings();

  void SaveValues() const override;
  void LoadValues() override;

  bool CameraWhiteBalance() const { return fCameraWhiteBalance; }
  void SetCameraWhiteBalance(bool value) { fCameraWhiteBalance = value; }
  bool AutoWhiteBalance() const { return fAutoWhiteBalance; }
  void SetAutoWhiteBalance(bool value) { fAutoWhiteBalance = value; }
  bool AutoBrightness() const { return fAutoBrightness; }
  void SetAutoBrightness(bool value) { fAutoBrightness = value; }
  double Brightness() const { return fBrightness; }
  void SetBrightness(double value) { fBrightness = value; }
  int NoiseReduction() const { return fNoiseReduction; }  // 0, 100, 250, 500, 750 or 1000
  void SetNoiseReduction(int value) { fNoiseReduction = value; }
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
  bool fCameraWhiteBalance = true;
  bool fAutoWhiteBalance = false;
  bool fAutoBrightness = true;
  double fBrightness = 1;
  int fNoiseReduction = 0;
  int fHdrCount = 5;
  int fHdrExposureStops = 1;
  QString fHdrApplication;
  std::array<double, kMaxStep - kMinStep + 1> fStepBrightness;
};
