/*
 * Builds the definition each browser type runs: the window and entity class names, the captions,
 * the base select with its join and order clauses, the selection items with their value queries
 * and filters, and the grid columns. BrowserDefinition picks a builder by type. AllBrowserTypes
 * lists the seven types, and PhotosOf turns row ids of one browser into photo ids.
 * TBrowseData::Body joins the fragments with no separator: base select, extra FROM, join clause,
 * filter. Each fragment therefore carries the leading space or comma it needs.
 */
#include "browse/browse_definitions.h"

#include "store/fb_database.h"

namespace {

// The photo browser and the thumbnail viewer list the same photos; their value lists follow batches,
// series, keywords and albums. Lookups (series, quality, batch type and brand) are outer joins: a row
// whose lookup is missing still lists, with that column empty.
const QString kFilm = QStringLiteral("TFilm");
// These class names are shared by items of several browsers, so a change to one class reaches each
// item that names it.
const QString kReportage = QStringLiteral("TReportage");
const QString kKeyword = QStringLiteral("TKeyword");
const QString kAlbum = QStringLiteral("TAlbum");

TBrowserDefinition Fotos() {
  // The braced info is read by position, so its order must follow the fields of TBrowserInfo.
  TBrowserDefinition d{{QStringLiteral("TfrmBrowseFotos"),
                        QStringLiteral("TFoto"),
                        QStringLiteral("Photo's"),
                        QStringLiteral("Photo"),
                        QStringLiteral("Records"),
                        {},
                        false},
                       std::make_unique<TGridBrowseData>()};
  TGridBrowseData& g = *d.Data;
  // The outer joins keep photos whose quality or series is missing. The comma-joined "film film "
  // comes last, so an item's extra FROM (the Album item's ",  al_assoc ") extends that comma list
  // before the join clause. The uppercase "FROM " is what the count statement searches for.
  g.BaseSelect = QStringLiteral(
      "SELECT  foto.fotoid  as id, film.jaar || ' / ' || film.volgnr || ' - ' || foto.fotonr  as caption, "
      "foto.imageindex, foto.omschrijving, foto.filename as filename, foto.disklabel, foto.locatie, r.omschrijving "
      "as series, k.kwaliteit, foto.exifdate, foto.exiftime, foto.exifmake  || ' '   || foto.exifmodel as camera, "
      "foto.exifwidth || ' x ' || foto.exifheight as dimensions, foto.exifdpi, foto.photographer FROM foto foto "
      "LEFT JOIN kwaliteit k ON foto.kwaliteit = k.kwaliteitid LEFT JOIN reportage r ON r.reportageid = "
      "foto.reportageid, film film ");
  // The only join condition ties each photo to its batch. Every item filter starts with " AND" to
  // follow it.
  g.JoinClause = QStringLiteral(" WHERE foto.filmid = film.filmid");
  g.OrderClause = QStringLiteral("ORDER BY  2");
  g.RowIcon = 14;
  // Every value query lists the shown text first and the id second. Items marked true fill %d with
  // an id, and the others fill a quoted '%s' with text, as the Location items show.
  g.AddItem({QStringLiteral("Year/batch"),
             QStringLiteral("SELECT DISTINCT jaar || '/' || volgnr as caption, filmid FROM film ORDER BY 1"),
             true,
             QStringLiteral(" AND film.filmid = %d "),
             {},
             kFilm});
  g.AddItem({QStringLiteral("Series"),
             QStringLiteral("SELECT DISTINCT omschrijving, reportageid FROM reportage ORDER BY omschrijving"),
             true,
             QStringLiteral(" AND film.reportageid = %d"),
             {},
             kReportage});
  g.AddItem({QStringLiteral("Quality"),
             QStringLiteral("SELECT DISTINCT kwaliteit, kwaliteitid FROM kwaliteit ORDER BY kwaliteitid"), true,
             QStringLiteral(" AND foto.kwaliteit = %d")});
  // The values come from the series table, but the filter compares the photo's own locatie text.
  // "0 as id" gives every entry the same id, since this item filters by text.
  g.AddItem({QStringLiteral("Location"),
             QStringLiteral("SELECT DISTINCT locatie,0 as id FROM reportage ORDER BY locatie"),
             false,
             QStringLiteral(" AND foto.locatie = '%s'"),
             {},
             kReportage});
  // A subquery on kw_assoc keeps this filter self-contained, so the item needs no extra FROM. The
  // viewer's Keyword item joins kw_assoc instead.
  g.AddItem({QStringLiteral("Keyword"),
             QStringLiteral("SELECT DISTINCT keyword, keywordid FROM keywords ORDER BY keyword"),
             true,
             QStringLiteral(" AND foto.fotoid in (select a.parentid from kw_assoc a where a.childid = %d)"),
             {},
             kKeyword});
  // The extra FROM adds al_assoc to the FROM list, and the filter both selects the album and ties
  // al_assoc.childid to the photo.
  g.AddItem({QStringLiteral("Album"),
             QStringLiteral("SELECT DISTINCT favomschrijving, favorietid FROM favorieten ORDER BY favomschrijving"),
             true, QStringLiteral(" AND al_assoc.parentid = %d AND foto.fotoid = al_assoc.childid "),
             QStringLiteral(",  al_assoc "), kAlbum});
  // Each pair gives a header caption and the field of BaseSelect it shows. For example, "camera"
  // is the make and model joined by a space, and "dimensions" is width " x " height.
  const char* columns[][2] = {{"Photo", "caption"},
                              {"Remark", "omschrijving"},
                              {"Location", "locatie"},
                              {"Series", "series"},
                              {"Quality", "kwaliteit"},
                              {"CD", "disklabel"},
                              {"Filename", "filename"},
                              {"Date", "exifdate"},
                              {"Time", "exiftime"},
                              {"Camera", "camera"},
                              {"Dimensions", "dimensions"},
                              {"Dpi", "exifdpi"},
                              {"Photographer", "photographer"}};
  for (const auto& [caption, field] : columns) g.AddColumn(QLatin1String(caption), QLatin1String(field));
  return d;
}

// The viewer also selects the stored image and the exif exposure fields, and it builds no grid
// columns. reverseBatch only changes the order of the Year/Batch values.
TBrowserDefinition FotoViewer(bool reverseBatch) {
  TBrowserDefinition d{{QStringLiteral("TfrmFotoViewer"),
                        QStringLiteral("TFoto"),
                        QStringLiteral("Photo's"),
                        QStringLiteral("Photo"),
                        QStringLiteral("Pictures"),
                        {},
                        false},
                       std::make_unique<TGridBrowseData>()};
  TGridBrowseData& g = *d.Data;
  g.BaseSelect = QStringLiteral(
      "SELECT   foto.fotoid  as id, foto.fotonr, foto.defaultfilename as filename, foto.disklabel as cd, "
      "foto.locatie, foto.omschrijving, film.jaar || ' / ' || film.volgnr || ' - ' || foto.fotonr as caption, "
      "film.volgnr, k.kwaliteit as quality, foto.kwaliteit as quality_index, afbeelding as image, exifdate, "
      "exiftime, exiffocallength, exifexposure, exifaperture, exifiso, exifwidth, exifheight, foto.filename as "
      "originalfilename, foto.photographer as photographer FROM foto LEFT JOIN kwaliteit k ON foto.kwaliteit = "
      "k.kwaliteitid, film");
  g.JoinClause = QStringLiteral(" WHERE foto.filmid = film.filmid");
  // Column 7 of this select is caption, so photos are ordered by their year / batch - number text.
  g.OrderClause = QStringLiteral(" ORDER BY 7");
  g.RowIcon = 14;
  // With reverseBatch the value query ends "ORDER BY jaar desc , volgnr desc ", so the highest
  // year and batch come first. Without it, the query ends "ORDER BY jaar, volgnr". jaar and volgnr
  // are selected as well, because a DISTINCT query can only order by columns it selects.
  const QString descending = reverseBatch ? QStringLiteral(" desc ") : QString();
  g.AddItem(
      {QStringLiteral("Year/Batch"),
       QStringLiteral("SELECT DISTINCT jaar || '/' || volgnr as filmnaam, filmid, jaar, volgnr FROM film ORDER BY "
                      "jaar") +
           descending + QStringLiteral(", volgnr") + descending,
       true,
       QStringLiteral(" AND foto.filmid = %d "),
       {},
       kFilm});
  g.AddItem({QStringLiteral("Series"),
             QStringLiteral("SELECT DISTINCT omschrijving, reportageid FROM reportage ORDER BY omschrijving"),
             true,
             QStringLiteral(" AND foto.reportageid = %d"),
             {},
             kReportage});
  g.AddItem({QStringLiteral("Quality"),
             QStringLiteral("SELECT DISTINCT kwaliteit, kwaliteitid FROM kwaliteit ORDER BY kwaliteitid"), true,
             QStringLiteral(" AND foto.kwaliteit = %d")});
  // Unlike the photo browser, the viewer lists locations from the location table and names its own
  // entity class.
  g.AddItem({QStringLiteral("Location"),
             QStringLiteral("SELECT DISTINCT locationoms,0 as id FROM location ORDER BY locationoms"),
             false,
             QStringLiteral(" AND foto.locatie = '%s'"),
             {},
             QStringLiteral("TLocations")});
  // The extra FROM ", kw_assoc" brings the association table into the FROM list. The filter then
  // joins it to the photo and picks the keyword id.
  g.AddItem({QStringLiteral("Keyword"),
             QStringLiteral("SELECT DISTINCT keyword, keywordid FROM keywords ORDER BY keyword"), true,
             QStringLiteral(" AND foto.fotoid = kw_assoc.parentid and kw_assoc.childid = %d "),
             QStringLiteral(", kw_assoc"), kKeyword});
  g.AddItem({QStringLiteral("Album"),
             QStringLiteral("SELECT DISTINCT favomschrijving, favorietid FROM favorieten ORDER BY favomschrijving"),
             true, QStringLiteral(" AND al_assoc.parentid = %d AND foto.fotoid = al_assoc.childid"),
             QStringLiteral(",  al_assoc "), kAlbum});
  return d;
}

// "WHERE 1 = 1" gives every " AND" filter a WHERE to follow, even though the batch table needs no
// join condition.
TBrowserDefinition Films() {
  TBrowserDefinition d{{QStringLiteral("TfrmBrowseFilms"), QStringLiteral("TFilm"), QStringLiteral("Batches"),
                        QStringLiteral("Batch"), QStringLiteral("Batches"), QStringLiteral("Batches"), true},
                       std::make_unique<TGridBrowseData>()};
  TGridBrowseData& g = *d.Data;
  g.BaseSelect = QStringLiteral(
      "SELECT f.jaar || ' / ' || f.volgnr as caption,f.maand ,f.reportageid ,f.filmmerk ,f.filmtype ,f.asa "
      ",f.datum,f.imageindex,f.filedirectory,f.filestoragedevice,f.filestoragename,f.filmid as id, f.omschrijving, "
      "m.merk, r.omschrijving as series, t.typeoms  FROM  film f LEFT JOIN filmtype t ON f.filmtype = t.typeid "
      "LEFT JOIN filmmerk m ON f.filmmerk = m.merkid LEFT JOIN reportage r ON f.reportageid = r.reportageid ");
  g.JoinClause = QStringLiteral(" WHERE 1 = 1 ");
  g.OrderClause = QStringLiteral(" ORDER BY 1");
  g.RowIcon = 13;
  // The "( All )" item has no value query and no filter. TBrowseController::SelectItem answers
  // true for it, and the window refreshes at once.
  g.AddItem({kAllValue, {}, false, {}});
  // Year is a text item: both columns are jaar, and the chosen year goes in quoted.
  g.AddItem({QStringLiteral("Year"),
             QStringLiteral("SELECT DISTINCT jaar, jaar FROM film ORDER BY 1"),
             false,
             QStringLiteral(" AND f.jaar = '%s'"),
             {},
             kFilm});
  g.AddItem({QStringLiteral("Series"),
             QStringLiteral("SELECT DISTINCT omschrijving, reportageid FROM reportage ORDER BY omschrijving"),
             true,
             QStringLiteral(" AND f.reportageid = %d"),
             {},
             kReportage});
  g.AddItem({QStringLiteral("Type"),
             QStringLiteral("SELECT DISTINCT typeoms, typeid FROM filmtype ORDER BY typeoms"),
             true,
             QStringLiteral(" AND f.filmtype = %d"),
             {},
             QStringLiteral("TFilmType")});
  g.AddItem({QStringLiteral("Brand"),
             QStringLiteral("SELECT DISTINCT merk, merkid FROM filmmerk ORDER BY merk"),
             true,
             QStringLiteral(" AND f.filmmerk = %d"),
             {},
             QStringLiteral("TFilmMerk")});
  const char* columns[][2] = {{"Batch", "caption"}, {"Month", "maand"},   {"Remarks", "omschrijving"},
                              {"Type", "typeoms"},  {"Brand", "merk"},    {"ISO", "asa"},
                              {"Date", "datum"},    {"Series", "series"}, {"File Directory", "filedirectory"}};
  for (const auto& [caption, field] : columns) g.AddColumn(QLatin1String(caption), QLatin1String(field));
  return d;
}

// There is no join clause here, so each filter brings its own WHERE. Body adds one item's filter
// at a time, so only one WHERE ever appears.
TBrowserDefinition SeriesBrowser() {
  TBrowserDefinition d{{QStringLiteral("TfrmBrowseSeries"), QStringLiteral("TReportage"), QStringLiteral("Series"),
                        QStringLiteral("Series"), QStringLiteral("Series"), QStringLiteral("Browse series"), true},
                       std::make_unique<TGridBrowseData>()};
  TGridBrowseData& g = *d.Data;
  g.BaseSelect = QStringLiteral(
      "SELECT r.reportageid AS id, r.omschrijving AS caption, r.periodevan, r.periodetot, r.locatie, c.categorie "
      "FROM reportage r LEFT JOIN categorie c ON r.categorie = c.categorieid ");
  g.OrderClause = QStringLiteral(" ORDER BY 1");
  g.RowIcon = 12;
  g.AddItem({kAllValue, {}, false, {}});
  g.AddItem({QStringLiteral("Category"),
             QStringLiteral("SELECT DISTINCT categorie, categorieid FROM categorie ORDER BY categorie"),
             true,
             QStringLiteral(" WHERE r.categorie = %d"),
             {},
             QStringLiteral("TCategorie")});
  // As with the photo browser's Location, "0 as id" fills the id column of a text item, and the
  // chosen location goes in quoted.
  g.AddItem({QStringLiteral("Location"),
             QStringLiteral("SELECT DISTINCT locatie, 0 as id      FROM reportage ORDER BY locatie"),
             false,
             QStringLiteral(" WHERE r.locatie = '%s'"),
             {},
             kReportage});
  const char* columns[][2] = {{"Series", "caption"},
                              {"From", "periodevan"},
                              {"Until", "periodetot"},
                              {"Location", "locatie"},
                              {"Category", "categorie"}};
  for (const auto& [caption, field] : columns) g.AddColumn(QLatin1String(caption), QLatin1String(field));
  return d;
}

TBrowserDefinition Albums() {
  // No "( All )" item: the browser opens on "Category".
  TBrowserDefinition d{{QStringLiteral("TfrmBrowseAlbums"),
                        QStringLiteral("TAlbum"),
                        QStringLiteral("Albums"),
                        QStringLiteral("Album"),
                        QStringLiteral("Records"),
                        {},
                        true},
                       std::make_unique<TGridBrowseData>()};
  TGridBrowseData& g = *d.Data;
  g.BaseSelect = QStringLiteral(
      "SELECT  favorietid  as id ,favomschrijving as caption ,favpagename ,favlocaldir ,favpagetitle "
      ",favcategorienaam  FROM favorieten LEFT JOIN favcat ON favorieten.favcatid = favcat.favcatid");
  g.OrderClause = QStringLiteral(" ORDER BY 2");
  g.RowIcon = 9;
  g.AddItem({QStringLiteral("Category"),
             QStringLiteral("select distinct favcategorienaam, favcatid from favcat order by favcategorienaam"),
             true,
             QStringLiteral(" WHERE favorieten.favcatid = %d"),
             {},
             QStringLiteral("TAlbumCategory")});
  const char* columns[][2] = {{"Album", "caption"},
                              {"Category", "favcategorienaam"},
                              {"Page name", "favpagename"},
                              {"Local directory", "favlocaldir"},
                              {"Page title", "favpagetitle"}};
  for (const auto& [caption, field] : columns) g.AddColumn(QLatin1String(caption), QLatin1String(field));
  return d;
}

TBrowserDefinition Websites() {
  // Only the "( All )" item exists, so the statement is always the base select followed by the
  // order clause.
  TBrowserDefinition d{{QStringLiteral("TfrmBrowseWebsite"), QStringLiteral("TWebsite"), QStringLiteral("Websites"),
                        QStringLiteral("Website"), QStringLiteral("Websites"), QStringLiteral("Website"), true},
                       std::make_unique<TGridBrowseData>()};
  TGridBrowseData& g = *d.Data;
  g.BaseSelect = QStringLiteral("SELECT websiteid as id, name as caption, ftphost, htmldir, userid FROM website");
  g.OrderClause = QStringLiteral(" ORDER BY 2");
  g.RowIcon = 10;
  g.AddItem({kAllValue, {}, false, {}});
  const char* columns[][2] = {
      {"Website", "caption"}, {"FTP Host", "ftphost"}, {"HTML Directory", "htmldir"}, {"Userid", "userid"}};
  for (const auto& [caption, field] : columns) g.AddColumn(QLatin1String(caption), QLatin1String(field));
  return d;
}

TBrowserDefinition Documents() {
  TBrowserDefinition d{
      {QStringLiteral("TfrmBrowseDocuments"), QStringLiteral("TDocument"), QStringLiteral("Documents"),
       QStringLiteral("Document"), QStringLiteral("Records"), QStringLiteral("Browse documents"), true},
      std::make_unique<TGridBrowseData>()};
  TGridBrowseData& g = *d.Data;
  // The lowercase "from" holds no "FROM ", so the count statement comes out empty and the progress
  // maximum falls back to kUncountedMaximum. The document's link is listed under the alias
  // filename.
  g.BaseSelect = QStringLiteral("select name as caption, documentid as id, link as filename from document");
  g.OrderClause = QStringLiteral(" ORDER BY 1");
  g.RowIcon = 28;
  g.AddItem({kAllValue, QStringLiteral("select name from document where documentid = -1"), false, {}});
  g.AddColumn(QStringLiteral("Document"), QStringLiteral("caption"));
  g.AddColumn(QStringLiteral("Filename"), QStringLiteral("filename"));
  return d;
}

}  // namespace

