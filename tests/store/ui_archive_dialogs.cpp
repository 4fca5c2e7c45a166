// The new archive wizard and the open archive dialog over real archive files.

#include "archive_fixture.h"

#include "store/archive_list.h"
#include "store/archive_registration.h"
#include "store/ui/error_mark.h"
#include "store/ui/frm_new_archive_wizard.h"
#include "store/ui/frm_open_archive.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

// Uses fDir and NewArchive from ArchiveTest, and keeps a registry, a session wired to it, and the
// wizard's collected message boxes.
class ArchiveDialogsTest : public ArchiveTest {
 protected:
  void SetUp() override {
    ArchiveTest::SetUp();
    // This empty archive is handed to every wizard as its template path.
    fTemplate = NewArchive(QStringLiteral("new.adb"));
    // The session opens whatever the registry holds as current, as the main program does.
    fDm.Callbacks().CurrentArchive = [this]() -> std::optional<TArchiveLocation> {
      const TArchiveObj* current = fArchives.Current();
      if (!current) return std::nullopt;
      return TArchiveLocation{current->Path, current->Server};
    };
    // Session messages are gathered in fMessages instead of being shown.
    fDm.Callbacks().ShowMessage = [this](const QString& text) { fMessages << text; };
  }
  void TearDown() override { fDm.Disconnect(); }

  // Each wizard reports its message boxes into fBoxes instead of showing them, and starts on the
  // new-archive or existing-archive path as chosen.
  std::unique_ptr<TfrmNewArchiveWizard> Wizard(bool existing) {
    auto wizard = std::make_unique<TfrmNewArchiveWizard>(nullptr, fDm, fArchives, fTemplate);
    wizard->SetMessage([this](const QString& text) { fBoxes << text; });
    wizard->ChooseExisting(existing);
    return wizard;
  }

  QString fTemplate;
  TArchiveList fArchives;
  TdmMain fDm;
  QStringList fBoxes;
};

// The folder "deep/data" does not exist yet. Run creates the archive at NewArchivePath(folder,
// name), registers it as current on localhost, and opens it in the session; the Cancel button then
// reads Close.
TEST_F(ArchiveDialogsTest, WizardCreatesRegistersAndOpensAnEmptyArchive) {
  auto wizard = Wizard(false);
  EXPECT_EQ(wizard->windowTitle(), QStringLiteral("New archive wizard"));
  wizard->restart();
  EXPECT_EQ(wizard->nextId(), int(TfrmNewArchiveWizard::PageName));
  EXPECT_FALSE(wizard->NameComplete());  // no name yet
  const QString folder = fDir.filePath(QStringLiteral("deep/data"));
  wizard->NameEdit()->setText(QStringLiteral("Family"));
  wizard->FolderEdit()->setText(folder);
  EXPECT_TRUE(wizard->NameComplete());
  // On failure the collected message boxes are printed.
  ASSERT_TRUE(wizard->Run()) << fBoxes.join('\n').toStdString();

  const QString path = quill::store::NewArchivePath(folder, QStringLiteral("Family"));
  EXPECT_TRUE(QFileInfo(path).isWritable());
  ASSERT_NE(fArchives.Current(), nullptr);
  EXPECT_EQ(fArchives.Current()->Path, path);
  EXPECT_EQ(fArchives.Current()->Name, QStringLiteral("Family"));
  EXPECT_EQ(fArchives.Current()->Server, QStringLiteral("localhost"));
  EXPECT_EQ(fDm.State(), TdmMain::Open);
  EXPECT_EQ(fDm.DatabasePath(), path);
  EXPECT_EQ(wizard->Status()->text(), QStringLiteral("New archive created"));
  EXPECT_EQ(wizard->button(QWizard::CancelButton)->text(), QStringLiteral("Close"));
  // Close answers OK.
  wizard->reject();
  EXPECT_EQ(wizard->result(), int(QDialog::Accepted));
}

TEST_F(ArchiveDialogsTest, NamePageSaysWhyANameCannotBeUsed) {
  const QString folder = fDir.path();
  fArchives.Add(QStringLiteral("localhost"), QStringLiteral("Known"),
                quill::store::NewArchivePath(folder, QStringLiteral("Known")));
  // An empty name or folder blocks without any message. A name already registered at that path and
  // a name containing a path separator each block with their own text.
  const struct {
    const char* name;
    QString folder;
    bool complete;
    QString mark;
  } cases[] = {
      {"", folder, false, ""},
      {"Fresh", "", false, ""},
      {"Fresh", folder, true, ""},
      {"Known", folder, false,
       QStringLiteral("Archive: %1 does already exist!\nPlease choose another name or directory.")
           .arg(quill::store::NewArchivePath(folder, QStringLiteral("Known")))},
      {"../escape", folder, false, "Archive name may not contain \"/\" or \"\\\""},
  };
  auto wizard = Wizard(false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    wizard->NameEdit()->setText(QString::fromUtf8(c.name));
    wizard->FolderEdit()->setText(c.folder);
    EXPECT_EQ(wizard->NameComplete(), c.complete);
    EXPECT_EQ(wizard->NameMark()->Error(), c.mark);
  }
}

