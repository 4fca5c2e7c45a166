// Uploading to a real FTP server (pyftpdlib) on loopback: awkward names arriving intact over one
// connection, listing, deleting, failed logins, servers that vanish or run out of space mid-upload,
// cancelling, both data connection modes, and names that would leave the current folder.

#include "export/ftp_client.h"

#include "common/log.h"

#include "ftp_server_support.h"
#include "temp_folder_test_base.h"

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <memory>

namespace {

using namespace ftp_test;

// Each test gets a home folder served by a fresh pyftpdlib server started in SetUp; TearDown
// destroys the server, whose destructor kills the process.
class FtpClientNetTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    home_ = Path(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(home_));
    StartServer(home_);
  }

  // Log files are numbered per server started in the test (server-1.log, server-2.log), so a
  // restarted server's Log and SessionsOpened never count an earlier server's lines.
  void StartServer(const QString& home) {
    server_ = std::make_unique<TFtpServer>(home, Path(QStringLiteral("server-%1.log").arg(++servers_)));
    QString error;
    ASSERT_TRUE(server_->Start(&error)) << error.toStdString();
  }

  // Resetting the pointer runs TFtpServer's destructor, which stops the process if it is still
  // running.
  void TearDown() override { server_.reset(); }

  // Points at loopback and the current server's port with the user and password the server was
  // started with; passive mode unless asked otherwise.
  TFtpLogin Login(bool passive = true) const {
    TFtpLogin login;
    login.Host = QStringLiteral("127.0.0.1");
    login.Port = server_->Port();
    login.User = kUser;
    login.Password = kPassword;
    login.Passive = passive;
    return login;
  }

  // Passing true to ChangeDirectory lets it create the folder, which the nested-folder test relies
  // on for a path that does not yet exist.
  void ConnectTo(TFtpClient& client, const QString& directory) {
    QString error;
    ASSERT_TRUE(client.Connect(Login(), &error)) << error.toStdString();
    ASSERT_TRUE(client.ChangeDirectory(directory, true, &error)) << error.toStdString();
  }

  // A 50 MB file of zeros that takes no space on the local disk.
  QString LargeFile() {
    const QString path = Path(QStringLiteral("large.bin"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // resize fills the new length with zero bytes, so the upload sends 50 MiB, well past the 5 MiB
    // and 2 MiB points where the vanish and cancel tests act.
    EXPECT_TRUE(file.resize(50 * 1024 * 1024));
    return path;
  }

  QString home_;
  std::unique_ptr<TFtpServer> server_;
  // Counts servers started in this test, only to number their log files.
  int servers_ = 0;
};

struct TNameCase {
  QString Name;
  int Size;
};

// One client uploads every awkward name into a nested folder it creates. The sizes include 0 bytes
// and 3 MiB + 7 to expose truncation. FilesBelow then compares the whole served tree byte for
// byte, and a single opened session shows that no upload reconnected.
TEST_F(FtpClientNetTest, UploadsAwkwardNamesIntoANewNestedFolderOverOneConnection) {
  const std::vector<TNameCase> cases = {
      {"plain.jpg", 1000},
      {"with blank.jpg", 2048},
      {"hash#1.jpg", 17},
      {"percent%20sign.jpg", 300},
      {"ünïcødé 写真.jpg", 4096},
      {"query?a=1&b=2.html", 64},
      {";semi+plus,comma'quote.css", 9},
      {" leading and trailing blank .jpg", 128},
      {"empty.txt", 0},
      {"large.bin", 3 * 1024 * 1024 + 7},
  };
  TFtpClient client;
  ASSERT_NO_FATAL_FAILURE(ConnectTo(client, QStringLiteral("/albums/2024 summer/día #1")));
  EXPECT_EQ(client.CurrentDirectory(), QStringLiteral("/albums/2024 summer/día #1"));

  std::map<QString, QByteArray> expected;
  quint32 seed = 1;
  for (const TNameCase& c : cases) {
    // Contents gives seeded random bytes whose first four are CR, LF, NUL, LF, so an ASCII-mode
    // transfer would change them. Seeds run from 1, and each local copy is named by the
    // already-incremented seed, local/2 through local/11.
    const QByteArray data = Contents(c.Size, seed++);
    const QString local = Make(QStringLiteral("local/%1").arg(seed), data);
    // Starting at -1 makes a call that never writes the count fail the size check, even for the
    // empty file.
    qint64 sent = -1;
    QString error;
    EXPECT_TRUE(client.Upload(local, c.Name, &sent, &error)) << c.Name.toStdString() << ": " << error.toStdString();
    EXPECT_EQ(sent, c.Size) << c.Name.toStdString();
    // RemoteSize asks the server, so this checks the server's view as well as the returned count.
    EXPECT_EQ(client.RemoteSize(c.Name), c.Size) << c.Name.toStdString();
    // Keys are paths relative to home_, the form FilesBelow returns.
    expected[QStringLiteral("albums/2024 summer/día #1/") + c.Name] = data;
  }
  // Uploading a name again replaces the file.
  const QByteArray replacement = Contents(555, 99);
  QString error;
  EXPECT_TRUE(client.Upload(Make(QStringLiteral("local/again"), replacement), cases[0].Name, nullptr, &error))
      << error.toStdString();
  expected[QStringLiteral("albums/2024 summer/día #1/") + cases[0].Name] = replacement;

  // Map equality also fails on any extra file, such as a leftover temporary upload.
  EXPECT_EQ(FilesBelow(home_), expected);
  EXPECT_EQ(server_->SessionsOpened(), 1);
}

// The client creates thumbs/small, climbs back with "../..", and must report the absolute /site.
// The listing must then hold the three files with their sizes and thumbs as the only folder, so
// "." and ".." are not listed. An empty folder lists as an empty vector, not a failure.
TEST_F(FtpClientNetTest, ListShowsFilesWithSizesAndMarksFolders) {
  TFtpClient client;
  ASSERT_NO_FATAL_FAILURE(ConnectTo(client, QStringLiteral("site")));
  QString error;
  ASSERT_TRUE(client.ChangeDirectory(QStringLiteral("thumbs/small"), true, &error)) << error.toStdString();
  ASSERT_TRUE(client.ChangeDirectory(QStringLiteral("../.."), false, &error)) << error.toStdString();
  EXPECT_EQ(client.CurrentDirectory(), QStringLiteral("/site"));
  const std::map<QString, qint64> files = {{"index.html", 1234}, {"ä b#.jpg", 70000}, {"zero.txt", 0}};
  for (const auto& [name, size] : files)
    ASSERT_TRUE(client.Upload(Make(name, Contents(int(size), 7)), name, nullptr, &error)) << error.toStdString();

  const std::optional<std::vector<TFtpEntry>> entries = client.List(&error);
  ASSERT_TRUE(entries) << error.toStdString();
  std::map<QString, qint64> listedFiles;
  QStringList folders;
  for (const TFtpEntry& entry : *entries) {
    if (entry.IsDirectory)
      folders << entry.Name;
    else
      listedFiles[entry.Name] = entry.Size;
  }
  EXPECT_EQ(listedFiles, files);
  EXPECT_EQ(folders, QStringList{QStringLiteral("thumbs")});

  ASSERT_TRUE(client.ChangeDirectory(QStringLiteral("/site/thumbs/small"), false, &error)) << error.toStdString();
  const std::optional<std::vector<TFtpEntry>> empty = client.List(&error);
  ASSERT_TRUE(empty) << error.toStdString();
  EXPECT_TRUE(empty->empty());
}

// Deleting the same name twice: the second attempt fails as Refused, with the server's 550 reply
// in a one-line error.
TEST_F(FtpClientNetTest, DeleteRemovesOneFileAndReportsAMissingOne) {
  TFtpClient client;
  ASSERT_NO_FATAL_FAILURE(ConnectTo(client, QStringLiteral("web")));
  QString error;
  ASSERT_TRUE(client.Upload(Make(QStringLiteral("a"), "old"), QStringLiteral("old #1.jpg"), nullptr, &error));
  ASSERT_TRUE(client.Upload(Make(QStringLiteral("b"), "keep"), QStringLiteral("keep.jpg"), nullptr, &error));

  EXPECT_TRUE(client.Delete(QStringLiteral("old #1.jpg"), &error)) << error.toStdString();
  EXPECT_EQ(FilesBelow(home_), (std::map<QString, QByteArray>{{"web/keep.jpg", "keep"}}));

  EXPECT_FALSE(client.Delete(QStringLiteral("old #1.jpg"), &error));
  EXPECT_EQ(client.LastFailure(), TFtpFailure::Refused);
  EXPECT_TRUE(error.contains(QStringLiteral("550"))) << error.toStdString();
  EXPECT_FALSE(error.contains(QLatin1Char('\n')));
}

struct TLoginCase {
  const char* What;
  // An empty host means the test server's loopback address from Login() is kept.
  QString Host;  // empty: the test server's
  QString User;
  QString Password;
  TFtpFailure Failure;
};

// Each case must fail inside Connect and leave the client disconnected. The error must be
// non-empty, one line, and contain neither password. "nothing listening" puts a free port into the
// host text. The last case pastes a URL with credentials into the host, and its embedded password
// must not leak either.
TEST_F(FtpClientNetTest, FailedLoginFailsAtConnectWithoutShowingThePassword) {
  const QString wrongPassword = QStringLiteral("Wr0ng:pa$$ wörd");
  const std::vector<TLoginCase> cases = {
      {"wrong password", {}, kUser, wrongPassword, TFtpFailure::Login},
      {"unknown user", {}, QStringLiteral("nobody"), kPassword, TFtpFailure::Login},
      {"nothing listening", QStringLiteral("127.0.0.1:%1").arg(FreePort()), kUser, kPassword, TFtpFailure::Connect},
      {"login typed into the host", QStringLiteral("ftp://quill:%1@127.0.0.1/").arg(wrongPassword), kUser, kPassword,
       TFtpFailure::Connect},
  };
  ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("log"))));
  // Sends the program's log into the test folder so its lines can be searched for the passwords
  // after the loop.
  TLog::Instance().Init(TLog::Mode::Appending, Path(QStringLiteral("log")));
  for (const TLoginCase& c : cases) {
    TFtpLogin login = Login();
    if (!c.Host.isEmpty()) login.Host = c.Host;
    login.User = c.User;
    login.Password = c.Password;
    TFtpClient client;
    QString error;
    EXPECT_FALSE(client.Connect(login, &error)) << c.What;
    EXPECT_FALSE(client.IsConnected()) << c.What;
    EXPECT_EQ(client.LastFailure(), c.Failure) << c.What << ": " << error.toStdString();
    if (c.Failure == TFtpFailure::Login) {
      EXPECT_TRUE(error.contains(QStringLiteral("login"))) << error.toStdString();
    }
    EXPECT_FALSE(error.isEmpty()) << c.What;
    EXPECT_FALSE(error.contains(kPassword)) << c.What << ": " << error.toStdString();
    EXPECT_FALSE(error.contains(wrongPassword)) << c.What << ": " << error.toStdString();
    EXPECT_FALSE(error.contains(QLatin1Char('\n'))) << c.What;
  }
  // The lines are read before Finalize.
  const QString log = TLog::Instance().Lines().join(QLatin1Char('\n'));
  TLog::Instance().Finalize();
  EXPECT_FALSE(log.contains(kPassword)) << log.toStdString();
  EXPECT_FALSE(log.contains(wrongPassword)) << log.toStdString();
}

