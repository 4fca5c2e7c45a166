#pragma once
// quillctl import: a folder import into the open archive, one line per batch and a summary.

#include <QString>
#include <QStringList>

class TCatalogue;

namespace quill::cli {

extern const char* const kImportUsage;
// The exit status of an import that ran to its end but could not take every file.
constexpr int kFinishedWithFailures = 3;

// args: FOLDER... and the options of kImportUsage. Without --target the copies go to the archive's
// default image folder (beside a local archive; an archive on a server needs --target).
int RunImport(TCatalogue& catalogue, const QStringList& args, bool json);

}  // namespace quill::cli
