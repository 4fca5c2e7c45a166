// EXIF on a real archive: a photo read from a camera file and saved, the repair of missing EXIF
// dates, and the "Photo info" lines of the EXIF displays.

#include "catalogue_support.h"

#include "intake/exif_columns.h"
#include "intake/exif_data.h"
#include "intake/exif_date_repair.h"
#include "imaging/exif_xml.h"
#include "intake/photo_info.h"

#include "catalogue/catalogue.h"
#include "catalogue/foto.h"
#include "store/persistence.h"

#include <memory>

namespace {

// Exec and Value run SQL on the test catalogue. The helpers write film rows (the batches) and foto
// rows directly, so each test sets exactly the dates the repair must see.
class ExifArchiveTest : public CatalogueTest {
 protected:
  void AddDatedBatch(int id, const QString& year, const QString& number, const QString& date) {
    // An empty date is written as SQL null and any other date is quoted, so undated batches are
    // truly null.
    Exec(QStringLiteral("insert into film (filmid, jaar, volgnr, datum) values (%1, '%2', '%3', %4)")
             .arg(id)
             .arg(year, number, date.isEmpty() ? QStringLiteral("null") : u'\'' + date + u'\''));
  }
  void AddDatedPhoto(int id, int batch, const QString& exifDate) {
    // Every photo gets number 001, and an empty EXIF date becomes null in the same way.
    Exec(QStringLiteral("insert into foto (fotoid, filmid, fotonr, exifdate) values (%1, %2, '001', %3)")
             .arg(id)
             .arg(batch)
             .arg(exifDate.isEmpty() ? QStringLiteral("null") : u'\'' + exifDate + u'\''));
  }
  QDate PhotoDate(int id) {
    return Value(QStringLiteral("select exifdate from foto where fotoid = %1").arg(id)).toDate();
  }
  QDate BatchDate(int id) { return Value(QStringLiteral("select datum from film where filmid = %1").arg(id)).toDate(); }
  QString BatchMonth(int id) {
    return Value(QStringLiteral("select maand from film where filmid = %1").arg(id)).toString();
  }
};

TEST_F(ExifArchiveTest, ColumnsReadFromACameraFileLandInFoto) {
  AddDatedBatch(3, QStringLiteral("2004"), QStringLiteral("012"), {});
  auto photo = TPersObj::CreateNew<TFoto>();
  photo->SetFilmId(3);
  // The earlier photographer must be replaced by the owner name read from the file.
  photo->SetPhotographer(QStringLiteral("Earlier"));
  ASSERT_TRUE(ReadExifInto(*photo, QStringLiteral(QUILLORA_TESTDATA "/camera-jpeg/Canon_DIGITAL_IXUS_400.jpg")));
  ASSERT_TRUE(photo->Save()) << fShown.join('\n').toStdString();

  const QString where = QStringLiteral(" from foto where fotoid = %1").arg(photo->Id());
  const auto column = [&](const char* name) { return Value(QLatin1String("select ") + name + where); };
  EXPECT_EQ(column("exifmake").toString(), QStringLiteral("Canon"));
  EXPECT_EQ(column("exifmodel").toString(), QStringLiteral("Canon DIGITAL IXUS 400"));
  // exifdate holds the capture date at midnight, while exiftime holds the time of day.
  EXPECT_EQ(column("exifdate").toDateTime(), QDateTime(QDate(2004, 8, 27), QTime(0, 0)));
  EXPECT_EQ(column("exiftime").toDateTime().time(), QTime(13, 52, 55));
  EXPECT_EQ(column("exifwidth").toInt(), 100);
  EXPECT_EQ(column("exifheight").toInt(), 75);
  EXPECT_EQ(column("exifiscolor").toString(), QStringLiteral("Color"));
  EXPECT_EQ(column("exifflash").toString(), QStringLiteral("No"));
  EXPECT_EQ(column("exiffocallength").toString(), QStringLiteral("15.4 mm"));
  EXPECT_EQ(column("exifexposure").toString(), QStringLiteral("1/200 sec"));
  EXPECT_EQ(column("exifaperture").toString(), QStringLiteral("F10"));
  EXPECT_EQ(column("exifwhitebalance").toString(), QStringLiteral("Auto"));
  EXPECT_EQ(column("exifcolorspace").toString(), QStringLiteral("sRGB"));
  EXPECT_EQ(column("exifdpi").toString(), QStringLiteral("72"));
  EXPECT_EQ(column("photographer").toString(), QStringLiteral("Jean-Pierre Grignon"));
  // ParseExifXml turns the stored tag dump into name=value lines.
  const QStringList dump = ParseExifXml(column("exifxml").toString());
  EXPECT_TRUE(dump.contains(QStringLiteral("Make=Canon")));
  EXPECT_TRUE(dump.contains(QStringLiteral("OwnerName=Jean-Pierre Grignon")));
  EXPECT_TRUE(fShown.isEmpty()) << fShown.join('\n').toStdString();
}

TEST_F(ExifArchiveTest, RepairFillsPhotoDatesFromBatchesThenBatchDatesFromPhotos) {
  AddDatedBatch(1, "2008", "001", {});  // undated, photos dated
  AddDatedPhoto(11, 1, QStringLiteral("2008-06-02"));
  AddDatedPhoto(12, 1, QStringLiteral("2008-05-30"));
  AddDatedBatch(2, "2007", "001", QStringLiteral("2007-03-04"));  // dated, a photo without date
  AddDatedPhoto(21, 2, {});
  AddDatedPhoto(22, 2, QStringLiteral("2007-02-01"));
  AddDatedBatch(3, "2006", "001", {});  // nothing dated anywhere
  AddDatedPhoto(31, 3, {});
  AddDatedBatch(4, "2005", "001", {});  // undated, one photo dated: the other stays undated
  AddDatedPhoto(41, 4, {});
  AddDatedPhoto(42, 4, QStringLiteral("2005-11-20"));
  Exec("update film set maand = '07' where filmid = 3");  // a month typed by hand, no date

  // Batch 1 takes its earliest photo's date, 2008-05-30 rather than 06-02, with month 05. Batch 2
  // keeps its own date, photo 21 inherits it, and photo 22 keeps its own date. Batch 3 stays
  // undated and keeps the hand-typed month. Batch 4 shows the order: photos are filled from the
  // batch dates first, while batch 4 is still undated, so photo 41 stays empty even though the
  // batch then takes 2005-11-20 from photo 42.
  RepairExifDates(fDm);

  EXPECT_EQ(BatchDate(1), QDate(2008, 5, 30));
  EXPECT_EQ(BatchMonth(1), QStringLiteral("05"));
  EXPECT_EQ(PhotoDate(21), QDate(2007, 3, 4));
  EXPECT_EQ(PhotoDate(22), QDate(2007, 2, 1));
  EXPECT_EQ(BatchDate(2), QDate(2007, 3, 4));
  EXPECT_EQ(BatchMonth(2), QStringLiteral("03"));
  EXPECT_TRUE(Value("select datum from film where filmid = 3").isNull());
  EXPECT_EQ(BatchMonth(3), QStringLiteral("07"));
  EXPECT_TRUE(Value("select exifdate from foto where fotoid = 31").isNull());
  EXPECT_EQ(BatchDate(4), QDate(2005, 11, 20));
  EXPECT_TRUE(Value("select exifdate from foto where fotoid = 41").isNull());
}

TEST_F(ExifArchiveTest, PhotoInfoLinesOfAPhoto) {
  AddDatedBatch(3, QStringLiteral("2009"), QStringLiteral("012"), {});
  TFoto photo;
  photo.SetFilmId(3);
  photo.SetFotoNr(QStringLiteral("007"));
  photo.SetDefaultFileName(QStringLiteral("D:\\foto\\2009\\F2009_012_007.jpg"));
  photo.SetLocation(QStringLiteral(" Harbour "));
  photo.SetQuality(3);

  // The caption is year / number - photo number. 1310720 bytes / 1048576 gives 1.25 Mb. Only the
  // name after the last backslash is shown, the location is trimmed, and quality 3 shows as three
  // stars.
  const QStringList expected{"Caption=2009 / 012 - 007",
                             "File name=F2009_012_007.jpg",
                             "File size=1.25 Mb",
                             "Width=256 pixels",
                             "Height=192 pixels",
                             "Location=Harbour",
                             "Quality=***"};
  // The arguments after the photo are the file size in bytes, the width and the height.
  const TPhotoInfo info(photo, 1310720, 256, 192);
  EXPECT_EQ(info.Lines(), expected);

  TExifData data;
  // The photo-info group of the EXIF display must show the same lines as TPhotoInfo.
  data.FillPhotoInfo(info);
  EXPECT_EQ(data.Lines(TExifData::PhotoInfoGroup), expected);

  // A slash-separated path with a space in the name works too; size 0 shows as 0.00 and quality 0
  // as nothing.
  photo.SetDefaultFileName(QStringLiteral("/media/anna/img 1.jpg"));
  photo.SetQuality(0);
  EXPECT_EQ(TPhotoInfo(photo, 0, 0, 0).Lines().mid(1, 2), QStringList({"File name=img 1.jpg", "File size=0.00 Mb"}));
  EXPECT_EQ(TPhotoInfo(photo, 0, 0, 0).Lines().last(), QStringLiteral("Quality="));
}

}  // namespace
