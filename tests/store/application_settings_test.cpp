/*
 * Checks the application settings object, which reads and writes "Class.key=value" lines in one
 * file, together with the browse-window list and the program session. The fixture builds every
 * object over the same home file, so a fresh object sees what an earlier one saved, and LoadBytes
 * puts exact bytes on disk before loading them. The cases cover defaults and their key spelling,
 * the order of class blocks, round trips of each value kind, keys in any letter case, bad values
 * that fall back to defaults and are logged, and damaged files. They also cover two objects saving
 * over one file, lines of unknown classes, skipped wizard pages, column widths, batch programs and
 * photographers.
 */
#include "settings_fixture.h"

#include "common/program_folder.h"
#include "store/application_settings.h"
#include "store/secret_store.h"
#include "store/settings_session.h"

#include <QFileInfo>

#include <memory>

namespace {

class AppSettingsTest : public SettingsFixture {
 protected:
  // Every object in a test reads and writes this one path under the fixture's home folder.
  QString SettingsFile() const { return HomeFile(QStringLiteral("quill4.asf")); }

  // Returns an object that has not loaded anything yet. It holds the address of the fixture's
  // secret store, which lives longer than the returned pointer.
  std::unique_ptr<TApplicationSettings> Fresh() {
    return std::make_unique<TApplicationSettings>(SettingsFile(), &secrets);
  }

  // The bytes are written unchanged, so a test controls the line endings, the truncation and any
  // control bytes before Load runs.
  std::unique_ptr<TApplicationSettings> LoadBytes(const QByteArray& bytes) {
    WriteBytes(SettingsFile(), bytes);
    auto settings = Fresh();
    settings->Load();
    return settings;
  }

