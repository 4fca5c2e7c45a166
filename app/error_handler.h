#pragma once
// The last stop of every error that reaches the event loop: it is logged, the settings are saved, and
// the third identical error in a row ends the program after telling the user so.

#include <QString>

#include <functional>

class TErrorHandler {
 public:
  static inline const QString kSupportAddress = QStringLiteral("support@quillora.example");
  static inline const QString kWhere = QStringLiteral("TfrmMain.ApplicationEvent");

  struct TActions {
    std::function<void()> SaveSettings;  // errors are ignored
    std::function<void(const QString& caption, const QString& text)> ShowErrorBox;
    std::function<void()> Terminate;  // ends the event loop
  };

  explicit TErrorHandler(TActions actions) : fActions(std::move(actions)) {}

  // Handles one error; true when it ended the program.
  bool Handle(const QString& message);

  static QString BoxCaption() { return QStringLiteral("Appliction error"); }
  static QString BoxText();

  // How often in a row the last message came, after the first (0 after a different message).
  int Count() const { return fCount; }

 private:
  TActions fActions;
  QString fLastMessage;
  bool fHadError = false;
  int fCount = 0;
};
