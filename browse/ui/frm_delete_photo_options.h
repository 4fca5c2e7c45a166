#pragma once
// "Delete Photo Options": how the photos of a delete go, asked per photo with its thumbnail and
// caption until a choice covers the rest.

#include <QDialog>

class QLabel;
class QRadioButton;

enum class TDeleteChoice {
  DeleteAll,         // every selected photo, no more questions
  AllNotInAlbum,     // every photo that is in no album, no more questions
  ThisIfNotInAlbum,  // this one unless it is in an album; ask again
  ThisEvenInAlbum,   // this one even when it is in an album; ask again
  Skip,              // not this one; ask again
  Stop,              // the dialog was closed
};

class TfrmDeletePhotoOptions : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmDeletePhotoOptions(QWidget* parent = nullptr);

  // Shows the photo and answers the choice; Stop when closed.
  TDeleteChoice Ask(const QImage& thumbnail, const QString& caption, TDeleteChoice preselect);

 private:
  QLabel* fPicture;
  QLabel* fCaption;
  QList<QRadioButton*> fChoices;
};
