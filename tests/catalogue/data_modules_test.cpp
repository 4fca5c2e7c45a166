// The catalogue's data modules on a real archive: numbering, the lookups the
// windows fill their controls from, and the photo-level updates.

#include "catalogue_support.h"

#include "catalogue/dm_document.h"
#include "catalogue/dm_film.h"
#include "catalogue/dm_foto.h"
#include "catalogue/dm_kwaliteit.h"
#include "catalogue/dm_locaties.h"
#include "catalogue/dm_reportage.h"
#include "catalogue/document.h"
#include "catalogue/film.h"
#include "catalogue/reportage.h"

#include <QFile>

namespace {

class DataModulesTest : public CatalogueTest {
 protected:
  // Shortcuts to the three data modules most of these tests use.
  TdmFoto& Foto() { return Catalogue().Foto(); }
  TdmFilm& Film() { return Catalogue().Film(); }
  TdmReportage& Reportage() { return Catalogue().Reportage(); }
};

// Every case gets its own batch (100 × index) and year (1900 + index), so rows left by earlier
// cases never count. Examples: "001", "002", "005" give 006. "100", "99", "0999" compare as 100,
// 99 and 999 and give 1000.
TEST_F(DataModulesTest, NextNumbersCountOnFromTheHighestAsThreeDigits) {
  const struct {
    const char* Name;
    QStringList Stored;  // numbers already in the batch (photos) and in the year (batches)
    const char* Next;
  } cases[] = {
      {"first", {}, "001"},
      {"after a gap", {"001", "002", "005"}, "006"},
      {"after 099", {"099", "010"}, "100"},
      // Numbers compare as numbers and never wrap: 1000 is no number, and the callers refuse it.
      {"after 999", {"998", "999"}, "1000"},
      {"as numbers, not texts", {"100", "99", "0999"}, "1000"},
      {"two digits before three", {"99", "100"}, "101"},
      {"a duplicate counts by its digits", {"006", "007(c)"}, "008"},
      {"no digits count as nothing", {"abc"}, "001"},
  };
  int id = 1;
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ++index;
    // For example, case 2 uses batch 200 and year 1902.
    const int batch = 100 * index;
    const QString year = QString::number(1900 + index);
    bool batchesToo = true;
    for (const QString& number : c.Stored) {
      AddPhoto(id, batch, number);
      // Once a number is longer than five characters, such as "007(c)", the flag stays false. That
      // case then checks photos only.
      batchesToo = batchesToo && number.size() <= 5;  // a batch number holds five characters
      // The photo id is reused as the batch id; photos and batches are separate tables, so this is
      // allowed.
      if (batchesToo) AddBatch(id, 0, year, number);
      ++id;
    }
    // Decoys numbered 500 in a neighbouring batch and an earlier year. If NextPhotoNumber or
    // NextBatchNumber ignored its filter, the answer would be 501.
    AddPhoto(id, batch + 1, QStringLiteral("500"));                         // another batch
    AddBatch(id, 0, QString::number(1800 + index), QStringLiteral("500"));  // another year
    ++id;
    EXPECT_EQ(Foto().NextPhotoNumber(batch), QLatin1String(c.Next));
    if (batchesToo) {
      EXPECT_EQ(Film().NextBatchNumber(year), QLatin1String(c.Next));
    }
  }
}

