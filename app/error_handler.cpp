/*
 * Logs each error, tries to save the settings, and counts how often the same message came in a
 * row. Only a run of identical messages ends the program, through the injected actions.
 */
#include "app/error_handler.h"

#include "common/log.h"

bool TErrorHandler::Handle(const QString& message) {
  Log(kWhere, QStringLiteral("Exception: ") + message);
  if (fActions.SaveSettings) {
    try {
      fActions.SaveSettings();
    } catch (...) {
      // The program is in trouble already; a settings file that cannot be written must not add to it.
    }
  }
  // Trace: the first error sets fCount 0, a second identical one sets it to 1, and a third sets it
  // to 2, which shows the box and terminates. Any different message resets the count to 0.
  if (fHadError && message == fLastMessage) {
    ++fCount;
  } else {
    fCount = 0;
  }
  fHadError = true;
  fLastMessage = message;
  if (fCount <= 1) return false;
  if (fActions.ShowErrorBox) fActions.ShowErrorBox(BoxCaption(), BoxText());
  if (fActions.Terminate) fActions.Terminate();
  return true;
}

QString TErrorHandler::BoxText() {
  return QStringLiteral(
             "Quillora encountered an error and will be shutdown.\nPlease restart the application. \n\n"
             "Please send an e-mail to %1 if this problem occurs often.\n"
             "Attch the log file (\"log.txt\"  in the application directory) to your email.")
      .arg(kSupportAddress);
}
