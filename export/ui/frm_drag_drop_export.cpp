/*
 * Edits what thumbnails dragged to another program carry: a TFrameImageFormat is loaded from four
 * drag-and-drop settings, and OK writes the four back and saves the settings file. The stored
 * values are read again before writing. If the save fails, they are put back, the dialog stays
 * open and the error is reported through fInform. Turning on full size sets the quality to 100.
 */
#include "export/ui/frm_drag_drop_export.h"

#include "common/log.h"
#include "export/ui/frame_image_format.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>

#include <exception>

namespace {

// The braces fill TFormatObject's members in declaration order, so the four reads must stay in
// this order.
TFormatObject StoredValues(const TApplicationSettings& settings) {
  return {settings.Text(TTextSetting::DDFormat), settings.Integer(TIntSetting::DDSize),
          settings.Integer(TIntSetting::DDQuality), settings.Bool(TBoolSetting::DDFullSize)};
}

}  // namespace

TfrmDragDropExport::TfrmDragDropExport(TApplicationSettings& settings, QWidget* parent)
    : QDialog(parent), fSettings(settings) {
  setObjectName(QStringLiteral("TfrmDragDropExport"));
  setWindowTitle(QStringLiteral("Drag & drop export options"));
  // A plain warning box by default; SetInform can replace it.
  fInform = [this](const QString& text) { QMessageBox::warning(this, windowTitle(), text); };

  auto* note = new QLabel(
      QStringLiteral("Thumbnails dragged out of the program to another one carry these pictures; copies are made in "
                     "the mail folder:\n%1")
          .arg(settings.Text(TTextSetting::MailDir)));
  note->setObjectName(QStringLiteral("Note"));
  note->setWordWrap(true);
  fFormat = new TFrameImageFormat(settings);
  fFormat->ShowValues(StoredValues(settings));
  // The own file goes as it is: nothing is lost to compression.
  connect(fFormat, &TFrameImageFormat::FullSizeToggled, this, [this](bool on) {
    if (on) fFormat->SetQuality(100);
  });

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->setObjectName(QStringLiteral("Buttons"));
  connect(buttons, &QDialogButtonBox::accepted, this, &TfrmDragDropExport::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TfrmDragDropExport::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(note);
  layout->addWidget(fFormat);
  layout->addStretch();
  layout->addWidget(buttons);
}

// The stored values are taken before store(values) overwrites them, so a failed Save can restore
// them. QDialog::accept runs only after a successful save. On failure the error is logged and
// passed to fInform, and the dialog stays open.
void TfrmDragDropExport::accept() {
  const TFormatObject values = fFormat->Values();
  const TFormatObject before = StoredValues(fSettings);
  const auto store = [this](const TFormatObject& v) {
    fSettings.SetBool(TBoolSetting::DDFullSize, v.FullSize);
    fSettings.SetInteger(TIntSetting::DDSize, v.Size);
    fSettings.SetInteger(TIntSetting::DDQuality, v.Quality);
    fSettings.SetText(TTextSetting::DDFormat, v.Name);
  };
  store(values);
  try {
    fSettings.Save();
  } catch (const std::exception& e) {
    // Cancel after a failed save is to leave the settings as they were.
    store(before);
    const QString error = QString::fromUtf8(e.what());
    Log(QStringLiteral("TfrmDragDropExport.Ok"), QStringLiteral("Error: ") + error);
    fInform(error);
    return;
  }
  QDialog::accept();
}
