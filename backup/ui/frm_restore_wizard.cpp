/*
 * Builds the restore wizard's three pages (backup set, options and file list) and runs the
 * restore. EnterPage runs on every page change and refreshes what the new page shows: the set page
 * reloads the sets, a forward move onto the options page presets the source from the chosen set,
 * and the file page lists the files. Controls that change which files would be restored call
 * Changed(true), which empties the list and marks it stale; fShowing stops those reactions while
 * the code itself fills a list. Apply copies the controls into the module's restore options, and
 * is called before listing and before the run.
 */
#include "backup/ui/frm_restore_wizard.h"

#include "backup/ui/backup_widgets.h"
#include "common/log.h"
#include "store/dm_main.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace backup_ui;

namespace {

const QString kIntroduction = QStringLiteral(
    "With the restore wizard you copy the files of a backup back from the backup medium: a whole backup or a "
    "selection of its files, to the original location or to another location.\n\n"
    "It restores the pictures, or the archive database, and can make the archive point at the restored files.");

QString WithSeparator(const QString& root) {
  // Roots are compared and stored with a trailing slash, e.g. "/media/x" becomes "/media/x/" and
  // "/media/x/" stays as it is, so two spellings of one volume match.
  return root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
}

}  // namespace

TfrmRestoreWizard::TfrmRestoreWizard(TdmMain& main, QWidget* parent, TVolumes volumes)
    : TfrmWizard(QStringLiteral("RestoreWizard"), parent), fBackup(main), fMain(main), fVolumes(std::move(volumes)) {
  setWindowTitle(QStringLiteral("Restore wizard"));
  // Without injected volumes, the mounted volumes of the machine are offered.
  if (!fVolumes) fVolumes = [] { return vx_files::MountedVolumes(); };
  // The message boxes and the folder dialog go through these members so that they can be replaced.
  fAsk = MessageBoxOn(this);
  fChooseFolder = [](QWidget* parent, const QString& current) {
    return QFileDialog::getExistingDirectory(parent, QStringLiteral("Restore to"), current);
  };
  SetIntroduction(QStringLiteral("Restore wizard"), kIntroduction);
  BuildSetPage();
  BuildOptionsPage();
  BuildFilePage();
  // Forward and backward moves go through the same hook; EnterPage tells them apart by comparing
  // from and to.
  SetNextHook([this](int from, int to) { return EnterPage(from, to); });
  SetPreviousHook([this](int from, int to) { return EnterPage(from, to); });

  AddCheck(QStringLiteral("Directory"), fDirectory, [this] {
    return fToDirectory->isChecked() && fDirectory->text().trimmed().isEmpty()
               ? QStringLiteral("Directory is mandatory")
               : QString();
  });
  // DriveIsDisc is also true when no drive is chosen, so this check fails then as well.
  AddCheck(QStringLiteral("Drive"), fDrives, [this] {
    return fToDrive->isChecked() && DriveIsDisc() ? QStringLiteral("You cannot restore to a CD/DVD drive") : QString();
  });
  // SelectedSetId answers 0 when nothing is selected, so only a positive id counts as a choice.
  AddCheck(QStringLiteral("Set"), fSetList,
           [this] { return SelectedSetId() > 0 ? QString() : QStringLiteral("Please select 1 backup"); });
  AddCheck(QStringLiteral("Files"), fFileList, [this] { return FilesCheck(); });

  SetLogFileFilter(QStringLiteral("Log file (*.txt)"));
  SetRun([this] { RunRestore(); });
  ReloadSets();
  resize(720, 560);
}

TfrmRestoreWizard::~TfrmRestoreWizard() = default;

// --- "Backup selection" --------------------------------------------------------------------------------

