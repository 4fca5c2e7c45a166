#pragma once
// The copy dialog ("New copy", "Modify copy"): description, disk label and
// file of a further file of a photo, with a preview of the picture. OK writes
// the fields into the copy; the photo's copy collection saves it.

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class TCopy;
class TErrorMark;

class TfrmCopy : public QDialog {
  Q_OBJECT
 public:
  TfrmCopy(QWidget* parent, TCopy& copy, bool isNew);

  // Writes the fields into the copy; false (and nothing written) while the file is blank.
  bool Ok();
  // "Select copy picture" chooses the file through here; the default is a file dialog.
  void SetChooseFile(std::function<QString(const QString& start)> choose) { fChoose = std::move(choose); }
  void SelectPicture();

  QLineEdit* DescriptionEdit() const { return fDescription; }
  QLineEdit* DiskLabelEdit() const { return fDiskLabel; }
  QLineEdit* FileEdit() const { return fFile; }
  // The picture, or the text why it cannot be shown.
  QLabel* Preview() const { return fPreview; }
  QPushButton* OkButton() const { return fOk; }
  TErrorMark* FileMark() const { return fFileMark; }

 private:
  void FileChanged();

  TCopy& fCopy;
  std::function<QString(const QString&)> fChoose;
  QLineEdit* fDescription = nullptr;
  QLineEdit* fDiskLabel = nullptr;
  QLineEdit* fFile = nullptr;
  TErrorMark* fFileMark = nullptr;
  QLabel* fPreview = nullptr;
  QPushButton* fOk = nullptr;
};
