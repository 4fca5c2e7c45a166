#pragma once
// Passwords (mail, database, later the FTP sites) live in the system keyring, not in the settings file.
// Settings objects reach the keyring through ISecretStore, so tests run with an in-memory one.

#include <QHash>
#include <QString>

#include <optional>
#include <utility>

inline const QString kSecretService = QStringLiteral("Quillora 4");

class ISecretStore {
 public:
  virtual ~ISecretStore() = default;

  // False when there is no keyring: passwords are then kept by the caller's own rules.
  virtual bool Available() = 0;
  // The secret under key; nothing when there is none or no keyring.
  virtual std::optional<QString> Read(const QString& key) = 0;
  // False when it could not be stored.
  virtual bool Write(const QString& key, const QString& secret) = 0;
  // A key without a secret counts as removed.
  virtual bool Remove(const QString& key) = 0;

  // True for the first caller only: the missing keyring is reported once per store.
  bool ClaimNoKeyringNotice() { return !std::exchange(fNoticeGiven, true); }

 private:
  bool fNoticeGiven = false;
};

// The desktop's keyring (the freedesktop secret service, the macOS keychain, the Windows credential
// store) under the service kSecretService; the settings key is the entry's key. Each call waits for the
// keyring's answer in a local event loop, so it needs an application object. The first call that fails
// for want of a keyring makes the store unavailable for the rest of the run.
class TKeyringSecretStore : public ISecretStore {
 public:
  explicit TKeyringSecretStore(const QString& service = kSecretService);

  bool Available() override;
  std::optional<QString> Read(const QString& key) override;
  bool Write(const QString& key, const QString& secret) override;
  bool Remove(const QString& key) override;

 private:
  enum class TState { Unknown, Present, Missing };

  QString fService;
  TState fState = TState::Unknown;
};

// Secrets held in memory only: for tests, and with available = false a machine without a keyring.
class TMemorySecretStore : public ISecretStore {
 public:
  explicit TMemorySecretStore(bool available = true) : fAvailable(available) {}

  bool Available() override { return fAvailable; }
  std::optional<QString> Read(const QString& key) override;
  bool Write(const QString& key, const QString& secret) override;
  bool Remove(const QString& key) override;

  const QHash<QString, QString>& Secrets() const { return fSecrets; }

 private:
  bool fAvailable;
  QHash<QString, QString> fSecrets;
};

// The process-wide store: the system keyring.
ISecretStore& SystemSecretStore();
