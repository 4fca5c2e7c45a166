// RAW developments on the thread pool: every job that develops is reported and its picture is
// there; one that cannot develop is left out; a cancelled run makes nothing more.
#include "catalogue/develop_run.h"

#include "raw_dng_support.h"
#include "temp_folder_test_base.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QImageReader>

namespace {

class DevelopRunTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    if (!QCoreApplication::instance()) fApp = std::make_unique<QCoreApplication>(fArgc, nullptr);
    fRaw = Path(QStringLiteral("IMG_0001.dng"));
    ASSERT_TRUE(TTestDng().Write(fRaw));
  }

  TDevelopJob Job(const QString& raw, int step) const {
    TDevelopJob job;
    job.FotoId = 1;
    job.Raw = raw;
    job.Target = Path(QStringLiteral("IMG_0001_hdr_%1.jpg").arg(step));
    job.Parameters.AutoBrightness = false;
    job.Parameters.Brightness = 1 + step * 0.5;
    return job;
  }

  // Runs to the end on this thread's event loop; answers the targets developed and the last progress.
  std::pair<QStringList, int> Run(TDevelopRun& run, bool cancelFirst) {
    int lastProgress = 0;
    QObject::connect(&run, &TDevelopRun::Progress, [&lastProgress](int done, int) { lastProgress = done; });
    QEventLoop loop;
    QObject::connect(&run, &TDevelopRun::Finished, &loop, &QEventLoop::quit);
    if (cancelFirst) run.Cancel();
    run.Start();
    loop.exec();
    QStringList made;
    for (const TDevelopJob& job : run.Developed()) made << job.Target;
    return {made, lastProgress};
  }

  int fArgc = 0;
  std::unique_ptr<QCoreApplication> fApp;
  QString fRaw;
};

TEST_F(DevelopRunTest, EveryJobThatDevelopsIsReportedAndItsPictureIsThere) {
  const QList<TDevelopJob> jobs = {Job(fRaw, -1), Job(Path(QStringLiteral("gone.dng")), 0), Job(fRaw, 1)};
  TDevelopRun run(jobs);
  const auto [made, progress] = Run(run, false);
  EXPECT_EQ(made, QStringList({jobs[0].Target, jobs[2].Target}));
  EXPECT_EQ(progress, 3);
  for (const QString& file : made) EXPECT_EQ(QImageReader(file).size(), QSize(96, 64)) << file.toStdString();
  EXPECT_FALSE(QFileInfo::exists(jobs[1].Target));
}

TEST_F(DevelopRunTest, ACancelledRunMakesNothingMore) {
  const QList<TDevelopJob> jobs = {Job(fRaw, -1), Job(fRaw, 0), Job(fRaw, 1)};
  TDevelopRun run(jobs);
  const auto [made, progress] = Run(run, true);
  EXPECT_TRUE(made.isEmpty());
  for (const TDevelopJob& job : jobs) EXPECT_FALSE(QFileInfo::exists(job.Target));
}

}  // namespace
