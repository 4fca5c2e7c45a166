// The photo module's image work on a real archive and real camera JPEGs: edit
// copies and their names, transforms that never touch an original, and files
// changed by other programs.

#include "catalogue_support.h"

#include "catalogue/dm_foto.h"
#include "catalogue/foto.h"

#include <QCryptographicHash>
#include <QFile>
#include <QImageReader>

namespace {

// Returns the SHA-1 of the whole file, or an empty array when the file cannot be opened; tests
// compare hashes before and after an operation to show an original's bytes stayed the same.
QByteArray Hash(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
}

// Asks QImageReader for the dimensions stored in the file; an invalid QSize comes back when the
// file is missing or unreadable, which fails any size comparison.
QSize ImageSize(const QString& file) {
  return QImageReader(file).size();
}

// One row of the reproducties table for photo 7, filename and omschrijving; the defaulted equality
// lets whole vectors of rows be compared in a single EXPECT_EQ.
struct TCopyRow {
  QString File, Description;
  bool operator==(const TCopyRow&) const = default;
};

class ImageWorkTest : public CatalogueTest {
 protected:
  TdmFoto& Foto() { return Catalogue().Foto(); }

  // Batch 2009/012 whose folder holds photo 007 (default file = original unless given).
  std::unique_ptr<TFoto> Photo(const QString& batchFolder, const QString& original, const QString& defaultFile = {}) {
    AddBatch(1, 0, QStringLiteral("2009"), QStringLiteral("012"), batchFolder);
    // An empty defaultFile makes the default file the original itself, the case in which an edit
    // has to make a copy first.
    AddPhoto(7, 1, QStringLiteral("007"), original, defaultFile.isEmpty() ? original : defaultFile);
    // Photo 7 is read back from the database, so the object starts from exactly the rows just
    // written.
    return TPersObj::CreateLoaded<TFoto>(7);
  }
  // Rows are ordered by reproid, so the vector lists copies in the order they were recorded; only
  // photo 7's copies are read.
  std::vector<TCopyRow> StoredCopies() {
    std::vector<TCopyRow> rows;
    for (const TRowData& row : TPersistence::ReadRows(
             QStringLiteral("select filename, omschrijving from reproducties where fotoid = 7 order by reproid")))
      rows.push_back({row.AsString(QStringLiteral("filename")), row.AsString(QStringLiteral("omschrijving"))});
    return rows;
  }

