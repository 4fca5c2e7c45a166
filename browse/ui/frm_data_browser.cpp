/*
 * Turns the generic browse window into an entity list whose type is fixed at construction. That
 * type decides, through three matching switches, which entity is loaded and which dialog edits it,
 * and CreateActions uses it to build the context actions once. Commands load entities by the
 * current or selected ids and run their dialog, or a hook in its place. On a stored change they
 * refresh the list and emit EntitiesChanged with the entity class. Photo commands change photos
 * through TPhotoCommands or in one transaction, and every question to the user goes through a
 * replaceable hook first. The non-modal view dialog and its object are kept in fViewDialog and
 * fViewObject, and the object must outlive the dialog.
 */
#include "browse/ui/frm_data_browser.h"

#include "browse/ui/browse_list_model.h"
#include "catalogue/photo_commands.h"
#include "browse/ui/frm_foto_viewer.h"
#include "browse/ui/frm_renumber.h"
#include "catalogue/album.h"
#include "catalogue/catalogue.h"
#include "catalogue/dm_foto.h"
#include "catalogue/document.h"
#include "catalogue/film.h"
#include "catalogue/foto.h"
#include "catalogue/reportage.h"
#include "catalogue/ui/frm_document.h"
#include "catalogue/ui/frm_favoriet.h"
#include "catalogue/ui/frm_film.h"
#include "catalogue/ui/frm_reportage.h"
#include "catalogue/ui/frm_website.h"
#include "catalogue/website.h"
#include "common/list_export.h"
#include "store/application_settings.h"
#include "store/dm_main.h"
#include "store/photographer_list.h"
#include "store/transaction_scope.h"

#include <QAction>
#include <QDir>
#include <QDrag>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QTableView>

#include <algorithm>
#include <tuple>

TfrmDataBrowser::TfrmDataBrowser(QWidget* parent, TCatalogue& catalogue, TBrowserType type,
                                 TApplicationSettings* settings)
    : TfrmBrowser(parent, catalogue, type, settings) {
  // A negative id means no row. Types with an entity dialog open the view dialog; every other
  // type, the photo browser included, opens the photo viewer.
  connect(this, &TfrmBrowser::RowActivated, this, [this](int id) {
    if (id < 0) return;
    if (HasEntityDialog())
      ViewEntity();
    else
      ShowPictures();
  });
  // Built once from Type(), so the actions always match the type given to the constructor.
  CreateActions();
}

TfrmDataBrowser::~TfrmDataBrowser() {
  // The dialog shows the object: it goes first.
  fViewDialog.reset();
  fViewObject.reset();
}

// Exactly these five types are handled by LoadEntity and CreateDialog; every other type, the photo
// browser included, gets nullptr from both.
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

// Each static_cast relies on object coming from LoadEntity for the same type, or being nullptr for
// New.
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
  // A set fRunDialog replaces the call to Execute entirely, and its answer is used as the dialog
  // result.
  if (fRunDialog) return fRunDialog(dialog, object, mode);
  return dialog.Execute(object, mode);
}

void TfrmDataBrowser::ViewEntity() {
  // The photo browser only reports that photo details are not available yet.
  if (Type() == TBrowserType::Fotos) return ShowMessage(kPhotoDetailsLater);
  const int id = CurrentId();
  if (id < 0 || !HasEntityDialog()) return;
  Guarded(QStringLiteral("Showing"), [&] {
    // The previous dialog goes before its object is replaced, since it shows that object.
    fViewDialog.reset();
    fViewObject = LoadEntity(id);
    // An object whose id differs from the one asked for counts as not found, and no dialog opens.
    if (!fViewObject || fViewObject->Id() != id) {
      fViewObject.reset();
      return;
    }
    fViewDialog = CreateDialog(fViewObject.get(), TMode::View);
    fViewDialog->setModal(false);
    // Only a close that reports a change reloads the list and tells the other windows.
    connect(fViewDialog.get(), &TfrmDefaultDlg::Closed, this, [this](int, bool changed) {
      if (!changed) return;
      Refresh();
      emit EntitiesChanged(Controller().Info().EntityClass);
    });
    fViewDialog->show();
  });
}

