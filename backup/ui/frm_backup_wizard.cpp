/*
 * The backup wizard. Four pages (common options, medium, photo selection and summary) fill a
 * TdmBackup's options, and a run copies the chosen photos' files to a disk folder or writes them
 * to a disc, then records the set. Every widget change goes through Changed, which reapplies
 * visibility and enabled states and reruns the field checks. Changes that alter which files are
 * taken also clear fCollected, the flag that says the candidate list still matches the options.
 * Apply copies the widgets into the module's options before every collect and run. Entering the
 * selection page fills the categories once, and entering the summary collects the candidates.
 */
#include "backup/ui/frm_backup_wizard.h"

#include "backup/file_copy.h"
#include "backup/ui/backup_widgets.h"
#include "common/log.h"
#include "common/ui/frm_erase_progress.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

using namespace backup_ui;

namespace {

const QString kIntroduction = QStringLiteral(
    "With the backup wizard you copy the image files of the archive, and on request the files of their copies and "
    "the archive database, to a folder on a disk or onto an empty CD or DVD.\n\n"
    "An incremental backup takes every photo that no earlier backup holds; a size limit keeps one backup within "
    "the free space of its target, so a large archive is backed up in several runs, each taking the next photos.\n\n"
    "The files are copied as they are. Every backup is recorded in the archive, so that the restore wizard can "
    "bring its files back.");

// Serves both as the spin box's top and as the value sent when Max files / dir is off.
constexpr int kUnboundedFilesPerDir = 99999999;

}  // namespace

// opened dates both the default subfolder name and the default period, so they come from one
// moment.
TfrmBackupWizard::TfrmBackupWizard(TdmMain& main, TApplicationSettings& settings, QWidget* parent,
                                   const QDateTime& opened)
    : TfrmWizard(QStringLiteral("BackupWizard"), parent), fBackup(main), fSettings(settings), fOpened(opened) {
  setWindowTitle(QStringLiteral("Backup wizard"));
  // Message boxes, the disc erase and the folder choice all go through these members; the
  // constructor gives them the real dialogs.
  fAsk = MessageBoxOn(this);
  fErase = [](QWidget* parent, const QString& device) {
    TfrmEraseProgress window(device, parent);
    window.exec();
    return window.Succeeded();
  };
  fChooseFolder = [](QWidget* parent, const QString& current) {
    return QFileDialog::getExistingDirectory(parent, QStringLiteral("Backup directory"), current);
  };
  SetIntroduction(QStringLiteral("Backup wizard"), kIntroduction);
  BuildOptionsPage();
  BuildMediaPage();
  BuildSelectionPage();
  BuildSummaryPage();
  SetNextHook([this](int from, int to) { return EnterPage(from, to); });

  // Each check answers an empty string when its widget is fine, or else the message; the disc
  // checks and the disk checks answer empty for the medium that is not in use.
  AddCheck(QStringLiteral("Name"), fName, [this] { return NameCheck(); });
  AddCheck(QStringLiteral("Volume"), fVolume, [this] {
    return ToDisc() && fVolume->text().trimmed().isEmpty() ? QStringLiteral("Volume name is required") : QString();
  });
  AddCheck(QStringLiteral("Writer"), fWriterList, [this] {
    return ToDisc() && fWriterList->currentIndex() < 0 ? QStringLiteral("CD/DVD drive is required") : QString();
  });
  AddCheck(QStringLiteral("Directory"), fDirectory, [this] {
    return !ToDisc() && fDirectory->text().trimmed().isEmpty() ? QStringLiteral("Directory is required") : QString();
  });
  AddCheck(QStringLiteral("SubDir"), fSubDir, [this]() -> QString {
    if (ToDisc()) return {};
    const QString sub = fSubDir->text().trimmed();
    if (sub.isEmpty()) return QStringLiteral("Subdirectory name is required");
    // The name becomes a folder below the backup directory: it must not lead anywhere else.
    if (sub.contains(QLatin1Char('/')) || sub.contains(QLatin1Char('\\')) || sub == QLatin1String(".."))
      return QStringLiteral("Subdirectory name contains invalid characters");
    return {};
  });
  AddCheck(QStringLiteral("Files"), fFiles, [this] { return FilesCheck(); });

  SetLogFileFilter(QStringLiteral("Log file (*.txt)"));
  SetRun([this] { RunBackup(); });
  // The writers are read once here; SetWriters ends with Changed, and UpdateControls below sets
  // every state once more.
  SetWriters(TdmBurner::Writers());
  UpdateControls();
  resize(720, 600);
}

