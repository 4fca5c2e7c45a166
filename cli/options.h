#pragma once
// Reading a command's options: each reader takes its option (and value) out of args, so that what
// is left are the plain arguments and any unknown option.

#include <QString>
#include <QStringList>

namespace quill::cli {

// "--name N" with low <= N <= high; fallback when absent. TUsageError for a bad number.
int NumberOption(QStringList& args, const QString& name, int low, int high, int fallback);
// "--name TEXT"; fallback when absent. TUsageError when the value is missing.
QString TextOption(QStringList& args, const QString& name, const QString& fallback);
// Every "--name TEXT" in order.
QStringList TextOptions(QStringList& args, const QString& name);
// "--name" present.
bool FlagOption(QStringList& args, const QString& name);
// TUsageError for the first argument left that looks like an option.
void RefuseUnknownOptions(const QStringList& args);

}  // namespace quill::cli
