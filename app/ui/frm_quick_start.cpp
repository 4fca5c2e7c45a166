/*
 * Runs the start-up dialog, which offers a list of first actions as radio buttons and check boxes
 * for start-up preferences. The preferences are read from, and written back to, the shared
 * application settings. Rebuild fills the list from what is possible at that moment, and Preselect
 * picks which entry starts checked. OK stores every choice, saves, and runs the chosen action
 * through the runCommand callback. Creating or opening an archive keeps the dialog open and
 * rebuilds the list; the other actions close it.
 */
#include "app/ui/frm_quick_start.h"

#include "common/log.h"
#include "store/application_settings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

// An int read back from settings and cast to TAction can lie outside the enumerators; it falls
// through the switch and gets an empty caption.
QString TfrmQuickStart::ActionCaption(TAction action) {
  switch (action) {
    case qsNewArchive:
      return QStringLiteral("Create a new Archive database");
    case qsOpenArchive:
      return QStringLiteral("Open an Archive database");
    case qsViewAlbum:
      return QStringLiteral("View an Album");
    case qsViewSeries:
      return QStringLiteral("View a Series");
    case qsViewBatch:
      return QStringLiteral("View a batch");
    case qsImport:
      return QStringLiteral("Import pictures from disk");
    case qsPreviousWindows:
      return QStringLiteral("Open previous-session windows");
  }
  return {};
}

// The radio buttons are not made here. Rebuild, called last, fills fActionLayout, and because
// fActions is still empty at that point it preselects the stored QuickStartIndex.
TfrmQuickStart::TfrmQuickStart(TApplicationSettings& settings, std::function<bool()> connected,
                               std::function<void(const QString& command)> runCommand, QWidget* parent)
    : QDialog(parent), fSettings(settings), fConnected(std::move(connected)), fRunCommand(std::move(runCommand)) {
  setObjectName(QStringLiteral("frmQuickStart"));
  setWindowTitle(QStringLiteral("Startup options"));
  auto* layout = new QVBoxLayout(this);

  auto* box = new QGroupBox(QStringLiteral("Action"), this);
  fActionLayout = new QVBoxLayout(box);
  fGroup = new QButtonGroup(this);
  layout->addWidget(box);

  const TArchiveState& state = fSettings.ArchiveState();
  fDoNotShow = new QCheckBox(QStringLiteral("Do not show this dialog again"), this);
  fDoNotShow->setChecked(!state.QuickStart);
  fUseTabbed = new QCheckBox(QStringLiteral("Use tabbed windows interface"), this);
  fUseTabbed->setChecked(fSettings.UseDocking());
  fShowPrevious = new QCheckBox(QStringLiteral("Show previous-session windows"), this);
  fShowPrevious->setChecked(state.ShowPreviousWindows);
  fMaxPrevious = new QSpinBox(this);
  fMaxPrevious->setMinimum(1);
  fMaxPrevious->setMaximum(99);
  // A stored count of 0 or below shows as 1, and the spin box keeps any value within 1 to 99.
  fMaxPrevious->setValue(qMax(1, state.MaxPreviousWindows));
  fMaxPrevious->setEnabled(fShowPrevious->isChecked());
  connect(fShowPrevious, &QCheckBox::toggled, fMaxPrevious, &QSpinBox::setEnabled);

  layout->addWidget(fDoNotShow);
  layout->addWidget(fUseTabbed);
  auto* previous = new QHBoxLayout;
  previous->addWidget(fShowPrevious);
  previous->addWidget(new QLabel(QStringLiteral("Max"), this));
  previous->addWidget(fMaxPrevious);
  previous->addStretch();
  layout->addLayout(previous);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &TfrmQuickStart::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TfrmQuickStart::reject);
  layout->addWidget(buttons);

  Rebuild();
}

TfrmQuickStart::TAction TfrmQuickStart::Preselect(TAction stored, const QList<TAction>& offered, bool connected) {
  // Relies on enumerator order: every entry from qsViewAlbum on needs an open archive. Examples: a
  // stored qsOpenArchive while connected becomes qsViewBatch. A stored qsViewBatch without a
  // connection becomes qsOpenArchive, or qsNewArchive when no archive is registered and opening is
  // not offered.
  const bool works = stored >= qsViewAlbum;
  // With an archive open the user works in it; without one, the archive steps are what can be done.
  if (connected) return works && offered.contains(stored) ? stored : qsViewBatch;
  if (!works && offered.contains(stored)) return stored;
  return offered.contains(qsOpenArchive) ? qsOpenArchive : qsNewArchive;
}