// Three failures in a row: a missing local file, a folder that does not exist with creation off,
// and an upload after the server is killed. None may echo the password in its error or in the log.
TEST_F(FtpClientNetTest, FailedUploadsNeverShowThePassword) {
  ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("log"))));
  TLog::Instance().Init(TLog::Mode::Appending, Path(QStringLiteral("log")));
  TFtpClient client;
  ASSERT_NO_FATAL_FAILURE(ConnectTo(client, QStringLiteral("up")));
  QStringList errors;
  QString error;
  EXPECT_FALSE(client.Upload(Path(QStringLiteral("missing.jpg")), QStringLiteral("x.jpg"), nullptr, &error));
  errors << error;
  EXPECT_FALSE(client.ChangeDirectory(QStringLiteral("/not there"), false, &error));
  errors << error;
  server_->Kill();
  EXPECT_FALSE(client.Upload(Make(QStringLiteral("y.jpg")), QStringLiteral("y.jpg"), nullptr, &error));
  errors << error;
  const QString log = TLog::Instance().Lines().join(QLatin1Char('\n'));
  TLog::Instance().Finalize();
  for (const QString& text : errors) {
    EXPECT_FALSE(text.isEmpty());
    EXPECT_FALSE(text.contains(kPassword)) << text.toStdString();
  }
  EXPECT_FALSE(log.contains(kPassword)) << log.toStdString();
}

