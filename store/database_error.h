#pragma once
// The error every archive operation raises, apart from the Firebird wrapper, so that windows can
// catch and show it without seeing the database itself.

#include <QString>

#include <stdexcept>

// A database error with the engine's message text (several lines joined by "\n").
class EDatabaseError : public std::runtime_error {
 public:
  explicit EDatabaseError(const QString& message, int gdsCode = 0)
      : std::runtime_error(message.toStdString()), fMessage(message), fGdsCode(gdsCode) {}
  QString Message() const { return fMessage; }
  int GdsCode() const { return fGdsCode; }
  // Another connection got there first (a lock, an update conflict, a key taken meanwhile): the work
  // can simply run again.
  bool IsContention() const;

 private:
  QString fMessage;
  int fGdsCode;
};
