/*
 * Shows a frameless tool window over a thumbnail with the photo's caption, its file size and pixel
 * size, and four buttons that hide the popup and emit their signal with the shown photo's id.
 * ShowFor loads the photo, fills the labels, sizes the window and keeps it on screen. Leaving the
 * window hides it again.
 */
#include "browse/ui/image_popup.h"

#include "catalogue/foto.h"
#include "common/log.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <exception>
#include <memory>

TImagePopup::TImagePopup(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("TImagePopup"));
  // Showing without activating leaves keyboard focus where it was; the buttons take no focus for
  // the same reason.
  setAttribute(Qt::WA_ShowWithoutActivating);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  fPicture = new QLabel(this);
  fPicture->setAlignment(Qt::AlignCenter);
  layout->addWidget(fPicture);
  const auto text = [this, layout](const char* name) {
    auto* label = new QLabel(this);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return label;
  };
  fCaption = text("caption");
  fFileSize = text("fileSize");
  fPixelSize = text("pixelSize");

  auto* buttons = new QGridLayout;
  layout->addLayout(buttons);
  const std::pair<const char*, void (TImagePopup::*)(int)> commands[] = {
      {"Add to album", &TImagePopup::AddToAlbumRequested},
      {"Edit", &TImagePopup::EditRequested},
      {"eMail", &TImagePopup::EmailRequested},
      {"Large image", &TImagePopup::LargeImageRequested}};
  int n = 0;
  // Two buttons to a row: n 0 and 1 fill row 0, n 2 and 3 fill row 1.
  for (const auto& [caption, signal] : commands) {
    auto* button = new QPushButton(QString::fromLatin1(caption), this);
    button->setFocusPolicy(Qt::NoFocus);
    // The popup hides before it emits, so the handler sees it already closed.
    connect(button, &QPushButton::clicked, this, [this, signal = signal] {
      hide();
      emit(this->*signal)(fFotoId);
    });
    buttons->addWidget(button, n / 2, n % 2);
    ++n;
  }
}

bool TImagePopup::ShowFor(int fotoId, const QImage& thumbnail, const QPoint& globalPos) {
  std::unique_ptr<TFoto> photo;
  try {
    // A load error is only logged; it then counts as a photo that is not there.
    photo = TPersObj::CreateLoaded<TFoto>(fotoId);
  } catch (const std::exception& e) {
    Log(QStringLiteral("TImagePopup.ShowFor"), QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
  }
  if (!photo || photo->Id() <= 0) {
    hide();
    return false;
  }
  fFotoId = fotoId;
  fPicture->setPixmap(QPixmap::fromImage(thumbnail));
  fCaption->setText(photo->DisplayText());
  // The file as it is now; the catalogued EXIF size only when the file is out of reach.
  const QFileInfo file(photo->DefaultFileName());
  const bool present = !photo->DefaultFileName().isEmpty() && file.isFile();
  // The size is in units of 1048576 bytes, so a file of 3145728 bytes reads "3.00 Mb" and a
  // missing file reads "0.00 Mb".
  fFileSize->setText(QString::asprintf("%.2f Mb", present ? double(file.size()) / 1048576.0 : 0.0));
  // QImageReader reads the size from the file header without decoding the image; an unreadable
  // file gives an invalid size.
  QSize size = present ? QImageReader(file.filePath()).size() : QSize();
  if (!size.isValid()) size = QSize(photo->ExifWidth(), photo->ExifHeight());
  fPixelSize->setText(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()));

  // The window is sized first so width() and height() fit the new texts when it is placed.
  adjustSize();
  QPoint at = globalPos;
  if (const QScreen* screen = QGuiApplication::screenAt(globalPos)) {
    const QRect area = screen->availableGeometry();
    // max() keeps the upper bound from falling below the lower one when the popup is larger than
    // the screen. For example, with a screen area from 0 to 1919, a width of 300 and x = 1800, x
    // becomes 1619.
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - height())));
  }
  move(at);
  show();
  return true;
}

QString TImagePopup::CaptionText() const {
  return fCaption->text();
}

QString TImagePopup::FileSizeText() const {
  return fFileSize->text();
}

QString TImagePopup::PixelSizeText() const {
  return fPixelSize->text();
}

void TImagePopup::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  hide();
}
