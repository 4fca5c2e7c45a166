// The repair on an archive filled by the import: thumbnails and photo information made again from
// the files (a RAW file through its preview), files found nowhere skipped with their line, and the
// id counters and link generators mended.

#include "backup_support.h"

#include "backup/dm_repair.h"
#include "catalogue/foto.h"
#include "raw_dng_support.h"

namespace {

class RepairTest : public BackupTest {
 protected:
  QString SearchOrdered(int n) {
    return Value(QStringLiteral("select first 1 skip %1 defaultfilename from foto order by searchfilename").arg(n))
        .toString();
  }
};

}  // namespace

// At most the number asked for is tried, in search-name order; a photo whose file is gone is a
// line; the others get their thumbnail and EXIF columns back from the file.
TEST_F(RepairTest, ThumbnailsAndPhotoInformationComeBackFromTheFiles) {
  const QString camera = fDir.filePath("camera");
  Import({CameraJpeg("Canon_40D.jpg", camera, "a.jpg"), CameraJpeg("Nikon_D70.jpg", camera, "b.jpg"),
          CameraJpeg("Pentax_K10D.jpg", camera, "c.jpg"), CameraJpeg("Canon_40D.jpg", camera, "d.jpg")});
  Exec("update foto set afbeelding = null, exifmake = null, exifwidth = 0");
  ASSERT_TRUE(QFile::remove(SearchOrdered(3)));  // the last one by search name

  TDmRepair repair(fDm);
  EXPECT_EQ(repair.CountMissingThumbnails(), 4);
  QStringList steps;
  const auto progress = [&](const QString& status) {
    steps << status;
    return false;
  };
  TDmRepair::TThumbnailTotals first = repair.RepairThumbnails(2, false, progress);
  EXPECT_EQ(first.Tried, 2);
  EXPECT_EQ(first.Repaired, 2);
  EXPECT_EQ(repair.CountMissingThumbnails(), 2);
  EXPECT_EQ(Count("select count(*) from foto where exifmake is not null and exifwidth > 0"), 2);

  const TDmRepair::TThumbnailTotals rest = repair.RepairThumbnails(10, false, progress);
  EXPECT_EQ(rest.Tried, 2);
  EXPECT_EQ(rest.Repaired, 1);
  ASSERT_EQ(rest.NotFound.size(), 1);
  EXPECT_TRUE(steps.last().endsWith(" - not found")) << steps.join('\n').toStdString();
  EXPECT_EQ(repair.CountMissingThumbnails(), 1);
  for (int photo : {0, 1, 2}) {
    const QString file = SearchOrdered(photo);
    const auto foto = TPersObj::CreateLoaded<TFoto>(
        Count(QStringLiteral("select fotoid from foto where defaultfilename = %1").arg(QuotedStr(file))));
    EXPECT_FALSE(foto->Thumbnail().isNull()) << file.toStdString();
  }

  // A cancel between photos ends the run with its own line.
  Exec("update foto set afbeelding = null");
  const TDmRepair::TThumbnailTotals cancelled = repair.RepairThumbnails(10, false, [](const QString&) { return true; });
  EXPECT_TRUE(cancelled.Cancelled);
  EXPECT_EQ(repair.StatusText(), "Cancelled by user");
  EXPECT_EQ(repair.CountMissingThumbnails(), 4);
}

// A RAW photo whose picture is gone gets its thumbnail from the preview inside the RAW file.
TEST_F(RepairTest, ARawFileGivesItsPreview) {
  const QString raw = QDir(fSources).filePath("shot.dng");
  ASSERT_TRUE(TTestDng().Write(raw));
  const std::vector<int> ids = Import({raw});
  ASSERT_EQ(ids.size(), 1u);
  auto photo = TPersObj::CreateLoaded<TFoto>(ids[0]);
  ASSERT_TRUE(QFile::remove(photo->DefaultFileName()));  // the developed picture
  photo->SetDefaultFileName(photo->FileName());
  ASSERT_TRUE(photo->Save());
  Exec(QStringLiteral("update foto set afbeelding = null where fotoid = %1").arg(ids[0]));

  TDmRepair repair(fDm);
  const TDmRepair::TThumbnailTotals totals = repair.RepairThumbnails(5, false, {});
  EXPECT_EQ(totals.Repaired, 1) << fShown.join('\n').toStdString();
  const QImage thumbnail = TPersObj::CreateLoaded<TFoto>(ids[0])->Thumbnail();
  ASSERT_FALSE(thumbnail.isNull());
  // The preview of the test file is red.
  const QColor middle = thumbnail.pixelColor(thumbnail.width() / 2, thumbnail.height() / 2);
  EXPECT_GT(middle.red(), 150);
  EXPECT_LT(middle.green(), 90);
}

// Counters that are there stay; a missing one starts above the highest key; each link generator
// stands 10 above its highest key (10 for an empty table); all 24 steps report.
TEST_F(RepairTest, CountersAndGenerators) {
  const std::vector<int> ids = Import({Picture("a.jpg"), Picture("b.jpg")});
  auto photo = TPersObj::CreateLoaded<TFoto>(ids[0]);
  photo->AddKeyword("snow");
  ASSERT_TRUE(photo->Save());
  const int fotoCounter = Count("select numvalue from systeem where systeemkey = 'TFoto'");
  Exec("delete from systeem where systeemkey in ('TKlant', 'TReportage')");
  Exec("set generator gen_kw_assoc_id to 0");

  TDmRepair repair(fDm);
  int steps = 0;
  repair.RepairSystem([&](const QString&) {
    ++steps;
    return true;  // a cancel does not stop the system repair
  });
  EXPECT_EQ(steps, TDmRepair::kSystemSteps);
  EXPECT_EQ(Count("select numvalue from systeem where systeemkey = 'TFoto'"), fotoCounter);
  EXPECT_EQ(Count("select count(*) from systeem where systeemkey = 'TKlant'"), 1);
  EXPECT_EQ(Count("select numvalue from systeem where systeemkey = 'TReportage'"),
            Count("select max(reportageid) from reportage") + 10);
  EXPECT_EQ(Count("select gen_id(gen_al_assoc_id, 0) from rdb$database"), 10);
  EXPECT_EQ(Count("select gen_id(gen_kw_assoc_id, 0) from rdb$database"),
            Count("select max(associd) from kw_assoc") + 10);
}
