#pragma once
// The rules of the export wizards that need no archive: the four kinds of export and the
// destinations each sets, the selection modes and the pages each hides, and which option controls
// are enabled, shown and checked for a given state of the options. The windows bind their controls
// to these answers; nothing here touches a widget.

#include "store/export_settings.h"

#include <QString>

#include <array>

class TApplicationSettings;

// What the export wizard was opened as; each kind keeps its own settings object.
enum class TExportKind { General, Web, Disk, Xml };

// What a run exports (the settings' "ExportSelection").
enum class TExportSelection { Categories = 0, AlbumCategory = 1, OneAlbum = 2, UserSelection = 3 };

// The pages of the export wizard, in order.
enum class TExportWizardPage { Intro, Selection, Categories, Albums, Images, Options, Final };
constexpr int kExportWizardPages = 7;

// The kind's settings object in the application settings.
TExportSettings& KindSettings(TApplicationSettings& app, TExportKind kind);
// Sets the destinations the kind stands for (the general kind keeps them as saved).
void ApplyKindDestinations(TExportKind kind, TExportDestinations& destinations);

// The selection mode of a saved "ExportSelection"; out-of-range numbers read as "Categories".
TExportSelection SelectionOf(int exportSelection);
// "Categories", "Album category", "One Album", "User selection", and what each does.
QString SelectionCaption(TExportSelection mode);
QString SelectionDescription(TExportSelection mode);
// "Local disk", "XML", ... as the destination boxes read.
QString DestinationCaption(TExportDestination destination);

// "Title|Comment" of each page; the image page's comment follows the mode.
QString ExportPageCaption(TExportWizardPage page, TExportSelection mode);
QString ImagePageComment(TExportSelection mode);
// Whether Next and Previous pass over the page in this mode.
bool ExportPageHidden(TExportWizardPage page, TExportSelection mode);

// The state of a control the rules decide.
struct TControlState {
  bool Enabled = true;
  bool Visible = true;
  bool operator==(const TControlState&) const = default;
};

// The options as the wizard holds them, and what the rules need besides.
struct TExportOptionState {
  TExportValues Values;
  TExportSelection Mode = TExportSelection::Categories;
  // The application's "photoorderapp" names a program that exists.
  bool PhotoOrderApp = false;
};

// Every control the rules decide: Values holds the check marks after the rules cleared what they
// clear; the rest says which controls are enabled and which groups are shown.
struct TExportControls {
  TExportValues Values;
  std::array<TControlState, 8> Destination;  // by TExportDestination
  TControlState DirectoryGroup;              // "Directory" and "Add subdirectory for each Album"
  TControlState FormatFrame;
  TControlState DiscGroup;  // "Burn on CD/DVD"
  TControlState HtmlGroup;
  TControlState XmlGroup;
  TControlState XmlFileName;
  TControlState ImageTextTools;  // the text field, "©", font and alignment buttons
  TControlState ForceHtml;
  TControlState ForceImages;
  TControlState BatchProgram;  // the program list and its "Include thumbnails"
  TControlState RenameTools;   // "Prefix" and "Digits"
  TControlState IncludeThumbnails;
  TControlState IncludeRaw;
  TControlState IncludeAlbumData;
  QString Example;  // the text beside "Example:"
};

// The enabling rules, from the state of the options to the state of every control.
TExportControls ExportControls(const TExportOptionState& state);

// The image text's place, as the "Left", "Right" and "Center" buttons store it program-wide.
enum class TImageTextAlignment { Left = 0, Right = 1, Center = 2 };
// Stores the alignment as the application's "imgtextfontalign" and saves the application settings.
// Raises ESettingsFileError when they cannot be written.
void SetImageTextAlignment(TApplicationSettings& app, TImageTextAlignment alignment);

// What renamed files are called: "IMG001.jpg" for prefix IMG and 3 digits; "F2009_001_001.jpg"
// when files keep their names.
QString RenameExample(bool rename, const QString& prefix, int digits);
