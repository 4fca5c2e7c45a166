/*
 * Decides at start-up whether to open an archive, in a fixed order. First the command-line archive
 * path is selected, then either the quick-open step runs or the current archive is opened. After
 * an open it selects the current album, then runs the import or shows QuickStart. Each UI step is
 * an optional callback that is skipped when unset.
 */
#include "app/startup.h"

#include "common/log.h"
#include "store/application_settings.h"
#include "store/dm_main.h"

bool TStartup::OpenArchive(const CommandLineOptions& options, TApplicationSettings& settings, TdmMain& main,
                           const TStartupSteps& steps) {
  // An unknown path is ignored without a message.
  if (!options.ArchivePath.isEmpty() && settings.ArchiveList().SelectByPath(options.ArchivePath))
    Log(kWhere, QStringLiteral("-- archive from the command line: ") + options.ArchivePath);

  // Quick open skips the current archive, the album, the import and QuickStart. The result is
  // whether the open-archive step left a connection.
  if (options.QuickOpen) {
    Log(kWhere, QStringLiteral("Open archive"));
    if (steps.RunOpenArchive) steps.RunOpenArchive();
    return main.IsConnected();
  }

  Log(kWhere, QStringLiteral("OpenCurrentArchive"));
  const bool open = main.OpenCurrentArchive();

  const int albumId = settings.CurrentAlbum();
  // A negative stored album id, or a failed open, selects no album.
  if (open && albumId >= 0 && steps.SelectAlbum) {
    Log(kWhere, QStringLiteral("-- currentAlbum: %1").arg(albumId));
    steps.SelectAlbum(albumId);
  }

  // A command-line import folder wins over QuickStart: QuickStart is only considered when no
  // folder was given.
  if (!options.ImportFolder.isEmpty()) {
    // Importing needs an archive; without one the folder is only noted.
    if (open && steps.RunImport) {
      Log(kWhere, QStringLiteral("Import ") + options.ImportFolder);
      steps.RunImport(options.ImportFolder);
    } else {
      Log(kWhere, QStringLiteral("-- no archive open, import skipped: ") + options.ImportFolder);
    }
  } else if (settings.ArchiveState().QuickStart && steps.ShowQuickStart) {
    Log(kWhere, QStringLiteral("QuickStart"));
    steps.ShowQuickStart();
  }
  return open;
}
