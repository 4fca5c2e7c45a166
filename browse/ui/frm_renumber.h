#pragma once
// The renumber dialog ("Renumber photo's"): how many photos are renumbered, and the number the first
// one gets with the text after its digits. The photos then count on from there.
//
//   TfrmRenumber dialog(this, 3, 7, "a");  // "007a", "008a", "009a"
//   if (dialog.exec() == QDialog::Accepted) Renumber(ids, dialog.Start(), dialog.Suffix());

#include <QDialog>

class QLabel;
class QLineEdit;
class QSpinBox;

class TfrmRenumber : public QDialog {
  Q_OBJECT
 public:
  TfrmRenumber(QWidget* parent, int count, int start, const QString& suffix);

  int Start() const;
  QString Suffix() const;

  QLabel* CountLabel() const { return fCount; }
  QSpinBox* StartEdit() const { return fStart; }
  QLineEdit* SuffixEdit() const { return fSuffix; }

 private:
  QLabel* fCount = nullptr;
  QSpinBox* fStart = nullptr;
  QLineEdit* fSuffix = nullptr;
};
