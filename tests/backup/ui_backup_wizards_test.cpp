// The backup, restore, backup-reset and repair wizards on the offscreen platform, over archives whose
// photos came in through the import: a backup walked from the first page to a recorded set in a
// folder, that set restored into another folder, marks reset, thumbnails repaired, and failing checks
// that keep OK off with their message. Each page's picture is kept in the build folder's
// test-artefacts/backup-wizard.

#include "backup_support.h"

#include "backup/ui/frm_backup_reset_wizard.h"
#include "backup/ui/frm_backup_wizard.h"
#include "backup/ui/frm_repair_wizard.h"
#include "backup/ui/frm_restore_wizard.h"
#include "store/application_settings.h"
#include "store/secret_store.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QThread>
#include <QToolButton>
#include <QTreeWidget>

namespace {

bool WaitFor(const std::function<bool()>& done, int ms = 120000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(2);
  }
  return true;
}

// OK pressed; answers when the run has returned.
bool RunToTheEnd(TfrmWizard& wizard) {
  if (!wizard.OkButton()->isEnabled()) return false;
  wizard.OkButton()->click();
  return WaitFor([&] { return wizard.Model().State() == TWizardModel::TState::Finished; });
}

void Shot(QWidget& window, const QString& name) {
  QCoreApplication::processEvents();
  QDir().mkpath(QStringLiteral(QUILLORA_ARTEFACTS));
  EXPECT_TRUE(window.grab().save(QStringLiteral(QUILLORA_ARTEFACTS "/") + name + ".png"));
}

QStringList Messages(const TfrmWizard& wizard) {
  QStringList messages;
  for (const QString& line : wizard.WizardLog().Lines()) messages << line.section(QStringLiteral(" - "), 1);
  return messages;
}

template <class T>
T* Child(const QWidget& window, const QString& name) {
  T* child = window.findChild<T*>(name);
  EXPECT_TRUE(child) << name.toStdString();
  return child;
}

// The message a check shows beside its control; empty when it passes or does not show.
QString Shown(const TfrmWizard& wizard, const QString& check) {
  const QLabel* label = wizard.CheckLabel(check);
  return label && label->isVisible() ? label->text() : QString();
}

}  // namespace

class BackupWizardWindowTest : public BackupTest {
 protected:
  void SetUp() override {
    BackupTest::SetUp();
    fSettings = std::make_unique<TApplicationSettings>(fDir.filePath("quill4.asf"), &fSecrets);
    fPhotos = Import({Picture("a.jpg"), Picture("b.jpg"), Picture("c.jpg")});
  }