TfrmBackupWizard::~TfrmBackupWizard() = default;

// --- pages -----------------------------------------------------------------------------------------

void TfrmBackupWizard::BuildOptionsPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("CommonOptionsPage"));
  fName = new QLineEdit;
  fName->setObjectName(QStringLiteral("Name"));
  fName->setMaxLength(50);  // the column of the set's name
  fIncludeDatabase = NewCheckBox(QStringLiteral("IncludeDatabase"), QStringLiteral("Include database"));
  auto* selection = NewGroup(QStringLiteral("FileSelection"), QStringLiteral("File selection"));
  fIncremental = NewRadio(QStringLiteral("Incremental"), QStringLiteral("Incremental backup"));
  fPeriod = NewRadio(QStringLiteral("Period"), QStringLiteral("Backup photos made during a specified period of time"));
  fCategory = NewRadio(QStringLiteral("Category"), QStringLiteral("Backup photos belonging to a specified category"));
  fIncremental->setChecked(true);
  auto* selectionLayout = new QVBoxLayout(selection);
  for (QRadioButton* radio : {fIncremental, fPeriod, fCategory}) selectionLayout->addWidget(radio);
  fIncludeCopies = NewCheckBox(QStringLiteral("IncludeCopies"), QStringLiteral("Include copies"));
  fNewFilesOnly = NewCheckBox(QStringLiteral("NewFilesOnly"),
                              QStringLiteral("Only new files (those that have not been backup-ed before)"), true);
  fRegister = NewCheckBox(QStringLiteral("RegisterBackup"), QStringLiteral("Register backup with photo"), true);

  auto* nameRow = new QFormLayout;
  nameRow->addRow(QStringLiteral("Name"), fName);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(nameRow);
  layout->addWidget(fIncludeDatabase);
  layout->addWidget(selection);
  layout->addWidget(fIncludeCopies);
  layout->addWidget(fNewFilesOnly);
  layout->addWidget(fRegister);
  layout->addStretch();
  fOptionsPage =
      AddPage(page, QStringLiteral("Common backup options|Name the backup and choose which photos it takes"));

  connect(fName, &QLineEdit::textChanged, this, &TfrmBackupWizard::Changed);
  // Toggles that change which files the backup takes drop the collected list; fName and fRegister
  // only recheck.
  for (QAbstractButton* box : std::initializer_list<QAbstractButton*>{fIncludeDatabase, fIncremental, fPeriod,
                                                                      fCategory, fIncludeCopies, fNewFilesOnly})
    connect(box, &QAbstractButton::toggled, this, [this] {
      fCollected = false;
      Changed();
    });
  connect(fRegister, &QCheckBox::toggled, this, &TfrmBackupWizard::Changed);
}

