/*
 * A one-page wizard that sets the backup mark of photos. The options page chooses the new mark and
 * either all photos or a period. RunReset writes these into the backup module's options and calls
 * ResetBackupStatus once. The run reports fixed progress marks around that single call and keeps
 * the count it returns for Changed().
 */
#include "backup/ui/frm_backup_reset_wizard.h"

#include "backup/ui/backup_widgets.h"

#include <QDateEdit>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

using namespace backup_ui;

namespace {

const QString kIntroduction = QStringLiteral(
    "With the backup reset wizard you change the backup status of photos: as \"new file\" the next incremental "
    "backup takes them again, as \"dummy backup\" it leaves them out.\n\n"
    "The reset changes only the backup status: it does not delete any files or backups.");

}  // namespace

// today fixes the default period, from one month before it up to it, so the defaults do not depend
// on the clock when a date is given.
TfrmBackupResetWizard::TfrmBackupResetWizard(TdmMain& main, QWidget* parent, const QDate& today)
    : TfrmWizard(QStringLiteral("BackupResetWizard"), parent), fBackup(main) {
  setWindowTitle(QStringLiteral("Backup reset wizard"));
  SetIntroduction(QStringLiteral("Backup reset wizard"), kIntroduction);

  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("ResetOptionsPage"));
  auto* status = NewGroup(QStringLiteral("StatusAfterReset"), QStringLiteral("Backup status after reset"));
  fNew = NewRadio(QStringLiteral("ResetNew"), QStringLiteral("Reset backup status to \"new file\" (photo will be "
                                                             "backuped automatically again)"));
  fDummy = NewRadio(QStringLiteral("ResetDummy"), QStringLiteral("Reset backup status to \"dummy backup\" (photo "
                                                                 "will not be backuped automatically again) "));
  fNew->setChecked(true);
  auto* statusLayout = new QVBoxLayout(status);
  statusLayout->addWidget(fNew);
  statusLayout->addWidget(fDummy);

  auto* selection = NewGroup(QStringLiteral("FileSelection"), QStringLiteral("File selection"));
  fAllFiles = NewCheckBox(QStringLiteral("AllFiles"), QStringLiteral("All files"), true);
  fFrom = new QDateEdit(today.addMonths(-1));
  fFrom->setObjectName(QStringLiteral("From"));
  fUntil = new QDateEdit(today);
  fUntil->setObjectName(QStringLiteral("Until"));
  for (QDateEdit* edit : {fFrom, fUntil}) {
    edit->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    edit->setCalendarPopup(true);
  }
  fPeriod = new QWidget;
  fPeriod->setObjectName(QStringLiteral("Period"));
  auto* period = Row({new QLabel(QStringLiteral("From")), fFrom, new QLabel(QStringLiteral("until")), fUntil});
  fPeriod->setLayout(period);
  // Hidden at the start because All files starts checked; the toggle shows the period only while
  // All files is off.
  fPeriod->hide();
  connect(fAllFiles, &QCheckBox::toggled, fPeriod, [this](bool all) { fPeriod->setVisible(!all); });
  auto* selectionLayout = new QVBoxLayout(selection);
  selectionLayout->addWidget(fAllFiles);
  selectionLayout->addWidget(fPeriod);

  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(status);
  layout->addWidget(selection);
  layout->addStretch();
  fOptionsPage = AddPage(page, QStringLiteral("Options|Which photos, and their backup status afterwards"));

  SetLogFileFilter(QStringLiteral("Log file (*.txt)"));
  SetRun([this] { RunReset(); });
  resize(640, 420);
}

TfrmBackupResetWizard::~TfrmBackupResetWizard() = default;

void TfrmBackupResetWizard::RunReset() {
  // A reset has no per-item progress, so the item bar is hidden.
  ItemBar()->hide();
  TBackupOptions& o = fBackup.Options();
  // The options are set before ResetBackupStatus, which reads them; with All files, the edited
  // dates are left in the edits and not used.
  o.SelectionMode = fDummy->isChecked() ? smResetDummy : smResetNew;
  // "All files" is a period wider than any archive.
  o.StartDate = fAllFiles->isChecked() ? QDate(1800, 1, 1) : fFrom->date();
  o.EndDate = fAllFiles->isChecked() ? QDate(2099, 12, 31) : fUntil->date();
  // 25 and 50 percent are fixed marks, since the single reset call reports no progress of its own;
  // the answers of Progress are not looked at.
  Progress(25, -1, QStringLiteral("Initialize reset"), {}, QStringLiteral("Initialize reset"));
  Progress(50, -1, QStringLiteral("Resetting"), {}, QStringLiteral("Resetting"));
  // Kept so that Changed() reports the last run.
  fChanged = fBackup.ResetBackupStatus();
  Progress(100, -1, QStringLiteral("Ready"), QStringLiteral("%1 photos changed").arg(fChanged),
           QStringLiteral("%1 photos changed").arg(fChanged));
  AddLog(QStringLiteral("Ready"));
}
