#pragma once
// The archive part of the main window's first showing: the archive named with "-a" becomes current,
// then either the "Open archive" command runs ("-q") or the current archive opens, the stored working
// album comes back, and the import ("-i") or the startup options dialog follows.

#include "app/command_line_options.h"

#include <functional>

class TApplicationSettings;
class TdmMain;

struct TStartupSteps {
  std::function<void()> RunOpenArchive;                  // the "Open archive" command
  std::function<bool(int albumId)> SelectAlbum;          // the working album; false when it is not there
  std::function<void(const QString& folder)> RunImport;  // the disk import of a folder
  std::function<void()> ShowQuickStart;                  // the startup options dialog, as at a first start
};

class TStartup {
 public:
  static inline const QString kWhere = QStringLiteral("TfrmMain.FormShow");

  // Answers whether an archive is open afterwards. Errors of the steps propagate.
  static bool OpenArchive(const CommandLineOptions& options, TApplicationSettings& settings, TdmMain& main,
                          const TStartupSteps& steps);
};
