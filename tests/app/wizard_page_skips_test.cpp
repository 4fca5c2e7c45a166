// "Do not show this page again" of the wizards, kept in the settings file at once.

#include "app/wizard_page_skips.h"
#include "store/application_settings.h"
#include "store/secret_store.h"

#include <gtest/gtest.h>

#include "temp_folder_test_base.h"

namespace {

class PageSkipsTest : public TempFolderTest {};

// SetPageSkipped writes the file without a Save: a second settings object loading the same path
// sees the choices. A lower-case name still finds ExportWizard, a set-then-cleared page reads
// false, and a page never set reads false.
TEST_F(PageSkipsTest, AChoiceIsSavedAtOnceAndReadBackWhateverTheLetterCase) {
  TMemorySecretStore secrets;
  TApplicationSettings settings(Path("quill4.asf"), &secrets);
  TSettingsPageSkips skips(settings);
  EXPECT_FALSE(skips.IsPageSkipped("ExportWizard"));
  skips.SetPageSkipped("ExportWizard", true);
  skips.SetPageSkipped("BackupWizard", true);
  skips.SetPageSkipped("BackupWizard", false);

  TApplicationSettings saved(Path("quill4.asf"), &secrets);
  saved.Load();
  const TSettingsPageSkips read(saved);
  EXPECT_TRUE(read.IsPageSkipped("exportwizard"));
  EXPECT_FALSE(read.IsPageSkipped("BackupWizard"));
  EXPECT_FALSE(read.IsPageSkipped("ImportWizard"));
}

}  // namespace
