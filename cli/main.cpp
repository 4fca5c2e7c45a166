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
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include <cstdio>

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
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
