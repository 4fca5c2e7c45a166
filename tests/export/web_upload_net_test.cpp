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

  QStringList Upload(const TExportController::TProgress& progress = {}, bool web = true) {
    TExportValues v;
    v.ExportDestinations.set(edLocalDisk).set(edHtml);
    if (web) v.ExportDestinations.set(edWebSite);
    v.Directory = fOut;
    v.IncludeImages = v.IncludeThumbnails = true;
    fController->Run(v, Albums({fAlbum}), {}, progress);
    return fController->Log();
  }
  // A website on its own server, for a category of its own, holding one album of the photos.
  int SecondSite(TFtpServer& server, const QString& password) {
    auto site = TPersObj::CreateNew<TWebsite>();
    site->SetName("Other");
    site->SetFtpHost(QString("127.0.0.1:%1").arg(server.Port()));
    site->SetUserId(kUser);
    site->SetPassword(password);
    site->SetHtmlDir("www");
    EXPECT_TRUE(site->Save());
    auto category = TPersObj::CreateNew<TAlbumCategory>();
    category->SetName("Family");
    category->SetWebsiteId(site->Id());
    EXPECT_TRUE(category->Save());
    auto album = TPersObj::CreateNew<TAlbum>();
    album->SetName("Winter");
    album->SetCategoryId(category->Id());
    EXPECT_TRUE(album->Save());
    TdmAlbum(fDm).AddToAlbum(fPhotos, album->Id());
    return album->Id();
  }
  // A file of an album's local folder, with the given contents.
  static QString Put(const QString& folder, const QString& name, const QByteArray& contents) {
    QDir().mkpath(folder);
    QFile file(folder + name);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
    return file.fileName();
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

// Files of two albums listed for upload: each reaches its album's website and folder, one login per
// change of website; a website that refuses the login ends the list with its host named.
TEST_F(WebUploadTest, AListSendsEachFileToItsOwnWebsiteAndFolder) {
  const QString otherHome = fDir.filePath("other");
  QDir().mkpath(otherHome + "/www");
  struct {
    const char* What;
    QString Password;
    int Sent;
  } const cases[] = {{"accepted", kPassword, 3}, {"refused", "wrong", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TFtpServer other(otherHome, fDir.filePath(QString("other-%1.log").arg(c.What)));
    QString error;
    ASSERT_TRUE(other.Start(&error)) << error.toStdString();
    const int winter = SecondSite(other, c.Password);
    auto albums = Albums({fAlbum, winter});
    TExportValues v;
    v.IncludeImages = true;
    fWeb.Prepare(v, fOut, true, true, {});
    const QString summerFolder = fOut + "/Trips/Summer/", winterFolder = fOut + "/Family/Winter/";
    fWeb.QueueUpload(*albums[0], Put(summerFolder, "summer.xml", "<s/>"));
    fWeb.QueueUpload(*albums[1], Put(winterFolder, "winter.xml", "<w/>"));
    fWeb.QueueUpload(*albums[1], Put(winterFolder, "more.xml", "<m/>"));
    QStringList reported;
    const TUploadCount count = fWeb.UploadList([&](const QString& name) {
      reported << name;
      return false;
    });
    EXPECT_EQ(count.Files, c.Sent);
    EXPECT_EQ(ftp_test::FilesBelow(fServerHome + "/site/Trips/Summer")["summer.xml"], "<s/>");
    if (c.Sent == 3) {
      EXPECT_TRUE(count.Error.isEmpty()) << count.Error.toStdString();
      EXPECT_EQ(ftp_test::FilesBelow(otherHome + "/www/Family/Winter"),
                (std::map<QString, QByteArray>{{"more.xml", "<m/>"}, {"winter.xml", "<w/>"}}));
      EXPECT_EQ(reported, QStringList({"summer.xml", "winter.xml", "more.xml"}));
      EXPECT_EQ(other.SessionsOpened(), 1);
    } else {
      EXPECT_EQ(count.Error,
                QString("Connection to FTP-server \"127.0.0.1:%1\" failed,\nupload aborted").arg(other.Port()));
      EXPECT_FALSE(count.Error.contains("wrong"));
    }
    QDir(fOut).removeRecursively();
  }
}

// The upload breaks off: the server goes away after the first file, or its disk fills up. The log
// says so, the local pages stay, and only files that arrived whole are counted as uploaded.
TEST_F(WebUploadTest, AnUploadThatBreaksOffCountsOnlyWholeFilesAndKeepsTheLocalPages) {
  Upload({}, false);
  qint64 albumBytes = 0;
  for (const auto& [name, bytes] : ftp_test::FilesBelow(LocalAlbum())) albumBytes += bytes.size();
  const std::map<QString, QByteArray> local = ftp_test::FilesBelow(LocalAlbum());

  struct {
    const char* What;
    bool FillDisk;
  } const cases[] = {{"server vanishes", false}, {"disk full", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    QString home = fServerHome;
    struct TUnmount {
      QString Folder;
      ~TUnmount() {
        if (!Folder.isEmpty()) QProcess::execute("umount", {Folder});
      }
    } unmount;
    if (c.FillDisk) {
      if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
      home = fDir.filePath("small");
      QDir().mkpath(home);
      const QString size = QString("size=%1k").arg(std::max<qint64>(8, albumBytes / 2 / 1024));
      if (QProcess::execute("mount", {"-t", "tmpfs", "-o", size, "tmpfs", home}) != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here";
      unmount.Folder = home;
      QDir().mkpath(home + "/site");
    }
    fServer = std::make_unique<TFtpServer>(home, fDir.filePath(QString("%1.log").arg(c.What)));
    QString error;
    ASSERT_TRUE(fServer->Start(&error)) << error.toStdString();
    auto site = TPersObj::CreateLoaded<TWebsite>(fSite);
    site->SetFtpHost(QString("127.0.0.1:%1").arg(fServer->Port()));
    ASSERT_TRUE(site->Save());

    // On a full disk pyftpdlib may stop answering after a failed small write; the upload then ends by
    // its stall timeout, which is kept short here.
    fWeb.SetTimeouts(5, 3);
    QStringList sending;  // the item lines since the upload began: the last picture's, then the files
    const QStringList log = Upload([&](const TExportController& run) {
      if (!run.StatusText().endsWith("Upload images")) return false;
      if (sending.isEmpty() || sending.last() != run.ItemText()) sending << run.ItemText();
      if (!c.FillDisk && sending.size() == 4) fServer->Kill();
      return false;
    });
    EXPECT_TRUE(log.contains("          Connection to FTP-server failed,\nupload aborted"))
        << log.join('\n').toStdString();
    EXPECT_EQ(ftp_test::FilesBelow(LocalAlbum()), local);
    // What the server holds under a final name is whole, and is what was counted.
    int whole = 0;
    for (const auto& [name, bytes] : ftp_test::FilesBelow(home + "/site/Trips/Summer")) {
      if (name.startsWith(".upload-")) continue;
      EXPECT_EQ(bytes, local.at(name)) << name.toStdString();
      ++whole;
    }
    EXPECT_EQ(fController->Totals().Uploaded, whole);
    EXPECT_LT(whole, int(local.size()));
    if (!c.FillDisk) EXPECT_EQ(whole, 2);
    fServer.reset();
  }
}

}  // namespace
