// New and existing archives coming into the registry, and settings kept per archive.

#include "archive_fixture.h"

#include "store/archive_factory.h"
#include "store/archive_list.h"
#include "store/archive_registration.h"
#include "store/text_blob_obj.h"

#include <QDir>
#include <QFile>

using quill::store::EArchiveError;

namespace {

// Each test gets its own temporary folder and a fresh template copy, new.adb, which the creation
// tests pass as CreateEmptyArchive's source. fArchives starts empty in each test, so registry
// counts are checked against zero or against whatever the test added itself.
class RegistrationTest : public ArchiveTest {
 protected:
  void SetUp() override {
    ArchiveTest::SetUp();
    fTemplate = NewArchive(QStringLiteral("new.adb"));
  }
  // Runs f and answers the refusal it raised (empty when none).
  template <class F>
  static QString Refusal(F&& f) {
    // Only EArchiveError is caught. Any other exception escapes and fails the test, so an empty
    // answer means f finished without a refusal.
    try {
      f();
    } catch (const EArchiveError& e) {
      return e.Message();
    }
    return {};
  }
  QString fTemplate;
  TArchiveList fArchives;
};

TEST_F(RegistrationTest, EmptyArchiveIsCreatedRegisteredAndOpens) {
  // None of these three folder levels exist yet. The test expects creation to make them and to
  // place the file inside as "<name>.adb".
  const QString folder = fDir.filePath(QStringLiteral("deep/er/folder"));  // parents are made
  const TArchiveObj* entry =
      quill::store::CreateEmptyArchive(fArchives, QStringLiteral("Family 2006"), folder, fTemplate);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(fArchives.Current(), entry);
  EXPECT_EQ(entry->Server, QStringLiteral("localhost"));
  EXPECT_EQ(entry->Name, QStringLiteral("Family 2006"));
  EXPECT_EQ(entry->Path, folder + QStringLiteral("/Family 2006.adb"));
  EXPECT_TRUE(QFileInfo(entry->Path).isWritable());
  TdmMain dm;
  ConnectTo(dm, entry->Path);
  // A newly created archive is expected to report version 4.4.0, the version of the template it
  // was copied from.
  EXPECT_EQ(dm.DbVersion(), QStringLiteral("4.4.0"));
}

TEST_F(RegistrationTest, RefusedCreationRegistersAndOverwritesNothing) {
  const QString folder = fDir.path();
  // This is the exact path CreateEmptyArchive would pick for the name "occupied". A plain file
  // written there makes the first case collide on disk rather than in the registry.
  const QString occupied = quill::store::NewArchivePath(folder, QStringLiteral("occupied"));
  {
    QFile f(occupied);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("someone's file");
  }
  // aFile is an ordinary file. The case that uses aFile + "/sub" as its folder asks for a
  // directory beneath a file, which cannot be made.
  const QString aFile = fDir.filePath(QStringLiteral("a-file"));
  QFile(occupied).copy(aFile);
  // "known" is registered without any file behind it, so only the registry can refuse the second
  // case. That leaves registered at 1.
  fArchives.Add(QStringLiteral("localhost"), QStringLiteral("Known"), quill::store::NewArchivePath(folder, "known"));
  const int registered = fArchives.Count();

  // Every case must raise a refusal whose text starts with startsWith. It must also leave the
  // registry at the one entry added above.
  const struct {
    const char* what;
    QString name, folder, templ;
    QString startsWith;
  } cases[] = {
      {"file exists on disk", "occupied", folder, fTemplate, "Creation of Archive Database failed:\n"},
      {"path registered", "known", folder, fTemplate,
       QStringLiteral("Archive: %1 does already exist!\nPlease choose another name or directory.")
           .arg(quill::store::NewArchivePath(folder, "known"))},
      {"template missing", "fresh", folder, fDir.filePath("no-template.adb"), "Creation of Archive Database failed:\n"},
      {"folder cannot be made", "fresh", aFile + "/sub", fTemplate, "Creation of Archive Database failed:\n"},
      {"blank name", "  ", folder, fTemplate, "Archive name is required"},
      {"name reaching elsewhere", "../escape", folder, fTemplate, "Archive name may not contain"},
  };
  for (const auto& c : cases) {
    const QString message = Refusal([&] { quill::store::CreateEmptyArchive(fArchives, c.name, c.folder, c.templ); });
    EXPECT_TRUE(message.startsWith(c.startsWith)) << c.what << ": " << message.toStdString();
    EXPECT_EQ(fArchives.Count(), registered) << c.what;
  }
  // After all the refusals, the occupied file still holds its own bytes. No "fresh" archive was
  // left behind by the cases that failed late, such as the missing template or the unmakeable
  // folder.
  QFile f(occupied);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("someone's file"));
  EXPECT_FALSE(QFile::exists(quill::store::NewArchivePath(folder, "fresh")));
}

