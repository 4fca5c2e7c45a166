#pragma once
// How archives come into the registry: a new, empty archive made from the
// template, or an existing archive file (local or on a server) that is added.
// The wizard and quillctl both go through these.

#include <QString>

#include <stdexcept>

class TArchiveList;
struct TArchiveObj;
class TdmMain;

namespace quill::store {

// A refusal with the text the user is shown.
class EArchiveError : public std::runtime_error {
 public:
  explicit EArchiveError(const QString& message) : std::runtime_error(message.toStdString()), fMessage(message) {}
  QString Message() const { return fMessage; }

 private:
  QString fMessage;
};

// Where new archives go unless the user says otherwise: "data" in the program folder.
QString DefaultArchiveFolder();
// The database file of a new archive: the folder, the name and ".adb".
QString NewArchivePath(const QString& folder, const QString& name);

// The name page's verdict on a new archive; empty when it may be created.
QString CheckNewArchive(const TArchiveList& archives, const QString& name, const QString& folder);
// Creates the folder (with parents), copies the template without ever
// overwriting, makes the copy writable and registers it as the current archive.
// Raises EArchiveError; on failure nothing is registered.
TArchiveObj* CreateEmptyArchive(TArchiveList& archives, const QString& name, const QString& folder,
                                const QString& templatePath);

// A network path to the server itself ("\\server\dir\x.adb", "//server/dir/x.adb")
// becomes the server's own path ("dir\x.adb").
QString ServerLocalPath(const QString& server, const QString& path);
// The existing-archive page's verdict; empty when it may be added.
QString CheckExistingArchive(const QString& server, const QString& path);
// Tests the connection (which also upgrades the archive) and registers the
// archive under its file name as the current one. Raises EArchiveError with
// "Connection failed" and the reason; on failure nothing is registered.
TArchiveObj* AddExistingArchive(TArchiveList& archives, TdmMain& dm, const QString& server, const QString& path);

}  // namespace quill::store
