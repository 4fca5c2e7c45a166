/*
 * Fills a TWindowFactory with the program's dialogs, wizards and panels, and runs the folder
 * import with a progress window. Modal dialogs are built on the stack and run with exec. Modeless
 * wizards are created on the heap with WA_DeleteOnClose and handed back, and panels and viewers
 * are returned for the caller to place. Building a factory also sets the static presentation,
 * drag-out and web layout hooks, and these hold for the whole program. ImportFolderWithProgress
 * asks for the series through AskImportSeries, fills the options and settings, then calls
 * RunFolderImport and feeds its progress into a QProgressDialog.
 */
#include "app/ui/window_factory.h"

#include "app/ui/presentation_start.h"

#include "backup/ui/frm_backup_reset_wizard.h"
#include "backup/ui/frm_backup_wizard.h"
#include "backup/ui/frm_repair_wizard.h"
#include "backup/ui/frm_restore_wizard.h"
#include "browse/ui/drag_out_hook.h"
#include "browse/ui/frm_browser_settings.h"
#include "browse/ui/frm_data_browser.h"
#include "browse/ui/frm_foto_viewer.h"
#include "browse/ui/frm_raw_settings.h"
#include "browse/ui/frm_tree_data.h"
#include "browse/ui/presentation_hook.h"
#include "catalogue/catalogue.h"
#include "catalogue/dm_reportage.h"
#include "catalogue/ui/frm_album_tree.h"
#include "catalogue/ui/frm_categorie.h"
#include "catalogue/ui/frm_film.h"
#include "catalogue/ui/frm_keywords.h"
#include "catalogue/ui/frm_kwaliteit.h"
#include "catalogue/ui/frm_locations.h"
#include "catalogue/ui/frm_reportage.h"
#include "catalogue/ui/frm_website.h"
#include "catalogue/ui/web_layout_hook.h"
#include "export/drag_out_export.h"
#include "export/ui/frm_drag_drop_export.h"
#include "export/ui/frm_export_selection.h"
#include "export/ui/frm_export_wizard_all.h"
#include "export/ui/frm_export_wizard_xml.h"
#include "export/ui/frm_file_settings.h"
#include "export/ui/frm_watermark_settings.h"
#include "export/ui/frm_web_layout.h"
#include "common/log.h"
#include "intake/exif_date_repair.h"
#include "intake/folder_import.h"
#include "intake/import_file_list.h"
#include "store/application_settings.h"
#include "store/dm_main.h"
#include "store/import_options.h"
#include "store/import_settings.h"
#include "store/ui/frm_new_archive_wizard.h"
#include "store/ui/frm_open_archive.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QProgressDialog>

#include <optional>