void TfrmBackupWizard::BuildMediaPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("MediaPage"));
  auto* medium = NewGroup(QStringLiteral("Medium"), QStringLiteral("Medium"));
  fDisc = NewRadio(QStringLiteral("MediumDisc"), QStringLiteral("CD / DVD"));
  fDisk = NewRadio(QStringLiteral("MediumDisk"), QStringLiteral("Disk"));
  fDisk->setChecked(true);
  medium->setLayout(Row({fDisc, fDisk}));

  // Disk
  fDiskGroup = NewGroup(QStringLiteral("DiskGroup"), QStringLiteral("Disk"));
  // The last backup directory from the settings, shown with native separators; Apply and RunBackup
  // turn it back into a path with forward slashes.
  fDirectory = new QLineEdit(QDir::toNativeSeparators(fSettings.Text(TTextSetting::BackupDir)));
  fDirectory->setObjectName(QStringLiteral("BackupDirectory"));
  auto* browse = new QToolButton;
  browse->setObjectName(QStringLiteral("ChooseDirectory"));
  browse->setText(QStringLiteral("..."));
  connect(browse, &QToolButton::clicked, this, [this] {
    const QString folder = fChooseFolder(this, fDirectory->text());
    if (!folder.isEmpty()) fDirectory->setText(QDir::toNativeSeparators(folder));
  });
  // Named by the moment the wizard was opened; the Now button stamps it again with the current
  // time.
  fSubDir = new QLineEdit(fOpened.toString(QStringLiteral("yyyyMMdd_hhmm")));
  fSubDir->setObjectName(QStringLiteral("SubDirName"));
  auto* clock = new QToolButton;
  clock->setObjectName(QStringLiteral("StampSubDir"));
  clock->setText(QStringLiteral("Now"));
  clock->setToolTip(QStringLiteral("The date and time of now as the name"));
  connect(clock, &QToolButton::clicked, this, &TfrmBackupWizard::StampSubDirectory);
  fMaxFilesOn = NewCheckBox(QStringLiteral("MaxFilesOn"), QStringLiteral("Max files / dir"));
  fMaxFiles = new QSpinBox;
  fMaxFiles->setObjectName(QStringLiteral("MaxFiles"));
  fMaxFiles->setRange(100, kUnboundedFilesPerDir);
  fMaxFiles->setValue(5000);
  fMaxFiles->setGroupSeparatorShown(true);
  fCheckFiles = NewCheckBox(QStringLiteral("CheckFiles"), QStringLiteral("Check backup files"));
  fNameInPath =
      NewCheckBox(QStringLiteral("NameInPath"), QStringLiteral("Include Backup-name in Backup-directory name"));
  fLimitOn = NewCheckBox(QStringLiteral("LimitOn"), QStringLiteral("Limit output size to"));
  fLimit = new QSpinBox;
  fLimit->setObjectName(QStringLiteral("Limit"));
  // The range stays 0..0 until FollowFreeSpace, called at the end of this builder, sets the
  // maximum to the folder's free space.
  fLimit->setRange(0, 0);
  fLimit->setSuffix(QStringLiteral(" MB"));
  fLimit->setGroupSeparatorShown(true);
  auto* disk = new QGridLayout(fDiskGroup);
  disk->addWidget(new QLabel(QStringLiteral("Backup directory")), 0, 0);
  disk->addLayout(Row({fDirectory, browse}, false), 0, 1);
  disk->addWidget(new QLabel(QStringLiteral("Sub-dir name")), 1, 0);
  disk->addLayout(Row({fSubDir, clock}, false), 1, 1);
  disk->addLayout(Row({fMaxFilesOn, fMaxFiles}), 2, 0, 1, 2);
  disk->addWidget(fCheckFiles, 3, 0, 1, 2);
  disk->addWidget(fNameInPath, 4, 0, 1, 2);
  disk->addLayout(Row({fLimitOn, fLimit}), 5, 0, 1, 2);
  disk->setColumnStretch(1, 1);

  // CD / DVD
  fDiscGroup = NewGroup(QStringLiteral("DiscGroup"), QStringLiteral("CD / DVD"));
  fWriterList = new QComboBox;
  fWriterList->setObjectName(QStringLiteral("Writer"));
  fWriterList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  fWriterList->setMinimumContentsLength(24);
  fVolume = new QLineEdit;
  fVolume->setObjectName(QStringLiteral("VolumeName"));
  fEject = NewCheckBox(QStringLiteral("Eject"), QStringLiteral("Eject disc when done"), true);
  // The disc writer always writes for real and closes the disc: both boxes say so and cannot change it.
  fSimulate = NewCheckBox(QStringLiteral("Simulate"), QStringLiteral("Simulate the burning process"));
  fSimulate->setEnabled(false);
  fSimulate->setToolTip(QStringLiteral("The disc writer of this system has no simulated writing"));
  fCloseDisc = NewCheckBox(QStringLiteral("CloseDisc"), QStringLiteral("Close disk"), true);
  fCloseDisc->setEnabled(false);
  fCloseDisc->setToolTip(QStringLiteral("A backup disc is always closed"));
  auto* erase = new QPushButton(QStringLiteral("Erase contents"));
  erase->setObjectName(QStringLiteral("EraseContents"));
  connect(erase, &QPushButton::clicked, this, &TfrmBackupWizard::EraseContents);
  fEraseButton = erase;
  auto* disc = new QFormLayout(fDiscGroup);
  disc->addRow(QStringLiteral("CD / DVD Drive"), fWriterList);
  disc->addRow(QStringLiteral("Volume name"), fVolume);
  disc->addRow(fEject);
  disc->addRow(fSimulate);
  disc->addRow(fCloseDisc);
  disc->addRow(erase);

  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(medium);
  layout->addWidget(fDiskGroup);
  layout->addWidget(fDiscGroup);
  layout->addStretch();
  fMediaPage = AddPage(page, QStringLiteral("Backup media|Where the backup is written, and how much it may take"));

  // Switching back to disk with an empty directory fills in a backup folder under home, ending in
  // a separator.
  connect(fDisk, &QRadioButton::toggled, this, [this](bool disk) {
    if (disk && fDirectory->text().trimmed().isEmpty())
      fDirectory->setText(QDir::toNativeSeparators(QDir::home().filePath(QStringLiteral("backup")) + QLatin1Char('/')));
    fCollected = false;
    Changed();
  });
  // A new directory can have other free space, so the limit's maximum follows it before the checks
  // run.
  connect(fDirectory, &QLineEdit::textChanged, this, [this] {
    FollowFreeSpace();
    fCollected = false;
    Changed();
  });
  connect(fMaxFilesOn, &QCheckBox::toggled, this, [this](bool on) {
    // Turning Max files / dir on replaces the subfolder name with "batch"; turning it off keeps
    // whatever name is there.
    if (on) fSubDir->setText(QStringLiteral("batch"));
    Changed();
  });
  connect(fLimitOn, &QCheckBox::toggled, this, &TfrmBackupWizard::Changed);
  // The size limit bounds how many files one backup takes, so a new value drops the collected
  // list.
  connect(fLimit, &QSpinBox::valueChanged, this, [this] {
    fCollected = false;
    Changed();
  });
  for (QCheckBox* box : {fCheckFiles, fNameInPath, fEject})
    connect(box, &QCheckBox::toggled, this, &TfrmBackupWizard::Changed);
  for (QLineEdit* edit : {fSubDir, fVolume}) connect(edit, &QLineEdit::textChanged, this, &TfrmBackupWizard::Changed);
  connect(fMaxFiles, &QSpinBox::valueChanged, this, &TfrmBackupWizard::Changed);
  connect(fWriterList, &QComboBox::currentIndexChanged, this, &TfrmBackupWizard::Changed);
  FollowFreeSpace();
}

