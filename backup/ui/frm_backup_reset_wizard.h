#pragma once
// The backup-reset wizard ("Backup reset wizard"): the backup mark of the photos of a period, or of all
// photos, becomes "new file" (the next incremental backup takes them again) or "dummy backup" (it
// leaves them out). No file and no backup set is touched. One statement on this thread, the archive
// session's. Shown without being modal.

#include "backup/dm_backup.h"
#include "common/ui/frm_wizard.h"

#include <QDate>

class QCheckBox;
class QDateEdit;
class QRadioButton;
class QWidget;

class TfrmBackupResetWizard : public TfrmWizard {
  Q_OBJECT
 public:
  explicit TfrmBackupResetWizard(TdmMain& main, QWidget* parent = nullptr, const QDate& today = QDate::currentDate());
  ~TfrmBackupResetWizard() override;

  int OptionsPage() const { return fOptionsPage; }
  // The number of photos the last run changed.
  int Changed() const { return fChanged; }

 private:
  void RunReset();

  TdmBackup fBackup;
  int fOptionsPage = -1;
  int fChanged = 0;
  QRadioButton* fNew = nullptr;
  QRadioButton* fDummy = nullptr;
  QCheckBox* fAllFiles = nullptr;
  QWidget* fPeriod = nullptr;
  QDateEdit* fFrom = nullptr;
  QDateEdit* fUntil = nullptr;
};
