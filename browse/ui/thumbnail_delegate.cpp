/*
 * Paints each row of a TFotoViewerModel as a cell: the thumbnail fitted into the area above a
 * fixed caption strip, an optional drop shadow, corner marks, and the elided caption. SetCellSize
 * and SetLook set the dimensions that sizeHint and paint both use. The image comes through the
 * model's decoration role, and the flags and caption come from the model's item at that row.
 */
#include "browse/ui/thumbnail_delegate.h"

#include "browse/ui/foto_viewer_model.h"

#include <QFont>
#include <QPainter>

namespace {
constexpr int kCaptionHeight = 14;
constexpr int kMark = 8;
}  // namespace

TThumbnailDelegate::TThumbnailDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void TThumbnailDelegate::SetLook(int margin, int shadowSize, const QColor& shadowColor) {
  // Negative sizes are clamped to 0, which turns the margin or the shadow off.
  fMargin = std::max(0, margin);
  fShadowSize = std::max(0, shadowSize);
  fShadowColor = shadowColor;
}

QSize TThumbnailDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
  // With side 128 and margin 2, the hint is 132 wide and 146 high; the extra 14 is the caption
  // strip.
  return {fSide + 2 * fMargin, fSide + 2 * fMargin + kCaptionHeight};
}

// A 200x100 image in a 132x132 cell with margin 4: the inner area is 124x124, the fitted size is
// 124x62, and it is centred vertically. With an empty image or inner area, the inner rectangle is
// returned unscaled.
QRect TThumbnailDelegate::FitRect(const QSize& imageSize, const QRect& cell, int margin) {
  const QRect inner = cell.adjusted(margin, margin, -margin, -margin);
  if (imageSize.isEmpty() || inner.isEmpty()) return inner;
  const QSize fitted = imageSize.scaled(inner.size(), Qt::KeepAspectRatio);
  QRect rect(QPoint(), fitted);
  rect.moveCenter(inner.center());
  return rect;
}

void TThumbnailDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const auto* model = qobject_cast<const TFotoViewerModel*>(index.model());
  // Rows of any other model get the default painting.
  if (!model) return QStyledItemDelegate::paint(painter, option, index);
  // Asking for the decoration starts the read of a thumbnail not cached yet.
  const QImage thumbnail = index.data(Qt::DecorationRole).value<QImage>();
  const TImageItem& item = model->At(index.row());

  painter->save();
  // The cell area excludes the caption strip at the bottom.
  const QRect cellRect(option.rect.topLeft(), QSize(option.rect.width(), option.rect.height() - kCaptionHeight));
  // The highlight covers the caption too, because it fills the whole option rect.
  if (option.state & QStyle::State_Selected) painter->fillRect(option.rect, option.palette.highlight());

  if (!thumbnail.isNull()) {
    // The shadow size is added to the margin, so the offset shadow still fits inside the cell.
    const QRect target = FitRect(thumbnail.size(), cellRect, fMargin + fShadowSize);
    if (fShadowSize > 0) painter->fillRect(target.translated(fShadowSize, fShadowSize), fShadowColor);
    painter->drawImage(target, thumbnail);
  } else if (item.ThumbState != TImageItem::TThumbState::Broken) {
    // On its way: the frame it will fill.
    painter->setPen(QColor(210, 210, 210));
    // The extra -1 on the right and bottom compensates for a 1-pixel pen drawing one pixel past
    // the rectangle.
    painter->drawRect(cellRect.adjusted(fMargin, fMargin, -fMargin - 1, -fMargin - 1));
  }

  // Both marks share one top-left square, so a protected, missing photo shows a crossed square.
  const QRect topLeft(cellRect.left() + 1, cellRect.top() + 1, kMark, kMark);
  painter->setPen(QPen(Qt::red, 1));
  if (item.IsProtected) painter->drawRect(topLeft);
  if (item.IsMissing) {
    painter->drawLine(topLeft.topLeft(), topLeft.bottomRight());
    painter->drawLine(topLeft.topRight(), topLeft.bottomLeft());
  }
  QFont font(QStringLiteral("Arial"));
  font.setPointSize(7);
  painter->setFont(font);
  if (item.IsRaw || item.IsMovie) {
    painter->setPen(Qt::red);
    const QRect topRight(cellRect.right() - kMark - 2, cellRect.top() + 1, kMark + 1, kMark + 3);
    // When an item is both RAW and movie, "R" is shown.
    painter->drawText(topRight, Qt::AlignCenter, item.IsRaw ? QStringLiteral("R") : QStringLiteral("M"));
  }
  painter->setPen(item.IsCopy ? Qt::blue : Qt::black);
  const QRect captionRect(option.rect.left(), cellRect.bottom(), option.rect.width(), kCaptionHeight);
  painter->drawText(captionRect, Qt::AlignCenter | Qt::TextSingleLine,
                    painter->fontMetrics().elidedText(item.Caption, Qt::ElideRight, captionRect.width()));
  // Restoring keeps this cell's pen and font from leaking into the next cell.
  painter->restore();
}
