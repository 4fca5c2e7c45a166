#pragma once
// Draws a viewer thumbnail: fitted into its square cell with a margin and a drop shadow, the caption
// below (blue for copies), and the marks: a red square for read-only files, a red cross for a
// missing picture, "R" for RAW and "M" for movie originals. A thumbnail that cannot be decoded
// leaves the cell empty (the hint says why).

#include <QColor>
#include <QStyledItemDelegate>

class TThumbnailDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit TThumbnailDelegate(QObject* parent = nullptr);

  void SetCellSize(int side) { fSide = side; }
  int CellSize() const { return fSide; }
  void SetLook(int margin, int shadowSize, const QColor& shadowColor);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // Where a thumbnail of imageSize goes in a cell of side pixels with margin: fitted, aspect kept,
  // centred.
  static QRect FitRect(const QSize& imageSize, const QRect& cell, int margin);

 private:
  int fSide = 128;
  int fMargin = 2;
  int fShadowSize = 2;
  QColor fShadowColor = QColor(192, 192, 192);
};