  TMemorySecretStore secrets;
};

// With no file on disk, Load keeps the defaults, and Save then writes each key in its stored
// spelling, for example "useDocking" with a lower-case u.
TEST_F(AppSettingsTest, DefaultsAreWrittenUnderTheirFileNames) {
  auto settings = Fresh();
  settings->Load();  // no file yet
  settings->Save();
  const QStringList lines = ReadLines(SettingsFile());

  for (const char* line : {
           "TApplicationSettings.useDocking=0",  // tabbed windows wait for their host
           "TApplicationSettings.DeleteImageFileAllowed=0",
           "TApplicationSettings.FileExistsDetetection=0",
           "TApplicationSettings.currentAlbum=-1",
           "TApplicationSettings.thumbnailSize=128",
           "TApplicationSettings.DD_Quality=70",
           "TApplicationSettings.albumLocalDir=",
           "TApplicationSettings.mailFromAdress=",
           "TApplicationSettings.PhotoOrderSubject=Online photo order",
           "TApplicationSettings.dbUser=sysdba",
           "TApplicationSettings.PasswordsInSettingsFile=0",
           "TApplicationSettings.thumbnailshadowcolor=clSilver",
           "TApplicationSettings.imgtextfontcolor=clWhite",
           "TApplicationSettings.imgtextfontstyles=",
           "TApplicationSettings.mailSignature=****\\nthis mail is send by Quillora 4",
           "TArchiveState.filmASA=400",
           "TSideBarState.pageIndex=4",
           "TArchiveList.currentArchive=-1",
           "TFormList.aantal=0",
           "TPhotographerList.aantal=0",
       }) {
    // Each expected text must equal a whole line, so key spelling and value are checked together.
    EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line;
  }
  // Read-only, and kept out of the file.
  for (const QString& key : {QStringLiteral("PhotoOrderSettings"), QStringLiteral("browsers"),
                             QStringLiteral("mailPassword"), QStringLiteral("dbPassword")})
    EXPECT_FALSE(ReadBytes(SettingsFile()).contains(key.toUtf8())) << key.toStdString();
}

// ValuesText gives the lines without writing the file. The loop records a class name only when it
// differs from the one before it. A class whose lines came in two separate runs would therefore
// appear twice and fail the comparison.
TEST_F(AppSettingsTest, ContainedObjectsFollowTheOwnKeysInTheirOrder) {
  auto settings = Fresh();
  const QStringList lines = settings->ValuesText();
  QStringList order;
  for (const QString& line : lines) {
    const QString className = line.section(QLatin1Char('.'), 0, 0);
    if (order.isEmpty() || order.last() != className) order << className;
  }
  EXPECT_EQ(order, QStringList({"TApplicationSettings", "TArchiveState", "TSideBarState", "TArchiveList",
                                "TPresentationState", "TFormList", "TFormatList", "TPhotographerList", "TImportOptions",
                                "TImportSettings", "TExportSettings", "TWebExportSettings", "TDiskExportSettings",
                                "TXmlExportSettings", "TWatermarkSettings", "TRawSettings"}));
}

// One value of each kind is set: a flag, an integer, text, a colour, a font style set and fields
// of contained state objects. A second, fresh object reads them back, so the file alone carries
// them.
TEST_F(AppSettingsTest, ValuesOfEveryKindSurviveASaveAndLoad) {
  auto settings = Fresh();
  settings->SetUseDocking(false);
  settings->SetCurrentAlbum(17);
  settings->SetText(TTextSetting::AlbumLocalDir, QStringLiteral("/albums"));
  settings->SetColor(TColorSetting::ImgTextFontColor, 0x123456);
  settings->SetImgTextFontStyles(TFontStyles().set(fsBold).set(fsUnderline));
  settings->ArchiveState().FilmASA = QStringLiteral("200");
  settings->SideBarState().Width = 250;
  settings->Save();

  auto loaded = Fresh();
  loaded->Load();
  EXPECT_FALSE(loaded->UseDocking());
  EXPECT_EQ(loaded->CurrentAlbum(), 17);
  EXPECT_EQ(loaded->Text(TTextSetting::AlbumLocalDir), QStringLiteral("/albums"));
  EXPECT_EQ(loaded->Color(TColorSetting::ImgTextFontColor), 0x123456u);
  EXPECT_EQ(loaded->ImgTextFontStyles(), TFontStyles().set(fsBold).set(fsUnderline));
  EXPECT_EQ(loaded->ArchiveState().FilmASA, QStringLiteral("200"));
  EXPECT_EQ(loaded->SideBarState().Width, 250);
}

// A fresh object starts from default-constructed watermark values. After saving, the
// bold-and-italic style appears in the file as "0|1".
TEST_F(AppSettingsTest, WatermarkSettingsTravelInTheSettingsFile) {
  auto settings = Fresh();
  EXPECT_EQ(settings->WatermarkSettings().Values(), TWatermarkValues{});
  TWatermarkValues v;
  // The apostrophe here, and the semicolon and braces in the text watermark, must come back
  // unchanged through the file.
  v.ImageWatermark = QStringLiteral("/logos/anna's logo.png");
  v.UseImage = true;
  v.ImageAlignment = 8;
  v.ImageHorizontalMargin = 12;
  v.ImageVerticalMargin = 14;
  v.ImageOpacity = 200;
  v.ImageSizePerc = 25;
  v.TextWatermark = QStringLiteral("(c) {PHOTOGRAPHER}; {DATE}");
  v.UseText = true;
  v.TextAlignment = 6;
  v.TextHorizontalMargin = 16;
  v.TextVerticalMargin = 18;
  v.TextOpacity = 128;
  v.TextFontName = QStringLiteral("DejaVu Sans");
  v.TextFontColor = 0x123456;
  v.TextFontSize = 24;
  v.TextFontStyle = TFontStyles().set(fsBold).set(fsItalic);
  settings->WatermarkSettings().SetValues(v);
  settings->Save();
  const QStringList lines = ReadLines(SettingsFile());
  EXPECT_TRUE(lines.contains("TWatermarkSettings.ImageSizePerc=25"));
  EXPECT_TRUE(lines.contains("TWatermarkSettings.TextFontStyle=0|1"));

  auto loaded = Fresh();
  loaded->Load();
  EXPECT_EQ(loaded->WatermarkSettings().Values(), v);
}

// On load, keys are matched whatever their case, so the lower-case class name with the upper-case
// key still sets useDocking. Save writes the stored spelling instead of the spelling that was
// read. PhotoOrderSettings is read here even though Save never writes it.
TEST_F(AppSettingsTest, StoredKeysAreFoundWhateverTheirLetterCase) {
  auto settings = LoadBytes(
      "TApplicationSettings.AlbumLocalDir=/old/albums\r\n"
      "tapplicationsettings.USEDOCKING=0\r\n"
      "TApplicationSettings.PhotoOrderSettings=orders.xml\r\n");
  EXPECT_EQ(settings->Text(TTextSetting::AlbumLocalDir), QStringLiteral("/old/albums"));
  EXPECT_FALSE(settings->UseDocking());
  EXPECT_EQ(settings->Text(TTextSetting::PhotoOrderSettings), QStringLiteral("orders.xml"));

  settings->Save();
  const QStringList lines = ReadLines(SettingsFile());
  EXPECT_TRUE(lines.contains("TApplicationSettings.albumLocalDir=/old/albums"));
  EXPECT_TRUE(lines.contains("TApplicationSettings.useDocking=0"));
}

// Stored widths below 50 read as the default 200, and 50 or more pass unchanged: 10 and 49 give
// 200, while 50 gives 50.
TEST_F(AppSettingsTest, ANarrowRightPanelReadsTheDefaultWidth) {
  struct {
    QByteArray stored;
    int expected;
  } const cases[] = {{"10", 200}, {"49", 200}, {"50", 50}, {"320", 320}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.toStdString());
    auto settings = LoadBytes("TApplicationSettings.RightPanelWidth=" + c.stored + "\r\n");
    EXPECT_EQ(settings->RightPanelWidth(), c.expected);
  }
}

