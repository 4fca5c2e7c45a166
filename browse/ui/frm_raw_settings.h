#pragma once
// "RAW File processing settings": the development inputs of camera RAW files and the pseudo-HDR
// choices, edited on a TRawSettings.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;
class TRawSettings;

class TfrmRawSettings : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmRawSettings(QWidget* parent = nullptr);

  void Load(const TRawSettings& settings);
  void Store(TRawSettings& settings) const;

  // The noise thresholds of the selector's entries.
  static inline const QList<int> kNoiseThresholds = {0, 100, 250, 500, 750, 1000};

 private:
  void HdrChoicesChanged();

  QCheckBox* fCameraWb;
  QCheckBox* fAutoWb;
  QCheckBox* fAutoBrightness;
  QSlider* fBrightness;
  QLabel* fBrightnessLabel;
  QComboBox* fNoise;
  QComboBox* fHdrCount;
  QComboBox* fHdrStops;
  QLineEdit* fHdrProgram;
  const TRawSettings* fLoaded = nullptr;
};
