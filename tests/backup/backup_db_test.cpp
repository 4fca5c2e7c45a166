// Backup runs on an archive filled by the import: which photos each selection takes, the size
// limit, the numbered folders, equal names, the all-or-nothing record, disc images, the database
// through Firebird's own backup, and restores to every kind of target.

#include "backup_support.h"

#include "catalogue/foto.h"

#include <QProcess>
#include <QStorageInfo>

#include <unistd.h>

namespace {

int RunProgram(const QString& program, const QStringList& args, QString* output = nullptr) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  p.waitForFinished(120000);
  if (output) *output = QString::fromLocal8Bit(p.readAll());
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

}  // namespace

// The three selections, each with and without "only new files", and copies with the photo they
// belong to: a photo's own file never carries a copy's id.
TEST_F(BackupTest, EachSelectionTakesItsPhotos) {
  int family = 0, travel = 0;
  const int home = MakeSeries("Family", "Home", &family);
  const int trip = MakeSeries("Travel", "Alps", &travel);
  const std::vector<int> march = Import({Picture("a.jpg", QDate(2020, 3, 10))}, home);
  const std::vector<int> may = Import({Picture("b.jpg", QDate(2020, 5, 1))}, home);
  const std::vector<int> alps = Import({Picture("c.jpg", QDate(2021, 1, 1))}, trip);
  const int edit = AddCopyFile(march[0], Picture("edits/a_edit.jpg"));

  TBackupOptions period;
  period.SelectionMode = smPeriod;
  period.StartDate = QDate(2020, 3, 1);
  period.EndDate = QDate(2020, 3, 31);
  TBackupOptions category;
  category.SelectionMode = smCategory;
  category.CategoryId = travel;
  TBackupOptions incremental;

  EXPECT_EQ(CandidatePhotos(incremental), (std::vector<int>{march[0], may[0], alps[0]}));
  EXPECT_EQ(CandidatePhotos(period), (std::vector<int>{march[0]}));
  EXPECT_EQ(CandidatePhotos(category), (std::vector<int>{alps[0]}));

  TBackupOptions withCopies = period;
  withCopies.IncludeCopies = true;
  CandidatePhotos(withCopies);
  ASSERT_EQ(fBackup->Candidates().size(), 2u);
  for (const TBackupCandidate& c : fBackup->Candidates()) {
    const bool copy = c.Path.endsWith("a_edit.jpg");
    EXPECT_EQ(c.ItemId, copy ? edit : TBackupFile::kOwnFile) << c.Path.toStdString();
  }

  // A registered set of March: only-new runs leave that photo out, the others take it again.
  const TBackupTotals first = Backup(period);
  ASSERT_TRUE(first.Recorded) << fBackup->Failures().join('\n').toStdString();
  EXPECT_EQ(Mark(march[0]), first.SetId);
  EXPECT_EQ(CandidatePhotos(incremental), (std::vector<int>{may[0], alps[0]}));
  EXPECT_TRUE(CandidatePhotos(period).empty());
  period.NewFilesOnly = false;
  EXPECT_EQ(CandidatePhotos(period), (std::vector<int>{march[0]}));
}

// A limit reached within a photo's files takes none of that photo; the next run starts with it.
// Sizes count in 64 bits: a file of 3 GiB does not slip under a limit of 100 MB.
TEST_F(BackupTest, TheLimitNeverSplitsAPhoto) {
  const std::vector<int> ids =
      Import({Picture("a.jpg", QDate(2024, 6, 1), 400000), Picture("b.jpg", QDate(2024, 6, 1), 400000),
              Picture("c.jpg", QDate(2024, 6, 1), 400000)});
  AddCopyFile(ids[1], Picture("edits/b_edit.jpg", QDate(2024, 6, 1), 400000));
  TBackupOptions options;
  options.IncludeCopies = true;
  options.SizeLimitMB = 1;  // a, then b's file, not b's copy
  EXPECT_EQ(CandidatePhotos(options), (std::vector<int>{ids[0]}));

  const TBackupTotals first = Backup(options);
  ASSERT_TRUE(first.Recorded);
  EXPECT_EQ(first.Files, 1);
  options.SizeLimitMB = 0;
  EXPECT_EQ(CandidatePhotos(options), (std::vector<int>{ids[1], ids[2]}));

  QFile huge(QDir(fSources).filePath("huge.jpg"));
  ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
  ASSERT_TRUE(huge.resize(qint64(3) << 30));  // sparse: no room taken
  huge.close();
  AddCopyFile(ids[2], huge.fileName());
  options.SizeLimitMB = 100;
  EXPECT_EQ(CandidatePhotos(options), (std::vector<int>{ids[1]}));
}

