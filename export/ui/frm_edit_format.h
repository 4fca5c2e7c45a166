#pragma once
// "Edit format": a named image format (size, quality, full size) to be kept in the user's list. A
// name the list already has, in any letter case, is refused in the dialog with "Duplicate
// format-name: " and the name; OK then keeps the dialog open.

#include "store/export_settings.h"

#include <QDialog>

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QSpinBox;

class TFrmEditFormat : public QDialog {
  Q_OBJECT
 public:
  // format fills the fields; formats is the list the name must be new to (not changed here).
  TFrmEditFormat(const TFormatObject& format, const TFormatList& formats, QWidget* parent = nullptr);

  // The format as the fields show it, the name trimmed.
  TFormatObject Format() const;
  // The refusal shown, empty when none.
  QString Refusal() const;

  void accept() override;

 private:
  void UpdateEnabled();

  const TFormatList& fFormats;
  QLineEdit* fName = nullptr;
  QSpinBox* fSize = nullptr;
  QSpinBox* fQuality = nullptr;
  QCheckBox* fFullSize = nullptr;
  QLabel* fRefusal = nullptr;
  QDialogButtonBox* fButtons = nullptr;
};
