#pragma once
// quillctl import: a folder import into the open archive, one line per batch and a summary.

#include <QString>
#include <QStringList>

class TCatalogue;

namespace quill::cli {

extern const char* const kImportUsage;

// args: FOLDER... and the options of kImportUsage. archiveFolder is the folder of a local archive
// (empty for one on a server): the default target lies beside it.
int RunImport(TCatalogue& catalogue, const QString& archiveFolder, const QStringList& args, bool json);

}  // namespace quill::cli
