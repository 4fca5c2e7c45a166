/*
 * Connects the wizards' page-skip interface to the application settings. Reads go straight to the
 * settings, and a real change is written and saved at once.
 */
#include "app/wizard_page_skips.h"

#include "common/log.h"
#include "store/application_settings.h"

#include <exception>

bool TSettingsPageSkips::IsPageSkipped(const QString& page) const {
  return fSettings.IsPageSkipped(page);
}

void TSettingsPageSkips::SetPageSkipped(const QString& page, bool skipped) {
  // An unchanged choice neither writes nor saves.
  if (fSettings.IsPageSkipped(page) == skipped) return;
  fSettings.SetPageSkipped(page, skipped);
  try {
    fSettings.Save();
  } catch (const std::exception& e) {
    Log(QStringLiteral("TSettingsPageSkips.SetPageSkipped"), QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
  }
}
