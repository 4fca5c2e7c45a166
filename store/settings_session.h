#pragma once

// Loads the process-wide settings (AppSettings()) for the lifetime of a program's main function and
// saves them at its end. Open the log first: the settings log while they load.
class TSettingsSession {
 public:
  TSettingsSession();
  ~TSettingsSession();
  TSettingsSession(const TSettingsSession&) = delete;
  TSettingsSession& operator=(const TSettingsSession&) = delete;
};