// An unregistered file already at the target path makes creation fail with exactly one message
// box. Nothing is registered, the wizard is not marked as succeeded, and Cancel keeps its caption.
TEST_F(ArchiveDialogsTest, CreationOverAnUnregisteredFileFailsAndTheWizardStays) {
  const QString folder = fDir.path();
  const QString occupied = quill::store::NewArchivePath(folder, QStringLiteral("occupied"));
  {
    QFile file(occupied);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("someone's file");
  }
  auto wizard = Wizard(false);
  wizard->NameEdit()->setText(QStringLiteral("occupied"));
  wizard->FolderEdit()->setText(folder);
  EXPECT_FALSE(wizard->Run());
  ASSERT_EQ(fBoxes.size(), 1);
  EXPECT_TRUE(fBoxes[0].startsWith(QStringLiteral("Creation of Archive Database failed:\n")));
  EXPECT_EQ(fArchives.Count(), 0);
  EXPECT_FALSE(wizard->Succeeded());
  EXPECT_NE(wizard->button(QWizard::CancelButton)->text(), QStringLiteral("Close"));
  // The other file still holds exactly its own bytes.
  QFile file(occupied);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("someone's file"));
}

// The registered name is the file name without its ".adb" extension.
TEST_F(ArchiveDialogsTest, WizardAddsAnExistingArchiveUnderItsFileName) {
  const QString existing = NewArchive(QStringLiteral("Holidays 2006.adb"));
  auto wizard = Wizard(true);
  wizard->restart();
  EXPECT_EQ(wizard->nextId(), int(TfrmNewArchiveWizard::PageExisting));
  wizard->ExistingEdit()->setText(existing);
  EXPECT_TRUE(wizard->ExistingComplete());
  ASSERT_TRUE(wizard->Run()) << fBoxes.join('\n').toStdString();
  ASSERT_NE(fArchives.Current(), nullptr);
  EXPECT_EQ(fArchives.Current()->Name, QStringLiteral("Holidays 2006"));
  EXPECT_EQ(fArchives.Current()->Path, existing);
  EXPECT_EQ(fDm.State(), TdmMain::Open);
  EXPECT_EQ(wizard->Status()->text(), QStringLiteral("Connected\nArchive added"));
}

// An empty path and a missing local file each give a message. Local is the starting choice, so the
// server edit is disabled; Remote enables it and shows the note, and Local resets it to localhost.
TEST_F(ArchiveDialogsTest, ExistingArchivePageChecksAndServerChoice) {
  auto wizard = Wizard(true);
  const struct {
    QString path;
    QString mark;
  } cases[] = {
      {"", "Existing archive is required"},
      {fDir.filePath("nowhere.adb"), "Existing archive not found"},
      {fTemplate, ""},
  };
  for (const auto& c : cases) {
    wizard->ExistingEdit()->setText(c.path);
    EXPECT_EQ(wizard->ExistingMark()->Error(), c.mark) << c.path.toStdString();
    EXPECT_EQ(wizard->ExistingComplete(), c.mark.isEmpty()) << c.path.toStdString();
  }

  EXPECT_FALSE(wizard->ServerEdit()->isEnabled());
  wizard->RemoteButton()->setChecked(true);
  EXPECT_TRUE(wizard->ServerEdit()->isEnabled());
  EXPECT_FALSE(wizard->RemoteNote()->isHidden());
  wizard->ServerEdit()->setText(QStringLiteral("fileserver"));
  // A remote file need not be here; a network path to the server becomes its own path.
  wizard->ExistingEdit()->setText(QStringLiteral("\\\\fileserver\\data\\family.adb"));
  // Finishing the edit strips the "\\fileserver\" prefix that matches the server name, leaving
  // "data\family.adb".
  emit wizard->ExistingEdit()->editingFinished();
  EXPECT_EQ(wizard->ExistingEdit()->text(), QStringLiteral("data\\family.adb"));
  EXPECT_TRUE(wizard->ExistingComplete());
  wizard->LocalButton()->setChecked(true);
  EXPECT_EQ(wizard->ServerEdit()->text(), QStringLiteral("localhost"));
  EXPECT_FALSE(wizard->ServerEdit()->isEnabled());
  EXPECT_TRUE(wizard->RemoteNote()->isHidden());
}