void TfrmBackupWizard::BuildSelectionPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("PhotoSelectionPage"));
  // The period defaults to one month back from the opening date.
  fStart = new QDateEdit(fOpened.date().addMonths(-1));
  fStart->setObjectName(QStringLiteral("StartDate"));
  fEnd = new QDateEdit(fOpened.date());
  fEnd->setObjectName(QStringLiteral("EndDate"));
  for (QDateEdit* edit : {fStart, fEnd}) {
    edit->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    edit->setCalendarPopup(true);
    connect(edit, &QDateEdit::dateChanged, this, [this] {
      fCollected = false;
      Changed();
    });
  }
  fPeriodGroup = NewGroup(QStringLiteral("PeriodGroup"), QStringLiteral("Period"));
  auto* period = new QFormLayout(fPeriodGroup);
  period->addRow(QStringLiteral("Start date"), fStart);
  period->addRow(QStringLiteral("End date"), fEnd);
  fCategories = new QComboBox;
  fCategories->setObjectName(QStringLiteral("CategoryList"));
  fCategories->setMinimumContentsLength(24);
  connect(fCategories, &QComboBox::currentIndexChanged, this, [this] {
    fCollected = false;
    Changed();
  });
  fCategoryGroup = NewGroup(QStringLiteral("CategoryGroup"), QStringLiteral("Category"));
  auto* category = new QFormLayout(fCategoryGroup);
  category->addRow(QStringLiteral("Category"), fCategories);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(fPeriodGroup);
  layout->addWidget(fCategoryGroup);
  layout->addStretch();
  fSelectionPage = AddPage(page, QStringLiteral("Photo selection|The period or the category whose photos are taken"));
}

