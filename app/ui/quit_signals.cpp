/*
 * On Unix, turns SIGTERM, SIGINT and SIGHUP into a call of onQuit from the event loop. The signal
 * handler writes the signal number as one byte into a socket pair. A QSocketNotifier on the other
 * end reads that byte, logs it and calls onQuit. On other platforms the callback is stored but
 * never called.
 */
#include "app/ui/quit_signals.h"

#include "common/log.h"

#ifdef Q_OS_UNIX
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int gPipe[2] = {-1, -1};

// Only async-signal-safe work here: the event loop does the rest.
void OnSignal(int signal) {
  const char byte = char(signal);
  [[maybe_unused]] const ssize_t written = ::write(gPipe[1], &byte, 1);
}
}  // namespace

TQuitSignals::TQuitSignals(std::function<void()> onQuit, QObject* parent)
    : QObject(parent), fOnQuit(std::move(onQuit)) {
  // If the socket pair cannot be made, no handlers are installed and the signals keep their
  // default action.
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, gPipe) != 0) return;
  auto* notifier = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, this);
  connect(notifier, &QSocketNotifier::activated, this, [this] {
    char byte = 0;
    if (::read(gPipe[0], &byte, 1) == 1)
      Log(QStringLiteral("quill4"), QStringLiteral("-- signal %1: closing").arg(int(byte)));
    if (fOnQuit) fOnQuit();
  });
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

TQuitSignals::~TQuitSignals() {
  // The handlers are reset before the sockets close, so no signal writes into a closed descriptor.
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) std::signal(signal, SIG_DFL);
  if (gPipe[0] >= 0) ::close(gPipe[0]);
  if (gPipe[1] >= 0) ::close(gPipe[1]);
  gPipe[0] = gPipe[1] = -1;
}
#else
TQuitSignals::TQuitSignals(std::function<void()> onQuit, QObject* parent)
    : QObject(parent), fOnQuit(std::move(onQuit)) {}
TQuitSignals::~TQuitSignals() = default;
#endif
