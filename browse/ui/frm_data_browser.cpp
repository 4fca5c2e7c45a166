#include "browse/ui/frm_data_browser.h"

#include "browse/ui/browse_list_model.h"
#include "browse/ui/frm_foto_viewer.h"
#include "catalogue/album.h"
#include "catalogue/catalogue.h"
#include "catalogue/document.h"
#include "catalogue/film.h"
#include "catalogue/reportage.h"
#include "catalogue/ui/frm_document.h"
#include "catalogue/ui/frm_favoriet.h"
#include "catalogue/ui/frm_film.h"
#include "catalogue/ui/frm_reportage.h"
#include "catalogue/ui/frm_website.h"
#include "catalogue/website.h"
#include "store/dm_main.h"
#include "store/fb_database.h"

#include <QMessageBox>
#include <QTableView>

TfrmDataBrowser::TfrmDataBrowser(QWidget* parent, TCatalogue& catalogue, TBrowserType type,
                                 TApplicationSettings* settings)
    : TfrmBrowser(parent, catalogue, type, settings) {
  connect(this, &TfrmBrowser::RowActivated, this, [this](int id) {
    if (id < 0) return;
    if (HasEntityDialog())
      ViewEntity();
    else
      ShowPictures();
  });
}

TfrmDataBrowser::~TfrmDataBrowser() {
  // The dialog shows the object: it goes first.
  fViewDialog.reset();
  fViewObject.reset();
}

bool TfrmDataBrowser::HasEntityDialog() const {
  switch (Type()) {
    case TBrowserType::Films:
    case TBrowserType::Series:
    case TBrowserType::Albums:
    case TBrowserType::Websites:
    case TBrowserType::Documents:
      return true;
    default:
      return false;
  }
}

std::unique_ptr<TPersObj> TfrmDataBrowser::LoadEntity(int id) const {
  switch (Type()) {
    case TBrowserType::Films:
      return TPersObj::CreateLoaded<TFilm>(id);
    case TBrowserType::Series:
      return TPersObj::CreateLoaded<TReportage>(id);
    case TBrowserType::Albums:
      return TPersObj::CreateLoaded<TAlbum>(id);
    case TBrowserType::Websites:
      return TPersObj::CreateLoaded<TWebsite>(id);
    case TBrowserType::Documents:
      return TPersObj::CreateLoaded<TDocument>(id);
    default:
      return nullptr;
  }
}

std::unique_ptr<TfrmDefaultDlg> TfrmDataBrowser::CreateDialog(TPersObj* object, TMode mode) {
  switch (Type()) {
    case TBrowserType::Films:
      return std::make_unique<TfrmFilm>(this, Catalogue(), static_cast<TFilm*>(object), mode);
    case TBrowserType::Series:
      return std::make_unique<TfrmReportage>(this, Catalogue(), static_cast<TReportage*>(object), mode);
    case TBrowserType::Albums:
      return std::make_unique<TfrmFavoriet>(this, Catalogue(), static_cast<TAlbum*>(object), mode);
    case TBrowserType::Websites:
      return std::make_unique<TfrmWebsite>(this, Catalogue(), static_cast<TWebsite*>(object), mode);
    case TBrowserType::Documents:
      return std::make_unique<TfrmDocument>(this, Catalogue(), static_cast<TDocument*>(object), mode);
    default:
      return nullptr;
  }
}

int TfrmDataBrowser::Run(TfrmDefaultDlg& dialog, TPersObj* object, TMode mode) {
  if (fRunDialog) return fRunDialog(dialog, object, mode);
  return dialog.Execute(object, mode);
}

void TfrmDataBrowser::ViewEntity() {
  const int id = CurrentId();
  if (id < 0 || !HasEntityDialog()) return;
  Guarded(QStringLiteral("Showing"), [&] {
    fViewDialog.reset();
    fViewObject = LoadEntity(id);
    if (!fViewObject || fViewObject->Id() != id) {
      fViewObject.reset();
      return;
    }
    fViewDialog = CreateDialog(fViewObject.get(), TMode::View);
    fViewDialog->setModal(false);
    connect(fViewDialog.get(), &TfrmDefaultDlg::Closed, this, [this](int, bool changed) {
      if (!changed) return;
      Refresh();
      emit EntitiesChanged(Controller().Info().EntityClass);
    });
    fViewDialog->show();
  });
}

