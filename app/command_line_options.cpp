#include "app/command_line_options.h"

namespace {
bool Present(const QStringList& args, QChar letter) {
  for (const QString& arg : args)
    if (arg.size() == 2 && (arg[0] == QLatin1Char('-') || arg[0] == QLatin1Char('/')) && arg[1].toLower() == letter)
      return true;
  return false;
}
}  // namespace

CommandLineOptions CommandLineOptions::Parse(const QStringList& args) {
  CommandLineOptions o;
  // First pass: which switches are there at all.
  o.QuickOpen = Present(args, QLatin1Char('q'));
  const bool hasImport = Present(args, QLatin1Char('i'));
  const bool hasArchive = Present(args, QLatin1Char('a'));

  // Second pass: the values. A value is consumed with its switch, so that an
  // absolute path such as "/archive/x.adb" is never read as a switch itself.
  for (int k = 0; k < args.size(); ++k) {
    const QString arg = args[k].toLower();
    if (arg.size() < 2 || k + 1 >= args.size()) continue;
    if (arg[1] == QLatin1Char('a') && hasArchive) {
      o.ArchivePath = args[++k];
    } else if (arg[1] == QLatin1Char('i') && hasImport) {
      o.ImportFolder = args[++k];
    }
  }
  return o;
}