  // The backup wizard walked with "Check backup files" to its summary, one file taken off the list,
  // run into the backups folder. Answers the set's id.
  int BackupThroughTheWizard(const QString& name) {
    TfrmBackupWizard w(fDm, *fSettings, nullptr, QDateTime(QDate(2024, 7, 1), QTime(9, 30)));
    w.show();
    Shot(w, "backup-0-introduction");
    EXPECT_TRUE(w.Next());
    EXPECT_EQ(w.Model().Current(), w.OptionsPage());
    // Without a name there is no way on, and OK says why.
    EXPECT_FALSE(w.Next());
    EXPECT_FALSE(w.OkButton()->isEnabled());
    EXPECT_EQ(Shown(w, "Name"), "Name is required");
    Child<QLineEdit>(w, "Name")->setText(name);
    EXPECT_EQ(Shown(w, "Name"), "");
    EXPECT_FALSE(Child<QCheckBox>(w, "NewFilesOnly")->isEnabled());  // incremental takes only new files
    Shot(w, "backup-1-common-options");

    EXPECT_TRUE(w.Next());
    EXPECT_EQ(w.Model().Current(), w.MediaPage());
    EXPECT_EQ(Child<QLineEdit>(w, "SubDirName")->text(), "20240701_0930");
    Child<QLineEdit>(w, "BackupDirectory")->setText(fBackups);
    // The size field follows the free space of the directory's volume, which it may not pass.
    EXPECT_GT(Child<QSpinBox>(w, "Limit")->maximum(), 0);
    EXPECT_GT(Child<QSpinBox>(w, "Limit")->value(), 0);
    EXPECT_LE(Child<QSpinBox>(w, "Limit")->value(), Child<QSpinBox>(w, "Limit")->maximum());
    Child<QCheckBox>(w, "CheckFiles")->setChecked(true);
    // With "Check backup files" the files must have been listed before OK.
    EXPECT_FALSE(w.OkButton()->isEnabled());
    Shot(w, "backup-2-media");

    // Incremental: no photo selection page, straight to the summary.
    EXPECT_TRUE(w.Next());
    EXPECT_EQ(w.Model().Current(), w.SummaryPage());
    auto* files = Child<QTreeWidget>(w, "FileList");
    EXPECT_EQ(files->topLevelItemCount(), 3);
    EXPECT_EQ(Child<QLabel>(w, "FileCount")->text(), "File count: 3");
    Shot(w, "backup-3-summary");
    files->topLevelItem(2)->setSelected(true);
    Child<QPushButton>(w, "DeleteFile")->click();
    EXPECT_EQ(files->topLevelItemCount(), 2);
    EXPECT_TRUE(w.OkButton()->isEnabled()) << w.OkButton()->toolTip().toStdString();

    EXPECT_TRUE(RunToTheEnd(w));
    Shot(w, "backup-4-finished");
    EXPECT_EQ(w.CancelButton()->text(), "&Close");
    const QStringList log = Messages(w);
    EXPECT_TRUE(log.contains("Start backup")) << log.join('\n').toStdString();
    EXPECT_TRUE(log.contains("Backup finished")) << log.join('\n').toStdString();
    EXPECT_EQ(w.OverallBar()->value(), 100);

    // The log is saved as a text file.
    const QString saved = fDir.filePath("backup-log");
    w.SetLogFileChooser([&](const QString& filter) {
      EXPECT_EQ(filter, "Log file (*.txt)");
      return saved;
    });
    w.SaveLogButton()->click();
    QFile text(saved + ".txt");
    EXPECT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_TRUE(text.readAll().contains("Backup finished"));
    return w.Backup().Totals().SetId;
  }

  TMemorySecretStore fSecrets;
  std::unique_ptr<TApplicationSettings> fSettings;
  std::vector<int> fPhotos;
};