// Years come back distinct and sorted, and a year's batches sort by number text: "002" before
// "012".
TEST_F(DataModulesTest, BatchLookups) {
  AddBatch(1, 0, QStringLiteral("2009"), QStringLiteral("012"));
  AddBatch(2, 0, QStringLiteral("2009"), QStringLiteral("002"));
  AddBatch(3, 0, QStringLiteral("2011"), QStringLiteral("001"));
  EXPECT_EQ(Foto().Years(), QStringList({"2009", "2011"}));
  EXPECT_EQ(Foto().BatchesOfYear(QStringLiteral("2009")), TNamedIds({{"002", 2}, {"012", 1}}));
  EXPECT_EQ(Foto().BatchesOfYear(QStringLiteral("1800")), TNamedIds());

  // Number 12 finds the batch stored as "012"; no batch numbered 3 in 2009 gives -1.
  EXPECT_EQ(Film().BatchId(QStringLiteral("2009"), 12), 1);
  EXPECT_EQ(Film().BatchId(QStringLiteral("2009"), 3), -1);
  // The quote in the year is passed as data, so the lookup finds nothing instead of failing.
  EXPECT_EQ(Film().BatchId(QStringLiteral("20'09"), 12), -1);  // quoted, not executed

  const QStringList years = Foto().Years();
  // Batch 1 is 2009/012, so the pick is year index 0, that year's batches, and index 1 for "012"
  // within them.
  const TdmFoto::TBatchPick pick = Foto().PickBatch(1, years);
  EXPECT_EQ(pick.YearIndex, 0);
  EXPECT_EQ(pick.Numbers, TNamedIds({{"002", 2}, {"012", 1}}));
  EXPECT_EQ(pick.NumberIndex, 1);
  const TdmFoto::TBatchPick absent = Foto().PickBatch(4711, years);  // no such batch: the last year
  EXPECT_EQ(absent.YearIndex, 1);
  EXPECT_EQ(absent.Numbers, TNamedIds({{"001", 3}}));
  EXPECT_EQ(absent.NumberIndex, -1);
  // With no years at all there is no year to pick, so YearIndex is -1.
  EXPECT_EQ(Foto().PickBatch(1, {}).YearIndex, -1);

  // The first rows of the shipped brand and type lists, with their ids.
  EXPECT_EQ(Film().Brands().first(), qMakePair(QStringLiteral("(none)"), 1));
  EXPECT_EQ(Film().Types().first(), qMakePair(QStringLiteral("B/W negative"), 4));
}

// Every lookup here comes back sorted by name, not by id.
TEST_F(DataModulesTest, SeriesAndCategoryLookups) {
  AddCategory(1, QStringLiteral("Travel"));
  AddCategory(2, QStringLiteral("Family"));
  AddCategory(3, QStringLiteral("Empty"));
  AddSeries(10, 1, QStringLiteral("Norway"));
  AddSeries(11, 1, QStringLiteral("Ireland"));
  AddSeries(12, 2, QStringLiteral("Birthday"));
  EXPECT_EQ(Reportage().Categories(), TNamedIds({{"Empty", 3}, {"Family", 2}, {"Travel", 1}}));
  EXPECT_EQ(Reportage().SeriesList(), TNamedIds({{"Birthday", 12}, {"Ireland", 11}, {"Norway", 10}}));
  EXPECT_EQ(Reportage().SeriesList(1), TNamedIds({{"Ireland", 11}, {"Norway", 10}}));
  // A category without series gives an empty list.
  EXPECT_EQ(Reportage().SeriesList(3), TNamedIds());
  // The photo module offers the same series list as the series module.
  EXPECT_EQ(Foto().Series(), Reportage().SeriesList());

  // The rows keep the name order, so Ireland (id 11) comes before Norway.
  const QList<TdmReportage::TSeriesRow> rows = Reportage().SeriesOfCategory(1);
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].Name, QStringLiteral("Ireland"));
  EXPECT_EQ(rows[0].Id, 11);

  const QList<TdmFilm::TCategorySeries> tree = Film().SeriesTree();
  ASSERT_EQ(tree.size(), 2);  // a category without series has no node
  // Categories in name order: Family before Travel, with Empty skipped.
  EXPECT_EQ(tree[0].Category, QStringLiteral("Family"));
  EXPECT_EQ(tree[0].Series, TNamedIds({{"Birthday", 12}}));
  EXPECT_EQ(tree[1].Series, TNamedIds({{"Ireland", 11}, {"Norway", 10}}));
}

