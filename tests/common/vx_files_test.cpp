/*
 * Tests the file helpers of vx_files: how drives are classified from file system, mount root,
 * device and removable flag, how stored paths split into root, folder and name, and the copy,
 * compare, remove, list and attribute helpers against real files. FilesTest builds its files with
 * Make, Path and Content in the temporary folder of TempFolderTest, and Relative turns absolute
 * results back into names under that folder so expectations stay short. Table tests stream the
 * failing input with each expectation.
 */
#include "common/vx_files.h"
#include "common/vx_utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "temp_folder_test_base.h"

using namespace vx_files;

namespace {

class FilesTest : public TempFolderTest {
 protected:
  // The input order is kept, so tests also check the order in which the helpers return paths.
  QStringList Relative(const QStringList& paths) const {
    QStringList names;
    for (const QString& path : paths) names << QDir(dir.path()).relativeFilePath(path);
    return names;
  }
};

TEST(DriveTypes, MappedFromWhatTheSystemReports) {
  struct Case {
    const char* fileSystem;
    const char* root;
    const char* device;
    bool removable;
    int expected;
  };
  // The device can outweigh the file system: vfat on the optical device /dev/sr1 is a CD-ROM, but
  // vfat on /dev/sdb1 is removable; ext4 counts as removable only with the removable flag, and an
  // empty file system with no device is unknown.
  const Case cases[] = {
      {"iso9660", "/media/anna/PHOTOS_2006", "/dev/sr0", false, DriveCdRom},
      {"udf", "/mnt/dvd", "/dev/loop3", false, DriveCdRom},
      {"vfat", "/mnt/disc", "/dev/sr1", false, DriveCdRom},
      {"tmpfs", "/tmp", "tmpfs", false, DriveRamDisk},
      {"ramfs", "/mnt/ram", "none", false, DriveRamDisk},
      {"nfs4", "/net/archive", "nas:/photos", false, DriveNetwork},
      {"cifs", "/mnt/share", "//nas/photos", false, DriveNetwork},
      {"fuse.sshfs", "/home/anna/remote", "anna@nas:", false, DriveNetwork},
      {"vfat", "/media/anna/CARD", "/dev/sdb1", false, DriveRemovable},
      {"exfat", "/run/media/anna/CARD", "/dev/sdc1", false, DriveRemovable},
      {"ext4", "/srv/backup", "/dev/sdd1", true, DriveRemovable},
      {"ext4", "/", "/dev/nvme0n1p2", false, DriveFixed},
      {"btrfs", "/home", "/dev/sda3", false, DriveFixed},
      {"", "/somewhere", "", false, DriveUnknown},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DriveTypeFor(c.fileSystem, c.root, c.device, c.removable), c.expected)
        << c.fileSystem << " at " << c.root;
}

TEST(DriveTypes, Names) {
  // Indexed by type number 0 to 6; any number outside that range gives the name of type 0.
  const char* const names[] = {"Unknown Drive Type", "Drive Does Not Exist", "Removable Drive", "Fixed Drive",
                               "Network Drive",      "CD-ROM Drive",         "RAM Disk Drive"};
  for (int type = 0; type <= 6; ++type) EXPECT_EQ(DriveTypeName(type), names[type]) << type;
  EXPECT_EQ(DriveTypeName(7), "Unknown Drive Type");
  EXPECT_EQ(DriveTypeName(-1), "Unknown Drive Type");
}

TEST(DriveTypes, WindowsDriveIsNotPresentButTheRootVolumeIs) {
  // A drive-letter path names no volume on this platform, while the root volume exists.
  EXPECT_EQ(DriveType("E:\\foto\\x.jpg"), DriveDoesNotExist);
  EXPECT_FALSE(DrivePresent("E:\\foto\\x.jpg"));
  EXPECT_TRUE(DrivePresent("/"));
  EXPECT_NE(DriveType("/"), DriveDoesNotExist);
}

TEST(StoredPaths, SplitIntoVolumeFolderAndName) {
  struct Case {
    const char* path;
    const char* root;
    const char* folder;
    const char* name;
  };
  // Backslashes become forward slashes, and a trailing separator leaves the name empty. A listed
  // root matches only whole folders, so "/mnt/database" is not under "/mnt/data". In these cases a
  // folder one level under /mnt or /media, or two under /run/media, is a root even when not
  // listed, and anything else falls back to "/".
  const Case cases[] = {
      {"D:\\foto\\2006\\x.jpg", "D:", "foto/2006", "x.jpg"},
      {"d:\\x.jpg", "d:", "", "x.jpg"},
      {"E:/foto/x.jpg", "E:", "foto", "x.jpg"},
      {"D:\\foto\\", "D:", "foto", ""},
      {"\\\\nas\\photos\\2006\\x.jpg", "//nas/photos", "2006", "x.jpg"},
      {"/media/anna/FOTO/foto/2006/x.jpg", "/media/anna/FOTO", "foto/2006", "x.jpg"},  // mounted
      {"/mnt/data/x.jpg", "/mnt/data", "", "x.jpg"},
      {"/mnt/database/x.jpg", "/mnt/database", "", "x.jpg"},     // not inside /mnt/data
      {"/media/usb/foto/x.jpg", "/media/usb", "foto", "x.jpg"},  // not mounted now
      {"/run/media/bob/CARD/DCIM/x.jpg", "/run/media/bob/CARD", "DCIM", "x.jpg"},
      {"/home/anna/foto/x.jpg", "/", "home/anna/foto", "x.jpg"},
  };
  // The roots known now; "/" takes every path no other root matches.
  const QStringList roots = {"/", "/media/anna/FOTO", "/mnt/data"};
  for (const Case& c : cases) {
    const TStoredPath split = SplitStoredPath(c.path, roots);
    EXPECT_EQ(split.root, c.root) << c.path;
    EXPECT_EQ(split.folder, c.folder) << c.path;
    EXPECT_EQ(split.name, c.name) << c.path;
  }
}

TEST(Volumes, DriveByLabelIgnoresCaseAndBlanks) {
  const QList<TVolume> volumes = {
      {"/", "", "ext4", "/dev/sda1", 0},
      {"/media/anna/FOTO_07", "FOTO_07", "vfat", "/dev/sdb1", 0},
      {"/media/anna/FOTO_07B", "foto_07", "vfat", "/dev/sdc1", 0},
  };
  // Blanks around the label are ignored and case does not matter; of the two volumes that match,
  // the first listed wins.
  EXPECT_EQ(DriveByLabel(" foto_07 ", volumes), "/media/anna/FOTO_07");
  EXPECT_EQ(DriveByLabel("FOTO_08", volumes), "");
  EXPECT_EQ(DriveByLabel("  ", volumes), "") << "a blank label matches no unlabelled volume";
}

TEST_F(FilesTest, CopyFileContentsReplacesTheTarget) {
  const QString source = Make("a.jpg", "new bytes");
  const QString target = Make("b.jpg", "old bytes that are longer");
  // The old target is longer, so equal content shows the target was truncated and not overwritten
  // in place.
  EXPECT_TRUE(CopyFileContents(source, target));
  EXPECT_EQ(Content(target), "new bytes");
}

TEST_F(FilesTest, CopyFileContentsToItselfIsSuccess) {
  const QString source = Make("a.jpg", "bytes");
  // The same file spelled through "./sub/../", so the copy must recognise the target as its own
  // source.
  EXPECT_TRUE(CopyFileContents(source, Path("./sub/../a.jpg")));
  EXPECT_EQ(Content(source), "bytes") << "truncating the target must not empty the source";
}

TEST_F(FilesTest, SamePathIsTheFileNotTheSpelling) {
  const QString photo = Make("Photos/IMG_1.jpg");
  // Needs a case-sensitive file system to hold both names.
  const QString other = Make("Photos/img_1.jpg");  // another file on a case-sensitive disk
  ASSERT_TRUE(QFile::link(photo, Path("link.jpg")));
  struct Case {
    QString a, b;
    bool same;
    bool stored;  // by the stored names alone
  };
  // SamePath compares the files on disk, so a symbolic link matches its target and two names
  // differing only in case are different files when both exist; SameStoredPath compares only
  // normalised names, ignoring case, so it misses the link. Where b does not exist, SamePath
  // agrees here with the stored-name result.
  const Case cases[] = {
      {photo, Path("Photos/./sub/../IMG_1.jpg"), true, true},
      {photo, Path("link.jpg"), true, false},
      {photo, other, false, true},
      {photo, Path("PHOTOS/IMG_1.JPG"), true, true},  // as an archive written elsewhere stores it
      {photo, Path("Photos/IMG_2.jpg"), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.a + " ~ " + c.b).toStdString());
    EXPECT_EQ(SamePath(c.a, c.b), c.same);
    // SamePath must give the same answer either way round.
    EXPECT_EQ(SamePath(c.b, c.a), c.same);
    EXPECT_EQ(SameStoredPath(c.a, c.b), c.stored);
  }
}

