// Deleting down the tree category -> series -> batch -> photo on a real
// archive: everything below goes, files go to the trash only when the
// setting allows it and only once the archive has committed, and a cascade
// that fails anywhere leaves archive and files exactly as they were.

#include "catalogue_support.h"

#include "catalogue/categorie.h"
#include "catalogue/film.h"
#include "catalogue/reportage.h"
#include "store/application_settings.h"

#include <QFile>

#include <map>

namespace {

const QStringList kTables = {"categorie", "reportage", "film",      "foto",      "kw_assoc", "reproducties",
                             "al_assoc",  "keywords",  "sed_assoc", "fid_assoc", "fod_assoc"};

class CascadeTest : public CatalogueTest {
 protected:
  // A category with series of batches of photos; each photo has an original, a default file and
  // a copy in its batch folder, a keyword, an album link and a document link. Ids follow from the
  // category id (category 1: series 10.., batches 100.., photos 1000..; keep categories below 10).
  struct TTree {
    QList<int> Series, Batches, Photos;
    QStringList Files, Folders;
  };
  TTree Build(int category, int seriesCount, int batchesPerSeries, int photosPerBatch) {
    TTree tree;
    AddCategory(category, QStringLiteral("category %1").arg(category));
    int batchNo = 0;
    for (int s = 0; s < seriesCount; ++s) {
      const int series = category * 10 + s;
      AddSeries(series, category, QStringLiteral("series %1").arg(series));
      Exec(QStringLiteral("insert into sed_assoc (parentid, childid) values (%1, 900)").arg(series));
      tree.Series << series;
      for (int b = 0; b < batchesPerSeries; ++b, ++batchNo) {
        const int batch = category * 100 + batchNo;
        const QString folder = fDir.filePath(QStringLiteral("photos/%1").arg(batch));
        AddBatch(batch, series, QStringLiteral("2009"), QStringLiteral("%1").arg(batch % 1000, 3, 10, QLatin1Char('0')),
                 folder);
        Exec(QStringLiteral("insert into fid_assoc (parentid, childid) values (%1, 900)").arg(batch));
        tree.Batches << batch;
        tree.Folders << folder;
        for (int p = 0; p < photosPerBatch; ++p) {
          const int photo = batch * 10 + p;
          const QString base = QStringLiteral("%1/F2009_%2_%3").arg(folder).arg(batch).arg(p);
          const QString original = WriteFile(base + QStringLiteral(".nef"), "raw");
          const QString shown = WriteFile(base + QStringLiteral(".jpg"), "jpeg");
          const QString copy = WriteFile(base + QStringLiteral(" copy(1).jpg"), "copy");
          AddPhoto(photo, batch, QStringLiteral("%1").arg(p + 1, 3, 10, QLatin1Char('0')), original, shown);
          AddCopy(photo, photo, copy);
          LinkKeyword(photo, 1);
          Exec(QStringLiteral("insert into al_assoc (parentid, childid) values (500, %1)").arg(photo));
          Exec(QStringLiteral("insert into fod_assoc (parentid, childid) values (%1, 900)").arg(photo));
          tree.Photos << photo;
          tree.Files << original << shown << copy;
        }
      }
    }
    return tree;
  }

  std::map<QString, int> Counts() {
    std::map<QString, int> counts;
    for (const QString& table : kTables) counts[table] = Count(QStringLiteral("select count(*) from ") + table);
    return counts;
  }
  int CountIn(const QString& table, const QString& column, const QList<int>& ids) {
    QStringList list;
    for (int id : ids) list << QString::number(id);
    return Count(QStringLiteral("select count(*) from %1 where %2 in (%3)").arg(table, column, list.join(',')));
  }
  static int Existing(const QStringList& files) {
    return int(std::count_if(files.begin(), files.end(), [](const QString& f) { return QFile::exists(f); }));
  }

  void SetUp() override {
    CatalogueTest::SetUp();
    AddKeyword(1, QStringLiteral("kept keyword"));
  }
};

TEST_F(CascadeTest, BatchDeleteSendsFilesToTheTrashOnlyWhenAllowed) {
  const struct {
    const char* Name;
    bool Allowed;
    bool ForeignFile;  // a file in the batch folder that belongs to no photo
    int FilesLeft;
    bool FolderLeft;
  } cases[] = {
      {"not allowed", false, false, 6, true},
      {"allowed", true, false, 0, false},
      {"allowed, folder holds another file", true, true, 1, true},
  };
  int category = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    AppSettings().SetBool(TBoolSetting::DeleteImageFileAllowed, c.Allowed);
    const TTree tree = Build(category, 1, 1, 2);
    const TTree other = Build(category + 1, 1, 1, 1);
    category += 2;
    QStringList files = tree.Files;
    if (c.ForeignFile) files << WriteFile(tree.Folders[0] + QStringLiteral("/notes.txt"), "mine");
    const int trashedBefore = int(Trashed().size());

    auto batch = TPersObj::CreateLoaded<TFilm>(tree.Batches[0]);
    batch->MarkDeleted();
    ASSERT_TRUE(batch->Save());

    EXPECT_EQ(CountIn("film", "filmid", tree.Batches), 0);
    EXPECT_EQ(CountIn("foto", "fotoid", tree.Photos), 0);
    EXPECT_EQ(CountIn("reproducties", "fotoid", tree.Photos), 0);
    EXPECT_EQ(CountIn("fid_assoc", "parentid", tree.Batches), 0);
    EXPECT_EQ(Existing(files), c.FilesLeft);
    EXPECT_EQ(QDir(tree.Folders[0]).exists(), c.FolderLeft);
    EXPECT_EQ(int(Trashed().size()) - trashedBefore, c.Allowed ? 6 : 0);
    // The neighbour is untouched.
    EXPECT_EQ(CountIn("foto", "fotoid", other.Photos), 1);
    EXPECT_EQ(Existing(other.Files), 3);
  }
  EXPECT_EQ(Count("select count(*) from keywords"), 1);
  EXPECT_TRUE(fShown.isEmpty()) << fShown.join('\n').toStdString();
}

