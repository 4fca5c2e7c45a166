#pragma once
// The "EXIF information" window: a list of photos and, for the selected one, its thumbnail and the
// EXIF display groups ("Photo info" from the catalogue, the others from the photo's stored EXIF
// dump) in a name/value grid. The program keeps one window and appends to its list; shown modally
// it is freed when closed.
//
//   auto* window = TfrmExifInfo::Instance(catalogue);
//   window->AddPhotos(viewer.SelectedPhotoIds());
//   window->show();

#include "intake/exif_data.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
class TCatalogue;

class TfrmExifInfo : public QDialog {
  Q_OBJECT
 public:
  // The one window, made on first use. Asked for another catalogue (another archive was opened),
  // the old window goes and a new one is made.
  static TfrmExifInfo* Instance(TCatalogue& catalogue);
  ~TfrmExifInfo() override;

  // Appends the photos that are not listed yet (ids not in the archive are left out) and selects
  // the first of them.
  void AddPhotos(const QList<int>& fotoIds);
  QList<int> PhotoIds() const { return fIds; }
  int CurrentIndex() const;
  void SetCurrentIndex(int index);
  void Previous() { SetCurrentIndex(CurrentIndex() - 1); }
  void Next() { SetCurrentIndex(CurrentIndex() + 1); }

  // The groups of the selected photo, and the one the grid shows.
  const TExifData& Data() const { return fData; }
  int Group() const;
  void SetGroup(int n);
  // The grid's rows as the clipboard gets them on Ctrl+C: name TAB value CR LF per row.
  QString GridText() const;
  void CopyGrid() const;

  // Shows the window modally; it is freed when closed.
  int ExecModal();
  QString StatusText() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit TfrmExifInfo(TCatalogue& catalogue);
  void ShowCurrent();
  void FillGrid();

  TCatalogue* fCatalogue;
  TExifData fData;
  QList<int> fIds;
  QListWidget* fList;
  QLabel* fThumbnail;
  QComboBox* fGroups;
  QTableWidget* fGrid;
  QPushButton* fPrevious;
  QPushButton* fNext;
  QLabel* fStatus;
};