void TfrmBackupWizard::BuildSummaryPage() {
  const TFilePage page =
      NewFilePage(QStringLiteral("SummaryPage"), {QStringLiteral("Filename"), QStringLiteral("Size (Kb)")});
  fFiles = page.List;
  fFileCount = page.Count;
  fTotalSize = page.Size;
  connect(page.Delete, &QPushButton::clicked, this, &TfrmBackupWizard::DeleteSelectedFiles);
  fSummaryPage = AddPage(page.Page, QStringLiteral("Summary|The files this backup takes"));
}

// --- state ------------------------------------------------------------------------------------------

void TfrmBackupWizard::SetWriters(const std::vector<TBurnWriter>& writers) {
  fWriters = writers;
  // The blocker keeps the refill from calling Changed once per item; Changed is called once at the
  // end instead.
  const QSignalBlocker blocker(fWriterList);
  fWriterList->clear();
  for (const TBurnWriter& writer : fWriters) fWriterList->addItem(writer.Name);
  // -1 when there are no writers, which both the Writer check and the Erase button look at.
  fWriterList->setCurrentIndex(fWriters.empty() ? -1 : 0);
  Changed();
}

bool TfrmBackupWizard::ToDisc() const {
  return fDisc->isChecked();
}

void TfrmBackupWizard::Changed() {
  // UpdateControls checks and enables widgets whose signals lead back here; fApplying stops that
  // recursion.
  if (fApplying) return;
  UpdateControls();
  Recheck();
}

void TfrmBackupWizard::UpdateControls() {
  fApplying = true;
  const bool incremental = fIncremental->isChecked();
  // An incremental backup takes only new files by its nature.
  if (incremental) fNewFilesOnly->setChecked(true);
  fNewFilesOnly->setEnabled(!incremental);
  fDiskGroup->setVisible(!ToDisc());
  fDiscGroup->setVisible(ToDisc());
  fMaxFiles->setEnabled(fMaxFilesOn->isChecked());
  fLimit->setEnabled(fLimitOn->isChecked());
  fEraseButton->setEnabled(fWriterList->currentIndex() >= 0);
  fPeriodGroup->setVisible(fPeriod->isChecked());
  fCategoryGroup->setVisible(fCategory->isChecked());
  // An incremental run has no period or category, so its page is skipped; the summary page exists
  // only with Check backup files.
  SetPageHidden(fSelectionPage, incremental);
  SetPageHidden(fSummaryPage, !fCheckFiles->isChecked());
  fApplying = false;
}

void TfrmBackupWizard::FollowFreeSpace() {
  // The free space of the directory, or of its nearest existing parent when the directory is still
  // to be made; clamped to the int range, with negative values becoming 0.
  const qint64 free = TdmBackup::FreeMegabytes(ExistingFolder(QDir::fromNativeSeparators(fDirectory->text())));
  const int bound = int(qBound<qint64>(0, free, qint64(std::numeric_limits<int>::max())));
  const QSignalBlocker blocker(fLimit);
  fLimit->setMaximum(bound);
  // 0 or too large becomes the full free space: with 120000 MB free, 0 becomes 120000 and 500
  // stays 500. The blocker keeps this from clearing the collected list.
  if (fLimit->value() == 0 || fLimit->value() > bound) fLimit->setValue(bound);
}

