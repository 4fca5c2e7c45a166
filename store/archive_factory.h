#pragma once
// Making new archive files: the template "new.adb" is built from code (the
// base schema followed by the upgrade), and new archives are copies of it.

#include "store/fb_database.h"

#include <QString>

namespace quill::store {

inline constexpr const char* TemplateFileName = "new.adb";

// Builds a current archive at path from nothing: the base schema, then every
// upgrade step. Raises when the file exists or any statement fails (a partly
// built file is removed).
void BuildArchive(const QString& path, const TDbCredentials& credentials = TDbCredentials::FromEnvironment());

// Copies the template (never over an existing file) and makes the copy
// writable. Raises with a clear message on failure.
void CopyTemplate(const QString& templatePath, const QString& targetPath);

}  // namespace quill::store
