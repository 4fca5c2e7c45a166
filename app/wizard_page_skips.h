#pragma once
// "Do not show this page again" of every wizard, kept in the settings ("SkipPageList"). Installed once
// at start-up:
//
//   TSettingsPageSkips skips(AppSettings());
//   TfrmWizard::InstallPageSkips(&skips);

#include "common/wizard_model.h"

class TApplicationSettings;

class TSettingsPageSkips : public IWizardPageSkips {
 public:
  explicit TSettingsPageSkips(TApplicationSettings& settings) : fSettings(settings) {}

  bool IsPageSkipped(const QString& page) const override;
  // Saves the settings at once, so the choice holds even when the program does not end normally; a
  // failed save is logged and the choice stays for the save at exit.
  void SetPageSkipped(const QString& page, bool skipped) override;

 private:
  TApplicationSettings& fSettings;
};
