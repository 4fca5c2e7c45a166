#pragma once
// The main window's questions and messages to the user, replaceable so that tests answer them.

#include "app/folder_opener.h"

#include <QString>

#include <functional>

class QWidget;

struct TPrompts {
  std::function<void(QWidget* parent, const QString& text)> Message;  // a plain message box
  std::function<TFolderAnswer(QWidget* parent, const QString& question)> YesNoCancel;

  // Message boxes of the platform.
  static TPrompts Boxes();
};
