#include "app/ui/window_factory.h"

#include "browse/ui/frm_data_browser.h"
#include "browse/ui/frm_foto_viewer.h"
#include "browse/ui/frm_tree_data.h"
#include "catalogue/catalogue.h"
#include "catalogue/ui/frm_album_tree.h"
#include "catalogue/ui/frm_categorie.h"
#include "catalogue/ui/frm_film.h"
#include "catalogue/ui/frm_keywords.h"
#include "catalogue/ui/frm_kwaliteit.h"
#include "catalogue/ui/frm_locations.h"
#include "catalogue/ui/frm_reportage.h"
#include "intake/folder_import.h"
#include "intake/import_file_list.h"
#include "store/dm_main.h"
#include "store/import_options.h"
#include "store/import_settings.h"
#include "store/ui/frm_new_archive_wizard.h"
#include "store/ui/frm_open_archive.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QProgressDialog>

namespace {

// The archive's import options and last settings, a new batch from this year on, the target folder
// from the options or asked for; progress and Cancel in a progress window.
QString ImportFolderWithProgress(QWidget* parent, TCatalogue& catalogue, const QString& folder, TImportViewer* viewer) {
  TImportOptions options;
  catalogue.Main().LoadImportOptions(options);
  TImportSettings settings;
  catalogue.Main().LoadImportSettings(settings);
  settings.SetDate(QDateTime::currentDateTime());
  settings.SetFirstBatchYear(-1);
  settings.SetFirstBatchNo(-1);
  if (options.TargetDirectory().trimmed().isEmpty()) {
    const QString target = QFileDialog::getExistingDirectory(parent, QStringLiteral("Select target directory"));
    if (target.isEmpty()) return {};
    options.SetTargetDirectory(target);
  }
  options.SetTargetDirectory(QDir(options.TargetDirectory()).absolutePath());

  QProgressDialog progress(QStringLiteral("Importing %1").arg(QDir::toNativeSeparators(folder)),
                           QStringLiteral("Cancel"), 0, 0, parent);
  progress.setWindowTitle(QStringLiteral("Import"));
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(0);
  TFolderImport request;
  request.Sources = {folder};
  request.Viewer = viewer;
  request.Progress = [&progress](TImportFileList& list) {
    progress.setMaximum(list.Count());
    progress.setLabelText(list.ProgressText());
    if (list.ProgressPosition() >= 0) progress.setValue(qMin(list.ProgressPosition(), list.Count()));
    return progress.wasCanceled();
  };
  try {
    RunFolderImport(catalogue, request, options, settings);
  } catch (const std::exception& e) {
    // The photos catalogued so far stay; the viewer has left import mode.
    return QString::fromUtf8(e.what());
  }
  return {};
}

}  // namespace

TWindowFactory DefaultWindowFactory() {
  TWindowFactory factory;
  factory.NewArchive = [](QWidget* parent, TdmMain& dm) {
    TfrmNewArchiveWizard wizard(parent, dm);
    wizard.exec();
    return wizard.Succeeded();
  };
  factory.OpenArchive = [](QWidget* parent, TdmMain& dm) -> const TArchiveObj* {
    TfrmOpenArchive dialog(parent, dm);
    return dialog.exec() == QDialog::Accepted ? dialog.Chosen() : nullptr;
  };
  factory.NewBatch = [](QWidget* parent, TCatalogue& catalogue) {
    TfrmFilm(parent, catalogue).Execute(nullptr, TfrmDefaultDlg::TMode::New);
  };
  factory.NewSeries = [](QWidget* parent, TCatalogue& catalogue) {
    TfrmReportage(parent, catalogue).Execute(nullptr, TfrmDefaultDlg::TMode::New);
  };
  factory.NewCategory = [](QWidget* parent, TCatalogue& catalogue) {
    TfrmCategorie(parent, catalogue).Execute(nullptr, TfrmDefaultDlg::TMode::New);
  };
  factory.Keywords = [](QWidget* parent, TCatalogue& catalogue) -> QWidget* {
    return TfrmKeywords::Create(parent, catalogue);
  };
  factory.Locations = [](QWidget* parent, TCatalogue& catalogue) -> QWidget* {
    return new TfrmLocations(parent, catalogue);
  };
  factory.Kwaliteit = [](QWidget* parent, TCatalogue& catalogue) -> QWidget* {
    return new TfrmKwaliteit(parent, catalogue);
  };
  factory.AlbumTree = [](QWidget* parent, TCatalogue& catalogue) { return new TfrmAlbumTree(parent, catalogue); };
  factory.FotoViewer = [](QWidget* parent, TCatalogue& catalogue) { return new TfrmFotoViewer(parent, catalogue); };
  factory.DataBrowser = [](QWidget* parent, TCatalogue& catalogue, TBrowserType type) {
    return new TfrmDataBrowser(parent, catalogue, type);
  };
  factory.TreeData = [](QWidget* parent, TCatalogue& catalogue, TTreeKind kind) {
    return new TfrmTreeData(parent, catalogue, kind);
  };
  factory.ImportFolder = ImportFolderWithProgress;
  return factory;
}
