/*
 * Wraps the desktop keyring's asynchronous jobs into blocking calls, and holds the in-memory store
 * used instead of it. Each keyring call builds a read, write or delete job for one key and waits
 * for it in a local event loop. The first read's outcome decides whether the keyring counts as
 * present or missing. Write and Remove go through Available, which probes with a read while
 * nothing is known.
 */
#include "store/secret_store.h"

#include "common/log.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <qt6keychain/keychain.h>

namespace {

const QString kWhere = QStringLiteral("-- TSecretStore");

// The keyring answers asynchronously; the callers want the answer now.
QKeychain::Error RunToEnd(QKeychain::Job& job) {
  // The job lives on the caller's stack, so it must not delete itself once finished.
  job.setAutoDelete(false);
  QEventLoop loop;
  // Set by the finished handler: if the job finishes inside start(), exec() would otherwise wait
  // for a signal that has already come.
  bool done = false;
  QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
    done = true;
    loop.quit();
  });
  job.start();
  if (!done) loop.exec();
  return job.error();
}

}  // namespace

TKeyringSecretStore::TKeyringSecretStore(const QString& service) : fService(service) {}

bool TKeyringSecretStore::Available() {
  // Any read tells: a missing entry is an answer, a missing keyring is a failure.
  if (fState == TState::Unknown) Read(QStringLiteral("keyring-probe"));
  return fState == TState::Present;
}

std::optional<QString> TKeyringSecretStore::Read(const QString& key) {
  // Without an application object no event loop can run a job, so the keyring counts as missing
  // before any job starts.
  if (fState == TState::Unknown && !QCoreApplication::instance()) fState = TState::Missing;
  if (fState == TState::Missing) return std::nullopt;
  QKeychain::ReadPasswordJob job(fService);
  job.setKey(key);
  const QKeychain::Error error = RunToEnd(job);
  // A missing entry still shows that the keyring answered, so it also marks the keyring present.
  if (error == QKeychain::NoError || error == QKeychain::EntryNotFound) {
    fState = TState::Present;
    if (error == QKeychain::NoError) return job.textData();
    return std::nullopt;
  }
  // A failure before any success is taken to mean there is no keyring and stays silent; once the
  // keyring is present, failures are logged and the state is kept.
  if (fState == TState::Unknown)
    fState = TState::Missing;
  else
    Log(kWhere, QStringLiteral("Error: reading %1 failed: %2").arg(key, job.errorString()));
  return std::nullopt;
}

bool TKeyringSecretStore::Write(const QString& key, const QString& secret) {
  if (!Available()) return false;
  QKeychain::WritePasswordJob job(fService);
  job.setKey(key);
  job.setTextData(secret);
  if (RunToEnd(job) == QKeychain::NoError) return true;
  Log(kWhere, QStringLiteral("Error: storing %1 failed: %2").arg(key, job.errorString()));
  return false;
}

bool TKeyringSecretStore::Remove(const QString& key) {
  if (!Available()) return false;
  QKeychain::DeletePasswordJob job(fService);
  job.setKey(key);
  const QKeychain::Error error = RunToEnd(job);
  // A key that has no entry counts as removed.
  if (error == QKeychain::NoError || error == QKeychain::EntryNotFound) return true;
  Log(kWhere, QStringLiteral("Error: removing %1 failed: %2").arg(key, job.errorString()));
  return false;
}

std::optional<QString> TMemorySecretStore::Read(const QString& key) {
  if (!fAvailable || !fSecrets.contains(key)) return std::nullopt;
  return fSecrets.value(key);
}

bool TMemorySecretStore::Write(const QString& key, const QString& secret) {
  if (!fAvailable) return false;
  fSecrets.insert(key, secret);
  return true;
}

bool TMemorySecretStore::Remove(const QString& key) {
  if (!fAvailable) return false;
  fSecrets.remove(key);
  return true;
}

ISecretStore& SystemSecretStore() {
  static TKeyringSecretStore store;
  return store;
}