// A number with trailing letters or an unknown colour name reads its default, 800 or clSilver, and
// logs exactly one error line under TApplicationSettings.Read. The good exportQuality line after
// them still loads.
TEST_F(AppSettingsTest, AnUnreadableNumberReadsItsDefaultAndIsLogged) {
  auto settings = LoadBytes(
      "TApplicationSettings.exportSize=12a\r\n"
      "TApplicationSettings.thumbnailshadowcolor=greyish\r\n"
      "TApplicationSettings.exportQuality=75\r\n");
  EXPECT_EQ(settings->Integer(TIntSetting::ExportSize), 800);
  EXPECT_EQ(settings->Color(TColorSetting::ThumbnailShadowColor), clSilver);
  EXPECT_EQ(settings->Integer(TIntSetting::ExportQuality), 75);
  EXPECT_EQ(
      LogCount(QStringLiteral("TApplicationSettings.Read"), QStringLiteral("Error: bad value for exportSize: 12a")), 1);
  EXPECT_EQ(LogCount(QStringLiteral("TApplicationSettings.Read"),
                     QStringLiteral("Error: bad value for thumbnailshadowcolor: greyish")),
            1);
}

// Damaged files load what they can, and saving them back keeps it, as well as the lines of settings
// objects this version does not know.
TEST_F(AppSettingsTest, DamagedFilesKeepWhatTheyHold) {
  // The array holds a zero byte inside it, so sizeof minus one is used when building the
  // QByteArray. That keeps every byte up to the end and drops only the terminating zero.
  static constexpr char kGarbage[] =
      "\xff\xfe\x00\x01garbage\x80\r\nTApplicationSettings.exportQuality=77\nTSocialMediaList.opacity=50\r\n"
      "\xc3(\x01=\x02\r\n";
  struct {
    const char* name;
    QByteArray bytes;
    int exportQuality;
  } const cases[] = {
      {"empty", "", 90},
      {"truncated", "TApplicationSettings.exportQuality=77\r\nTSocialMediaList.opacity=50\r\nTApplicationSet", 77},
      {"lines without =", "just words\r\n\r\nTApplicationSettings.exportQuality=77\r\nTSocialMediaList.opacity=50\r\n",
       77},
      {"garbage bytes", QByteArray(kGarbage, sizeof(kGarbage) - 1), 77},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto settings = LoadBytes(c.bytes);
    EXPECT_EQ(settings->Integer(TIntSetting::ExportQuality), c.exportQuality);
    settings->Save();

    auto again = Fresh();
    again->Load();
    EXPECT_EQ(again->Integer(TIntSetting::ExportQuality), c.exportQuality);
    EXPECT_EQ(again->Integer(TIntSetting::ThumbnailSize), 128);
    const QStringList lines = ReadLines(SettingsFile());
    // The unknown TSocialMediaList line survives the save exactly when the damaged file still held
    // it readably, which are the cases that also read 77.
    EXPECT_EQ(lines.contains("TSocialMediaList.opacity=50"), c.exportQuality == 77);
    // Lines without an equals sign are dropped, not written back.
    EXPECT_FALSE(lines.contains("just words"));
    // No line containing the 0x01 byte reaches the saved file, so the control-byte line from the
    // garbage case is gone.
    EXPECT_TRUE(lines.filter(QChar(0x01)).isEmpty());
  }
}

