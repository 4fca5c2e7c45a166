// The import's settings objects: their text form, the RAW settings the options use, and where they are kept.
// The archive cases are built into the db program only.

#ifdef QUILLORA_ARCHIVE_TESTS

#include "archive_fixture.h"

#include "store/import_options.h"
#include "store/import_settings.h"
#include "store/raw_settings.h"

namespace {

using ImportArchiveTest = ArchiveTest;

// Two archives separate per-archive storage from any shared store: what is saved on the first must
// not appear on the second, and must come back after reconnecting to the first.
TEST_F(ImportArchiveTest, OptionsAndTheirRawSettingsAreKeptPerArchive) {
  const QString first = NewArchive(QStringLiteral("first.adb"));
  const QString second = NewArchive(QStringLiteral("second.adb"));
  TdmMain dm;
  ConnectTo(dm, first);
  TImportOptions options;  // temporary: its own RAW settings
  options.SetTargetDirectory(QStringLiteral("/photos/in"));
  options.SetMaxImagesPerBatch(250);
  options.RawSettings().SetNoiseReduction(750);
  options.RawSettings().SetHdrApplication(QStringLiteral("/opt/hdr/merge"));
  // Saving the options also stores their RAW settings, since they are read back on their own
  // further down.
  dm.SaveImportOptions(options);
  TImportSettings settings;
  settings.SetTargetSeries(12);
  settings.SetLocation(QStringLiteral("Alps"));
  dm.SaveImportSettings(settings);
  // The one dm object is disconnected and reused for all three connections.
  dm.Disconnect();

  ConnectTo(dm, second);
  TImportOptions otherOptions;
  dm.LoadImportOptions(otherOptions);
  TImportSettings otherSettings;
  dm.LoadImportSettings(otherSettings);
  EXPECT_EQ(otherOptions.TargetDirectory(), QString());
  // The second archive shows only defaults: 1000 images per batch here, with the empty directory,
  // zero noise reduction, series -1 and empty location on the lines around it.
  EXPECT_EQ(otherOptions.MaxImagesPerBatch(), 1000);
  EXPECT_EQ(otherOptions.RawSettings().NoiseReduction(), 0);
  EXPECT_EQ(otherSettings.TargetSeries(), -1);
  EXPECT_EQ(otherSettings.Location(), QString());
  dm.Disconnect();

  ConnectTo(dm, first);
  TRawSettings raw;  // saved with the options, readable on its own
  dm.LoadRawSettings(raw);
  EXPECT_EQ(raw.NoiseReduction(), 750);
  EXPECT_EQ(raw.HdrApplication(), QStringLiteral("/opt/hdr/merge"));

  TRawSettings archiveRaw;
  TImportOptions attached;
  // With an object attached, loading the options fills that object rather than their own RAW
  // settings.
  attached.AttachRawSettings(&archiveRaw);
  dm.LoadImportOptions(attached);
  EXPECT_EQ(attached.TargetDirectory(), QStringLiteral("/photos/in"));
  EXPECT_EQ(attached.MaxImagesPerBatch(), 250);
  EXPECT_EQ(archiveRaw.NoiseReduction(), 750);  // loaded into the attached object

  TImportSettings loaded;
  dm.LoadImportSettings(loaded);
  EXPECT_EQ(loaded.TargetSeries(), 12);
  EXPECT_EQ(loaded.Location(), QStringLiteral("Alps"));
}

}  // namespace

#else

#include "settings_fixture.h"

#include "store/application_settings.h"
#include "store/import_options.h"
#include "store/import_settings.h"
#include "store/raw_settings.h"
#include "store/secret_store.h"

#include <QDir>
#include <QRegularExpression>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// Saves source as text and loads it into a fresh object of the same class.
template <typename T>
void ThroughText(const T& source, T& target) {
  // Any key that SaveToBlobText leaves out shows up as a default on the target, and comparing the
  // two saved texts afterwards catches it.
  target.LoadFromBlobText(source.SaveToBlobText());
}

// One row per settings class, so the same checks run on all three; the lambdas produce each text
// only when the loop calls them.
struct TTextCase {
  const char* name;
  std::function<QString()> saved;   // the text of an object with non-default values
  std::function<QString()> loaded;  // that text loaded into a fresh object, saved again
};

