#pragma once
// quillctl backup, restore and repair: the backup module's runs with a progress line on a terminal,
// their log lines and a summary (or one JSON object).

#include <QStringList>

class TCatalogue;

namespace quill::cli {

extern const char* const kBackupUsage;
extern const char* const kRestoreUsage;
extern const char* const kRepairUsage;

// A backup run into a folder or a disc image; "backup list", "backup reset", "backup delete".
// Exit status 3 when the run recorded its set but some files could not be written, 1 when the
// set could not be recorded.
int RunBackup(TCatalogue& catalogue, const QStringList& args, bool json);
// Exit status 3 when some files were not restored (each is listed), also when an existing file
// was left as it was without --overwrite.
int RunRestore(TCatalogue& catalogue, const QStringList& args, bool json);
// Exit status 3 when photos whose thumbnail was missing could not be repaired.
int RunRepair(TCatalogue& catalogue, const QStringList& args, bool json);

}  // namespace quill::cli
