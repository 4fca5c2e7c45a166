/*
 * Builds the repair wizard's single options page and runs the repair. The constructor ties the
 * "Repair thumbnails" box to its group and to the checks, adds a check that fails while both
 * options are off, and hands RunRepair to the wizard as its run. RunRepair reads the controls
 * once. It moves the overall bar through its local next() and lets the repair module move the item
 * bar through Step(), resetting fStep and fStepTotal before each part so the item percent starts
 * again from zero. RefreshStatus counts the missing thumbnails only when the status button is
 * clicked.
 */
#include "backup/ui/frm_repair_wizard.h"

#include "backup/ui/backup_widgets.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

using namespace backup_ui;

namespace {

const QString kIntroduction = QStringLiteral(
    "With the repair wizard you can restore missing thumbnails and exif-information.\n\n"
    "For every missing thumbnail the original image-file is used to extract a new thumbnail. So you have "
    "to ensure that the \"older\" images are within reach on for instance DVD-Rom's or external "
    "harddisks...");

const QString kRefresh = QStringLiteral("[click to refresh]");

// The wait cursor for as long as it lives, also when the run ends on an error.
struct TWaitCursor {
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
  // Copying is deleted so that each override is restored exactly once; a copy would pop the cursor
  // stack a second time.
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

}  // namespace

TfrmRepairWizard::TfrmRepairWizard(TdmMain& main, QWidget* parent)
    : TfrmWizard(QStringLiteral("RepairWizard"), parent), fRepair(main) {
  setWindowTitle(QStringLiteral("Repair wizard"));
  SetIntroduction(QStringLiteral("Repair Wizard"), kIntroduction);

  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("RepairOptionsPage"));
  // The box starts checked while the group starts enabled, so the two already agree; the toggled
  // connection below only has to follow later changes.
  fThumbnails = NewCheckBox(QStringLiteral("RepairThumbnails"), QStringLiteral("Repair thumbnails"), true);
  fSystem = NewCheckBox(QStringLiteral("RepairSystem"), QStringLiteral("Repair system"));
  fThumbnailGroup = NewGroup(QStringLiteral("ThumbnailGroup"), QStringLiteral("Thumbnails"));
  fStatus = new QToolButton;
  fStatus->setObjectName(QStringLiteral("CurrentStatus"));
  fStatus->setAutoRaise(true);
  fStatus->setText(kRefresh);
  fStatus->setCursor(Qt::PointingHandCursor);
  connect(fStatus, &QToolButton::clicked, this, &TfrmRepairWizard::RefreshStatus);
  fMaximum = new QSpinBox;
  fMaximum->setObjectName(QStringLiteral("MaxImages"));
  // The maximum also becomes fStepTotal for the thumbnail part, so it is the item bar's 100
  // percent.
  fMaximum->setRange(1, 100000);
  fMaximum->setValue(1000);
  fMaximum->setGroupSeparatorShown(true);
  fPrompt = NewCheckBox(QStringLiteral("PromptMissing"), QStringLiteral("Prompt for missing files"));
  auto* group = new QFormLayout(fThumbnailGroup);
  group->addRow(QStringLiteral("Current status:"), fStatus);
  group->addRow(QStringLiteral("Max. images to repair"), fMaximum);
  group->addRow(fPrompt);
  connect(fThumbnails, &QCheckBox::toggled, fThumbnailGroup, &QGroupBox::setEnabled);
  connect(fThumbnails, &QCheckBox::toggled, this, &TfrmRepairWizard::Recheck);

  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(fThumbnails);
  layout->addWidget(fThumbnailGroup);
  layout->addWidget(fSystem);
  layout->addStretch();
  fOptionsPage = AddPage(page, QStringLiteral("Options|What to repair"));
  // The check hangs on the "Repair system" box, and it clears as soon as either option is on.
  AddCheck(QStringLiteral("Options"), fSystem, [this] {
    return fThumbnails->isChecked() || fSystem->isChecked() ? QString()
                                                            : QStringLiteral("Select at least 1 of the 2 options");
  });

