// RAW development from the photo viewer, end to end: a camera RAW file imported by the program's own
// import, then redeveloped and developed at the HDR steps on the thread pool; the window stays
// responsive while that runs, and what was made is recorded as the photo's copies.

#include "browse/ui/frm_foto_viewer.h"
#include "catalogue/copy.h"
#include "catalogue/foto.h"
#include "catalogue_support.h"
#include "intake/folder_import.h"
#include "raw_dng_support.h"
#include "store/application_settings.h"
#include "store/fb_database.h"
#include "store/import_options.h"
#include "store/import_settings.h"
#include "store/raw_settings.h"

#include <QFileInfo>
#include <QImageReader>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

namespace {

class ViewerRawTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    fViewer = std::make_unique<TfrmFotoViewer>(nullptr, Catalogue());
    fViewer->Prompts().Inform = [this](const QString& text) { fInformed << text; };
    fViewer->Prompts().AskFolder = [] { return QString(); };
    fViewer->Prompts().EditRawSettings = [](TRawSettings&) { return true; };
    fViewer->show();

    const QString sources = fDir.filePath(QStringLiteral("card"));
    ASSERT_TRUE(QDir().mkpath(sources));
    ASSERT_TRUE(TTestDng().Write(sources + QStringLiteral("/IMG_0001.dng")));
    TImportOptions options;
    TImportSettings settings;
    options.SetTargetDirectory(fDir.filePath(QStringLiteral("imported")));
    options.SetCopyToNewSubDir(false);
    settings.SetFirstBatchYear(2024);
    settings.SetFirstBatchNo(3);
    TFolderImport request;
    request.Sources = {sources};
    request.PreviewProgram = QString();
    request.MovieProgram = QString();
    RunFolderImport(Catalogue(), request, options, settings);
    fViewer->ShowPhotos(AllPhotoIds());
    ASSERT_EQ(fViewer->PhotoIds().size(), 1);
    fId = fViewer->PhotoIds().first();
    fViewer->SelectPhoto(fId);
    fRaw = TPersObj::CreateLoaded<TFoto>(fId)->FileName();
    ASSERT_TRUE(fRaw.endsWith(QStringLiteral(".dng"))) << fRaw.toStdString();
  }
  void TearDown() override {
    fViewer.reset();
    CatalogueTest::TearDown();
  }

  QList<int> AllPhotoIds() {
    QList<int> ids;
    TFbQuery q(fDm.Database(), QStringLiteral("select fotoid from foto"));
    q.Open();
    while (q.Next()) ids << q.Value(0).toInt();
    return ids;
  }
  // The photo's copies: file and description.
  QList<std::pair<QString, QString>> Copies() {
    QList<std::pair<QString, QString>> copies;
    auto photo = TPersObj::CreateLoaded<TFoto>(fId);
    TEnumerator all = photo->Copies();
    while (TPersObj* object = all.Next()) {
      auto* copy = static_cast<TCopy*>(object);
      copies.append({copy->FileName(), copy->Description()});
    }
    return copies;
  }

  std::unique_ptr<TfrmFotoViewer> fViewer;
  QStringList fInformed;
  int fId = -1;
  QString fRaw;
};

TEST_F(ViewerRawTest, RedevelopingMakesTheNextCopyThePicture) {
  const QString before = TPersObj::CreateLoaded<TFoto>(fId)->DefaultFileName();
  fViewer->RedevelopRaw();
  // The development runs off the window's thread: the window returns at once and the copy follows.
  ASSERT_TRUE(QTest::qWaitFor([&] { return TPersObj::CreateLoaded<TFoto>(fId)->DefaultFileName() != before; }, 30000));
  const QString made = TPersObj::CreateLoaded<TFoto>(fId)->DefaultFileName();
  // copy(1) keeps the first development.
  EXPECT_TRUE(QFileInfo(made).fileName().endsWith(" copy(2).jpg")) << made.toStdString();
  EXPECT_EQ(QFileInfo(made).path(), QFileInfo(fRaw).path());
  EXPECT_EQ(QImageReader(made).size(), QSize(96, 64));
  // Before it: the import's development and its edit copy, kept as copies.
  const auto copies = Copies();
  ASSERT_EQ(copies.size(), 3);
  EXPECT_EQ(copies.last().first, made);
  EXPECT_TRUE(copies.last().second.startsWith("Redeveloped with parms: AutoWB: -, CamWb: +"));
  EXPECT_TRUE(fInformed.isEmpty()) << fInformed.join('\n').toStdString();

  // Once more: a third copy, made the picture in turn.
  fViewer->RedevelopRaw();
  ASSERT_TRUE(QTest::qWaitFor([&] { return TPersObj::CreateLoaded<TFoto>(fId)->DefaultFileName() != made; }, 30000));
  EXPECT_TRUE(TPersObj::CreateLoaded<TFoto>(fId)->DefaultFileName().endsWith(" copy(3).jpg"));
  EXPECT_EQ(Copies().size(), 4);
}

TEST_F(ViewerRawTest, TheHdrStepsAreDevelopedRecordedAndHandedToTheProgram) {
  TRawSettings& settings = AppSettings().RawSettings();
  settings.SetHdrCount(3);
  settings.SetHdrExposureStops(2);
  settings.SetHdrApplication(QStandardPaths::findExecutable(QStringLiteral("true")));
  QSignalSpy handedOut(fViewer.get(), &TfrmFotoViewer::FileHandedOut);
  fViewer->CreateHdrImage();
  ASSERT_TRUE(handedOut.wait(30000));
  const QString base = QFileInfo(fRaw).dir().filePath(QFileInfo(fRaw).completeBaseName());
  EXPECT_EQ(handedOut.first().value(1).toString(), base + "_hdr_.jpg");
  QList<std::pair<QString, QString>> expected;
  for (int step : {-2, 0, 2}) {
    const QString file = base + QStringLiteral("_hdr_%1.jpg").arg(step);
    EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    expected.append({file, QStringLiteral("Copy for HDR Image processing %1 EV").arg(step)});
  }
  EXPECT_EQ(Copies().mid(Copies().size() - 3), expected);
}

}  // namespace