TEST_F(FilesTest, ACopyToANameDifferingOnlyInCaseIsMade) {
  const QString source = Make("a.jpg", "bytes");
  const QString quick = Path("A.jpg"), contents = Path("A.JPG");
  // With true as third argument the quick copy refuses an existing target; "A.jpg" is another file
  // than "a.jpg" here, so the copy goes ahead.
  EXPECT_TRUE(CopyFileQuickly(source, quick, true));
  EXPECT_TRUE(CopyFileContents(source, contents));
  EXPECT_EQ(Content(quick), "bytes");
  EXPECT_EQ(Content(contents), "bytes");
}

TEST_F(FilesTest, CopyFileContentsFailureMessage) {
  const QString existing = Make("a.jpg");
  struct Case {
    QString source, target;
  };
  const Case cases[] = {
      {Path("missing.jpg"), Path("b.jpg")},
      {existing, Path("no/such/folder/b.jpg")},
  };
  for (const Case& c : cases) {
    QString shown;
    // The callback gets exactly the message the result carries.
    const TCopyResult result = CopyFileContents(c.source, c.target, [&](const QString& m) { shown = m; });
    EXPECT_FALSE(result.ok);
    const QString head = "Copy (" + c.source + " to " + c.target + ") failed:\n";
    EXPECT_TRUE(result.message.startsWith(head)) << result.message.toStdString();
    EXPECT_GT(result.message.size(), head.size()) << "the reason follows";
    EXPECT_EQ(shown, result.message);
    // A failed copy leaves no target file behind.
    EXPECT_FALSE(QFile::exists(c.target));
  }
}

