#pragma once
// The backup wizard ("Backup wizard"): names a backup set, chooses its photos (incremental, a period
// or a series category), its medium (numbered folders below a backup directory, or a CD/DVD) and its
// size limit, lists the files on request, and runs the backup module.
//
// The run: the files are collected and the set is recorded on this thread, the archive session's;
// the copying or the disc writing, which only reads and writes files, runs on a worker thread so that
// the window stays responsive, and Cancel there aborts a disc being written. A cancelled run records
// nothing. Shown without being modal.

#include "backup/dm_backup.h"
#include "backup/ui/backup_widgets.h"
#include "common/dm_burner.h"
#include "common/ui/frm_wizard.h"
#include "store/application_settings.h"

#include <QDateTime>
#include <QMessageBox>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTreeWidget;

class TfrmBackupWizard : public TfrmWizard {
  Q_OBJECT
 public:
  static inline const QString kEraseQuestion =
      QStringLiteral("The contents will be permanently erased. \r\nAre you sure?");

  // A message box: icon, text and buttons; answers the button pressed.
  using TAsk = backup_ui::TAsk;
  // Erases the disc of a writer in the erase window; true when it was erased.
  using TEraser = std::function<bool(QWidget* parent, const QString& device)>;
  // The backup directory chosen in a folder dialog; empty when cancelled.
  using TChooseFolder = std::function<QString(QWidget* parent, const QString& current)>;

  TfrmBackupWizard(TdmMain& main, TApplicationSettings& settings = AppSettings(), QWidget* parent = nullptr,
                   const QDateTime& opened = QDateTime::currentDateTime());
  ~TfrmBackupWizard() override;

  // The machine's writers, the message boxes, the erase window, the folder dialog: replaceable (tests).
  void SetWriters(const std::vector<TBurnWriter>& writers);
  void SetAsk(TAsk ask) { fAsk = std::move(ask); }
  void SetEraser(TEraser eraser) { fErase = std::move(eraser); }
  void SetFolderChooser(TChooseFolder choose) { fChooseFolder = std::move(choose); }

  int OptionsPage() const { return fOptionsPage; }
  int MediaPage() const { return fMediaPage; }
  int SelectionPage() const { return fSelectionPage; }
  int SummaryPage() const { return fSummaryPage; }
  TdmBackup& Backup() { return fBackup; }

  // "Erase contents": asks, then erases the chosen writer's disc.
  void EraseContents();
  // The clock button beside "Sub-dir name".
  void StampSubDirectory();
  // "Delete file from list" on the summary page.
  void DeleteSelectedFiles();

 private:
  void BuildOptionsPage();
  void BuildMediaPage();
  void BuildSelectionPage();
  void BuildSummaryPage();
  // Something the run depends on changed: options, enabling, hidden pages, the checks.
  void Changed();
  void UpdateControls();
  // The controls into the module's options.
  void Apply();
  // The size field follows the free space of the backup directory's volume.
  void FollowFreeSpace();
  bool EnterPage(int from, int to);
  // Collects the candidates for the summary page in a small progress window.
  void CollectForSummary();
  void ShowCandidates();
  QString NameCheck();
  QString FilesCheck() const;
  bool ToDisc() const;
  void RunBackup();

  TdmBackup fBackup;
  TApplicationSettings& fSettings;
  QDateTime fOpened;
  std::vector<TBurnWriter> fWriters;
  TAsk fAsk;
  TEraser fErase;
  TChooseFolder fChooseFolder;
  bool fCollected = false;  // the summary lists the candidates of the current choices
  bool fCategoriesFilled = false;
  bool fApplying = false;

  int fOptionsPage = -1, fMediaPage = -1, fSelectionPage = -1, fSummaryPage = -1;
  // "Common backup options"
  QLineEdit* fName = nullptr;
  QCheckBox* fIncludeDatabase = nullptr;
  QRadioButton* fIncremental = nullptr;
  QRadioButton* fPeriod = nullptr;
  QRadioButton* fCategory = nullptr;
  QCheckBox* fIncludeCopies = nullptr;
  QCheckBox* fNewFilesOnly = nullptr;
  QCheckBox* fRegister = nullptr;
  // "Backup media"
  QRadioButton* fDisc = nullptr;
  QRadioButton* fDisk = nullptr;
  QGroupBox* fDiskGroup = nullptr;
  QLineEdit* fDirectory = nullptr;
  QLineEdit* fSubDir = nullptr;
  QCheckBox* fMaxFilesOn = nullptr;
  QSpinBox* fMaxFiles = nullptr;
  QCheckBox* fCheckFiles = nullptr;
  QCheckBox* fNameInPath = nullptr;
  QCheckBox* fLimitOn = nullptr;
  QSpinBox* fLimit = nullptr;
  QGroupBox* fDiscGroup = nullptr;
  QComboBox* fWriterList = nullptr;
  QLineEdit* fVolume = nullptr;
  QCheckBox* fEject = nullptr;
  QCheckBox* fSimulate = nullptr;
  QCheckBox* fCloseDisc = nullptr;
  QWidget* fEraseButton = nullptr;
  // "Photo selection"
  QWidget* fPeriodGroup = nullptr;
  QDateEdit* fStart = nullptr;
  QDateEdit* fEnd = nullptr;
  QWidget* fCategoryGroup = nullptr;
  QComboBox* fCategories = nullptr;
  // "Summary"
  QTreeWidget* fFiles = nullptr;
  QLabel* fFileCount = nullptr;
  QLabel* fTotalSize = nullptr;
};
