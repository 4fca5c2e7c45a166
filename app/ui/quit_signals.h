#pragma once
// Ending the session (logout, "kill", Ctrl+C in a terminal) closes the main window the ordinary way,
// so the working album, the window list, the settings and the log are saved as on "Exit".

#include <QObject>

#include <functional>

class TQuitSignals : public QObject {
  Q_OBJECT
 public:
  // Catches SIGTERM, SIGINT and SIGHUP where the platform has them; onQuit runs in the event loop.
  explicit TQuitSignals(std::function<void()> onQuit, QObject* parent = nullptr);
  ~TQuitSignals() override;

 private:
  std::function<void()> fOnQuit;
};
