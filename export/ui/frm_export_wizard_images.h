#pragma once
// The image page of the export wizards: the "Album" picker, the pictures of the album it shows as
// thumbnails with check boxes and captions, the select-all toggle and "Re-order". Pictures are
// dragged into another order within the list, photos dropped in from the thumbnail viewers, and F2
// edits a caption. Thumbnails are read only for the pictures in sight and decoded on the thread
// pool, so an album of thousands of photos shows at once and fills in as it is scrolled.
//
// Also the small pieces both wizards' album pages share: the album list and the guard that shows
// an archive error.

#include "common/wizard_model.h"
#include "export/export_wizard_selection.h"

#include <QAbstractListModel>
#include <QCache>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <list>
#include <memory>
#include <vector>

class QComboBox;
class QGroupBox;
class QListView;
class QPushButton;
class QRadioButton;
class QTreeWidget;
template <class T>
class QFutureWatcher;

namespace export_wizard_ui {

// Runs action; an error it raises (the archive cannot be read, say) is logged and shown over window.
// False when it failed.
bool Guarded(QWidget* window, const QString& where, const std::function<void()>& action);

// The album list of the album pages: "Album", "HTML-page Title", "HTML-page filename".
QTreeWidget* NewAlbumList(const QString& name);
// Fills it from rows: with check boxes, or (one album chosen) the checked row selected.
void ShowAlbumRows(QTreeWidget* list, const std::vector<TExportAlbumRow>& rows, bool checkable);

// A row of caption and combo, the combo keeping its width: the row, for showing and hiding.
QWidget* NewComboRow(const QString& caption, QComboBox* combo);
// A select-all toggle named name.
QPushButton* NewToggle(const QString& name);
// A page named name: top (what chooses the list) over list, the select-all toggle under it.
QWidget* NewListPage(const QString& name, QWidget* top, QWidget* list, QPushButton* toggle);

// "Output selection": a radio button per mode with what the mode does under it. buttons gets each
// mode's button; chosen is called with the mode whose button was turned on.
QGroupBox* NewModeGroup(const std::vector<TExportSelection>& modes,
                        const std::function<QString(TExportSelection)>& describe, std::array<QRadioButton*, 4>& buttons,
                        const std::function<void(TExportSelection)>& chosen);

// Where a wizard's own pages (an enum from Intro = 0 to Final) sit in the wizard form.
template <class TPage>
class TPageIndexes {
 public:
  void Set(TPage page, int index) { fIndex[size_t(page)] = index; }
  int IndexOf(TPage page, int finalPage) const { return page == TPage::Final ? finalPage : fIndex[size_t(page)]; }
  TPage PageOf(int index) const {
    if (index == TWizardModel::kIntroPage) return TPage::Intro;
    for (size_t page = 1; page < size_t(TPage::Final); ++page)
      if (fIndex[page] == index) return TPage(page);
    return TPage::Final;
  }

 private:
  std::array<int, size_t(TPage::Final) + 1> fIndex{};
};

}  // namespace export_wizard_ui

// The pictures of the album the image list shows, for a list view.
class TExportImageListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  // Rows dragged within the list; photos dropped from a viewer carry TFotoIdsMime.
  static inline const QString kRowsMimeType = QStringLiteral("application/x-quillora-export-rows");
  static constexpr int kIconSize = 96;

  explicit TExportImageListModel(TExportWizardSelection& selection, QObject* parent = nullptr);
  ~TExportImageListModel() override;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                       const QModelIndex& parent) const override;
  // Takes the drop; the list changes once the drop event is over.
  bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                    const QModelIndex& parent) override;
  // Copy only: a drag never removes rows, the drop re-orders them.
  Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }
  Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }

  // The list shows what the image list holds now (another album, a new order).
  void Reload();
  // Every check mark changed (a select-all toggle).
  void ChecksChanged();
  // Shows nothing from now on: the run has taken the albums.
  void Release();
  // The selected rows dropped on targetRow (-1: the empty part of the list).
  void MoveRows(const std::vector<int>& rows, int targetRow);
  void AddPhotos(const std::vector<int>& photoIds);
  // "Re-order": by caption.
  void Reorder();
  // Thumbnails asked for and not decoded yet.
  int PendingThumbnails() const { return int(fLoading.size() + fWanted.size()); }

 signals:
  // The user changed a check mark, a caption, the order or the pictures.
  void Changed();
  // An archive error, for the window to show.
  void Failed(const QString& message);

 private:
  struct TDecoded {
    int PhotoId = -1;
    QImage Icon;
  };
  TExportImageList& Images() const { return fSelection.Images(); }
  void RequestWanted();
  void Decoded(const TDecoded& decoded);
  int RowOf(int photoId) const;
  bool Run(const std::function<void()>& change);

  TExportWizardSelection& fSelection;
  QFont fCaptionFont;
  QPixmap fPlaceholder;
  // Pixmaps, made once on this thread, so painting converts nothing.
  mutable QCache<int, QPixmap> fIcons;  // by photo id; cost in kilobytes
  mutable QSet<int> fWanted;            // asked for by the view, to be read
  QSet<int> fLoading;                   // read, being decoded
  QSet<int> fMissing;                   // no thumbnail stored, or a broken one
  mutable QTimer fRequestTimer;
  std::list<std::unique_ptr<QFutureWatcher<TDecoded>>> fWatchers;
  bool fReleased = false;
};

class TfrmExportWizardImages : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmExportWizardImages(TExportWizardSelection& selection, QWidget* parent = nullptr);

  // Shows the picker and the pictures as the model holds them (after the page was entered).
  void Refresh();
  // The run takes the albums: the list lets go of them first.
  void Release();

  QComboBox* Picker() const { return fPicker; }
  QListView* List() const { return fList; }
  QPushButton* Toggle() const { return fToggle; }
  QPushButton* ReorderButton() const { return fReorder; }
  TExportImageListModel* ListModel() const { return fModel; }

 signals:
  // Check marks, pictures or the album shown changed: the wizard checks again.
  void Changed();

 private:
  void PickAlbum(int index);

  TExportWizardSelection& fSelection;
  QComboBox* fPicker = nullptr;
  QWidget* fPickerRow = nullptr;
  QListView* fList = nullptr;
  TExportImageListModel* fModel = nullptr;
  QPushButton* fToggle = nullptr;
  QPushButton* fReorder = nullptr;
};
