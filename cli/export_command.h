#pragma once
// quillctl export: albums, an album category or chosen photos delivered to a folder or a disc image
// through the export controller, with a progress line on a terminal and a summary.

#include "export/album_images.h"
#include "store/export_settings.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TCatalogue;

namespace quill::cli {

extern const char* const kExportUsage;
extern const char* const kWebAlbumUsage;

// "1,2 3" -> 1, 2, 3; TUsageError for anything but positive ids.
std::vector<int> Ids(const QStringList& texts, const QString& option);
// The albums a command names: a free selection of photos, albums, or the albums of a category and
// the categories below it (its name becomes caption, its id v.CategoryId).
std::vector<std::unique_ptr<TAlbumImages>> Selection(TCatalogue& catalogue, const std::vector<int>& albumIds,
                                                     int categoryId, const std::vector<int>& photoIds, TExportValues& v,
                                                     QString& caption);

// args: the options of kExportUsage. Exit status 3 when the run finished but pictures were missing,
// could not be written, or the disc image failed.
int RunExport(TCatalogue& catalogue, const QStringList& args, bool json);
// quillctl webalbum: the albums' web pages with their pictures, uploaded to their websites with
// --upload.
int RunWebAlbum(TCatalogue& catalogue, const QStringList& args, bool json);

}  // namespace quill::cli
