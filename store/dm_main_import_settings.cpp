// The import's per-archive settings objects in the SYSTEEM table.

#include "store/dm_main.h"
#include "store/import_options.h"
#include "store/import_settings.h"
#include "store/raw_settings.h"

void TdmMain::LoadImportSettings(TImportSettings& settings) {
  LoadSystemSettings(settings);
}

void TdmMain::SaveImportSettings(const TImportSettings& settings) {
  SaveSystemSettings(settings);
}

// The options and their RAW settings are separate SYSTEEM rows, each keyed by its own class name,
// loaded one after the other.
void TdmMain::LoadImportOptions(TImportOptions& options) {
  LoadSystemSettings(options);
  LoadRawSettings(options.RawSettings());
}

// Saved in two separate writes, so a failure in the second leaves the options already stored.
void TdmMain::SaveImportOptions(const TImportOptions& options) {
  SaveSystemSettings(options);
  SaveRawSettings(options.RawSettings());
}

void TdmMain::LoadRawSettings(TRawSettings& settings) {
  LoadSystemSettings(settings);
}

void TdmMain::SaveRawSettings(const TRawSettings& settings) {
  SaveSystemSettings(settings);
}