void TfrmRestoreWizard::BuildSetPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("BackupSelectionPage"));
  fSetList = NewList(QStringLiteral("SetList"), TBackup::ListCaptions());
  // With single selection, the first selected row that SelectedSetId reads is the only one.
  fSetList->setSelectionMode(QAbstractItemView::SingleSelection);
  fSetList->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* reset = new QAction(QStringLiteral("Reset photo's"), fSetList);
  reset->setObjectName(QStringLiteral("ResetPhotos"));
  connect(reset, &QAction::triggered, this, &TfrmRestoreWizard::ResetPhotosOfSelected);
  auto* remove = new QAction(QStringLiteral("Delete"), fSetList);
  remove->setObjectName(QStringLiteral("DeleteSet"));
  connect(remove, &QAction::triggered, this, &TfrmRestoreWizard::DeleteSelectedSet);
  fSetList->addActions({reset, remove});
  // The delete and reset actions are usable only with a set selected; another set means other
  // files, hence Changed(true). While a reload fills the list, fShowing skips all of this.
  connect(fSetList, &QTreeWidget::itemSelectionChanged, this, [this] {
    if (fShowing) return;
    for (QAction* action : fSetList->actions()) action->setEnabled(SelectedSetId() > 0);
    Changed(true);
  });
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(fSetList, 1);
  fSetPage = AddPage(page, QStringLiteral("Backup selection|Choose the backup to restore from"));
}

void TfrmRestoreWizard::ReloadSets() {
  // The chosen id is read before the list is cleared, so the same set is selected again after the
  // reload. If it is gone, SelectSet fails and Changed(true) still marks the files stale, because
  // the clearing itself ran under fShowing.
  const int chosen = SelectedSetId();
  fShowing = true;
  fSetList->clear();
  fSets = fBackup.ListBackups();
  for (const auto& set : fSets) {
    QTreeWidgetItem* row = AddRow(fSetList, set->ListItemTexts());
    // The set's id lives in column 0 under Qt::UserRole; SelectedSetId and SelectSet both read it
    // there.
    row->setData(0, Qt::UserRole, set->Id());
  }
  fShowing = false;
  if (!SelectSet(chosen)) Changed(true);
}

int TfrmRestoreWizard::SelectedSetId() const {
  const QList<int> rows = SelectedRows(fSetList);
  return rows.isEmpty() ? 0 : fSetList->topLevelItem(rows.first())->data(0, Qt::UserRole).toInt();
}

bool TfrmRestoreWizard::SelectSet(int setId) {
  for (int row = 0; row < fSetList->topLevelItemCount(); ++row)
    if (fSetList->topLevelItem(row)->data(0, Qt::UserRole).toInt() == setId) {
      fSetList->setCurrentItem(fSetList->topLevelItem(row));
      // This runs after fShowing is false again, so the selection signal updates the actions and
      // marks the files stale.
      fSetList->topLevelItem(row)->setSelected(true);
      return true;
    }
  return false;
}

void TfrmRestoreWizard::ResetPhotosOfSelected() {
  // The context action resets the photos of the set without asking; only deleting asks first.
  if (const int id = SelectedSetId(); id > 0) fBackup.ResetPhotos(id);
}

