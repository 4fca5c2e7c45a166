/*
 * Answers the export wizard's rules as plain functions of the kind, the selection mode, the page
 * and the option state. It maps a kind to its settings object and to the destinations it forces, a
 * saved number to a mode, and modes, pages and destinations to their captions. It also decides
 * which pages Next skips. ExportControls turns one option state into the enabled and visible state
 * of every control. It clears the check marks whose conditions fail, in a fixed order, so that a
 * mark cleared early counts as off for the conditions after it.
 */
#include "export/export_wizard_rules.h"

#include "store/application_settings.h"

#include <algorithm>

// General, and any value outside the four cases, falls through to the shared ExportSettings
// object.
TExportSettings& KindSettings(TApplicationSettings& app, TExportKind kind) {
  switch (kind) {
    case TExportKind::Web:
      return app.WebExportSettings();
    case TExportKind::Disk:
      return app.DiskExportSettings();
    case TExportKind::Xml:
      return app.XmlExportSettings();
    case TExportKind::General:
      break;
  }
  return app.ExportSettings();
}

void ApplyKindDestinations(TExportKind kind, TExportDestinations& d) {
  if (kind == TExportKind::General) return;
  // Every non-general kind drops these four, so a kind-specific wizard never starts with them on;
  // edHtml is never touched, and Disk and Xml also keep edWebSite as saved.
  for (TExportDestination cleared : {edDisc, edPresentation, edShowResults, edPhotoOrder}) d.reset(cleared);
  switch (kind) {
    case TExportKind::Web:
      d.set(edWebSite);
      d.reset(edLocalDisk);
      d.reset(edXml);
      break;
    case TExportKind::Disk:
      d.set(edLocalDisk);
      d.reset(edXml);
      break;
    case TExportKind::Xml:
      d.set(edLocalDisk);
      d.set(edXml);
      break;
    case TExportKind::General:
      break;
  }
}

TExportSelection SelectionOf(int exportSelection) {
  // Relies on the enum values 0..3 being contiguous: 3 gives UserSelection, while 4 or -1 give
  // Categories.
  if (exportSelection < 0 || exportSelection > int(TExportSelection::UserSelection))
    return TExportSelection::Categories;
  return TExportSelection(exportSelection);
}

QString SelectionCaption(TExportSelection mode) {
  switch (mode) {
    case TExportSelection::Categories:
      return QStringLiteral("Categories");
    case TExportSelection::AlbumCategory:
      return QStringLiteral("Album category");
    case TExportSelection::OneAlbum:
      return QStringLiteral("One Album");
    case TExportSelection::UserSelection:
      break;
  }
  // Reached for UserSelection and for any value outside the enum.
  return QStringLiteral("User selection");
}

QString SelectionDescription(TExportSelection mode) {
  switch (mode) {
    case TExportSelection::Categories:
      return QStringLiteral(
          "Select 1 or more categories and export all images for each album for every selected category");
    case TExportSelection::AlbumCategory:
      return QStringLiteral(
          "Select 1 or more albums of an album-category  and export a selection of images for every selected album");
    case TExportSelection::OneAlbum:
      return QStringLiteral("Select 1 album and export a selection of images for it");
    case TExportSelection::UserSelection:
      break;
  }
  return QStringLiteral(
      "Select 1 or more pictures by drag and drop from an image-browser and export the selected images");
}

QString DestinationCaption(TExportDestination destination) {
  switch (destination) {
    case edLocalDisk:
      return QStringLiteral("Local disk");
    case edXml:
      return QStringLiteral("XML");
    case edHtml:
      return QStringLiteral("HTML");
    case edWebSite:
      return QStringLiteral("Web site");
    case edDisc:
      return QStringLiteral("CD / DVD");
    case edPresentation:
      return QStringLiteral("Presentation");
    case edPhotoOrder:
      return QStringLiteral("Photo order");
    case edShowResults:
      break;
  }
  return QStringLiteral("Show results");
}

QString ImagePageComment(TExportSelection mode) {
  if (mode == TExportSelection::UserSelection)
    return QStringLiteral(
        "Drag the images you want to publish from the image-browser and drop them here, in this window");
  return QStringLiteral("Check the images you want to publish and/or drag them in the right order");
}