bool TfrmDataBrowser::NewEntity() {
  if (!HasEntityDialog()) return false;
  int newId = -1;
  Guarded(QStringLiteral("New"), [&] {
    std::unique_ptr<TfrmDefaultDlg> dialog = CreateDialog(nullptr, TMode::New);
    const int result = Run(*dialog, nullptr, TMode::New);
    if (result == QDialog::Accepted || dialog->Changed())
      if (TPersObj* object = dialog->Object(); object && !object->IsNew()) newId = object->Id();
  });
  if (newId < 0) return false;
  Refresh();
  FocusId(newId);
  emit EntitiesChanged(Controller().Info().EntityClass);
  return true;
}

bool TfrmDataBrowser::ModifyEntity() {
  const int id = CurrentId();
  if (id < 0 || !HasEntityDialog()) return false;
  bool changed = false;
  Guarded(QStringLiteral("Modify"), [&] {
    std::unique_ptr<TPersObj> object = LoadEntity(id);
    if (!object || object->Id() != id) return;
    std::unique_ptr<TfrmDefaultDlg> dialog = CreateDialog(object.get(), TMode::Modify);
    Run(*dialog, object.get(), TMode::Modify);
    changed = dialog->Changed();
    dialog.reset();
  });
  if (!changed) return false;
  Refresh();
  FocusId(id);
  emit EntitiesChanged(Controller().Info().EntityClass);
  return true;
}

int TfrmDataBrowser::DeleteEntities() {
  const QList<int> ids = SelectedIds();
  if (ids.isEmpty() || !HasEntityDialog()) return 0;
  if (Type() == TBrowserType::Films) {
    const bool go = fConfirm ? fConfirm(BatchDeleteWarning)
                             : QMessageBox::warning(this, windowTitle(), BatchDeleteWarning,
                                                    QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    if (!go) return 0;
  }
  int deleted = 0;
  Guarded(QStringLiteral("Delete"), [&] {
    // One dialog for all: its "Yes to all" and "No to all" hold for the rest.
    std::unique_ptr<TfrmDefaultDlg> dialog;
    for (const int id : ids) {
      std::unique_ptr<TPersObj> object = LoadEntity(id);
      if (!object || object->Id() != id) continue;
      if (!dialog) dialog = CreateDialog(object.get(), TMode::View);
      const int result = Run(*dialog, object.get(), TMode::Delete);
      dialog->SetObject(nullptr, TMode::View);
      if (result == QDialog::Accepted) {
        RemoveRow(id);
        ++deleted;
      }
      const auto answer = dialog->RememberedAnswer();
      if (answer == TfrmDefaultDlg::TAnswer::Cancel || answer == TfrmDefaultDlg::TAnswer::NoToAll) break;
    }
  });
  if (deleted > 0) emit EntitiesChanged(Controller().Info().EntityClass);
  return deleted;
}

QList<int> TfrmDataBrowser::PhotosOfSelection() {
  const QList<int> ids = SelectedIds().isEmpty() && CurrentId() >= 0 ? QList<int>{CurrentId()} : SelectedIds();
  if (Type() == TBrowserType::Fotos) return ids;
  QString sql;
  switch (Type()) {
    case TBrowserType::Films:
      sql = QStringLiteral("select fotoid from foto where filmid = :id order by fotonr");
      break;
    case TBrowserType::Series:
      sql = QStringLiteral("select fotoid from foto where reportageid = :id order by filmid, fotonr");
      break;
    case TBrowserType::Albums:
      sql = QStringLiteral("select childid from al_assoc where parentid = :id order by volgnr");
      break;
    default:
      return {};
  }
  QList<int> photos;
  TFbQuery q(Catalogue().Main().Database(), sql);
  for (const int id : ids) {
    q.SetParam(QStringLiteral("id"), id);
    q.Open();
    while (q.Next()) photos << q.Value(0).toInt();
    q.Close();
  }
  return photos;
}

TfrmFotoViewer* TfrmDataBrowser::ShowPictures() {
  QList<int> photos;
  if (!Guarded(QStringLiteral("Browse images"), [&] { photos = PhotosOfSelection(); }) || photos.isEmpty())
    return nullptr;
  auto* viewer = new TfrmFotoViewer(nullptr, Catalogue());
  viewer->setAttribute(Qt::WA_DeleteOnClose);
  viewer->ShowPhotos(photos);
  viewer->show();
  emit ViewerOpened(viewer);
  return viewer;
}

TfrmBrowser* TfrmDataBrowser::CreateSibling(QWidget* parent) {
  return new TfrmDataBrowser(parent, Catalogue(), Type(), Settings());
}

bool TfrmDataBrowser::RunCommand(TBrowseCommand command) {
  switch (command) {
    case TBrowseCommand::New:
      NewEntity();
      return true;
    case TBrowseCommand::Modify:
      ModifyEntity();
      return true;
    default:
      return TfrmBrowser::RunCommand(command);
  }
}