// Values are chosen away from the defaults checked in the next test (Quality 2 not 4,
// MaxImagesPerBatch 50 not 1000, HdrCount 3 not 5), so those keys cannot pass by falling back to a
// default.
TEST(ImportSettingsText, NonDefaultValuesSurviveTheTextForm) {
  TImportOptions options;
  // A space in the path, and later a semicolon and a comma in the keywords, check that the text
  // form keeps such characters inside a value.
  options.SetTargetDirectory(QStringLiteral("/media/in put"));
  options.SetQuality(2);
  options.SetKeywords(QStringLiteral("snow;ski, alps"));
  options.SetImportExif(false);
  options.SetUseCameraOwner(false);
  options.SetBrand(3);
  options.SetFilmType(9);
  options.SetBatchProcessingType(2);
  options.SetBatchProcessingUseExif(false);
  options.SetMaxImagesPerBatch(50);
  options.SetPhotoStartNo(101);
  options.SetRenameCopiedFiles(false);
  options.SetConvertAllToJpg(true);
  options.SetCopyToNewSubDir(false);
  options.SetUseExcludes(false);
  options.SetExcludes(QStringLiteral("*.psd"));
  options.SetCopyImage(false);
  options.SetCopyRaw(false);
  options.SetCopyThumbnail(false);
  options.SetCompressDevJpg(true);
  options.SetCompression(85);
  options.SetFastThumbExtraction(false);

  TImportSettings settings;
  settings.SetFirstBatchYear(2009);
  settings.SetTargetCategory(4);
  settings.SetTargetSeries(7);
  settings.SetFirstBatchNo(31);
  settings.SetISO(QStringLiteral("800"));
  // The equals sign inside this value checks that the key=value text keeps a value's own '='.
  settings.SetBatchRemarks(QStringLiteral("Winter = cold"));
  settings.SetImportDevice(QStringLiteral("Card reader"));
  settings.SetPhotographer(QStringLiteral("J. Doe"));
  settings.SetLocation(QStringLiteral("Alps"));
  settings.SetDate(QDateTime(QDate(2011, 2, 28), QTime(13, 45, 12)));

  TRawSettings raw;
  raw.SetCameraWhiteBalance(false);
  raw.SetAutoWhiteBalance(true);
  raw.SetAutoBrightness(false);
  raw.SetBrightness(1.75);
  raw.SetNoiseReduction(250);
  raw.SetHdrCount(3);
  raw.SetHdrExposureStops(2);
  raw.SetHdrApplication(QStringLiteral("/opt/hdr/merge"));

  TImportOptions loadedOptions;
  TImportSettings loadedSettings;
  TRawSettings loadedRaw;
  // Each target is freshly constructed, so nothing already in it can stand in for a value that
  // failed to load.
  ThroughText(options, loadedOptions);
  ThroughText(settings, loadedSettings);
  ThroughText(raw, loadedRaw);

  const TTextCase cases[] = {
      {"TImportOptions", [&] { return options.SaveToBlobText(); }, [&] { return loadedOptions.SaveToBlobText(); }},
      {"TImportSettings", [&] { return settings.SaveToBlobText(); }, [&] { return loadedSettings.SaveToBlobText(); }},
      {"TRawSettings", [&] { return raw.SaveToBlobText(); }, [&] { return loadedRaw.SaveToBlobText(); }},
  };
  for (const TTextCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Comparing the saved-again text with the first one covers every key, not only the typed
    // values checked after the loop.
    EXPECT_EQ(c.loaded(), c.saved());
    // Each line starts with its class name and a dot, e.g. "TImportOptions.ImportExif=-1", which
    // lets one settings file hold all three classes side by side.
    for (const QString& line : TTextBlobObj::SplitLines(c.saved()))
      EXPECT_TRUE(line.startsWith(QString::fromLatin1(c.name) + QLatin1Char('.'))) << line.toStdString();
  }
  // The typed values, not only the text, came back.
  EXPECT_EQ(loadedOptions.Keywords(), QStringLiteral("snow;ski, alps"));
  EXPECT_TRUE(loadedOptions.ConvertAllToJpg());
  EXPECT_FALSE(loadedOptions.FastThumbExtraction());
  EXPECT_EQ(loadedSettings.Date(), QDateTime(QDate(2011, 2, 28), QTime(13, 45, 12)));
  EXPECT_EQ(loadedSettings.BatchRemarks(), QStringLiteral("Winter = cold"));
  EXPECT_DOUBLE_EQ(loadedRaw.Brightness(), 1.75);
  EXPECT_TRUE(loadedRaw.AutoWhiteBalance());
  EXPECT_EQ(loadedRaw.HdrCount(), 3);
}

