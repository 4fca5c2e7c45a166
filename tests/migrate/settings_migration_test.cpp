/*
 * Tests the move of the old settings file into the new program folder. MigrationPaths derives the
 * old and new file paths from a program folder, and RunTransora copies the file when the old one
 * exists and the new one does not, appending each run to log.txt. The copy must be byte-exact,
 * happen only once and never replace an existing target. A failed copy must leave neither the
 * target nor a temporary file behind, and it must report the reason.
 */
#include "migrate/settings_migration.h"

#include "migrate_fixture.h"
#include "qt_printers.h"

#include <QDateTime>

namespace {

using namespace quill::migrate;

// An old settings file as the previous generation left it: CR LF lines, a Windows path, a Latin-1
// letter and bytes that are no text at all. Only a byte copy keeps all of them.
const char kOldBytes[] =
    "[Archives]\r\nCurrent=D:\\Foto\\Archief.adb\r\nOwner=Ren\xe9\r\n\x00\x01\xff\xfe\x1a\r\n\n\rend";
// sizeof includes the closing NUL, hence the minus one; passing the length keeps the embedded
// \x00, which the plain const char* constructor would stop at.
const QByteArray kOldSettings(kOldBytes, sizeof kOldBytes - 1);

// Deterministic bytes of every value: the i / 251 term shifts the repeating i * 7 sequence, so at
// i = 251 the byte is (1757 + 1) & 0xff = 222 instead of 1757 & 0xff.
QByteArray Pattern(qsizetype size) {
  QByteArray bytes(size, Qt::Uninitialized);
  for (qsizetype i = 0; i < size; ++i) bytes[i] = char((i * 7 + i / 251) & 0xff);
  return bytes;
}

// The first folder named after the new generation, matched in any letter case, is replaced by the
// old generation's name; a folder without that name keeps the old file beside the new one, and the
// root folder gives paths directly under "/".
TEST(MigrationPaths, OldFolderReplacesTheFirstNewGenerationName) {
  struct Case {
    QString programFolder, source, target;
  };
  const Case cases[] = {
      {"/opt/Quillora 4", "/opt/Quillora 3/quill2.asf", "/opt/Quillora 4/quill4.asf"},
      {"/opt/QUILLORA 4", "/opt/Quillora 3/quill2.asf", "/opt/QUILLORA 4/quill4.asf"},
      {"/home/anna/quillora 4/tools", "/home/anna/Quillora 3/tools/quill2.asf",
       "/home/anna/quillora 4/tools/quill4.asf"},
      {"/srv/Quillora 4/Quillora 4", "/srv/Quillora 3/Quillora 4/quill2.asf", "/srv/Quillora 4/Quillora 4/quill4.asf"},
      {"/opt/quillora", "/opt/quillora/quill2.asf", "/opt/quillora/quill4.asf"},
      {"/", "/quill2.asf", "/quill4.asf"},
  };
  for (const Case& c : cases) {
    const TMigrationPaths paths = MigrationPaths(c.programFolder);
    EXPECT_EQ(paths.source, c.source) << c.programFolder.toStdString();
    EXPECT_EQ(paths.target, c.target) << c.programFolder.toStdString();
  }
}

class SettingsMigration : public MigrateFixture {};

TEST_F(SettingsMigration, CopiesByteForByte) {
  // Mixed text and binary, empty, and a 300,000-byte pattern.
  const QByteArray contents[] = {kOldSettings, QByteArray(), Pattern(300'000)};
  for (const QByteArray& content : contents) {
    SCOPED_TRACE(content.size());
    // The target is removed each round because a second run with the target present copies
    // nothing.
    QFile::remove(Target());
    Write(Source(), content);

    // The program folder also serves as the log folder here, so log.txt lands next to the target.
    EXPECT_EQ(RunTransora(NewFolder(), NewFolder()).outcome, TMigrationOutcome::Copied);
    EXPECT_TRUE(QFileInfo(Target()).isFile());
    EXPECT_EQ(Read(Target()), content);
    EXPECT_EQ(Read(Source()), content) << "the old file stays as it was";
    EXPECT_EQ(Entries(NewFolder()), (QStringList{"log.txt", "quill4.asf"})) << "no temporary file is left";
  }
}

TEST_F(SettingsMigration, CopiesOnlyOnce) {
  Write(Source(), kOldSettings);
  EXPECT_EQ(RunTransora(NewFolder(), NewFolder()).outcome, TMigrationOutcome::Copied);
  // The source changes after the first copy; the existing target must keep the first contents.
  Write(Source(), "changed later");

  EXPECT_EQ(RunTransora(NewFolder(), NewFolder()).outcome, TMigrationOutcome::NothingToCopy);
  EXPECT_EQ(Read(Target()), kOldSettings);
}

TEST_F(SettingsMigration, NeverOverwritesAnOlderTarget) {
  Write(Source(), kOldSettings);
  Write(Target(), "the user's own settings");
  QFile target(Target());
  ASSERT_TRUE(target.open(QIODevice::ReadWrite));
  // The target is dated long before the source, so only its existence, not an age comparison, can
  // keep it from being replaced.
  ASSERT_TRUE(target.setFileTime(QDateTime(QDate(2001, 1, 1), QTime(12, 0)), QFileDevice::FileModificationTime));
  target.close();

  EXPECT_EQ(RunTransora(NewFolder(), NewFolder()).outcome, TMigrationOutcome::NothingToCopy);
  EXPECT_EQ(Read(Target()), "the user's own settings");
}

TEST_F(SettingsMigration, NoSourceFileCopiesNothing) {
  // A folder under the file's name is no settings file either.
  for (const bool folderInstead : {false, true}) {
    SCOPED_TRACE(folderInstead);
    if (folderInstead) {
      // In the second round a folder stands under the source's name.
      ASSERT_TRUE(QDir().mkpath(Source()));
    }

    const TMigrationResult result = RunTransora(NewFolder(), NewFolder());
    EXPECT_EQ(result.outcome, TMigrationOutcome::NothingToCopy);
    EXPECT_TRUE(result.message.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Target()));
    // The log is written even when nothing was copied.
    EXPECT_TRUE(QFileInfo(LogFile()).isFile());
  }
}

TEST_F(SettingsMigration, LogIsAppendedToOnEveryRun) {
  const QByteArray earlier = "a line of another program\r\n";
  Write(LogFile(), earlier);

  RunTransora(NewFolder(), NewFolder());
  const QByteArray afterFirst = Read(LogFile());
  EXPECT_TRUE(afterFirst.startsWith(earlier));
  // Each log line carries a "| " separator and ends in CR LF.
  EXPECT_TRUE(afterFirst.contains("| start\r\n"));
  EXPECT_TRUE(afterFirst.contains(("| nothing to copy (" + Source() + " not found)\r\n").toUtf8()));

  Write(Source(), kOldSettings);
  RunTransora(NewFolder(), NewFolder());
  const QByteArray afterSecond = Read(LogFile());
  // The second run appends after all earlier content instead of rewriting the file.
  EXPECT_TRUE(afterSecond.startsWith(afterFirst));
  EXPECT_TRUE(afterSecond.mid(afterFirst.size()).contains(("| copied " + Source() + " to " + Target()).toUtf8()));
}

TEST_F(SettingsMigration, FailedCopyLeavesNoTargetAndIsLogged) {
  // A file stands where the program folder should be, so nothing can be created in it.
  ASSERT_TRUE(QDir(NewFolder()).removeRecursively());
  Write(NewFolder(), "not a folder");
  Write(Source(), kOldSettings);
  const QString logFolder = Path("log");
  ASSERT_TRUE(QDir().mkpath(logFolder));

  // The log goes to a separate folder that still works, so the failure can be recorded.
  const TMigrationResult result = RunTransora(NewFolder(), logFolder);
  EXPECT_EQ(result.outcome, TMigrationOutcome::Failed);
  const QString head = "Copy (" + Source() + " to " + Target() + ") failed:\n";
  EXPECT_TRUE(result.message.startsWith(head)) << result.message.toStdString();
  EXPECT_GT(result.message.size(), head.size()) << "the reason follows";
  // The file standing in the folder's place is left untouched.
  EXPECT_EQ(Read(NewFolder()), "not a folder");
  EXPECT_TRUE(Read(logFolder + "/log.txt").contains(("| Error: " + result.message + "\r\n").toUtf8()));
}

TEST_F(SettingsMigration, ReadErrorAfterTheTargetWasOpenedLeavesNothingBehind) {
  // /proc/self/mem opens like a regular file, but reading it from the start fails.
  const QString source = "/proc/self/mem";
  // CopySettingsFile is called directly with a source that opens and then fails to read, so the
  // failure comes after the target was opened.
  const QString message = CopySettingsFile(source, Target());
  EXPECT_TRUE(message.startsWith("Copy (" + source + " to " + Target() + ") failed:\n")) << message.toStdString();
  EXPECT_EQ(Entries(NewFolder()), QStringList()) << "neither the target nor a temporary file";
}

}  // namespace