bool TfrmDataBrowser::NewEntity() {
  // The message is shown, but the photo browser has no entity dialog, so the next check still
  // returns false.
  if (Type() == TBrowserType::Fotos) ShowMessage(kPhotoDetailsLater);
  if (!HasEntityDialog()) return false;
  int newId = -1;
  Guarded(QStringLiteral("New"), [&] {
    std::unique_ptr<TfrmDefaultDlg> dialog = CreateDialog(nullptr, TMode::New);
    const int result = Run(*dialog, nullptr, TMode::New);
    // The step succeeds only when the dialog's object is no longer new, even if the dialog was
    // cancelled after storing; that object's id is then focused.
    if (result == QDialog::Accepted || dialog->Changed())
      if (TPersObj* object = dialog->Object(); object && !object->IsNew()) newId = object->Id();
  });
  // newId stays -1 when nothing was stored or the guarded step failed, so nothing is refreshed or
  // emitted.
  if (newId < 0) return false;
  Refresh();
  FocusId(newId);
  emit EntitiesChanged(Controller().Info().EntityClass);
  return true;
}

bool TfrmDataBrowser::ModifyEntity() {
  if (Type() == TBrowserType::Fotos) ShowMessage(kPhotoDetailsLater);
  const int id = CurrentId();
  if (id < 0 || !HasEntityDialog()) return false;
  bool changed = false;
  Guarded(QStringLiteral("Modify"), [&] {
    std::unique_ptr<TPersObj> object = LoadEntity(id);
    // A row removed since it was listed loads no object, or one with a different id, and then
    // nothing happens.
    if (!object || object->Id() != id) return;
    std::unique_ptr<TfrmDefaultDlg> dialog = CreateDialog(object.get(), TMode::Modify);
    Run(*dialog, object.get(), TMode::Modify);
    changed = dialog->Changed();
    // The dialog is destroyed while object is still alive, since the dialog shows it.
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
  // For batches only, one warning comes before any dialog, because deleting a batch also deletes
  // its photos. fConfirm answers in place of the message box when set.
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
      // Created from the first object that loads and then reused, so answers such as "Yes to all"
      // carry over to the remaining ids.
      if (!dialog) dialog = CreateDialog(object.get(), TMode::View);
      const int result = Run(*dialog, object.get(), TMode::Delete);
      // Detaches the dialog from object, which is destroyed at the end of this pass.
      dialog->SetObject(nullptr, TMode::View);
      if (result == QDialog::Accepted) {
        RemoveRow(id);
        ++deleted;
      }
      const auto answer = dialog->RememberedAnswer();
      // For example, answering Yes and then No to all deletes the first row and stops the loop
      // after the second.
      if (answer == TfrmDefaultDlg::TAnswer::Cancel || answer == TfrmDefaultDlg::TAnswer::NoToAll) break;
    }
  });
  if (deleted > 0) emit EntitiesChanged(Controller().Info().EntityClass);
  return deleted;
}

QList<int> TfrmDataBrowser::PhotosOfSelection() {
  // With no selection the current row stands in: nothing selected and current id 7 give {7}, while
  // no selection and no current row give an empty list.
  const QList<int> ids = SelectedIds().isEmpty() && CurrentId() >= 0 ? QList<int>{CurrentId()} : SelectedIds();
  return PhotosOf(Catalogue().Main().Database(), Type(), ids);
}