// Loading an empty text must leave each object at the defaults listed below.
TEST(ImportSettingsText, DefaultsOtherCodeReliesOn) {
  TImportOptions options;
  options.LoadFromBlobText(QString());  // nothing stored
  TImportSettings settings;
  settings.LoadFromBlobText(QString());
  TRawSettings raw;
  raw.LoadFromBlobText(QString());

  const struct {
    const char* what;
    QString value;
    QString expected;
  } cases[] = {
      {"options Quality", QString::number(options.Quality()), QStringLiteral("4")},
      {"options Brand", QString::number(options.Brand()), QStringLiteral("-1")},
      {"options MaxImagesPerBatch", QString::number(options.MaxImagesPerBatch()), QStringLiteral("1000")},
      {"options Excludes", options.Excludes(), QStringLiteral("*.tif;*.tiff")},
      {"options CopyToNewSubDir", QString::number(options.CopyToNewSubDir()), QStringLiteral("1")},
      {"options Compression", QString::number(options.Compression()), QStringLiteral("60")},
      {"settings TargetSeries", QString::number(settings.TargetSeries()), QStringLiteral("-1")},
      {"raw CameraWhiteBalance", QString::number(raw.CameraWhiteBalance()), QStringLiteral("1")},
      {"raw AutoWhiteBalance", QString::number(raw.AutoWhiteBalance()), QStringLiteral("0")},
      {"raw HdrCount", QString::number(raw.HdrCount()), QStringLiteral("5")},
      {"raw step -4", QString::number(raw.StepBrightness(-4)), QStringLiteral("0.15")},
      {"raw step 4", QString::number(raw.StepBrightness(4)), QStringLiteral("10")},
  };
  // Values are compared as text so that ints, bools and doubles share one table; QString::number
  // prints a bool as 1 or 0.
  for (const auto& c : cases) EXPECT_EQ(c.value, c.expected) << c.what;
  // An import date nobody chose is the moment of loading.
  EXPECT_LE(std::abs(settings.Date().secsTo(QDateTime::currentDateTime())), 60);
  // Booleans are stored as the previous version wrote them.
  EXPECT_TRUE(options.ValuesText().contains(QStringLiteral("TImportOptions.ImportExif=-1")));
  EXPECT_TRUE(options.ValuesText().contains(QStringLiteral("TImportOptions.ConvertAllToJpg=0")));
}

// Bright_min2 and Bright_plus4 are the keys for steps -2 and 4. They are read from stored text,
// but ValuesText holds no Bright_ key afterwards.
TEST(ImportSettingsText, StepBrightnessIsReadButNeverWritten) {
  TRawSettings raw;
  raw.LoadFromBlobText(QStringLiteral("TRawSettings.Bright_min2=0.5\r\nTRawSettings.Bright_plus4=12"));
  EXPECT_DOUBLE_EQ(raw.StepBrightness(-2), 0.5);
  EXPECT_DOUBLE_EQ(raw.StepBrightness(4), 12);
  EXPECT_DOUBLE_EQ(raw.StepBrightness(7), 3);  // outside -4 .. 4: step 0
  EXPECT_TRUE(raw.ValuesText().filter(QStringLiteral("Bright_")).isEmpty());
}

// Three forms must load: day-month-year with a time, without a time (giving midnight), and ISO
// 8601 with a T.
TEST(ImportSettingsText, SavedDateTimesAndOlderDateFormsAreRead) {
  const struct {
    const char* text;
    QDateTime expected;
  } cases[] = {
      {"28-02-2011 13:45:12", QDateTime(QDate(2011, 2, 28), QTime(13, 45, 12))},
      {"28-02-2011", QDateTime(QDate(2011, 2, 28), QTime(0, 0))},
      {"2011-02-28T13:45:12", QDateTime(QDate(2011, 2, 28), QTime(13, 45, 12))},
  };
  for (const auto& c : cases) {
    TImportSettings settings;
    // Only the Date key is given, so every other field stays at its default.
    settings.LoadFromBlobText(QStringLiteral("TImportSettings.Date=") + QString::fromLatin1(c.text));
    EXPECT_EQ(settings.Date(), c.expected) << c.text;
  }
}

// A new object reports nothing attached, and RawSettings() then returns its own instance.
TEST(ImportOptionsRaw, ATemporaryOptionsObjectUsesItsOwnRawSettingsUntilAttached) {
  TImportOptions options;
  EXPECT_FALSE(options.RawSettingsAttached());
  options.RawSettings().SetNoiseReduction(500);

  TRawSettings archiveRaw;
  options.AttachRawSettings(&archiveRaw);
  EXPECT_EQ(&options.RawSettings(), &archiveRaw);
  options.RawSettings().SetHdrCount(3);
  EXPECT_EQ(archiveRaw.HdrCount(), 3);
  EXPECT_EQ(archiveRaw.NoiseReduction(), 0);  // the own settings stay apart

  // Attaching nullptr goes back to the own instance, which still holds 500.
  options.AttachRawSettings(nullptr);
  EXPECT_EQ(options.RawSettings().NoiseReduction(), 500);
  // The RAW settings are their own object: none of their keys go into the options' text.
  EXPECT_TRUE(options.ValuesText().filter(QStringLiteral("TRawSettings.")).isEmpty());
}

