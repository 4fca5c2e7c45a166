// quill4: the main program. Start-up in its fixed order: the application object, the log and the
// settings, the command line, the main window (hidden), the splash, the data modules, then the event
// loop; at the end the windows, the data modules, the settings and last the log.

#include "app/app_context.h"
#include "app/command_line_options.h"
#include "app/ui/application.h"
#include "app/ui/frm_main.h"
#include "app/ui/frm_splash.h"
#include "app/ui/quit_signals.h"
#include "app/wizard_page_skips.h"
#include "common/file_locator.h"
#include "common/log.h"
#include "common/ui/frm_file_not_found.h"
#include "common/ui/frm_wizard.h"
#include "store/application_settings.h"
#include "store/settings_session.h"

#include <QMessageBox>
#include <QTimer>

#include <functional>

#include <memory>

int main(int argc, char* argv[]) {
  TApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("quill4"));
  TLogSession log(TLog::Mode::MainProgram);
  // An unreadable settings file is logged and gives the defaults.
  TSettingsSession settings;

  // Every wizard keeps "Do not show this page again" in the settings.
  TSettingsPageSkips pageSkips(AppSettings());
  TfrmWizard::InstallPageSkips(&pageSkips);

  const CommandLineOptions options = CommandLineOptions::Parse(app.arguments().mid(1));
  auto frmMain = std::make_unique<TfrmMain>(AppSettings(), options);
  // Closing the main window ends the program, whatever other windows (splash, side bar) still show.
  app.setQuitOnLastWindowClosed(false);
  // exit() rather than quit(): quit() first asks every window to close, and the side bar only hides.
  QObject::connect(
      frmMain.get(), &TfrmMain::Closed, &app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);

  // The descriptive-text editor is a built-in rich-text editor here: no control to register.
  Log(QStringLiteral("RegOcx"), QStringLiteral("OCX path: none (built-in editor, nothing to register)"));

  TfrmSplash splash;
  splash.show();
  QCoreApplication::processEvents();
  frmMain->setWindowTitle(TfrmMain::kTitle);

  std::unique_ptr<TAppContext> context;
  QString moduleError;
  try {
    context = std::make_unique<TAppContext>(AppSettings().DbCredentials());
    frmMain->AttachContext(*context);
  } catch (const std::exception& e) {
    moduleError = QString::fromUtf8(e.what());
    Log(QStringLiteral("quill4"), QStringLiteral("Error: ") + moduleError);
  }

  // A picture that is not where the archive says is looked for with the user.
  TfrmFileNotFound::Install(TFileLocator::Instance(), frmMain.get());

  splash.StartFadeOut();
  frmMain->PlaceStrip();
  frmMain->show();
  // Taken over only now: a session end before the window shows leaves the default (end at once).
  // A modal dialog (startup options, a message) is closed first, so the main window closes from the
  // event loop itself.
  std::function<void()> quitNow = [&frmMain, &quitNow] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      modal->close();
      QTimer::singleShot(0, quitNow);
      return;
    }
    if (frmMain) frmMain->close();
  };
  TQuitSignals quit([&quitNow] { quitNow(); });
  const int result = app.exec();

  TFileLocator::Instance().SetNotFound({});
  TfrmWizard::InstallPageSkips(nullptr);
  frmMain.reset();  // close and destroy steps: working album, window list, side bar
  context.reset();  // the data modules, in reverse order
  if (!moduleError.isEmpty()) QMessageBox::critical(nullptr, TfrmMain::kTitle, moduleError);
  return result;
}