// Each caption is "Title|Comment"; Final and out-of-enum pages get a bare "Export" with no comment
// part.
QString ExportPageCaption(TExportWizardPage page, TExportSelection mode) {
  switch (page) {
    case TExportWizardPage::Intro:
      return QStringLiteral("Export wizard");
    case TExportWizardPage::Selection:
      return QStringLiteral(
          "Selection options|Select if you want to publish  a few images, 1 album or a set of albums");
    case TExportWizardPage::Categories:
      return QStringLiteral("Category selection|Select one of more categories by clicking the checkboxes");
    case TExportWizardPage::Albums:
      return QStringLiteral("Album selection|Select the albums you want to export by clicking the checkbox");
    case TExportWizardPage::Images:
      return QStringLiteral("Image selection|") + ImagePageComment(mode);
    case TExportWizardPage::Options:
      return QStringLiteral("Options|Choose how you want to export your images");
    case TExportWizardPage::Final:
      break;
  }
  return QStringLiteral("Export");
}

// Categories page only in Categories mode; Albums page only in AlbumCategory and OneAlbum; Images
// page in every mode but Categories; all other pages are always shown.
bool ExportPageHidden(TExportWizardPage page, TExportSelection mode) {
  switch (page) {
    case TExportWizardPage::Categories:
      return mode != TExportSelection::Categories;
    case TExportWizardPage::Albums:
      return mode == TExportSelection::Categories || mode == TExportSelection::UserSelection;
    case TExportWizardPage::Images:
      return mode == TExportSelection::Categories;
    default:
      return false;
  }
}

TExportControls ExportControls(const TExportOptionState& state) {
  TExportControls c;
  c.Values = state.Values;
  TExportValues& v = c.Values;
  TExportDestinations& d = v.ExportDestinations;
  // A box whose condition fails is disabled and cleared.
  const auto needs = [&](TExportDestination box, bool condition) {
    // Destination is indexed by the destination's value, so every TExportDestination must stay
    // below 8.
    c.Destination[size_t(box)].Enabled = condition;
    if (!condition) d.reset(box);
  };

  // A free selection is no album of a website and has no album to describe.
  const bool user = state.Mode == TExportSelection::UserSelection;
  needs(edWebSite, !user);
  needs(edXml, !user);

  // Read after the user-selection clearing: in UserSelection with web and HTML saved, web is now
  // false, so Disc needs the local disk and ShowResults depends on HTML alone.
  const bool local = d.test(edLocalDisk);
  const bool web = d.test(edWebSite);
  const bool html = d.test(edHtml);
  needs(edPresentation, local);
  needs(edPhotoOrder, local && state.PhotoOrderApp);
  needs(edDisc, local || web);
  needs(edShowResults, web || html);
  c.IncludeAlbumData.Enabled = web || html;

  // Only a website: nothing stays on the local disk, and the web layout gives the sizes.
  if (d == TExportDestinations().set(edWebSite)) {
    v.IncludeRAW = false;
    c.IncludeRaw.Enabled = false;
    c.DirectoryGroup.Visible = false;
  }
  // Hidden whenever the website is on, even together with other destinations.
  c.FormatFrame.Visible = !web;

  // Uses the destinations after the clearing above, so a disc box disabled by needs also hides its
  // group.
  c.DiscGroup.Visible = d.test(edDisc);
  c.HtmlGroup.Visible = html;
  c.XmlGroup.Visible = d.test(edXml);

  // These sub-controls follow their own check boxes; unlike the thumbnails below, their values are
  // left as they are.
  c.XmlFileName.Enabled = !v.XmlUseAlbumName;
  c.ImageTextTools.Enabled = v.UseImageText;
  c.ForceHtml.Enabled = v.ExportHtml;
  c.ForceImages.Enabled = v.IncludeImages;
  c.BatchProgram.Enabled = v.ExecuteBatch;
  c.RenameTools.Enabled = v.RenameFile;

  // Without HTML, website or XML the thumbnails mark is cleared, not only disabled.
  const bool thumbnails = html || web || d.test(edXml);
  c.IncludeThumbnails.Enabled = thumbnails;
  if (!thumbnails) v.IncludeThumbnails = false;

  // Built from the values after the rules.
  c.Example = RenameExample(v.RenameFile, v.ExportFilePrefix, v.ExportFileNrDigits);
  return c;
}

void SetImageTextAlignment(TApplicationSettings& app, TImageTextAlignment alignment) {
  // Written and saved at once, independent of the wizard's own StoreSettings.
  app.SetInteger(TIntSetting::ImgTextFontAlign, int(alignment));
  app.Save();
}

// Prefix "IMG" with 3 digits right-justifies "1" to "001" and gives "IMG001.jpg"; digits 0 or
// negative give "IMG1.jpg", because rightJustified pads but does not cut.
QString RenameExample(bool rename, const QString& prefix, int digits) {
  if (!rename) return QStringLiteral("F2009_001_001.jpg");
  return prefix + QStringLiteral("1").rightJustified(std::max(digits, 0), QLatin1Char('0')) + QStringLiteral(".jpg");
}
