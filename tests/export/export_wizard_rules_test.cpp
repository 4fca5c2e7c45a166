// The export wizard's rules without an archive: the destinations each kind sets, the pages each
// mode passes over, which option controls the state of the options enables, shows and clears,
// the example file name, and the select-all toggles.

#include "export/export_wizard_images.h"
#include "export/export_wizard_rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

namespace {

// Builds a destination set by setting one bit per listed member, so Set({}) is the same empty set
// as a default-constructed one.
TExportDestinations Set(std::initializer_list<TExportDestination> members) {
  TExportDestinations d;
  for (TExportDestination m : members) d.set(m);
  return d;
}

// Sets are compared through their text form, so a failing check prints destination names rather
// than raw bits.
QString Text(TExportDestinations d) {
  return DestinationsToText(d);
}

// Each kind's rule is applied to both the full set and the empty set. Whatever appears in fromNone
// is forced on, and whatever is missing from fromAll is forced off. Web from all keeps only edHtml
// and edWebSite, while from none it adds only edWebSite, so edHtml is left as it was and every
// other destination is cleared. General leaves both sets unchanged, keeping the saved choice.
TEST(ExportWizardRules, EachKindSetsItsDestinationsAndTheGeneralOneKeepsThemAsSaved) {
  // set() with no argument turns on every bit, including destinations no case names.
  const TExportDestinations all = TExportDestinations().set();
  const TExportDestinations none;
  struct {
    TExportKind kind;
    TExportDestinations fromAll, fromNone;
  } cases[] = {
      {TExportKind::General, all, none},
      {TExportKind::Web, Set({edHtml, edWebSite}), Set({edWebSite})},
      {TExportKind::Disk, Set({edLocalDisk, edHtml, edWebSite}), Set({edLocalDisk})},
      {TExportKind::Xml, Set({edLocalDisk, edXml, edHtml, edWebSite}), Set({edLocalDisk, edXml})},
  };
  for (const auto& c : cases) {
    // Fresh copies are made on each pass because ApplyKindDestinations changes its argument in
    // place.
    TExportDestinations fromAll = all, fromNone = none;
    ApplyKindDestinations(c.kind, fromAll);
    ApplyKindDestinations(c.kind, fromNone);
    // The kind is streamed as an int so a failure says which row it came from.
    EXPECT_EQ(Text(fromAll), Text(c.fromAll)) << int(c.kind);
    EXPECT_EQ(Text(fromNone), Text(c.fromNone)) << int(c.kind);
  }
}

// Each row lists the three selection pages that mode shows; Intro, Selection, Options and Final
// must stay visible in every mode.
TEST(ExportWizardRules, EachModeShowsItsOwnSelectionPagesAndImageComment) {
  using P = TExportWizardPage;
  using M = TExportSelection;
  struct {
    M mode;
    bool categories, albums, images;
  } shown[] = {
      {M::Categories, true, false, false},
      {M::AlbumCategory, false, true, true},
      {M::OneAlbum, false, true, true},
      {M::UserSelection, false, false, true},
  };
  for (const auto& s : shown) {
    // ExportPageHidden answers "hidden", so it is negated to match the table's "shown".
    EXPECT_EQ(!ExportPageHidden(P::Categories, s.mode), s.categories) << SelectionCaption(s.mode).toStdString();
    EXPECT_EQ(!ExportPageHidden(P::Albums, s.mode), s.albums) << SelectionCaption(s.mode).toStdString();
    EXPECT_EQ(!ExportPageHidden(P::Images, s.mode), s.images) << SelectionCaption(s.mode).toStdString();
    for (P always : {P::Intro, P::Selection, P::Options, P::Final}) EXPECT_FALSE(ExportPageHidden(always, s.mode));
  }
  // The Images page's caption depends on the mode: one album asks for checking and ordering, a
  // user selection asks for dropping images from the browser.
  EXPECT_EQ(ExportPageCaption(P::Images, M::OneAlbum),
            "Image selection|Check the images you want to publish and/or drag them in the right order");
  EXPECT_EQ(ExportPageCaption(P::Images, M::UserSelection),
            "Image selection|Drag the images you want to publish from the image-browser and drop them here, in this "
            "window");
  // SelectionOf turns a stored integer into a mode; 7 is out of range and falls back to Categories
  // instead of becoming an invalid enum value.
  EXPECT_EQ(SelectionOf(2), M::OneAlbum);
  EXPECT_EQ(SelectionOf(7), M::Categories);  // a damaged settings file
}

// One state of the options and what the rules make of it.
struct TRuleCase {
  const char* name;
  TExportSelection mode;
  TExportDestinations destinations;
  // Whether the photo-order program is available, copied into PhotoOrderApp.
  bool orderApp;
  TExportDestinations after;     // the destinations left checked
  TExportDestinations disabled;  // the destination boxes disabled
  // Expected visibility of each option group once the rules have run.
  bool directoryGroup, formatFrame, discGroup, htmlGroup, xmlGroup;
};

// Each row feeds a mode, the checked destinations and the order-program flag through
// ExportControls. It then checks what stays checked, which boxes are disabled and which groups
// show. In the first row a user selection with local disk, website, XML and HTML loses website and
// XML, and those two boxes plus photo order are disabled. Local disk and HTML remain, so the
// folder, format and HTML groups show.
TEST(ExportWizardRules, DestinationsNeedTheirPrerequisitesAndTheModeDecidesWebAndXml) {
  using M = TExportSelection;
  const bool on = true, off = false;
  const TRuleCase cases[] = {
      {"a free selection is no album of a website nor of an album XML", M::UserSelection,
       Set({edLocalDisk, edWebSite, edXml, edHtml}), off, Set({edLocalDisk, edHtml}),
       Set({edWebSite, edXml, edPhotoOrder}), on, on, off, on, off},
      {"a website alone keeps nothing locally and takes its sizes from the layout", M::AlbumCategory, Set({edWebSite}),
       off, Set({edWebSite}), Set({edPresentation, edPhotoOrder}), off, off, off, off, off},
      {"a website beside the local disk shows the folder but not the format", M::AlbumCategory,
       Set({edWebSite, edLocalDisk}), off, Set({edWebSite, edLocalDisk}), Set({edPhotoOrder}), on, off, off, off, off},
      {"presentation and photo order need the local disk", M::OneAlbum, Set({edWebSite, edPresentation, edPhotoOrder}),
       on, Set({edWebSite}), Set({edPresentation, edPhotoOrder}), off, off, off, off, off},
      {"a photo order needs the order program", M::OneAlbum, Set({edLocalDisk, edPhotoOrder}), off, Set({edLocalDisk}),
       Set({edPhotoOrder, edShowResults}), on, on, off, off, off},
      {"with the order program a photo order stays", M::OneAlbum, Set({edLocalDisk, edPhotoOrder}), on,
       Set({edLocalDisk, edPhotoOrder}), Set({edShowResults}), on, on, off, off, off},
      {"a disc needs the local disk or the website", M::Categories, Set({edDisc, edHtml, edXml}), off,
       Set({edHtml, edXml}), Set({edDisc, edPresentation, edPhotoOrder}), on, on, off, on, on},
      {"a disc of a website's pictures", M::Categories, Set({edDisc, edWebSite}), off, Set({edDisc, edWebSite}),
       Set({edPresentation, edPhotoOrder}), on, off, on, off, off},
      {"show results needs web pages", M::Categories, Set({edLocalDisk, edShowResults}), off, Set({edLocalDisk}),
       Set({edShowResults, edPhotoOrder}), on, on, off, off, off},
  };
  for (const TRuleCase& c : cases) {
    // Fields not set here keep TExportOptionState's defaults, so each row differs only in mode,
    // destinations and order program.
    TExportOptionState state;
    state.Mode = c.mode;
    state.Values.ExportDestinations = c.destinations;
    state.PhotoOrderApp = c.orderApp;
    // The checked destinations are read from the returned Values, which hold what the rules
    // cleared, not from the input state.
    const TExportControls controls = ExportControls(state);
    EXPECT_EQ(Text(controls.Values.ExportDestinations), Text(c.after)) << c.name;
    TExportDestinations disabled;
    // Rebuilds a set from the per-destination control array, indexed by destination, so disabled
    // boxes can be compared as text like the checked ones.
    for (size_t d = 0; d < controls.Destination.size(); ++d) disabled.set(d, !controls.Destination[d].Enabled);
    EXPECT_EQ(Text(disabled), Text(c.disabled)) << c.name;
    EXPECT_EQ(controls.DirectoryGroup.Visible, c.directoryGroup) << c.name;
    EXPECT_EQ(controls.FormatFrame.Visible, c.formatFrame) << c.name;
    EXPECT_EQ(controls.DiscGroup.Visible, c.discGroup) << c.name;
    EXPECT_EQ(controls.HtmlGroup.Visible, c.htmlGroup) << c.name;
    EXPECT_EQ(controls.XmlGroup.Visible, c.xmlGroup) << c.name;
  }
}

// For each dependent control, the state with its governing option off must leave it disabled, and
// turning on only that option must enable it.
TEST(ExportWizardRules, OptionsNeedTheOptionTheyRefine) {
  struct {
    const char* name;
    std::function<void(TExportValues&)> set;
    std::function<TControlState(const TExportControls&)> control;
  } cases[] = {
      {"Filename", [](TExportValues& v) { v.XmlUseAlbumName = false; },
       [](const TExportControls& c) { return c.XmlFileName; }},
      {"the image text tools", [](TExportValues& v) { v.UseImageText = true; },
       [](const TExportControls& c) { return c.ImageTextTools; }},
      {"HTML's Force export on duplicate", [](TExportValues& v) { v.ExportHtml = true; },
       [](const TExportControls& c) { return c.ForceHtml; }},
      {"the images' Force export on duplicate", [](TExportValues& v) { v.IncludeImages = true; },
       [](const TExportControls& c) { return c.ForceImages; }},
      {"the batch program", [](TExportValues& v) { v.ExecuteBatch = true; },
       [](const TExportControls& c) { return c.BatchProgram; }},
      {"Prefix and Digits", [](TExportValues& v) { v.RenameFile = true; },
       [](const TExportControls& c) { return c.RenameTools; }},
  };
  for (const auto& c : cases) {
    TExportOptionState state;
    // A base where every dependent control starts disabled: local disk alone, and XmlUseAlbumName
    // true, which keeps the XML file name off until the "Filename" case clears it.
    state.Values.ExportDestinations = Set({edLocalDisk});
    state.Values.XmlUseAlbumName = true;
    EXPECT_FALSE(c.control(ExportControls(state)).Enabled) << c.name;
    c.set(state.Values);
    EXPECT_TRUE(c.control(ExportControls(state)).Enabled) << c.name;
  }
}

// With local disk alone, thumbnails and the album description are disabled. Adding HTML, XML or
// the website brings thumbnails back, and the album description returns with HTML or the website
// but not with XML.
TEST(ExportWizardRules, ThumbnailsAndTheAlbumDescriptionGoWithWebPagesOrXml) {
  TExportOptionState state;
  state.Values.IncludeThumbnails = true;
  state.Values.IncludeAlbumData = true;
  state.Values.IncludeRAW = true;
  state.Values.ExportDestinations = Set({edLocalDisk});
  TExportControls local = ExportControls(state);
  EXPECT_FALSE(local.IncludeThumbnails.Enabled);
  // Thumbnails are cleared as well as disabled, so they come back checked only because the state
  // still holds IncludeThumbnails true.
  EXPECT_FALSE(local.Values.IncludeThumbnails);
  // The album description is only disabled: it comes back with the web pages.
  EXPECT_FALSE(local.IncludeAlbumData.Enabled);
  EXPECT_TRUE(local.Values.IncludeAlbumData);
  // RAW files are outside this rule and stay as set.
  EXPECT_TRUE(local.Values.IncludeRAW);

  for (TExportDestination d : {edHtml, edXml, edWebSite}) {
    state.Values.ExportDestinations = Set({edLocalDisk, d});
    const TExportControls c = ExportControls(state);
    EXPECT_TRUE(c.IncludeThumbnails.Enabled) << d;
    EXPECT_TRUE(c.Values.IncludeThumbnails) << d;
    EXPECT_EQ(c.IncludeAlbumData.Enabled, d != edXml) << d;
  }
}

// With renaming on, the example is the prefix plus the counter 1 zero-padded to the digit count
// plus ".jpg": "IMG" with 3 digits gives IMG001.jpg and an empty prefix with 4 gives 0001.jpg.
// With renaming off, prefix and digits are ignored and a fixed example name is shown.
TEST(ExportWizardRules, TheExampleNamesTheFirstRenamedFile) {
  struct {
    bool rename;
    const char* prefix;
    int digits;
    const char* example;
  } cases[] = {
      {true, "IMG", 3, "IMG001.jpg"},
      {true, "Beach_", 1, "Beach_1.jpg"},
      {true, "", 4, "0001.jpg"},
      {false, "IMG", 3, "F2009_001_001.jpg"},
  };
  for (const auto& c : cases) {
    TExportOptionState state;
    state.Values.RenameFile = c.rename;
    state.Values.ExportFilePrefix = c.prefix;
    state.Values.ExportFileNrDigits = c.digits;
    // Prefix and digits are streamed so a failure names its row.
    EXPECT_EQ(ExportControls(state).Example, c.example) << c.prefix << c.digits;
  }
}

// Press returns the check state to apply (true selects, false de-selects) and alternates, and the
// label always names what the next press does. The constructor argument is what the first press
// returns: false gives "De-select All" first, true gives "Select All".
TEST(ExportWizardRules, SelectAllTogglesFlipTheirStateAndLabel) {
  TSelectAllToggle images(false);
  EXPECT_EQ(images.Label(), "De-select All");
  EXPECT_FALSE(images.Press());
  EXPECT_EQ(images.Label(), "Select All");
  EXPECT_TRUE(images.Press());
  EXPECT_EQ(images.Label(), "De-select All");

  TSelectAllToggle albums(true);
  EXPECT_EQ(albums.Label(), "Select All");
  EXPECT_TRUE(albums.Press());
  EXPECT_EQ(albums.Label(), "De-select All");
}

}  // namespace
