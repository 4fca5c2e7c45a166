#include "export/ui/frm_export_selection.h"
#include "export/ui/form_widgets.h"

#include "common/log.h"
#include "export/export_selection.h"
#include "export/ui/frame_image_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

using export_ui::NewCheckBox;
using export_ui::NewTrackBar;

namespace {

// Maximum area of the preview; the picture is scaled into it, keeping its aspect ratio.
const QSize kPreviewSize(220, 220);

}  // namespace

// fOwnSize is the longer side, for example 3000 for a 3000×2000 picture. It is at least 1, so a
// null 0×0 picture still gives a slider range and page step.
TfrmExportSelection::TfrmExportSelection(const QImage& picture, int fotoId, TApplicationSettings& settings,
                                         QWidget* parent)
    : QDialog(parent),
      fSettings(settings),
      fPicture(picture),
      fFotoId(fotoId),
      fOwnSize(std::max(1, std::max(picture.width(), picture.height()))) {
  setObjectName(QStringLiteral("TfrmExportSelection"));
  setWindowTitle(QStringLiteral("Export selection"));
  fInform = [this](const QString& text) { QMessageBox::warning(this, windowTitle(), text); };

  auto* preview = new QLabel;
  preview->setObjectName(QStringLiteral("Preview"));
  preview->setAlignment(Qt::AlignCenter);
  preview->setMinimumSize(kPreviewSize);
  preview->setFrameShape(QFrame::StyledPanel);
  // A null picture gets no preview, and its size label reads "0 x 0".
  if (!picture.isNull())
    preview->setPixmap(QPixmap::fromImage(picture.scaled(kPreviewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  auto* previewSize = new QLabel(QStringLiteral("%1 x %2").arg(picture.width()).arg(picture.height()));
  previewSize->setObjectName(QStringLiteral("PictureSize"));
  previewSize->setAlignment(Qt::AlignCenter);
  auto* previewColumn = new QVBoxLayout;
  previewColumn->addWidget(preview);
  previewColumn->addWidget(previewSize);
  previewColumn->addStretch();

  auto* textGroup = new QGroupBox(QStringLiteral("Text"));
  fText = new TFrameImageText(settings, QStringLiteral("Text"));
  (new QVBoxLayout(textGroup))->addWidget(fText);

  auto* groups = new QVBoxLayout;
  groups->addWidget(CreateSizeGroup());
  groups->addWidget(CreateTargetGroup());
  groups->addWidget(textGroup);
  groups->addStretch();
  auto* columns = new QHBoxLayout;
  columns->addLayout(previewColumn);
  columns->addLayout(groups, 1);

  fButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  fButtons->setObjectName(QStringLiteral("Buttons"));
  connect(fButtons, &QDialogButtonBox::accepted, this, &TfrmExportSelection::accept);
  connect(fButtons, &QDialogButtonBox::rejected, this, &TfrmExportSelection::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addWidget(fButtons);
  // UpdateOk runs last so OK starts disabled while the file name is empty.
  UpdateOk();
}

QWidget* TfrmExportSelection::CreateSizeGroup() {
  auto* group = new QGroupBox(QStringLiteral("Size and quality"));
  // Quality starts at 70 and moves in steps of 10.
  const export_ui::TTrackBar quality = NewTrackBar(QStringLiteral("Quality"), 1, 100, QStringLiteral("%1"));
  fQuality = quality.Bar;
  fQuality->setPageStep(10);
  fQuality->setValue(70);
  // The lower end is 50, or the own size when smaller: a 30-pixel picture gives the range 30 to
  // 30. The page step is a twentieth of the range's top: 3000 gives 150, and 10 gives 0, raised to
  // 1.
  const export_ui::TTrackBar size =
      NewTrackBar(QStringLiteral("Size"), std::min(50, fOwnSize), fOwnSize, QStringLiteral("%1 pixels"));
  fSize = size.Bar;
  fSize->setPageStep(std::max(1, fOwnSize / 20));
  fSize->setValue(fOwnSize);
  fSize->setToolTip(QStringLiteral("The longer side of the written picture"));
  connect(fSize, &QSlider::valueChanged, this, &TfrmExportSelection::SizeEdited);

  fPresets = new QComboBox;
  fPresets->setObjectName(QStringLiteral("Presets"));
  // The first item, kCustom, carries 0, which PresetChosen ignores. Each preset carries its size
  // as item data.
  fPresets->addItem(kCustom, 0);
  for (const TSelectionPreset& preset : SelectionPresets()) fPresets->addItem(preset.Caption, preset.Size);
  // activated fires only on the user's choice, so setCurrentIndex(0) from code never reaches
  // PresetChosen.
  connect(fPresets, &QComboBox::activated, this, &TfrmExportSelection::PresetChosen);
  fAdjust = NewCheckBox(QStringLiteral("AdjustToScreen"), QStringLiteral("Adjust to screen size"));
  fAdjust->setToolTip(
      QStringLiteral("The screen's width; twice that for a picture shaped for two screens side by side"));
  connect(fAdjust, &QCheckBox::toggled, this, &TfrmExportSelection::AdjustToScreen);
  auto* sizes = new QHBoxLayout;
  sizes->addWidget(fPresets);
  sizes->addWidget(fAdjust);
  sizes->addStretch();

  auto* form = new QFormLayout(group);
  form->addRow(QStringLiteral("Image quality"), quality.Row);
  form->addRow(QStringLiteral("Image size"), size.Row);
  form->addRow(QString(), sizes);
  return group;
}

QWidget* TfrmExportSelection::CreateTargetGroup() {
  auto* group = new QGroupBox(QStringLiteral("Export to"));
  fFileName = new QLineEdit;
  fFileName->setObjectName(QStringLiteral("FileName"));
  fFileName->setMinimumWidth(260);
  fFileName->setToolTip(QStringLiteral("Its extension chooses the format; without one it becomes a .jpg"));
  connect(fFileName, &QLineEdit::textChanged, this, &TfrmExportSelection::UpdateOk);
  auto* browse = new QToolButton;
  browse->setObjectName(QStringLiteral("FileNameBrowse"));
  browse->setText(QStringLiteral("..."));
  browse->setToolTip(QStringLiteral("Choose the file"));
  connect(browse, &QToolButton::clicked, this, &TfrmExportSelection::BrowseFile);
  auto* file = new QHBoxLayout;
  file->addWidget(fFileName, 1);
  file->addWidget(browse);
  fAddToCopies = NewCheckBox(QStringLiteral("AddToCopies"), QStringLiteral("Add to copies"));
  // With no photo, a negative fFotoId, there is nothing to add a copy to. accept also checks the
  // id, so the check box alone never causes it.
  fAddToCopies->setEnabled(fFotoId >= 0);
  fAddToCopies->setToolTip(fFotoId >= 0 ? QStringLiteral("Keep the written file as a copy of the photo")
                                        : QStringLiteral("The picture belongs to no photo"));
  auto* form = new QFormLayout(group);
  form->addRow(QStringLiteral("Filename"), file);
  form->addRow(QString(), fAddToCopies);
  return group;
}

// A valid fScreen wins. Otherwise the size of the screen showing the dialog is given in device
// pixels, for example 1920×1080 at ratio 1.5 gives 2880×1620. With no screen, 1920×1080 is used.
QSize TfrmExportSelection::ScreenSize() const {
  if (fScreen.isValid()) return fScreen;
  const QScreen* shown = screen();
  return shown ? shown->size() * shown->devicePixelRatio() : QSize(1920, 1080);
}

int TfrmExportSelection::ImageSize() const {
  return fSize->value();
}

int TfrmExportSelection::Quality() const {
  return fQuality->value();
}

void TfrmExportSelection::PresetChosen(int index) {
  const int size = fPresets->itemData(index).toInt();
  if (size <= 0) return;
  fSettingSize = true;
  fSize->setValue(size);  // the bar stops at the picture's own size
  fSettingSize = false;
}

// On uses the size ScreenFitSize gives for the picture and the screen; off goes back to the own
// size. Either way, the preset box shows custom afterwards.
void TfrmExportSelection::AdjustToScreen(bool on) {
  fSettingSize = true;
  fSize->setValue(on ? ScreenFitSize(fPicture.size(), ScreenSize()) : fOwnSize);
  fSettingSize = false;
  fPresets->setCurrentIndex(0);
}

void TfrmExportSelection::SizeEdited() {
  if (!fSettingSize) fPresets->setCurrentIndex(0);
}

// The dialog starts from the typed name. It adds ".jpg" when the chosen name has no suffix, and
// leaves the field as it was on cancel.
void TfrmExportSelection::BrowseFile() {
  QFileDialog dialog(this, windowTitle(), fFileName->text(), kFileFilter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("jpg"));
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
    fFileName->setText(dialog.selectedFiles().constFirst());
}

// Whitespace alone does not count as a file name.
void TfrmExportSelection::UpdateOk() {
  fButtons->button(QDialogButtonBox::Ok)->setEnabled(!fFileName->text().trimmed().isEmpty() && !fPicture.isNull());
}

void TfrmExportSelection::accept() {
  if (fText->UseText()) {
    fSettings.SetText(TTextSetting::CopyrightText, fText->Text());
    try {
      fSettings.Save();
    } catch (const std::exception& e) {
      // The export itself does not depend on it: the text is only offered again next time.
      Log(QStringLiteral("TfrmExportSelection.Ok"), QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
    }
  }
  TExportSelectionValues values;
  values.FileName = fFileName->text();
  values.Size = ImageSize();
  values.Quality = Quality();
  values.Text = fText->TextUsed();
  values.AddToCopies = fAddToCopies->isChecked() && fFotoId >= 0;
  QString error;
  if (!ExportSelection(fPicture, fFotoId, values, fText->Style(), &error)) {
    fInform(error);
    return;
  }
  fCopyAdded = values.AddToCopies;
  QDialog::accept();
}
