/*
 * Tests the edit-copy helpers. EditCopyPath picks the first unused "copy(n)" name in a folder.
 * EditCopyFolder chooses the folder for that copy, asking the user only as a last resort.
 * MakeEditCopy copies the bytes and reports any failure in a message. OpenInEditor starts an
 * external program with the file as a single argument. Each test works inside the temporary folder
 * that TempFolderTest provides, reached through its Path and Make helpers.
 */
#include "catalogue/edit_copy.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include "temp_folder_test_base.h"

#include "qt_printers.h"

namespace {

class EditCopy : public TempFolderTest {};

// The counter is the lowest n with no file of exactly that name. A gap before a taken number is
// reused, and a file with another extension or another frame number does not count. For example,
// with only copy(2).jpg present the answer is copy(1).jpg.
TEST_F(EditCopy, NameTakesTheFirstFreeCounter) {
  struct Case {
    QStringList existing;
    const char* expected;
  };
  const Case cases[] = {
      {{}, "f2009_012_007 copy(1).jpg"},
      {{"f2009_012_007 copy(1).jpg"}, "f2009_012_007 copy(2).jpg"},
      {{"f2009_012_007 copy(1).jpg", "f2009_012_007 copy(2).jpg"}, "f2009_012_007 copy(3).jpg"},
      {{"f2009_012_007 copy(2).jpg"}, "f2009_012_007 copy(1).jpg"},
      {{"f2009_012_007 copy(1).tif", "f2009_012_008 copy(1).jpg"}, "f2009_012_007 copy(1).jpg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    const QString folder = Path("foto");
    // Each case starts from an empty folder, so files made by an earlier case cannot occupy a
    // counter.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    for (const QString& name : c.existing) Make("foto/" + name);
    const QString expected = folder + "/" + c.expected;
    EXPECT_EQ(EditCopyPath(folder, "2009", "012", "007", ".jpg"), expected);
    // A trailing separator on the folder must give the same path, without a doubled slash.
    EXPECT_EQ(EditCopyPath(folder + "/", "2009", "012", "007", ".jpg"), expected);
  }
}

// The batch's folder wins when it is set, exists and does not lie on a disc. Otherwise the located
// file's folder is used, unless it is also on a disc. Only then is the user asked, and an empty
// answer gives an empty result.
TEST_F(EditCopy, FolderIsTheBatchsThenTheFilesThenTheUsersChoice) {
  const QString batch = Path("batch");
  const QString located = Make("found/f2009_012_007.jpg");
  const QString cdBatch = Path("cd/batch");
  const QString cdFile = Make("cd/foto/f2009_012_007.jpg");
  QDir().mkpath(batch);
  QDir().mkpath(cdBatch);
  // Stands in for the volume type: everything under "cd" lies on a disc.
  const auto isCd = [this](const QString& path) { return QDir::cleanPath(path).startsWith(Path("cd")); };
  const QString chosen = Path("chosen");

  struct Case {
    const char* why;
    QString batchDirectory;
    QString locatedFile;
    QString answer;  // what the user picks when asked
    QString expected;
    bool asked;
  };
  const Case cases[] = {
      {"batch folder", batch, located, chosen, batch, false},
      {"batch folder with a trailing separator", batch + "/", located, chosen, batch, false},
      {"no batch folder set", "  ", located, chosen, Path("found"), false},
      {"batch folder gone", Path("gone"), located, chosen, Path("found"), false},
      {"batch folder on a disc", cdBatch, located, chosen, Path("found"), false},
      {"both on a disc", cdBatch, cdFile, chosen, chosen, true},
      {"nothing known", {}, {}, chosen, chosen, true},
      {"cancelled", cdBatch, cdFile, {}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Reset for each case, so it records whether this call alone invoked the ask callback.
    bool asked = false;
    const auto ask = [&] {
      asked = true;
      return c.answer;
    };
    EXPECT_EQ(EditCopyFolder(c.batchDirectory, c.locatedFile, ask, isCd), c.expected);
    EXPECT_EQ(asked, c.asked);
  }
}

// A successful copy leaves the error text empty. A failed one fills it with a message naming both
// paths and creates no target file.
TEST_F(EditCopy, CopiesTheBytesOrSaysWhyNot) {
  // The length is passed explicitly because the data holds a zero byte, which would otherwise end
  // the literal early.
  const QByteArray picture("\xFF\xD8 pretend jpeg \x00\x01\xFF\xD9", 20);
  const QString source = Make("f2009_012_007.jpg", picture);
  const QString target = EditCopyPath(dir.path(), "2009", "012", "007", ".jpg");
  QString error;
  ASSERT_TRUE(MakeEditCopy(source, target, &error)) << error.toStdString();
  EXPECT_EQ(Content(target), picture);
  EXPECT_TRUE(error.isEmpty());

  const QString missing = Path("absent.jpg");
  const QString nowhere = Path("copy.jpg");
  EXPECT_FALSE(MakeEditCopy(missing, nowhere, &error));
  EXPECT_TRUE(error.startsWith(QStringLiteral("Copy (%1 to %2) failed:\n").arg(missing, nowhere)))
      << error.toStdString();
  EXPECT_FALSE(QFileInfo::exists(nowhere));
}

// The file name holds a space, quotes, an apostrophe and a dollar sign, so any splitting or
// expansion of the argument would make the editor see another path.
TEST_F(EditCopy, EditorGetsTheFileAsOneArgument) {
  const QString file = Make("my photos/it's \"007\" $HOME.jpg", "picture bytes");
  const QString seen = Path("seen by editor.jpg");
  // The stand-in editor copies its first argument ($1, the file) to $0.
  ASSERT_TRUE(OpenInEditor("/bin/sh", {"-c", "cp -- \"$1\" \"$0\"", seen}, file));
  // The editor runs on its own, so the test polls for the copied bytes for up to 20 seconds
  // instead of expecting them at once.
  QDeadlineTimer deadline(20000);
  while (Content(seen) != "picture bytes" && !deadline.hasExpired()) QThread::msleep(20);
  EXPECT_EQ(Content(seen), "picture bytes");

  // A program that does not exist and a blank program name both make OpenInEditor answer false.
  EXPECT_FALSE(OpenInEditor(Path("no such editor"), {}, file));
  EXPECT_FALSE(OpenInEditor("  ", {}, file));
}

}  // namespace
