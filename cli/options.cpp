/*
 * Takes each named option, with its value, out of args, so that once every reader has run,
 * RefuseUnknownOptions sees only what no reader claimed. A bad or missing value becomes a
 * TUsageError. Only the first occurrence is read, except by TextOptions.
 */
#include "cli/options.h"

#include "cli/model_commands.h"

namespace quill::cli {

int NumberOption(QStringList& args, const QString& name, int low, int high, int fallback) {
  const qsizetype at = args.indexOf(name);
  if (at < 0) return fallback;
  bool ok = false;
  // With no value after the name, ok stays false, so "--n" at the end of args is refused like a
  // non-number.
  const int value = at + 1 < args.size() ? args[at + 1].toInt(&ok) : 0;
  if (!ok || value < low || value > high)
    throw TUsageError(QStringLiteral("%1 needs a number from %2 to %3").arg(name).arg(low).arg(high));
  args.remove(at, 2);
  return value;
}

QString TextOption(QStringList& args, const QString& name, const QString& fallback) {
  const qsizetype at = args.indexOf(name);
  if (at < 0) return fallback;
  if (at + 1 >= args.size()) throw TUsageError(QStringLiteral("%1 needs a value").arg(name));
  const QString value = args[at + 1];
  args.remove(at, 2);
  return value;
}

// Each pass removes one name and value pair, so the loop ends, and the values keep their order.
QStringList TextOptions(QStringList& args, const QString& name) {
  QStringList values;
  while (args.contains(name)) values << TextOption(args, name, {});
  return values;
}

bool FlagOption(QStringList& args, const QString& name) {
  return args.removeAll(name) > 0;
}

void RefuseUnknownOptions(const QStringList& args) {
  for (const QString& arg : args)
    if (arg.startsWith(QLatin1String("--"))) throw TUsageError(QStringLiteral("unknown option %1").arg(arg));
}

}  // namespace quill::cli