// reverseBatch only reaches the viewer. A value outside the listed cases leaves the switch and
// gets the photo browser.
TBrowserDefinition BrowserDefinition(TBrowserType type, bool reverseBatch) {
  switch (type) {
    case TBrowserType::Fotos:
      return Fotos();
    case TBrowserType::FotoViewer:
      return FotoViewer(reverseBatch);
    case TBrowserType::Films:
      return Films();
    case TBrowserType::Series:
      return SeriesBrowser();
    case TBrowserType::Albums:
      return Albums();
    case TBrowserType::Websites:
      return Websites();
    case TBrowserType::Documents:
      return Documents();
  }
  return Fotos();
}

// The list is built once on first use, in the same order as the cases of BrowserDefinition.
const std::vector<TBrowserType>& AllBrowserTypes() {
  static const std::vector<TBrowserType> types = {
      TBrowserType::Fotos,  TBrowserType::FotoViewer, TBrowserType::Films,    TBrowserType::Series,
      TBrowserType::Albums, TBrowserType::Websites,   TBrowserType::Documents};
  return types;
}

// Photo browsers return ids unchanged. Batches, series and albums run one query per id, and the
// other types give an empty list. Photos are appended id by id, so a photo in two chosen albums
// appears twice. For example, album ids {3, 5} give album 3's photos in volgnr order, then album
// 5's.
QList<int> PhotosOf(TFbDatabase& db, TBrowserType type, const QList<int>& ids) {
  QString sql;
  switch (type) {
    case TBrowserType::Fotos:
    case TBrowserType::FotoViewer:
      return ids;
    case TBrowserType::Films:
      sql = QStringLiteral("select fotoid from foto where filmid = :id order by fotonr");
      break;
    case TBrowserType::Series:
      sql = QStringLiteral("select fotoid from foto where reportageid = :id order by filmid, fotonr");
      break;
    case TBrowserType::Albums:
      sql = QStringLiteral("select childid from al_assoc where parentid = :id order by volgnr");
      break;
    default:
      return {};
  }
  QList<int> photos;
  // One query object is reused. Each id sets :id, opens, reads every row and closes before the
  // next id.
  TFbQuery q(db, sql);
  for (const int id : ids) {
    q.SetParam(QStringLiteral("id"), id);
    q.Open();
    while (q.Next()) photos << q.Value(0).toInt();
    q.Close();
  }
  return photos;
}
