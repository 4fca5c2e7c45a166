/*
 * Builds a fixed-size critical icon from the style, kept hidden until SetError gets a non-empty
 * message, which also becomes its tool tip and accessible text.
 */
#include "store/ui/error_mark.h"

#include <QStyle>

TErrorMark::TErrorMark(QWidget* parent) : QLabel(parent) {
  const int size = style()->pixelMetric(QStyle::PM_SmallIconSize);
  setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(size, size));
  setFixedSize(size, size);
  // The row keeps its width whether the mark shows or not.
  QSizePolicy policy = sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  setSizePolicy(policy);
  hide();
}

void TErrorMark::SetError(const QString& message) {
  fMessage = message;
  setToolTip(message);
  setAccessibleDescription(message);
  // An empty message hides the mark, while the retained size keeps the row's layout steady.
  setHidden(message.isEmpty());
}
