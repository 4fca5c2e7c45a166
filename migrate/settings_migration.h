#pragma once
// migrate/: the settings tool; uses common/ only.

#include <QString>

// Carries the previous generation's settings file over to this one: "quill2.asf" from the
// "Quillora 3" folder becomes "quill4.asf" in our own program folder, once, when we have none yet.
namespace quill::migrate {

inline const QString kSourceFileName = QStringLiteral("quill2.asf");
inline const QString kTargetFileName = QStringLiteral("quill4.asf");

// The folder the previous generation was installed in: programFolder with its first "Quillora 4"
// (letter case ignored) turned into "Quillora 3"; programFolder itself when the name is absent.
QString OldProgramFolder(const QString& programFolder);

struct TMigrationPaths {
  QString source;  // <old folder>/quill2.asf
  QString target;  // <program folder>/quill4.asf
};
TMigrationPaths MigrationPaths(const QString& programFolder);

// Copies source to target byte for byte. The bytes go to a temporary file beside target that is
// renamed into place only when complete, so target is either the whole copy or untouched. Returns
// an empty text on success, else "Copy (<source> to <target>) failed:\n<reason>".
QString CopySettingsFile(const QString& source, const QString& target);

enum class TMigrationOutcome { Copied, NothingToCopy, Failed };

struct TMigrationResult {
  TMigrationOutcome outcome = TMigrationOutcome::NothingToCopy;
  QString message;  // the failure message when outcome is Failed
};

// Copies when the source file exists and nothing is at the target yet; writes its result to the
// log (when one is open).
TMigrationResult MigrateSettings(const QString& programFolder);

// The whole tool: opens the log in appending mode in logFolder (an empty one means the writable
// program folder), migrates, and appends the log to "log.txt" on return.
TMigrationResult RunTransora(const QString& programFolder, const QString& logFolder = {});

}  // namespace quill::migrate
