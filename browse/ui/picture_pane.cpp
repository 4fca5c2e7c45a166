/*
 * Shows one decoded image, scaled into a label inside this scroll area, or a line of text in its
 * place. ShowFile decodes the file and fits it. FitToPage and SetZoom set fFit and fZoom and then
 * call Render, which rescales the pixmap from the full image. The selection is kept in picture
 * pixels, and ToLabel and ToPicture map it through fZoom, so it survives every zoom change.
 * Left-button drags on the label, caught by the event filter, draw the rubber band and can be
 * locked to fRatio. On release the band becomes the selection, and SelectionChanged is emitted.
 * Commands bundles the zoom and selection-format actions as closures over this pane.
 */
#include "browse/ui/picture_pane.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMouseEvent>
#include <QRubberBand>
#include <QScreen>

#include <cmath>

// setWidget gives the label to the scroll area. Because widgetResizable is false, the label keeps
// the size Render gives it, so a zoomed picture larger than the viewport can be scrolled.
TPicturePane::TPicturePane(QWidget* parent) : QScrollArea(parent), fLabel(new QLabel) {
  fLabel->setAlignment(Qt::AlignCenter);
  fLabel->setWordWrap(true);
  setWidget(fLabel);
  setAlignment(Qt::AlignCenter);
  setWidgetResizable(false);
  setBackgroundRole(QPalette::Dark);
  // The band is a child of the label, so its geometry is in label coordinates, the same space
  // ToLabel produces.
  fBand = new QRubberBand(QRubberBand::Rectangle, fLabel);
  // Mouse events reach the label, not the scroll area, so they are intercepted here by
  // eventFilter.
  fLabel->installEventFilter(this);
  fLabel->setMouseTracking(false);
}

bool TPicturePane::ShowFile(const QString& file) {
  // The old selection is dropped before decoding, so even a failed decode leaves no stale band.
  // fFile is updated only after a successful read.
  fSelection = {};
  fBand->hide();
  QImageReader reader(file);
  // The stored file is what the archive shows: no EXIF turn, as for the thumbnails.
  reader.setAutoTransform(false);
  QImage image = reader.read();
  if (image.isNull()) {
    fImage = {};
    ShowMessage(QStringLiteral("Image [%1] cannot be displayed").arg(file));
    return false;
  }
  fImage = std::move(image);
  fFile = file;
  fMessage.clear();
  // Each new file starts fitted, whatever zoom the previous one had.
  FitToPage();
  return true;
}

// With the image null, Render only sizes the label to the viewport, so the centred, word-wrapped
// text fills the visible area.
void TPicturePane::ShowMessage(const QString& message) {
  fImage = {};
  fMessage = message;
  fSelection = {};
  fBand->hide();
  fLabel->setPixmap({});
  fLabel->setText(message);
  fLabel->resize(viewport()->size());
}

// Clearing is an empty message with no file name.
void TPicturePane::Clear() {
  fFile.clear();
  ShowMessage({});
}

void TPicturePane::FitToPage() {
  fFit = true;
  Render();
}

// This leaves fit mode. The clamp keeps zoom steps bounded: ZoomIn at 16 stays at 16, and ZoomOut
// at 0.02 stays at 0.02.
void TPicturePane::SetZoom(double zoom) {
  fFit = false;
  fZoom = std::clamp(zoom, 0.02, 16.0);
  Render();
}

// A 400x200 selection in an 800x600 viewport gives min(2, 3) = 2. SetZoom runs first because
// ToLabel then uses the new zoom. ensureVisible centres the selection, with margins of half its
// size, so all of it comes into view.
void TPicturePane::ZoomToSelection() {
  if (fSelection.isEmpty()) return;
  const QSize area = viewport()->size();
  SetZoom(std::min(double(area.width()) / fSelection.width(), double(area.height()) / fSelection.height()));
  const QRect shown = ToLabel(fSelection);
  ensureVisible(shown.center().x(), shown.center().y(), shown.width() / 2, shown.height() / 2);
}