// Folders hold MaxFilesPerDir + 1 files, a folder left by an earlier run is skipped, and two
// files of one name both arrive under names of their own, each recorded as it was written.
TEST_F(BackupTest, NumberedFoldersAndEqualNames) {
  Import({Picture("p0.jpg"), Picture("p1.jpg")});
  Import({Picture("second/p0.jpg")});  // the name of the first picture, in a batch folder of its own
  Import({Picture("p2.jpg"), Picture("p3.jpg"), Picture("p4.jpg")});
  QDir().mkpath(QDir(fBackups).filePath("batch_2"));

  TBackupOptions options;
  options.MaxFilesPerDir = 2;
  const TBackupTotals totals = Backup(options);
  ASSERT_TRUE(totals.Recorded) << fBackup->Failures().join('\n').toStdString();
  EXPECT_EQ(FilesBelow(fBackups), (QStringList{"batch_1/p0.jpg", "batch_1/p0_2.jpg", "batch_1/p1.jpg", "batch_3/p2.jpg",
                                               "batch_3/p3.jpg", "batch_3/p4.jpg"}));
  TFbQuery q(fDm.Database(), "select original_file, backup_file from backupfile order by id");
  q.Open();
  int rows = 0;
  while (q.Next()) {
    ++rows;
    EXPECT_TRUE(SameBytes(q.Value(0).toString(), q.Value(1).toString())) << q.Value(1).toString().toStdString();
  }
  EXPECT_EQ(rows, 6);
}

// A statement that fails while the set is recorded leaves no trace: no set, no file rows, no
// marks; the run says it failed, and the next incremental run takes every photo again.
TEST_F(BackupTest, ARecordThatFailsLeavesNothing) {
  const std::vector<int> ids = Import({Picture("a.jpg"), Picture("b.jpg"), Picture("c.jpg")});
  Exec("create exception no_row 'refused'");
  Exec(
      "create trigger refuse_b for backupfile before insert as begin if (new.original_file like '%b.jpg') then "
      "exception no_row; end");

  const TBackupTotals totals = Backup({});
  EXPECT_FALSE(totals.Recorded);
  EXPECT_EQ(totals.SetId, 0);
  EXPECT_FALSE(fBackup->Log().contains("Backup finished")) << fBackup->Log().join('\n').toStdString();
  EXPECT_TRUE(fBackup->Log().filter("Error: ").size() == 1) << fBackup->Log().join('\n').toStdString();
  EXPECT_EQ(Count("select count(*) from backup"), 0);
  EXPECT_EQ(Count("select count(*) from backupfile"), 0);
  EXPECT_EQ(Count("select count(*) from foto where backupid <> 0"), 0);

  Exec("drop trigger refuse_b");
  EXPECT_EQ(CandidatePhotos({}), ids);
  const TBackupTotals again = Backup({});
  EXPECT_TRUE(again.Recorded);
  EXPECT_EQ(again.Photos, 3);
  EXPECT_EQ(Count(QStringLiteral("select count(*) from foto where backupid = %1").arg(again.SetId)), 3);
}

// A source removed after the selection, and one that cannot be read: a line each, the run goes
// on, the other files are recorded, and neither photo is marked.
TEST_F(BackupTest, MissingAndUnreadableSourcesAreLinesAndStayNew) {
  const std::vector<int> ids = Import({Picture("a.jpg"), Picture("b.jpg"), Picture("c.jpg")});
  fBackup->Options().BackupName = "With gaps";
  fBackup->Options().TargetDirectory = fBackups;
  ASSERT_TRUE(fBackup->CollectFiles());
  ASSERT_TRUE(QFile::remove(PhotoFile(ids[0])));
  const QString unreadable = PhotoFile(ids[1]);
  QFile::setPermissions(unreadable, QFileDevice::Permissions());
  QDir().mkpath(fBackups);
  QFile::setPermissions(fBackups, QFileDevice::Permissions(0x7777));
  // Root reads every file: the copy runs as another user for the permission to count.
  const bool root = geteuid() == 0;
  if (root) ASSERT_EQ(seteuid(65534), 0);
  const bool copied = fBackup->CopyToDisk();
  if (root) ASSERT_EQ(seteuid(0), 0);
  EXPECT_TRUE(copied);
  ASSERT_TRUE(fBackup->SaveBackup());
  const QStringList failures = fBackup->Failures();
  ASSERT_EQ(failures.size(), 2) << failures.join('\n').toStdString();
  EXPECT_TRUE(failures[0].contains("removed after the files were selected")) << failures[0].toStdString();
  EXPECT_TRUE(failures[1].startsWith("Copy (" + unreadable)) << failures[1].toStdString();
  EXPECT_EQ(Mark(ids[0]), 0);
  EXPECT_EQ(Mark(ids[1]), 0);
  EXPECT_EQ(Mark(ids[2]), fBackup->Totals().SetId);
  EXPECT_EQ(Count("select count(*) from backupfile"), 1);
}

