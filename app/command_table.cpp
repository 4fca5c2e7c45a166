/*
 * Holds the main window's command table as a function-local static vector, filled once by Build()
 * on the first call to Commands(); every other method reads that same vector. Find keeps a
 * name-to-pointer hash into it, built once as well, and its pointers stay valid because the vector
 * is const and never changes after construction. Categories and InCategory scan the vector in
 * order, so the sequence of add calls fixes the menus' order. PlainCaption strips the access-key
 * marks, and LaterVersionMessage uses it to build its sentence.
 */
#include "app/command_table.h"

#include <QHash>

namespace {

std::vector<TCommand> Build() {
  std::vector<TCommand> c;
  // Appends a command with every flag false and returns a pointer to the new last element, so the
  // caller can set a flag in the same statement. That pointer is only good until the next
  // push_back, which may reallocate, so each flag is set before the following add. The name and
  // shortcut are read as Latin-1 and the caption as UTF-8; the shortcut defaults to "", meaning
  // none.
  auto add = [&c](const char* name, const char* category, const char* caption, const char* shortcut = "") {
    c.push_back({QString::fromLatin1(name), QString::fromLatin1(category), QString::fromUtf8(caption),
                 QString::fromLatin1(shortcut)});
    return &c.back();
  };
  // Only these two commands set ArchiveCommand, so Enabled lets only them work while no archive is
  // open.
  add("acOpenArchive", "Archive", "Open archive", "Ctrl+O")->ArchiveCommand = true;
  add("acNewArchive", "Archive", "New archive", "Ctrl+N")->ArchiveCommand = true;
  add("acDirScan", "Archive", "CD/Directory scan");
  add("acBackup", "Archive", "Backup");
  add("acRestore", "Archive", "Restore");
  add("acResetBackup", "Archive", "Reset backup");
  add("acRepairWizard", "Archive", "Repair wizard");
  add("acRepairExifDates", "Archive", "Repair EXIF-dates");
  add("acPrintOrderManager", "Archive", "Print-order manager", "Ctrl+P");
  add("acExit", "Archive", "Exit");

  // The first command of each category fixes where that category falls in Categories(). Here
  // "Archive" comes first and "New" second.
  add("acNewBatch", "New", "New batch");
  add("acNewSeries", "New", "New series");
  add("acNewCategory", "New", "New category");
  add("acNewPhoto", "New", "New photo");
  add("acNewAlbum", "New", "New Album");
  add("acNewContact", "New", "New contact");
  add("acNewWebsite", "New", "New website");
  add("acNewBatchPrintOrder", "New", "New batch Print-order");
  add("acNewSimplePrintOrder", "New", "New simple Print-order");

  add("acImport", "Import images", "Import", "Ctrl+I");
  add("acImportFromDisk", "Import images", "From disk");
  add("acScan", "Import images", "Scan", "Ctrl+S");
  add("acScanTwain", "Import images", "From TWAIN-source");

  add("acRepPhotos", "Report", "Photo's");
  add("acRepBatches", "Report", "Batches");
  add("acRepSeries", "Report", "Series");
  add("acRepAlbums", "Report", "Albums");
  add("acRepContacts", "Report", "Contacts");
  add("acRepWebsites", "Report", "Websites");
  add("acRepDocuments", "Report", "Documents");
  add("acRepBackups", "Report", "Backups");
  add("acRepPhotoprintOrders", "Report", "Photoprint orders");
  add("acStatistics", "Report", "Statistics", "Ctrl+T");

  add("acTreeAlbums", "Tree Reports", "Albums");
  add("acTreeBatches", "Tree Reports", "Batches");
  add("acTreeSeries", "Tree Reports", "Series");
  add("acTreeKeywords", "Tree Reports", "Keywords");
  add("acTreeLocations", "Tree Reports", "Locations");
  add("acTreeImageQuality", "Tree Reports", "Image quality");
  add("acTreeMyArchive", "Tree Reports", "My Archive");

  add("acShowPictures", "Image report", "Show pictures", "Ctrl+H");
  add("acAlbumPictures", "Image report", "Album pictures");
  add("acSeriesPictures", "Image report", "Series pictures");
  add("acBatchPictures", "Image report", "Batch pictures");
  add("acQuickStart", "Image report", "Quick Start", "Ctrl+Q");

  add("acAlbumNew", "Album", "New album");
  add("acAlbumModify", "Album", "Modify album");
  add("acAlbumDelete", "Album", "Delete album");
  add("acAlbumView", "Album", "View album");
  add("acAlbumSelect", "Album", "Select");
  add("acAlbumCatNew", "Album", "New category");
  add("acAlbumCatModify", "Album", "Modify category");
  add("acAlbumCatDelete", "Album", "Delete category");
  add("acAlbumCatView", "Album", "View album category");
  add("acAlbumViewAlbums", "Album", "View albums");
  add("acAlbumReset", "Album", "Reset albums");
  add("acAlbumExportHtml", "Album", "Export to HTML");
  add("acAlbumExportDisk", "Album", "Export to Disk");
  add("acAlbumExportXml", "Album", "Export to XML");
  add("acAlbumRemoveFromWebsite", "Album", "Remove from website");
  add("acAlbumUploadFlickr", "Album", "Upload to Flickr");
  add("acAlbumGotoFlickr", "Album", "Goto Flickr");
  add("acOpenExplorerHere", "Album", "Open File Explorer here");
  add("acOpenCommandHere", "Album", "Open Command window here");

  add("acSeriesUploadFlickr", "Series", "Upload to Flickr");
  add("acSeriesGotoFlickr", "Series", "Goto Flickr");

  // The single ampersand marks "x" as the access key; PlainCaption turns this caption into
  // "Export".
  add("acExport", "File", "E&xport", "Ctrl+X");
  add("acExportHtml", "File", "To HTML");
  add("acExportXml", "File", "To XML");
  add("acVarnixOnline", "File", "Varnix online");

  add("acEmail", "eMail", "eMail", "Ctrl+E");
  add("acFind", "Find", "&Find", "Ctrl+F");

  add("acWebLayoutSettings", "Preferences", "Global Weblayout settings");
  add("acPresentationSettings", "Preferences", "Presentation settings");
  add("acEmailSettings", "Preferences", "Email settings");
  add("acFileSettings", "Preferences", "File settings");
  add("acFormatSettings", "Preferences", "Format settings");
  add("acImageBrowserSettings", "Preferences", "&Image browser settings");
  // "&&": the caption shows one ampersand rather than marking " " as the access key.
  add("acDragDropSettings", "Preferences", "Drag && drop export options");
  add("acPhotoOrderSettings", "Preferences", "Photoorder settings");
  add("acImportDefaults", "Preferences", "Import defaults");
  add("acImportDevices", "Preferences", "Manage Import Devices");
  add("acWatermarkSettings", "Preferences", "Watermark settings");
  add("acRawSettings", "Preferences", "RAW Processing options");
  add("acSocialMediaSettings", "Preferences", "Social Media settings");
  // Checkable marks an on/off preference; these three are the table's checkable toggles besides
  // "Use 2 screens".
  add("acUseTabbedWindows", "Preferences", "Use tabbed windows")->Checkable = true;
  add("acShowQuickStart", "Preferences", "Show QuickStart")->Checkable = true;
  add("acLastBatchFirst", "Preferences", "Last batch first")->Checkable = true;

  add("acCascade", "Windows", "Cascade");
  add("acMinimizeAll", "Windows", "Minimize all");
  add("acSideBar", "Windows", "Side bar");
  // Kept in a variable because two flags are set. The chained assignment makes both MultiMonitor
  // and Checkable true.
  TCommand* twoScreens = add("acUse2Screens", "Windows", "Use 2 screens");
  twoScreens->MultiMonitor = twoScreens->Checkable = true;
  // With MultiMonitor set and only one monitor, Visible hides this command.
  add("acSwapMonitor", "Windows", "Swap monitor")->MultiMonitor = true;

  add("acHelp", "Help", "Help", "F1");
  add("acAbout", "Help", "About ...");
  add("acContactSupport", "Help", "Contact support");
  return c;
}

}  // namespace

