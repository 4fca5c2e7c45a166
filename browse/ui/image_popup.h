#pragma once
// The small picture that pops up over a thumbnail: the thumbnail with the photo's caption, file
// size and pixel size, and buttons that hand the photo on ("Add to album", "Edit", "eMail",
// "Large image"). It hides when the mouse leaves it.
//
//   popup->ShowFor(item.Id, item.Thumbnail, QCursor::pos());

#include <QWidget>

class QImage;
class QLabel;
class QPoint;

class TImagePopup : public QWidget {
  Q_OBJECT
 public:
  explicit TImagePopup(QWidget* parent = nullptr);

  // Fills the popup for the photo and shows it with its top-left corner at globalPos (kept on the
  // screen). False, and nothing shown, when the photo is not in the archive.
  bool ShowFor(int fotoId, const QImage& thumbnail, const QPoint& globalPos);
  int FotoId() const { return fFotoId; }

  QString CaptionText() const;
  QString FileSizeText() const;   // "%.2f Mb"
  QString PixelSizeText() const;  // width " x " height

 signals:
  void AddToAlbumRequested(int fotoId);
  void EditRequested(int fotoId);
  void EmailRequested(int fotoId);
  void LargeImageRequested(int fotoId);

 protected:
  void leaveEvent(QEvent* event) override;

 private:
  QLabel* fPicture;
  QLabel* fCaption;
  QLabel* fFileSize;
  QLabel* fPixelSize;
  int fFotoId = -1;
};
