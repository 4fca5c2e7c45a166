// A web album uploaded to a real FTP server (pyftpdlib on loopback): the server's folder matches the
// local one byte for byte; a second upload replaces what changed, removes only the album folder's
// files that are no longer part of it, and leaves the website's base folder alone; a refused login
// gives the message and keeps the local pages.

#include "export_support.h"
#include "ftp_server_support.h"

#include "catalogue/album.h"
#include "catalogue/album_category.h"
#include "catalogue/dm_album.h"
#include "catalogue/website.h"
#include "export/dm_web_export.h"

namespace {

using namespace ftp_test;

class WebUploadTest : public ExportArchiveTest {
 protected:
  void SetUp() override {
    ExportArchiveTest::SetUp();
    fServerHome = fDir.filePath("server");
    QDir().mkpath(fServerHome + "/site");
    fServer = std::make_unique<TFtpServer>(fServerHome, fDir.filePath("ftp.log"));
    QString error;
    if (!fServer->Start(&error)) GTEST_SKIP() << error.toStdString();

    for (const char* sample : {"Canon_40D.jpg", "Nikon_D70.jpg"})
      fPhotos.push_back(Import({Camera(sample, sample)}).back());
    auto site = TPersObj::CreateNew<TWebsite>();
    site->SetName("Loopback");
    site->SetFtpHost(QString("127.0.0.1:%1").arg(fServer->Port()));
    site->SetUserId(kUser);
    site->SetPassword(kPassword);
    site->SetPassiveFtp(true);
    site->SetHtmlDir("site");
    ASSERT_TRUE(site->Save());
    fSite = site->Id();
    auto category = TPersObj::CreateNew<TAlbumCategory>();
    category->SetName("Trips");
    category->SetWebsiteId(fSite);
    ASSERT_TRUE(category->Save());
    auto album = TPersObj::CreateNew<TAlbum>();
    album->SetName("Summer");
    album->SetCategoryId(category->Id());
    ASSERT_TRUE(album->Save());
    fAlbum = album->Id();
    TdmAlbum(fDm).AddToAlbum(fPhotos, fAlbum);
    fController->SetWebExporter(&fWeb);
  }

  QStringList Upload() {
    TExportValues v;
    v.ExportDestinations.set(edLocalDisk).set(edHtml).set(edWebSite);
    v.Directory = fOut;
    v.IncludeImages = v.IncludeThumbnails = true;
    fController->Run(v, Albums({fAlbum}), {}, {});
    return fController->Log();
  }
  QString LocalAlbum() { return TPersObj::CreateLoaded<TAlbum>(fAlbum)->LocalPathUnder(fOut + "/"); }

  std::unique_ptr<TFtpServer> fServer;
  QString fServerHome;
  TdmWebExport fWeb;
  std::vector<int> fPhotos;
  int fSite = -1, fAlbum = -1;
};

TEST_F(WebUploadTest, TheServerHoldsWhatWasWrittenAndASecondUploadTidiesOnlyTheAlbumFolder) {
  QStringList log = Upload();
  const std::map<QString, QByteArray> local = ftp_test::FilesBelow(LocalAlbum());
  ASSERT_FALSE(local.empty());
  EXPECT_EQ(ftp_test::FilesBelow(fServerHome + "/site/Trips/Summer"), local) << log.join('\n').toStdString();
  EXPECT_EQ(fController->Totals().Uploaded, int(local.size()));
  EXPECT_EQ(fServer->SessionsOpened(), 1);

  // Someone else's file at the website's base, a stale file in the album's folder; one photo leaves.
  for (const QString& f : {fServerHome + "/site/keep.html", fServerHome + "/site/Trips/Summer/old_l.jpg"}) {
    QFile file(f);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
  }
  TdmAlbum(fDm).RemoveFromAlbum({fPhotos[1]}, fAlbum);
  QDir(fOut).removeRecursively();
  log = Upload();
  EXPECT_TRUE(QFile::exists(fServerHome + "/site/keep.html"));
  EXPECT_EQ(ftp_test::FilesBelow(fServerHome + "/site/Trips/Summer"), ftp_test::FilesBelow(LocalAlbum()))
      << log.join('\n').toStdString();
}

TEST_F(WebUploadTest, ARefusedLoginSaysSoAndKeepsTheLocalPages) {
  auto site = TPersObj::CreateLoaded<TWebsite>(fSite);
  site->SetPassword("wrong");
  ASSERT_TRUE(site->Save());
  const QStringList log = Upload();
  EXPECT_TRUE(log.contains("          Connection to FTP-server failed,\nupload aborted"))
      << log.join('\n').toStdString();
  EXPECT_TRUE(QFile::exists(LocalAlbum() + "index.html"));
  EXPECT_EQ(fController->Totals().Uploaded, 0);
  EXPECT_FALSE(log.join('\n').contains(kPassword));
  EXPECT_FALSE(log.join('\n').contains("wrong"));
}

}  // namespace
