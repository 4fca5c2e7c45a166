#pragma once
// The file work of backup and restore runs: the byte copy (the common one, keeping the modification
// time), comparing, names of stored paths and free names in a folder.

#include <QString>

namespace backup_files {

// Copies source to target (created, or replaced when it exists) and gives target source's
// modification time. On failure target is removed and error is "Copy (<source> to <target>)
// failed:\n<reason>", the words of the program's other copies.
bool CopyFile(const QString& source, const QString& target, QString* error);

// Whether both files hold the same bytes.
bool SameContents(const QString& a, const QString& b);

// The file name part of a path, stored Windows paths ("D:\foto\x.jpg") included.
QString FileNamePart(const QString& path);

// folder/name, or, when that exists, folder/base_2.ext, folder/base_3.ext ... whichever is free.
QString FreeName(const QString& folder, const QString& name);

}  // namespace backup_files
