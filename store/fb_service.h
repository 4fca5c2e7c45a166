#pragma once
// Firebird's own backup and restore of a whole database (what gbak does), run by the service
// manager of the engine that holds the archive. For a local archive that is the embedded engine in
// this process: the embedded engine locks the file for one process, so a separate gbak program
// cannot read an archive we have open, while the in-process service can, and its backup is a
// consistent snapshot however many attachments keep writing. For an archive on a server the
// server's service manager does the work, and the backup file is a path on the server's machine.

#include "store/fb_database.h"

#include <functional>

namespace quill::store {

// A line of the service's verbose output; true asks to stop (honoured between lines).
using TServiceProgress = std::function<bool(const QString& line)>;

// Writes a gbak backup of the database (server "localhost" or empty: local) into backupFile.
// Raises EDatabaseError on failure; a partly written backupFile is removed.
void BackupDatabase(const QString& server, const QString& databasePath, const QString& backupFile,
                    const TDbCredentials& credentials, const TServiceProgress& progress = {});

// Restores backupFile as a new database at databasePath, which must not exist yet (restoring
// over a file is the caller's rename, so that a failed restore leaves the old file whole).
// Raises EDatabaseError on failure; a partly restored file is removed.
void RestoreDatabase(const QString& server, const QString& backupFile, const QString& databasePath,
                     const TDbCredentials& credentials, const TServiceProgress& progress = {});

}  // namespace quill::store
