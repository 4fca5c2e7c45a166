// The files of an export run on real files: their target names, keys and order, the copy that
// keeps existing files unless forced, templates filled from the photo, and the run that renames,
// scales through a writer, copies and calls a batch file.

#include "intake/export_file_list.h"

#include "catalogue_support.h"
#include "temp_folder_test_base.h"

#include "catalogue/catalogue.h"
#include "common/vx_utils.h"
#include "store/persistence.h"

#include <QDir>
#include <QImage>
#include <QThread>

#include <memory>

namespace {

// Ends in a slash so file names can be appended directly.
const QString kCamera = QStringLiteral(QUILLORA_TESTDATA "/camera-jpeg/");

class ExportFileListTest : public TempFolderTest {
 protected:
  // Only files, hidden ones included, are listed, sorted by name, so subfolders never appear in
  // the expectations.
  QStringList FilesIn(const QString& relative) const {
    return QDir(Path(relative)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }
  // Copies a real camera JPEG so writers and the batch file get a decodable image. QFile::copy
  // does not create folders, so the parent is made first.
  QString CameraCopy(const QString& relative) {
    const QString path = Path(relative);
    QDir().mkpath(QFileInfo(path).path());
    EXPECT_TRUE(QFile::copy(kCamera + "Canon_40D.jpg", path));
    return path;
  }
};

// Add takes the source, the target folder, a new extension, an auxiliary flag, an already-done
// flag, the group number and the group text.
TEST_F(ExportFileListTest, EntriesAreKeyedByGroupNumberAndNamedAfterTheirSource) {
  TExportFileList list;
  TExportFileInfo& first = list.Add("/photos/IMG_1.JPG", "/out", {}, false, false, 9, "nine");
  TExportFileInfo& converted = list.Add("/photos/edit.psd", "/out/", ".jpg", false, false, 10, {});
  list.Add("/photos/IMG_1.CR2", "/out", {}, true, false, 9, {});
  EXPECT_EQ(first.TargetPath(), "/out/IMG_1.JPG");
  // The folder with or without a trailing slash gives one separator, and ".jpg" replaces ".psd".
  EXPECT_EQ(converted.TargetPath(), "/out/edit.jpg");
  EXPECT_EQ(first.GroupText(), "nine");
  // Keys are the group numbers as text, and two entries may share one.
  EXPECT_EQ(QStringList({list.Key(0), list.Key(1), list.Key(2)}), QStringList({"9", "10", "9"}));
  EXPECT_EQ(list.Entry(1)->ListPosition(), 1);
  EXPECT_EQ(list.Count(), 3);
  // Three entries minus the one added with the auxiliary flag set gives 2.
  EXPECT_EQ(list.NonAuxiliaryCount(), 2);
  // Indexes outside 0..Count()-1 on either side give nullptr.
  EXPECT_EQ(list.Entry(3), nullptr);
  EXPECT_EQ(list.Entry(-1), nullptr);
  EXPECT_EQ(first.PhotoId(), -1);
}

// Keys compare as text, so "10" < "2" < "9". ten-a stays before ten-b, the order in which they
// were added.
TEST_F(ExportFileListTest, SortingComparesKeysAsTextAndKeepsTheOrderWithinAKey) {
  TExportFileList list;
  list.Add("/p/nine.jpg", "/o", {}, false, false, 9, {});
  list.Add("/p/ten-a.jpg", "/o", {}, false, false, 10, {});
  list.Add("/p/two.jpg", "/o", {}, false, false, 2, {});
  list.Add("/p/ten-b.jpg", "/o", {}, false, false, 10, {});
  list.Sort();
  QStringList names;
  for (int i = 0; i < list.Count(); ++i) names << list.Entry(i)->BaseName();
  EXPECT_EQ(names, QStringList({"ten-a", "ten-b", "two", "nine"}));
}

TEST_F(ExportFileListTest, AppendedEntriesAreSharedAndOutliveTheListTheyCameFrom) {
  auto album = std::make_unique<TExportFileList>();
  album->Add(Path("a.jpg"), Path("out"), {}, false, false, 1, {});
  TExportFileList burn;
  burn.Append(*album);
  ASSERT_EQ(burn.Count(), 1);
  // The same pointer, not a copy, so both lists change the one entry.
  EXPECT_EQ(burn.Entry(0), album->Entry(0));
  album.reset();
  // The entry is still usable after the list it was added to is destroyed.
  EXPECT_EQ(burn.Entry(0)->TargetPath(), Path("out/a.jpg"));
}

TEST_F(ExportFileListTest, CopyMovesTheEntryToItsTargetAndKeepsExistingFilesUnlessForced) {
  const QString source = Make("in/IMG_1.jpg", "picture");
  TExportFileList list;
  TExportFileInfo& entry = list.Add(source, Path("out/album"), {}, false, false, 1, {});
  // The target folder out/album did not exist before, so Copy creates it.
  ASSERT_TRUE(entry.Copy(false));
  EXPECT_TRUE(entry.Done());
  // After a copy the entry's source is the copied file, while the original stays in place (checked
  // at the end).
  EXPECT_EQ(entry.SourceFileName(), Path("out/album/IMG_1.jpg"));
  EXPECT_EQ(Content(Path("out/album/IMG_1.jpg")), "picture");

  const QString existing = Make("out/IMG_2.jpg", "earlier");
  TExportFileInfo& second = list.Add(Make("in/IMG_2.jpg", "later"), Path("out"), {}, false, false, 2, {});
  // Without force an existing target is kept, Copy returns false, Done stays false and the error
  // mentions the existing file.
  EXPECT_FALSE(second.Copy(false));
  EXPECT_FALSE(second.Done());
  EXPECT_TRUE(second.Error().contains("exists")) << second.Error().toStdString();
  EXPECT_EQ(Content(existing), "earlier");
  // Forcing writes over the existing target.
  EXPECT_TRUE(second.Copy(true));
  EXPECT_EQ(Content(existing), "later");

  // A missing source fails even when forced and leaves nothing in the target folder.
  TExportFileInfo& gone = list.Add(Path("in/gone.jpg"), Path("out"), {}, false, false, 3, {});
  EXPECT_FALSE(gone.Copy(true));
  EXPECT_FALSE(gone.Done());
  EXPECT_EQ(FilesIn("out"), QStringList({"IMG_2.jpg"}));
  EXPECT_EQ(Content(source), "picture") << "the source stays";
}

// The number is zero-padded to the digit count, 7 with 3 digits giving "007", but never cut: 1234
// with 2 digits stays "1234". The source extension ".Jpg" is kept.
TEST_F(ExportFileListTest, NumberedNamesAndLetterCaseChangeOnlyTheTargetName) {
  TExportFileInfo entry("/photos/IMG_1.Jpg", "/out");
  entry.RenameToNumbered("trip.2024_", 3, 7);  // a dot in the prefix is no extension
  EXPECT_EQ(entry.TargetPath(), "/out/trip.2024_007.Jpg");
  entry.RenameToNumbered("x", 2, 1234);
  EXPECT_EQ(entry.TargetBaseName(), "x1234");
  // Case applies to the whole file name, extension included, and leaves the folder and the source
  // untouched.
  entry.ApplyCase(true);
  EXPECT_EQ(entry.TargetPath(), "/out/X1234.JPG");
  entry.ApplyCase(false);
  EXPECT_EQ(entry.TargetPath(), "/out/x1234.jpg");
  EXPECT_EQ(entry.SourceFileName(), "/photos/IMG_1.Jpg");
}

// ExportCase 2 gives lower-case names, so prefix "P" ends up as "p". Numbering runs per target
// folder across groups: one gets 01..03, and two starts again at 01.
TEST_F(ExportFileListTest, ARunRenumbersPerFolderCopiesAndCallsTheBatchFileForImages) {
  TExportFileList list;
  list.Add(CameraCopy("src/a.JPG"), Path("out/one"), {}, false, false, 1, {});
  list.Add(Make("src/a.CR2", "raw"), Path("out/one"), {}, true, false, 1, {});
  list.Add(CameraCopy("src/b.JPG"), Path("out/one"), {}, false, false, 2, {});
  list.Add(CameraCopy("src/c.JPG"), Path("out/two"), {}, false, false, 3, {});
  list.Add(Make("src/Notes.TXT", "notes"), Path("out/two"), {}, true, false, 3, {});
  // The script appends its first argument to batch.log in its own folder; the next line makes it
  // executable.
  const QString script = Make("run.sh", "#!/bin/sh\necho \"$1\" >> \"$(dirname \"$0\")/batch.log\"\n");
  ASSERT_TRUE(QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner));