struct TVanishCase {
  const char* What;
  // Freeze sends SIGSTOP, so the sockets stay open but nothing answers; only a client timeout can
  // notice.
  bool Freeze;  // stops answering without closing the connection
};

// Each pass uploads 50 MiB and stops the server once 5 MiB have gone, by killing it or by freezing
// it. Either ConnectionLost or Timeout is accepted, and no movie.mp4 may be left in the pass's
// folder.
TEST_F(FtpClientNetTest, ServerVanishingMidUploadFailsAndLeavesNoFinalFile) {
  for (const TVanishCase& c : {TVanishCase{"killed", false}, TVanishCase{"frozen", true}}) {
    SCOPED_TRACE(c.What);
    // SetUp started the first server and each pass resets it at its end, so the second pass starts
    // a new one logging to server-2.log.
    if (!server_) StartServer(home_);
    TFtpClient client;
    client.SetTimeouts(5, 3);
    ASSERT_NO_FATAL_FAILURE(ConnectTo(client, QString::fromLatin1(c.What)));
    bool gone = false;
    client.SetProgress([&](qint64 sent, qint64) {
      // gone makes the server stop only once, since progress keeps being reported after the
      // threshold.
      if (gone || sent < 5 * 1024 * 1024) return;
      gone = true;
      c.Freeze ? server_->Freeze() : server_->Kill();
    });
    QString error;
    EXPECT_FALSE(client.Upload(LargeFile(), QStringLiteral("movie.mp4"), nullptr, &error));
    EXPECT_TRUE(gone);
    EXPECT_TRUE(client.LastFailure() == TFtpFailure::ConnectionLost || client.LastFailure() == TFtpFailure::Timeout)
        << error.toStdString();
    EXPECT_FALSE(QFile::exists(home_ + QLatin1Char('/') + c.What + QStringLiteral("/movie.mp4")));
    // Stop kills the process even while it is stopped by SIGSTOP, so the frozen server goes away
    // here too.
    server_.reset();
  }
}