// A file of 4096 'x' bytes exists but is no archive, so connecting fails with one "Connection
// failed" box and nothing is registered.
TEST_F(ArchiveDialogsTest, AFileThatIsNoArchiveIsNotAdded) {
  const QString broken = fDir.filePath(QStringLiteral("broken.adb"));
  {
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
  }
  auto wizard = Wizard(true);
  wizard->ExistingEdit()->setText(broken);
  EXPECT_FALSE(wizard->Run());
  EXPECT_EQ(wizard->Status()->text(), QStringLiteral("Connection failed"));
  ASSERT_EQ(fBoxes.size(), 1);
  EXPECT_TRUE(fBoxes[0].startsWith(QStringLiteral("Connection failed\n")));
  EXPECT_EQ(fArchives.Count(), 0);
}

// Column 0 holds the name and column 1 the path. OK and Delete stay disabled until an entry is
// selected, and selecting adds its name to the title.
TEST_F(ArchiveDialogsTest, OpenDialogListsPicksAndConnects) {
  const QString good = NewArchive(QStringLiteral("good.adb"));
  const QString missing = fDir.filePath(QStringLiteral("missing.adb"));
  TArchiveObj* first = fArchives.Add(QStringLiteral("localhost"), QStringLiteral("Good"), good);
  TArchiveObj* second = fArchives.Add(QStringLiteral("localhost"), QStringLiteral("Gone"), missing);
  TfrmOpenArchive dialog(nullptr, fDm, fArchives);
  QStringList boxes;
  dialog.SetMessage([&](const QString& text) { boxes << text; });
  ASSERT_EQ(dialog.List()->topLevelItemCount(), 2);
  EXPECT_EQ(dialog.List()->topLevelItem(0)->text(0), QStringLiteral("Good"));
  EXPECT_EQ(dialog.List()->topLevelItem(1)->text(1), missing);
  EXPECT_FALSE(dialog.OkButton()->isEnabled());
  EXPECT_FALSE(dialog.DeleteButton()->isEnabled());
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Open archive"));

  dialog.Select(second);
  EXPECT_TRUE(dialog.OkButton()->isEnabled());
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Open archive: Gone"));
  // The missing file fails to connect; the single message starts with the quoted path and ends
  // with " -", and nothing is chosen.
  EXPECT_FALSE(dialog.Ok());
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Error connecting to database \"%1\"\n- ").arg(missing)));
  EXPECT_TRUE(boxes[0].endsWith(QStringLiteral(" -")));
  EXPECT_EQ(dialog.Chosen(), nullptr);

  dialog.Select(first);
  EXPECT_TRUE(dialog.Ok());
  EXPECT_EQ(dialog.Chosen(), first);
  EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
  EXPECT_EQ(fDm.DatabasePath(), good);
}

// Delete removes the registry entry and its row but leaves the archive file on disk, and OK is
// disabled again because nothing is selected.
TEST_F(ArchiveDialogsTest, OpenDialogDeletesEntriesButNotFilesAndAddsThroughTheWizard) {
  const QString good = NewArchive(QStringLiteral("good.adb"));
  TArchiveObj* entry = fArchives.Add(QStringLiteral("localhost"), QStringLiteral("Good"), good);
  TfrmOpenArchive dialog(nullptr, fDm, fArchives);
  dialog.Select(entry);
  dialog.Delete();
  EXPECT_EQ(fArchives.Count(), 0);
  EXPECT_EQ(dialog.List()->topLevelItemCount(), 0);
  EXPECT_TRUE(QFileInfo::exists(good));
  EXPECT_FALSE(dialog.OkButton()->isEnabled());

  // "Add": what the wizard registers shows up, selected.
  dialog.SetRunWizard([&] {
    fArchives.Add(QStringLiteral("localhost"), QStringLiteral("Again"), good);
    return true;
  });
  dialog.Add();
  ASSERT_EQ(dialog.List()->topLevelItemCount(), 1);
  EXPECT_EQ(dialog.Selected(), fArchives.Current());
  // A wizard that was cancelled changes nothing.
  dialog.SetRunWizard([] { return false; });
  dialog.Add();
  EXPECT_EQ(dialog.List()->topLevelItemCount(), 1);
}

}  // namespace