void TfrmRestoreWizard::DeleteSelectedSet() {
  const int id = SelectedSetId();
  if (id <= 0) return;
  const QString name = fSetList->selectedItems().value(0)->text(0);
  // The set's record is what a restore reads: it goes only on the user's word.
  if (fAsk(QMessageBox::Warning,
           QStringLiteral("Delete the backup \"%1\"?\nIts photos count as new files again; the files on the backup "
                          "medium stay.")
               .arg(name),
           QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  // The photos are reset before the record goes, which lets them count as new files again; the
  // reload then shows the list without that set.
  fBackup.ResetPhotos(id);
  fBackup.DeleteBackup(id);
  ReloadSets();
}

// --- "Options" ----------------------------------------------------------------------------------------

void TfrmRestoreWizard::BuildOptionsPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("RestoreOptionsPage"));
  auto* target = NewGroup(QStringLiteral("RestoreTo"), QStringLiteral("Restore to: "));
  fOriginal = NewRadio(QStringLiteral("Original"), QStringLiteral("Original location"));
  fToDirectory = NewRadio(QStringLiteral("AnotherDirectory"), QStringLiteral("Another directory"));
  fToDrive = NewRadio(QStringLiteral("AnotherDrive"), QStringLiteral("Another drive"));
  // Restoring to the original location is the default, so the directory and drive checks pass from
  // the start.
  fOriginal->setChecked(true);
  fDirectory = new QLineEdit;
  fDirectory->setObjectName(QStringLiteral("RestoreDirectory"));
  auto* browse = new QToolButton;
  browse->setObjectName(QStringLiteral("ChooseDirectory"));
  browse->setText(QStringLiteral("..."));
  connect(browse, &QToolButton::clicked, this, [this] {
    const QString folder = fChooseFolder(this, fDirectory->text());
    // A cancelled dialog leaves the directory and the radio buttons as they were; a chosen folder
    // also selects "Another directory".
    if (folder.isEmpty()) return;
    fDirectory->setText(QDir::toNativeSeparators(folder));
    fToDirectory->setChecked(true);
  });
  fDrives = new QComboBox;
  fDrives->setObjectName(QStringLiteral("RestoreDrive"));
  fDrives->setMinimumContentsLength(24);
  for (const vx_files::TVolume& volume : fVolumes()) {
    const QString root = WithSeparator(volume.root);
    fDrives->addItem(volume.label.isEmpty()
                         ? QDir::toNativeSeparators(root)
                         : QStringLiteral("%1 [%2]").arg(QDir::toNativeSeparators(root), volume.label),
                     root);
    // Qt::UserRole + 1 marks a disc volume, which DriveIsDisc reads.
    fDrives->setItemData(fDrives->count() - 1, IsDiscVolume(volume), Qt::UserRole + 1);
  }
  auto* targets = new QGridLayout(target);
  targets->addWidget(fOriginal, 0, 0);
  targets->addWidget(fToDirectory, 1, 0);
  targets->addLayout(Row({fDirectory, browse}, false), 1, 1);
  targets->addWidget(fToDrive, 2, 0);
  targets->addWidget(fDrives, 2, 1);
  targets->setColumnStretch(1, 1);

  fDatabase = NewCheckBox(QStringLiteral("RestoreDatabase"), QStringLiteral("Restore database"));
  fPictures = NewCheckBox(QStringLiteral("RestorePictures"), QStringLiteral("Restore pictures"), true);
  fUpdate = NewCheckBox(QStringLiteral("UpdateDatabase"), QStringLiteral("Update database"));
  fReplace = NewCheckBox(QStringLiteral("ReplaceExisting"), QStringLiteral("Replace existing files"));

  fSources = new QComboBox;
  fSources->setObjectName(QStringLiteral("RestoreFrom"));
  fSources->setMinimumContentsLength(24);
  fSourceVolume = new QLabel;
  fSourceVolume->setObjectName(QStringLiteral("SourceVolume"));
  fSourceVolume->setTextFormat(Qt::PlainText);
  auto* source = new QHBoxLayout;
  source->addWidget(new QLabel(QStringLiteral("Restore from: ")));
  source->addWidget(fSources, 1);
  source->addWidget(new QLabel(QStringLiteral("Drive")));
  source->addWidget(fSourceVolume);

  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(target);
  for (QCheckBox* box : {fDatabase, fPictures, fUpdate, fReplace}) layout->addWidget(box);
  layout->addLayout(source);
  layout->addStretch();
  fOptionsPage = AddPage(page, QStringLiteral("Options|Where the files go, and which of them"));

  connect(fDatabase, &QCheckBox::toggled, this, [this](bool on) {
    if (fShowing) return;
    if (on) {
      fAsk(QMessageBox::Warning, kDatabaseWarning, QMessageBox::Ok);
      // The database comes alone: the pictures' paths would point into an archive about to be replaced.
      const QSignalBlocker pictures(fPictures), update(fUpdate);
      fPictures->setChecked(false);
      fUpdate->setChecked(false);
    }
    fPictures->setEnabled(!on);
    fUpdate->setEnabled(!on);
    Changed(true);
  });
  for (QAbstractButton* box :
       std::initializer_list<QAbstractButton*>{fPictures, fReplace, fOriginal, fToDirectory, fToDrive})
    connect(box, &QAbstractButton::toggled, this, [this] { Changed(true); });
  // The update option, the directory and the drive do not change which files are listed, so they
  // only re-run the checks.
  connect(fUpdate, &QCheckBox::toggled, this, [this] { Changed(false); });
  connect(fDirectory, &QLineEdit::textChanged, this, [this] { Changed(false); });
  connect(fDrives, &QComboBox::currentIndexChanged, this, [this] { Changed(false); });
  connect(fSources, &QComboBox::currentIndexChanged, this, [this] {
    // While PresetSource refills the sources, fShowing holds this back; PresetSource calls Changed
    // itself once it is done.
    if (!fShowing) Changed(true);
  });
}

