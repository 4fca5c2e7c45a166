#pragma once
// quillctl export: albums, an album category or chosen photos delivered to a folder or a disc image
// through the export controller, with a progress line on a terminal and a summary.

#include <QString>
#include <QStringList>

class TCatalogue;

namespace quill::cli {

extern const char* const kExportUsage;
extern const char* const kWebAlbumUsage;

// args: the options of kExportUsage. Exit status 3 when the run finished but pictures were missing,
// could not be written, or the disc image failed.
int RunExport(TCatalogue& catalogue, const QStringList& args, bool json);
// quillctl webalbum: the albums' web pages with their pictures, uploaded to their websites with
// --upload.
int RunWebAlbum(TCatalogue& catalogue, const QStringList& args, bool json);

}  // namespace quill::cli
