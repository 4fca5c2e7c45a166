// Photos on a real archive: fields, keywords, copies, thumbnails from real
// camera JPEGs, delete, duplicates, and the two ways a batch of photos loads.

#include "catalogue_support.h"

#include "catalogue/film.h"
#include "catalogue/foto.h"
#include "imaging/foto_image.h"

#include <QBuffer>
#include <QFile>

#include <algorithm>

namespace {

using TState = TPersObj::TState;

class FotoTest : public CatalogueTest {
 protected:
  QString Folder() const { return fDir.filePath(QStringLiteral("photos")); }

  int StoredThumbnailBytes(int fotoId) {
    return Value(QStringLiteral("select octet_length(afbeelding) from foto where fotoid = %1").arg(fotoId)).toInt();
  }
  QImage StoredThumbnail(int fotoId) {
    return ThumbnailFromBlob(
        Value(QStringLiteral("select afbeelding from foto where fotoid = %1").arg(fotoId)).toByteArray());
  }
};

std::vector<int> IdsOf(TEnumerator e) {
  std::vector<int> ids;
  while (TPersObj* item = e.Next()) ids.push_back(item->Id());
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Each setter's value must survive a save and a fresh load, so the loaded object's Fields() is
// compared whole with the saved one's, and derived texts are checked on top.
TEST_F(FotoTest, EveryFieldReachesItsColumnAndComesBack) {
  AddBatch(3, 0, QStringLiteral("2009"), QStringLiteral("012"));
  const QDateTime date(QDate(2009, 5, 30), QTime());
  // The EXIF time is carried as a full date-time on the day 1899-12-30, so the comparison covers
  // the date part as well as 15:56:01.
  const QDateTime time(QDate(1899, 12, 30), QTime(15, 56, 1));
  auto photo = TPersObj::CreateNew<TFoto>();
  photo->SetFilmId(3);
  photo->SetQuality(4);
  photo->SetDiskLabel(QStringLiteral("FOTO_07"));
  photo->SetDescription(QStringLiteral("Quay with O'Brien's boat"));
  photo->SetFotoNr(QStringLiteral("007"));
  // SetFileName also sets the default file name, so SetDefaultFileName below must come after it or
  // the .nef path would become the default.
  photo->SetFileName(QStringLiteral("/media/anna/FOTO_07/F2009_012_007.nef"));
  photo->SetLocation(QStringLiteral("Dún Laoghaire"));
  photo->SetReportageId(9);
  photo->SetDefaultFileName(QStringLiteral("/media/anna/FOTO_07/F2009_012_007.jpg"));
  photo->SetExifDate(date);
  photo->SetExifTime(time);
  photo->SetExifMake(QStringLiteral("Canon"));
  photo->SetExifModel(QStringLiteral("Canon EOS 40D"));
  photo->SetExifHeight(2592);
  photo->SetExifWidth(3888);
  photo->SetExifIsColor(QStringLiteral("Color"));
  photo->SetExifFlash(QStringLiteral("No"));
  photo->SetExifFocalLength(QStringLiteral("135"));
  photo->SetExifExposure(QStringLiteral("1/160 sec"));
  photo->SetExifAperture(QStringLiteral("7.1"));
  photo->SetExifWhiteBalance(QStringLiteral("Auto"));
  photo->SetExifColorSpace(QStringLiteral("sRGB"));
  photo->SetExifIso(QStringLiteral("100"));
  photo->SetExifComments(QStringLiteral("a comment"));
  photo->SetExifDpi(QStringLiteral("72"));
  photo->SetExifXml(QStringLiteral("Exif.Image.Make=Canon\nExif.Image.Model=Canon EOS 40D"));
  photo->SetBackupId(2);
  photo->SetPhotographer(QStringLiteral("Anna"));
  photo->SetFotoTag(QStringLiteral("red"));
  photo->SetFlickrKey(QStringLiteral("k1"));
  photo->SetFlickrUser(QStringLiteral("u1"));
  ASSERT_TRUE(photo->Save());

  auto back = TPersObj::CreateLoaded<TFoto>(photo->Id());
  EXPECT_EQ(back->Fields(), photo->Fields());
  // The search name is the base name of the default file, upper-cased: "F2009_012_007.jpg" becomes
  // "F2009_012_007.JPG"; the .nef file name plays no part.
  EXPECT_EQ(back->SearchFileName(), QStringLiteral("F2009_012_007.JPG"));
  EXPECT_EQ(back->ExifTime(), time);
  // The display text joins batch 3's year and number with the photo number: "2009" + " / " + "012"
  // + " - " + "007".
  EXPECT_EQ(back->DisplayText(), QStringLiteral("2009 / 012 - 007"));
  // The list texts are the display text, description, location and file name, followed by an empty
  // fifth column for this photo.
  EXPECT_EQ(back->ListItemTexts(),
            QStringList({"2009 / 012 - 007", "Quay with O'Brien's boat", QString::fromUtf8("Dún Laoghaire"),
                         "/media/anna/FOTO_07/F2009_012_007.nef", ""}));
  // Anything put in fShown during the test fails it, and its entries are printed one per line.
  EXPECT_TRUE(fShown.isEmpty()) << fShown.join('\n').toStdString();
}

// A plain unsaved TFoto shows that the setters update the derived fields at once, without the
// database.
TEST_F(FotoTest, FileNameSetterFollowsWithDefaultFileSearchNameAndThumbnail) {
  TFoto photo;
  photo.SetFileName(QStringLiteral("/foto/2009/img_0042.CR2"));
  EXPECT_EQ(photo.DefaultFileName(), QStringLiteral("/foto/2009/img_0042.CR2"));
  EXPECT_EQ(photo.SearchFileName(), QStringLiteral("IMG_0042.CR2"));
  EXPECT_TRUE(photo.ThumbnailDirty());

  // A Windows-style path with backslashes still yields the base name "IMG_0042.JPG", and the
  // default file name can differ from the file name, which keeps the .CR2 path.
  photo.SetDefaultFileName(QStringLiteral("D:\\foto\\2009\\img_0042.jpg"));
  EXPECT_EQ(photo.SearchFileName(), QStringLiteral("IMG_0042.JPG"));
  EXPECT_EQ(photo.FileName(), QStringLiteral("/foto/2009/img_0042.CR2"));
}

// The description column takes 400 characters, the location 50 and the photo number 10, so
// "0123456789abc" (13 characters) is stored as "0123456789". The apostrophe checks that the quote
// survives the save.
TEST_F(FotoTest, LongTextsAreCutToTheirColumns) {
  const QString longText = QStringLiteral("O'Hara's ") + QString(600, QLatin1Char('x'));
  auto photo = TPersObj::CreateNew<TFoto>();
  photo->SetDescription(longText);
  photo->SetLocation(longText);
  photo->SetFotoNr(QStringLiteral("0123456789abc"));
  ASSERT_TRUE(photo->Save());
  const QString where = QStringLiteral(" from foto where fotoid = %1").arg(photo->Id());
  EXPECT_EQ(Value("select omschrijving" + where).toString(), longText.left(400));
  EXPECT_EQ(Value("select locatie" + where).toString(), longText.left(50));
  EXPECT_EQ(Value("select fotonr" + where).toString(), QStringLiteral("0123456789"));
  EXPECT_TRUE(fShown.isEmpty()) << fShown.join('\n').toStdString();
}

// The thumbnail's longer side becomes 256 and the other side is scaled in proportion: 480x360
// gives 360*256/480 = 192, and 59x100 gives 59*256/100 = 151.04, stored as 151, so small images
// are enlarged.
TEST_F(FotoTest, ThumbnailFromACameraJpegIsStoredAsJpegOfTheLongestSide) {
  const struct {
    const char* Sample;
    QSize Expected;
  } cases[] = {
      {"Canon_PowerShot_S40.jpg", QSize(256, 192)},    // landscape 480x360
      {"Fujifilm_FinePix_E500.jpg", QSize(151, 256)},  // portrait 59x100, scaled up
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Sample);
    auto photo = TPersObj::CreateNew<TFoto>();
    photo->SetFileName(CameraJpeg(QString::fromUtf8(c.Sample), Folder()));
    ASSERT_TRUE(photo->Save());
    // Saving builds the thumbnail and clears the dirty flag.
    EXPECT_FALSE(photo->ThumbnailDirty());
    EXPECT_EQ(photo->Thumbnail().size(), c.Expected);

    QByteArray stored =
        Value(QStringLiteral("select afbeelding from foto where fotoid = %1").arg(photo->Id())).toByteArray();
    // FF D8 is the JPEG start-of-image marker, so the blob must be JPEG data and not some other
    // image format.
    ASSERT_TRUE(stored.startsWith("\xFF\xD8")) << "not a JPEG";
    QBuffer buffer(&stored);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    // The stored JPEG must be written at quality 100, as estimated from the blob's own bytes.
    EXPECT_EQ(EstimateJpegQuality(buffer), 100);
    // A reload decodes the stored blob rather than the camera file, and it must give the same
    // size.
    auto back = TPersObj::CreateLoaded<TFoto>(photo->Id());
    EXPECT_EQ(back->Thumbnail().size(), c.Expected);
  }
  EXPECT_TRUE(fShown.isEmpty()) << fShown.join('\n').toStdString();
}

// Three kinds of unusable default file are tried: none at all, a path that does not exist, and a
// file with a .jpg name but text content.
TEST_F(FotoTest, ThumbnailStaysWhenThereIsNoUsableSource) {
  const QString picture = CameraJpeg(QStringLiteral("Canon_PowerShot_S40.jpg"), Folder());
  const QString text = WriteFile(Folder() + QStringLiteral("/notes.jpg"), "not a picture at all");
  const struct {
    const char* Name;
    QString NewDefault;
  } cases[] = {
      {"empty default file", QString()},
      {"missing file", Folder() + QStringLiteral("/gone.jpg")},
      {"not an image", text},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto photo = TPersObj::CreateNew<TFoto>();
    photo->SetFileName(picture);
    ASSERT_TRUE(photo->Save());
    // The stored thumbnail is decoded before the change so that pixels, not blob bytes, are
    // compared afterwards.
    const QImage before = StoredThumbnail(photo->Id());
    ASSERT_FALSE(before.isNull());

    // A thumbnail is requested from the unusable source. The save must still succeed and leave the
    // photo Clean, and the old stored thumbnail must stay unchanged.
    photo->SetDefaultFileName(c.NewDefault);
    photo->RequestThumbnail();
    EXPECT_TRUE(photo->Save());
    EXPECT_EQ(photo->State(), TState::Clean);
    EXPECT_EQ(StoredThumbnail(photo->Id()), before);
  }

  // A new photo without a usable source is saved without a thumbnail.
  for (const QString& source : {Folder() + QStringLiteral("/gone.jpg"), text}) {
    auto photo = TPersObj::CreateNew<TFoto>();
    photo->SetFileName(source);
    EXPECT_TRUE(photo->Save());
    EXPECT_TRUE(photo->Thumbnail().isNull());
    // octet_length gives NULL for a NULL blob, and toInt() turns that into 0, so 0 here means no
    // thumbnail bytes were stored.
    EXPECT_EQ(StoredThumbnailBytes(photo->Id()), 0);
  }
  EXPECT_TRUE(fShown.isEmpty()) << fShown.join('\n').toStdString();
}

// Keywords are trimmed and matched case-insensitively: "  harbour " and "HARBOUR" both find the
// existing "Harbour" (id 1), "fog" is created, and the blank entry is dropped. That makes 2
// keywords and 2 links, with no duplicate link.
TEST_F(FotoTest, KeywordsAreFoundOrCreatedAndLinkedOnce) {
  AddKeyword(1, QStringLiteral("Harbour"));
  auto photo = TPersObj::CreateNew<TFoto>();
  photo->AddKeywords(
      {QStringLiteral("  harbour "), QStringLiteral("fog"), QStringLiteral("HARBOUR"), QStringLiteral("  ")});
  ASSERT_TRUE(photo->Save());
  EXPECT_EQ(Count("select count(*) from keywords"), 2);
  EXPECT_EQ(Count(QStringLiteral("select count(*) from kw_assoc where parentid = %1").arg(photo->Id())), 2);

  auto back = TPersObj::CreateLoaded<TFoto>(photo->Id());
  QStringList texts = back->KeywordTexts();
  texts.sort();
  // The keyword keeps its stored spelling "Harbour", not the spelling that was passed in.
  EXPECT_EQ(texts, QStringList({"Harbour", "fog"}));

  // Removal matches the same way, so " FOG" drops the fog link and leaves only child 1.
  back->RemoveKeyword(QStringLiteral(" FOG"));
  ASSERT_TRUE(back->Save());
  EXPECT_EQ(Value(QStringLiteral("select list(childid) from kw_assoc where parentid = %1").arg(photo->Id())).toString(),
            QStringLiteral("1"));
  EXPECT_EQ(Count("select count(*) from keywords"), 2);  // the keyword itself stays
}

// Both photos get the same links, so the checks after the delete can show that only photo 10's
// rows go.
TEST_F(FotoTest, DeletingAPhotoRemovesItsLinksAndCopiesButKeepsKeywords) {
  AddBatch(1, 0, QStringLiteral("2009"), QStringLiteral("001"));
  AddPhoto(10, 1, QStringLiteral("001"));
  AddPhoto(11, 1, QStringLiteral("002"));
  AddKeyword(1, QStringLiteral("sea"));
  AddKeyword(2, QStringLiteral("sand"));
  for (int photo : {10, 11}) {
    LinkKeyword(photo, 1);
    LinkKeyword(photo, 2);
    Exec(QStringLiteral("insert into al_assoc (parentid, childid) values (500, %1)").arg(photo));
    Exec(QStringLiteral("insert into fod_assoc (parentid, childid) values (%1, 600)").arg(photo));
  }
  // Photo 10 also gets a link to keyword 99, which has no row. The delete must still succeed, and
  // the parentid = 10 count below must include this link too.
  LinkKeyword(10, 99);  // a keyword that no longer exists
  AddCopy(20, 10, QStringLiteral("/foto/a copy(1).jpg"));
  AddCopy(21, 10, QStringLiteral("/foto/a copy(2).jpg"));
  AddCopy(22, 11, QStringLiteral("/foto/b copy(1).jpg"));

  auto photo = TPersObj::CreateLoaded<TFoto>(10);
  // Marking the photo deleted does nothing by itself; the following Save removes the record and
  // its dependent rows.
  photo->MarkDeleted();
  ASSERT_TRUE(photo->Save());

  // For kw_assoc and fod_assoc the photo is the parent; for al_assoc, checked next, it is the
  // child.
  for (const char* table : {"kw_assoc", "fod_assoc"})
    EXPECT_EQ(Count(QStringLiteral("select count(*) from %1 where parentid = 10").arg(QLatin1String(table))), 0)
        << table;
  EXPECT_EQ(Count("select count(*) from al_assoc where childid = 10"), 0);
  EXPECT_EQ(Count("select count(*) from reproducties where fotoid = 10"), 0);
  EXPECT_EQ(Count("select count(*) from foto where fotoid = 10"), 0);
  // The other photo and the keywords stay as they were.
  EXPECT_EQ(Count("select count(*) from keywords"), 2);
  EXPECT_EQ(Count("select count(*) from kw_assoc where parentid = 11"), 2);
  EXPECT_EQ(Count("select count(*) from al_assoc where childid = 11"), 1);
  EXPECT_EQ(Count("select count(*) from reproducties where fotoid = 11"), 1);
  EXPECT_TRUE(fShown.isEmpty()) << fShown.join('\n').toStdString();
}

// The photo is saved first, so it has an Id that the copies can take.
TEST_F(FotoTest, CopiesAreAddedAndRemovedWithThePhoto) {
  auto photo = TPersObj::CreateNew<TFoto>();
  ASSERT_TRUE(photo->Save());
  auto first = TPersObj::CreateNew<TCopy>();
  first->SetFileName(QStringLiteral("/foto/x copy(1).jpg"));
  // AddCopy takes ownership of the copy and returns a pointer to it, which later calls use to
  // refer to that copy.
  TCopy* kept = photo->AddCopy(std::move(first));
  auto second = TPersObj::CreateNew<TCopy>();
  second->SetFileName(QStringLiteral("/foto/x copy(2).jpg"));
  TCopy* dropped = photo->AddCopy(std::move(second));
  EXPECT_EQ(kept->FotoId(), photo->Id());
  // Adding a copy marks the photo Modified, so the copies are written by the photo's Save.
  EXPECT_EQ(photo->State(), TState::Modified);
  ASSERT_TRUE(photo->Save());
  EXPECT_EQ(Count(QStringLiteral("select count(*) from reproducties where fotoid = %1").arg(photo->Id())), 2);

  // Removing a copy and saving deletes its row, leaving only the first copy.
  photo->RemoveCopy(dropped);
  ASSERT_TRUE(photo->Save());
  auto back = TPersObj::CreateLoaded<TFoto>(photo->Id());
  EXPECT_EQ(IdsOf(back->Copies()), std::vector<int>{kept->Id()});

  // The tree node has a Keywords branch and a Copies branch, and each copy appears under Copies by
  // its file name.
  TTreeNode node;
  back->FillTreeNode(node);
  ASSERT_EQ(node.Children.size(), 2u);
  EXPECT_EQ(node.Children[0].Text, QStringLiteral("Keywords"));
  EXPECT_EQ(node.Children[1].Text, QStringLiteral("Copies"));
  ASSERT_EQ(node.Children[1].Children.size(), 1u);
  EXPECT_EQ(node.Children[1].Children[0].Text, QStringLiteral("/foto/x copy(1).jpg"));
}

// OwnFiles lists the default file first, then the original, then the copies. Copy 3 points at the
// default file, so that file is listed only once.
TEST_F(FotoTest, FilesOfAPhotoAreItsDefaultFileOriginalAndCopies) {
  const QString original = WriteFile(Folder() + QStringLiteral("/a.nef"), "raw");
  const QString shown = CameraJpeg(QStringLiteral("Canon_40D.jpg"), Folder(), QStringLiteral("a.jpg"));
  const QString edited = CameraJpeg(QStringLiteral("Canon_40D.jpg"), Folder(), QStringLiteral("a copy(1).jpg"));
  AddPhoto(1, 1, QStringLiteral("001"), original, shown);
  AddCopy(2, 1, edited);
  AddCopy(3, 1, shown);  // the same file twice counts once
  auto photo = TPersObj::CreateLoaded<TFoto>(1);
  EXPECT_EQ(photo->OwnFiles(), QStringList({shown, original, edited}));

  EXPECT_FALSE(photo->FilesReadOnly());
  // SetFilesReadOnly returns true when it succeeds, and FilesReadOnly reads the state back, so
  // both directions are checked.
  EXPECT_TRUE(photo->SetFilesReadOnly(true));
  EXPECT_TRUE(photo->FilesReadOnly());
  EXPECT_TRUE(photo->SetFilesReadOnly(false));
  EXPECT_FALSE(photo->FilesReadOnly());

  // DeleteFiles removes all three files and puts them in the trash, listed there by name, while
  // the database record is kept.
  EXPECT_TRUE(photo->DeleteFiles());
  for (const QString& file : {original, shown, edited}) EXPECT_FALSE(QFile::exists(file)) << file.toStdString();
  QStringList trashed = Trashed();
  trashed.sort();
  EXPECT_EQ(trashed, QStringList({"a copy(1).jpg", "a.jpg", "a.nef"}));
  EXPECT_EQ(Count("select count(*) from foto"), 1);  // the record stays
}

// The original is saved with a keyword, a copy and series, photographer and Flickr values, so the
// checks below can show which of these AssignFrom carries over.
TEST_F(FotoTest, AssignFromMakesADuplicateWithItsOwnKeywordLinks) {
  AddBatch(1, 0, QStringLiteral("2010"), QStringLiteral("004"));
  AddKeyword(1, QStringLiteral("sea"));
  auto original = TPersObj::CreateNew<TFoto>();
  original->SetFilmId(1);
  original->SetFotoNr(QStringLiteral("007"));
  original->SetFileName(CameraJpeg(QStringLiteral("Canon_40D.jpg"), Folder()));
  original->SetDescription(QStringLiteral("Dunes"));
  original->SetExifMake(QStringLiteral("Canon"));
  original->SetReportageId(5);
  original->SetPhotographer(QStringLiteral("Anna"));
  original->SetFlickrKey(QStringLiteral("k"));
  original->AddKeyword(QStringLiteral("sea"));
  auto copy = TPersObj::CreateNew<TCopy>();
  copy->SetFileName(QStringLiteral("/x.jpg"));
  original->AddCopy(std::move(copy));
  ASSERT_TRUE(original->Save());

  auto duplicate = TPersObj::CreateNew<TFoto>();
  duplicate->AssignFrom(*original);
  // The duplicate's thumbnail is marked dirty, so its own save builds one from the shared default
  // file.
  EXPECT_TRUE(duplicate->ThumbnailDirty());
  ASSERT_TRUE(duplicate->Save());

  auto back = TPersObj::CreateLoaded<TFoto>(duplicate->Id());
  // The duplicate's photo number gets the suffix "(c)": "007" becomes "007(c)".
  EXPECT_EQ(back->FotoNr(), QStringLiteral("007(c)"));
  EXPECT_EQ(back->DisplayText(), QStringLiteral("2010 / 004 - 007(c)"));
  EXPECT_EQ(back->Description(), QStringLiteral("Dunes"));
  EXPECT_EQ(back->ExifMake(), QStringLiteral("Canon"));
  EXPECT_EQ(back->DefaultFileName(), original->DefaultFileName());
  EXPECT_EQ(back->KeywordTexts(), QStringList({"sea"}));
  EXPECT_FALSE(back->Thumbnail().isNull());
  // Not carried over: series, photographer, Flickr fields, copies.
  EXPECT_EQ(back->ReportageId(), 0);
  EXPECT_EQ(back->Photographer(), QString());
  EXPECT_EQ(back->FlickrKey(), QString());
  EXPECT_EQ(back->Copies().Count(), 0);
  // The duplicate has its own keyword link, and the original keeps exactly its one link.
  EXPECT_EQ(Count(QStringLiteral("select count(*) from kw_assoc where parentid = %1").arg(original->Id())), 1);
}

// Six photos are made: 1 to 5 in film 1 and 6 in film 2. Keyword k is linked unless (p + k) % 3 ==
// 0, so photo 1 gets k1, k3 and k4. Photo p gets p % 3 copies, for example 2 for photo 2 and none
// for photo 3. Only photo 2 has a real JPEG, so only it has a thumbnail.
TEST_F(FotoTest, BulkLoadGivesTheSameObjectsAsLoadingRowByRow) {
  AddBatch(1, 0, QStringLiteral("2011"), QStringLiteral("003"));
  AddBatch(2, 0, QStringLiteral("2011"), QStringLiteral("004"));
  for (int k = 1; k <= 4; ++k) AddKeyword(k, QStringLiteral("k%1").arg(k));
  for (int p = 1; p <= 6; ++p) {
    auto photo = TPersObj::CreateNew<TFoto>();
    photo->SetFilmId(p <= 5 ? 1 : 2);
    photo->SetFotoNr(QStringLiteral("%1").arg(p, 3, 10, QLatin1Char('0')));
    photo->SetDescription(QStringLiteral("photo %1").arg(p));
    if (p == 2) photo->SetFileName(CameraJpeg(QStringLiteral("Nikon_D70.jpg"), Folder()));
    for (int k = 1; k <= 4; ++k)
      if ((p + k) % 3 != 0) photo->AddKeyword(QStringLiteral("k%1").arg(k));
    for (int c = 0; c < p % 3; ++c) {
      auto copy = TPersObj::CreateNew<TCopy>();
      copy->SetFileName(QStringLiteral("/copies/%1_%2.jpg").arg(p).arg(c));
      photo->AddCopy(std::move(copy));
    }
    ASSERT_TRUE(photo->Save());
  }
  // Photo 1 gets a link to keyword 99, which has no row. Both load paths must leave it out in the
  // same way.
  LinkKeyword(1, 99);  // a link whose keyword is gone shows in neither

  // With filmid only film 1's five photos load. With reportageid every photo is set to series 1,
  // so all six load.
  for (const char* link : {"filmid", "reportageid"}) {  // one batch, and photos of several batches
    SCOPED_TRACE(link);
    auto owner = TPersObj::CreateLoaded<TFilm>(1);
    TFotoCollection bulk(owner.get(), QString::fromLatin1(link));
    TFotoCollection perRow(owner.get(), QString::fromLatin1(link));
    // The update runs after both collections are built but before either loads, so both loads read
    // the same rows.
    if (QLatin1String(link) == QLatin1String("reportageid")) Exec("update foto set reportageid = 1");
    bulk.Load();
    perRow.LoadPerRow();
    TEnumerator a = bulk.GetEnumerator();
    TEnumerator b = perRow.GetEnumerator();
    ASSERT_EQ(a.Count(), QLatin1String(link) == QLatin1String("filmid") ? 5 : 6);
    ASSERT_EQ(a.Count(), b.Count());
    for (int i = 0; i < a.Count(); ++i) {
      auto* x = static_cast<TFoto*>(a.Next());
      // Objects are matched by Id rather than by position, because the two loads need not return
      // them in the same order.
      auto* y = static_cast<TFoto*>(perRow.FindById(x->Id()));
      ASSERT_NE(y, nullptr);
      SCOPED_TRACE(x->Id());
      EXPECT_EQ(x->Fields(), y->Fields());
      EXPECT_EQ(x->DateTime(), y->DateTime());
      EXPECT_EQ(x->ThumbnailJpeg(), y->ThumbnailJpeg());
      EXPECT_EQ(x->DisplayText(), y->DisplayText());
      EXPECT_EQ(IdsOf(x->Keywords()), IdsOf(y->Keywords()));
      EXPECT_EQ(IdsOf(x->Copies()), IdsOf(y->Copies()));
      EXPECT_EQ(x->OwnFiles(), y->OwnFiles());
      // Objects from either load must come back Clean, so loading itself marks nothing as changed.
      EXPECT_EQ(x->State(), TState::Clean);
    }
  }
  EXPECT_TRUE(fShown.isEmpty()) << fShown.join('\n').toStdString();
}

}  // namespace
