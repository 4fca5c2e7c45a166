// One file on disk: how its path is taken apart, how the graphics format registry classifies it,
// and the copy that either completes or leaves the target name alone.

#include "intake/file_info.h"

#include "temp_folder_test_base.h"

#include "qt_printers.h"

#include <sys/stat.h>

#include <QDir>

namespace {

using TKind = TFileInfo::TKind;

// Builds on TempFolderTest, whose temporary folder `dir` holds every file these tests make; the
// helpers below add only a way to set a file's date and to list the folder.
class FileInfoTest : public TempFolderTest {
 protected:
  // The time is set through an open handle because QFile::setFileTime works only on an opened
  // file. ASSERT_TRUE is usable here because the function returns void.
  static void SetModified(const QString& path, const QDateTime& time) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
  }
  // Lists every entry directly in the test folder, hidden ones included, sorted by name. A
  // temporary file left behind by a failed or finished copy would therefore show up in the
  // comparison.
  QStringList Entries() const {
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  }
};

// A kind depends only on the last extension, in any letter case, except that an existing directory
// is reported as Directory even when its name ends in an image extension.
TEST_F(FileInfoTest, KindComesFromTheRegistryAndADirectoryWinsOverItsExtension) {
  // Only this entry exists on disk; every other case names a file that was never created.
  QDir().mkpath(Path("holiday.jpg"));  // a folder whose name looks like an image
  const struct {
    QString Name;
    TKind Kind;
    const char* KindName;
  } cases[] = {
      {"IMG_1.jpg", TKind::Image, "Image file"},         {"IMG_1.JPG", TKind::Image, "Image file"},
      {"scan.Tiff", TKind::Image, "Image file"},         {"edit.psd", TKind::Image, "Image file"},
      {"IMG_1.CR2", TKind::Raw, "Camera RAW file"},      {"crw_1.crw", TKind::Raw, "Camera RAW file"},
      {"MVI_1.THM", TKind::Thumbnail, "Thumbnail file"}, {"MVI_1.mov", TKind::Movie, "Movie file"},
      {"clip.MP4", TKind::Movie, "Movie file"},          {"notes.txt", TKind::Unknown, "Not a graphics file"},
      {"README", TKind::Unknown, "Not a graphics file"}, {"holiday.jpg", TKind::Directory, "Directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name.toStdString());
    const TFileInfo info(Path(c.Name));  // missing files are classified by name all the same
    EXPECT_EQ(info.Kind(), c.Kind);
    EXPECT_EQ(info.KindName(), c.KindName);
  }
}

// GroupKey is the directory exactly as given plus the base name in upper case. For example
// "/card/DCIM/img_0012.cr2" gives "/card/DCIM/IMG_0012", the same key as the JPEG above, so the
// two can be grouped. Only the last extension is removed ("IMG_1.final.jpeg" keeps "IMG_1.final").
// A bare name has an empty Directory, so its key is just the upper-cased base name.
TEST_F(FileInfoTest, PathIsTakenApartIntoFolderBaseNameAndGroupKey) {
  const struct {
    QString Path;
    QString Directory;
    QString BaseName;
    QString GroupKey;
  } cases[] = {
      {"/card/DCIM/IMG_0012.JPG", "/card/DCIM/", "IMG_0012", "/card/DCIM/IMG_0012"},
      {"/card/DCIM/img_0012.cr2", "/card/DCIM/", "img_0012", "/card/DCIM/IMG_0012"},
      // The folder keeps its letter case: on this file system Trip and trip are two folders.
      {"/photos/Trip/a.jpg", "/photos/Trip/", "a", "/photos/Trip/A"},
      {"/photos/trip/a.jpg", "/photos/trip/", "a", "/photos/trip/A"},
      {"/a/b.c/IMG_1.final.jpeg", "/a/b.c/", "IMG_1.final", "/a/b.c/IMG_1.FINAL"},
      {"/a/b.c/README", "/a/b.c/", "README", "/a/b.c/README"},
      {"x.jpg", "", "x", "X"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Path.toStdString());
    const TFileInfo info(c.Path);
    EXPECT_EQ(info.SourceFileName(), c.Path);
    EXPECT_EQ(info.Directory(), c.Directory);
    EXPECT_EQ(info.BaseName(), c.BaseName);
    EXPECT_EQ(info.GroupKey(), c.GroupKey);
  }
}

// Size and date are read from the file when it exists. A missing file reports size 0 and the fixed
// date 1900-01-01 00:00, but it still gets its kind from the name.
TEST_F(FileInfoTest, SizeAndDateComeFromTheFileAndAMissingFileHasNone) {
  const QString path = Make("IMG_1.jpg", QByteArray(1234, 'j'));
  const QDateTime written(QDate(2021, 6, 5), QTime(7, 8, 9));
  SetModified(path, written);
  const TFileInfo present(path);
  EXPECT_EQ(present.Size(), 1234);
  EXPECT_EQ(present.FileDateTime(), written);
  EXPECT_EQ(present.FileDate(), QDate(2021, 6, 5));

  const TFileInfo missing(Path("gone.CR2"));
  EXPECT_EQ(missing.Size(), 0);
  EXPECT_EQ(missing.FileDateTime(), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
  EXPECT_EQ(missing.Kind(), TKind::Raw);
}

// Resizable is true for registered still images other than PSD in any letter case. RAW, movie,
// thumbnail, unknown and extensionless names are all false.
TEST_F(FileInfoTest, OnlyRegisteredStillImagesOtherThanPhotoshopAreResizable) {
  const struct {
    const char* Name;
    bool Resizable;
  } cases[] = {
      {"a.jpg", true},  {"a.JPEG", true}, {"a.png", true},  {"a.tif", true},  {"a.PSD", false},
      {"a.cr2", false}, {"a.mov", false}, {"a.thm", false}, {"a.txt", false}, {"a", false},
  };
  for (const auto& c : cases) EXPECT_EQ(TFileInfo(Path(c.Name)).Resizable(), c.Resizable) << c.Name;
}

// The file is 3 << 20 = 3,145,728 bytes. Each byte is the low eight bits of i * 7, so a chunk
// written twice, skipped or at the wrong offset changes the content compared below.
TEST_F(FileInfoTest, CopyWritesTheWholeFileWithItsDateAndCreatesTheFolder) {
  QByteArray bytes(3 << 20, '\0');  // several chunks
  for (int i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  const QString source = Make("in/big.jpg", bytes);
  const QDateTime written(QDate(2019, 1, 2), QTime(3, 4, 5));
  SetModified(source, written);

  // The message starts non-empty so that the check below proves a successful copy clears it.
  QString message = "stale";
  ASSERT_TRUE(CopyCompleteFile(source, Path("out/deeper/big.jpg"), false, &message));
  EXPECT_TRUE(message.isEmpty());
  EXPECT_EQ(Content(Path("out/deeper/big.jpg")), bytes);
  EXPECT_EQ(QFileInfo(Path("out/deeper/big.jpg")).lastModified(), written);
  // Hidden files are listed too, so this also proves that no temporary file is left next to the
  // target.
  EXPECT_EQ(QDir(Path("out/deeper")).entryList(QDir::Files | QDir::Hidden), QStringList{"big.jpg"});
  // An ordinary file, not the private one a temporary file starts as.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // POSIX has no call that only reads the umask, so it is set to 0 and immediately put back. The
  // group-read bit is expected exactly when the umask does not clear it: with umask 022 it is
  // present, with 077 it is absent.
  EXPECT_EQ(QFileInfo(Path("out/deeper/big.jpg")).permissions() & QFileDevice::ReadGroup,
            (mask & 040) ? QFileDevice::Permissions() : QFileDevice::ReadGroup);
  EXPECT_EQ(QFileInfo(Path("out/deeper/big.jpg")).permissions(), NewFilePermissions());
}

// Without overwrite the copy fails, the old content stays and the message names the target and
// says it "exists". With overwrite the same copy replaces the content.
TEST_F(FileInfoTest, AnExistingTargetIsKeptUnlessOverwriteIsAsked) {
  const QString source = Make("new.jpg", "new");
  const QString target = Make("old.jpg", "old");
  QString message;
  EXPECT_FALSE(CopyCompleteFile(source, target, false, &message));
  EXPECT_EQ(Content(target), "old");
  EXPECT_TRUE(message.contains(target) && message.contains("exists")) << message.toStdString();

  EXPECT_TRUE(CopyCompleteFile(source, target, true, &message));
  EXPECT_EQ(Content(target), "new");
  EXPECT_EQ(Entries(), QStringList({"new.jpg", "old.jpg"}));  // no temporary files left
}

// Both overwrite settings must fail before anything is written, with a message naming the source
// and saying it is "missing".
TEST_F(FileInfoTest, AMissingSourceFailsWithAMessageAndWritesNothing) {
  for (const bool overwrite : {false, true}) {
    QString message;
    EXPECT_FALSE(CopyCompleteFile(Path("gone.jpg"), Path("out/gone.jpg"), overwrite, &message));
    EXPECT_TRUE(message.contains(Path("gone.jpg")) && message.contains("missing")) << message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path("out/gone.jpg")));
  }
  // This passes whether or not the "out" folder was created, since listing a folder that does not
  // exist yields an empty list.
  EXPECT_TRUE(QDir(Path("out")).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

}  // namespace
