#pragma once
// The windows the main window opens but does not build itself: the archive dialogs, the entity
// dialogs and the side bar's selection panels. Each member may stay empty; the command then tells the
// user that it comes in a later version. DefaultWindowFactory() connects the ones that exist.

#include "browse/browse_definitions.h"
#include "browse/tree_data.h"
#include "export/export_wizard_rules.h"

#include <QImage>
#include <QWidget>

#include <functional>

class TCatalogue;
class TdmMain;
class TfrmAlbumTree;
class TfrmDataBrowser;
class TfrmTreeData;
class TfrmFotoViewer;
class TImportViewer;
struct TArchiveObj;

struct TWindowFactory {
  // The new archive wizard, modal; true when an archive was created or added (it is current then).
  std::function<bool(QWidget* parent, TdmMain& dm)> NewArchive;
  // The open archive dialog, modal; the chosen registry entry, or nullptr when cancelled.
  std::function<const TArchiveObj*(QWidget* parent, TdmMain& dm)> OpenArchive;
  // The entity dialogs for a new batch, series, category or website, modal.
  std::function<void(QWidget*parent, TCatalogue&catalogue)> NewBatch, NewSeries, NewCategory, NewWebsite;
  // The settings dialogs "Image browser settings", "RAW Processing options", "Watermark settings",
  // "Global Weblayout settings", "File settings", "Drag & drop export options" and "Presentation
  // settings", modal; each saves on OK.
  std::function<void(QWidget*parent, TCatalogue&catalogue)> BrowserSettings, RawSettings, WatermarkSettings,
      WebLayoutSettings, FileSettings, DragDropSettings, PresentationSettings;
  // "Export" of an image window or a viewer: the picture (or its marked part) of the photo written
  // out, modal. True when the written file became a copy of the photo.
  std::function<bool(QWidget* parent, const QImage& picture, int fotoId)> ExportSelection;
  // The export wizards, shown without being modal and deleted when closed: "Export" of a kind, opened
  // for an album (categoryId -1: the album's own category), for a category (albumId -1) or with
  // nothing chosen (both -1); and "Export to XML". Each answers its window. Archive errors raise.
  std::function<QWidget*(QWidget* parent, TdmMain& dm, TExportKind kind, int categoryId, int albumId)> ExportWizard;
  std::function<QWidget*(QWidget* parent, TdmMain& dm)> ExportXmlWizard;
  // "Repair EXIF-dates": asks, repairs and tells the outcome.
  std::function<void(QWidget* parent, TCatalogue& catalogue)> RepairExifDates;
  // The wizards "Backup", "Restore", "Reset backup" and "Repair wizard", shown without being modal and
  // deleted when closed; each answers its window.
  std::function<QWidget*(QWidget*parent, TdmMain&dm)> BackupWizard, RestoreWizard, ResetBackupWizard, RepairWizard;
  // The side bar's selection panels; the side bar takes them over. A panel tells about its changes
  // through a DataChanged(QString entity class) signal and reloads through a Refresh() slot.
  std::function<QWidget*(QWidget*parent, TCatalogue&catalogue)> Keywords, Locations, Kwaliteit;
  // The Albums tree of the side bar.
  std::function<TfrmAlbumTree*(QWidget* parent, TCatalogue& catalogue)> AlbumTree;
  // A list browser ("Photo's", "Batches", ...), not shown yet; the main window places and registers it.
  std::function<TfrmDataBrowser*(QWidget* parent, TCatalogue& catalogue, TBrowserType type)> DataBrowser;
  // The Batches and Series trees of the side bar.
  std::function<TfrmTreeData*(QWidget* parent, TCatalogue& catalogue, TTreeKind kind)> TreeData;
  // A photo viewer, not shown yet; the main window places and registers it.
  std::function<TfrmFotoViewer*(QWidget* parent, TCatalogue& catalogue)> FotoViewer;
  // The disk import of a folder, run once an archive is open; viewer (may be nullptr) shows each photo
  // as it is catalogued. Answers why the import stopped, empty when it ran to its end.
  std::function<QString(QWidget* parent, TCatalogue& catalogue, const QString& folder, TImportViewer* viewer)>
      ImportFolder;
};

TWindowFactory DefaultWindowFactory();
