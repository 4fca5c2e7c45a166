// Folders opened from the main window and dropped files: real folders and files.
#include "app/dropped_files.h"
#include "app/folder_opener.h"
#include "catalogue/foto_ids_mime.h"

#include <QMimeData>
#include <QUrl>

#include <memory>

#include <gtest/gtest.h>

#include "qt_printers.h"
#include "temp_folder_test_base.h"

namespace {

// Adds nothing to TempFolderTest; Path, Make and dir below come from that base.
class FolderOpenerTest : public TempFolderTest {};

// One answer to the missing-folder question: what the ask callback returns, whether the folder
// must exist afterwards, and which path Resolve must hand back.
struct FolderCase {
  const char* name;
  TFolderAnswer answer;
  bool created;
  const char* result;  // "folder", "fallback" or "" for nothing
};

class MissingFolder : public FolderOpenerTest, public ::testing::WithParamInterface<FolderCase> {};

// The folder two levels below the temporary folder does not exist, so Resolve must ask; the
// callback records every question and gives the case's answer.
TEST_P(MissingFolder, AnswerDecidesWhatOpens) {
  const QString folder = Path("albums/Summer/Walks");
  QStringList asked;
  const QString result = TFolderOpener::Resolve(
      folder,
      [&](const QString& q) {
        asked << q;
        return GetParam().answer;
      },
      Path("program"));
  EXPECT_EQ(asked, QStringList{"Directory [" + folder + "] not found. \nCreate directory now?"});
  EXPECT_EQ(QFileInfo(folder).isDir(), GetParam().created);
  // Turns the case's word into a path: for No, Resolve must return its third argument,
  // Path("program"), and for Cancel an empty string.
  const QString expected = QLatin1String(GetParam().result) == QLatin1String("folder")     ? folder
                           : QLatin1String(GetParam().result) == QLatin1String("fallback") ? Path("program")
                                                                                           : QString();
  EXPECT_EQ(result, expected);
}

// Each case's name becomes the test's suffix, as in
// Answers/MissingFolder.AnswerDecidesWhatOpens/cancel_nothing, so names must stay valid
// identifiers.
INSTANTIATE_TEST_SUITE_P(Answers, MissingFolder,
                         ::testing::Values(FolderCase{"yes_creates", TFolderAnswer::Yes, true, "folder"},
                                           FolderCase{"no_program_folder", TFolderAnswer::No, false, "fallback"},
                                           FolderCase{"cancel_nothing", TFolderAnswer::Cancel, false, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FolderOpenerTest, ExistingOrBlankFolderAsksNothing) {
  int asked = 0;
  auto ask = [&](const QString&) {
    ++asked;
    return TFolderAnswer::Yes;
  };
  EXPECT_EQ(TFolderOpener::Resolve(dir.path(), ask, "x"), dir.path());
  // Whitespace only counts as blank: it gives an empty path without a question, and the fallback
  // "x" is not returned.
  EXPECT_EQ(TFolderOpener::Resolve("  ", ask, "x"), QString());
  EXPECT_EQ(asked, 0);
}

TEST_F(FolderOpenerTest, DroppedTextFileIsLeftOutOfTheImport) {
  const QString text = Make("notes.txt");
  const QString jpeg = Make("IMG_0001.JPG");
  const QString folder = Path("card");
  QDir().mkpath(folder);
  // Four paths in one drop: a non-image file and a path that does not exist both land in Skipped,
  // in the order given.
  const TDroppedFiles dropped = TDroppedFiles::Sort({text, folder, jpeg, Path("gone.jpg")});
  EXPECT_EQ(dropped.Folders, QStringList{folder});
  EXPECT_EQ(dropped.Files, QStringList{jpeg});
  EXPECT_EQ(dropped.Skipped, (QStringList{text, Path("gone.jpg")}));
}

// Thumbnails dragged within the program also offer files to other programs; dropped on the main
// window they are no files to import.
TEST_F(FolderOpenerTest, TheProgramsOwnThumbnailsAreNoDroppedFiles) {
  const QString jpeg = Make("IMG_0001.JPG");
  QMimeData files;
  files.setUrls({QUrl::fromLocalFile(jpeg), QUrl("https://example.org/x.jpg")});
  EXPECT_EQ(TDroppedFiles::LocalPaths(&files), QStringList{jpeg});
  // Thumbnail data made by TFotoIdsMime for photo ids 7 and 9, then given a local file URL;
  // LocalPaths must still answer nothing for it.
  std::unique_ptr<QMimeData> thumbnails(TFotoIdsMime::Create({7, 9}));
  thumbnails->setUrls({QUrl::fromLocalFile(jpeg)});
  EXPECT_TRUE(TDroppedFiles::LocalPaths(thumbnails.get()).isEmpty());
}

}  // namespace