TEST_F(RegistrationTest, ExistingArchiveIsUpgradedAndRegisteredUnderItsFileName) {
  // The archive is marked version 2.1 and has an FDATETIME column added to fourteen tables.
  // AddExistingArchive is expected to bring it to 4.4.0 and to name the entry after the file name
  // without ".adb".
  const QString old =
      OldArchive(QStringLiteral("Old Pictures.adb"), QStringLiteral("2.1"),
                 {"ALTER TABLE FOTO ADD FDATETIME TIMESTAMP", "ALTER TABLE FILM ADD FDATETIME TIMESTAMP",
                  "ALTER TABLE CATEGORIE ADD FDATETIME TIMESTAMP", "ALTER TABLE DOCUMENT ADD FDATETIME TIMESTAMP",
                  "ALTER TABLE FAVORIETEN ADD FDATETIME TIMESTAMP", "ALTER TABLE FILMORDER ADD FDATETIME TIMESTAMP",
                  "ALTER TABLE KEYWORDS ADD FDATETIME TIMESTAMP", "ALTER TABLE KLANTORDER ADD FDATETIME TIMESTAMP",
                  "ALTER TABLE PRINTORDER ADD FDATETIME TIMESTAMP", "ALTER TABLE REPORTAGE ADD FDATETIME TIMESTAMP",
                  "ALTER TABLE REPRODUCTIES ADD FDATETIME TIMESTAMP", "ALTER TABLE WEBSITE ADD FDATETIME TIMESTAMP",
                  "ALTER TABLE FAVCAT ADD FDATETIME TIMESTAMP", "ALTER TABLE KLANT ADD FDATETIME TIMESTAMP"});
  TdmMain dm;
  const TArchiveObj* entry = quill::store::AddExistingArchive(fArchives, dm, Server(), old);
  EXPECT_EQ(fArchives.Current(), entry);
  EXPECT_EQ(entry->Name, QStringLiteral("Old Pictures"));
  EXPECT_EQ(entry->Path, old);
  EXPECT_EQ(dm.DbVersion(), QStringLiteral("4.4.0"));
}

TEST_F(RegistrationTest, UnusableExistingArchiveIsNotRegistered) {
  const QString garbage = fDir.filePath(QStringLiteral("garbage.adb"));
  {
    QFile f(garbage);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(9000, 'g'));
  }
  QFile::setPermissions(garbage, QFile::permissions(garbage) | QFileDevice::ReadOther | QFileDevice::WriteOther);
  // In server mode an absent local file is expected to surface as a connection failure, not as the
  // not-found refusal.
  const struct {
    QString path;
    const char* startsWith;
  } cases[] = {
      {"", "Existing archive is required"},
      {fDir.filePath(QStringLiteral("absent.adb")),
       ServerMode() ? "Connection failed\n" : "Existing archive not found"},
      {garbage, "Connection failed\n"},
  };
  for (const auto& c : cases) {
    // Each case gets its own session object, so one case's failed connection does not carry into
    // the next.
    TdmMain dm;
    const QString message = Refusal([&] { quill::store::AddExistingArchive(fArchives, dm, Server(), c.path); });
    EXPECT_TRUE(message.startsWith(QLatin1String(c.startsWith)))
        << c.path.toStdString() << ": " << message.toStdString();
    EXPECT_EQ(fArchives.Count(), 0);
  }
}

// A path of the form \\host\... or //host/... whose host matches the server, ignoring letter case,
// loses that prefix. For example, \\FOTOSERVER\archives\x.adb becomes archives\x.adb. A path
// naming another host, or an ordinary path, comes back unchanged.
TEST(ServerLocalPath, NetworkPathToTheServerBecomesItsOwnPath) {
  const struct {
    const char *server, *path, *expected;
  } cases[] = {
      {"fotoserver", "\\\\fotoserver\\archives\\x.adb", "archives\\x.adb"},
      {"fotoserver", "\\\\FOTOSERVER\\archives\\x.adb", "archives\\x.adb"},
      {"fotoserver", "//fotoserver/srv/x.adb", "srv/x.adb"},
      {"fotoserver", "\\\\other\\archives\\x.adb", "\\\\other\\archives\\x.adb"},
      {"fotoserver", "/srv/fotoserver/x.adb", "/srv/fotoserver/x.adb"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(quill::store::ServerLocalPath(c.server, c.path), QString::fromUtf8(c.expected)) << c.path;
}

// A settings object of the kind kept per archive.
class TTestArchiveSettings : public TTextBlobObj {
 public:
  TTestArchiveSettings() : TTextBlobObj(QStringLiteral("TTestArchiveSettings")) {}
  void SaveValues() const override {
    TTextBlobObj::SaveValues();
    WriteString(QStringLiteral("target"), Target);
    WriteInteger(QStringLiteral("count"), Count);
  }
  // Loading uses the same defaults as the field initializers, "default" and 7. A key the archive
  // lacks therefore leaves the object as newly made, which is what the second-archive check relies
  // on.
  void LoadValues() override {
    Target = ReadString(QStringLiteral("target"), QStringLiteral("default"));
    Count = ReadInteger(QStringLiteral("count"), 7);
  }
  QString Target = QStringLiteral("default");
  int Count = 7;
};

TEST_F(RegistrationTest, SettingsKeptPerArchive) {
  const QString first = NewArchive(QStringLiteral("first.adb"));
  const QString second = NewArchive(QStringLiteral("second.adb"));
  TdmMain dm;
  ConnectTo(dm, first);
  TTestArchiveSettings saved;
  // The apostrophe and double quotes check that the text survives being stored in the archive and
  // read back unchanged.
  saved.Target = QStringLiteral("/media/card/DCIM's \"best\"");
  saved.Count = 42;
  dm.SaveSystemSettings(saved);
  dm.Disconnect();

  ConnectTo(dm, second);  // another archive knows nothing of it
  TTestArchiveSettings other;
  dm.LoadSystemSettings(other);
  EXPECT_EQ(other.Target, QStringLiteral("default"));
  EXPECT_EQ(other.Count, 7);
  dm.Disconnect();

  // Reconnecting to the first archive after a disconnect shows the values were kept in that
  // archive's file.
  ConnectTo(dm, first);
  TTestArchiveSettings loaded;
  dm.LoadSystemSettings(loaded);
  EXPECT_EQ(loaded.Target, saved.Target);
  EXPECT_EQ(loaded.Count, 42);
}

}  // namespace