TEST_F(CascadeTest, DeletingACategoryDeletesEverythingBelowIt) {
  AppSettings().SetBool(TBoolSetting::DeleteImageFileAllowed, true);
  const TTree doomed = Build(1, 2, 3, 2);
  const TTree kept = Build(2, 1, 1, 1);
  const std::map<QString, int> before = Counts();

  auto category = TPersObj::CreateLoaded<TCategorie>(1);
  category->MarkDeleted();
  ASSERT_TRUE(category->Save());

  EXPECT_EQ(doomed.Batches.size(), 6);
  EXPECT_EQ(CountIn("categorie", "categorieid", {1}), 0);
  EXPECT_EQ(CountIn("reportage", "reportageid", doomed.Series), 0);
  EXPECT_EQ(CountIn("film", "filmid", doomed.Batches), 0);
  EXPECT_EQ(CountIn("foto", "fotoid", doomed.Photos), 0);
  for (const auto& [table, column] : std::vector<std::pair<const char*, const char*>>{
           {"kw_assoc", "parentid"}, {"fod_assoc", "parentid"}, {"al_assoc", "childid"}, {"reproducties", "fotoid"}})
    EXPECT_EQ(CountIn(table, column, doomed.Photos), 0) << table;
  EXPECT_EQ(CountIn("fid_assoc", "parentid", doomed.Batches), 0);
  EXPECT_EQ(CountIn("sed_assoc", "parentid", doomed.Series), 0);
  EXPECT_EQ(Existing(doomed.Files), 0);

  // Exactly the doomed rows went: the other category and the keywords stay.
  const std::map<QString, int> after = Counts();
  EXPECT_EQ(after.at("foto"), before.at("foto") - 12);
  EXPECT_EQ(after.at("film"), before.at("film") - 6);
  EXPECT_EQ(after.at("keywords"), 1);
  EXPECT_EQ(CountIn("foto", "fotoid", kept.Photos), 1);
  EXPECT_EQ(Existing(kept.Files), 3);
  EXPECT_TRUE(fShown.isEmpty()) << fShown.join('\n').toStdString();
}

TEST_F(CascadeTest, AFailingCascadeLeavesArchiveAndFilesAsTheyWere) {
  AppSettings().SetBool(TBoolSetting::DeleteImageFileAllowed, true);
  const TTree tree = Build(1, 2, 2, 2);
  // The very last photo of the cascade refuses, after everything else was deleted.
  RefuseDelete(QStringLiteral("foto"), QStringLiteral("old.fotoid = %1").arg(tree.Photos.last()));
  const std::map<QString, int> before = Counts();

  enum TWhat { Category, Series, Batch };
  for (TWhat what : {Category, Series, Batch}) {
    SCOPED_TRACE(int(what));
    std::unique_ptr<TPersObj> doomed;
    switch (what) {
      case Category:
        doomed = TPersObj::CreateLoaded<TCategorie>(1);
        break;
      case Series:
        doomed = TPersObj::CreateLoaded<TReportage>(tree.Series.last());
        break;
      case Batch:
        doomed = TPersObj::CreateLoaded<TFilm>(tree.Batches.last());
        break;
    }
    doomed->MarkDeleted();
    fShown.clear();
    EXPECT_FALSE(doomed->Save());
    EXPECT_FALSE(fShown.isEmpty());  // the refusal was reported
    EXPECT_EQ(Counts(), before);
    EXPECT_EQ(Existing(tree.Files), tree.Files.size());
    EXPECT_TRUE(Trashed().isEmpty()) << Trashed().join(',').toStdString();
    EXPECT_FALSE(fDm.Database().InTransaction());
  }
  // A delete that succeeds afterwards trashes its own files only: nothing of the refused cascades
  // is left waiting to go with it.
  const TTree other = Build(2, 1, 1, 1);
  auto batch = TPersObj::CreateLoaded<TFilm>(other.Batches[0]);
  batch->MarkDeleted();
  ASSERT_TRUE(batch->Save());
  EXPECT_EQ(Existing(tree.Files), tree.Files.size());
  EXPECT_EQ(Trashed().size(), other.Files.size()) << Trashed().join(',').toStdString();
}

}  // namespace