// Two programs with the settings open at once: each writes only what it changed, so neither loses
// the other's change; a program that changed nothing leaves the file alone.
TEST_F(AppSettingsTest, OverlappingProgramsKeepEachOthersChanges) {
  // Saving without loading writes the defaults, which creates the file that both objects then
  // load.
  Fresh()->Save();  // the file as a first start writes it
  auto importing = Fresh();
  importing->Load();
  auto registering = Fresh();
  registering->Load();

  registering->ArchiveList().Add(QStringLiteral("localhost"), QStringLiteral("Holiday"), QStringLiteral("/a/h.adb"));
  registering->Save();
  // This object loaded before the archive was registered. Saving with no changes of its own must
  // not write its stale archive list over the file.
  importing->Save();  // nothing changed here: the registration stays
  importing->SetInteger(TIntSetting::ExportQuality, 55);
  // Only the changed exportQuality is written, so the archive registered by the other object
  // stays.
  importing->Save();  // one change, written over the other's

  auto after = Fresh();
  after->Load();
  EXPECT_EQ(after->ArchiveList().Count(), 1);
  EXPECT_EQ(after->Integer(TIntSetting::ExportQuality), 55);
  // The lock file used around saving must be gone once the saves are done.
  EXPECT_FALSE(QFileInfo::exists(SettingsFile() + QStringLiteral(".lock")));
}

// Lines of unknown classes move behind the known classes, in the order they were read. The save,
// load and save cycle must not double them. The known TSideBarState width line appears once and
// keeps its value.
TEST_F(AppSettingsTest, LinesOfUnknownClassesComeBackAfterOursOnce) {
  auto settings = LoadBytes(
      "TLaterSettings.gamma=2.2\r\n"
      "TSideBarState.width=300\r\n"
      "TApplicationSettings.exportQuality=77\r\n"
      "TSocialMediaList.opacity=50\r\n");
  settings->Save();
  settings->Load();
  settings->Save();

  const QStringList lines = ReadLines(SettingsFile());
  ASSERT_GE(lines.size(), 2);
  EXPECT_EQ(lines.mid(lines.size() - 2), QStringList({"TLaterSettings.gamma=2.2", "TSocialMediaList.opacity=50"}));
  EXPECT_EQ(lines.filter(QStringLiteral("TSideBarState.width=")), QStringList({"TSideBarState.width=300"}));
}