  TExportListSettings settings;
  settings.RenameFile = true;
  settings.ExportFilePrefix = "P";
  settings.ExportFileNrDigits = 2;
  settings.ExportCase = 2;
  settings.FullSize = true;  // no scaling: every file is copied
  settings.ExecuteBatch = true;
  settings.BatchFile = script;
  QStringList called;
  // The callback receives each entry after it is handled; returning false lets the run go on.
  const int handled = list.Process(settings, {}, [&](TExportFileInfo& file) {
    called << QDir(Path("out")).relativeFilePath(file.TargetPath());
    return false;
  });
  EXPECT_EQ(handled, 5);
  // The raw copy is numbered too (p02.cr2), while Notes.TXT keeps its base name and is only
  // lower-cased.
  EXPECT_EQ(called, QStringList({"one/p01.jpg", "one/p02.cr2", "one/p03.jpg", "two/p01.jpg", "two/notes.txt"}));
  EXPECT_EQ(FilesIn("out/one"), QStringList({"p01.jpg", "p02.cr2", "p03.jpg"}));
  EXPECT_EQ(FilesIn("out/two"), QStringList({"notes.txt", "p01.jpg"}));
  EXPECT_EQ(Content(Path("out/one/p02.cr2")), "raw");
  // Only the three JPEG targets reach the batch file, each passed as its full path.
  EXPECT_EQ(
      Content(Path("batch.log")),
      (Path("out/one/p01.jpg") + '\n' + Path("out/one/p03.jpg") + '\n' + Path("out/two/p01.jpg") + '\n').toUtf8());
  for (int i = 0; i < list.Count(); ++i) EXPECT_TRUE(list.Entry(i)->Done()) << i;
}

TEST_F(ExportFileListTest, ABatchFileThatHangsIsStoppedAndTheRunGoesOn) {
  TExportFileList list;
  list.Add(CameraCopy("src/a.jpg"), Path("out"), {}, false, false, 1, {});
  list.Add(CameraCopy("src/b.jpg"), Path("out"), {}, false, false, 2, {});
  // Notes its argument, then hangs; "$1" arrives as one argument whatever it holds.
  const QString script = Make("hang.sh", "#!/bin/sh\necho \"$1\" >> \"$(dirname \"$0\")/batch.log\"\nexec sleep 600\n");
  ASSERT_TRUE(QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner));
  TExportListSettings settings;
  settings.FullSize = true;
  settings.ExecuteBatch = true;
  settings.BatchFile = script;
  // The script would sleep 600 s. With a 300 ms limit it is stopped, and the second entry still
  // gets its batch call, as the log shows.
  settings.BatchTimeLimitMs = 300;
  EXPECT_EQ(list.Process(settings, {}), 2);
  EXPECT_EQ(Content(Path("batch.log")), (Path("out/a.jpg") + '\n' + Path("out/b.jpg") + '\n').toUtf8());
}

