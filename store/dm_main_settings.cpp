// Per-archive settings objects in the SYSTEEM table.

#include "store/dm_main.h"
#include "store/text_blob_obj.h"

void TdmMain::LoadSystemSettings(TTextBlobObj& settings) {
  settings.ClearWorkingList();  // a clean read: only this archive's text
  settings.LoadFromStrings(ReadSystemBlob(settings.ClassName()));
  settings.ClearWorkingList();
}

void TdmMain::SaveSystemSettings(const TTextBlobObj& settings) {
  WriteSystemBlob(settings.ClassName(), settings.ValuesText().join(QStringLiteral("\r\n")));
}