void TfrmBackupWizard::Apply() {
  TBackupOptions& o = fBackup.Options();
  o.BackupName = fName->text().trimmed();
  o.IncludeDatabase = fIncludeDatabase->isChecked();
  // Period wins over category, and neither checked means incremental.
  o.SelectionMode = fPeriod->isChecked() ? smPeriod : fCategory->isChecked() ? smCategory : smIncremental;
  o.StartDate = fStart->date();
  o.EndDate = fEnd->date();
  // An empty category list gives an invalid value, and so 0.
  o.CategoryId = fCategories->currentData().toInt();
  o.NewFilesOnly = fNewFilesOnly->isChecked();
  o.IncludeCopies = fIncludeCopies->isChecked();
  o.RegisterBackup = fRegister->isChecked();
  o.Medium = ToDisc() ? TBackup::mdDisc : TBackup::mdDisk;
  const QString directory = QDir::fromNativeSeparators(fDirectory->text().trimmed());
  // An empty directory stays empty instead of becoming the current folder.
  o.TargetDirectory = directory.isEmpty() ? QString() : QDir(directory).absolutePath();
  o.SubDirName = fSubDir->text().trimmed();
  o.MaxFilesPerDir = fMaxFilesOn->isChecked() ? fMaxFiles->value() : kUnboundedFilesPerDir;
  o.IncludeNameInPath = fNameInPath->isChecked();
  // A disc's free capacity is not read here: the writer refuses a set that does not fit.
  o.SizeLimitMB = ToDisc() ? 0 : fLimit->value();
  o.VolumeName = fVolume->text().trimmed();
  const int writer = fWriterList->currentIndex();
  // Empty when no writer is selected or the index is out of the list's range.
  o.DiscTarget = writer >= 0 && writer < int(fWriters.size()) ? fWriters[size_t(writer)].Device : QString();
}

QString TfrmBackupWizard::NameCheck() {
  const QString name = fName->text().trimmed();
  if (name.isEmpty()) return QStringLiteral("Name is required");
  // The name may become a folder below the backup directory: it must not lead anywhere else.
  if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name == QLatin1String(".") ||
      name == QLatin1String(".."))
    return QStringLiteral("Backup-name contains invalid characters");
  // A database error while the name is looked up becomes the check's message instead of leaving
  // the check.
  try {
    if (fBackup.BackupNameExists(name)) return QStringLiteral("Backup already exists");
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  }
  return {};
}

QString TfrmBackupWizard::FilesCheck() const {
  if (!fCheckFiles->isChecked()) return {};
  // Only with the summary page on: the list must have been collected and must not have been
  // emptied by deletions.
  return fCollected && !fBackup.Candidates().empty() ? QString() : QStringLiteral("No files selected to backup");
}

bool TfrmBackupWizard::EnterPage(int from, int to) {
  // Moving forward off the options page needs a name, and off the media page to a disc needs a
  // volume name; moving back is never held.
  if (to > from && from == fOptionsPage && fName->text().trimmed().isEmpty()) return false;
  if (to > from && from == fMediaPage && ToDisc() && fVolume->text().trimmed().isEmpty()) return false;
  // The categories are read on the first entry only; a failure shows the error, refuses the move
  // and leaves them to be read on the next try.
  if (to == fSelectionPage && !fCategoriesFilled) {
    try {
      const QSignalBlocker blocker(fCategories);
      for (const auto& [name, id] : fBackup.FillCategories()) fCategories->addItem(name, id);
      fCategories->setCurrentIndex(fCategories->count() > 0 ? 0 : -1);
      fCategoriesFilled = true;
    } catch (const std::exception& e) {
      fAsk(QMessageBox::Critical, QString::fromUtf8(e.what()), QMessageBox::Ok);
      return false;
    }
  }
  // Entered from either side, the summary collects again, so deletions made there are lost when
  // the user comes back to it.
  if (to == fSummaryPage) CollectForSummary();
  return true;
}

// --- the summary --------------------------------------------------------------------------------------

