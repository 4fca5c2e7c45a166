#include "store/settings_session.h"

#include "common/log.h"
#include "store/application_settings.h"

TSettingsSession::TSettingsSession() {
  AppSettings().Load();
  // Once their subsystems exist, the loaded settings are handed out here: the RAW settings to the import
  // options, the watermark settings and the image-text font (name, colour, size, styles, alignment) to
  // the whole program.
}

TSettingsSession::~TSettingsSession() {
  try {
    AppSettings().Save();
  } catch (const ESettingsFileError& e) {
    Log(QStringLiteral("TApplicationSettings.Save"), QStringLiteral("Exception: ") + e.Message());
  } catch (const std::exception& e) {
    Log(QStringLiteral("TApplicationSettings.Save"), QStringLiteral("Exception: ") + QString::fromUtf8(e.what()));
  }
}
