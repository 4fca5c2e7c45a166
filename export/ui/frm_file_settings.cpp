/*
 * Edits the image-file options and program paths of the application settings in a dialog. The six
 * values are read once at construction through StoredValues and written back in accept through
 * Store. Both functions list the values in the same positional order that accept's brace list
 * uses. accept saves the settings; when saving throws, it restores the earlier values in memory,
 * shows the error and keeps the dialog open.
 */
#include "export/ui/frm_file_settings.h"
#include "export/ui/form_widgets.h"

#include "common/log.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

#include <exception>

using export_ui::NewCheckBox;
using export_ui::NewPathRow;

TfrmFileSettings::TfrmFileSettings(TApplicationSettings& settings, QWidget* parent)
    : QDialog(parent), fSettings(settings) {
  setObjectName(QStringLiteral("TfrmFileSettings"));
  setWindowTitle(QStringLiteral("File settings"));
  // Errors from a failed save reach the user through this function, as a warning over the dialog.
  fInform = [this](const QString& text) { QMessageBox::warning(this, windowTitle(), text); };

  auto* files = new QGroupBox(QStringLiteral("Image files"));
  fDeleteFiles = NewCheckBox(QStringLiteral("DeleteImageFileAllowed"), QStringLiteral("Enable deleting image files"));
  fDeleteFiles->setToolTip(QStringLiteral("A deleted photo's files go to the trash with it"));
  fEditBecomesDefault =
      NewCheckBox(QStringLiteral("editBecomesDefault"), QStringLiteral("Make edited-image the default image"));
  fFileExists = NewCheckBox(QStringLiteral("FileExistsDetetection"),
                            QStringLiteral("Check if file is read-only on thumbnail display"));
  auto* fileLayout = new QVBoxLayout(files);
  for (QCheckBox* box : {fDeleteFiles, fEditBecomesDefault, fFileExists}) fileLayout->addWidget(box);

  auto* programs = new QGroupBox(QStringLiteral("Programs"));
  auto* form = new QFormLayout(programs);
  form->addRow(QStringLiteral("Online print-ordering program"),
               NewPathRow(fPhotoOrderApp, QStringLiteral("photoorderapp"),
                          QStringLiteral("Select the online print-ordering program")));
  form->addRow(QStringLiteral("Batch program folder"),
               NewPathRow(fBatchFolder, QStringLiteral("BatchFileDirectory"),
                          QStringLiteral("Select the folder of the batch programs"), {}, true));
  form->addRow(QStringLiteral("Flickr uploader"), NewPathRow(fFlickrUploader, QStringLiteral("FlickrUploader"),
                                                             QStringLiteral("Select the Flickr uploader")));
  // A minimum width keeps typical paths readable without the user having to resize the dialog.
  for (QLineEdit* edit : {fPhotoOrderApp, fBatchFolder, fFlickrUploader}) edit->setMinimumWidth(280);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->setObjectName(QStringLiteral("Buttons"));
  connect(buttons, &QDialogButtonBox::accepted, this, &TfrmFileSettings::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TfrmFileSettings::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(files);
  layout->addWidget(programs);
  layout->addStretch();
  layout->addWidget(buttons);

  // The controls start from the stored settings, so Cancel leaves them exactly as they were.
  const TValues values = StoredValues(settings);
  fDeleteFiles->setChecked(values.DeleteImageFileAllowed);
  fEditBecomesDefault->setChecked(values.EditBecomesDefault);
  fFileExists->setChecked(values.FileExistsDetection);
  fPhotoOrderApp->setText(values.PhotoOrderApp);
  fBatchFolder->setText(values.BatchFileDirectory);
  fFlickrUploader->setText(values.FlickrUploader);
}

TfrmFileSettings::TValues TfrmFileSettings::StoredValues(const TApplicationSettings& s) {
  // This is positional initialisation, so the order of the six values here must match TValues'
  // fields.
  return {s.Bool(TBoolSetting::DeleteImageFileAllowed), s.Bool(TBoolSetting::EditBecomesDefault),
          s.Bool(TBoolSetting::FileExistsDetection),    s.Text(TTextSetting::PhotoOrderApp),
          s.Text(TTextSetting::BatchFileDirectory),     s.Text(TTextSetting::FlickrUploader)};
}

void TfrmFileSettings::Store(TApplicationSettings& s, const TValues& v) {
  s.SetBool(TBoolSetting::DeleteImageFileAllowed, v.DeleteImageFileAllowed);
  s.SetBool(TBoolSetting::EditBecomesDefault, v.EditBecomesDefault);
  s.SetBool(TBoolSetting::FileExistsDetection, v.FileExistsDetection);
  s.SetText(TTextSetting::PhotoOrderApp, v.PhotoOrderApp);
  s.SetText(TTextSetting::BatchFileDirectory, v.BatchFileDirectory);
  s.SetText(TTextSetting::FlickrUploader, v.FlickrUploader);
}

void TfrmFileSettings::accept() {
  // The earlier values are captured before Store overwrites them, so a failed save can put them
  // back.
  const TValues before = StoredValues(fSettings);
  // Paths are trimmed, so " C:\tools\app.exe " is stored without the spaces and a path of only
  // spaces is stored empty.
  Store(fSettings,
        {fDeleteFiles->isChecked(), fEditBecomesDefault->isChecked(), fFileExists->isChecked(),
         fPhotoOrderApp->text().trimmed(), fBatchFolder->text().trimmed(), fFlickrUploader->text().trimmed()});
  try {
    fSettings.Save();
  } catch (const std::exception& e) {
    // Cancel after a failed save is to leave the settings as they were.
    Store(fSettings, before);
    const QString error = QString::fromUtf8(e.what());
    Log(QStringLiteral("TfrmFileSettings.Ok"), QStringLiteral("Error: ") + error);
    fInform(error);
    // Returning without QDialog::accept keeps the dialog open with the user's edits, so they can
    // correct a path and try again.
    return;
  }
  // The dialog closes as accepted only after the save succeeded.
  QDialog::accept();
}