void TPicturePane::Render() {
  if (fImage.isNull()) {
    fLabel->resize(viewport()->size());
    return;
  }
  if (fFit) {
    const QSize area = viewport()->size();
    // Fit never enlarges. A 4000x3000 picture in 800x600 gives 0.2, while a 400x300 one stays at
    // 1.0. A zero-sized viewport (a hidden pane) gives 0, which is reset to 1.
    fZoom = std::min(1.0, std::min(double(area.width()) / fImage.width(), double(area.height()) / fImage.height()));
    if (fZoom <= 0) fZoom = 1;
  }
  // Each side is at least 1 pixel. For example, a 20-pixel side at zoom 0.02 is 0.4, which rounds
  // to 0 and becomes 1.
  const QSize size(std::max(1, int(std::lround(fImage.width() * fZoom))),
                   std::max(1, int(std::lround(fImage.height() * fZoom))));
  // Both sides come from the same zoom, so ignoring the aspect ratio does not distort. Scaling
  // always starts from fImage, so repeated zoom steps do not lose quality.
  fLabel->setPixmap(QPixmap::fromImage(fImage.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
  fLabel->resize(size);
  // The band's label geometry depends on the zoom, so it is repositioned after every render.
  if (!fSelection.isEmpty()) fBand->setGeometry(ToLabel(fSelection));
}

void TPicturePane::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  // Only in fit mode does the zoom depend on the viewport size. A fixed zoom keeps its scale when
  // the pane resizes.
  if (fFit) Render();
}

// Divides by the zoom, truncates, and clips to the image. At zoom 0.5, label rect (10, 20, 100x50)
// becomes (20, 40, 200x100).
QRect TPicturePane::ToPicture(const QRect& labelRect) const {
  if (fZoom <= 0) return {};
  return QRect(int(labelRect.x() / fZoom), int(labelRect.y() / fZoom), int(labelRect.width() / fZoom),
               int(labelRect.height() / fZoom))
      .intersected(fImage.rect());
}

// Multiplies without clipping. Truncation on both sides can shift a mapped edge by a pixel.
QRect TPicturePane::ToLabel(const QRect& pictureRect) const {
  return QRect(int(pictureRect.x() * fZoom), int(pictureRect.y() * fZoom), int(pictureRect.width() * fZoom),
               int(pictureRect.height() * fZoom));
}

void TPicturePane::SetSelection(const QRect& pictureRect) {
  // A rectangle wholly outside the picture becomes empty, which hides the band. The signal is
  // emitted even then, so listeners also learn that the selection was cleared.
  fSelection = pictureRect.intersected(fImage.rect());
  if (fSelection.isEmpty()) {
    fBand->hide();
  } else {
    fBand->setGeometry(ToLabel(fSelection));
    fBand->show();
  }
  emit SelectionChanged(fSelection);
}

bool TPicturePane::eventFilter(QObject* watched, QEvent* event) {
  // In message mode, or for other watched objects, events pass on unchanged.
  if (watched != fLabel || fImage.isNull()) return QScrollArea::eventFilter(watched, event);
  auto* mouse = static_cast<QMouseEvent*>(event);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      if (mouse->button() != Qt::LeftButton) break;
      // A press anchors the drag in label coordinates and shows a zero-sized band.
      fOrigin = mouse->position().toPoint();
      fBand->setGeometry(QRect(fOrigin, QSize()));
      fBand->show();
      return true;
    case QEvent::MouseMove: {
      if (!(mouse->buttons() & Qt::LeftButton)) break;
      QPoint end = mouse->position().toPoint();
      // Worked example with fRatio 0.75. A drag of dx 200, dy -50 is landscape: the long side is
      // 200, the short side is 150, and the end y becomes the origin's y minus 150. A drag of dx
      // -30, dy 120 is portrait: the short side is 90, and the end x becomes the origin's x minus
      // 90.
      if (fRatio > 0) {
        // The short side follows the long one, in whichever direction the drag goes.
        const int dx = end.x() - fOrigin.x(), dy = end.y() - fOrigin.y();
        const bool landscape = std::abs(dx) >= std::abs(dy);
        const int longSide = landscape ? std::abs(dx) : std::abs(dy);
        const int shortSide = int(std::lround(longSide * fRatio));
        end = landscape ? QPoint(end.x(), fOrigin.y() + (dy < 0 ? -shortSide : shortSide))
                        : QPoint(fOrigin.x() + (dx < 0 ? -shortSide : shortSide), end.y());
      }
      // normalized gives a positive width and height when the drag goes up or left.
      fBand->setGeometry(QRect(fOrigin, end).normalized());
      return true;
    }
    case QEvent::MouseButtonRelease:
      if (mouse->button() != Qt::LeftButton) break;
      // A click without movement leaves an empty band, so releasing then clears the selection.
      SetSelection(ToPicture(fBand->geometry()));
      return true;
    default:
      break;
  }
  return QScrollArea::eventFilter(watched, event);
}

