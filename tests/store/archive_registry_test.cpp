/*
 * These tests check the archive registry as TApplicationSettings loads it from quill4.asf in the
 * home folder, and as TArchiveList manages it in memory. Start makes a new settings object over
 * the same file and in-memory secret store and loads it, so calling it again after Save acts as a
 * restart. The file holds a TArchiveList.aantal count, a currentArchive index and indexed
 * "server|name|path|extra" entries. The tests cover demo registration on a first start, trimming
 * and renumbering of entries, bad indices and counts, and lookup, deletion and rows.
 */
#include "settings_fixture.h"

#include "common/program_folder.h"
#include "store/application_settings.h"
#include "store/archive_list.h"
#include "store/secret_store.h"

#include <memory>

namespace {

class ArchiveRegistryTest : public SettingsFixture {
 protected:
  // Only the existence of demo.adb in the program folder matters here. PlaceDemo writes
  // placeholder bytes, not a real archive.
  QString DemoPath() const { return ProgramFile(QStringLiteral("demo.adb")); }
  void PlaceDemo() { WriteBytes(DemoPath(), "demo"); }

  // The registry as loaded from the settings file, as at a start of the program.
  std::unique_ptr<TApplicationSettings> Start() {
    // Each call builds a new object over the same settings file, so state comes only from what an
    // earlier Save wrote.
    auto settings = std::make_unique<TApplicationSettings>(HomeFile(QStringLiteral("quill4.asf")), &secrets);
    settings->Load();
    return settings;
  }

  TMemorySecretStore secrets;
};

TEST_F(ArchiveRegistryTest, AFirstStartRegistersTheDemoArchiveAndMakesItCurrent) {
  PlaceDemo();
  auto settings = Start();
  const TArchiveList& archives = settings->ArchiveList();
  ASSERT_EQ(archives.Count(), 1);
  ASSERT_NE(archives.Current(), nullptr);
  EXPECT_EQ(archives.Current()->Name, QStringLiteral("Demo Quillora 4"));
  EXPECT_EQ(archives.Current()->Server, QStringLiteral("localhost"));
  EXPECT_EQ(archives.Current()->Path, DemoPath());
}

TEST_F(ArchiveRegistryTest, WithoutDemoFileAFirstStartHasNoArchive) {
  auto settings = Start();
  EXPECT_EQ(settings->ArchiveList().Count(), 0);
  EXPECT_EQ(settings->ArchiveList().Current(), nullptr);
}

// The demo entry is deleted and the list saved. Because the demo file still exists, the next start
// adds it again after "Mine", which stays Item(0), and makes it current.
TEST_F(ArchiveRegistryTest, ARemovedDemoComesBackAsCurrentWhileItsFileStays) {
  PlaceDemo();
  {
    auto settings = Start();
    TArchiveList& archives = settings->ArchiveList();
    archives.Delete(archives.FindByPath(DemoPath()));
    archives.Add(QStringLiteral("localhost"), QStringLiteral("Mine"), QStringLiteral("/data/mine.adb"));
    settings->Save();
  }
  auto settings = Start();
  const TArchiveList& archives = settings->ArchiveList();
  ASSERT_EQ(archives.Count(), 2);
  EXPECT_EQ(archives.Item(0)->Name, QStringLiteral("Mine"));
  ASSERT_NE(archives.Current(), nullptr);
  EXPECT_EQ(archives.Current()->Path, DemoPath());
}

// archive0 has spaces around its fields and no fourth field. archive1 keeps everything after its
// path, "kept|as is", as one Extra value. archive2 is missing.
TEST_F(ArchiveRegistryTest, EntriesAreTrimmedAndAFourthFieldComesBackUnchanged) {
  WriteBytes(HomeFile(QStringLiteral("quill4.asf")),
             "TArchiveList.aantal=4\r\n"
             "TArchiveList.currentArchive=1\r\n"
             "TArchiveList.archive0= localhost | Three | /data/three.adb \r\n"
             "TArchiveList.archive1=fotoserver|Four|/srv/four.adb|kept|as is\r\n"
             "TArchiveList.archive3=localhost|Last|/data/last.adb|\r\n");
  auto settings = Start();
  const TArchiveList& archives = settings->ArchiveList();
  ASSERT_EQ(archives.Count(), 3);  // the empty archive2 is skipped
  EXPECT_EQ(archives.Item(0)->Name, QStringLiteral("Three"));
  EXPECT_EQ(archives.Item(0)->Path, QStringLiteral("/data/three.adb"));
  EXPECT_EQ(archives.Item(0)->Extra, QString());
  // currentArchive=1 refers to the "Four" entry, which is still at position 1 after the missing
  // entry is skipped.
  EXPECT_EQ(archives.Current(), archives.Item(1));

  // Saving renumbers the entries 0 to 2 and writes a count of 3. An empty Extra still gets its
  // trailing bar.
  settings->Save();
  const QStringList lines = ReadLines(HomeFile(QStringLiteral("quill4.asf"))).filter(QStringLiteral("TArchiveList."));
  EXPECT_EQ(lines, QStringList({"TArchiveList.aantal=3", "TArchiveList.currentArchive=1",
                                "TArchiveList.archive0=localhost|Three|/data/three.adb|",
                                "TArchiveList.archive1=fotoserver|Four|/srv/four.adb|kept|as is",
                                "TArchiveList.archive2=localhost|Last|/data/last.adb|"}));
}

TEST_F(ArchiveRegistryTest, AnIndexOutOfRangeMeansNoCurrentArchive) {
  // Index 2 equals the count, so it is out of range. Negative and non-numeric values also leave no
  // current archive, while both entries still load.
  for (const char* index : {"2", "-1", "-5", "x"}) {
    SCOPED_TRACE(index);
    WriteBytes(HomeFile(QStringLiteral("quill4.asf")), QByteArray("TArchiveList.aantal=2\r\n"
                                                                  "TArchiveList.archive0=localhost|A|/a.adb|\r\n"
                                                                  "TArchiveList.archive1=localhost|B|/b.adb|\r\n"
                                                                  "TArchiveList.currentArchive=") +
                                                           index + "\r\n");
    auto settings = Start();
    EXPECT_EQ(settings->ArchiveList().Count(), 2);
    EXPECT_EQ(settings->ArchiveList().Current(), nullptr);
  }
}

// A count far beyond the lines there are reads the entries there are, at once (a loop to the count
// would never end: ctest's time limit stops it).
TEST_F(ArchiveRegistryTest, ACountBeyondTheLinesReadsTheEntriesThereAre) {
  WriteBytes(HomeFile(QStringLiteral("quill4.asf")), "TArchiveList.aantal=2000000000\r\n"
                                                     "TArchiveList.archive0=localhost|A|/a.adb|\r\n"
                                                     "TArchiveList.archive1=localhost|B|/b.adb|\r\n");
  // Only the two lines that exist become entries, despite the huge count.
  EXPECT_EQ(Start()->ArchiveList().Count(), 2);
}

// There are three entries: A is local with no file, B is on another server, and C is local and its
// file exists.
class ArchiveListTest : public SettingsFixture {
 protected:
  void SetUp() override {
    SettingsFixture::SetUp();
    a = archives.Add(QStringLiteral("localhost"), QStringLiteral("A"), QStringLiteral("/Data/A.adb"));
    b = archives.Add(QStringLiteral("fotoserver"), QStringLiteral("B"), QStringLiteral("/srv/b.adb"));
    c = archives.Add(QStringLiteral("localhost"), QStringLiteral("C"), HomeFile(QStringLiteral("c.adb")));
    WriteBytes(c->Path, "c");
  }

