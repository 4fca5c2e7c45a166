#pragma once
// The program's application object: errors that reach the event loop go to the general error handler
// instead of ending the program at once.

#include "app/error_handler.h"

#include <QApplication>

#include <memory>

class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);
  ~TApplication() override;

  bool notify(QObject* receiver, QEvent* event) override;

  TErrorHandler& ErrorHandler() { return *fHandler; }

 private:
  std::unique_ptr<TErrorHandler> fHandler;
};