TEST_F(FtpClientNetTest, CancelStopsAnUploadAndRemovesThePartialFile) {
  TFtpClient client;
  ASSERT_NO_FATAL_FAILURE(ConnectTo(client, QStringLiteral("cancel")));
  // Atomic because the progress callback sets it and the cancel check reads it.
  std::atomic<bool> stop = false;
  client.SetProgress([&](qint64 sent, qint64) {
    if (sent > 2 * 1024 * 1024) stop = true;
  });
  client.SetCancelCheck([&] { return stop.load(); });
  QString error;
  qint64 sent = 0;
  EXPECT_FALSE(client.Upload(LargeFile(), QStringLiteral("big.bin"), &sent, &error));
  EXPECT_EQ(client.LastFailure(), TFtpFailure::Cancelled) << error.toStdString();
  EXPECT_LT(sent, 50 * 1024 * 1024);
  // Nothing may be left in the served tree, so the partial big.bin must have been removed.
  EXPECT_TRUE(FilesBelow(home_).empty());

  // The client goes on working after a cancelled upload.
  stop = false;
  // An empty callback clears progress reporting; the cancel check stays installed but returns
  // false now that stop is reset.
  client.SetProgress({});
  EXPECT_TRUE(client.Upload(Make(QStringLiteral("next.jpg"), "next"), QStringLiteral("next.jpg"), nullptr, &error))
      << error.toStdString();
  EXPECT_EQ(FilesBelow(home_), (std::map<QString, QByteArray>{{"cancel/next.jpg", "next"}}));
}

struct TModeCase {
  const char* What;
  bool Passive;
  const char* Host;        // %1: the port
  QByteArray DataCommand;  // what the server's log shows for the data connection
  QByteArray OtherCommand;
};