void TfrmRestoreWizard::PresetSource() {
  const int id = SelectedSetId();
  const TBackup* set = nullptr;
  for (const auto& s : fSets)
    if (s->Id() == id) set = s.get();
  if (!set) return;
  fShowing = true;
  fSources->clear();
  const QString drive = set->BackupDrive();
  // The set's own drive is remembered so that Apply can tell a source equal to it from another
  // location.
  fSetDrive = drive;
  const QList<vx_files::TVolume> volumes = fVolumes();
  int preset = -1;
  // A disc set written into an image file is read from that file while it is there.
  if (set->BackupMedium() == TBackup::mdDisc && QFileInfo(drive).isFile()) {
    fSources->addItem(QDir::toNativeSeparators(drive), drive);
    preset = 0;
  }
  for (const vx_files::TVolume& volume : volumes) {
    const QString root = WithSeparator(volume.root);
    fSources->addItem(QDir::toNativeSeparators(root), root);
    // A volume is preset when its root is the set's drive, or when its device equals the drive;
    // the first match wins.
    if (preset < 0 &&
        (vx_files::SamePath(root, WithSeparator(drive)) || (!drive.isEmpty() && volume.device == drive.toUtf8())))
      preset = fSources->count() - 1;
  }
  // The volume the set was written to, when it is there but not among the volumes offered.
  if (preset < 0 && !drive.isEmpty() && QFileInfo(drive).isDir()) {
    fSources->addItem(QDir::toNativeSeparators(drive), WithSeparator(drive));
    preset = fSources->count() - 1;
  }
  // Without a match the first entry is chosen, and with an empty list the choice is -1.
  fSources->setCurrentIndex(preset >= 0 ? preset : (fSources->count() > 0 ? 0 : -1));
  // For a disc set, the volume name of the disc is shown in brackets beside the source.
  fSourceVolume->setText(set->BackupMedium() == TBackup::mdDisc ? QStringLiteral("[%1]").arg(set->Volume())
                                                                : QString());
  fShowing = false;
  Changed(true);
}

bool TfrmRestoreWizard::DriveIsDisc() const {
  // An index below zero means no drive is chosen, which counts as a disc so the drive check fails.
  return fDrives->currentIndex() < 0 || fDrives->currentData(Qt::UserRole + 1).toBool();
}

// --- "File selection" ---------------------------------------------------------------------------------

void TfrmRestoreWizard::BuildFilePage() {
  const TFilePage page = NewFilePage(QStringLiteral("FileSelectionPage"), TBackupFile::ListCaptions());
  fFileList = page.List;
  fFileCount = page.Count;
  fTotalSize = page.Size;
  connect(page.Delete, &QPushButton::clicked, this, &TfrmRestoreWizard::DeleteSelectedFiles);
  fFilePage = AddPage(page.Page, QStringLiteral("File selection|The files to restore"));
}

