#pragma once
// What the main program was told on its command line: "-q", "-i FOLDER",
// "-a ARCHIVE", each also with "/" and in any letter case.

#include <QString>
#include <QStringList>

struct CommandLineOptions {
  bool QuickOpen = false;  // do not open an archive; offer "Open archive" instead
  QString ImportFolder;    // import this folder once the archive is open
  QString ArchivePath;     // make the registered archive with this path current

  // args without the program name.
  static CommandLineOptions Parse(const QStringList& args);
};
