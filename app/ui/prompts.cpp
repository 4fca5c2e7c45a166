/*
 * Builds the platform prompts on QMessageBox, mapping Yes, No and Cancel to TFolderAnswer.
 */
#include "app/ui/prompts.h"

#include <QMessageBox>

TPrompts TPrompts::Boxes() {
  TPrompts prompts;
  prompts.Message = [](QWidget* parent, const QString& text) {
    QMessageBox::information(parent, QStringLiteral("Quillora 4"), text);
  };
  prompts.YesNoCancel = [](QWidget* parent, const QString& question) {
    switch (QMessageBox::question(parent, QStringLiteral("Quillora 4"), question,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes)) {
      case QMessageBox::Yes:
        return TFolderAnswer::Yes;
      case QMessageBox::No:
        return TFolderAnswer::No;
      // Any other result counts as Cancel. Yes is the default button.
      default:
        return TFolderAnswer::Cancel;
    }
  };
  return prompts;
}
