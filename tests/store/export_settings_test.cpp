// The export wizards' settings, the named image formats and the presentation file: what the
// settings file holds, and that each wizard keeps its own copy.

#include "settings_fixture.h"

#include "store/application_settings.h"
#include "store/export_settings.h"
#include "store/presentation_state.h"
#include "store/secret_store.h"

#include <memory>

namespace {

class ExportSettingsTest : public SettingsFixture {
 protected:
  QString SettingsFile() const { return HomeFile(QStringLiteral("quill4.asf")); }
  // Fresh does not call Load, so the object starts at its defaults until a test loads the file
  // explicitly.
  std::unique_ptr<TApplicationSettings> Fresh() {
    return std::make_unique<TApplicationSettings>(SettingsFile(), &secrets);
  }
  TMemorySecretStore secrets;
};

// Each member is written as its number followed by a bar, and an empty set is written as empty
// text. When reading, tokens that are not members are dropped: in "0|9|x|-1|3" that means 9, x and
// -1. Seven counts as a member, since "7|0|" yields edShowResults.
TEST_F(ExportSettingsTest, DestinationSetsAreMembersFollowedByABar) {
  struct {
    QString text;
    std::vector<int> members;
  } const cases[] = {
      {"0|3|", {edLocalDisk, edWebSite}},       {"", {}}, {"4|", {edDisc}}, {"7|0|", {edLocalDisk, edShowResults}},
      {"0|9|x|-1|3", {edLocalDisk, edWebSite}},  // what is not a member is left out
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    TExportDestinations expected;
    for (int m : c.members) expected.set(size_t(m));
    EXPECT_EQ(DestinationsFromText(c.text), expected);
  }
  EXPECT_EQ(DestinationsToText(TExportDestinations().set(edLocalDisk).set(edWebSite)), "0|3|");
  EXPECT_EQ(DestinationsToText({}), "");
}

TEST_F(ExportSettingsTest, EachWizardKeepsItsOwnCopyInTheSettingsFile) {
  auto settings = Fresh();
  EXPECT_EQ(settings->ExportSettings().Values(), TExportValues{});
  TExportValues disc;
  disc.Directory = "/exports/for disc";
  disc.Size = 1024;
  disc.Quality = 85;
  disc.ExportDestinations.set(edDisc).set(edPresentation);
  disc.UseCatDirectories = false;
  disc.ImageText = "(c) {PHOTOGRAPHER}";
  disc.UseImageText = true;
  disc.DvdMediaName = "Holiday";
  disc.ClearExportAfter = true;
  disc.RenameFile = true;
  disc.ExportFilePrefix = "IMG";
  disc.ExportFileNrDigits = 4;
  disc.ExportCase = 2;
  disc.UseWatermarkText = true;
  disc.CategoryId = 7;
  settings->DiskExportSettings().SetValues(disc);
  TExportValues web;
  web.ExportDestinations.set(edHtml).set(edWebSite);
  web.FullSize = true;
  settings->WebExportSettings().SetValues(web);
  settings->Save();

  // The disc set {edDisc, edPresentation} is written as "4|5|", and false is written as 0. Wizards
  // that were never set still write the TExportValues defaults, such as Quality 99 and Size 800.
  const QStringList lines = ReadLines(SettingsFile());
  for (const char* line : {"TDiskExportSettings.ExportDestinations=4|5|", "TWebExportSettings.ExportDestinations=2|3|",
                           "TDiskExportSettings.UseCatDirectories=0", "TExportSettings.Quality=99",
                           "TXmlExportSettings.Size=800", "TDiskExportSettings.ExportCase=2"})
    EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line;

  // A fresh load must give each wizard back exactly its own values, while the untouched ones
  // compare equal to TExportValues{}.
  auto loaded = Fresh();
  loaded->Load();
  EXPECT_EQ(loaded->DiskExportSettings().Values(), disc);
  EXPECT_EQ(loaded->WebExportSettings().Values(), web);
  EXPECT_EQ(loaded->ExportSettings().Values(), TExportValues{});
  EXPECT_EQ(loaded->XmlExportSettings().Values(), TExportValues{});
}

TEST_F(ExportSettingsTest, TheChosenWriterIsNotKeptAndSurvivesAReload) {
  TExportSettings settings;
  settings.Values().WriterIndex = 2;
  QStringList lines;
  // WriterIndex is not written out. LoadFromStrings is expected to leave it at 2, since the lines
  // carry no value for it.
  settings.SaveToStrings(lines);
  EXPECT_FALSE(lines.join('\n').contains("Writer", Qt::CaseInsensitive));
  settings.LoadFromStrings(lines);
  EXPECT_EQ(settings.Values().WriterIndex, 2);
}

// A format is "name|size|quality|flag". Missing or non-numeric fields take 800 and 70, and the
// flag is false unless it reads as true, so "-1" and "True" are true and "0" is false. An empty
// name becomes "[Format]", and ToText writes true as -1.
TEST_F(ExportSettingsTest, AFormatTextFillsWhatItLacksWithTheDefaults) {
  struct {
    QString text;
    TFormatObject expected;
  } const cases[] = {
      {"Web|640", {"Web", 640, 70, false}},          {"Print|3000|95|-1", {"Print", 3000, 95, true}},
      {"Mail|x|y|0", {"Mail", 800, 70, false}},      {"", {"[Format]", 800, 70, false}},
      {"Odd|1024|80|True", {"Odd", 1024, 80, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(TFormatObject::FromText(c.text), c.expected);
  }
  EXPECT_EQ((TFormatObject{"Print", 3000, 95, true}).ToText(), "Print|3000|95|-1");
  EXPECT_EQ((TFormatObject{"Web", 640, 70, false}).ToText(), "Web|640|70|0");
}

// Add refuses "WEB" because "web" exists, ignoring letter case, and answers false with the count
// left at 3. Find and Remove also ignore case. Saved lines keep insertion order, so Archive is
// format1, while Sorted lists the formats by name.
TEST_F(ExportSettingsTest, FormatNamesAreUniqueInAnyLetterCaseAndListedByName) {
  auto settings = Fresh();
  TFormatList& formats = settings->FormatList();
  EXPECT_TRUE(formats.Add({"web", 640, 70, false}));
  EXPECT_TRUE(formats.Add({"Archive", 4000, 95, true}));
  EXPECT_FALSE(formats.Add({"WEB", 1024, 80, false}));
  EXPECT_TRUE(formats.Add({"mail", 800, 60, false}));
  EXPECT_EQ(formats.Count(), 3);
  EXPECT_EQ(formats.Find("Web")->Size, 640);
  settings->Save();
  const QStringList lines = ReadLines(SettingsFile());
  EXPECT_TRUE(lines.contains("TFormatList.aantal=3"));
  EXPECT_TRUE(lines.contains("TFormatList.format1=Archive|4000|95|-1"));

  auto loaded = Fresh();
  loaded->Load();
  QStringList names;
  for (const TFormatObject& f : loaded->FormatList().Sorted()) names << f.Name;
  EXPECT_EQ(names, QStringList({"Archive", "mail", "web"}));
  EXPECT_TRUE(loaded->FormatList().Remove("MAIL"));
  EXPECT_EQ(loaded->FormatList().Find("mail"), nullptr);
}

// The four values are written as CRLF lines, with booleans as 0 or -1. A file holding only
// effectSteps reads the defaults true, true and 3 for the rest. Writing into a folder that does
// not exist answers false.
TEST_F(ExportSettingsTest, ThePresentationFileHoldsFourLinesAndReadsDefaultsForMissingOnes) {
  TPresentationState state;
  state.SetValues({false, true, 12, 10});
  const QString file = HomeFile("quillshow4.asf");
  ASSERT_TRUE(state.WritePackageFile(file));
  EXPECT_EQ(ReadBytes(file),
            "TPresentationState.useTimer=0\r\nTPresentationState.useEffect=-1\r\n"
            "TPresentationState.showTime=12\r\nTPresentationState.effectSteps=10\r\n");

  WriteBytes(file, "TPresentationState.effectSteps=5\r\n");
  TPresentationState read;
  read.LoadFromFile(file);
  EXPECT_EQ(read.Values(), (TPresentationValues{true, true, 3, 5}));
  EXPECT_FALSE(state.WritePackageFile(HomeFile("no such folder/quillshow4.asf")));
}

}  // namespace