  TArchiveList archives;
  TArchiveObj* a = nullptr;
  TArchiveObj* b = nullptr;
  TArchiveObj* c = nullptr;
};

// FindByPath and SelectByPath ignore letter case, while PathRegistered needs the exact spelling. A
// failed SelectByPath leaves the current entry as it was.
TEST_F(ArchiveListTest, PathsAreFoundIgnoringCaseButRegisteredExactly) {
  EXPECT_EQ(archives.FindByPath(QStringLiteral("/data/a.adb")), a);
  EXPECT_FALSE(archives.PathRegistered(QStringLiteral("/data/a.adb")));
  EXPECT_TRUE(archives.PathRegistered(QStringLiteral("/Data/A.adb")));

  EXPECT_TRUE(archives.SelectByPath(QStringLiteral("/SRV/B.ADB")));
  EXPECT_EQ(archives.Current(), b);
  EXPECT_FALSE(archives.SelectByPath(QStringLiteral("/nowhere.adb")));
  EXPECT_EQ(archives.Current(), b);
}

TEST_F(ArchiveListTest, DeletingKeepsTheCurrentEntryUnlessItIsTheOneDeleted) {
  // Add makes each new entry current, so after SetUp the current entry is c.
  EXPECT_EQ(archives.Current(), c);  // the last one added
  archives.Delete(a);
  EXPECT_EQ(archives.Current(), c);
  EXPECT_EQ(archives.Count(), 2);
  archives.Delete(c);
  EXPECT_EQ(archives.Current(), nullptr);
  // Later entries move down after a delete, and an index past the end answers nullptr.
  EXPECT_EQ(archives.Item(0), b);
  EXPECT_EQ(archives.Item(1), nullptr);
}

TEST_F(ArchiveListTest, RowsShowLocalMissingAndRemoteArchives) {
  const QList<TArchiveList::TRow> all = archives.Rows(true);
  ASSERT_EQ(all.size(), 3);
  EXPECT_EQ(all[0].Caption, QStringLiteral("A"));
  EXPECT_EQ(all[0].Path, QStringLiteral("/Data/A.adb"));
  // Icon 1 marks a local entry whose file is missing, 2 an entry on another server, and 0 a local
  // entry whose file exists. Rows(false) leaves out the remote entries.
  EXPECT_EQ(all[0].Icon, 1);  // its file does not exist
  EXPECT_EQ(all[1].Icon, 2);
  EXPECT_EQ(all[2].Icon, 0);

  const QList<TArchiveList::TRow> local = archives.Rows(false);
  ASSERT_EQ(local.size(), 2);
  EXPECT_EQ(local[0].Caption, QStringLiteral("A"));
  EXPECT_EQ(local[1].Caption, QStringLiteral("C"));
}

}  // namespace
