#pragma once
// The restore wizard ("Restore wizard"): one backup set, or some of its files, copied back from where
// the set's medium is now, to the places the files came from, into one other folder, or onto another
// volume with the same folders; the pictures or the archive database; on request the catalogue then
// points at the restored files. The list of sets also resets a set's marks or deletes a set.
//
// Nothing that exists is replaced unless "Replace existing files" is on and the user agreed to the
// files it would replace. The run works on this thread, the archive session's: the module updates the
// catalogue and may replace the open archive's database between its copies; the window paints and
// takes Cancel between files. Shown without being modal.

#include "backup/dm_backup.h"
#include "backup/ui/backup_widgets.h"
#include "common/ui/frm_wizard.h"
#include "common/vx_files.h"

#include <QMessageBox>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTreeWidget;

class TfrmRestoreWizard : public TfrmWizard {
  Q_OBJECT
 public:
  static inline const QString kDatabaseWarning = QStringLiteral(
      "Your current archive database wil be lost\r\nwhen you choose to restore the database\r\nto the same location!");

  using TAsk = backup_ui::TAsk;
  using TChooseFolder = std::function<QString(QWidget* parent, const QString& current)>;
  using TVolumes = std::function<QList<vx_files::TVolume>()>;

  // Empty volumes: the mounted ones.
  explicit TfrmRestoreWizard(TdmMain& main, QWidget* parent = nullptr, TVolumes volumes = {});
  ~TfrmRestoreWizard() override;

  void SetAsk(TAsk ask) { fAsk = std::move(ask); }
  void SetFolderChooser(TChooseFolder choose) { fChooseFolder = std::move(choose); }

  int SetPage() const { return fSetPage; }
  int OptionsPage() const { return fOptionsPage; }
  int FilePage() const { return fFilePage; }
  TdmBackup& Backup() { return fBackup; }

  // The list of sets, newest first, keeping the chosen one.
  void ReloadSets();
  // The chosen set's id; 0 when none is chosen.
  int SelectedSetId() const;
  bool SelectSet(int setId);
  // The context menu of the list of sets.
  void ResetPhotosOfSelected();
  void DeleteSelectedSet();
  // "Delete file from list".
  void DeleteSelectedFiles();

 private:
  void BuildSetPage();
  void BuildOptionsPage();
  void BuildFilePage();
  bool EnterPage(int from, int to);
  // Where the chosen set's medium may be read: the volumes, and a disc set's image file.
  void PresetSource();
  void Changed(bool filesStale);
  void Apply();
  void BuildFileList();
  void ShowTotals();
  QString FilesCheck() const;
  bool DriveIsDisc() const;
  bool AgreeToReplace();
  void RunRestore();

  TdmBackup fBackup;
  TdmMain& fMain;
  TVolumes fVolumes;
  TAsk fAsk;
  TChooseFolder fChooseFolder;
  std::vector<std::unique_ptr<TBackup>> fSets;
  std::vector<std::unique_ptr<TBackupFile>> fFiles;
  bool fFilesStale = true;
  bool fShowing = false;
  QString fSetDrive;   // where the chosen set was written
  QString fImage;      // the disc image whose files were extracted
  QString fImageRoot;  // where they were extracted to

  int fSetPage = -1, fOptionsPage = -1, fFilePage = -1;
  QTreeWidget* fSetList = nullptr;
  QRadioButton* fOriginal = nullptr;
  QRadioButton* fToDirectory = nullptr;
  QRadioButton* fToDrive = nullptr;
  QLineEdit* fDirectory = nullptr;
  QComboBox* fDrives = nullptr;
  QCheckBox* fDatabase = nullptr;
  QCheckBox* fPictures = nullptr;
  QCheckBox* fUpdate = nullptr;
  QCheckBox* fReplace = nullptr;
  QComboBox* fSources = nullptr;
  QLabel* fSourceVolume = nullptr;
  QTreeWidget* fFileList = nullptr;
  QLabel* fFileCount = nullptr;
  QLabel* fTotalSize = nullptr;
};
