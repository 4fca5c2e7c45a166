// Camera downloads: names from the device cannot reach outside the run's private folder, names
// never collide, and afterwards only the files of this run are deleted.

#include "intake/camera_download.h"

#include "temp_folder_test_base.h"

#include <QDir>
#include <QFile>

namespace {

// Path, Make and Content come from TempFolderTest, so the download folders live in the test's
// temporary folder.
class CameraDownloadTest : public TempFolderTest {};

TEST_F(CameraDownloadTest, DeviceNamesBecomePlainFileNames) {
  const struct {
    const char* Device;
    const char* Safe;
  } cases[] = {
      {"IMG_0001.JPG", "IMG_0001.JPG"},
      {"../../etc/passwd", "passwd"},
      {"DCIM\\100CANON\\IMG_0002.CR2", "IMG_0002.CR2"},
      {"/absolute/path/x.jpg", "x.jpg"},
      {".hidden.jpg", "hidden.jpg"},
      {"..", "picture"},
      {"", "picture"},
      {".jpg", "jpg"},
      {"a\tb\nc?.jpg", "a_b_c_.jpg"},
      {"what:is*this.nef", "what_is_this.nef"},
  };
  // Only the last path part survives, whether slashes or backslashes separate the parts. Leading
  // dots go, and a name with nothing left becomes picture. Tabs, newlines, question marks, colons
  // and asterisks become underscores.
  for (const auto& c : cases)
    EXPECT_EQ(TCameraDownload::SafeName(QString::fromUtf8(c.Device)), QString::fromUtf8(c.Safe)) << c.Device;
}

TEST_F(CameraDownloadTest, FilesStayInTheRunsFolderAndOnlyTheyAreDeleted) {
  const QString shared = Path("download");
  // A file in the shared folder with the same name as a later download must survive untouched.
  const QString foreign = Make("download/IMG_0001.JPG", "someone else's");
  TCameraDownload download(shared);
  ASSERT_TRUE(download.IsValid());
  // Each run gets its own subfolder that other users can neither read nor write.
  EXPECT_TRUE(download.Folder().startsWith(shared + QLatin1Char('/')));
  EXPECT_EQ(QFile::permissions(download.Folder()) & (QFile::ReadOther | QFile::WriteOther), 0);

  const QString a = download.Save(QStringLiteral("IMG_0001.JPG"), "one");
  // After ../ is stripped, this name clashes with the first download and becomes IMG_0001 (2).JPG.
  const QString b = download.Save(QStringLiteral("../IMG_0001.JPG"), "two");
  // SaveFile takes a file already on disk, as a camera library leaves one, and stores it under the
  // device's name.
  const QString c = download.SaveFile(QStringLiteral("clip.MOV"), Make("camera-lib/tmp123", "three"));
  EXPECT_EQ(QFileInfo(a).fileName(), QStringLiteral("IMG_0001.JPG"));
  EXPECT_EQ(QFileInfo(b).fileName(), QStringLiteral("IMG_0001 (2).JPG"));
  EXPECT_EQ(QFileInfo(c).fileName(), QStringLiteral("clip.MOV"));
  for (const QString& file : {a, b, c}) EXPECT_EQ(QFileInfo(file).path(), download.Folder());
  EXPECT_EQ(Content(b), QByteArray("two"));

  // A file that appeared in the folder without the run's doing stays.
  const QString stranger = QDir(download.Folder()).filePath(QStringLiteral("stranger.jpg"));
  // Make takes a path relative to the temporary folder, so the run's absolute path is converted
  // first.
  Make(QDir(dir.path()).relativeFilePath(stranger), "not ours");
  EXPECT_TRUE(download.DeleteDownloaded());
  for (const QString& file : {a, b, c}) EXPECT_FALSE(QFileInfo::exists(file));
  EXPECT_TRUE(QFileInfo::exists(stranger));
  EXPECT_EQ(Content(foreign), QByteArray("someone else's"));
}

}  // namespace
