// Import groups and the import file list on real files: which files form one group, what is
// ignored or excluded, the order by capture date, and the copy into F[year]_[batch]_[photo]
// names that never overwrites a file and leaves nothing behind when it fails.

#include "intake/import_file_list.h"

#include "catalogue_support.h"
#include "temp_folder_test_base.h"

#include "catalogue/catalogue.h"
#include "catalogue/film.h"
#include "common/log.h"
#include "imaging/graphics_format.h"
#include "store/persistence.h"

#include <QDir>
#include <QImage>

#include <memory>

namespace {

// Sample JPEGs from real cameras, so their EXIF capture dates are genuine. The trailing slash lets
// file names be appended directly.
const QString kCamera = QStringLiteral(QUILLORA_TESTDATA "/camera-jpeg/");

// The helpers put files under the base fixture's temporary folder, creating any subfolders they
// need.
class ImportFileListTest : public TempFolderTest {
 protected:
  // A copy of a camera JPEG (real EXIF) under another name.
  QString Camera(const QString& file, const QString& relative) {
    // EXPECT_TRUE rather than ASSERT_TRUE, because ASSERT_* can only be used in functions
    // returning void.
    const QString path = Path(relative);
    QDir().mkpath(QFileInfo(path).path());
    EXPECT_TRUE(QFile::copy(kCamera + file, path)) << relative.toStdString();
    return path;
  }
  // A small real image without EXIF; the format follows the extension.
  QString Picture(const QString& relative) {
    // QImage::save picks the format from the suffix. The picture has no EXIF, so its capture date
    // falls back to the file date.
    const QString path = Path(relative);
    QDir().mkpath(QFileInfo(path).path());
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    EXPECT_TRUE(image.save(path)) << relative.toStdString();
    return path;
  }
  static void SetModified(const QString& path, const QDateTime& time) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
  }
  // Every file below folder, hidden ones too, relative to it.
  QStringList FilesIn(const QString& relative) const {
    // Only the folder's own files are listed, not those in subfolders, sorted by name.
    QStringList files;
    const QDir root(Path(relative));
    for (const QFileInfo& f : root.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) files << f.fileName();
    return files;
  }
  static QString Name(const QString& path) { return QFileInfo(path).fileName(); }

  // With year 2024 and batch 1, targets start with "F2024_001_", and the photo number completes
  // the name; photo 5, for example, gives "F2024_001_005". All other options keep their defaults.
  static TImportCopyOptions Options(const QString& target, int photo) {
    TImportCopyOptions options;
    options.TargetDirectory = target;
    options.Year = 2024;
    options.BatchNumber = 1;
    options.PhotoNumber = photo;
    return options;
  }
};