TEST_F(ExportFileListTest, ScaledImagesGoThroughTheWriterAndDoneOnesAreLeftAlone) {
  TExportFileList list;
  list.Add(CameraCopy("src/a.jpg"), Path("out"), {}, false, false, 1, {});
  list.Add(Make("src/a.cr2", "raw"), Path("out"), {}, true, false, 1, {});
  // Marked done when added, so it gets no writer job, no callback and no count.
  list.Add(CameraCopy("src/b.jpg"), Path("out"), {}, false, true, 2, {});  // written by the caller

  TExportListSettings settings;
  settings.Size = 64;
  settings.Quality = 80;
  QList<TExportImageJob> jobs;
  // Scales to fit 64×64 keeping the aspect, so the landscape camera image comes out 64 wide. A
  // source that fails to load returns false.
  const TExportImageWriter writer = [&](const TExportImageJob& job, QString*) {
    jobs << job;
    QDir().mkpath(QFileInfo(job.Target).path());
    const QImage image(job.Source);
    return !image.isNull() &&
           image.scaled(job.Size, job.Size, Qt::KeepAspectRatio).save(job.Target, nullptr, job.Quality);
  };
  int callbacks = 0;
  // ++callbacks < 0 is never true here, so the run is never cancelled.
  EXPECT_EQ(list.Process(settings, writer, [&](TExportFileInfo&) { return ++callbacks < 0; }), 2);
  ASSERT_EQ(jobs.size(), 1);
  EXPECT_EQ(jobs[0].Source, Path("src/a.jpg"));
  EXPECT_EQ(jobs[0].Target, Path("out/a.jpg"));
  EXPECT_EQ(jobs[0].Size, 64);
  EXPECT_EQ(jobs[0].Quality, 80);
  // With default settings metadata is kept and no image text is passed.
  EXPECT_TRUE(jobs[0].KeepMetadata);
  EXPECT_TRUE(jobs[0].ImageText.isEmpty());
  EXPECT_EQ(QImage(Path("out/a.jpg")).width(), 64);
  // The auxiliary raw file is copied byte for byte, not sent to the writer.
  EXPECT_EQ(Content(Path("out/a.cr2")), "raw");
  EXPECT_EQ(callbacks, 2);
  EXPECT_EQ(FilesIn("out"), QStringList({"a.cr2", "a.jpg"}));
  EXPECT_TRUE(list.Entry(0)->Done());

  // Without a writer an image to scale fails and stays to do.
  TExportFileList again;
  TExportFileInfo& entry = again.Add(Path("src/a.jpg"), Path("out2"), {}, false, false, 1, {});
  // The failed entry still counts as handled.
  EXPECT_EQ(again.Process(settings, {}), 1);
  EXPECT_FALSE(entry.Done());
  EXPECT_FALSE(entry.Error().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(Path("out2/a.jpg")));
}