// TargetPath ends in exactly one slash: "/photos" and "/photos/" both give "/photos/".
TEST(ImportOptionsTarget, TheSubDirectoryIsFixedOnFirstUseAndClearedPerRun) {
  TImportOptions options;
  options.SetTargetDirectory(QStringLiteral("/photos"));
  options.SetCopyToNewSubDir(false);
  EXPECT_EQ(options.TargetPath(), QStringLiteral("/photos/"));
  EXPECT_TRUE(options.SubDirName().isEmpty());

  options.SetCopyToNewSubDir(true);
  options.SetTargetDirectory(QStringLiteral("/photos/"));
  const QDateTime before = QDateTime::currentDateTime();
  // With CopyToNewSubDir on, the first TargetPath call chooses the sub-directory name. The time is
  // taken before it so the stamp cannot be earlier than the check allows.
  const QString path = options.TargetPath();
  const QString name = options.SubDirName();
  // 13 characters is the length of yyyyMMdd_hhmm, e.g. 20110228_1345.
  ASSERT_EQ(name.size(), 13);
  const QDateTime stamp = QDateTime::fromString(name, QStringLiteral("yyyyMMdd_hhmm"));
  ASSERT_TRUE(stamp.isValid()) << name.toStdString();
  // The stamp has minute resolution and the run may cross a minute boundary, hence the 120-second
  // margin.
  EXPECT_LE(std::abs(stamp.secsTo(before)), 120);
  EXPECT_EQ(path, QStringLiteral("/photos/") + name + QLatin1Char('/'));

  options.SetTargetDirectory(QStringLiteral("/other"));
  EXPECT_EQ(options.TargetPath(), QStringLiteral("/other/") + name + QLatin1Char('/'));  // same run, same name
  EXPECT_TRUE(options.ValuesText().filter(name).isEmpty());                              // not stored
  // ClearSubDirName empties the chosen name again.
  options.ClearSubDirName();
  EXPECT_TRUE(options.SubDirName().isEmpty());
}

// Each Fresh() builds a new settings object over the same file in the fixture's home, sharing one
// in-memory secret store, so a Save on one and a Load on another go through the file.
class ImportAppSettingsTest : public SettingsFixture {
 protected:
  std::unique_ptr<TApplicationSettings> Fresh() {
    return std::make_unique<TApplicationSettings>(HomeFile(QStringLiteral("quill4.asf")), &secrets);
  }
  TMemorySecretStore secrets;
};

// After Load the import options use the settings object's own RAW settings; a freshly built one
// has nothing attached yet.
TEST_F(ImportAppSettingsTest, TheSettingsFileCarriesTheImportObjectsAndAttachesRawOnLoad) {
  auto settings = Fresh();
  settings->ImportOptions().SetTargetDirectory(QStringLiteral("/photos"));
  settings->ImportSettings().SetPhotographer(QStringLiteral("J. Doe"));
  settings->RawSettings().SetBrightness(2.5);
  settings->ArchiveState().FilmASA = QStringLiteral("200");
  settings->Save();

  auto loaded = Fresh();
  EXPECT_FALSE(loaded->ImportOptions().RawSettingsAttached());
  loaded->Load();
  EXPECT_EQ(&loaded->ImportOptions().RawSettings(), &loaded->RawSettings());
  EXPECT_EQ(loaded->ImportOptions().TargetDirectory(), QStringLiteral("/photos"));
  EXPECT_EQ(loaded->ImportSettings().Photographer(), QStringLiteral("J. Doe"));
  EXPECT_DOUBLE_EQ(loaded->ImportOptions().RawSettings().Brightness(), 2.5);
  EXPECT_EQ(loaded->ArchiveState().FilmASA, QStringLiteral("200"));  // neighbours unaffected

  // Saved again, the import objects' lines are the same: nothing is lost or doubled.
  const QRegularExpression importLine(QStringLiteral("^(TImportOptions|TImportSettings|TRawSettings)\\."));
  // Only lines with one of the three class prefixes are compared, so other sections of the file
  // may change without failing the check.
  const QStringList first = ReadLines(HomeFile(QStringLiteral("quill4.asf"))).filter(importLine);
  loaded->Save();
  EXPECT_EQ(ReadLines(HomeFile(QStringLiteral("quill4.asf"))).filter(importLine), first);
  // The counts equal the 22 option, 10 settings and 8 RAW values set in the text-form test above,
  // so a doubled or lost line changes the total.
  EXPECT_EQ(first.size(), 22 + 10 + 8);
}

}  // namespace

#endif
