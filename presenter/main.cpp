// quillshow4: the slide show of the pictures in and below its own folder (or a folder given), with
// the settings of "quillshow4.asf" in the working folder (the root of a disc started by autorun).

#include "common/log.h"
#include "presentation/show_settings.h"
#include "presentation/ui/frm_presentatie.h"
#include "presenter/ui/frm_presenter.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

void ToLog(QtMsgType, const QMessageLogContext&, const QString& message) {
  Log(QStringLiteral("quillshow4"), QStringLiteral("Qt: ") + message);
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quillora Presenter"));
  // The log goes beside the program when it ends; on a read-only disc that fails quietly.
  TLogSession log(TLog::Mode::Appending);
  qInstallMessageHandler(ToLog);

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Plays the pictures in and below a folder as a slide show."));
  parser.addHelpOption();
  parser.addPositionalArgument(QStringLiteral("folder"),
                               QStringLiteral("The pictures' folder (default: the program's)."));
  const QCommandLineOption play(QStringLiteral("play"), QStringLiteral("Start the show at once and end with it."));
  // A seam for tests on a screen no keyboard reaches: Escape reaches the player after N slides.
  const QCommandLineOption escapeAfter(QStringLiteral("test-escape-after"),
                                       QStringLiteral("Press Escape in the show after N slides (for tests)."),
                                       QStringLiteral("N"));
  parser.addOption(play);
  parser.addOption(escapeAfter);
  parser.process(app);

  const QString folder = parser.positionalArguments().value(0, QCoreApplication::applicationDirPath());
  const QString settingsFile = QDir::current().filePath(kShowSettingsFileName);
  const TShowSettings settings = ReadShowSettingsFile(settingsFile);
  const TSlideList slides = CollectSlides(folder);
  Log(QStringLiteral("TfrmPresenter.FormCreate"),
      QStringLiteral("%1 pictures in [%2], settings from [%3]").arg(slides.size()).arg(folder, settingsFile));

  if (slides.isEmpty()) {
    const QString message = QStringLiteral(
                                "No pictures were found in %1.\nThe presenter shows the pictures "
                                "(.jpg, .jpeg, .bmp, .tif) lying in and below its own folder.")
                                .arg(QDir::toNativeSeparators(folder));
    Log(QStringLiteral("TfrmPresenter.FormCreate"), message);
    if (parser.isSet(play))
      QTextStream(stderr) << message << '\n';
    else
      QMessageBox::information(nullptr, QStringLiteral("Quillora Presenter"), message);
    return 1;
  }

  TfrmPresenter window(slides, settings);
  const int escapeAt = parser.value(escapeAfter).toInt();
  if (escapeAt > 0) {
    window.PlayerCreated = [escapeAt](TfrmPresentatie& player) {
      auto done = std::make_shared<int>(0);
      QObject::connect(&player, &TfrmPresentatie::SlideDone, &player, [&player, done, escapeAt](int, bool) {
        if (++*done == escapeAt)
          QCoreApplication::postEvent(&player, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
      });
    };
  }
  if (parser.isSet(play)) return window.Play() ? 0 : 1;
  window.show();
  return app.exec();
}
