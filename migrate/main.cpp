// Transora: carries the previous generation's settings file over to this installation. No
// arguments, no console output; the log ("log.txt" in the program folder) is the only trace.

#include "common/log.h"
#include "common/program_folder.h"
#include "migrate/settings_migration.h"

#include <QCoreApplication>

namespace {

// Qt's own warnings would reach the console; they go to the log instead.
void ToLog(QtMsgType, const QMessageLogContext&, const QString& message) {
  Log(QStringLiteral("Transora"), "Qt: " + message);
}

}  // namespace

int main(int argc, char* argv[]) {
  qInstallMessageHandler(ToLog);
  QCoreApplication app(argc, argv);
  quill::migrate::RunTransora(ProgramFolder());
  // Always 0, a failed copy included: the failure is in the log, and a caller such as an
  // installer must not abort over settings that the main program can do without.
  return 0;
}