TEST_F(ExportFileListTest, ACancelStopsBeforeTheNextEntry) {
  TExportFileList list;
  list.Add(Make("src/a.txt"), Path("out"), {}, false, false, 1, {});
  list.Add(Make("src/b.txt"), Path("out"), {}, false, false, 2, {});
  TExportListSettings oneAtATime;  // more workers may have started the next file already
  oneAtATime.Workers = 1;
  // The callback cancels after the first entry, so only a.txt is copied and the count is 1.
  EXPECT_EQ(list.Process(oneAtATime, {}, [](TExportFileInfo&) { return true; }), 1);
  EXPECT_EQ(FilesIn("out"), QStringList{"a.txt"});
}

// Reports and numbers follow list order even though three workers finish out of order.
TEST_F(ExportFileListTest, PicturesWrittenSideBySideAreReportedAndNumberedInListOrder) {
  TExportFileList list;
  for (int i = 0; i < 12; ++i) list.Add(CameraCopy(QString("src/%1.jpg").arg(i)), Path("out"), {}, false, false, i, {});
  list.Add(Path("src/0.jpg"), Path("again"), {}, false, false, 12, {});
  TExportListSettings settings;
  settings.Workers = 3;
  settings.RenameFile = true;
  settings.ExportFilePrefix = "n";
  settings.ExportFileNrDigits = 2;
  const TExportImageWriter writer = [](const TExportImageJob& job, QString*) {
    // Early files take longest, so they finish out of order.
    QThread::msleep(40 - 3 * QFileInfo(job.Source).baseName().toInt());
    return QDir().mkpath(QFileInfo(job.Target).path()) && QFile::copy(job.Source, job.Target);
  };
  QStringList reported;
  EXPECT_EQ(list.Process(settings, writer,
                         [&](TExportFileInfo& file) {
                           reported << QFileInfo(file.SourceFileName()).baseName() + ">" +
                                           QFileInfo(file.TargetPath()).fileName() + (file.Done() ? "" : " failed");
                           return false;
                         }),
            13);
  QStringList expected;
  // For i = 0 this gives "0>n01.jpg", and for i = 11 "11>n12.jpg".
  for (int i = 0; i < 12; ++i) expected << QString("%1>n%2.jpg").arg(i).arg(i + 1, 2, 10, QChar('0'));
  // The thirteenth entry sits in another folder, where numbering starts again at 1.
  expected << "0>n01.jpg";
  EXPECT_EQ(reported, expected);

  // Onto itself: never written over.
  TExportFileList own;
  // The target folder is the source's own folder and there is no rename, so the target equals the
  // source.
  TExportFileInfo& entry = own.Add(Path("src/0.jpg"), Path("src"), {}, false, false, 1, {});
  // Counted as handled although it fails with that exact error.
  EXPECT_EQ(own.Process({}, writer), 1);
  EXPECT_FALSE(entry.Done());
  EXPECT_EQ(entry.Error(), "the target is the source itself");
}

