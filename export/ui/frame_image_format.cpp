/*
 * A panel of a full-size check box, size and quality sliders and a clickable format name, backed
 * by the user's format list in the application settings. fShowing marks changes the code makes
 * itself; any other change to a value clears the format name, since the values no longer match the
 * named format. The chooser and editor are opened without waiting and tracked by QPointer fields,
 * so a second click while one exists does nothing, and a field turns null once its window is
 * deleted. Saving a format adds it to the list and writes the settings, undoing the add if writing
 * fails.
 */
#include "export/ui/frame_image_format.h"
#include "export/ui/form_widgets.h"

#include "common/log.h"
#include "export/ui/frm_edit_format.h"
#include "export/ui/frm_format_chooser.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

using export_ui::NewCheckBox;
using export_ui::NewTrackBar;

TFrameImageFormat::TFrameImageFormat(TApplicationSettings& settings, QWidget* parent)
    : QWidget(parent), fSettings(settings) {
  setObjectName(QStringLiteral("TFrameImageFormat"));
  fFullSize = NewCheckBox(QStringLiteral("FullSize"), QStringLiteral("Full size"));
  fFullSize->setToolTip(QStringLiteral("The pictures keep their own size"));
  // Toggling by hand drops the format name through ValueEdited; during ShowValues fShowing stops
  // that.
  connect(fFullSize, &QCheckBox::toggled, this, [this](bool on) {
    UpdateEnabled();
    emit FullSizeToggled(on);
    ValueEdited();
  });

  // The value label is sized for the widest of "100 pixels" and "5000 pixels".
  const export_ui::TTrackBar size = NewTrackBar(QStringLiteral("Size"), 100, 5000, QStringLiteral("%1 pixels"));
  fSize = size.Bar;
  fSize->setSingleStep(10);
  fSize->setPageStep(100);
  fSize->setToolTip(QStringLiteral("The longer side of the pictures"));
  const export_ui::TTrackBar quality = NewTrackBar(QStringLiteral("Quality"), 10, 100, QStringLiteral("%1%"));
  fQuality = quality.Bar;
  fQuality->setPageStep(10);
  fQuality->setToolTip(QStringLiteral("JPEG quality"));
  // A drag or key press on either bar clears the format name unless fShowing is set.
  for (QSlider* bar : {fSize, fQuality}) connect(bar, &QSlider::valueChanged, this, &TFrameImageFormat::ValueEdited);

  fName = new QToolButton;
  fName->setObjectName(QStringLiteral("FormatName"));
  fName->setAutoRaise(true);
  fName->setCursor(Qt::PointingHandCursor);
  fName->setToolTip(QStringLiteral("Select image format"));
  QFont link = fName->font();
  link.setUnderline(true);
  fName->setFont(link);
  // The underlined name and the "Select image format" button open the same chooser.
  connect(fName, &QToolButton::clicked, this, &TFrameImageFormat::SelectImageFormat);
  auto* select = new QPushButton(QStringLiteral("Select image format"));
  select->setObjectName(QStringLiteral("SelectFormat"));
  select->setAutoDefault(false);
  connect(select, &QPushButton::clicked, this, &TFrameImageFormat::SelectImageFormat);
  auto* save = new QPushButton(QStringLiteral("Save image format"));
  save->setObjectName(QStringLiteral("SaveFormat"));
  save->setAutoDefault(false);
  connect(save, &QPushButton::clicked, this, &TFrameImageFormat::SaveImageFormat);

  fOthers = new QWidget;
  auto* form = new QFormLayout(fOthers);
  form->setContentsMargins(0, 0, 0, 0);
  form->addRow(QStringLiteral("Image size"), size.Row);
  form->addRow(QStringLiteral("Quality"), quality.Row);
  form->addRow(QStringLiteral("Format"), fName);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(select);
  buttons->addWidget(save);
  buttons->addStretch();
  form->addRow(buttons);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(fFullSize);
  layout->addWidget(fOthers);
  // Starts with no name, 800 pixels, quality 70 and full size off; this also sets the name
  // button's text.
  ShowValues({QString(), 800, 70, false});
}

void TFrameImageFormat::ShowValues(const TFormatObject& values) {
  // Set so the handlers fired by the setters below keep the name; cleared before the name is
  // shown.
  fShowing = true;
  fFullSize->setChecked(values.FullSize);
  fSize->setValue(values.Size);
  fQuality->setValue(values.Quality);
  fFormatName = values.Name;
  fShowing = false;
  ShowFormatName();
  // Called directly because setChecked emits toggled only when the state changes.
  UpdateEnabled();
}

TFormatObject TFrameImageFormat::Values() const {
  TFormatObject values;
  values.Name = fFormatName;
  values.FullSize = fFullSize->isChecked();
  values.Size = fSize->value();
  values.Quality = fQuality->value();
  return values;
}

// The previous flag is restored rather than cleared, so a call made while ShowValues runs does not
// end its protection early.
void TFrameImageFormat::SetQuality(int quality) {
  const bool showing = fShowing;
  fShowing = true;
  fQuality->setValue(quality);
  fShowing = showing;
}

void TFrameImageFormat::ApplyFormat(const TFormatObject& format) {
  ShowValues(format);
}

TfrmFormatChooser* TFrameImageFormat::FormatChooser() const {
  return fChooser;
}

TFrmEditFormat* TFrameImageFormat::FormatEditor() const {
  return fEditor;
}

void TFrameImageFormat::SelectImageFormat() {
  // The QPointer is non-null while the chooser exists, so another click is ignored.
  if (fChooser) return;
  // The chosen format goes through ShowValues, so its name is kept and shown.
  fChooser = TfrmFormatChooser::Open(this, fSettings.FormatList(), fFormatName,
                                     [this](const TFormatObject& format) { ApplyFormat(format); });
}

void TFrameImageFormat::SaveImageFormat() {
  if (fEditor) return;
  fEditor = new TFrmEditFormat(Values(), fSettings.FormatList(), this);
  // Deleted on close, which nulls fEditor so the next click opens a new editor.
  fEditor->setAttribute(Qt::WA_DeleteOnClose);
  // The lambda captures its own pointer instead of reading fEditor.
  TFrmEditFormat* editor = fEditor;
  connect(editor, &QDialog::accepted, this, [this, editor] {
    const TFormatObject format = editor->Format();
    // The shown values take the new name only once the format is in the list and saved.
    if (StoreFormat(format)) ApplyFormat(format);
  });
  fEditor->open();
}

bool TFrameImageFormat::StoreFormat(const TFormatObject& format) {
  TFormatList& formats = fSettings.FormatList();
  // When Add refuses the format, nothing is saved and the values keep their name.
  if (!formats.Add(format)) return false;
  try {
    fSettings.Save();
    return true;
  } catch (const std::exception& e) {
    // A format the settings file does not hold would be gone at the next start.
    formats.Remove(format.Name);
    const QString error = QString::fromUtf8(e.what());
    Log(QStringLiteral("TFrameImageFormat.SaveFormat"), QStringLiteral("Error: ") + error);
    QMessageBox::warning(this, QStringLiteral("Save image format"), error);
    return false;
  }
}

void TFrameImageFormat::ShowFormatName() {
  fName->setText(fFormatName.isEmpty() ? NoFormatText : fFormatName);
}

void TFrameImageFormat::ValueEdited() {
  // Nothing to do when no format is named.
  if (fShowing || fFormatName.isEmpty()) return;
  fFormatName.clear();
  ShowFormatName();
}

void TFrameImageFormat::UpdateEnabled() {
  fOthers->setEnabled(!fFullSize->isChecked());
}
