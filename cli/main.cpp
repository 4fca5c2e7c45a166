// quillctl: the command-line front over the archive core, for scripts,
// benchmarks and servers.
//
//   quillctl [--archive DB] [--home DIR] [--json] COMMAND [ARGS...]
//
// Exit status: 0 success, 1 error (one line on stderr), 2 usage error.

#include "cli/commands.h"
#include "common/log.h"
#include "common/program_folder.h"
#include "imaging/graphics_format_collection.h"
#include "store/settings_session.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include <cstdio>
#include <cstring>
#include <memory>

#include <unistd.h>

// Whether the command draws text into pictures, which takes fonts and so a GUI application (on the
// offscreen platform: no display needed).
static bool DrawsText(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "export") == 0 || std::strcmp(argv[i], "webalbum") == 0) return true;
  return false;
}

int main(int argc, char* argv[]) {
  std::unique_ptr<QCoreApplication> application;
  if (DrawsText(argc, argv)) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Without a login session there is no runtime folder; the one Qt would fall back to, made
    // here, spares a warning on every run.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
      const QString runtime = QDir::temp().filePath(QStringLiteral("runtime-%1").arg(getuid()));
      if (QDir().mkpath(runtime) &&
          QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    }
    application = std::make_unique<QGuiApplication>(argc, argv);
  } else {
    application = std::make_unique<QCoreApplication>(argc, argv);
  }
  QCoreApplication& app = *application;
  QStringList args = app.arguments().mid(1);

  quill::cli::TGlobalOptions options;
  while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
    const QString option = args.takeFirst();
    if (option == QLatin1String("--json")) {
      options.Json = true;
    } else if ((option == QLatin1String("--archive") || option == QLatin1String("--home")) && !args.isEmpty()) {
      (option == QLatin1String("--archive") ? options.Archive : options.Home) = args.takeFirst();
    } else if (option == QLatin1String("--help")) {
      args.prepend(QStringLiteral("help"));
      break;
    } else {
      std::fprintf(stderr, "quillctl: unknown or incomplete option %s (see: quillctl help)\n", qPrintable(option));
      return 2;
    }
  }
  // The program folder must be settled before anything reads or logs there.
  if (!options.Home.isEmpty()) qputenv("QUILLORA_HOME", options.Home.toUtf8());
  if (args.isEmpty()) args << QStringLiteral("help");

  TLogSession log(TLog::Mode::Appending);
  // Damaged pictures are reported in our own words; the image readers' warnings would repeat it.
  QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio.jpeg.warning=false"));
  // The format registry ships beside the program; a separate home may not have a copy.
  QString formats = ProgramFile(TGraphicsFormatCollection::FileName);
  if (!QFileInfo::exists(formats))
    formats = QDir(QCoreApplication::applicationDirPath()).filePath(TGraphicsFormatCollection::FileName);
  TGraphicsFormatCollection::LoadInstance(formats);
  TSettingsSession settings;  // the registry and the database login, shared with the main program
  return quill::cli::Run(options, args);
}