// Templates read the photo of the entry from the archive.
class ExportFileListArchiveTest : public CatalogueTest {};

TEST_F(ExportFileListArchiveTest, TemplatesAreFilledFromThePhotoInAnyLetterCase) {
  // fDm is the catalogue connection from CatalogueTest. Film 3 and photo 21 give the template
  // something to read. The exiftime date part is a placeholder, and only its clock time is used.
  fDm.ExecSQL("insert into film (filmid, jaar, volgnr) values (3, '2024', '001')");
  fDm.ExecSQL(
      "insert into foto (fotoid, filmid, fotonr, photographer, exifdate, exiftime, defaultFilename) values "
      "(21, 3, '001', 'Anna Berg', '2024-05-06', '1899-12-30 13:14:15', '/archive/F2024_001_001.jpg')");
  TExportFileInfo entry("/archive/F2024_001_001.jpg", "/out");
  const QString text = "(c) {photographer} {DATE} {Time} #{SeqNo} {FILENAME} {OTHER}";
  // Without a photo id nothing is filled, not even {SeqNo}, which does not need the archive.
  EXPECT_EQ(entry.ExpandTemplate(text, 5), text) << "no photo";

  entry.SetPhotoId(21);
  // The date and time are built with the program's own format helpers, so the expectation does not
  // depend on locale settings.
  const QString date = QDate(2024, 5, 6).toString(vx_utils::SystemDateFormat());
  const QString time = QStringList({"13", "14", "15"}).join(vx_utils::TimeSeparator());
  // {FILENAME} gives the name without its folder, and the unknown {OTHER} stays as written.
  EXPECT_EQ(entry.ExpandTemplate(text, 5), "(c) Anna Berg " + date + ' ' + time + " #5 F2024_001_001.jpg {OTHER}");
  entry.RenameToNumbered("{PHOTOGRAPHER}_{seqno}_", 3, 7);
  // In a rename prefix {seqno} becomes 0, and the number 7 padded to three digits follows the
  // prefix.
  EXPECT_EQ(entry.TargetBaseName(), "Anna Berg_0_007");

  entry.SetPhotoId(99);
  // An id with no photo row behaves like no photo at all.
  EXPECT_EQ(entry.ExpandTemplate(text, 5), text) << "a photo that is not there";
}

}  // namespace
