#pragma once
// The repair wizard ("Repair wizard"): photos without a thumbnail get it, and their photo information,
// again from their files (looked for on other volumes, and on request asked for through the "File not
// found" dialog); and the id bookkeeping of the archive is mended. The run works on this thread, the
// archive session's: it loads and saves photos and may ask the user for a file; the window paints and
// takes Cancel between photos. Shown without being modal.

#include "backup/dm_repair.h"
#include "common/ui/frm_wizard.h"

class QCheckBox;
class QGroupBox;
class QSpinBox;
class QToolButton;

class TfrmRepairWizard : public TfrmWizard {
  Q_OBJECT
 public:
  explicit TfrmRepairWizard(TdmMain& main, QWidget* parent = nullptr);
  ~TfrmRepairWizard() override;

  int OptionsPage() const { return fOptionsPage; }
  TDmRepair& Repair() { return fRepair; }

  // "[click to refresh]": counts the photos without a thumbnail.
  void RefreshStatus();

 private:
  void RunRepair();
  // One step of a repair: its line, the item bar; answers the cancel flag.
  bool Step(const QString& status);

  TDmRepair fRepair;
  int fOptionsPage = -1;
  int fStep = 0;
  int fStepTotal = 1;
  QCheckBox* fThumbnails = nullptr;
  QCheckBox* fSystem = nullptr;
  QGroupBox* fThumbnailGroup = nullptr;
  QToolButton* fStatus = nullptr;
  QSpinBox* fMaximum = nullptr;
  QCheckBox* fPrompt = nullptr;
};