// Page names are compared in upper case, and only the value -1 counts as skipped: PAGEFOLDER=-1 is
// skipped, PAGEOPTIONS=abc and PAGEDONE=0 are not, and an absent page is not.
TEST_F(AppSettingsTest, SkippedWizardPagesAreKeptByUpperCaseName) {
  auto settings = LoadBytes("TApplicationSettings.SkipPageList=PAGEFOLDER=-1,PAGEOPTIONS=abc,PAGEDONE=0\r\n");
  struct {
    const char* page;
    bool skipped;
  } const cases[] = {{"pageFolder", true}, {"PAGEOPTIONS", false}, {"pageDone", false}, {"pageUnknown", false}};
  for (const auto& c : cases) EXPECT_EQ(settings->IsPageSkipped(QString::fromUtf8(c.page)), c.skipped) << c.page;

  // Changing a page that is already listed rewrites its value in place, and a new page is
  // appended. The unreadable "abc" is written back as it was.
  settings->SetPageSkipped(QStringLiteral("pageDone"), true);
  settings->SetPageSkipped(QStringLiteral("pageNew"), true);
  settings->SetPageSkipped(QStringLiteral("pagefolder"), false);
  settings->Save();
  EXPECT_TRUE(ReadLines(SettingsFile())
                  .contains("TApplicationSettings.SkipPageList=PAGEFOLDER=0,PAGEOPTIONS=abc,PAGEDONE=-1,PAGENEW=-1"));
}

// An unknown window class gets back the widths it passed in, and they reach the file without a
// Save call. Entries are written as "Class=w,w|". A new class is appended, and an existing class
// is replaced in place.
TEST_F(AppSettingsTest, BrowserColumnWidthsAreSavedPerWindowClass) {
  auto settings = Fresh();
  // A window class seen for the first time keeps its own widths, and they are saved at once.
  EXPECT_EQ(settings->LoadBrowserColumns(QStringLiteral("TfrmBatch"), {80, 120}), QList<int>({80, 120}));
  EXPECT_TRUE(ReadLines(SettingsFile()).contains("TApplicationSettings.browsers=TfrmBatch=80,120|"));

  settings->SaveBrowserColumns(QStringLiteral("TfrmAlbum"), {50});
  settings->SaveBrowserColumns(QStringLiteral("TfrmBatch"), {90, 110});
  EXPECT_TRUE(ReadLines(SettingsFile()).contains("TApplicationSettings.browsers=TfrmBatch=90,110|TfrmAlbum=50|"));

  auto loaded = Fresh();
  loaded->Load();
  EXPECT_EQ(loaded->LoadBrowserColumns(QStringLiteral("TfrmBatch"), {1, 1}), QList<int>({90, 110}));
  EXPECT_EQ(loaded->LoadBrowserColumns(QStringLiteral("TfrmAlbum"), {1}), QList<int>({50}));
}

// A single unreadable width makes the whole entry unusable. The window gets its own widths back,
// and one exception line is logged.
TEST_F(AppSettingsTest, UnreadableColumnWidthsLeaveTheWindowAsItIs) {
  auto settings = LoadBytes("TApplicationSettings.browsers=TfrmBatch=80,wide|\r\n");
  EXPECT_EQ(settings->LoadBrowserColumns(QStringLiteral("TfrmBatch"), {60, 70}), QList<int>({60, 70}));
  EXPECT_EQ(LogCount(QStringLiteral("-- TApplicationSettings.loadBrowser(TfrmBatch)"),
                     QStringLiteral("Exception: 'wide' is not a valid integer value")),
            1);
}

// BatchPrograms lists .exe and .bat files whatever the case of the extension, plus the
// extensionless file that has the owner execute permission. c.txt and the unmarked "notes" are
// left out. Passing true leaves out the .bat file.
TEST_F(AppSettingsTest, BatchProgramsAreExecutablesAndBatchFiles) {
  const QString folder = HomeFile(QStringLiteral("batch"));
  ASSERT_TRUE(QDir().mkpath(folder));
  for (const char* name : {"a.exe", "b.bat", "c.txt", "d.EXE", "script", "notes"})
    WriteBytes(QDir(folder).filePath(QString::fromUtf8(name)), "x");
  QFile(QDir(folder).filePath(QStringLiteral("script")))
      .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  auto settings = Fresh();
  settings->SetText(TTextSetting::BatchFileDirectory, folder);
  EXPECT_EQ(settings->BatchPrograms(), QStringList({"a.exe", "b.bat", "d.EXE", "script"}));
  EXPECT_EQ(settings->BatchPrograms(true), QStringList({"a.exe", "d.EXE", "script"}));

  struct {
    const char* current;
    bool programsOnly;
    int index;
  } const cases[] = {{"b.bat", false, 1},
                     {"b.bat", true, -1},
                     {"C:\\tools\\d.EXE", false, 2},
                     {"", false, -1},
                     {"gone.exe", false, -1}};
  // The current batch file is matched by file name only, so "C:\tools\d.EXE" finds d.EXE at index
  // 2. b.bat gives -1 when only programs count, and an empty or absent name gives -1.
  for (const auto& c : cases) {
    settings->SetText(TTextSetting::CurrentBatchFile, QString::fromUtf8(c.current));
    EXPECT_EQ(settings->CurrentBatchFileIndex(c.programsOnly), c.index) << c.current;
  }
}

