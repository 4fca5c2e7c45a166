/*
 * Sets up each main-window test with its own home folder named through QUILLORA_HOME, a log and a
 * settings file there, and archives registered in those settings. Start saves the settings, builds
 * the window with prompts that record messages and questions, then attaches a data context. Stop
 * closes and frees both. SavedSettings rereads the file, while AddAlbumWithPhotos and AlbumLinks
 * write and count album rows directly.
 */
#include "main_window_fixture.h"

#include "common/log.h"

#include <QApplication>
#include <QDir>

void MainWindowTest::SetUp() {
  ArchiveTest::SetUp();
  QDir().mkpath(Home());
  // The old value is kept so TearDown can restore it, or unset the variable when it was not set at
  // all.
  fOldHome = qgetenv("QUILLORA_HOME");
  qputenv("QUILLORA_HOME", Home().toUtf8());
  TLog::Instance().Init(TLog::Mode::MainProgram, Home());
  fSettings = std::make_unique<TApplicationSettings>(QDir(Home()).filePath(TApplicationSettings::kFileName), &fSecrets);
  fSettings->Load();
  // QuickStart defaults to off here; tests that need the startup options turn it on themselves.
  fSettings->ArchiveState().QuickStart = false;
}

void MainWindowTest::TearDown() {
  Stop();
  TLog::Instance().Finalize();
  if (fOldHome.isNull())
    qunsetenv("QUILLORA_HOME");
  else
    qputenv("QUILLORA_HOME", fOldHome);
}

QString MainWindowTest::RegisterArchive(const QString& file, const QString& name) {
  const QString path = NewArchive(file);
  fSettings->ArchiveList().Add(Server(), name, path);
  return path;
}

TfrmMain& MainWindowTest::Start(const QStringList& args, bool show) {
  // The settings are saved before the window is built, so the file holds what the test set up.
  fSettings->Save();
  TPrompts prompts;
  prompts.Message = [this](QWidget*, const QString& text) { fShown << text; };
  prompts.YesNoCancel = [this](QWidget*, const QString& question) {
    fAsked << question;
    return fAnswer;
  };
  fMain = std::make_unique<TfrmMain>(*fSettings, CommandLineOptions::Parse(args), fFactory, prompts);
  // The startup dialog is replaced by a counter, so no dialog opens and tests can check how often
  // it was asked for.
  fMain->RunQuickStart = [this](bool) { ++fQuickStarts; };
  fContext = std::make_unique<TAppContext>(TDbCredentials{});
  fMain->AttachContext(*fContext);
  if (show) {
    fMain->show();
    // The show handler runs queued after the showing, and the startup options dialog after it.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(fMain->Shown());
  }
  return *fMain;
}

void MainWindowTest::Stop() {
  // The window is closed and freed before the context it was attached to.
  if (fMain) fMain->close();
  fMain.reset();
  fContext.reset();
}

std::unique_ptr<TApplicationSettings> MainWindowTest::SavedSettings() {
  auto settings = std::make_unique<TApplicationSettings>(fSettings->FilePath(), &fSecrets);
  settings->Load();
  return settings;
}

QStringList MainWindowTest::LogLines() const {
  return TLog::Instance().Lines();
}

void MainWindowTest::AddAlbumWithPhotos(const QString& archive, int albumId, const QString& name,
                                        const QList<int>& photos, const QList<int>& inAlbum) {
  // Film 1 is the one every inserted photo refers to; the album name goes through QuotedStr before
  // entering the SQL text.
  QStringList sql = {QStringLiteral("insert into film (filmid, jaar, volgnr) values (1, '2024', '001')"),
                     QStringLiteral("insert into favorieten (favorietid, favomschrijving, favlayoutsource) "
                                    "values (%1, %2, 1)")
                         .arg(albumId)
                         .arg(QuotedStr(name))};
  for (int id : photos)
    sql << QStringLiteral("insert into foto (fotoid, filmid, fotonr) values (%1, 1, '%2')")
               .arg(id)
               .arg(id, 3, 10, QLatin1Char('0'));
  for (int id : inAlbum)
    sql << QStringLiteral("insert into al_assoc (parentid, childid, volgnr) values (%1, %2, 0)").arg(albumId).arg(id);
  RunOn(archive, sql);
}

int MainWindowTest::AlbumLinks(int albumId) {
  // This reads through fContext, which exists only after Start, so the archive must be open.
  return Scalar(fContext->Main(), QStringLiteral("select count(*) from al_assoc where parentid = %1").arg(albumId))
      .toInt();
}