void TfrmQuickStart::reject() {
  // "Do not show this dialog again" holds however the dialog is left.
  TArchiveState& state = fSettings.ArchiveState();
  // Equal values mean the box and the setting disagree, for example the box is checked while
  // QuickStart is still true. Only then is the setting flipped and saved, and a failing save is
  // logged without keeping the dialog open.
  if (state.QuickStart == fDoNotShow->isChecked()) {
    state.QuickStart = !fDoNotShow->isChecked();
    try {
      fSettings.Save();
    } catch (const std::exception& e) {
      Log(QStringLiteral("TfrmQuickStart.Cancel"), QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
    }
  }
  QDialog::reject();
}

void TfrmQuickStart::Rebuild() {
  // On the first call the stored index decides. On later calls the entry the user has checked is
  // carried over, read before its button is deleted below.
  const TAction shown = fActions.isEmpty() ? TAction(fSettings.ArchiveState().QuickStartIndex) : SelectedAction();
  for (QAbstractButton* button : fGroup->buttons()) {
    fGroup->removeButton(button);
    delete button;
  }
  fActions = {qsNewArchive};
  if (fSettings.ArchiveList().Count() > 0) fActions << qsOpenArchive;
  // An empty connected callback counts as no open archive.
  const bool connected = fConnected && fConnected();
  if (connected) fActions << qsViewAlbum << qsViewSeries << qsViewBatch << qsImport << qsPreviousWindows;
  const TAction selected = Preselect(shown, fActions, connected);
  for (TAction action : fActions) {
    auto* radio = new QRadioButton(ActionCaption(action), this);
    // The button id is the enum value, which lets SelectedAction and SelectAction map between
    // buttons and actions.
    fGroup->addButton(radio, int(action));
    fActionLayout->addWidget(radio);
  }
  SelectAction(selected);
}

TfrmQuickStart::TAction TfrmQuickStart::SelectedAction() const {
  const int id = fGroup->checkedId();
  // checkedId is -1 when nothing is checked, which maps to qsNewArchive.
  return id >= 0 ? TAction(id) : qsNewArchive;
}

void TfrmQuickStart::SelectAction(TAction action) {
  QAbstractButton* button = fGroup->button(int(action));
  // An action that is not offered now falls back to the first entry; with no buttons, nothing is
  // checked.
  if (!button && !fGroup->buttons().isEmpty()) button = fGroup->buttons().first();
  if (button) button->setChecked(true);
}

void TfrmQuickStart::accept() {
  const TAction action = SelectedAction();
  TArchiveState& state = fSettings.ArchiveState();
  state.QuickStartIndex = int(action);
  state.QuickStart = !fDoNotShow->isChecked();
  state.ShowPreviousWindows = fShowPrevious->isChecked();
  state.MaxPreviousWindows = fMaxPrevious->value();
  fSettings.SetUseDocking(fUseTabbed->isChecked());
  try {
    fSettings.Save();
  } catch (const std::exception& e) {
    Log(QStringLiteral("TfrmQuickStart.OK"), QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
  }
  auto run = [this](const char* command) {
    if (fRunCommand) fRunCommand(QString::fromLatin1(command));
  };
  switch (action) {
    case qsNewArchive:
    case qsOpenArchive:
      // The dialog stays: an archive may be open now, and more entries with it.
      run(action == qsNewArchive ? "acNewArchive" : "acOpenArchive");
      // Example: after opening an archive, fActions is not empty, so the shown entry is
      // qsOpenArchive. If connected now returns true, Preselect moves the check to qsViewBatch.
      Rebuild();
      return;
    case qsViewAlbum:
    case qsViewSeries:
    case qsViewBatch:
      hide();
      run(action == qsViewAlbum ? "acAlbumPictures" : action == qsViewSeries ? "acSeriesPictures" : "acBatchPictures");
      break;
    case qsImport:
      hide();
      run("acImportFromDisk");
      break;
    case qsPreviousWindows:
      hide();
      // kPreviousWindows is already a QString, so it skips the Latin-1 conversion in run.
      if (fRunCommand) fRunCommand(kPreviousWindows);
      break;
  }
  QDialog::accept();
}