// Takes short side over long side, rounds it to thousandths, and matches it against small
// tolerance windows, so orientation does not matter. 3000x2000 gives 0.667, which is 667 and falls
// in 664..668, giving "2 : 3". 1920x1080 gives 563, which matches no window, so the result is
// "0.563". An empty size gives an empty string.
QString TPicturePane::RatioName(const QSize& size) {
  if (size.isEmpty()) return {};
  const double ratio = double(std::min(size.width(), size.height())) / std::max(size.width(), size.height());
  const int r = int(std::lround(ratio * 1000));
  struct TRange {
    int Low, High;
    const char* Name;
  };
  static constexpr TRange ranges[] = {{748, 752, "3 : 4"},   {799, 801, "4 : 5"}, {856, 858, "6 : 7"},
                                      {999, 1001, "1 : 1"},  {331, 334, "1 : 3"}, {499, 501, "1 : 2"},
                                      {623, 627, "10 : 16"}, {664, 668, "2 : 3"}};
  for (const auto& range : ranges)
    if (r >= range.Low && r <= range.High) return QString::fromLatin1(range.Name);
  return QString::asprintf("%.3f", ratio);
}

// Every Run closure captures this, so the list must not be used after the pane is gone. Where
// there are keys, the keypad variant comes first.
QList<TPicturePane::TCommand> TPicturePane::Commands() {
  const auto ctrlPad = [](Qt::Key key) {
    // KeypadModifier makes the sequence match the keypad key rather than the main keyboard's one.
    return QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, key));
  };
  QList<TCommand> commands = {
      {QStringLiteral("Fit to page"),
       {ctrlPad(Qt::Key_0), QKeySequence(Qt::CTRL | Qt::Key_0)},
       [this] { FitToPage(); }},
      {QStringLiteral("Zoom in"), {ctrlPad(Qt::Key_Plus), QKeySequence::ZoomIn}, [this] { ZoomIn(); }},
      {QStringLiteral("Zoom out"), {ctrlPad(Qt::Key_Minus), QKeySequence::ZoomOut}, [this] { ZoomOut(); }},
      {QStringLiteral("Zoom 50%"), {}, [this] { SetZoom(0.5); }},
      {QStringLiteral("Zoom 100%"), {}, [this] { SetZoom(1); }},
      {QStringLiteral("Zoom 200%"), {}, [this] { SetZoom(2); }},
      {QStringLiteral("Zoom to selection"), {}, [this] { ZoomToSelection(); }},
  };
  // A ratio of 0 means a free selection. Otherwise it is the short side over the long side that
  // the drag applies, for example 0.8 for 4 : 5.
  const std::pair<const char*, double> formats[] = {
      {"Select free format", 0}, {"Select 4 : 5 (wallpaper)", 0.8}, {"Select 1 : 1", 1},      {"Select 2 : 3", 2.0 / 3},
      {"Select 3 : 4", 0.75},    {"Select 6 : 7", 6.0 / 7},         {"Select 10 : 16", 0.625}};
  for (const auto& [caption, ratio] : formats)
    commands.append({QString::fromLatin1(caption), {}, [this, ratio = ratio] { SetSelectionRatio(ratio); }});
  // The screen the window shows on, read when the command runs.
  const auto screenRatio = [this] {
    // With no screen, 4x3 is assumed, giving 0.75. A 1920x1080 screen gives 0.5625, and the 2x
    // command then sets 1.125.
    const QSize screen = window()->screen() ? window()->screen()->size() : QSize(4, 3);
    return double(screen.height()) / screen.width();
  };
  commands.append(
      {QStringLiteral("Select screen ratio"), {}, [this, screenRatio] { SetSelectionRatio(screenRatio()); }});
  commands.append(
      {QStringLiteral("Select 2x screen ratio"), {}, [this, screenRatio] { SetSelectionRatio(2 * screenRatio()); }});
  return commands;
}