namespace {

// The series the new batches are filed under: the day's import series (made when it is first used)
// or any other, the one of the last import preselected while it exists. Empty when cancelled; 0
// stands for the day's import series.
std::optional<int> AskImportSeries(QWidget* parent, TCatalogue& catalogue, int last, const QDate& day) {
  const TNamedIds series = catalogue.Reportage().SeriesList();
  const QString daySeries = TdmReportage::ImportSeriesName(day);
  QStringList names{daySeries};
  QList<int> ids{0};
  int preselect = 0;
  // The day's series always takes the first slot, whether or not it exists; when it does exist,
  // its id replaces the 0. Example: series A 7, the day's series 12 and B 9, with last 9, give
  // names [day, A, B], ids [12, 7, 9] and preselect 2.
  for (const auto& [name, id] : series) {
    if (name == daySeries) {
      ids[0] = id;
      continue;
    }
    // preselect is the index this name is about to get. When last is not among the series, the
    // day's series stays preselected.
    if (id == last) preselect = int(names.size());
    names << name;
    ids << id;
  }
  bool ok = false;
  const QString chosen =
      QInputDialog::getItem(parent, QStringLiteral("Import"), QStringLiteral("File the new batches under the series:"),
                            names, preselect, false, &ok);
  if (!ok) return std::nullopt;
  // Maps the chosen name back to its id by its position in names, with 0 when it is not found.
  return ids.value(int(names.indexOf(chosen)), 0);
}

// The archive's import options and last settings, a new batch from this year on, the series asked
// for, the target folder from the options or else the archive's image folder (asked for only when
// the archive has none); progress and Cancel in a progress window.
QString ImportFolderWithProgress(QWidget* parent, TCatalogue& catalogue, const QString& folder, TImportViewer* viewer) {
  TImportOptions options;
  catalogue.Main().LoadImportOptions(options);
  TImportSettings settings;
  catalogue.Main().LoadImportSettings(settings);
  // The date is now, not the stored one, and this date names the day's series.
  settings.SetDate(QDateTime::currentDateTime());
  // The first batch year and number stored from last time are not reused; both are set to -1.
  settings.SetFirstBatchYear(-1);
  settings.SetFirstBatchNo(-1);
  // The stored target series is offered as the preselected one.
  const std::optional<int> series = AskImportSeries(parent, catalogue, settings.TargetSeries(), settings.Date().date());
  if (!series) return {};
  settings.SetTargetSeries(*series);
  // A target folder set in the options is kept. Only a blank one is replaced, by the archive's
  // image folder or, failing that, by a folder the user picks. Cancelling the folder dialog ends
  // the function without importing.
  if (options.TargetDirectory().trimmed().isEmpty()) {
    QString target = catalogue.Main().DefaultImageFolder();
    if (target.isEmpty()) target = QFileDialog::getExistingDirectory(parent, QStringLiteral("Select target directory"));
    if (target.isEmpty()) return {};
    options.SetTargetDirectory(target);
  }
  // A relative target becomes absolute against the current directory.
  options.SetTargetDirectory(QDir(options.TargetDirectory()).absolutePath());

  // A 0..0 range shows a busy bar until the first progress call sets the maximum. Minimum duration
  // 0 shows the window at once, and window modality blocks only the parent's window.
  QProgressDialog progress(QStringLiteral("Importing %1").arg(QDir::toNativeSeparators(folder)),
                           QStringLiteral("Cancel"), 0, 0, parent);
  progress.setWindowTitle(QStringLiteral("Import"));
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(0);
  TFolderImport request;
  request.Sources = {folder};
  request.Viewer = viewer;
  QStringList problems;
  // The import calls this with its file list, and it returns whether Cancel was pressed. Progress
  // lines starting with a damaged, not catalogued, copy failed or "-- " prefix are kept for the
  // summary.
  request.Progress = [&progress, &problems](TImportFileList& list) {
    const QString& text = list.ProgressText();
    progress.setMaximum(list.Count());
    progress.setLabelText(text);
    // A negative position leaves the bar where it is, and a larger one is clamped to the count, so
    // 12 of 10 shows 10.
    if (list.ProgressPosition() >= 0) progress.setValue(qMin(list.ProgressPosition(), list.Count()));
    if (text.startsWith(QLatin1String("Damaged picture")) || text.startsWith(QLatin1String("Not catalogued")) ||
        text.startsWith(QLatin1String("Copy failed")) || text.startsWith(QLatin1String("-- ")))
      problems << text;
    return progress.wasCanceled();
  };
  TImportTotals totals;
  // An exception from the import becomes the returned message; the settings are then not saved and
  // no summary is shown.
  try {
    totals = RunFolderImport(catalogue, request, options, settings);
  } catch (const std::exception& e) {
    // The photos catalogued so far stay; the viewer has left import mode.
    return QString::fromUtf8(e.what());
  }
  // reset closes the progress window before the summary can appear.
  progress.reset();
  // A failed save is only logged and does not change the result.
  try {
    catalogue.Main().SaveImportSettings(settings);  // the series chosen is offered first next time
  } catch (const std::exception& e) {
    Log(QStringLiteral("TfrmMain.ImportFolder"), QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
  }
  if (!problems.isEmpty()) {
    // The summary stays on screen, without holding up the windows, until the user has read it.
    auto* summary = new QMessageBox(QMessageBox::Warning, QStringLiteral("Import"),
                                    QStringLiteral("Imported %1 photos in %2 batches: %3 damaged, %4 not catalogued.")
                                        .arg(totals.Photos)
                                        .arg(totals.Batches)
                                        .arg(totals.Damaged)
                                        .arg(totals.Failures),
                                    QMessageBox::Ok, parent);
    summary->setObjectName(QStringLiteral("ImportSummary"));
    // The informative text shows the first 10 problem lines, and the details hold all of them.
    summary->setInformativeText(problems.mid(0, 10).join(QLatin1Char('\n')));
    summary->setDetailedText(problems.join(QLatin1Char('\n')));
    // WA_DeleteOnClose frees the box once it is dismissed; the function returns while the box is
    // still shown.
    summary->setAttribute(Qt::WA_DeleteOnClose);
    summary->open();
  }
  return {};
}

}  // namespace

TWindowFactory DefaultWindowFactory() {
  TWindowFactory factory;
  factory.NewArchive = [](QWidget* parent, TdmMain& dm) {
    TfrmNewArchiveWizard wizard(parent, dm);
    wizard.exec();
    // The wizard's own Succeeded decides the result, whatever exec returned.
    return wizard.Succeeded();
  };
  factory.OpenArchive = [](QWidget* parent, TdmMain& dm) -> const TArchiveObj* {
    TfrmOpenArchive dialog(parent, dm);
    // Chosen is read only when the dialog was accepted.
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
  factory.NewWebsite = [](QWidget* parent, TCatalogue& catalogue) {
    TfrmWebsite(parent, catalogue).Execute(nullptr, TfrmDefaultDlg::TMode::New);
  };
  factory.BrowserSettings = [](QWidget* parent, TCatalogue&) {
    TfrmBrowserSettings dialog(parent, AppSettings());
    dialog.exec();
  };
  factory.RawSettings = [](QWidget* parent, TCatalogue& catalogue) {
    // Stored with the import options, whose RAW settings they are.
    TImportOptions options;
    catalogue.Main().LoadImportOptions(options);
    TfrmRawSettings dialog(parent);
    dialog.Load(options.RawSettings());
    // Nothing is saved when the dialog is cancelled. On OK the RAW settings are written back into
    // the loaded options, and all import options are saved.
    if (dialog.exec() != QDialog::Accepted) return;
    dialog.Store(options.RawSettings());
    catalogue.Main().SaveImportOptions(options);
  };
  factory.WatermarkSettings = [](QWidget* parent, TCatalogue&) {
    TFrmWatermarkSettings::Execute(parent, AppSettings());
  };
  factory.WebLayoutSettings = [](QWidget* parent, TCatalogue&) { TfrmWebLayout::EditGlobalFile(parent); };
  factory.FileSettings = [](QWidget* parent, TCatalogue&) { TfrmFileSettings(AppSettings(), parent).exec(); };
  factory.DragDropSettings = [](QWidget* parent, TCatalogue&) { TfrmDragDropExport(AppSettings(), parent).exec(); };
  factory.PresentationSettings = [](QWidget* parent, TCatalogue&) { EditPresentationSettings(parent); };
  // The viewers sit beside the slide-show player and start it here.
  TPresentationHook::Start = StartPresentation;
  factory.ExportSelection = [](QWidget* parent, const QImage& picture, int fotoId) {
    TfrmExportSelection dialog(picture, fotoId, AppSettings(), parent);
    // True only when the dialog was accepted and it added a copy.
    return dialog.exec() == QDialog::Accepted && dialog.CopyAdded();
  };
  // Thumbnails dragged out of the viewers carry the files the drag & drop export options ask for.
  TDragOutHook::Files = [](const QList<int>& fotoIds) {
    // Only the Files part of the result is handed back.
    return DragOutFiles(fotoIds, DragOutOptions(AppSettings())).Files;
  };
  // The album and album category dialogs sit below the export windows and reach the layout dialog here.
  TWebLayoutHook::EditWebLayout = [](QWidget* parent, const QString& layoutText, int categoryId) {
    return TfrmWebLayout::Edit(parent, layoutText, categoryId);
  };
  factory.ExportWizard = [](QWidget* parent, TdmMain& dm, TExportKind kind, int categoryId, int albumId) -> QWidget* {
    auto* wizard = new TfrmExportWizardAll(dm, kind, AppSettings(), parent);
    wizard->setAttribute(Qt::WA_DeleteOnClose);
    // An album id takes priority over a category id. With both negative, the wizard opens with
    // nothing chosen.
    if (albumId >= 0)
      wizard->OpenForAlbum(categoryId, albumId);
    else if (categoryId >= 0)
      wizard->OpenForCategory(categoryId);
    return wizard;
  };
  factory.ExportXmlWizard = [](QWidget* parent, TdmMain& dm) -> QWidget* {
    auto* wizard = new TfrmExportWizardXml(dm, AppSettings(), parent);
    wizard->setAttribute(Qt::WA_DeleteOnClose);
    return wizard;
  };
  factory.RepairExifDates = [](QWidget* parent, TCatalogue& catalogue) {
    // Declining the question leaves the archive untouched.
    if (QMessageBox::question(parent, kExifDateRepairTitle,
                              QStringLiteral("Photos without an EXIF date take the date of their batch, and batches "
                                             "without a date the earliest EXIF date of their photos. Go on?")) !=
        QMessageBox::Yes)
      return;
    try {
      RepairExifDates(catalogue.Main());
      QMessageBox::information(parent, kExifDateRepairTitle, kExifDateRepairDone);
    } catch (const std::exception& e) {
      QMessageBox::warning(parent, kExifDateRepairTitle, QString::fromUtf8(e.what()));
    }
  };
  // The backup wizards, each freed when it closes (after its run, when closed during one).
  const auto deleteOnClose = [](QWidget* wizard) {
    wizard->setAttribute(Qt::WA_DeleteOnClose);
    return wizard;
  };
  factory.BackupWizard = [deleteOnClose](QWidget* parent, TdmMain& dm) {
    return deleteOnClose(new TfrmBackupWizard(dm, AppSettings(), parent));
  };
  factory.RestoreWizard = [deleteOnClose](QWidget* parent, TdmMain& dm) {
    return deleteOnClose(new TfrmRestoreWizard(dm, parent));
  };
  factory.ResetBackupWizard = [deleteOnClose](QWidget* parent, TdmMain& dm) {
    return deleteOnClose(new TfrmBackupResetWizard(dm, parent));
  };
  factory.RepairWizard = [deleteOnClose](QWidget* parent, TdmMain& dm) {
    return deleteOnClose(new TfrmRepairWizard(dm, parent));
  };
  factory.Keywords = [](QWidget* parent, TCatalogue& catalogue) -> QWidget* {
    // Keywords comes from TfrmKeywords::Create, while the other panels are constructed directly
    // with the parent given.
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
  // The import runs through ImportFolderWithProgress above, whose message string becomes the
  // factory's result.
  factory.ImportFolder = ImportFolderWithProgress;
  return factory;
}