// A stored picture name is resolved in the program folder, and an unset one uses its default file
// name there.
TEST_F(AppSettingsTest, PlaceholderPicturesLieInTheProgramFolder) {
  auto settings = LoadBytes("TApplicationSettings.NoRawThumbnailImg=raw.png\r\n");
  EXPECT_EQ(settings->NoRawThumbnailPath(), ProgramFile(QStringLiteral("raw.png")));
  EXPECT_EQ(settings->NoMovieThumbnailPath(), ProgramFile(QStringLiteral("NoMovieThumbnail.jpg")));
}

// Items is indexed by the stored number, with a blank where photographer1 is missing. Names
// returns the same three entries with the blank first. Save writes only the filled indices under
// their own numbers and keeps aantal=3.
TEST_F(AppSettingsTest, PhotographersAreWrittenUnderTheirOwnIndexSkippingBlanks) {
  auto settings = LoadBytes(
      "TPhotographerList.default=Piet\r\n"
      "TPhotographerList.aantal=3\r\n"
      "TPhotographerList.photographer0=Anna\r\n"
      "TPhotographerList.photographer2=Piet\r\n");
  EXPECT_EQ(settings->PhotographerList().Items(), QStringList({"Anna", "", "Piet"}));
  EXPECT_EQ(settings->PhotographerList().Names(), QStringList({"", "Anna", "Piet"}));

  settings->Save();
  const QStringList lines = ReadLines(SettingsFile()).filter(QStringLiteral("TPhotographerList."));
  EXPECT_EQ(lines, QStringList({"TPhotographerList.default=Piet", "TPhotographerList.aantal=3",
                                "TPhotographerList.photographer0=Anna", "TPhotographerList.photographer2=Piet"}));
}

// Add skips names that equal an existing one when case is ignored, so "piet" stays and "PIET" is
// dropped. It also skips blank names. The list comes out in the order Anna, bert, piet.
TEST_F(AppSettingsTest, NewPhotographersAreSortedWithoutDuplicates) {
  auto settings = Fresh();
  TPhotographerList& list = settings->PhotographerList();
  for (const char* name : {"piet", "Anna", "PIET", "  ", "bert"}) list.Add(QString::fromUtf8(name));
  EXPECT_EQ(list.Items(), QStringList({"Anna", "bert", "piet"}));
}

// Uses a standalone TFormList, with no settings object around it.
class FormListTest : public SettingsFixture {
 protected:
  // Five browse windows with a tree window between them.
  void RecordWindows() {
    // The tree window is recorded after TfrmBrowse0, so the list runs Browse0, Tree, Browse1 to
    // Browse4, with Top 10·i and Left 20·i.
    for (int i = 0; i < 5; ++i) {
      if (i == 1) forms.Record({.ClassName = QStringLiteral("TfrmTree"), .Kind = TFormRecord::TKind::Tree});
      forms.Record({.ClassName = QStringLiteral("TfrmBrowse%1").arg(i),
                    .Top = 10 * i,
                    .Left = 20 * i,
                    .Width = 300,
                    .Height = 200,
                    .Kind = TFormRecord::TKind::Browse,
                    .SelItem = QStringLiteral("Batch"),
                    .SelId = QString::number(i)});
    }
  }