// The host is given as a URL or as host:port while Port is set to 21, so a transfer only succeeds
// if the client takes the port from the host text. Only log lines after logStart are checked:
// passive must send EPSV and never EPRT, and active the reverse.
TEST_F(FtpClientNetTest, PassiveAndActiveModesBothTransfer) {
  const std::vector<TModeCase> cases = {
      {"passive", true, "ftp://127.0.0.1:%1/", "<- EPSV", "<- EPRT"},
      {"active", false, "127.0.0.1:%1", "<- EPRT", "<- EPSV"},
  };
  for (const TModeCase& c : cases) {
    SCOPED_TRACE(c.What);
    TFtpLogin login = Login(c.Passive);
    login.Host = QString::fromLatin1(c.Host).arg(login.Port);
    login.Port = 21;
    const qsizetype logStart = server_->Log().size();
    TFtpClient client;
    QString error;
    ASSERT_TRUE(client.Connect(login, &error)) << error.toStdString();
    ASSERT_TRUE(client.ChangeDirectory(QString::fromLatin1(c.What), true, &error)) << error.toStdString();
    const QByteArray data = Contents(100000, 3);
    EXPECT_TRUE(client.Upload(Make(QStringLiteral("m.jpg"), data), QStringLiteral("m.jpg"), nullptr, &error))
        << error.toStdString();
    const std::optional<std::vector<TFtpEntry>> entries = client.List(&error);
    ASSERT_TRUE(entries) << error.toStdString();
    ASSERT_EQ(entries->size(), 1u);
    EXPECT_EQ(entries->front().Size, data.size());
    EXPECT_EQ(Content(home_ + QLatin1Char('/') + c.What + QStringLiteral("/m.jpg")), data);
    const QByteArray log = server_->Log().mid(logStart);
    EXPECT_TRUE(log.contains(c.DataCommand));
    EXPECT_FALSE(log.contains(c.OtherCommand));
    // Closes so the next pass starts from a new connection.
    client.Close();
  }
}

// Each name holds a path separator, is ".", ".." or empty, or carries CR/LF that would smuggle in
// a DELE command. Both Upload and Delete must refuse them as InvalidName. The byte-identical
// server log shows nothing was sent, and keep.jpg survives the injected delete. Climbing two
// levels from /inner would pass the root, so that is refused and the folder is unchanged.
TEST_F(FtpClientNetTest, NamesLeavingTheFolderAreRefusedWithoutTouchingTheServer) {
  TFtpClient client;
  ASSERT_NO_FATAL_FAILURE(ConnectTo(client, QStringLiteral("inner")));
  QString error;
  ASSERT_TRUE(client.Upload(Make(QStringLiteral("keep.jpg"), "keep"), QStringLiteral("keep.jpg"), nullptr, &error));
  const QString local = Make(QStringLiteral("evil.jpg"), "evil");
  const QByteArray logBefore = server_->Log();

  const QStringList names = {"../escape.jpg",         "sub/x.jpg", "/abs.jpg", "..", ".", "", "a\\b.jpg",
                             "x.jpg\r\nDELE keep.jpg"};
  for (const QString& name : names) {
    EXPECT_FALSE(client.Upload(local, name, nullptr, &error)) << name.toStdString();
    EXPECT_EQ(client.LastFailure(), TFtpFailure::InvalidName) << name.toStdString();
    EXPECT_FALSE(client.Delete(name, &error)) << name.toStdString();
    EXPECT_EQ(client.LastFailure(), TFtpFailure::InvalidName) << name.toStdString();
  }
  EXPECT_FALSE(client.ChangeDirectory(QStringLiteral("../.."), true, &error));
  EXPECT_EQ(client.LastFailure(), TFtpFailure::InvalidName);
  EXPECT_EQ(client.CurrentDirectory(), QStringLiteral("/inner"));

  EXPECT_EQ(server_->Log(), logBefore);
  EXPECT_EQ(FilesBelow(home_), (std::map<QString, QByteArray>{{"inner/keep.jpg", "keep"}}));
}

TEST_F(FtpClientNetTest, FullRemoteDiskFailsAndRemovesThePartialFile) {
  // Mounting a 1 MiB tmpfs needs root; without it, or if mount fails, the test is skipped.
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
  const QString small = Path(QStringLiteral("small"));
  ASSERT_TRUE(QDir().mkpath(small));
  if (QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                  QStringLiteral("size=1m"), QStringLiteral("tmpfs"), small}) != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here";
  // Its destructor unmounts on every way out of the test, including failed assertions.
  struct TUnmount {
    QString Folder;
    ~TUnmount() { QProcess::execute(QStringLiteral("umount"), {Folder}); }
  } unmount{small};
  server_.reset();
  // The server is restarted to serve the small mount, so a 3 MiB upload cannot fit.
  StartServer(small);

  TFtpClient client;
  ASSERT_NO_FATAL_FAILURE(ConnectTo(client, QStringLiteral("/")));
  QString error;
  EXPECT_FALSE(client.Upload(Make(QStringLiteral("big.jpg"), Contents(3 * 1024 * 1024, 5)), QStringLiteral("big.jpg"),
                             nullptr, &error));
  EXPECT_TRUE(client.LastFailure() == TFtpFailure::Refused || client.LastFailure() == TFtpFailure::ConnectionLost)
      << error.toStdString();
  EXPECT_TRUE(FilesBelow(small).empty());

  // The space of the partial file is free again.
  const QByteArray fits = Contents(200 * 1024, 6);
  // 200 KiB fits in 1 MiB only if the failed upload's partial file was deleted and its space
  // freed.
  EXPECT_TRUE(client.Upload(Make(QStringLiteral("fits.jpg"), fits), QStringLiteral("fits.jpg"), nullptr, &error))
      << error.toStdString();
  EXPECT_EQ(FilesBelow(small), (std::map<QString, QByteArray>{{"fits.jpg", fits}}));
  // Stops the server before TUnmount runs, so the server process no longer holds the mount.
  server_.reset();
}

