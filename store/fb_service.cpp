/*
 * Runs Firebird's service-manager backup and restore, for a local archive or one on a server.
 * BackupDatabase and RestoreDatabase each describe their action in a lambda and hand it to
 * RunService. RunService attaches to the service manager, starts the action and passes each line
 * of verbose output to the progress callback. Errors from the Firebird calls arrive as FbException
 * and are formatted and rethrown as EDatabaseError. The public functions then remove the partly
 * written output file when it lives on this machine, and rethrow.
 */
#include "store/fb_service.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QFile>

using namespace Firebird;

namespace quill::store {
namespace {

// The function-local static fetches the master interface once, on first use, and that
// initialisation runs only once even when first calls happen at the same time.
IMaster* Master() {
  static IMaster* master = fb_get_master_interface();
  return master;
}

QString FormatStatus(IStatus* status) {
  char buffer[2048];
  // The text is formatted into a fixed stack buffer and then trimmed of surrounding whitespace
  // before it becomes the error message.
  Master()->getUtilInterface()->formatStatus(buffer, sizeof buffer, status);
  return QString::fromUtf8(buffer).trimmed();
}

// Empty text after trimming, or "localhost" in any letter case, selects the embedded engine: "
// LocalHost " counts as local, "db1" does not.
bool IsLocal(const QString& server) {
  const QString s = server.trimmed();
  return s.isEmpty() || s.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0;
}

// Starts one service action and reads its output to the end. The service reports a failure as
// an error of the query that reads its last lines.
void RunService(const QString& server, const TDbCredentials& credentials,
                const std::function<void(IXpbBuilder*, ThrowStatusWrapper*)>& fill, const TServiceProgress& progress) {
  IStatus* raw = Master()->getStatus();
  ThrowStatusWrapper status(raw);
  IXpbBuilder* attach = nullptr;
  IXpbBuilder* start = nullptr;
  IService* service = nullptr;
  IProvider* provider = Master()->getDispatcher();
  // Frees in reverse order of acquisition and runs on both the success and the failure path. If
  // detach throws, release still frees the service object. On failure the message is read from the
  // status before this runs, because raw is disposed here.
  const auto cleanup = [&] {
    if (service) {
      try {
        service->detach(&status);
      } catch (const FbException&) {
        service->release();
      }
    }
    if (start) start->dispose();
    if (attach) attach->dispose();
    provider->release();
    raw->dispose();
  };
  try {
    IUtil* util = Master()->getUtilInterface();
    attach = util->getXpbBuilder(&status, IXpbBuilder::SPB_ATTACH, nullptr, 0);
    attach->insertString(&status, isc_spb_user_name, credentials.User.toUtf8().constData());
    attach->insertString(&status, isc_spb_password, credentials.Password.toUtf8().constData());
    // A local archive uses the bare "service_mgr", while a remote one gets the server prefix, as
    // in "db1:service_mgr".
    const QByteArray name =
        (IsLocal(server) ? QStringLiteral("service_mgr") : server.trimmed() + QStringLiteral(":service_mgr")).toUtf8();
    service = provider->attachServiceManager(&status, name.constData(), attach->getBufferLength(&status),
                                             attach->getBuffer(&status));
    start = util->getXpbBuilder(&status, IXpbBuilder::SPB_START, nullptr, 0);
    fill(start, &status);
    service->start(&status, start->getBufferLength(&status), start->getBuffer(&status));
    const unsigned char items[] = {isc_info_svc_line};
    unsigned char buffer[16384];
    for (bool stop = false;;) {
      // Each reply starts with the item tag, then a two-byte little-endian length, then the text.
      // A reply with any other tag ends the loop.
      service->query(&status, 0, nullptr, sizeof items, items, sizeof buffer, buffer);
      if (buffer[0] != isc_info_svc_line) break;
      // Bytes 0x05 and 0x01 give 5 + 1·256 = 261 characters.
      const unsigned length = unsigned(buffer[1]) | (unsigned(buffer[2]) << 8);
      if (length == 0) break;  // the action has ended
      // Once asked to stop, the remaining lines are read without a word: the service runs to its
      // end either way, and detaching early would leave a half-written file behind it.
      if (!stop && progress) stop = progress(QString::fromUtf8(reinterpret_cast<const char*>(buffer) + 3, int(length)));
    }
    cleanup();
  } catch (const FbException& e) {
    const QString message = FormatStatus(e.getStatus());
    cleanup();
    throw EDatabaseError(message);
  }
}

}  // namespace

void BackupDatabase(const QString& server, const QString& databasePath, const QString& backupFile,
                    const TDbCredentials& credentials, const TServiceProgress& progress) {
  try {
    RunService(
        server, credentials,
        [&](IXpbBuilder* spb, ThrowStatusWrapper* status) {
          spb->insertTag(status, isc_action_svc_backup);
          spb->insertString(status, isc_spb_dbname, databasePath.toUtf8().constData());
          spb->insertString(status, isc_spb_bkp_file, backupFile.toUtf8().constData());
          spb->insertTag(status, isc_spb_verbose);
        },
        progress);
  } catch (...) {
    if (IsLocal(server)) QFile::remove(backupFile);
    throw;
  }
}

void RestoreDatabase(const QString& server, const QString& backupFile, const QString& databasePath,
                     const TDbCredentials& credentials, const TServiceProgress& progress) {
  if (IsLocal(server) && QFile::exists(databasePath))
    throw EDatabaseError(QStringLiteral("%1 exists already").arg(databasePath));
  try {
    RunService(
        server, credentials,
        [&](IXpbBuilder* spb, ThrowStatusWrapper* status) {
          spb->insertTag(status, isc_action_svc_restore);
          spb->insertString(status, isc_spb_bkp_file, backupFile.toUtf8().constData());
          spb->insertString(status, isc_spb_dbname, databasePath.toUtf8().constData());
          spb->insertInt(status, isc_spb_options, isc_spb_res_create);
          spb->insertTag(status, isc_spb_verbose);
        },
        progress);
  } catch (...) {
    if (IsLocal(server)) QFile::remove(databasePath);
    throw;
  }
}

}  // namespace quill::store
