#pragma once
// The error icon beside a field: hidden while the field is fine, else a
// warning picture whose tool tip carries the field's message.

#include <QLabel>

class TErrorMark : public QLabel {
 public:
  explicit TErrorMark(QWidget* parent = nullptr);

  // Empty clears the mark.
  void SetError(const QString& message);
  QString Error() const { return fMessage; }
  bool Failing() const { return !fMessage.isEmpty(); }

 private:
  QString fMessage;
};
