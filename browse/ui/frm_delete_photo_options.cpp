/*
 * A modal dialog that shows a photo's thumbnail and caption and asks how a delete should treat it.
 * The five radio buttons are built in the order of TDeleteChoice, so a button's index is the
 * choice it stands for. Ask preselects a button, runs the dialog, and turns the checked index back
 * into the enum.
 */
#include "browse/ui/frm_delete_photo_options.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmDeletePhotoOptions::TfrmDeletePhotoOptions(QWidget* parent)
    : QDialog(parent), fPicture(new QLabel), fCaption(new QLabel) {
  setWindowTitle(QStringLiteral("Delete Photo Options"));
  auto* layout = new QVBoxLayout(this);
  fPicture->setAlignment(Qt::AlignCenter);
  fCaption->setAlignment(Qt::AlignCenter);
  layout->addWidget(fPicture);
  layout->addWidget(fCaption);
  // The order of these texts must match TDeleteChoice from DeleteAll to Skip, because Ask converts
  // between button index and enum value by plain casts.
  for (const char* text : {"Delete every selected Photo", "Delete all Photo's only if they are not member of an Album",
                           "Delete this Photo only when this is not a member of an Album",
                           "Delete this Photo even when this is a member of an Album", "Skip this Photo"}) {
    auto* choice = new QRadioButton(QString::fromLatin1(text));
    fChoices << choice;
    layout->addWidget(choice);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

// Ask can be called again on the same dialog; each call replaces the picture and caption and moves
// the check.
TDeleteChoice TfrmDeletePhotoOptions::Ask(const QImage& thumbnail, const QString& caption, TDeleteChoice preselect) {
  // Scaled to fit within 160 by 160 pixels with the aspect ratio kept; for example, a 4000 by 3000
  // image becomes 160 by 120.
  fPicture->setPixmap(QPixmap::fromImage(thumbnail.scaled(160, 160, Qt::KeepAspectRatio)));
  fCaption->setText(caption);
  // Stop has no button, so a Stop preselect checks "Delete this Photo only when this is not a
  // member of an Album" (index 2). An index outside the list falls back to the first button.
  const int pick = preselect == TDeleteChoice::Stop ? 2 : static_cast<int>(preselect);
  fChoices.value(pick, fChoices.first())->setChecked(true);
  // Cancel or closing the window gives Stop, whatever is checked.
  if (exec() != QDialog::Accepted) return TDeleteChoice::Stop;
  for (int i = 0; i < fChoices.size(); ++i)
    if (fChoices[i]->isChecked()) return static_cast<TDeleteChoice>(i);
  return TDeleteChoice::Stop;
}
