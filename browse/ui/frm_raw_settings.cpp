/*
 * Edits camera RAW development settings. The constructor builds the widgets and form. Load copies
 * a TRawSettings into the widgets, and Store writes them back. The two pseudo-HDR combo boxes lock
 * each other through HdrChoicesChanged so that five copies two stops apart cannot be chosen.
 */
#include "browse/ui/frm_raw_settings.h"

#include "store/raw_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStandardItemModel>

// The widgets start without a parent and are reparented when the form layout takes them.
TfrmRawSettings::TfrmRawSettings(QWidget* parent)
    : QDialog(parent),
      fCameraWb(new QCheckBox(QStringLiteral("Camera whitebalance"))),
      fAutoWb(new QCheckBox(QStringLiteral("Auto white balance"))),
      fAutoBrightness(new QCheckBox(QStringLiteral("Auto brightness"))),
      fBrightness(new QSlider(Qt::Horizontal)),
      fBrightnessLabel(new QLabel),
      fNoise(new QComboBox),
      fHdrCount(new QComboBox),
      fHdrStops(new QComboBox),
      fHdrProgram(new QLineEdit) {
  setWindowTitle(QStringLiteral("RAW File processing settings"));
  fBrightness->setRange(TRawSettings::kMinStep, TRawSettings::kMaxStep);
  // The label beside the slider always shows the current step number.
  connect(fBrightness, &QSlider::valueChanged, this, [this](int step) { fBrightnessLabel->setNum(step); });
  fNoise->addItems({QStringLiteral("No Noise Reduction"), QStringLiteral("Little Noise Reduction"),
                    QStringLiteral("Little more Noise Reduction"), QStringLiteral("Medium Noise Reduction"),
                    QStringLiteral("Higher Noise Reduction"), QStringLiteral("Highest Noise Reduction")});
  fHdrCount->addItems({QStringLiteral("3"), QStringLiteral("5")});
  fHdrStops->addItems({QStringLiteral("1"), QStringLiteral("2")});
  // A change to either HDR choice re-runs the lock on the other combo box.
  connect(fHdrCount, &QComboBox::currentIndexChanged, this, &TfrmRawSettings::HdrChoicesChanged);
  connect(fHdrStops, &QComboBox::currentIndexChanged, this, &TfrmRawSettings::HdrChoicesChanged);

  auto* browse = new QPushButton(QStringLiteral("..."));
  // The file dialog opens at the current program path; cancelling leaves the text unchanged.
  connect(browse, &QPushButton::clicked, this, [this] {
    const QString file =
        QFileDialog::getOpenFileName(this, QStringLiteral("HDR Processing program"), fHdrProgram->text());
    if (!file.isEmpty()) fHdrProgram->setText(file);
  });
  auto* program = new QHBoxLayout;
  program->addWidget(fHdrProgram);
  program->addWidget(browse);
  auto* brightness = new QHBoxLayout;
  brightness->addWidget(fBrightness);
  brightness->addWidget(fBrightnessLabel);

  auto* form = new QFormLayout(this);
  form->addRow(fCameraWb);
  form->addRow(fAutoWb);
  form->addRow(fAutoBrightness);
  form->addRow(QStringLiteral("Brightness"), brightness);
  form->addRow(QStringLiteral("Noise reduction"), fNoise);
  form->addRow(QStringLiteral("Pseudo-HDR copies"), fHdrCount);
  form->addRow(QStringLiteral("Exposure stops"), fHdrStops);
  form->addRow(QStringLiteral("HDR program"), program);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form->addRow(buttons);
}

void TfrmRawSettings::HdrChoicesChanged() {
  // Five copies two stops apart would reach beyond the brightness table: one choice locks the other.
  auto* counts = qobject_cast<QStandardItemModel*>(fHdrCount->model());
  auto* stops = qobject_cast<QStandardItemModel*>(fHdrStops->model());
  // Item 1 is "5" in the copies box and "2" in the stops box. Choosing 2 stops disables 5 copies,
  // and choosing 5 copies disables 2 stops.
  if (counts) counts->item(1)->setEnabled(fHdrStops->currentIndex() != 1);
  if (stops) stops->item(1)->setEnabled(fHdrCount->currentIndex() != 1);
}

void TfrmRawSettings::Load(const TRawSettings& settings) {
  fLoaded = &settings;
  fCameraWb->setChecked(settings.CameraWhiteBalance());
  fAutoWb->setChecked(settings.AutoWhiteBalance());
  fAutoBrightness->setChecked(settings.AutoBrightness());
  // The stored brightness becomes a slider step, capped at kMaxStep.
  fBrightness->setValue(std::min<int>(TRawSettings::kMaxStep, settings.StepOfBrightness(settings.Brightness())));
  fBrightnessLabel->setNum(fBrightness->value());
  // A threshold not in kNoiseThresholds gives indexOf -1, which is clamped to the first entry, "No
  // Noise Reduction".
  fNoise->setCurrentIndex(std::max<int>(0, kNoiseThresholds.indexOf(settings.NoiseReduction())));
  fHdrCount->setCurrentIndex(settings.HdrCount() == 5 ? 1 : 0);
  // Two stops is loaded only when the count is not 5, so the locked combination never appears.
  fHdrStops->setCurrentIndex(settings.HdrExposureStops() == 2 && settings.HdrCount() != 5 ? 1 : 0);
  fHdrProgram->setText(settings.HdrApplication());
  HdrChoicesChanged();
}

// Each index maps back to a value: noise index 3 stores 500, copies index 1 stores 5, and stops
// index 1 stores 2. The program path is stored trimmed.
void TfrmRawSettings::Store(TRawSettings& settings) const {
  settings.SetCameraWhiteBalance(fCameraWb->isChecked());
  settings.SetAutoWhiteBalance(fAutoWb->isChecked());
  settings.SetAutoBrightness(fAutoBrightness->isChecked());
  settings.SetBrightness(settings.StepBrightness(fBrightness->value()));
  settings.SetNoiseReduction(kNoiseThresholds.value(fNoise->currentIndex()));
  settings.SetHdrCount(fHdrCount->currentIndex() == 1 ? 5 : 3);
  settings.SetHdrExposureStops(fHdrStops->currentIndex() == 1 ? 2 : 1);
  settings.SetHdrApplication(fHdrProgram->text().trimmed());
}