TfrmFotoViewer* TfrmDataBrowser::ShowPictures() {
  const QString statement = Controller().ExplicitStatement();
  // A photo browser showing a search result opens the viewer on the same statement instead of on
  // the selected ids.
  if (Type() == TBrowserType::Fotos && !statement.isEmpty()) {
    // The viewer has no parent, so it is its own window, and WA_DeleteOnClose frees it when it
    // closes.
    auto* viewer = new TfrmFotoViewer(nullptr, Catalogue());
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->ShowStatement(statement);
    viewer->show();
    emit ViewerOpened(viewer);
    return viewer;
  }
  QList<int> photos;
  // A failed guarded step or an empty photo list opens no viewer and returns nullptr.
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

// ---- the context menu ---------------------------------------------------------------------------

void TfrmDataBrowser::CreateActions() {
  // Each action is appended to fActions in call order, which is the order they appear in the menu.
  auto add = [this](const char* name, const char* caption, const std::function<void()>& run) {
    fActions << AddAction(QString::fromLatin1(name), QString::fromUtf8(caption), run);
  };
  auto separator = [this] { fActions << Separator(); };
  // Empty for every browser but the photo browser, so the signals below are emitted only when
  // photos are selected.
  const auto selectedPhotos = [this] { return SelectedPhotos(); };
  if (Type() == TBrowserType::Fotos) {
    add("acFotoView", "View", [this] { ViewEntity(); });
    add("acFotoNew", "New", [this] { NewEntity(); });
    add("acFotoEdit", "Modify", [this] { ModifyEntity(); });
    add("acFotoDel", "Delete", [this] { DeletePhotos(); });
    separator();
    add("acFotoAddFav", "Add photo to album", [this, selectedPhotos] {
      if (const QList<int> ids = selectedPhotos(); !ids.isEmpty()) emit AddToAlbumRequested(ids);
    });
    add("acFotoDrag", "Drag selected photo's", [this] { DragSelected(); });
    add("acLargeImage", "Large image", [this, selectedPhotos] {
      if (const QList<int> ids = selectedPhotos(); !ids.isEmpty()) emit LargeImageRequested(ids);
    });
    add("acShowPictures", "Browse images", [this] { ShowPictures(); });
    add("acRenum", "Renumber photo's", [this] { RenumberPhotos(); });
    add("acShowExif", "Show EXIF info", [this, selectedPhotos] {
      if (const QList<int> ids = selectedPhotos(); !ids.isEmpty()) emit ExifInfoRequested(ids);
    });
    add("acFotoChangeSeries", "Change series", [this] { ChangeSeries(); });
    add("acFotoChangePhotographer", "Change photographer", [this] { ChangePhotographer(); });
  } else if (HasEntityDialog()) {
    add("acView", "View", [this] { ViewEntity(); });
    add("acNew", "New", [this] { NewEntity(); });
    add("acModify", "Modify", [this] { ModifyEntity(); });
    add("acDelete", "Delete", [this] { DeleteEntities(); });
    // Only batches, series and albums have photos to browse. Batches also get "Browse photo's",
    // which asks for a photo browser filtered by the current batch id.
    if (Type() == TBrowserType::Films || Type() == TBrowserType::Series || Type() == TBrowserType::Albums) {
      separator();
      if (Type() == TBrowserType::Films)
        add("acBrowsePhotos", "Browse photo's", [this] {
          if (const int id = CurrentId(); id >= 0)
            emit BrowseRequested(TBrowserType::Fotos, QStringLiteral("year/batch"), QString::number(id));
        });
      add("acShowPictures", "Browse images", [this] { ShowPictures(); });
    }
    if (Type() == TBrowserType::Albums) {
      // The export wizards sit above this folder: the main window opens them for the current album.
      const auto exportAlbum = [this](const QString& caption) {
        if (const int id = CurrentId(); id >= 0) emit AlbumExportRequested(caption, id);
      };
      add("acAlbumExportHtml", "Export to HTML", [exportAlbum] { exportAlbum(QStringLiteral("Export to HTML")); });
      add("acAlbumExportDisk", "Export to Disk", [exportAlbum] { exportAlbum(QStringLiteral("Export to Disk")); });
    }
  }
  // These last actions apply to every browser type.
  separator();
  add("acSizeCols", "Save columns", [this] { SaveColumns(); });
  add("acExportToExcel", "Export to MS Excel", [this] { ExportToExcel(); });
  add("acPrintReport", "Print report", [this] { ShowMessage(kPrintReportLater); });
  separator();
}

QList<QAction*> TfrmDataBrowser::ContextActions() const {
  // This browser's actions come before the base window's own.
  return fActions + TfrmBrowser::ContextActions();
}

// ---- the photo browser --------------------------------------------------------------------------

QList<int> TfrmDataBrowser::SelectedPhotos() const {
  // Other browser types list no photos, so the photo commands see an empty list and do nothing.
  return Type() == TBrowserType::Fotos ? SelectedIds() : QList<int>{};
}

QString TfrmDataBrowser::CaptionOf(int id) {
  const int index = Controller().Rows().IndexOfId(id);
  // An id not among the loaded rows gives an empty caption, and the question is still asked.
  return index >= 0 ? Controller().Rows().Rows()[size_t(index)].Item.Caption : QString();
}

int TfrmDataBrowser::DeletePhotos() {
  using TAnswer = TfrmDefaultDlg::TAnswer;
  const QList<int> ids = SelectedPhotos();
  if (ids.isEmpty()) return 0;
  auto ask = [this](const QString& text) {
    // fAskDelete answers in place of the message box when set.
    if (fAskDelete) return fAskDelete(text);
    QMessageBox box(
        QMessageBox::Question, windowTitle(), text,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::YesToAll | QMessageBox::NoToAll, this);
    switch (box.exec()) {
      case QMessageBox::Yes:
        return TAnswer::Yes;
      case QMessageBox::YesToAll:
        return TAnswer::YesToAll;
      case QMessageBox::No:
        return TAnswer::No;
      case QMessageBox::NoToAll:
        return TAnswer::NoToAll;
      // Closing the box counts as Cancel.
      default:
        return TAnswer::Cancel;
    }
  };
  int deleted = 0;
  Guarded(QStringLiteral("Delete"), [&] {
    // Read once before the loop, so every photo in this run follows the same rule for its files.
    const bool deleteFiles = SettingsInUse().Bool(TBoolSetting::DeleteImageFileAllowed);
    TPhotoCommands commands(Catalogue());
    bool askEach = true;
    for (const int id : ids) {
      if (askEach) {
        const TAnswer answer = ask(QStringLiteral("Delete photo: ") + CaptionOf(id) + QStringLiteral("?"));
        if (answer == TAnswer::Cancel || answer == TAnswer::NoToAll) break;
        if (answer == TAnswer::No) continue;
        // After "Yes to all" no more questions are asked. With three photos answered No and then
        // Yes to all, the first stays and the second and third are deleted without asking.
        askEach = answer != TAnswer::YesToAll;
      }
      // A photo that DeletePhoto cannot remove keeps its row and is not counted.
      if (!commands.DeletePhoto(id, deleteFiles)) continue;
      RemoveRow(id);
      ++deleted;
    }
  });
  if (deleted > 0) emit EntitiesChanged(QStringLiteral("TFoto"));
  return deleted;
}

bool TfrmDataBrowser::RenumberPhotos() {
  const QList<int> ids = SelectedPhotos();
  if (ids.isEmpty()) return false;
  int start = 0;
  QString suffix;
  if (!Guarded(QStringLiteral("Renumber"), [&] {
        auto first = TPersObj::CreateLoaded<TFoto>(ids.first());
        // Start number and suffix are preset from the first selected photo's number, as split by
        // SplitNumber.
        std::tie(start, suffix) = TPhotoCommands::SplitNumber(first->FotoNr());
      }))
    return false;
  // fAskRenumber may change start and suffix in place; otherwise the dialog's values replace them
  // only on OK.
  const bool go = fAskRenumber ? fAskRenumber(int(ids.size()), start, suffix) : [&] {
    TfrmRenumber dialog(this, int(ids.size()), start, suffix);
    if (dialog.exec() != QDialog::Accepted) return false;
    start = dialog.Start();
    suffix = dialog.Suffix();
    return true;
  }();
  if (!go) return false;
  bool done = false;
  Guarded(QStringLiteral("Renumber"), [&] {
    // All or none: a photo that cannot be stored rolls the others back.
    TTransactionScope transaction;
    TPhotoCommands(Catalogue()).Renumber(ids, start, suffix);
    // done follows Commit's result; without a commit the list is not refreshed and false is
    // returned.
    done = transaction.Commit();
  });
  if (!done) return false;
  Refresh();
  emit EntitiesChanged(QStringLiteral("TFoto"));
  return true;
}

bool TfrmDataBrowser::StorePhotos(const QList<int>& ids, const QString& what,
                                  const std::function<void(TFoto&)>& change) {
  bool done = false;
  Guarded(what, [&] {
    TTransactionScope transaction;
    for (const int id : ids) {
      auto photo = TPersObj::CreateLoaded<TFoto>(id);
      if (photo->Id() != id) continue;  // deleted meanwhile
      change(*photo);
      if (!photo->Save()) return;  // leaving the scope rolls back
    }
    // The commit is reached only when every loaded photo saved.
    done = transaction.Commit();
  });
  if (!done) return false;
  Refresh();
  emit EntitiesChanged(QStringLiteral("TFoto"));
  return true;
}

bool TfrmDataBrowser::ChangeSeries() {
  const QList<int> ids = SelectedPhotos();
  if (ids.isEmpty()) return false;
  TNamedIds series;
  int seriesId = -1;
  if (!Guarded(QStringLiteral("Change series"), [&] {
        series = Catalogue().Foto().Series();
        // The preset series comes from the first selected photo only.
        seriesId = TPersObj::CreateLoaded<TFoto>(ids.first())->ReportageId();
      }))
    return false;
  const bool chosen = fChooseSeries ? fChooseSeries(series, seriesId) : [&] {
    QStringList names;
    int current = 0;
    for (const auto& [name, id] : series) {
      // The first photo's series is preselected; if it is not in the list, the first entry is.
      if (id == seriesId) current = int(names.size());
      names << name;
    }
    bool ok = false;
    const QString name = QInputDialog::getItem(this, QStringLiteral("Change series"), QStringLiteral("Select series"),
                                               names, current, false, &ok);
    // The chosen name is mapped back by its first match, so of two series with the same name, the
    // first one's id is taken.
    const qsizetype index = names.indexOf(name);
    if (!ok || index < 0) return false;
    seriesId = series[index].second;
    return true;
  }();
  if (!chosen) return false;
  // Only a listed series: a photo never points at a series that is not there.
  const bool listed = std::any_of(series.begin(), series.end(), [&](const auto& s) { return s.second == seriesId; });
  // A hook answer that is not in the list stops here too, before any photo is loaded.
  if (!listed) return false;
  return StorePhotos(ids, QStringLiteral("Change series"),
                     [seriesId](TFoto& photo) { photo.SetReportageId(seriesId); });
}

bool TfrmDataBrowser::ChangePhotographer() {
  const QList<int> ids = SelectedPhotos();
  if (ids.isEmpty()) return false;
  QStringList names;
  QString name;
  if (!Guarded(QStringLiteral("Change photographer"), [&] {
        names = SettingsInUse().PhotographerList().Names();
        name = TPersObj::CreateLoaded<TFoto>(ids.first())->Photographer();
      }))
    return false;
  const bool chosen = fChoosePhotographer ? fChoosePhotographer(names, name) : [&] {
    bool ok = false;
    // The list is editable, so a name not in it can be typed. A current name missing from the list
    // presets the first entry, because indexOf's -1 becomes 0.
    const QString typed =
        QInputDialog::getItem(this, QStringLiteral("Change photographer"), QStringLiteral("Select new photographer"),
                              names, std::max(0, int(names.indexOf(name))), true, &ok);
    if (ok) name = typed;
    return ok;
  }();
  if (!chosen) return false;
  // Blanks around the name are trimmed before every selected photo gets it.
  const QString photographer = name.trimmed();
  return StorePhotos(ids, QStringLiteral("Change photographer"),
                     [&photographer](TFoto& photo) { photo.SetPhotographer(photographer); });
}

QMimeData* TfrmDataBrowser::SelectedPhotosMimeData() const {
  if (Type() != TBrowserType::Fotos) return nullptr;
  // Null for any other browser type; for photos, the model builds the data from the selected rows.
  return Model()->mimeData(List()->selectionModel()->selectedRows());
}

void TfrmDataBrowser::DragSelected() {
  QMimeData* data = SelectedPhotosMimeData();
  if (!data) return;
  auto* drag = new QDrag(List());
  // The drag takes ownership of data; exec blocks until the drop ends and offers copying only.
  drag->setMimeData(data);
  drag->exec(Qt::CopyAction);
}

// ---- every list browser -------------------------------------------------------------------------

bool TfrmDataBrowser::ExportToExcel() {
  const QString caption = QStringLiteral("Export to MS Excel");
  // fAskFileName answers in place of the save dialog when set; an empty name cancels the export.
  QString fileName = fAskFileName ? fAskFileName(caption, TListExport::kFileFilter)
                                  : QFileDialog::getSaveFileName(this, caption, {}, TListExport::kFileFilter);
  if (fileName.isEmpty()) return false;
  // A name without an extension gets kExtension appended, so "photos" gets that extension added.
  if (QFileInfo(fileName).suffix().isEmpty()) fileName += TListExport::kExtension;
  const TListTable table = TListExport::FromModel(*Model());
  QString error;
  // A failed write puts the error on the status line and returns false.
  if (!TListExport::Write(fileName, TListExport::SheetName(1, windowTitle()), table, &error)) {
    ShowMessage(caption + QStringLiteral(" failed: ") + error);
    return false;
  }
  // The row count comes from the exported table, which is built from the whole model.
  ShowMessage(QStringLiteral("%1 rows exported to %2").arg(table.Rows.size()).arg(QDir::toNativeSeparators(fileName)));
  return true;
}

bool TfrmDataBrowser::RunCommand(TBrowseCommand command) {
  // New and Modify count as handled whatever their dialog did; every other command goes to the
  // base browser.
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
