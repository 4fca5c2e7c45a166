/*
 * Wraps one show settings panel in a modal dialog with OK and Cancel. The constructor loads the
 * given settings into the panel, and Execute runs the dialog and copies the panel's values back
 * into the caller's settings only when the dialog was accepted.
 */
#include "presentation/ui/frm_presentation_settings.h"

#include "presentation/ui/show_settings_panel.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

TfrmPresentationSettings::TfrmPresentationSettings(const TShowSettings& settings, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmPresentationSettings"));
  setWindowTitle(QStringLiteral("Presentation settings"));
  auto* layout = new QVBoxLayout(this);
  fPanel = new TShowSettingsPanel(this);
  fPanel->SetSettings(settings);
  layout->addWidget(fPanel);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

TShowSettings TfrmPresentationSettings::Settings() const {
  return fPanel->Settings();
}

bool TfrmPresentationSettings::Execute(QWidget* parent, TShowSettings& settings) {
  TfrmPresentationSettings dialog(settings, parent);
  // Cancel or closing the window returns false and leaves the caller's settings untouched.
  if (dialog.exec() != QDialog::Accepted) return false;
  settings = dialog.Settings();
  return true;
}
