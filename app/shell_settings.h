#pragma once
// How this platform's shell is reached: the terminal program behind "Open Command window here". It
// lives in the settings file "quill4.asf" beside the other settings ("TShellSettings.terminal=...").

#include "store/text_blob_obj.h"

class TShellSettings : public TTextBlobObj {
 public:
  static inline const QString kDefaultTerminal = QStringLiteral("x-terminal-emulator");

  TShellSettings();

  void SaveValues() const override;
  void LoadValues() override;

  QString Terminal = kDefaultTerminal;  // a program name or path, started with the folder as working directory
};
