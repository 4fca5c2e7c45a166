// The archive session: open, close, reconnect, GUID, system blobs and the
// metadata checks. Runs against the embedded engine and, under the "server"
// label, against a real Firebird server.

#include "archive_fixture.h"

#include <QFile>
#include <QRegularExpression>

namespace {

class SessionTest : public ArchiveTest {
 protected:
  // A session wired like the main window wires it, recording what it was told.
  void Wire(TdmMain& dm, std::optional<TArchiveLocation> current) {
    // Every callback appends to fEvents or fMessages, so tests compare the exact order of
    // notifications. CurrentArchive captures the optional by value, so each Wire call fixes the
    // archive returned until the next Wire on the same dm.
    auto& cb = dm.Callbacks();
    cb.CurrentArchive = [current] { return current; };
    cb.ShowMessage = [this](const QString& text) { fMessages << text; };
    cb.DisableCommands = [this] { fEvents << QStringLiteral("disable"); };
    cb.EnableCommands = [this] { fEvents << QStringLiteral("enable"); };
    cb.CreateCollections = [this] { fEvents << QStringLiteral("create collections"); };
    cb.FreeCollections = [this] { fEvents << QStringLiteral("free collections"); };
    cb.SetTitle = [this](const QString& title) { fEvents << QStringLiteral("title ") + title; };
  }
  // Ordered record of the command, collection and title notifications; tests that loop or
  // reconnect clear it between steps.
  QStringList fEvents;
};

TEST_F(SessionTest, OpenCurrentArchiveOpensAndStampsOneGuid) {
  const QString path = NewArchive(QStringLiteral("My Photos 2006.adb"));  // blanks need no quoting
  QString guid;
  {
    TdmMain dm;
    Wire(dm, Location(path));
    ASSERT_TRUE(dm.OpenCurrentArchive()) << fMessages.join('\n').toStdString();
    EXPECT_EQ(dm.State(), TdmMain::Open);
    // Commands are disabled before collections are created, the title is the file name without
    // ".adb", and commands are enabled last.
    EXPECT_EQ(fEvents, QStringList({"disable", "create collections", "title My Photos 2006", "enable"}));
    guid = dm.GetDbGuid();
    // The GUID must be upper-case hex in 8-4-4-4-12 groups inside braces.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}$")).match(guid).hasMatch())
        << guid.toStdString();
    EXPECT_EQ(dm.DbVersion(), QStringLiteral("4.4.0"));
  }
  // A second session on the same file must read the same GUID, and the table still holds exactly
  // one guid row, so opening again does not stamp a new one.
  TdmMain dm;
  Wire(dm, Location(path));
  ASSERT_TRUE(dm.OpenCurrentArchive());
  EXPECT_EQ(dm.GetDbGuid(), guid);
  EXPECT_EQ(Scalar(dm, QStringLiteral("select count(*) from systeem where systeemkey = 'guid'")).toInt(), 1);
  EXPECT_TRUE(fMessages.isEmpty()) << fMessages.join('\n').toStdString();
}

TEST_F(SessionTest, OpeningASecondArchiveClosesTheFirst) {
  const QString first = NewArchive(QStringLiteral("first.adb"));
  const QString second = NewArchive(QStringLiteral("second.adb"));
  TdmMain dm;
  Wire(dm, Location(first));
  ASSERT_TRUE(dm.OpenCurrentArchive());
  // Rewiring the same session points CurrentArchive at the second file while the first is still
  // open.
  Wire(dm, Location(second));
  fEvents.clear();
  ASSERT_TRUE(dm.OpenCurrentArchive());
  EXPECT_EQ(fEvents.first(), QStringLiteral("free collections"));  // the first one's are saved before closing
  EXPECT_TRUE(fEvents.contains(QStringLiteral("title second")));
  EXPECT_EQ(dm.DatabasePath(), second);
}

TEST_F(SessionTest, FailedOpenReportsAndLeavesSessionClosed) {
  const QString missing = fDir.filePath(QStringLiteral("missing.adb"));
  const QString garbage = fDir.filePath(QStringLiteral("garbage.adb"));
  {
    QFile f(garbage);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Twenty thousand bytes of 'x': a file that exists but is no archive, next to a path that does
    // not exist at all.
    f.write(QByteArray(20000, 'x'));
  }
  // Read and write for others are added so that opening the garbage file fails on its content and
  // not on file access.
  QFile::setPermissions(garbage, QFile::permissions(garbage) | QFileDevice::ReadOther | QFileDevice::WriteOther);
  for (const QString& path : {missing, garbage}) {
    SCOPED_TRACE(path.toStdString());
    fMessages.clear();
    fEvents.clear();
    TdmMain dm;
    Wire(dm, Location(path));
    // A failed open leaves the session Closed and unconnected, never enables commands, and reports
    // exactly one message that starts with the quoted path followed by a line beginning "- " and
    // ends with " -".
    EXPECT_FALSE(dm.OpenCurrentArchive());
    EXPECT_EQ(dm.State(), TdmMain::Closed);
    EXPECT_FALSE(dm.IsConnected());
    EXPECT_FALSE(fEvents.contains(QStringLiteral("enable")));
    ASSERT_EQ(fMessages.size(), 1);
    EXPECT_TRUE(fMessages[0].startsWith(QStringLiteral("Error connecting to database \"%1\"\n- ").arg(path)))
        << fMessages[0].toStdString();
    EXPECT_TRUE(fMessages[0].endsWith(QStringLiteral(" -")));
  }
}

TEST_F(SessionTest, NoCurrentArchiveGivesTheConnectionMessage) {
  TdmMain dm;
  // With no current archive, the message quotes an empty path.
  Wire(dm, std::nullopt);
  EXPECT_FALSE(dm.OpenCurrentArchive());
  ASSERT_EQ(fMessages.size(), 1);
  EXPECT_TRUE(fMessages[0].startsWith(QStringLiteral("Error connecting to database \"\"")));
}

TEST_F(SessionTest, FailedConnectPutsThePreviousArchiveBack) {
  const QString good = NewArchive();
  TdmMain dm;
  ConnectTo(dm, good);
  // Connect reports failure by throwing EDatabaseError; the previous connection is restored and
  // still answers queries.
  EXPECT_THROW(dm.Connect(fDir.filePath(QStringLiteral("nowhere.adb")), Server()), EDatabaseError);
  EXPECT_TRUE(dm.IsConnected());
  EXPECT_EQ(dm.DatabasePath(), good);
  EXPECT_EQ(dm.DbVersion(), QStringLiteral("4.4.0"));  // and it answers
}

// Connecting an open session elsewhere saves its collections in the archive it leaves; when the
// new archive cannot be opened, the old one comes back open, collections and all.
TEST_F(SessionTest, ConnectFromAnOpenSessionSavesTheCollectionsFirst) {
  const QString first = NewArchive(QStringLiteral("first.adb"));
  const QString second = NewArchive(QStringLiteral("second.adb"));
  TdmMain dm;
  Wire(dm, Location(first));
  ASSERT_TRUE(dm.OpenCurrentArchive());
  fEvents.clear();

  EXPECT_THROW(dm.Connect(fDir.filePath(QStringLiteral("nowhere.adb")), Server()), EDatabaseError);
  // The first archive's collections are freed before the attempt and created again once it is
  // restored.
  EXPECT_EQ(fEvents, QStringList({"free collections", "create collections"}));
  EXPECT_EQ(dm.State(), TdmMain::Open);
  EXPECT_EQ(dm.DatabasePath(), first);

  fEvents.clear();
  // A successful Connect frees the old collections but stops at Connected, so no "create
  // collections" follows.
  dm.Connect(second, Server());
  EXPECT_EQ(fEvents, QStringList({"free collections"}));
  EXPECT_EQ(dm.State(), TdmMain::Connected);
  fEvents.clear();
  dm.Disconnect();
  EXPECT_TRUE(fEvents.isEmpty()) << fEvents.join(',').toStdString();  // nothing left to save twice
}

TEST_F(SessionTest, SystemBlobsKeepTheirTextExactly) {
  TdmMain dm;
  ConnectTo(dm, NewArchive());
  // A key without row reads empty and writes nothing (a read-only archive reads too); the first
  // write makes the row.
  EXPECT_TRUE(dm.ReadSystemBlob(QStringLiteral("TImportOptions")).isEmpty());
  // Reading a missing key created no row.
  EXPECT_EQ(Scalar(dm, QStringLiteral("select count(*) from systeem where systeemkey = 'TImportOptions'")).toInt(), 0);

  // Backslashes, single and double quotes, SQL comment markers, non-ASCII letters, an empty line
  // and a quote-parenthesis sequence all must come back unchanged. The CRLF join is split back
  // into the same list.
  const QStringList lines = {QStringLiteral("TImportOptions.Target=D:\\foto's\\2006"),
                             QStringLiteral("TImportOptions.Caption=It's \"quoted\"; -- not SQL"),
                             QStringLiteral("TImportOptions.Place=Zürich, Łódź"), QString(),
                             QStringLiteral("TImportOptions.Last=')--")};
  dm.WriteSystemBlob(QStringLiteral("TImportOptions"), lines.join(QStringLiteral("\r\n")));
  EXPECT_EQ(dm.ReadSystemBlob(QStringLiteral("TImportOptions")), lines);

  // A key with a quote in it is still one key.
  const QString odd = QStringLiteral("Key'With\"Quotes");
  // A bare "\n" splits lines as well.
  dm.WriteSystemBlob(odd, QStringLiteral("a\nb"));
  EXPECT_EQ(dm.ReadSystemBlob(odd), QStringList({"a", "b"}));
}

TEST_F(SessionTest, MetadataChecksIgnoreLetterCase) {
  TdmMain dm;
  ConnectTo(dm, NewArchive());
  // Each check carries a label printed on failure, and table, column and index names are passed in
  // mixed case.
  struct Check {
    std::function<bool()> ask;
    bool expected;
    const char* what;
  } checks[] = {
      {[&] { return dm.FieldExists("foto", "photographer"); }, true, "foto.photographer"},
      {[&] { return dm.FieldExists("FOTO", "PhotoGrapher"); }, true, "FOTO.PhotoGrapher"},
      {[&] { return dm.FieldExists("foto", "no_such_column"); }, false, "missing column"},
      {[&] { return dm.TableExists("location"); }, true, "location"},
      {[&] { return dm.TableExists("rdb$relations"); }, false, "system tables do not count"},
      {[&] { return dm.IndexExists("foto", "exifdate"); }, true, "index exifdate"},
      {[&] { return dm.IndexExists("al_assoc", "KW_ASSOC_IDX_PARENT"); }, false, "index of another table"},
  };
  for (const Check& c : checks) EXPECT_EQ(c.ask(), c.expected) << c.what;
}

// Only a server checks who logs in, and only a server can be unreachable.
TEST_F(SessionTest, ServerRefusesWrongPasswordAndSilenceIsAnError) {
  // Without the server label, the embedded engine is used and the test is skipped.
  if (!ServerMode()) GTEST_SKIP() << "needs the Firebird server";
  const QString path = NewArchive();
  {
    // Only the password differs from the defaults, and the single error message must not echo it.
    TDbCredentials wrong;
    wrong.Password = QStringLiteral("not-the-password");
    TdmMain dm(wrong);
    Wire(dm, Location(path));
    EXPECT_FALSE(dm.OpenCurrentArchive());
    ASSERT_EQ(fMessages.size(), 1);
    EXPECT_FALSE(fMessages[0].contains(QStringLiteral("not-the-password")));
  }
  fMessages.clear();
  TdmMain dm;
  // With nothing listening, OpenCurrentArchive still returns false and reports exactly one
  // message.
  Wire(dm, TArchiveLocation{path, Server() + QStringLiteral("/3059")});  // nothing listens there
  EXPECT_FALSE(dm.OpenCurrentArchive());
  EXPECT_EQ(fMessages.size(), 1);
}

}  // namespace
