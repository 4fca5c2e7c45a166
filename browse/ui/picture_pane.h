#pragma once
// The viewer's large picture: a zoomable image in a scroll area with a rubber-band selection that
// can keep a fixed aspect ratio, or a line of text where a picture cannot be shown.

#include <QImage>
#include <QKeySequence>
#include <QList>
#include <QLabel>
#include <QRect>
#include <QScrollArea>

#include <functional>

class QRubberBand;

class TPicturePane : public QScrollArea {
  Q_OBJECT
 public:
  static constexpr double kZoomStep = 1.25;

  explicit TPicturePane(QWidget* parent = nullptr);

  // Decodes and shows the file fitted to the pane; false (and the message "Image [file] cannot be
  // displayed") when it cannot be decoded.
  bool ShowFile(const QString& file);
  void ShowMessage(const QString& message);
  void Clear();

  bool HasPicture() const { return !fImage.isNull(); }
  const QImage& Picture() const { return fImage; }
  QString Message() const { return fMessage; }
  QString File() const { return fFile; }

  void FitToPage();
  void SetZoom(double zoom);  // 1.0 = 100%
  void ZoomIn() { SetZoom(fZoom * kZoomStep); }
  void ZoomOut() { SetZoom(fZoom / kZoomStep); }
  double Zoom() const { return fZoom; }
  bool Fitted() const { return fFit; }
  // Zooms so the selection fills the pane.
  void ZoomToSelection();

  // 0: free selection; otherwise height / width (a portrait ratio, turned for landscape drags).
  void SetSelectionRatio(double ratio) { fRatio = ratio; }
  // The selection in picture pixels; empty when there is none.
  QRect Selection() const { return fSelection; }
  // The part of the picture the selection marks, or the whole picture without a selection.
  QImage MarkedPicture() const { return fSelection.isEmpty() ? fImage : fImage.copy(fSelection); }
  void SetSelection(const QRect& pictureRect);

  // The name of a selection's aspect ratio (short side / long side): "2 : 3", "1 : 1", ... or the
  // ratio as "%.3f".
  static QString RatioName(const QSize& size);

  // The zoom and select-format commands every window with a picture offers: caption, keys (the
  // first on the numeric keypad) and what it does to this pane.
  struct TCommand {
    QString Caption;
    QList<QKeySequence> Keys;
    std::function<void()> Run;
  };
  QList<TCommand> Commands();

 signals:
  void SelectionChanged(const QRect& pictureRect);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Render();
  QRect ToPicture(const QRect& labelRect) const;
  QRect ToLabel(const QRect& pictureRect) const;

  QLabel* fLabel;
  QRubberBand* fBand;
  QImage fImage;
  QString fFile;
  QString fMessage;
  double fZoom = 1;
  bool fFit = true;
  double fRatio = 0;
  QPoint fOrigin;
  QRect fSelection;
};