  SetLogFileFilter(QStringLiteral("Log file (*.txt)"));
  SetRun([this] { RunRepair(); });
  resize(640, 460);
}

TfrmRepairWizard::~TfrmRepairWizard() = default;

void TfrmRepairWizard::RefreshStatus() {
  fStatus->setText(QStringLiteral("[refreshing ...]"));
  // Nothing returns to the event loop while counting, so an explicit repaint is the only way
  // "[refreshing ...]" appears before the count blocks.
  fStatus->repaint();
  const TWaitCursor wait;
  try {
    fStatus->setText(QStringLiteral("%1 missing thumbnails").arg(fRepair.CountMissingThumbnails()));
  } catch (const std::exception& e) {
    fStatus->setText(kRefresh);
    fStatus->setToolTip(QString::fromUtf8(e.what()));
  }
}

bool TfrmRepairWizard::Step(const QString& status) {
  ++fStep;
  const QString line = QStringLiteral("Repairing: %1 (%2)").arg(status).arg(fStep);
  // The item percent is the step count over the total, e.g. step 250 of a maximum of 1000 gives
  // 25; qMax keeps a zero total from dividing by zero. The result of Progress is passed back to
  // the module as the cancel answer.
  return Progress(-1, fStep * 100 / qMax(1, fStepTotal), line, QStringLiteral("Repairing thumbnails"), line);
}

void TfrmRepairWizard::RunRepair() {
  const TWaitCursor wait;
  const bool thumbnails = fThumbnails->isChecked();
  const bool system = fSystem->isChecked();
  const int maximum = fMaximum->value();
  const bool prompt = fPrompt->isChecked();
  // Thumbnails only gives 1+3=4 overall steps, system only 3+0=3, and both 3+3=6.
  const int overallSteps = (system ? 3 : 1) + (thumbnails ? 3 : 0);
  int overall = 0;
  // The next overall step, its line in the log.
  const auto next = [&](const QString& message, int itemPercent = -1) {
    ++overall;
    // The two status lines are repeated unchanged, so a next() call moves only the overall bar and
    // adds its message to the log.
    Progress(TWizardModel::Percent(overall, overallSteps), itemPercent, Line1()->text(), Line2()->text(), message);
  };
  const auto progress = [this](const QString& status) { return Step(status); };
  bool cancelled = false;
  if (thumbnails) {
    fStep = 0;
    fStepTotal = maximum;
    AddLog(QStringLiteral("Start thumbnail repair"));
    next({});
    const int before = fRepair.CountMissingThumbnails();
    AddLog(QStringLiteral("%1 Missing thumbnails").arg(before));
    next({});
    // The module reports each repaired item through progress, and so through Step.
    const TDmRepair::TThumbnailTotals totals = fRepair.RepairThumbnails(maximum, prompt, progress);
    // A cancelled thumbnail repair does not skip the system part; it only keeps back the final
    // "Finished".
    cancelled = totals.Cancelled;
    if (!totals.Error.isEmpty()) AddLog(totals.Error);
    const int after = fRepair.CountMissingThumbnails();
    next(QStringLiteral("End thumbnail repair"), 100);
    // The repaired count is the difference of the two counts, e.g. 40 missing before and 15 after
    // logs 25 repaired.
    AddLog(QStringLiteral("%1 Thumbnails repaired").arg(before - after));
    AddLog(QStringLiteral("Still %1 thumbnails missing").arg(after));
  }
  if (system) {
    fStep = 0;
    fStepTotal = TDmRepair::kSystemSteps;
    next(QStringLiteral("Start system repair"));
    fRepair.RepairSystem(progress);
    Progress(-1, 100, Line1()->text(), Line2()->text(), QStringLiteral("End system repair"));
  }
  // "Finished" is shown only when neither the thumbnail repair nor the wizard reports a cancel.
  if (!cancelled && !CancelRequested()) Progress(100, 100, QStringLiteral("Finished"), {}, QStringLiteral("Finished"));
}
