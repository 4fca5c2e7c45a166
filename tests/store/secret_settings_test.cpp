/*
 * Tests how TApplicationSettings keeps the mail and database passwords through an ISecretStore.
 * Each test builds settings against a settings file in the fixture's home directory, sets or loads
 * passwords and saves. It then inspects both the store's Secrets() map and the raw bytes of the
 * file. A TMemorySecretStore built with false stands for a machine without a keyring, and a
 * default-built one stands for a working keyring. Log checks use the fixture's LogCount and
 * LogMentions.
 */
#include "settings_fixture.h"

#include "store/application_settings.h"
#include "store/secret_store.h"

#include <memory>

namespace {

// kNotice is the first argument LogCount receives with one of the two notices below, which tell
// apart the refused case and the allowed case.
const QString kNotice = QStringLiteral("-- TSecretStore");
const QString kSessionOnly = QStringLiteral("No keyring available: passwords are kept for this session only");
const QString kInFile = QStringLiteral("No keyring available: passwords are kept in the settings file");

class SecretSettingsTest : public SettingsFixture {
 protected:
  QString SettingsFile() const { return HomeFile(QStringLiteral("quill4.asf")); }

  // The store is passed by address, so it must outlive the returned settings; the fixture members
  // and the loop-local stores below do. Load() reads the file before the object is handed out.
  std::unique_ptr<TApplicationSettings> Load(ISecretStore& store) {
    auto settings = std::make_unique<TApplicationSettings>(SettingsFile(), &store);
    settings->Load();
    return settings;
  }

  QByteArray FileBytes() const { return ReadBytes(SettingsFile()); }

  TMemorySecretStore keyring;
  TMemorySecretStore noKeyring{false};
};

TEST_F(SecretSettingsTest, WithAKeyringPasswordsLiveThereAndNeverInTheFile) {
  {
    auto settings = Load(keyring);
    settings->SetMailPassword(QStringLiteral("mail-secret"));
    settings->SetDbPassword(QStringLiteral("db-secret"));
    settings->SetPasswordsInSettingsFile(true);  // no effect while a keyring exists
    settings->Save();
  }
  EXPECT_EQ(keyring.Secrets().value(QStringLiteral("mailPassword")), QStringLiteral("mail-secret"));
  EXPECT_EQ(keyring.Secrets().value(QStringLiteral("dbPassword")), QStringLiteral("db-secret"));
  // Both the key pattern and the shared "secret" substring of the values are searched for, so
  // neither a key nor a value may reach the file.
  EXPECT_FALSE(FileBytes().contains("Password="));
  EXPECT_FALSE(FileBytes().contains("secret"));

  // A second object reads both passwords back from the keyring alone, proving the round trip does
  // not depend on the object that wrote them.
  auto loaded = Load(keyring);
  EXPECT_EQ(loaded->MailPassword(), QStringLiteral("mail-secret"));
  EXPECT_EQ(loaded->DbCredentials().Password, QStringLiteral("db-secret"));
}

TEST_F(SecretSettingsTest, APasswordFromAnOldFileMovesToTheKeyringAtTheNextSave) {
  WriteBytes(SettingsFile(), "TApplicationSettings.mailPassword=from-old-file\r\n");
  auto settings = Load(keyring);
  EXPECT_EQ(settings->MailPassword(), QStringLiteral("from-old-file"));
  // Loading alone moves nothing: the keyring stays empty until Save().
  EXPECT_TRUE(keyring.Secrets().isEmpty());

  settings->Save();
  EXPECT_EQ(keyring.Secrets().value(QStringLiteral("mailPassword")), QStringLiteral("from-old-file"));
  EXPECT_FALSE(FileBytes().contains("from-old-file"));
}

TEST_F(SecretSettingsTest, TheDefaultDatabasePasswordNeedsNoKeyringEntry) {
  auto settings = Load(keyring);
  // A fresh file yields this user and password with no keyring entry at all.
  EXPECT_EQ(settings->DbPassword(), QStringLiteral("plumbtide"));
  EXPECT_EQ(settings->DbUser(), QStringLiteral("sysdba"));
  settings->SetDbPassword(QStringLiteral("changed"));
  settings->Save();
  EXPECT_TRUE(keyring.Secrets().contains(QStringLiteral("dbPassword")));

  // Setting the password back to the default removes the keyring entry instead of storing the
  // default, and a reload still yields the default.
  settings->SetDbPassword(QStringLiteral("plumbtide"));
  settings->Save();
  EXPECT_FALSE(keyring.Secrets().contains(QStringLiteral("dbPassword")));
  EXPECT_EQ(Load(keyring)->DbPassword(), QStringLiteral("plumbtide"));
}

// Without a keyring, only the user's permission puts new passwords into the file; otherwise they last
// as long as the program runs. A password the file already held stays there until a keyring takes it
// (deleting it would lose it). Either way the log says so, once.
TEST_F(SecretSettingsTest, WithoutAKeyringTheUsersChoiceDecides) {
  struct {
    bool allowed;
    QString notice;
  } const cases[] = {{false, kSessionOnly}, {true, kInFile}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.allowed);
    TMemorySecretStore none(false);
    // The file gives the permission as -1 (allowed) or 0 (refused), plus a mail password the file
    // already held.
    WriteBytes(SettingsFile(), QByteArray("TApplicationSettings.PasswordsInSettingsFile=") + (c.allowed ? "-1" : "0") +
                                   "\r\nTApplicationSettings.mailPassword=from-file\r\n");
    auto settings = Load(none);
    EXPECT_EQ(settings->MailPassword(), QStringLiteral("from-file"));
    settings->SetDbPassword(QStringLiteral("db-secret"));
    // Save, Load, Save: the second round checks that reloading keeps the file's mail password and
    // does not log the notice again.
    settings->Save();
    settings->Load();
    settings->Save();

    EXPECT_TRUE(FileBytes().contains("TApplicationSettings.mailPassword=from-file\r\n"));
    EXPECT_EQ(FileBytes().contains("TApplicationSettings.dbPassword=db-secret\r\n"), c.allowed);
    EXPECT_EQ(LogCount(kNotice, c.notice), 1);
  }
}

// Both paths save here, the no-keyring one and the one moving the old file password into the
// keyring, before the whole log is searched for the substring both passwords share.
TEST_F(SecretSettingsTest, PasswordsNeverReachTheLog) {
  WriteBytes(SettingsFile(), "TApplicationSettings.mailPassword=first-secret\r\n");
  auto settings = Load(noKeyring);
  settings->SetDbPassword(QStringLiteral("second-secret"));
  settings->Save();
  auto other = Load(keyring);
  other->Save();
  EXPECT_FALSE(LogMentions(QStringLiteral("secret")));
}

// The real keyring store, built without an application object, reports failure on every call: not
// available, an empty optional on read and false on write.
TEST(KeyringSecretStore, WithoutAnApplicationObjectThereIsNoKeyring) {
  TKeyringSecretStore store(QStringLiteral("Quillora 4 test"));
  EXPECT_FALSE(store.Available());
  EXPECT_FALSE(store.Read(QStringLiteral("mailPassword")).has_value());
  EXPECT_FALSE(store.Write(QStringLiteral("mailPassword"), QStringLiteral("x")));
}

}  // namespace
