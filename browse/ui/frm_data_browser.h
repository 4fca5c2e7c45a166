#pragma once
// A list browser: the generic browse window with the entity commands of what it lists. View, New,
// Modify and Delete go through the entity's dialog (batch, series, album, website, document); the photo
// browser and the batch, series and album browsers open the photo viewer on what is selected.
//
//   auto* batches = new TfrmDataBrowser(nullptr, catalogue, TBrowserType::Films);
//   connect(batches, &TfrmDataBrowser::EntitiesChanged, mainWindow, ...);  // broadcast to the others
//   batches->show();

#include "browse/ui/frm_browser.h"
#include "store/ui/frm_default_dlg.h"

#include <functional>
#include <memory>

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

  static inline const QString BatchDeleteWarning =
      QStringLiteral("While deleting Batches you will also delete all according Photo's");

  TfrmDataBrowser(QWidget* parent, TCatalogue& catalogue, TBrowserType type, TApplicationSettings* settings = nullptr);
  ~TfrmDataBrowser() override;

  void SetRunDialog(TRunDialog run) { fRunDialog = std::move(run); }
  void SetConfirm(TConfirm confirm) { fConfirm = std::move(confirm); }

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
  TfrmFotoViewer* ShowPictures();

  bool RunCommand(TBrowseCommand command) override;

 signals:
  // Entities of className were stored or deleted here; the main window tells the other windows.
  void EntitiesChanged(const QString& className);
  void ViewerOpened(TfrmFotoViewer* viewer);

 protected:
  TfrmBrowser* CreateSibling(QWidget* parent) override;
  bool IsListBrowser() const override { return true; }

 private:
  std::unique_ptr<TPersObj> LoadEntity(int id) const;
  std::unique_ptr<TfrmDefaultDlg> CreateDialog(TPersObj* object, TMode mode);
  int Run(TfrmDefaultDlg& dialog, TPersObj* object, TMode mode);
  QList<int> PhotosOfSelection();

  TRunDialog fRunDialog;
  TConfirm fConfirm;
  std::unique_ptr<TPersObj> fViewObject;
  std::unique_ptr<TfrmDefaultDlg> fViewDialog;
};