  TFormList forms;
};

// Only browse windows come back, the first two in recorded order, with the tree skipped.
// Afterwards the list is empty, including the entries that were not returned.
TEST_F(FormListTest, RestoresUpToTheMaximumOfBrowseWindowsAndEmptiesTheList) {
  RecordWindows();
  const QList<TFormRecord> windows = forms.RestoreEntries(true, 2);
  ASSERT_EQ(windows.size(), 2);
  EXPECT_EQ(windows[0].ClassName, QStringLiteral("TfrmBrowse0"));
  EXPECT_EQ(windows[1].ClassName, QStringLiteral("TfrmBrowse1"));
  EXPECT_EQ(windows[1].Top, 10);
  EXPECT_EQ(windows[1].Left, 20);
  EXPECT_EQ(windows[1].Width, 300);
  EXPECT_EQ(windows[1].SelItem, QStringLiteral("Batch"));
  EXPECT_EQ(windows[1].SelId, QStringLiteral("1"));
  EXPECT_EQ(forms.Count(), 0);
}

// With previous windows off, nothing is returned and all six entries stay, so a later call with
// true still finds the five browse windows.
TEST_F(FormListTest, NothingIsRestoredWhenPreviousWindowsAreOffAndTheListIsKeptForLater) {
  RecordWindows();
  const int recorded = forms.Count();
  EXPECT_TRUE(forms.RestoreEntries(false, 5).isEmpty());
  EXPECT_EQ(forms.Count(), recorded);
  EXPECT_EQ(forms.RestoreEntries(true, 5).size(), 5);  // the five browse windows
}

// The unreadable top "abc" and the missing left and height all read 100, while width and selid
// keep their stored values.
TEST_F(FormListTest, AMissingOrUnreadableSizeReads100) {
  forms.LoadFromStrings(
      {"TFormList.aantal=1", "TFormList.form0=classname=TfrmBrowse|top=abc|width=640|selitem=Album|selid=12"});
  const QList<TFormRecord> windows = forms.RestoreEntries(true, 1);
  ASSERT_EQ(windows.size(), 1);
  EXPECT_EQ(windows[0].Top, 100);
  EXPECT_EQ(windows[0].Left, 100);
  EXPECT_EQ(windows[0].Width, 640);
  EXPECT_EQ(windows[0].Height, 100);
  EXPECT_EQ(windows[0].SelId, QStringLiteral("12"));
}

// Fields that were not given are written as 0. A true Docked flag is written as -1, and the fields
// follow a fixed order in the entry text.
TEST_F(FormListTest, EntriesKeepTheirFieldsThroughTheSettingsText) {
  forms.Record({.ClassName = QStringLiteral("TfrmTree"),
                .Docked = true,
                .Kind = TFormRecord::TKind::Tree,
                .Level = 2,
                .SelId = QStringLiteral("k7")});
  EXPECT_EQ(forms.ValuesText(), QStringList({"TFormList.aantal=1",
                                             "TFormList.form0=classname=TfrmTree|top=0|left=0|width=0|height=0|"
                                             "docked=-1|level=2|selid=k7"}));
}

// The program mains' session: AppSettings() is loaded from the shared file and saved at the end.
TEST_F(AppSettingsTest, TheSessionLoadsAndSavesTheSharedFile) {
  // The session uses quill4.asf in the program folder. It loads that file when constructed and
  // saves it when it goes out of scope, which is why the check comes after the inner block.
  ASSERT_EQ(SettingsFilePath(), ProgramFile(QStringLiteral("quill4.asf")));
  WriteBytes(SettingsFilePath(), "TApplicationSettings.exportQuality=77\r\n");
  {
    TSettingsSession session;
    EXPECT_EQ(AppSettings().Integer(TIntSetting::ExportQuality), 77);
    AppSettings().SetInteger(TIntSetting::ExportQuality, 60);
  }
  EXPECT_TRUE(ReadLines(SettingsFilePath()).contains("TApplicationSettings.exportQuality=60"));
}

}  // namespace
