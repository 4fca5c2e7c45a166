/*
 * Asks how to renumber a selection of photos. It shows the selected count and lets the user set a
 * start number and a suffix, which the caller reads through Start and Suffix after the dialog is
 * accepted.
 */
#include "browse/ui/frm_renumber.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

TfrmRenumber::TfrmRenumber(QWidget* parent, int count, int start, const QString& suffix) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Renumber photo's"));
  setObjectName(QStringLiteral("TfrmRenumber"));
  fCount = new QLabel(QStringLiteral("%1 photo's selected to renumber.").arg(count));
  fStart = new QSpinBox;
  // The range 0 to 999 keeps the start number within three digits.
  fStart->setRange(0, 999);
  fStart->setValue(start);
  fSuffix = new QLineEdit(suffix);
  // A photo number holds five characters: three digits leave room for two more.
  fSuffix->setMaxLength(2);
  auto* form = new QFormLayout;
  form->addRow(fCount);
  form->addRow(QStringLiteral("Start number"), fStart);
  form->addRow(QStringLiteral("Suffix"), fSuffix);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

int TfrmRenumber::Start() const {
  return fStart->value();
}

QString TfrmRenumber::Suffix() const {
  // Surrounding spaces are trimmed, so a blank suffix reads as empty.
  return fSuffix->text().trimmed();
}