TEST_F(BackupWizardWindowTest, ABackupWalkedToItsEndIsRecordedAndRestoresIntoAnotherFolder) {
  const int set = BackupThroughTheWizard("Weekly");
  ASSERT_GT(set, 0);

  // The set and its two files, the marks of its photos, the third photo left for the next backup.
  const auto sets = fBackup->ListBackups();
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0]->Name(), "Weekly");
  EXPECT_EQ(sets[0]->FileCount(), 2);
  EXPECT_EQ(sets[0]->BackupMedium(), int(TBackup::mdDisk));
  EXPECT_EQ(Mark(fPhotos[0]), set);
  EXPECT_EQ(Mark(fPhotos[1]), set);
  EXPECT_EQ(Mark(fPhotos[2]), 0);
  const QStringList written = FilesBelow(fBackups);
  EXPECT_EQ(written, QStringList({"20240701_0930_1/a.jpg", "20240701_0930_1/b.jpg"}));
  EXPECT_TRUE(SameBytes(QDir(fBackups).filePath(written[0]), PhotoFile(fPhotos[0])));
  // OK kept the backup directory for the next time.
  EXPECT_EQ(fSettings->Text(TTextSetting::BackupDir), fBackups);

  // A second set of the same name is refused with its message, and OK stays off.
  {
    TfrmBackupWizard again(fDm, *fSettings);
    again.show();
    Child<QLineEdit>(again, "Name")->setText("Weekly");
    again.ShowPage(again.OptionsPage());
    EXPECT_EQ(Shown(again, "Name"), "Backup already exists");
    EXPECT_FALSE(again.OkButton()->isEnabled());
    Child<QLineEdit>(again, "Name")->setText("a/b");
    EXPECT_EQ(Shown(again, "Name"), "Backup-name contains invalid characters");
    Shot(again, "backup-5-name-refused");
  }

  // The restore wizard puts the set's files into another folder.
  const QString restored = fDir.filePath("restored");
  TfrmRestoreWizard r(fDm);
  r.show();
  EXPECT_TRUE(r.Next());
  EXPECT_EQ(r.Model().Current(), r.SetPage());
  auto* list = Child<QTreeWidget>(r, "SetList");
  ASSERT_EQ(list->topLevelItemCount(), 1);
  EXPECT_EQ(list->topLevelItem(0)->text(0), "Weekly");
  EXPECT_EQ(list->topLevelItem(0)->text(2), "");  // never restored: no date
  EXPECT_FALSE(r.Next());
  EXPECT_EQ(Shown(r, "Set"), "Please select 1 backup");
  Shot(r, "restore-1-sets");
  ASSERT_TRUE(r.SelectSet(set));
  EXPECT_TRUE(r.Next());
  EXPECT_EQ(r.Model().Current(), r.OptionsPage());
  Child<QRadioButton>(r, "AnotherDirectory")->setChecked(true);
  EXPECT_FALSE(r.Next());
  EXPECT_EQ(Shown(r, "Directory"), "Directory is mandatory");
  Child<QLineEdit>(r, "RestoreDirectory")->setText(restored);
  Shot(r, "restore-2-options");
  EXPECT_TRUE(r.Next());
  EXPECT_EQ(r.Model().Current(), r.FilePage());
  EXPECT_EQ(Child<QTreeWidget>(r, "FileList")->topLevelItemCount(), 2);
  EXPECT_EQ(Child<QLabel>(r, "FileCount")->text(), "File count: 2");
  Shot(r, "restore-3-files");
  EXPECT_TRUE(RunToTheEnd(r));
  Shot(r, "restore-4-finished");
  EXPECT_TRUE(Messages(r).contains("Ready")) << Messages(r).join('\n').toStdString();
  EXPECT_EQ(FilesBelow(restored), QStringList({"a.jpg", "b.jpg"}));
  EXPECT_TRUE(SameBytes(QDir(restored).filePath("a.jpg"), PhotoFile(fPhotos[0])));
  EXPECT_TRUE(SameBytes(QDir(restored).filePath("b.jpg"), PhotoFile(fPhotos[1])));
  EXPECT_EQ(TPersObj::CreateLoaded<TBackup>(set)->RestoreCount(), 1);
}

// What is there is replaced only on the user's word; without "Replace existing files" it stays.
TEST_F(BackupWizardWindowTest, ARestoreOverExistingFilesAsksFirst) {
  const int set = BackupThroughTheWizard("Daily");
  const QString restored = fDir.filePath("restored");
  QDir().mkpath(restored);
  WriteFile(QDir(restored).filePath("a.jpg"), "mine");

  for (const bool agree : {false, true}) {
    TfrmRestoreWizard r(fDm);
    QStringList asked;
    r.SetAsk([&](QMessageBox::Icon, const QString& text, QMessageBox::StandardButtons) {
      asked << text;
      return agree ? QMessageBox::Yes : QMessageBox::No;
    });
    r.show();
    r.Next();
    ASSERT_TRUE(r.SelectSet(set));
    r.Next();
    Child<QRadioButton>(r, "AnotherDirectory")->setChecked(true);
    Child<QLineEdit>(r, "RestoreDirectory")->setText(restored);
    Child<QCheckBox>(r, "ReplaceExisting")->setChecked(true);
    r.Next();
    EXPECT_TRUE(RunToTheEnd(r));
    ASSERT_EQ(asked.size(), 1) << agree;
    EXPECT_TRUE(asked[0].startsWith("1 files of this backup exist")) << asked[0].toStdString();
    QFile mine(QDir(restored).filePath("a.jpg"));
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll() == "mine", !agree);
  }
}

