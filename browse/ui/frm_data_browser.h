#pragma once
// A list browser: the generic browse window with the entity commands of what it lists. View, New,
// Modify and Delete go through the entity's dialog (batch, series, album, website, document); the photo
// browser and the batch, series and album browsers open the photo viewer on what is selected. The photo
// browser adds its own commands (delete, renumber, change series or photographer, drag, album, large
// image, EXIF); every list browser exports its rows to a spreadsheet workbook. The questions go through
// replaceable hooks, so tests and scripted runs answer for the user.
//
//   auto* batches = new TfrmDataBrowser(nullptr, catalogue, TBrowserType::Films);
//   connect(batches, &TfrmDataBrowser::EntitiesChanged, mainWindow, ...);  // broadcast to the others
//   batches->show();

#include "browse/ui/frm_browser.h"
#include "catalogue/named_ids.h"
#include "store/ui/frm_default_dlg.h"

#include <functional>
#include <memory>

class QMimeData;
class TFoto;
class TfrmFotoViewer;
class TPersObj;

class TfrmDataBrowser : public TfrmBrowser {
  Q_OBJECT
 public:
  using TMode = TfrmDefaultDlg::TMode;
  // Runs an entity dialog for object in mode and answers its result; the default is the dialog's own
  // modal Execute. Tests and scripted runs answer for the user here.
  using TRunDialog = std::function<int(TfrmDefaultDlg& dialog, TPersObj* object, TMode mode)>;
  // Asks the user to go on (OK/Cancel); the default is a message box.
  using TConfirm = std::function<bool(const QString& text)>;
  // The question before each photo is deleted (Yes, No, Cancel, Yes to all, No to all).
  using TAskDelete = std::function<TfrmDefaultDlg::TAnswer(const QString& text)>;
  // Start number and suffix of a renumbering of count photos, preset from the first; false cancels.
  using TAskRenumber = std::function<bool(int count, int& start, QString& suffix)>;
  // A series from the list (id preset to the current photo's series); false cancels.
  using TChooseSeries = std::function<bool(const TNamedIds& series, int& seriesId)>;
  // A photographer from the list or typed (name preset to the current photo's); false cancels.
  using TChoosePhotographer = std::function<bool(const QStringList& names, QString& name)>;
  // The file to write; empty cancels.
  using TAskFileName = std::function<QString(const QString& caption, const QString& filter)>;

  static inline const QString kPhotoDetailsLater = QStringLiteral("Photo details come in a later version.");
  static inline const QString kPrintReportLater = QStringLiteral("Print report comes in a later version.");

  static inline const QString BatchDeleteWarning =
      QStringLiteral("While deleting Batches you will also delete all according Photo's");

  TfrmDataBrowser(QWidget* parent, TCatalogue& catalogue, TBrowserType type, TApplicationSettings* settings = nullptr);
  ~TfrmDataBrowser() override;

  void SetRunDialog(TRunDialog run) { fRunDialog = std::move(run); }
  void SetConfirm(TConfirm confirm) { fConfirm = std::move(confirm); }
  void SetAskDelete(TAskDelete ask) { fAskDelete = std::move(ask); }
  void SetAskRenumber(TAskRenumber ask) { fAskRenumber = std::move(ask); }
  void SetChooseSeries(TChooseSeries choose) { fChooseSeries = std::move(choose); }
  void SetChoosePhotographer(TChoosePhotographer choose) { fChoosePhotographer = std::move(choose); }
  void SetAskFileName(TAskFileName ask) { fAskFileName = std::move(ask); }

  // Whether this browser's entity has a dialog here (the photo dialog lives with the photo details).
  bool HasEntityDialog() const;
  // The dialog of the current row, non-modal; it stays open until closed or the next View.
  void ViewEntity();
  // Modal dialogs; on OK the list is reloaded with the new or changed row focused. Answer whether
  // something was stored.
  bool NewEntity();
  bool ModifyEntity();
  // Every selected row through the dialog's delete (its question, with "Yes to all" and "No to all");
  // batches warn first that their photos go too. Answers the number deleted.
  int DeleteEntities();
  // The photo viewer on the selected photos (photo browser) or on the photos of the selected batches,
  // series or albums; nullptr when there is nothing to show. The viewer deletes itself when closed.
  // Search results in the photo browser open the viewer on the same statement.
  TfrmFotoViewer* ShowPictures();

  // --- the photo browser ----------------------------------------------------------------------------
  // Asks for every selected photo in turn and deletes it (its files too when the settings allow it).
  // Answers the number deleted.
  int DeletePhotos();
  // The selected photos numbered from the start asked for, all or none. False when cancelled or failed.
  bool RenumberPhotos();
  // Every selected photo stored with the series or photographer chosen, all or none.
  bool ChangeSeries();
  bool ChangePhotographer();
  // The selected photos as drag data (photo ids); nullptr when none are selected. The caller owns it.
  QMimeData* SelectedPhotosMimeData() const;
  // Starts dragging the selected photos.
  void DragSelected();

  // --- every list browser -------------------------------------------------------------------------
  // Every row as listed (all pages read first) into a new workbook named by the file hook. Answers
  // whether a file was written; the status line says what happened.
  bool ExportToExcel();

  // The entity commands, the photo commands of the photo browser, "Save columns", the export, the
  // report and the window's own commands.
  QList<QAction*> ContextActions() const override;

  bool RunCommand(TBrowseCommand command) override;

 signals:
  // Entities of className were stored or deleted here; the main window tells the other windows.
  void EntitiesChanged(const QString& className);
  void ViewerOpened(TfrmFotoViewer* viewer);
  // Photo commands carried out by other windows; the ids of the selected photos in list order.
  void AddToAlbumRequested(const QList<int>& fotoIds);
  void LargeImageRequested(const QList<int>& fotoIds);
  void ExifInfoRequested(const QList<int>& fotoIds);
  // "Browse photo's" of the batch browser: a browser of type on the item and value.
  void BrowseRequested(TBrowserType type, const QString& itemCaption, const QString& value);
  // "Export to HTML" or "Export to Disk" (caption) of the album browser for its current album.
  void AlbumExportRequested(const QString& caption, int albumId);

 protected:
  TfrmBrowser* CreateSibling(QWidget* parent) override;
  bool IsListBrowser() const override { return true; }

 private:
  std::unique_ptr<TPersObj> LoadEntity(int id) const;
  std::unique_ptr<TfrmDefaultDlg> CreateDialog(TPersObj* object, TMode mode);
  int Run(TfrmDefaultDlg& dialog, TPersObj* object, TMode mode);
  QList<int> PhotosOfSelection();
  void CreateActions();
  // The selected ids of the photo browser; empty for every other browser.
  QList<int> SelectedPhotos() const;
  QString CaptionOf(int id);
  // Loads, changes and stores every photo in one transaction; refreshes and reports the change.
  bool StorePhotos(const QList<int>& ids, const QString& what, const std::function<void(TFoto&)>& change);

  TRunDialog fRunDialog;
  TConfirm fConfirm;
  TAskDelete fAskDelete;
  TAskRenumber fAskRenumber;
  TChooseSeries fChooseSeries;
  TChoosePhotographer fChoosePhotographer;
  TAskFileName fAskFileName;
  QList<QAction*> fActions;
  std::unique_ptr<TPersObj> fViewObject;
  std::unique_ptr<TfrmDefaultDlg> fViewDialog;
};