// A group is one folder plus one base name, ignoring letter case. FileCount is not the number of
// source files: a RAW alone and a movie alone each count 2, since each also gets a picture target,
// while JPEG + RAW + thumbnail counts 3.
TEST_F(ImportFileListTest, FilesOfOneBaseNameInOneFolderFormOneGroup) {
  const struct {
    const char* What;
    QStringList Files;
    int Groups;
    int FileCount;
    QStringList Slots;  // image, RAW, thumbnail of the first group
  } cases[] = {
      {"JPEG, RAW and thumbnail", {"x.jpg", "x.cr2", "x.thm"}, 1, 3, {"x.jpg", "x.cr2", "x.thm"}},
      {"letter case of names and extensions",
       {"IMG_1.JPG", "img_1.Cr2", "Img_1.thm"},
       1,
       3,
       {"IMG_1.JPG", "img_1.Cr2", "Img_1.thm"}},
      {"two base names", {"x.jpg", "y.jpg"}, 2, 2, {"x.jpg", "", ""}},
      {"same base name in two folders", {"a/x.jpg", "b/x.jpg"}, 2, 2, {"x.jpg", "", ""}},
      {"unknown files ignored", {"x.jpg", "x.txt", "notes"}, 1, 1, {"x.jpg", "", ""}},
      {"RAW alone", {"x.nef"}, 1, 2, {"", "x.nef", ""}},
      {"movie and its thumbnail", {"m.mov", "m.thm"}, 1, 2, {"m.mov", "", "m.thm"}},
      {"movie alone still gets a picture target", {"m.mp4"}, 1, 2, {"m.mp4", "", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    // Each case gets its own folder. Empty files are enough because grouping and classification go
    // by name.
    QTemporaryDir folder;
    for (const QString& file : c.Files) {
      QDir().mkpath(QFileInfo(folder.filePath(file)).path());
      QFile f(folder.filePath(file));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    TImportFileList list;
    list.AddDirectory(folder.path());
    ASSERT_EQ(list.Count(), c.Groups);
    EXPECT_EQ(list.FileCount(), c.FileCount);
    const TExtendedFileInfo* group = list.Group(0);
    EXPECT_EQ(QStringList({Name(group->ImageSource()), Name(group->RawSource()), Name(group->ThumbnailSource())}),
              c.Slots);
  }
}

// Adding the same path again creates neither a second group nor a second file, but its size is
// added again: 100 + 1000 + 100 = 1200.
TEST_F(ImportFileListTest, AFileAddedTwiceStaysOneGroupWithItsSizeCountedTwice) {
  const QString jpeg = Make("x.jpg", QByteArray(100, 'j'));
  const QString raw = Make("x.cr2", QByteArray(1000, 'r'));
  TImportFileList list;
  list.AddFile(jpeg);
  list.AddFile(raw);
  list.AddFile(jpeg);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Group(0)->TotalSize(), 1200);
  EXPECT_EQ(list.FileCount(), 2);
  EXPECT_EQ(list.CurrentGroup(), list.Group(0));
}

// Adding a folder through AddFile walks it recursively in name order, ignoring letter case.
// ".hidden.jpg" is skipped and info.txt is logged as unknown, leaving three groups.
TEST_F(ImportFileListTest, ADirectoryIsAddedRecursivelyWithItsFoldersAndLogLines) {
  TLog::Instance().Init(TLog::Mode::Appending, dir.path());
  Make("card/b.jpg");
  Make("card/B.CR2");
  Make("card/a.jpg");
  Make("card/info.txt");
  Make("card/sub/c.png");
  Make("card/.hidden.jpg");
  TImportFileList list;
  list.AddFile(Path("card"));
  const QStringList log = TLog::Instance().Lines();
  // The lines are captured before Finalize closes the log.
  TLog::Instance().Finalize();

  ASSERT_EQ(list.Count(), 3);
  // Name order with letter case ignored, so B.CR2 and b.jpg arrive together after a.jpg.
  EXPECT_EQ(Name(list.Group(0)->ImageSource()), "a.jpg");
  EXPECT_EQ(list.Group(1)->GroupKey(), Path("card/B"));
  EXPECT_EQ(Name(list.Group(1)->RawSource()), "B.CR2");
  EXPECT_EQ(Name(list.Group(1)->ImageSource()), "b.jpg");
  EXPECT_EQ(Name(list.Group(2)->ImageSource()), "c.png");
  EXPECT_TRUE(list.Group(0)->Done()) << "closed when the next base name arrived";
  EXPECT_TRUE(list.Group(1)->Done());
  EXPECT_FALSE(list.Group(2)->Done());
  // Folders are recorded with a trailing slash in the order they are met, and DirectoryIndex
  // points into this list. AddIndex numbers groups by arrival from 0, so the third group has 2.
  EXPECT_EQ(list.Directories(), QStringList({Path("card/"), Path("card/sub/")}));
  EXPECT_EQ(list.Group(1)->DirectoryIndex(), 0);
  EXPECT_EQ(list.Group(2)->DirectoryIndex(), 1);
  EXPECT_EQ(list.Group(2)->AddIndex(), 2);

  const QString joined = log.join('\n');
  EXPECT_TRUE(joined.contains("TImportFileList.AddFile - " + Path("card/info.txt")));
  EXPECT_TRUE(joined.contains("ready - Filetype: unknown"));
  // In "card" the four files counted are a.jpg, b.jpg, B.CR2 and info.txt. The hidden file is not
  // counted, and sub/c.png is reported on its own line.
  EXPECT_TRUE(joined.contains("ready - 1 files added from dir")) << "the sub-folder";
  EXPECT_TRUE(joined.contains("ready - 4 files added from dir")) << joined.toStdString();
}

// Lookup and removal go by group key, so "X.CR2", "X.JPG" and even "y.whatever" reach their groups
// through the base name alone.
TEST_F(ImportFileListTest, RemovingAFileRemovesItsWholeGroup) {
  TImportFileList list;
  list.AddFile(Make("x.jpg"));
  list.AddFile(Make("x.cr2"));
  list.AddFile(Make("y.jpg"));
  ASSERT_EQ(list.GroupByFileName(Path("X.CR2")), list.Group(0));

  list.RemoveFile(Path("y.whatever"));
  EXPECT_EQ(list.Count(), 1);
  // The removed y group was the current one, so nothing is current afterwards.
  EXPECT_EQ(list.CurrentGroup(), nullptr);
  list.RemoveFile(Path("X.JPG"));
  EXPECT_EQ(list.Count(), 0);
  // An index past the end gives nullptr.
  EXPECT_EQ(list.Group(0), nullptr);

  // A group added after removals still sorts after the earlier ones when dates tie.
  list.AddFile(Make("z.jpg"));
  // AddIndex is never reused after removals: three groups were added before, so this one gets 2.
  EXPECT_EQ(list.Group(0)->AddIndex(), 2);
}

// The patterns are split on ";", trimmed, and emptied parts dropped. Everything up to the first
// dot is removed, a leading dot is ensured and the result is upper-cased: "x.y.gif" becomes
// ".Y.GIF" and "tif" becomes ".TIF". When use is false the list is empty.
TEST_F(ImportFileListTest, ExcludedPatternsMatchTheImageExtension) {
  const struct {
    bool Use;
    QString Excludes;
    QStringList List;
  } lists[] = {
      {true, "*.tif;*.tiff", {".TIF", ".TIFF"}},
      {true, "tif; *.Png ;;x.y.gif", {".TIF", ".PNG", ".Y.GIF"}},
      {true, "", {}},
      {false, "*.tif", {}},
  };
  for (const auto& l : lists)
    EXPECT_EQ(TImportFileList::Exclusions(l.Use, l.Excludes), l.List) << l.Excludes.toStdString();

  const QStringList exclusions = TImportFileList::Exclusions(true, "*.tif;*.tiff");
  const struct {
    QStringList Files;
    bool Excluded;
  } groups[] = {
      {{"a.TIF"}, true},          {{"a.tiff"}, true}, {{"a.jpg"}, false},
      {{"a.tif.jpg"}, false},     {{"a.cr2"}, false},  // a RAW file has no image extension to exclude
      {{"a.cr2", "a.tif"}, true},
  };
  // Only the group's image extension is compared. "a.tif.jpg" is a JPEG, while a RAW whose group
  // also holds a TIFF is excluded.
  for (const auto& g : groups) {
    TImportFileList list;
    for (const QString& file : g.Files) list.AddFile(Path(file));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Group(0)->IsExcluded(exclusions), g.Excluded) << g.Files.join(',').toStdString();
  }
}

// The modification times are chosen so that file-date order would invert the expected result; only
// EXIF dates give c, b, a. d.png has no EXIF and takes its file date of 2005-01-01 10:00. b and e
// share one EXIF moment, so arrival order decides: b (AddIndex 1) before e (AddIndex 4).
TEST_F(ImportFileListTest, CaptureDatesOrderTheGroupsAndTheOrderOfArrivalBreaksTies) {
  // Added in name order; written on days that would give the opposite order.
  const QString newest = Camera("Canon_40D.jpg", "a.jpg");               // 2008-05-30 15:56:01
  const QString middle = Camera("Canon_DIGITAL_IXUS_400.jpg", "b.jpg");  // 2004-08-27 13:52:55
  const QString oldest = Camera("Canon_PowerShot_S40.jpg", "c.jpg");     // 2003-12-14 12:01:44
  const QString noExif = Picture("d.png");
  const QString sameMoment = Camera("Canon_DIGITAL_IXUS_400.jpg", "e.jpg");
  SetModified(newest, QDateTime(QDate(2001, 1, 1), QTime(0, 0)));
  SetModified(oldest, QDateTime(QDate(2030, 1, 1), QTime(0, 0)));
  SetModified(noExif, QDateTime(QDate(2005, 1, 1), QTime(10, 0)));

  TImportFileList list;
  list.AddDirectory(dir.path());
  ASSERT_EQ(list.Count(), 5);
  QList<int> reported;
  // The callback receives each group's position and returns true to stop. The result is the number
  // of groups whose EXIF date was found: 4, since d.png has none.
  EXPECT_EQ(list.ReadDatesTaken([&](int position) {
    reported << position;
    return false;
  }),
            4);
  // Positions may be reported in any order, so only the set is compared.
  std::sort(reported.begin(), reported.end());
  EXPECT_EQ(reported, QList<int>({0, 1, 2, 3, 4}));

  list.SortByDateTaken();
  QStringList order;
  for (int i = 0; i < list.Count(); ++i) order << Name(list.Group(i)->SourceFileName());
  EXPECT_EQ(order, QStringList({"c.jpg", "b.jpg", "e.jpg", "d.png", "a.jpg"}));
  EXPECT_EQ(list.Group(0)->DateTaken(), QDateTime(QDate(2003, 12, 14), QTime(12, 1, 44)));
  EXPECT_EQ(list.Group(3)->DateTaken(), QDateTime(QDate(2005, 1, 1), QTime(10, 0)));
  // SortKey is date, time and AddIndex padded to ten digits, so equal dates sort by arrival.
  EXPECT_EQ(list.Group(1)->SortKey(), "20040827_135255_0000000001");
  EXPECT_EQ(list.Group(2)->SortKey(), "20040827_135255_0000000004");

  // Name order is restored from the same groups without rereading any dates.
  list.SortBySourceName();
  order.clear();
  for (int i = 0; i < list.Count(); ++i) order << Name(list.Group(i)->SourceFileName());
  EXPECT_EQ(order, QStringList({"a.jpg", "b.jpg", "c.jpg", "d.png", "e.jpg"}));
}

// 150 copies named p000 to p149. The first callback asks to stop, so most groups keep their file
// dates.
TEST_F(ImportFileListTest, StoppingTheDateReadingKeepsFileDatesOfGroupsNotRead) {
  for (int i = 0; i < 150; ++i) Camera("Canon_40D.jpg", QStringLiteral("p%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
  TImportFileList list;
  list.AddDirectory(dir.path());
  int calls = 0;
  const int found = list.ReadDatesTaken([&](int) { return ++calls == 1; });
  EXPECT_EQ(calls, 1) << "no progress after the stop";
  int withExif = 0;
  for (int i = 0; i < list.Count(); ++i)
    withExif += list.Group(i)->DateTaken() == QDateTime(QDate(2008, 5, 30), QTime(15, 56, 1)) ? 1 : 0;
  EXPECT_EQ(withExif, found);
  EXPECT_GE(found, 1);
  // The stop holds: the groups still waiting keep their file dates (a few read meanwhile may finish).
  EXPECT_LT(found, list.Count() / 2);
}

// With CopyImage and CopyRaw both off, nothing is written and 0 is returned, but the target names
// are still computed, in the source folder. Renaming gives F + year + batch and photo padded to
// three digits, so 2009, 4 and 17 give "F2009_004_017". The extension keeps the source's letter
// case. A RAW without an image gets a ".jpg" target, and a movie's picture is the thumbnail slot
// renamed to ".jpg". Format is the RAW or movie format when the group has one.
TEST_F(ImportFileListTest, TargetNamesFollowTheNumberingAndTheGroupsFormat) {
  const struct {
    const char* What;
    QStringList Files;
    bool Rename;
    QStringList Targets;  // image, RAW, thumbnail
    const char* Format;
  } cases[] = {
      {"renamed JPEG with RAW",
       {"IMG_7.JPG", "IMG_7.CR2"},
       true,
       {"F2009_004_017.JPG", "F2009_004_017.CR2", ""},
       ".cr2"},
      {"RAW alone gets a developed JPEG", {"IMG_7.nef"}, true, {"F2009_004_017.jpg", "F2009_004_017.nef", ""}, ".nef"},
      {"RAW with its thumbnail",
       {"CRW_7.CRW", "CRW_7.THM"},
       true,
       {"F2009_004_017.jpg", "F2009_004_017.CRW", "F2009_004_017.THM"},
       ".crw"},
      {"movie picture is a JPEG", {"MVI_7.MOV", "MVI_7.THM"}, false, {"MVI_7.MOV", "", "MVI_7.jpg"}, ".mov"},
      {"not renamed", {"IMG_7.png"}, false, {"IMG_7.png", "", ""}, ".png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    QTemporaryDir folder;
    TImportFileList list;
    for (const QString& file : c.Files) list.AddFile(folder.filePath(file));
    ASSERT_EQ(list.Count(), 1);
    TExtendedFileInfo& group = *list.Group(0);
    TImportCopyOptions options = Options(Path("archive"), 17);
    options.Year = 2009;
    options.BatchNumber = 4;
    options.Rename = c.Rename;
    options.CopyRaw = false;
    options.CopyImage = false;  // names only: the group stays in its folder
    EXPECT_EQ(group.CopyToTarget(options), 0);
    const auto relative = [&](const QString& path) {
      return path.isEmpty() ? path : QDir(folder.path()).relativeFilePath(path);
    };
    EXPECT_EQ(QStringList({relative(group.TargetImagePath()), relative(group.TargetRawPath()),
                           relative(group.TargetThumbnailPath())}),
              c.Targets);
    ASSERT_NE(group.Format(), nullptr);
    EXPECT_EQ(group.Format()->Ext, c.Format);
    EXPECT_EQ(group.PhotoNumberText(), "017");
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "nothing written";
  }
}

// The groups arrive as CRW_0013, IMG_0012 and scan, and take photo numbers 1, 2 and 3 in that
// order.
TEST_F(ImportFileListTest, GroupsAreCopiedUnderNumberedNamesWithTheirRawAndThumbnail) {
  const QString jpeg = Camera("Canon_40D.jpg", "card/IMG_0012.JPG");
  const QString raw = Make("card/IMG_0012.CR2", "raw bytes");
  const QString png = Picture("card/scan.png");
  const QString crw = Make("card/CRW_0013.CRW", "crw bytes");
  const QString thm = Camera("Canon_PowerShot_S40.jpg", "card/CRW_0013.THM");
  const QStringList sources = FilesIn("card");
  const QList<QByteArray> before = {Content(jpeg), Content(raw), Content(png), Content(crw), Content(thm)};
  TImportFileList list;
  list.AddDirectory(Path("card"));
  ASSERT_EQ(list.Count(), 3);

  int photo = 1;
  QList<int> counts;
  for (int i = 0; i < list.Count(); ++i) counts << list.Group(i)->CopyToTarget(Options(Path("archive/2024"), photo++));
  // CRW_0013 has no image to copy (a step that succeeds), then its RAW file and thumbnail.
  EXPECT_EQ(counts, QList<int>({3, 2, 1}));
  for (int i = 0; i < list.Count(); ++i) {
    EXPECT_TRUE(list.Group(i)->Copied());
    EXPECT_TRUE(list.Group(i)->CopyError().isEmpty());
  }
  EXPECT_EQ(FilesIn("archive/2024"), QStringList({"F2024_001_001.CRW", "F2024_001_001.THM", "F2024_001_002.CR2",
                                                  "F2024_001_002.JPG", "F2024_001_003.png"}));
  EXPECT_EQ(Content(Path("archive/2024/F2024_001_002.JPG")), before[0]);
  EXPECT_EQ(Content(Path("archive/2024/F2024_001_002.CR2")), before[1]);
  EXPECT_EQ(Content(Path("archive/2024/F2024_001_001.THM")), before[4]);
  // The image target of the CRW group is named even though no image was written there.
  EXPECT_EQ(list.Group(0)->TargetImagePath(), Path("archive/2024/F2024_001_001.jpg"));
  // The sources are untouched.
  EXPECT_EQ(FilesIn("card"), sources);
  EXPECT_EQ(QList<QByteArray>({Content(jpeg), Content(raw), Content(png), Content(crw), Content(thm)}), before);

  EXPECT_EQ(list.Group(0)->CopyToTarget(Options(Path("elsewhere"), 9)), 0) << "a copied group is left alone";
  EXPECT_EQ(list.Group(0)->TargetRawPath(), Path("archive/2024/F2024_001_001.CRW"));
}

// With CopyImage off, the target folder is the card folder. Without renaming, the RAW and
// thumbnail targets equal their sources, so they are counted but no file appears. With renaming,
// renamed copies appear beside the sources.
TEST_F(ImportFileListTest, CopyOptionsDecideWhichFilesAreWritten) {
  const struct {
    const char* What;
    bool CopyImage;
    bool CopyRaw;
    bool Rename;
    int Count;
    QStringList Archive;
    QStringList Card;  // added beside the sources
  } cases[] = {
      {"everything", true, true, true, 3, {"F2024_001_005.CR2", "F2024_001_005.JPG", "F2024_001_005.THM"}, {}},
      {"images only", true, false, true, 1, {"F2024_001_005.JPG"}, {}},
      {"RAW and thumbnail only", false, true, false, 2, {}, {}},  // already where they are
      {"RAW renamed in place", false, true, true, 2, {}, {"F2024_001_005.CR2", "F2024_001_005.THM"}},
      {"nothing", false, false, true, 0, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    QTemporaryDir root;
    const QString card = root.filePath("card/");
    QDir().mkpath(card);
    for (const char* name : {"IMG_5.JPG", "IMG_5.CR2", "IMG_5.THM"}) {
      QFile f(card + name);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(name);
    }
    TImportFileList list;
    list.AddDirectory(card);
    TImportCopyOptions options = Options(root.filePath("archive"), 5);
    options.CopyImage = c.CopyImage;
    options.CopyRaw = c.CopyRaw;
    options.Rename = c.Rename;
    EXPECT_EQ(list.Group(0)->CopyToTarget(options), c.Count);
    EXPECT_TRUE(list.Group(0)->Copied());
    EXPECT_EQ(QDir(root.filePath("archive")).entryList(QDir::Files | QDir::Hidden, QDir::Name), c.Archive);
    EXPECT_EQ(QDir(card).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              c.Card + QStringList({"IMG_5.CR2", "IMG_5.JPG", "IMG_5.THM"}));
    if (!c.CopyImage) {
      EXPECT_EQ(list.Group(0)->TargetDirectory(), card);
    }
  }
}

// Group 1's JPEG is copied first; then its RAW target collides with an existing file. The whole
// group fails with 0 and a message naming that file, and the JPEG already copied is deleted again.
TEST_F(ImportFileListTest, AnExistingTargetIsNeverOverwrittenAndTheGroupLeavesNothingBehind) {
  Make("card/IMG_1.JPG", "new picture");
  Make("card/IMG_1.CR2", "new raw");
  Make("card/IMG_2.JPG", "second");
  const QString existing = Make("archive/F2024_001_001.CR2", "earlier raw");
  TImportFileList list;
  list.AddDirectory(Path("card"));

  TExtendedFileInfo& group = *list.Group(0);
  EXPECT_EQ(group.CopyToTarget(Options(Path("archive"), 1)), 0);
  EXPECT_FALSE(group.Copied());
  EXPECT_TRUE(group.CopyError().contains(existing) && group.CopyError().contains("exists"))
      << group.CopyError().toStdString();
  EXPECT_EQ(Content(existing), "earlier raw");
  // The JPEG copied before the RAW failed is taken back: no photo will point to it.
  EXPECT_EQ(FilesIn("archive"), QStringList({"F2024_001_001.CR2"}));

  // A failure leaves only that group uncopied; the next group uses its own photo number.
  EXPECT_EQ(list.Group(1)->CopyToTarget(Options(Path("archive"), 2)), 1) << "the next group goes on";
  EXPECT_EQ(FilesIn("archive"), QStringList({"F2024_001_001.CR2", "F2024_001_002.JPG"}));
  EXPECT_EQ(FilesIn("card"), QStringList({"IMG_1.CR2", "IMG_1.JPG", "IMG_2.JPG"}));
}

// Both files are deleted after listing. Group 0 fails on its RAW, after its JPEG, and group 1 on
// its only file. Each message names the vanished source and says "missing", and the archive stays
// empty.
TEST_F(ImportFileListTest, ASourceThatVanishedBeforeTheCopyFailsWithItsName) {
  Make("card/IMG_1.JPG", "picture");
  const QString raw = Make("card/IMG_1.CR2", "raw");
  const QString alone = Make("card/IMG_2.JPG", "second");
  TImportFileList list;
  list.AddDirectory(Path("card"));
  ASSERT_TRUE(QFile::remove(raw));
  ASSERT_TRUE(QFile::remove(alone));

  for (int i = 0; i < 2; ++i) {
    TExtendedFileInfo& group = *list.Group(i);
    EXPECT_EQ(group.CopyToTarget(Options(Path("archive"), i + 1)), 0);
    EXPECT_FALSE(group.Copied());
    const QString vanished = i == 0 ? raw : alone;
    EXPECT_TRUE(group.CopyError().contains(vanished) && group.CopyError().contains("missing"))
        << group.CopyError().toStdString();
  }
  EXPECT_TRUE(FilesIn("archive").isEmpty()) << FilesIn("archive").join(',').toStdString();
}

// Every file is a copy of a camera JPEG, so each thumbnail and movie picture is a real image. A
// RAW group counts 3: the empty image step, the RAW and the thumbnail. Close deletes the copied
// thumbnail unless it is kept or serves as the movie's picture.
TEST_F(ImportFileListTest, ClosingDeletesTheCopiedThumbnailUnlessKeptOrAMoviePicture) {
  const struct {
    const char* What;
    QStringList Files;
    bool CopyThumbnail;
    bool InPlace;  // registered in the card folder under its own name: nothing is copied
    int Count;
    QStringList Archive;  // after closing
  } cases[] = {
      {"RAW thumbnail dropped", {"CRW_1.CRW", "CRW_1.THM"}, false, false, 3, {"F2024_001_001.CRW"}},
      {"RAW thumbnail kept", {"CRW_1.CRW", "CRW_1.THM"}, true, false, 3, {"F2024_001_001.CRW", "F2024_001_001.THM"}},
      {"movie picture kept", {"MVI_1.MOV", "MVI_1.THM"}, false, false, 2, {"F2024_001_001.MOV", "F2024_001_001.jpg"}},
      {"a source thumbnail is never deleted", {"CRW_1.CRW", "CRW_1.THM"}, false, true, 2, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    QTemporaryDir root;
    QDir().mkpath(root.filePath("card"));
    for (const QString& name : c.Files) {
      ASSERT_TRUE(QFile::copy(kCamera + "Canon_40D.jpg", root.filePath("card/" + name)));
    }
    TImportFileList list;
    list.AddDirectory(root.filePath("card"));
    TImportCopyOptions options = Options(root.filePath("archive"), 1);
    options.CopyThumbnail = c.CopyThumbnail;
    // Without copying or renaming, the targets are the card files themselves, and Close must not
    // delete a source.
    if (c.InPlace) {
      options.CopyImage = false;
      options.Rename = false;
    }
    ASSERT_EQ(list.Group(0)->CopyToTarget(options), c.Count);
    list.Group(0)->Close();
    EXPECT_TRUE(list.Group(0)->Done());
    EXPECT_EQ(QDir(root.filePath("archive")).entryList(QDir::Files, QDir::Name), c.Archive);
    EXPECT_EQ(QDir(root.filePath("card")).entryList(QDir::Files).size(), 2) << "sources stay";
  }
}

// Every file that belongs to a group is deleted. keep.txt belongs to none and stays.
TEST_F(ImportFileListTest, DeletingSourcesRemovesEveryFileOfEveryGroup) {
  Make("cam/IMG_1.JPG");
  Make("cam/IMG_1.CR2");
  Make("cam/MVI_2.MOV");
  Make("cam/MVI_2.THM");
  Make("cam/keep.txt");
  TImportFileList list;
  list.AddDirectory(Path("cam"));
  list.DeleteAllSources();
  EXPECT_EQ(FilesIn("cam"), QStringList{"keep.txt"});
}

// Closing a copied group saves its batch in the archive.
class ImportFileListArchiveTest : public CatalogueTest {};

// The batch's caption is built from its year and number as "2024 /  001". It is saved to the
// database only when a group copied into it is closed, not when the copy is made.
TEST_F(ImportFileListArchiveTest, ClosingACopiedGroupSavesItsBatch) {
  const QString card = fDir.filePath("card/");
  QDir().mkpath(card);
  ASSERT_TRUE(QFile::copy(kCamera + "Canon_40D.jpg", card + "IMG_1.JPG"));
  TImportFileList list;
  list.AddDirectory(card);
  TFilm& batch = list.AddBatch(TPersObj::CreateNew<TFilm>());
  batch.SetYear("2024");
  batch.SetNumber("001");
  ASSERT_EQ(list.BatchByCaption("2024 /  001"), &batch);

  TImportCopyOptions options;
  options.TargetDirectory = fDir.filePath("archive");
  options.Year = 2024;
  options.BatchNumber = 1;
  options.PhotoNumber = 1;
  options.Batch = &batch;
  ASSERT_EQ(list.Group(0)->CopyToTarget(options), 1);
  EXPECT_EQ(list.Group(0)->BatchId(), batch.Id());
  const QString count = QStringLiteral("select count(*) from film where jaar = '2024' and volgnr = '001'");
  EXPECT_EQ(Scalar(fDm, count).toInt(), 0) << "saved when its first group closes";
  list.Group(0)->Close();
  EXPECT_EQ(Scalar(fDm, count).toInt(), 1) << fShown.join('\n').toStdString();

  const int id = batch.Id();
  // After ClearBatches the group no longer points to the batch but still keeps its id.
  list.ClearBatches();
  EXPECT_EQ(list.Group(0)->Batch(), nullptr);
  EXPECT_EQ(list.Group(0)->BatchId(), id);
  list.Group(0)->Close();  // the freed batch is not touched
}

}  // namespace