void TfrmRestoreWizard::BuildFileList() {
  // Apply runs first so that the module lists the files under the current options.
  Apply();
  const QString source = fSources->currentData().toString();
  // An image file is read only when it differs from the last one read; fImage keeps that path so
  // that moving between pages does not read it again.
  if (QFileInfo(source).isFile() && source != fImage) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool read = fBackup.UseDiscImage(source);
    QApplication::restoreOverrideCursor();
    if (read) {
      fImage = source;
      // The source root the module takes from the image is kept, because the Apply below and later
      // calls would otherwise overwrite it.
      fImageRoot = fBackup.RestoreOptions().SourceRoot;
    } else {
      fAsk(QMessageBox::Critical, fBackup.Failures().value(0), QMessageBox::Ok);
    }
    // The second Apply passes the image's root on as SourceRoot, or clears the image case when the
    // read failed.
    Apply();
  }
  fFiles = fBackup.RestoreFileList(SelectedSetId());
  const QIcon there = style()->standardIcon(QStyle::SP_DialogApplyButton);
  const QIcon missing = style()->standardIcon(QStyle::SP_MessageBoxWarning);
  fFileList->clear();
  for (const auto& file : fFiles) {
    QTreeWidgetItem* row = AddRow(fFileList, file->ListItemTexts());
    // Each row shows whether its file is found on the backup medium, with the full path or "Not
    // found: " and the path in its tooltip.
    const bool found = QFileInfo::exists(file->BackupFile());
    row->setIcon(0, found ? there : missing);
    row->setToolTip(0, found ? QDir::toNativeSeparators(file->BackupFile())
                             : QStringLiteral("Not found: ") + QDir::toNativeSeparators(file->BackupFile()));
  }
  // The list now matches the choices, so FilesCheck can report an empty list.
  fFilesStale = false;
  ShowTotals();
}

void TfrmRestoreWizard::DeleteSelectedFiles() {
  const QList<int> rows = SelectedRows(fFileList);
  // The rows are walked from the last entry back, so with ascending rows, e.g. 1 and 3, row 3 goes
  // before row 1 and row 1 has not yet moved. fFiles and the tree stay aligned index for index.
  for (auto row = rows.crbegin(); row != rows.crend(); ++row) {
    fFiles.erase(fFiles.begin() + *row);
    delete fFileList->takeTopLevelItem(*row);
  }
  ShowTotals();
}

void TfrmRestoreWizard::ShowTotals() {
  qint64 bytes = 0;
  for (const auto& file : fFiles) bytes += file->DataSize();
  fFileCount->setText(QStringLiteral("File count: %1").arg(fFiles.size()));
  // Half a kilobyte rounds up: 1536 bytes show as 2 and 1535 bytes as 1.
  fTotalSize->setText(QStringLiteral("Total size (Kb): %1").arg(GroupedNumber((bytes + 512) / 1024)));
  Recheck();
}

QString TfrmRestoreWizard::FilesCheck() const {
  const bool nothingChosen = !fPictures->isChecked() && !fDatabase->isChecked();
  // A stale list does not fail the check, because it is rebuilt on entering the file page or at
  // the run; only an empty list that has been built does.
  return nothingChosen || (!fFilesStale && fFiles.empty()) ? QStringLiteral("No files left to restore") : QString();
}

// --- state ----------------------------------------------------------------------------------------------

void TfrmRestoreWizard::Changed(bool filesStale) {
  if (fShowing) return;
  if (filesStale) {
    fFilesStale = true;
    fFiles.clear();
    fFileList->clear();
  }
  Recheck();
}

void TfrmRestoreWizard::Apply() {
  TRestoreOptions& r = fBackup.RestoreOptions();
  // "Another directory" comes before "Another drive", and original is the rest.
  r.RestoreMode = fToDirectory->isChecked() ? rmDirectory : fToDrive->isChecked() ? rmDrive : rmOriginal;
  const QString directory = QDir::fromNativeSeparators(fDirectory->text().trimmed());
  // An empty directory stays empty, and any other is made absolute.
  r.RestoreDirectory = directory.isEmpty() ? QString() : QDir(directory).absolutePath();
  r.RestoreDrive = fDrives->currentData().toString();
  r.RestoreDatabase = fDatabase->isChecked();
  // A database restore leaves out the pictures and the update, whatever their boxes show, just as
  // the options page disables them.
  r.RestorePictures = fPictures->isChecked() && !r.RestoreDatabase;
  r.UpdateDatabase = fUpdate->isChecked() && !r.RestoreDatabase;
  r.ReplaceExisting = fReplace->isChecked();
  const QString source = fSources->currentData().toString();
  // The medium where it was written is read as the catalogue names its files.
  if (!fImage.isEmpty() && source == fImage)
    r.SourceRoot = fImageRoot;
  else if (source.isEmpty() || vx_files::SamePath(WithSeparator(source), WithSeparator(fSetDrive)))
    r.SourceRoot.clear();
  else
    r.SourceRoot = source;
}

