// Each catalogue class against the archive's own columns: a row written by SQL reads into the object,
// and an object saved reads back by SQL, column by column. A save-then-load round trip alone cannot
// see two columns of one width swapped in both directions; these can.

#include "catalogue_support.h"

#include "catalogue/album.h"
#include "catalogue/album_category.h"
#include "catalogue/copy.h"
#include "catalogue/document.h"
#include "catalogue/film.h"
#include "catalogue/foto.h"
#include "catalogue/reportage.h"
#include "catalogue/website.h"
#include "store/fb_database.h"

#include <functional>
#include <vector>

namespace {

// One column under test: Name is its SQL name and Value the test value. Set and Get reach the
// matching property of T. For example, COLUMN(TFoto, "kwaliteit", 4, Quality) sets through
// SetQuality, converting the value to Quality()'s decayed return type, and reads Quality() back.
template <class T>
struct TColumn {
  const char* Name;
  QVariant Value;  // distinct in every column of a class
  // Converts the QVariant to the property's own type, so an int column feeds an int setter and a
  // date column a QDateTime setter.
  std::function<void(T&, const QVariant&)> Set;
  std::function<QVariant(T&)> Get;
};

// The property Name of Class in column Column.
#define COLUMN(Class, Column, Value, Name)                                                             \
  TColumn<Class> {                                                                                     \
    Column, QVariant(Value),                                                                           \
        [](Class& o, const QVariant& v) { o.Set##Name(v.value<std::decay_t<decltype(o.Name())>>()); }, \
        [](Class& o) { return QVariant::fromValue(o.Name()); }                                         \
  }

// Reduces both sides of a comparison to text, so a number read from SQL compares equal to the same
// number set from a C++ int.
QString Text(const QVariant& value) {
  // Date-times compare as ISO text, for example 2009-03-14T10:30:00.
  if (value.typeId() == QMetaType::QDateTime) return value.toDateTime().toString(Qt::ISODate);
  return value.toString().trimmed();  // CHAR columns come back padded
}

class ColumnsTest : public CatalogueTest {
 protected:
  // Checks each column in both directions. A row written by SQL is read through the properties,
  // and an object filled through the properties is read back by SQL. A column mapped to the wrong
  // field fails one direction even when a round trip would pass.
  template <class T>
  void ExpectColumns(const std::vector<TColumn<T>>& columns) {
    // Table and key come from the class's own metadata, so a wrong mapping there also shows.
    const QString table = T::StaticClass().TableName, key = T::StaticClass().KeyFieldName;
    SCOPED_TRACE(table.toStdString());
    QStringList names, params;
    for (size_t i = 0; i < columns.size(); ++i) {
      names << QString::fromLatin1(columns[i].Name);
      // Parameters are named by position (:p0, :p1, …), so value i lands in column i.
      params << QStringLiteral(":p%1").arg(i);
    }

    // Written by SQL, read by the object.
    const int written = 9001;
    {
      // Each class has its own table, so every call can use the same id 9001 without clashing.
      TFbQuery insert(fDm.Database(), QStringLiteral("insert into %1 (%2, %3) values (:id, %4)")
                                          .arg(table, key, names.join(", "), params.join(", ")));
      insert.SetParam(QStringLiteral("id"), written);
      for (size_t i = 0; i < columns.size(); ++i) insert.SetParam(QStringLiteral("p%1").arg(i), columns[i].Value);
      insert.Execute();
    }
    // Loading by id 9001 reads the hand-written row through the class's mapping.
    auto loaded = TPersObj::CreateLoaded<T>(written);
    ASSERT_EQ(loaded->Id(), written);
    for (const TColumn<T>& column : columns) EXPECT_EQ(Text(column.Get(*loaded)), Text(column.Value)) << column.Name;

    // Written by the object, read by SQL.
    auto made = TPersObj::CreateNew<T>();
    for (const TColumn<T>& column : columns) column.Set(*made, column.Value);
    // Saving takes a new id from the counter, at 100000 or more, so it cannot collide with row
    // 9001.
    ASSERT_TRUE(made->Save());
    // The select lists the columns in the same order as names, so Value(i) lines up with
    // columns[i].
    TFbQuery select(
        fDm.Database(),
        QStringLiteral("select %1 from %2 where %3 = %4").arg(names.join(", "), table, key).arg(made->Id()));
    select.Open();
    ASSERT_TRUE(select.Next());
    for (size_t i = 0; i < columns.size(); ++i)
      EXPECT_EQ(Text(select.Value(int(i))), Text(columns[i].Value)) << columns[i].Name;
  }
};

TEST_F(ColumnsTest, EveryClassMeetsItsColumns) {
  // Two different dates and times, so exifdate and exiftime, or periodeVan and periodeTot, cannot
  // be swapped unseen.
  const QDateTime morning(QDate(2009, 3, 14), QTime(10, 30)), evening(QDate(2009, 3, 15), QTime(19, 45, 12));
  ExpectColumns<TFoto>({
      COLUMN(TFoto, "filmid", 71, FilmId),
      COLUMN(TFoto, "kwaliteit", 4, Quality),
      COLUMN(TFoto, "reportageid", 72, ReportageId),
      COLUMN(TFoto, "backupid", 73, BackupId),
      COLUMN(TFoto, "exifHeight", 2000, ExifHeight),
      COLUMN(TFoto, "exifWidth", 3000, ExifWidth),
      COLUMN(TFoto, "disklabel", "FOTO_07", DiskLabel),
      COLUMN(TFoto, "omschrijving", "Harbour", Description),
      COLUMN(TFoto, "fotonr", "017", FotoNr),
      COLUMN(TFoto, "filename", "/foto/a.cr2", FileName),
      COLUMN(TFoto, "defaultFilename", "/foto/a.jpg", DefaultFileName),
      COLUMN(TFoto, "searchFilename", "A.JPG", SearchFileName),
      COLUMN(TFoto, "locatie", "Galway", Location),
      COLUMN(TFoto, "exifdate", morning, ExifDate),
      COLUMN(TFoto, "exiftime", evening, ExifTime),
      COLUMN(TFoto, "exifMake", "Canon", ExifMake),
      COLUMN(TFoto, "exifModel", "EOS 40D", ExifModel),
      COLUMN(TFoto, "exifIsColor", "Yes", ExifIsColor),
      COLUMN(TFoto, "exifFlash", "Not fired", ExifFlash),
      COLUMN(TFoto, "exifFocalLength", "35 mm", ExifFocalLength),
      COLUMN(TFoto, "exifExposure", "1/160 sec", ExifExposure),
      COLUMN(TFoto, "exifAperture", "f/5.6", ExifAperture),
      COLUMN(TFoto, "exifWhiteBalance", "Auto", ExifWhiteBalance),
      COLUMN(TFoto, "exifColorSpace", "sRGB", ExifColorSpace),
      COLUMN(TFoto, "exifISO", "400", ExifIso),
      COLUMN(TFoto, "exifComments", "on the pier", ExifComments),
      COLUMN(TFoto, "exifDpi", "72", ExifDpi),
      COLUMN(TFoto, "exifXML", "<exif/>", ExifXml),
      COLUMN(TFoto, "photographer", "Anna", Photographer),
      COLUMN(TFoto, "fototag", "tag", FotoTag),
      COLUMN(TFoto, "flickrkey", "7215", FlickrKey),
      COLUMN(TFoto, "flickruser", "anna", FlickrUser),
  });
  ExpectColumns<TFilm>({
      COLUMN(TFilm, "filmtype", 1, FilmType),
      COLUMN(TFilm, "filmmerk", 5, Brand),
      COLUMN(TFilm, "reportageid", 77, ReportageId),
      COLUMN(TFilm, "jaar", "2009", Year),
      COLUMN(TFilm, "maand", "03", Month),
      COLUMN(TFilm, "omschrijving", "Harbour at dawn", Description),
      COLUMN(TFilm, "filedirectory", "/media/anna/FOTO_07", FileDirectory),
      COLUMN(TFilm, "volgnr", "012", Number),
      COLUMN(TFilm, "datum", morning, Date),
      COLUMN(TFilm, "asa", "400", Iso),
  });
  ExpectColumns<TReportage>({
      COLUMN(TReportage, "categorie", 4, Category),
      COLUMN(TReportage, "omschrijving", "Summer", Name),
      COLUMN(TReportage, "locatie", "Galway", Location),
      COLUMN(TReportage, "periodeVan", morning, PeriodFrom),
      COLUMN(TReportage, "periodeTot", evening, PeriodUntil),
      COLUMN(TReportage, "flickrkey", "7215", FlickrKey),
      COLUMN(TReportage, "flickruser", "anna", FlickrUser),
  });
  ExpectColumns<TCopy>({
      COLUMN(TCopy, "omschrijving", "copy of a", Description),
      COLUMN(TCopy, "disklabel", "FOTO_07", DiskLabel),
      COLUMN(TCopy, "filename", "/foto/a copy(1).jpg", FileName),
      COLUMN(TCopy, "fotoid", 12, FotoId),
  });
  ExpectColumns<TDocument>({
      COLUMN(TDocument, "name", "Contract", Name),
      COLUMN(TDocument, "link", "/docs/contract.pdf", Link),
  });
  ExpectColumns<TWebsite>({
      COLUMN(TWebsite, "name", "Portfolio", Name),
      COLUMN(TWebsite, "ftphost", "ftp.example.org", FtpHost),
      COLUMN(TWebsite, "htmldir", "/www", HtmlDir),
      COLUMN(TWebsite, "userid", "anna", UserId),
  });
  ExpectColumns<TAlbum>({
      COLUMN(TAlbum, "favcatid", 3, CategoryId),
      COLUMN(TAlbum, "favsubdir", "sub", SubDirectory),
      COLUMN(TAlbum, "favimagedir", "images", ImageDirectory),
      COLUMN(TAlbum, "favomschrijving", "Best of", Name),
      COLUMN(TAlbum, "favlocaldir", "/albums/best", LocalDirectory),
      COLUMN(TAlbum, "favpagetitle", "The best", PageTitle),
      COLUMN(TAlbum, "favwebsite", "www.example.org", Website),
      COLUMN(TAlbum, "favpagename", "best.html", PageName),
      COLUMN(TAlbum, "favuserid", "anna", UserId),
      COLUMN(TAlbum, "favftpdir", "/best", FtpDirectory),
      COLUMN(TAlbum, "favdata", "data", Data),
      COLUMN(TAlbum, "favlayout", "2", Layout),
      COLUMN(TAlbum, "favlayoutsource", 1, LayoutSource),
      COLUMN(TAlbum, "flickrkey", "7216", FlickrKey),
      COLUMN(TAlbum, "flickruser", "bert", FlickrUser),
  });
  ExpectColumns<TAlbumCategory>({
      COLUMN(TAlbumCategory, "favcategorienaam", "Holidays", Name),
      COLUMN(TAlbumCategory, "parentcatid", 8, ParentId),
      COLUMN(TAlbumCategory, "websiteid", 9, WebsiteId),
      COLUMN(TAlbumCategory, "webdirectory", "/web", WebDirectory),
      COLUMN(TAlbumCategory, "localdirectory", "/local", LocalDirectory),
      COLUMN(TAlbumCategory, "extalbumrootdirectory", "/root", ExtAlbumRootDirectory),
  });
}

}  // namespace