TEST_F(FilesTest, CopyFileQuickly) {
  const QString source = Make("a.jpg", "new");
  const QString target = Make("b.jpg", "old");
  // A blank source or a copy onto itself counts as success without copying.
  EXPECT_TRUE(CopyFileQuickly("  ", target, true)) << "blank source";
  EXPECT_TRUE(CopyFileQuickly(source, source, true)) << "same path";
  // True as third argument refuses an existing target and leaves it untouched; false overwrites
  // it.
  EXPECT_FALSE(CopyFileQuickly(source, target, true));
  EXPECT_EQ(Content(target), "old");
  EXPECT_TRUE(CopyFileQuickly(source, target, false));
  EXPECT_EQ(Content(target), "new");
}

TEST_F(FilesTest, RemoveFileMissingIsSuccess) {
  // A file that is already missing counts as removed.
  EXPECT_TRUE(RemoveFile(Path("missing.jpg")));
  const QString file = Make("a.jpg");
  EXPECT_TRUE(RemoveFile(file));
  EXPECT_FALSE(QFile::exists(file));
}

TEST_F(FilesTest, DeleteFolderTakesEverything) {
  Make("tree/a.jpg");
  Make("tree/sub/b.jpg");
  EXPECT_TRUE(DeleteFolder(Path("tree")));
  EXPECT_FALSE(QFileInfo::exists(Path("tree")));
  // Deleting a folder that is already gone also reports success.
  EXPECT_TRUE(DeleteFolder(Path("tree")));
}

TEST_F(FilesTest, FilesNewerThan) {
  const QDateTime base(QDate(2006, 5, 1), QTime(12, 0));
  struct File {
    const char* name;
    int ageDays;
  };
  for (const File& f : {File{"old.jpg", -10}, File{"same.jpg", 0}, File{"new.jpg", 3}, File{"new.txt", 3}}) {
    QFile file(Make(f.name));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Modification times are set around base: ten days before, equal, three days after.
    ASSERT_TRUE(file.setFileTime(base.addDays(f.ageDays), QFileDevice::FileModificationTime));
  }
  // Only files strictly newer than base and matching the pattern count, so same.jpg and new.txt
  // are left out; an invalid QDateTime sets no limit and gives all three .jpg files, ordered by
  // name.
  EXPECT_EQ(Relative(FilesNewerThan(Path("*.jpg"), base)), QStringList{"new.jpg"});
  EXPECT_EQ(Relative(FilesNewerThan(Path("*.jpg"), QDateTime())), (QStringList{"new.jpg", "old.jpg", "same.jpg"}));
}