  // Counts calls to the folder question. The lambda answers with an empty string, and the tests
  // that check the count expect zero, so a folder was found without asking.
  int fAsked = 0;
  TdmFoto::TAskFolder fAsk = [this] {
    ++fAsked;
    return QString();
  };
};

// The batch folder's name holds an apostrophe, so every stored path passes through SQL quoting.
// The expected copy names use a lowercase f, the year, batch and photo numbers, and a counter that
// rises per copy: the first call gives copy(1), the second copy(2).
TEST_F(ImageWorkTest, EditCopiesAreNamedAfterBatchAndPhotoAndCountOn) {
  const QString folder = fDir.filePath(QStringLiteral("O'Brien's photos"));
  const QString original = CameraJpeg(QStringLiteral("Canon_40D.jpg"), folder, QStringLiteral("F2009_012_007.jpg"));
  auto photo = Photo(folder, original);

  TCopy* first = Foto().MakeEditCopy(*photo, false, fAsk);
  ASSERT_NE(first, nullptr);
  // Passing true makes this copy the photo's default file, which the defaultfilename check below
  // relies on.
  TCopy* second = Foto().MakeEditCopy(*photo, true, fAsk);
  ASSERT_NE(second, nullptr);

  const QString copy1 = folder + QStringLiteral("/f2009_012_007 copy(1).jpg");
  const QString copy2 = folder + QStringLiteral("/f2009_012_007 copy(2).jpg");
  EXPECT_EQ(first->FileName(), copy1);
  // The first copy is a byte-for-byte duplicate of the original.
  EXPECT_EQ(Hash(copy1), Hash(original));
  EXPECT_EQ(StoredCopies(), std::vector<TCopyRow>({{copy1, "copy of " + original}, {copy2, "copy of " + original}}));
  EXPECT_EQ(Value("select defaultfilename from foto where fotoid = 7").toString(), copy2);  // asked the second time
  // The original stays recorded as the photo's file; only the default moves.
  EXPECT_EQ(Value("select filename from foto where fotoid = 7").toString(), original);
  EXPECT_EQ(fAsked, 0);
  EXPECT_TRUE(fShown.isEmpty()) << fShown.join('\n').toStdString();
}

// Two unusable batch folders are tried: none at all, and a path that does not exist. In both cases
// the copy lands in the original's own folder.
TEST_F(ImageWorkTest, AnEditCopyGoesBesideTheFileWhenTheBatchFolderIsUnusable) {
  const QString photos = fDir.filePath(QStringLiteral("photos"));
  const QString original = CameraJpeg(QStringLiteral("Canon_40D.jpg"), photos);
  for (const QString& batchFolder : {QString(), fDir.filePath(QStringLiteral("gone"))}) {
    SCOPED_TRACE(batchFolder.toStdString());
    // Both tables are emptied so that each round can add batch 1 and photo 7 again under the same
    // ids.
    Exec("delete from film");
    Exec("delete from foto");
    auto photo = Photo(batchFolder, original);
    TCopy* copy = Foto().MakeEditCopy(*photo, false, fAsk);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(QFileInfo(copy->FileName()).path(), photos);
    EXPECT_TRUE(QFile::exists(copy->FileName()));
  }
  EXPECT_EQ(fAsked, 0);
}

// The photo's file is a raw file and its default is a JPEG extract beside it, so the copy is made
// from the extract.
TEST_F(ImageWorkTest, AnEditCopyOfARawExtractRecordsTheExtractFirst) {
  const QString folder = fDir.filePath(QStringLiteral("raw"));
  const QString raw = WriteFile(folder + QStringLiteral("/IMG_0042.CR2"), "raw data");
  const QString extract = CameraJpeg(QStringLiteral("Nikon_D70.jpg"), folder, QStringLiteral("IMG_0042.jpg"));
  auto photo = Photo(folder, raw, extract);

  TCopy* copy = Foto().MakeEditCopy(*photo, true, fAsk);
  ASSERT_NE(copy, nullptr);
  // The extract is recorded first as a reproduction of its own with an "Original raw-extract"
  // description, then the copy, so one call leaves two rows.
  EXPECT_EQ(StoredCopies(), std::vector<TCopyRow>({{extract, "Original raw-extract: " + extract},
                                                   {copy->FileName(), "copy of " + extract}}));
  EXPECT_EQ(photo->DefaultFileName(), copy->FileName());
}

TEST_F(ImageWorkTest, TransformsNeverTouchTheOriginal) {
  const QString folder = fDir.filePath(QStringLiteral("edit"));
  const QString original = CameraJpeg(QStringLiteral("Canon_PowerShot_S40.jpg"), folder);  // 480x360
  // The hash is taken before any edit, so each later check can show the original never changed.
  const QByteArray originalHash = Hash(original);
  auto photo = Photo(folder, original);

  // The default file is the original: the turn happens on a new copy, which becomes the default.
  const QImage turned = Foto().EditPhotoImage(*photo, 2, {}, fAsk);
  // The returned image is at thumbnail scale. With 2, the 480x360 landscape comes back as a
  // 192x256 portrait, matching the stored thumbnail checked below, while the copy on disk keeps
  // full size at 360x480.
  EXPECT_EQ(turned.size(), QSize(192, 256));
  EXPECT_EQ(Hash(original), originalHash);
  const QString copy = Value("select defaultfilename from foto where fotoid = 7").toString();
  // A default file that differs from the original shows a copy was made, not the original turned.
  ASSERT_NE(copy, original);
  EXPECT_EQ(ImageSize(copy), QSize(360, 480));
  EXPECT_EQ(Count("select count(*) from reproducties where fotoid = 7"), 1);
  EXPECT_EQ(TPersObj::CreateLoaded<TFoto>(7)->Thumbnail().size(), QSize(192, 256));

  // Now the copy is edited in place: no further copy.
  const QImage back = Foto().EditPhotoImage(*photo, 4, {}, fAsk);
  // With 4 it turns back: the returned image is 256x192, the copy on disk is 480x360 again, and
  // there is still only one reproduction row.
  EXPECT_EQ(back.size(), QSize(256, 192));
  EXPECT_EQ(ImageSize(copy), QSize(480, 360));
  EXPECT_EQ(Count("select count(*) from reproducties where fotoid = 7"), 1);
  EXPECT_EQ(Hash(original), originalHash);

  // Without a file to work on nothing happens.
  photo->SetDefaultFileName(folder + QStringLiteral("/gone.jpg"));
  // A missing default file makes the edit return a null image without asking for a folder.
  EXPECT_TRUE(Foto().EditPhotoImage(*photo, 2, {}, fAsk).isNull());
  EXPECT_EQ(fAsked, 0);
}

TEST_F(ImageWorkTest, FilesChangedByOtherProgramsAreRecorded) {
  const QString folder = fDir.filePath(QStringLiteral("external"));
  const QString original = CameraJpeg(QStringLiteral("Canon_PowerShot_S40.jpg"), folder);  // landscape
  const QString known = CameraJpeg(QStringLiteral("Canon_40D.jpg"), folder, QStringLiteral("known.jpg"));
  const QString fresh = CameraJpeg(QStringLiteral("Fujifilm_FinePix_E500.jpg"), folder);  // portrait
  auto photo = Photo(folder, original);
  // A known copy is added and the photo reloaded so the object knows of it. The thumbnail is then
  // requested and saved, so later checks can see it change.
  AddCopy(30, 7, known);
  photo = TPersObj::CreateLoaded<TFoto>(7);
  photo->RequestThumbnail();
  ASSERT_TRUE(photo->Save());

  // A copy already known, however its name is written: nothing to do.
  Foto().ExternalEdit(*photo, known.toUpper());
  // The path was passed upper-cased and still matched the known copy, so no row was added and the
  // default stayed the original.
  EXPECT_EQ(StoredCopies().size(), 1u);
  EXPECT_EQ(photo->DefaultFileName(), original);

  // The default file itself (here the original): only a new thumbnail, no copy.
  CameraJpeg(QStringLiteral("Fujifilm_FinePix_E500.jpg"), folder, QFileInfo(original).fileName());
  // The original was first overwritten with the portrait Fujifilm picture, so its new thumbnail
  // comes out 151x256.
  Foto().ExternalEdit(*photo, original);
  EXPECT_EQ(StoredCopies().size(), 1u);
  EXPECT_EQ(TPersObj::CreateLoaded<TFoto>(7)->Thumbnail().size(), QSize(151, 256));

  // A new file: recorded as a copy and shown from now on.
  CameraJpeg(QStringLiteral("Canon_PowerShot_S40.jpg"), folder, QFileInfo(fresh).fileName());
  // The fresh file was first overwritten with the landscape picture, so a 256x192 thumbnail shows
  // it was read from this file and not from the now-portrait original.
  Foto().ExternalEdit(*photo, fresh);
  ASSERT_EQ(StoredCopies().size(), 2u);
  EXPECT_EQ(StoredCopies()[1].File, fresh);
  auto back = TPersObj::CreateLoaded<TFoto>(7);
  EXPECT_EQ(back->DefaultFileName(), fresh);
  // Recording an external copy moves only the default; the photo's own file stays the original.
  EXPECT_EQ(back->FileName(), original);
  EXPECT_EQ(back->Thumbnail().size(), QSize(256, 192));
  EXPECT_TRUE(fShown.isEmpty()) << fShown.join('\n').toStdString();
}

}  // namespace
