/*
 * Sets up the application object with a proxy style that shortens the tool tip delay, and with an
 * error handler whose actions save the settings, show a critical message box and end the event
 * loop with exit code 3. Exceptions thrown while an event is being delivered are caught in notify
 * and passed to that handler as text.
 */
#include "app/ui/application.h"

#include "common/log.h"
#include "store/application_settings.h"

#include <QMessageBox>
#include <QProxyStyle>

namespace {

// Tool tips show after 10 ms rather than the style's own pause.
class THintStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_ToolTip_WakeUpDelay) return 10;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // QApplication takes ownership of the style object, so it is not deleted here.
  setStyle(new THintStyle);
  TErrorHandler::TActions actions;
  actions.SaveSettings = [] { AppSettings().Save(); };
  actions.ShowErrorBox = [](const QString& caption, const QString& text) {
    QMessageBox::critical(nullptr, caption, text);
  };
  actions.Terminate = [] { QCoreApplication::exit(3); };
  fHandler = std::make_unique<TErrorHandler>(std::move(actions));
}

TApplication::~TApplication() = default;

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    fHandler->Handle(QString::fromUtf8(e.what()));
  } catch (...) {
    fHandler->Handle(QStringLiteral("Unknown error"));
  }
  // After an error the event counts as not handled.
  return false;
}
