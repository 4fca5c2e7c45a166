#pragma once

#include <QString>

// The folder of the running program, without a trailing separator ("/opt/quillora", and "/" only
// for the file system root). The environment variable QUILLORA_HOME overrides it, so tests and
// portable installs can point the program at another folder.
QString ProgramFolder();

// A file in the program folder: ProgramFile("log.txt") -> "<program folder>/log.txt".
QString ProgramFile(const QString& name);

// Where files that belong in the program folder can be written: the program folder itself when
// it is writable, else the per-user configuration folder (created on demand). No trailing separator.
QString WritableProgramFolder();
