/*
 * Lets the user name a new image format and set its size, quality and full-size flag. accept
 * closes the dialog only for a non-empty trimmed name that fFormats.Find does not report. A
 * duplicate shows the red refusal label and keeps the dialog open, and any edit of the name hides
 * the label again. OK is enabled only while the name has non-blank text, and the size box is
 * disabled while full size is checked.
 */
#include "export/ui/frm_edit_format.h"
#include "export/ui/form_widgets.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using export_ui::NewCheckBox;
using export_ui::NewSpinBox;

TFrmEditFormat::TFrmEditFormat(const TFormatObject& format, const TFormatList& formats, QWidget* parent)
    : QDialog(parent), fFormats(formats) {
  setObjectName(QStringLiteral("TFrmEditFormat"));
  setWindowTitle(QStringLiteral("Edit format"));

  fName = new QLineEdit;
  fName->setObjectName(QStringLiteral("Name"));
  fSize = NewSpinBox(QStringLiteral("Size"), 10, 10000, QStringLiteral(" pixels"));
  fQuality = NewSpinBox(QStringLiteral("Quality"), 1, 100, QStringLiteral("%"));
  fFullSize = NewCheckBox(QStringLiteral("FullSize"), QStringLiteral("Full size"));
  fRefusal = new QLabel;
  fRefusal->setObjectName(QStringLiteral("Refusal"));
  fRefusal->setStyleSheet(QStringLiteral("color: red"));
  fRefusal->hide();
  fButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(fButtons, &QDialogButtonBox::accepted, this, &TFrmEditFormat::accept);
  connect(fButtons, &QDialogButtonBox::rejected, this, &TFrmEditFormat::reject);
  // Any edit of the name may resolve a refusal, so the label is hidden and OK is re-evaluated.
  connect(fName, &QLineEdit::textChanged, this, [this] {
    fRefusal->hide();
    UpdateEnabled();
  });
  connect(fFullSize, &QCheckBox::toggled, this, &TFrmEditFormat::UpdateEnabled);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Name"), fName);
  form->addRow(QStringLiteral("Image size"), fSize);
  form->addRow(QStringLiteral("Quality"), fQuality);
  form->addRow(fFullSize);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(fRefusal);
  layout->addWidget(fButtons);

  // A new name is what the user is here for; the default "[Format]" only says so.
  fName->setText(format.Name == TFormatObject().Name ? QString() : format.Name);
  fSize->setValue(format.Size);
  fQuality->setValue(format.Quality);
  fFullSize->setChecked(format.FullSize);
  UpdateEnabled();
}

TFormatObject TFrmEditFormat::Format() const {
  TFormatObject format;
  format.Name = fName->text().trimmed();
  format.Size = fSize->value();
  format.Quality = fQuality->value();
  format.FullSize = fFullSize->isChecked();
  return format;
}

// The label's text survives hiding, so the hidden state, not the text, decides whether a refusal
// is current.
QString TFrmEditFormat::Refusal() const {
  return fRefusal->isHidden() ? QString() : fRefusal->text();
}

// Calling accept with an empty name does nothing, even though the disabled OK button already
// prevents it. fFormats is only searched, never changed.
void TFrmEditFormat::accept() {
  const TFormatObject format = Format();
  if (format.Name.isEmpty()) return;
  if (fFormats.Find(format.Name)) {
    fRefusal->setText(QStringLiteral("Duplicate format-name: ") + format.Name);
    fRefusal->show();
    return;
  }
  QDialog::accept();
}

void TFrmEditFormat::UpdateEnabled() {
  // A disabled size box still keeps its value, and Format returns it with FullSize set.
  fSize->setEnabled(!fFullSize->isChecked());
  fButtons->button(QDialogButtonBox::Ok)->setEnabled(!fName->text().trimmed().isEmpty());
}