TEST_F(FilesTest, FindFilesByExtension) {
  Make("card/IMG_1.JPG");
  Make("card/notes.txt");
  Make("card/DCIM/IMG_2.jpg");
  Make("card/DCIM/100/IMG_3.Jpg");
  Make("card/DCIM/100/IMG_3.CR2");
  Make("card/empty/.keep");
  struct Case {
    bool recursive;
    QStringList extensions;
    QStringList expected;
    int folders;
  };
  // Extensions match with or without a dot and in any case, and an empty list takes every file.
  // Folder counts include the start folder: card, DCIM, DCIM/100 and empty make 4, non-recursive
  // only card. Files of a folder come before those of its subfolders, sorted within the folder, so
  // IMG_3.CR2 precedes IMG_3.Jpg.
  const Case cases[] = {
      {true, {".jpg"}, {"card/IMG_1.JPG", "card/DCIM/IMG_2.jpg", "card/DCIM/100/IMG_3.Jpg"}, 4},
      {true,
       {"JPG", "cr2"},
       {"card/IMG_1.JPG", "card/DCIM/IMG_2.jpg", "card/DCIM/100/IMG_3.CR2", "card/DCIM/100/IMG_3.Jpg"},
       4},
      {false, {".jpg"}, {"card/IMG_1.JPG"}, 1},
      {false, {}, {"card/IMG_1.JPG", "card/notes.txt"}, 1},
  };
  for (const Case& c : cases) {
    QStringList files;
    int folders = 0;
    QStringList reported;
    FindFiles(Path("card"), c.recursive, files, folders, c.extensions,
              [&](const QString& folder, int) { reported << folder; });
    EXPECT_EQ(Relative(files), c.expected) << c.extensions.join(',').toStdString();
    EXPECT_EQ(folders, c.folders);
    EXPECT_EQ(reported.size(), c.folders);
  }
  // Every folder below the start at any depth, without the start itself.
  EXPECT_EQ(Relative(ListFolders(Path("card"))), (QStringList{"card/DCIM", "card/DCIM/100", "card/empty"}));
}

TEST_F(FilesTest, FileDateAndSize) {
  const TFileDateSize missing = FileDateAndSize(Path("missing.jpg"));
  // A missing file gives NoDateTime and size 0 rather than an error.
  EXPECT_EQ(missing.modified, vx_utils::NoDateTime());
  EXPECT_EQ(missing.size, 0);
  const TFileDateSize present = FileDateAndSize(Make("a.jpg", "12345"));
  EXPECT_EQ(present.size, 5);
  EXPECT_TRUE(present.modified.isValid());
}

TEST_F(FilesTest, ReadOnlyFlag) {
  const QString file = Make("a.jpg");
  EXPECT_FALSE(IsReadOnly(file));
  EXPECT_TRUE(SetReadOnly(file, true));
  EXPECT_TRUE(IsReadOnly(file));
  EXPECT_TRUE(SetReadOnly(file, false));
  EXPECT_FALSE(IsReadOnly(file));
  // On a missing file setting fails and reading reports not read-only.
  EXPECT_FALSE(SetReadOnly(Path("missing.jpg"), true));
  EXPECT_FALSE(IsReadOnly(Path("missing.jpg")));
}

TEST(PathText, UrlPathAndExtension) {
  EXPECT_EQ(ToUrlPath("foto\\2006\\x.jpg"), "foto/2006/x.jpg");
  struct Case {
    const char* path;
    const char* expected;
  };
  // Only the last extension goes; a dot in a folder name is not an extension with either
  // separator, and a name without a dot stays as it is.
  const Case cases[] = {
      {"/a/b.jpg", "/a/b"}, {"/a/b.tar.gz", "/a/b.tar"}, {"/a.b/c", "/a.b/c"}, {"C:\\a.b\\c", "C:\\a.b\\c"}, {"x", "x"},
  };
  for (const Case& c : cases) EXPECT_EQ(WithoutExtension(c.path), c.expected) << c.path;
}

TEST(PhotoSharing, Addresses) {
  // The user name is lower-cased, the address ends in a slash, and a third argument replaces the
  // default base.
  EXPECT_EQ(FlickrSetAddress("AnnaB", "72157600"), "https://www.flickr.com/photos/annab/sets/72157600/");
  EXPECT_EQ(FlickrPhotoAddress("AnnaB", "5011"), "https://www.flickr.com/photos/annab/5011/");
  EXPECT_EQ(FlickrSetAddress("anna", "1", "http://flickr.test/"), "http://flickr.test/photos/anna/sets/1/");
}

}  // namespace
