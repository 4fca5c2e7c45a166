#pragma once
// "Presentation settings": the show settings of the main program, OK keeps them.

#include "presentation/show_settings.h"

#include <QDialog>

class TShowSettingsPanel;

class TfrmPresentationSettings : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmPresentationSettings(const TShowSettings& settings, QWidget* parent = nullptr);
  TShowSettings Settings() const;
  TShowSettingsPanel& Panel() { return *fPanel; }

  // The dialog on settings; true (and settings changed) on OK.
  static bool Execute(QWidget* parent, TShowSettings& settings);

 private:
  TShowSettingsPanel* fPanel;
};