// Brand and type ids of 0, -1, or any id without a row fall back to row 1; ids that name real rows
// (5 and 3) are kept.
TEST_F(DataModulesTest, NewBatchesGetABrandAndTypeThatNameRows) {
  const struct {
    const char* Name;
    int Brand, Type;
    int WantBrand, WantType;
  } cases[] = {
      {"unset (as imports left them)", 0, 0, 1, 1},  // "(none)" and "Digital"
      {"an import option never chosen", -1, -1, 1, 1},
      {"chosen rows stay", 5, 3, 5, 3},
      {"ids that name no row", 77, 99, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto batch = TPersObj::CreateNew<TFilm>();
    batch->SetBrand(c.Brand);
    batch->SetFilmType(c.Type);
    Film().SetDefaultLookups(*batch);
    EXPECT_EQ(batch->Brand(), c.WantBrand);
    EXPECT_EQ(batch->FilmType(), c.WantType);
  }
  // An archive whose lists lack the shipped rows takes the first row there is.
  Exec(QStringLiteral("delete from filmmerk where merk = '(none)'"));
  // With the "(none)" row gone, the first remaining brand row, id 2 here, becomes the default.
  auto batch = TPersObj::CreateNew<TFilm>();
  Film().SetDefaultLookups(*batch);
  EXPECT_EQ(batch->Brand(), 2);
}

// One series per day: a second call for the same day returns the same id, and the next day gets a
// new series in the same single 'Imports' category.
TEST_F(DataModulesTest, TheDaysImportSeriesIsMadeOnceInTheImportsCategory) {
  const QDate day(2026, 12, 13);
  const int first = Reportage().ImportSeries(day);
  EXPECT_EQ(Reportage().ImportSeries(day), first);
  const int next = Reportage().ImportSeries(day.addDays(1));
  EXPECT_NE(next, first);
  EXPECT_EQ(Count(QStringLiteral("select count(*) from categorie where categorie = 'Imports'")), 1);
  // The series is named "Import " followed by the day in ISO form.
  EXPECT_EQ(Value(QStringLiteral("select omschrijving from reportage where reportageid = %1").arg(first)).toString(),
            QStringLiteral("Import 2026-12-13"));
  EXPECT_EQ(Count(QStringLiteral("select count(*) from reportage r join categorie c on c.categorieid = r.categorie "
                                 "where c.categorie = 'Imports'")),
            2);
}

// Both modules list the same five grades with ids 1 to 5, and both write the kwaliteit column of
// the photo row directly.
TEST_F(DataModulesTest, QualitiesInBothModules) {
  const TNamedIds grades = {{"Poor", 1}, {"Fair", 2}, {"Average", 3}, {"Good", 4}, {"Excellent", 5}};
  EXPECT_EQ(Foto().Qualities(), grades);
  EXPECT_EQ(Catalogue().Kwaliteit().Qualities(), grades);

  AddPhoto(1, 1, QStringLiteral("001"));
  Foto().SetQuality(1, 4);
  EXPECT_EQ(Count("select kwaliteit from foto where fotoid = 1"), 4);
  Catalogue().Kwaliteit().SetQuality(1, 2);
  EXPECT_EQ(Count("select kwaliteit from foto where fotoid = 1"), 2);
}

// Photos 1 and 2 are in batch 7 and photo 3 in batch 8; album 50 holds photos 1 and 3.
TEST_F(DataModulesTest, PhotoLookups) {
  AddPhoto(1, 7, QStringLiteral("002"), QStringLiteral("/foto/a.nef"), QStringLiteral("/foto/a.jpg"));
  AddPhoto(2, 7, QStringLiteral("001"));
  AddPhoto(3, 8, QStringLiteral("001"));
  Exec("update foto set searchfilename = 'A.JPG' where fotoid = 1");
  Exec("insert into al_assoc (parentid, childid) values (50, 1)");
  Exec("insert into al_assoc (parentid, childid) values (50, 3)");
  // Photos sort by number, so "001" (photo 2) comes before "002" (photo 1).
  EXPECT_EQ(Foto().PhotosOfBatch(7), TNamedIds({{"001", 2}, {"002", 1}}));
  EXPECT_EQ(Foto().PhotoCount(), 3);
  EXPECT_EQ(Foto().PhotosInAlbum(50), 2);
  EXPECT_TRUE(Foto().PhotoIsInAlbum(1));
  EXPECT_FALSE(Foto().PhotoIsInAlbum(2));
  // Found through searchfilename 'A.JPG', so only the file name counts, in any folder and any
  // case.
  EXPECT_EQ(Foto().FindByFileName(QStringLiteral("/elsewhere/a.jpg")), 1);
  EXPECT_EQ(Foto().FindByFileName(QStringLiteral("b.jpg")), -1);
  // The values of the first column joined with commas.
  EXPECT_EQ(Foto().FirstColumnList(QStringLiteral("select fotoid from foto order by fotoid")), QStringLiteral("1,2,3"));

  Exec("update foto set reportageid = 5");
  // Only batch 7's photos (1 and 2) move from series 5 to 6; photo 3 in batch 8 stays in 5.
  Foto().MovePhotosToSeries(7, 5, 6);
  EXPECT_EQ(
      Value("select list(fotoid) from (select fotoid from foto where reportageid = 6 order by fotoid)").toString(),
      QStringLiteral("1,2"));
}

TEST_F(DataModulesTest, FirstColumnListStopsAt1499Rows) {
  // Inserts 1600 keywords with ids 0 to 1599, more than the list will return.
  Exec(
      "execute block as declare i integer = 0; begin while (i < 1600) do begin "
      "insert into keywords (keywordid, keyword) values (:i, 'k'); i = i + 1; end end");
  const QStringList ids = Foto().FirstColumnList(QStringLiteral("select keywordid from keywords")).split(',');
  // The list stops at FirstColumnLimit entries.
  EXPECT_EQ(ids.size(), TdmFoto::FirstColumnLimit);
}

TEST_F(DataModulesTest, RelocateStatements) {
  AddPhoto(1, 1, QStringLiteral("001"), QStringLiteral("/old/a.jpg"), QStringLiteral("/old/a.jpg"));
  AddPhoto(2, 1, QStringLiteral("002"), QStringLiteral("/old/b.nef"), QStringLiteral("/old/b.jpg"));
  auto row = [this](int id) {
    return Value(QStringLiteral("select filename || '|' || defaultfilename || '|' || coalesce(disklabel, '') from foto "
                                "where fotoid = %1")
                     .arg(id))
        .toString();
  };
  // Both names only where the default file is the original.
  Foto().RelocateBoth(1, QStringLiteral("/new/a.jpg"), QStringLiteral("DISC'2"));
  Foto().RelocateBoth(2, QStringLiteral("/new/b.jpg"), QStringLiteral("DISC'2"));
  EXPECT_EQ(row(1), QStringLiteral("/new/a.jpg|/new/a.jpg|DISC'2"));
  EXPECT_EQ(row(2), QStringLiteral("/old/b.nef|/old/b.jpg|"));
  // For such a photo the default file, with its label, and the original are moved by separate
  // calls.
  Foto().RelocateDefaultFile(2, QStringLiteral("/new/b.jpg"), QStringLiteral("D3"));
  Foto().RelocateOriginal(2, QStringLiteral("/new/b.nef"));
  EXPECT_EQ(row(2), QStringLiteral("/new/b.nef|/new/b.jpg|D3"));
}

TEST_F(DataModulesTest, KeepOnlyTheDefaultFile) {
  const QString folder = fDir.filePath(QStringLiteral("keep"));
  const QString raw = WriteFile(folder + QStringLiteral("/a.nef"), "raw");
  const QString jpeg = WriteFile(folder + QStringLiteral("/a.jpg"), "jpeg");
  const QString lone = WriteFile(folder + QStringLiteral("/b.jpg"), "jpeg");
  // Photo 1 has a raw original and a JPEG default, photo 2 one file for both, and photo 3 a
  // default that does not exist on disk.
  AddPhoto(1, 1, QStringLiteral("001"), raw, jpeg);
  AddPhoto(2, 1, QStringLiteral("002"), lone, lone);
  AddPhoto(3, 1, QStringLiteral("003"), raw, folder + QStringLiteral("/gone.jpg"));
  Exec("insert into al_assoc (parentid, childid) values (50, 1)");

  // Photo 1 is in album 50: without the second argument the call refuses, and with true (below)
  // the same photo goes ahead.
  EXPECT_FALSE(Foto().KeepOnlyDefaultFile(1));  // in an album
  EXPECT_TRUE(QFile::exists(raw));
  EXPECT_FALSE(Foto().KeepOnlyDefaultFile(2, true));  // the default file is the original
  EXPECT_TRUE(QFile::exists(lone));
  EXPECT_FALSE(Foto().KeepOnlyDefaultFile(3, true));  // no default file to keep
  EXPECT_FALSE(Foto().KeepOnlyDefaultFile(4711, true));
  EXPECT_TRUE(QFile::exists(raw));

  // On success the row's filename becomes the JPEG, and the raw file is sent to the trash SetUp
  // redirected, not deleted.
  EXPECT_TRUE(Foto().KeepOnlyDefaultFile(1, true));
  EXPECT_EQ(Value("select filename from foto where fotoid = 1").toString(), jpeg);
  EXPECT_FALSE(QFile::exists(raw));
  EXPECT_TRUE(Trashed().contains(QStringLiteral("a.nef")));
  EXPECT_TRUE(QFile::exists(jpeg));
}

TEST_F(DataModulesTest, LocationsOfPhotos) {
  AddPhoto(1, 1, QStringLiteral("001"));
  AddPhoto(2, 1, QStringLiteral("002"));
  AddPhoto(3, 1, QStringLiteral("003"));
  TdmLocaties& locations = Catalogue().Locaties();
  // Locations are stored trimmed, with the quote kept and an 80-character text cut to 50;
  // PhotoLocations lists them sorted.
  locations.SetLocation(1, QStringLiteral("  O'Connell Street "));
  locations.SetLocation(2, QStringLiteral("Amsterdam"));
  locations.SetLocation(3, QString(80, QLatin1Char('z')));
  EXPECT_EQ(locations.PhotoLocations(), QStringList({"Amsterdam", "O'Connell Street", QString(50, QLatin1Char('z'))}));
}

TEST_F(DataModulesTest, TouchSeriesRenewsItsChangeStamp) {
  Exec("insert into reportage (reportageid, omschrijving, fdatetime) values (10, 'Old', '2001-01-01 10:00:00')");
  // One second of slack absorbs the time resolution of the stored stamp.
  const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
  // Only the stamp changes; a missing series returns false and creates no row.
  EXPECT_TRUE(Reportage().TouchSeries(10));
  EXPECT_GE(Value("select fdatetime from reportage where reportageid = 10").toDateTime(), before);
  EXPECT_EQ(Value("select omschrijving from reportage where reportageid = 10").toString(), QStringLiteral("Old"));
  EXPECT_FALSE(Reportage().TouchSeries(4711));
  EXPECT_EQ(Count("select count(*) from reportage"), 1);
}

TEST_F(DataModulesTest, SeriesDocumentsAreLinksToTheArchiveWideDocuments) {
  Exec("insert into document (documentid, name, link) values (1, 'contract', '/docs/c.pdf')");
  Exec("insert into document (documentid, name, link) values (2, 'Brief', 'https://example.org')");
  AddSeries(10, 1, QStringLiteral("Wedding"));
  auto series = TPersObj::CreateLoaded<TReportage>(10);
  // The series links to the very objects in the catalogue's document list; saving writes one
  // sed_assoc row for each.
  series->Documents().Include(Catalogue().Documents().FindById(1));
  series->Documents().Include(Catalogue().Documents().FindById(2));
  ASSERT_TRUE(series->Save());
  EXPECT_EQ(Count("select count(*) from sed_assoc where parentid = 10"), 2);

  auto back = TPersObj::CreateLoaded<TReportage>(10);
  QStringList names;
  // Sorted returns the linked documents in name order.
  for (const TDocument* document : TdmDocument::Sorted(back->Documents())) names << document->Name();
  EXPECT_EQ(names, QStringList({"Brief", "contract"}));
  // The caption is the series name followed by " - documents"; with no series it offers all
  // documents.
  EXPECT_EQ(TdmDocument::Caption(back.get()), QStringLiteral("Wedding - documents"));
  EXPECT_EQ(TdmDocument::Caption(nullptr), QStringLiteral("Browse all documents"));
}

}  // namespace