TEST_F(BackupWizardWindowTest, TheResetWizardMarksEveryPhoto) {
  const int set = BackupThroughTheWizard("Monthly");
  ASSERT_GT(set, 0);
  {
    TfrmBackupResetWizard w(fDm);
    w.show();
    EXPECT_TRUE(w.Next());
    EXPECT_TRUE(Child<QCheckBox>(w, "AllFiles")->isChecked());
    EXPECT_FALSE(Child<QWidget>(w, "Period")->isVisible());
    Child<QRadioButton>(w, "ResetDummy")->setChecked(true);
    Shot(w, "reset-1-options");
    EXPECT_TRUE(RunToTheEnd(w));
    Shot(w, "reset-2-finished");
    EXPECT_EQ(Messages(w).mid(0, 3), QStringList({"Initialize reset", "Resetting", "1 photos changed"}));
    EXPECT_FALSE(w.ItemBar()->isVisible());
  }
  // Only the new photo became a "dummy backup"; the registered ones keep their set.
  EXPECT_EQ(Mark(fPhotos[0]), set);
  EXPECT_EQ(Mark(fPhotos[2]), -1);
  {
    TfrmBackupResetWizard w(fDm);
    w.show();
    w.Next();
    EXPECT_TRUE(RunToTheEnd(w));
    EXPECT_EQ(w.Changed(), 3);
  }
  for (int photo : fPhotos) EXPECT_EQ(Mark(photo), 0);
}

TEST_F(BackupWizardWindowTest, TheRepairWizardChecksItsOptionsAndRepairsThumbnails) {
  Exec("update foto set afbeelding = null");
  TfrmRepairWizard w(fDm);
  w.show();
  EXPECT_TRUE(w.Next());
  EXPECT_EQ(w.Model().Current(), w.OptionsPage());
  auto* thumbnails = Child<QCheckBox>(w, "RepairThumbnails");
  auto* status = Child<QToolButton>(w, "CurrentStatus");
  EXPECT_EQ(status->text(), "[click to refresh]");
  status->click();
  EXPECT_EQ(status->text(), "3 missing thumbnails");

  // Neither repair: OK stays off and says why.
  thumbnails->setChecked(false);
  EXPECT_FALSE(Child<QWidget>(w, "ThumbnailGroup")->isEnabled());
  EXPECT_FALSE(w.OkButton()->isEnabled());
  EXPECT_EQ(Shown(w, "Options"), "Select at least 1 of the 2 options");
  Shot(w, "repair-1-no-option");
  thumbnails->setChecked(true);
  EXPECT_EQ(Shown(w, "Options"), "");
  auto* maximum = Child<QSpinBox>(w, "MaxImages");
  EXPECT_EQ(maximum->minimum(), 1);
  EXPECT_EQ(maximum->maximum(), 100000);
  maximum->setValue(2);
  Child<QCheckBox>(w, "RepairSystem")->setChecked(true);
  Shot(w, "repair-2-options");

  EXPECT_TRUE(RunToTheEnd(w));
  Shot(w, "repair-3-finished");
  const QStringList log = Messages(w);
  for (const char* line :
       {"Start thumbnail repair", "3 Missing thumbnails", "End thumbnail repair", "2 Thumbnails repaired",
        "Still 1 thumbnails missing", "Start system repair", "End system repair", "Finished"})
    EXPECT_TRUE(log.contains(line)) << line << "\n" << log.join('\n').toStdString();
  EXPECT_TRUE(log.filter(QRegularExpression("^Repairing: .* \\(1\\)$")).size() >= 1) << log.join('\n').toStdString();
  EXPECT_EQ(Count("select count(*) from foto where afbeelding is null"), 1);
}