struct TListLineCase {
  const char* Line;
  bool Mlsd;
  std::optional<TFtpEntry> Expected;
};

// Unix ls lines and DOS lines go through ParseListLine, MLSD fact lines through ParseMlsdLine.
// Names keep inner and leading blanks after the single separator. Folders get size -1. A symlink
// keeps the part before " -> " and its own size. Sizes beyond 32 bits, a missing group and an ACL
// "+" are accepted. MLSD facts match in any case, and an unknown fact such as "sizd" is ignored.
// "total" lines, "..", cdir, pdir and garbage give no entry.
TEST(FtpListingTest, ParsesTheLineFormatsOfCommonServers) {
  const std::vector<TListLineCase> cases = {
      {"-rw-r--r--   1 root     root         4096 Dec 14 04:10 f# ü.txt", false, TFtpEntry{"f# ü.txt", 4096, false}},
      {"-rw-r--r--   1 ftp ftp     123456789012 Jan  3  2021 old  photo.jpg", false,
       TFtpEntry{"old  photo.jpg", 123456789012, false}},
      {"-rw-r--r-- 1 owner 77 Feb 29 2020 no group.jpg", false, TFtpEntry{"no group.jpg", 77, false}},
      {"drwxr-xr-x   2 user group        4096 Mar 10 12:00 thumbs", false, TFtpEntry{"thumbs", -1, true}},
      {"lrwxrwxrwx   1 user group          11 Mar 10 12:00 latest -> album/2024", false,
       TFtpEntry{"latest", 11, false}},
      {"-rw-r--r--+  1 user group        5 Mar 10 12:00  leading blank", false, TFtpEntry{" leading blank", 5, false}},
      {"03-05-24  10:15AM                 2048 index.html", false, TFtpEntry{"index.html", 2048, false}},
      {"03-05-2024  10:15PM       <DIR>          Album 1", false, TFtpEntry{"Album 1", -1, true}},
      {"total 12", false, std::nullopt},
      {"drwxr-xr-x   2 user group        4096 Mar 10 12:00 ..", false, std::nullopt},
      {"modify=20240101000000;perm=radfwMT;size=6;type=file;unique=fe00g; a; b=c.txt", true,
       TFtpEntry{"a; b=c.txt", 6, false}},
      {"type=dir;sizd=4096;modify=20240101000000; sub dir", true, TFtpEntry{"sub dir", -1, true}},
      {"Type=File;Size=10; UPPER.JPG", true, TFtpEntry{"UPPER.JPG", 10, false}},
      {"type=cdir;modify=20240101000000; /site", true, std::nullopt},
      {"type=pdir; ..", true, std::nullopt},
      {"garbage", true, std::nullopt},
  };
  for (const TListLineCase& c : cases) {
    const QString line = QString::fromUtf8(c.Line);
    const std::optional<TFtpEntry> entry = c.Mlsd ? TFtpClient::ParseMlsdLine(line) : TFtpClient::ParseListLine(line);
    ASSERT_EQ(entry.has_value(), c.Expected.has_value()) << c.Line;
    if (!entry) continue;
    EXPECT_EQ(entry->Name, c.Expected->Name) << c.Line;
    EXPECT_EQ(entry->Size, c.Expected->Size) << c.Line;
    EXPECT_EQ(entry->IsDirectory, c.Expected->IsDirectory) << c.Line;
  }
}

}  // namespace