namespace {

// A set of a photo with a copy and another photo, written by a registered incremental run.
class RestoreTest : public BackupTest {
 protected:
  void SetUp() override {
    BackupTest::SetUp();
    fPhotos = Import({Picture("a.jpg"), Picture("b.jpg")});
    fCopy = AddCopyFile(fPhotos[0], Picture("edits/a_edit.jpg"));
    for (int photo : fPhotos) fOriginals << PhotoFile(photo);
    fOriginals << QDir(fSources).filePath("edits/a_edit.jpg");
    TBackupOptions options;
    options.IncludeCopies = true;
    const TBackupTotals totals = Backup(options);
    ASSERT_TRUE(totals.Recorded) << fBackup->Failures().join('\n').toStdString();
    fSet = totals.SetId;
    for (const QString& file : fOriginals)
      fBytes << [&] {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
      }();
  }
  TBackupTotals Restore() { return fBackup->RestoreFiles(fSet, fBackup->RestoreFileList(fSet)); }
  QByteArray Bytes(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  std::vector<int> fPhotos;
  int fCopy = 0, fSet = 0;
  QStringList fOriginals;
  QList<QByteArray> fBytes;
};

}  // namespace

// The three targets, for paths of this system and stored Windows paths ("D:\foto\x.jpg", as an
// archive of the earlier program holds them): the bytes arrive whole, the set counts the restore.
TEST_F(RestoreTest, EveryTargetGetsTheBytes) {
  const QString other = fDir.filePath("restored");
  const QString drive = fDir.filePath("drive");
  const struct {
    int Mode;
    bool Windows;
    std::function<QString(int)> Expected;  // where original i lands; empty: not restored
  } cases[] = {
      {rmOriginal, false, [&](int i) { return fOriginals[i]; }},
      {rmDirectory, false, [&](int i) { return other + "/" + QFileInfo(fOriginals[i]).fileName(); }},
      {rmDrive, false, [&](int i) { return drive + fOriginals[i]; }},
      {rmDirectory, true, [&](int i) { return other + "/" + QFileInfo(fOriginals[i]).fileName(); }},
      {rmDrive, true, [&](int i) { return drive + "/foto/" + QFileInfo(fOriginals[i]).fileName(); }},
      {rmOriginal, true, [&](int) { return QString(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.Mode << (c.Windows ? " with Windows paths" : ""));
    for (const QString& file : fOriginals) QFile::remove(file);
    QDir(other).removeRecursively();
    QDir(drive).removeRecursively();
    if (c.Windows) {
      TFbQuery q(fDm.Database(), "select id, original_file from backupfile where original_file not like 'D:%'");
      q.Open();
      std::vector<std::pair<int, QString>> rows;
      while (q.Next()) rows.push_back({q.Value(0).toInt(), q.Value(1).toString()});
      for (const auto& [id, file] : rows)
        Exec(QStringLiteral("update backupfile set original_file = %1 where id = %2")
                 .arg(QuotedStr("D:\\foto\\" + QFileInfo(file).fileName()))
                 .arg(id));
    }
    fBackup->RestoreOptions().RestoreMode = c.Mode;
    fBackup->RestoreOptions().RestoreDirectory = other;
    fBackup->RestoreOptions().RestoreDrive = drive;
    const int before = Count(QStringLiteral("select restore_count from backup where id = %1").arg(fSet));
    const TBackupTotals totals = Restore();
    for (int i = 0; i < fOriginals.size(); ++i) {
      const QString expected = c.Expected(i);
      if (expected.isEmpty()) continue;
      EXPECT_EQ(Bytes(expected), fBytes[i]) << expected.toStdString();
    }
    if (c.Expected(0).isEmpty()) {
      EXPECT_EQ(totals.Files, 0);
      EXPECT_EQ(fBackup->Failures().size(), 3);
      for (const QString& line : fBackup->Failures()) EXPECT_TRUE(line.contains("no such place on this system"));
    } else {
      EXPECT_EQ(totals.Files, 3) << fBackup->Failures().join('\n').toStdString();
    }
    EXPECT_EQ(Count(QStringLiteral("select restore_count from backup where id = %1").arg(fSet)), before + 1);
  }
}

// A medium attached elsewhere: its files are read under the new root by the folders they were
// written to; a folder that is gone is one line; a file that is there is left alone unless replacing
// is asked for.
TEST_F(RestoreTest, SourcesMovedGoneAndFilesThatAreThere) {
  const QString moved = fDir.filePath("elsewhere");
  ASSERT_TRUE(QDir().mkpath(moved + fDir.path()));
  ASSERT_TRUE(QDir().rename(fBackups, moved + fBackups));
  fBackup->RestoreOptions().SourceRoot = moved;
  fBackup->RestoreOptions().RestoreMode = rmDirectory;
  fBackup->RestoreOptions().RestoreDirectory = fDir.filePath("restored");
  EXPECT_EQ(Restore().Files, 3) << fBackup->Failures().join('\n').toStdString();

  // The same files again: identical ones are no conflict; a changed one stays as it is.
  const QString changed = fDir.filePath("restored/" + QFileInfo(fOriginals[1]).fileName());
  {
    QFile f(changed);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("edited since");
  }
  TBackupTotals again = Restore();
  EXPECT_EQ(again.Files, 0);
  EXPECT_EQ(again.Skipped, 2);
  ASSERT_EQ(fBackup->Failures().size(), 1);
  EXPECT_EQ(fBackup->Failures()[0], "Skip: " + changed + " - duplicate file");
  EXPECT_EQ(Bytes(changed), QByteArray("edited since"));
  fBackup->RestoreOptions().ReplaceExisting = true;
  again = Restore();
  EXPECT_EQ(again.Files, 3);
  EXPECT_EQ(Bytes(changed), fBytes[1]);

  QDir(moved).removeRecursively();
  fBackup->RestoreOptions().ReplaceExisting = false;
  fBackup->RestoreOptions().RestoreDirectory = fDir.filePath("restored2");
  const TBackupTotals gone = Restore();
  EXPECT_EQ(gone.Files, 0);
  ASSERT_EQ(fBackup->Failures().size(), 1);
  EXPECT_TRUE(fBackup->Failures()[0].startsWith("No file of the backup set is found"));
}

// "Update database" points each column whose path was the file's original at the restored file,
// and nothing else: a photo is never pointed at a copy, also in a set whose photo file carries a
// copy's id (as the earlier program recorded them).
TEST_F(RestoreTest, UpdateDatabaseFollowsOnlyTheMatchingColumns) {
  Exec(QStringLiteral("update backupfile set itemid = %1 where original_file = %2")
           .arg(fCopy)
           .arg(QuotedStr(fOriginals[0])));
  const QString other = fDir.filePath("restored");
  fBackup->RestoreOptions().RestoreMode = rmDirectory;
  fBackup->RestoreOptions().RestoreDirectory = other;
  fBackup->RestoreOptions().UpdateDatabase = true;
  ASSERT_EQ(Restore().Files, 3) << fBackup->Failures().join('\n').toStdString();
  const auto photo = TPersObj::CreateLoaded<TFoto>(fPhotos[0]);
  EXPECT_EQ(photo->FileName(), other + "/" + QFileInfo(fOriginals[0]).fileName());
  EXPECT_EQ(photo->DefaultFileName(), photo->FileName());
  EXPECT_EQ(Value(QStringLiteral("select filename from reproducties where reproid = %1").arg(fCopy)).toString(),
            other + "/a_edit.jpg");
  EXPECT_EQ(TPersObj::CreateLoaded<TFoto>(fPhotos[1])->FileName(), other + "/" + QFileInfo(fOriginals[1]).fileName());
}

// Resetting marks: of one set, and of a period to "dummy backup" (which an incremental run then
// skips); deleting a set keeps its file rows.
TEST_F(RestoreTest, MarksOfASetAndOfAPeriod) {
  EXPECT_EQ(Mark(fPhotos[0]), fSet);
  fBackup->ResetPhotos(fSet);
  EXPECT_EQ(Mark(fPhotos[0]), 0);
  EXPECT_EQ(Mark(fPhotos[1]), 0);

  fBackup->Options().SelectionMode = smResetDummy;
  fBackup->Options().StartDate = QDate(1800, 1, 1);
  fBackup->Options().EndDate = QDate(2099, 12, 31);
  EXPECT_EQ(fBackup->ResetBackupStatus(), 2);
  EXPECT_EQ(Mark(fPhotos[0]), -1);
  EXPECT_TRUE(CandidatePhotos({}).empty());
  fBackup->Options().SelectionMode = smResetNew;
  fBackup->Options().StartDate = QDate(1800, 1, 1);
  fBackup->Options().EndDate = QDate(2099, 12, 31);
  EXPECT_EQ(fBackup->ResetBackupStatus(), 2);
  EXPECT_EQ(CandidatePhotos({}), fPhotos);

  fBackup->DeleteBackup(fSet);
  EXPECT_EQ(Count("select count(*) from backup"), 0);
  EXPECT_EQ(Count(QStringLiteral("select count(*) from backupfile where backupid = %1").arg(fSet)), 3);
}

// The database goes through Firebird's own backup while the archive is open and being written: the
// restored copy validates, opens, and holds the photos.
TEST_F(BackupTest, TheDatabaseCopyValidatesAndOpens) {
  Import({Picture("a.jpg"), Picture("b.jpg")});
  fDm.Database().StartTransaction();  // work of this session still open while the copy is taken
  fDm.ExecSQL("update foto set omschrijving = 'uncommitted'");
  TBackupOptions options;
  options.IncludeDatabase = true;
  fBackup->Options() = options;
  fBackup->Options().BackupName = "With database";
  fBackup->Options().TargetDirectory = fBackups;
  ASSERT_TRUE(fBackup->CollectFiles());
  ASSERT_TRUE(fBackup->CopyToDisk()) << fBackup->Failures().join('\n').toStdString();
  fDm.Database().Rollback();
  ASSERT_TRUE(fBackup->SaveBackup());
  const int set = fBackup->Totals().SetId;
  const QString fbk = QDir(fBackups).filePath("batch_1/archive.adb.fbk");
  ASSERT_TRUE(QFileInfo::exists(fbk)) << FilesBelow(fBackups).join(' ').toStdString();

  fBackup->RestoreOptions().RestoreDatabase = true;
  fBackup->RestoreOptions().RestorePictures = false;
  fBackup->RestoreOptions().RestoreMode = rmDirectory;
  fBackup->RestoreOptions().RestoreDirectory = fDir.filePath("restored");
  const auto files = fBackup->RestoreFileList(set);
  ASSERT_EQ(files.size(), 1u);
  ASSERT_EQ(fBackup->RestoreFiles(set, fBackup->RestoreFileList(set)).Files, 1)
      << fBackup->Failures().join('\n').toStdString();
  const QString restored = fDir.filePath("restored/archive.adb");
  QString said;
  EXPECT_EQ(RunProgram("gfix", {"-v", "-full", "-user", "sysdba", restored}, &said), 0) << said.toStdString();
  EXPECT_TRUE(said.trimmed().isEmpty()) << said.toStdString();
  TdmMain copy;
  copy.Connect(restored);
  EXPECT_EQ(Scalar(copy, "select count(*) from foto").toInt(), 2);
  EXPECT_EQ(Scalar(copy, "select count(*) from foto where omschrijving = 'uncommitted'").toInt(), 0);
  copy.Disconnect();
}

// A disc set goes into an ISO image by bare names in its root, and comes back from the image
// (read with xorriso, no mount) into the photos' own places.
TEST_F(BackupTest, ADiscSetComesBackFromItsImage) {
  const std::vector<int> ids = Import({Picture("a.jpg"), Picture("b.jpg")});
  Import({Picture("second/a.jpg")});
  QList<QByteArray> bytes;
  QStringList originals;
  for (int id : {ids[0], ids[1], ids[1] + 1}) {
    originals << PhotoFile(id);
    QFile f(originals.last());
    f.open(QIODevice::ReadOnly);
    bytes << f.readAll();
  }
  TBackupOptions options;
  options.Medium = TBackup::mdDisc;
  options.VolumeName = "Disc 1";
  options.BackupName = "Disc 1";
  options.DiscTarget = fDir.filePath("set.iso");
  const TBackupTotals totals = Backup(options);
  ASSERT_TRUE(totals.Recorded) << fBackup->Failures().join('\n').toStdString();
  EXPECT_EQ(Count("select count(*) from backupfile where backup_file in ('a.jpg', 'a_2.jpg', 'b.jpg')"), 3);

  for (const QString& file : originals) QFile::remove(file);
  ASSERT_TRUE(fBackup->UseDiscImage(options.DiscTarget)) << fBackup->Failures().join('\n').toStdString();
  EXPECT_EQ(fBackup->RestoreFiles(totals.SetId, fBackup->RestoreFileList(totals.SetId)).Files, 3)
      << fBackup->Failures().join('\n').toStdString();
  for (int i = 0; i < originals.size(); ++i) {
    QFile f(originals[i]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << originals[i].toStdString();
    EXPECT_EQ(f.readAll(), bytes[i]) << originals[i].toStdString();
  }
}
