#pragma once
// The main window over real archive files: a temporary program folder (QUILLORA_HOME) with its own
// settings file and log, the program's data modules, and the window's questions answered by the test.

#include "app/app_context.h"
#include "app/ui/frm_main.h"
#include "archive_fixture.h"
#include "store/application_settings.h"
#include "store/secret_store.h"

#include <memory>

class MainWindowTest : public ArchiveTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  QString Home() const { return fDir.filePath(QStringLiteral("home")); }
  // An archive file in the test folder, registered under name; the last one registered is current.
  QString RegisterArchive(const QString& file, const QString& name);
  // Creates the data modules and the window with these arguments; with show, shows it and runs the
  // show handler.
  TfrmMain& Start(const QStringList& args = {}, bool show = true);
  // Closes and frees the window and the data modules, as at the end of the program.
  void Stop();
  // The settings as the file holds them now.
  std::unique_ptr<TApplicationSettings> SavedSettings();
  QStringList LogLines() const;
  // Photos and an album (with some of the photos) written into a closed archive.
  static void AddAlbumWithPhotos(const QString& archive, int albumId, const QString& name, const QList<int>& photos,
                                 const QList<int>& inAlbum);
  // Photo links of an album in the open archive.
  int AlbumLinks(int albumId);

  TMemorySecretStore fSecrets{false};
  std::unique_ptr<TApplicationSettings> fSettings;
  TWindowFactory fFactory;
  std::unique_ptr<TAppContext> fContext;
  std::unique_ptr<TfrmMain> fMain;
  QStringList fShown;  // message boxes
  TFolderAnswer fAnswer = TFolderAnswer::Cancel;
  QStringList fAsked;
  int fQuickStarts = 0;
  QByteArray fOldHome;
};