void TfrmBackupWizard::CollectForSummary() {
  // Applied first, so the collect sees the options as the pages show them.
  Apply();
  QProgressDialog progress(QStringLiteral("Searching ..."), QStringLiteral("Cancel"), 0, 0, this);
  progress.setWindowTitle(QStringLiteral("Find files to backup"));
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(0);
  // The handler keeps the dialog responsive and hands its Cancel to the module; it refers to a
  // local, so it is removed before returning.
  fBackup.SetProgressHandler([&progress](const TBackupProgress&) {
    QCoreApplication::processEvents();
    return progress.wasCanceled();
  });
  try {
    fBackup.CollectFiles();
  } catch (const std::exception& e) {
    Log(QStringLiteral("TfrmBackupWizard.CollectFiles"), QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
    fAsk(QMessageBox::Critical, QString::fromUtf8(e.what()), QMessageBox::Ok);
  }
  fBackup.SetProgressHandler({});
  // Set even after an error or a cancel; the list then shows whatever candidates the module holds.
  fCollected = true;
  ShowCandidates();
}

void TfrmBackupWizard::ShowCandidates() {
  fFiles->clear();
  for (const TBackupCandidate& c : fBackup.Candidates())
    AddRow(fFiles, {QDir::toNativeSeparators(c.Path), GroupedNumber((c.Size + 512) / 1024)});
  const qint64 bytes = fBackup.CandidateBytes();
  fFileCount->setText(QStringLiteral("File count: %1").arg(fBackup.Candidates().size()));
  // MB here is 1048576 bytes, shown with one decimal.
  fTotalSize->setText(QStringLiteral("Total size: %1 MB").arg(QString::number(bytes / 1048576.0, 'f', 1)));
  // FilesCheck depends on the list, so the checks run again.
  Recheck();
}

void TfrmBackupWizard::DeleteSelectedFiles() {
  const QList<int> rows = SelectedRows(fFiles);
  // Removed from the last selected row back, so each index still names the same candidate: for
  // rows 2 and 5, row 5 goes first, then row 2.
  for (auto row = rows.crbegin(); row != rows.crend(); ++row) fBackup.RemoveCandidate(*row);
  ShowCandidates();
}

// --- buttons ------------------------------------------------------------------------------------------

void TfrmBackupWizard::StampSubDirectory() {
  fSubDir->setText(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmm")));
}

void TfrmBackupWizard::EraseContents() {
  const int writer = fWriterList->currentIndex();
  // The erase needs a selected writer and a Yes; the erase dialog's answer is not used here.
  if (writer < 0 || writer >= int(fWriters.size())) return;
  if (fAsk(QMessageBox::Warning, kEraseQuestion, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) return;
  fErase(this, fWriters[size_t(writer)].Device);
}

// --- the run ------------------------------------------------------------------------------------------

void TfrmBackupWizard::RunBackup() {
  // Applied again, because the widgets may have changed since the summary was collected.
  Apply();
  const QString directory = fDirectory->text().trimmed();
  // The disk directory is stored before the option check, so even a refused run keeps it for next
  // time.
  if (!ToDisc() && !directory.isEmpty()) {
    fSettings.SetText(TTextSetting::BackupDir, QDir::fromNativeSeparators(directory));
    fSettings.Save();
  }
  // The checks passed when OK was pressed; the module's own word counts at the start of the run.
  const QString problem = fBackup.CheckOptions();
  if (!problem.isEmpty()) {
    AddLog(QStringLiteral("Error: ") + problem);
    return;
  }
  // From here the module's progress drives the wizard's bars and log, and the answer of Progress
  // goes back to the module, the same answer that carries Cancel in CollectForSummary.
  fBackup.SetProgressHandler([this](const TBackupProgress& p) {
    return Progress(p.OverallPercent(), p.ItemPercent(), p.Stage, p.Detail, p.LogLine);
  });
  // The summary's list, with the user's deletions, is used only when it was collected and the
  // summary page is on; otherwise the files are collected now, and a false answer ends the run.
  if (!(fCollected && fCheckFiles->isChecked())) {
    AddLog(QStringLiteral("Searching files to backup"));
    if (!fBackup.CollectFiles()) return;
    AddLog(QStringLiteral("%1 files to backup").arg(fBackup.Candidates().size()));
  }
  AddLog(QStringLiteral("Start backup"));
  const bool disc = ToDisc();
  // Ejecting is asked only of device paths.
  const bool eject = disc && fEject->isChecked() && fBackup.Options().DiscTarget.startsWith(QLatin1String("/dev/"));
  bool written = false;
  // Files only on the worker: the module reads no table while it copies or writes a disc.
  RunInWorker([this, disc, eject, &written] {
    // written is read once RunInWorker returns.
    written = disc ? fBackup.WriteToDisc() : fBackup.CopyToDisk();
    // xorriso ejects the disc only after a successful write.
    if (written && eject)
      QProcess::execute(QStringLiteral("xorriso"), {QStringLiteral("-outdev"), fBackup.Options().DiscTarget,
                                                    QStringLiteral("-eject"), QStringLiteral("all")});
  });
  // A cancelled run records nothing; a disc that was not written holds nothing to record.
  if (CancelRequested() || (disc && !written)) return;
  // Records the set only for a run that finished without cancel.
  fBackup.SaveBackup();
}