bool TfrmRestoreWizard::EnterPage(int from, int to) {
  // Only forward moves are checked, and these mirror the set, directory and drive checks; moving
  // back is always allowed.
  if (to > from && from == fSetPage && SelectedSetId() <= 0) return false;
  if (to > from && from == fOptionsPage) {
    if (fToDirectory->isChecked() && fDirectory->text().trimmed().isEmpty()) return false;
    if (fToDrive->isChecked() && DriveIsDisc()) return false;
  }
  try {
    if (to == fSetPage) ReloadSets();
    // Only a forward move presets the source, so coming back from the file page keeps the source
    // the user chose.
    if (to == fOptionsPage && from < to) PresetSource();
    if (to == fFilePage) BuildFileList();
  } catch (const std::exception& e) {
    Log(QStringLiteral("TfrmRestoreWizard.EnterPage"), QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
    fAsk(QMessageBox::Critical, QString::fromUtf8(e.what()), QMessageBox::Ok);
    return false;
  }
  return true;
}

// --- the run ----------------------------------------------------------------------------------------------

bool TfrmRestoreWizard::AgreeToReplace() {
  if (!fBackup.RestoreOptions().ReplaceExisting) return true;  // the module leaves what exists alone
  int existing = 0;
  bool openArchive = false;
  // A file counts when its target is known and already exists; a database file whose target is the
  // open archive's database sets the extra warning.
  for (const auto& file : fFiles) {
    const QString target = fBackup.RestoreTarget(*file);
    if (target.isEmpty() || !QFileInfo::exists(target)) continue;
    ++existing;
    if (file->IsDatabase() && vx_files::SamePath(target, fMain.DatabasePath())) openArchive = true;
  }
  if (existing == 0) return true;
  QString text = QStringLiteral(
                     "%1 files of this backup exist at their targets and would be replaced by the "
                     "backed-up ones.")
                     .arg(existing);
  if (openArchive)
    text += QStringLiteral(
        "\n\nThe database of the open archive is among them: it is replaced, and the archive "
        "opens again with the restored database.");
  text += QStringLiteral("\n\nReplace them?");
  return fAsk(QMessageBox::Warning, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void TfrmRestoreWizard::RunRestore() {
  // The set id is read before the list is rebuilt, and that id is the set that is restored.
  const int setId = SelectedSetId();
  // A stale list, e.g. after the options changed, is rebuilt so that the run restores what the
  // current choices give.
  if (fFilesStale) BuildFileList();
  Apply();
  if (fFiles.empty()) {
    AddLog(QStringLiteral("No files left to restore"));
    return;
  }
  if (!AgreeToReplace()) {
    AddLog(QStringLiteral("Nothing restored: the existing files were kept"));
    return;
  }
  // Each module progress report is forwarded to both bars and the log, and the answer of Progress
  // goes back to the module.
  fBackup.SetProgressHandler([this](const TBackupProgress& p) {
    return Progress(p.OverallPercent(), p.ItemPercent(), p.Stage, p.Detail, p.LogLine);
  });
  const TBackupTotals totals = fBackup.RestoreFiles(setId, std::move(fFiles));
  // The list was moved into the module; clearing it leaves a defined empty state, and the stale
  // flag makes the next visit to the file page list again.
  fFiles.clear();
  fFilesStale = true;
  Progress(100, 100, QStringLiteral("Ready"), {},
           QStringLiteral("%1 files restored, %2 not restored, %3 the same already")
               .arg(totals.Files)
               .arg(totals.Failed)
               .arg(totals.Skipped));
}