const std::vector<TCommand>& TCommandTable::Commands() {
  // A function-local static is initialised once, on first use, and the language makes that
  // initialisation safe across threads. The returned reference stays valid for the rest of the
  // program.
  static const std::vector<TCommand> commands = Build();
  return commands;
}

QStringList TCommandTable::Categories() {
  QStringList categories;
  // Adds a category only the first time it is seen, so the list follows table order with no
  // duplicates: "Archive", "New", "Import images", "Report", and so on.
  for (const TCommand& command : Commands())
    if (!categories.contains(command.Category)) categories << command.Category;
  return categories;
}

const TCommand* TCommandTable::Find(const QString& name) {
  // Built on the first Find call. QHash::insert replaces the value of a key it already holds, so a
  // repeated name would map to its last command.
  static const QHash<QString, const TCommand*> byName = [] {
    QHash<QString, const TCommand*> map;
    for (const TCommand& command : Commands()) map.insert(command.Name, &command);
    return map;
  }();
  // An unknown name gets the default value, nullptr.
  return byName.value(name, nullptr);
}

// Returns pointers into the static table, in table order. An unknown category gives an empty
// vector.
std::vector<const TCommand*> TCommandTable::InCategory(const QString& category) {
  std::vector<const TCommand*> result;
  for (const TCommand& command : Commands())
    if (command.Category == category) result.push_back(&command);
  return result;
}

QString TCommandTable::PlainCaption(const QString& caption) {
  QString plain;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    // For "Drag && drop", the first "&" sees a second one, appends one "&" and skips past both.
    // For "E&xport", the lone "&" is dropped and "x" is appended on the next pass. A trailing lone
    // "&" is dropped as well.
    if (caption[i] == QLatin1Char('&')) {
      // "&&" stands for one ampersand; a single one only marks the next letter.
      if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) plain += caption[++i];
      continue;
    }
    plain += caption[i];
  }
  return plain;
}

QString TCommandTable::LaterVersionMessage(const TCommand& command) {
  // For acExport this gives "Export comes in a later version.", with no access-key marks.
  return QStringLiteral("%1 comes in a later version.").arg(PlainCaption(command.Caption));
}
