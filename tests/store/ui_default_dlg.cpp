// The common entity dialog over a real archive: modes and captions, field
// validation, OK/Cancel/&New/&Edit, the keys, and the delete question with
// its remembered "to all" answers.

#include "archive_fixture.h"

#include "store/pers_obj.h"
#include "store/persistence.h"
#include "store/ui/error_mark.h"
#include "store/ui/frm_default_dlg.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

namespace {

using TMode = TfrmDefaultDlg::TMode;
using TAnswer = TfrmDefaultDlg::TAnswer;

// A small entity over the website table: a required name, a folder and a file.
class TSite : public TPersObj {
  QUILL_PERSISTENT(TSite, "website", "websiteid")
 public:
  QString Name() const { return fName; }
  void SetName(const QString& name) { SetField(fName, name); }
  QString Folder() const { return fFolder; }
  void SetFolder(const QString& folder) { SetField(fFolder, folder); }
  QString File() const { return fFile; }
  void SetFile(const QString& file) { SetField(fFile, file); }
  QString DisplayText() const override { return fName; }
  // The base fields are loaded first; name, folder and file come from the name, htmldir and
  // ftphost columns, which SaveToRow writes back the same way.
  void LoadFromRow(const TRowData& row) override {
    TPersObj::LoadFromRow(row);
    fName = row.AsString(QStringLiteral("name"));
    fFolder = row.AsString(QStringLiteral("htmldir"));
    fFile = row.AsString(QStringLiteral("ftphost"));
  }
  void SaveToRow(TRowData& row) override {
    TPersObj::SaveToRow(row);
    row.SetValue(QStringLiteral("name"), fName);
    row.SetValue(QStringLiteral("htmldir"), fFolder);
    row.SetValue(QStringLiteral("ftphost"), fFile);
  }

 private:
  QString fName, fFolder, fFile;
};

class TfrmSite : public TfrmDefaultDlg {
 public:
  // The fields are a required name whose error text is "Site name", a folder, and a file marked
  // Limited, which ModifyLimited keeps read-only. They are added before SetObject, so they exist
  // when it fills them from the site.
  TfrmSite(TSite* site, TMode mode) : TfrmDefaultDlg(nullptr, TSite::StaticClass(), QStringLiteral("Site")) {
    AddText<TSite>(QStringLiteral("Name"), &TSite::Name, &TSite::SetName).Required(QStringLiteral("Site name"));
    AddFolder<TSite>(QStringLiteral("Folder"), &TSite::Folder, &TSite::SetFolder);
    AddFile<TSite>(QStringLiteral("File"), &TSite::File, &TSite::SetFile).Limited();
    SetObject(site, mode);
  }
  // Editor finds the widget by its label; these tests expect a QLineEdit for all three fields.
  QLineEdit* Edit(const QString& label) const { return qobject_cast<QLineEdit*>(Editor(label)); }
};

class DefaultDlgTest : public ArchiveTest {
 protected:
  // Each test connects to a fresh archive and collects persistence messages in fShown.
  void SetUp() override {
    ArchiveTest::SetUp();
    ConnectTo(fDm, NewArchive());
    TPersistence::SetMessageHandler([this](const QString& text) { fShown << text; });
  }
  // The handler captures this, so it is cleared in TearDown.
  void TearDown() override { TPersistence::SetMessageHandler({}); }

  // Saves a new site that has only a name and returns it owned by the caller.
  std::unique_ptr<TSite> Saved(const QString& name) {
    auto site = TPersObj::CreateNew<TSite>();
    site->SetName(name);
    EXPECT_TRUE(site->Save());
    return site;
  }
  int Rows(const QString& name) {
    return Scalar(fDm, QStringLiteral("select count(*) from website where name = %1").arg(QuotedStr(name))).toInt();
  }

  TdmMain fDm;
  QStringList fShown;
};

// The caption is the mode, "Site: " and the name. New, Modify and ModifyLimited show OK and Cancel
// with an editable name; Delete and View show New, Edit and Delete, with every field read-only.
// ModifyLimited differs from Modify only in its read-only File field.
TEST_F(DefaultDlgTest, EachModeHasItsCaptionToolbarAndEditability) {
  auto site = Saved(QStringLiteral("Harbour"));
  const struct {
    TMode mode;
    const char* caption;
    bool editing;
    bool fileEditable;
  } cases[] = {
      {TMode::New, "New Site: Harbour", true, true},
      {TMode::Modify, "Modify Site: Harbour", true, true},
      {TMode::Delete, "Delete Site: Harbour", false, false},
      {TMode::View, "View Site: Harbour", false, false},
      {TMode::ModifyLimited, "Modify (limited) Site: Harbour", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    TfrmSite dialog(site.get(), c.mode);
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.caption));
    EXPECT_EQ(dialog.OkAction()->isVisible(), c.editing);
    EXPECT_EQ(dialog.CancelAction()->isVisible(), c.editing);
    EXPECT_EQ(dialog.NewAction()->isVisible(), !c.editing);
    EXPECT_EQ(dialog.EditAction()->isVisible(), !c.editing);
    EXPECT_EQ(dialog.DeleteAction()->isVisible(), !c.editing);
    EXPECT_EQ(dialog.Edit(QStringLiteral("Name"))->isReadOnly(), !c.editing);
    EXPECT_EQ(dialog.Edit(QStringLiteral("File"))->isReadOnly(), !c.fileEditable);
    EXPECT_EQ(dialog.Edit(QStringLiteral("Name"))->text(), QStringLiteral("Harbour"));
  }
}

// Each case sets one editor and checks the error text, the mark's visibility and tooltip, and
// whether OK is enabled. The old text is then restored so the next case starts from a valid form.
// A blank-only name counts as empty, an empty folder passes, and a path of the wrong kind fails as
// not found.
TEST_F(DefaultDlgTest, FieldsAreCheckedAndOkFollowsThem) {
  const QString folder = fDir.filePath(QStringLiteral("pages"));
  QDir().mkpath(folder);
  const QString file = fDir.filePath(QStringLiteral("upload.txt"));
  QFile(file).open(QIODevice::WriteOnly);
  const struct {
    const char* label;
    QString value;
    QString message;
  } cases[] = {
      {"Name", "", "Site name"},
      {"Name", "   ", "Site name"},
      {"Name", "Harbour", ""},
      {"Folder", "", ""},
      {"Folder", folder, ""},
      {"Folder", fDir.filePath("missing"), "Folder not found"},
      {"Folder", file, "Folder not found"},
      {"File", file, ""},
      {"File", folder, "File not found"},
      {"File", fDir.filePath("missing.txt"), "File not found"},
  };
  // Name starts valid, so only the field under test can fail.
  TfrmSite dialog(nullptr, TMode::New);
  dialog.Edit(QStringLiteral("Name"))->setText(QStringLiteral("Valid"));
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.label) + " = " + c.value.toStdString());
    QLineEdit* edit = dialog.Edit(QString::fromUtf8(c.label));
    const QString before = edit->text();
    edit->setText(c.value);  // a change validates at once
    EXPECT_EQ(dialog.FieldError(edit), c.message);
    const auto* mark = dialog.FieldOf(edit)->Mark;
    EXPECT_EQ(mark->isHidden(), c.message.isEmpty());
    EXPECT_EQ(mark->toolTip(), c.message);
    EXPECT_EQ(dialog.OkAction()->isEnabled(), c.message.isEmpty());
    edit->setText(before);
  }
  // A failing field keeps OK from saving even when called directly.
  dialog.Edit(QStringLiteral("Name"))->clear();
  EXPECT_FALSE(dialog.Ok());
  // The mode stays New because nothing was saved.
  EXPECT_EQ(dialog.Mode(), TMode::New);
}

// OK saves one row, switches to View and marks the dialog changed. Cancel from Modify puts the
// saved name back in both the editor and the object without writing "Quay".
TEST_F(DefaultDlgTest, OkSavesAndViewsCancelDropsTheEdits) {
  TfrmSite dialog(nullptr, TMode::New);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("New Site: "));
  dialog.Edit(QStringLiteral("Name"))->setText(QStringLiteral("Harbour"));
  ASSERT_TRUE(dialog.Ok());
  EXPECT_EQ(dialog.Mode(), TMode::View);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("View Site: Harbour"));
  EXPECT_EQ(Rows(QStringLiteral("Harbour")), 1);
  EXPECT_TRUE(dialog.Changed());

  dialog.EditObject();
  EXPECT_EQ(dialog.Mode(), TMode::Modify);
  dialog.Edit(QStringLiteral("Name"))->setText(QStringLiteral("Quay"));
  dialog.CancelEdit();
  EXPECT_EQ(dialog.Mode(), TMode::View);
  EXPECT_EQ(dialog.Edit(QStringLiteral("Name"))->text(), QStringLiteral("Harbour"));
  EXPECT_EQ(static_cast<TSite*>(dialog.Object())->Name(), QStringLiteral("Harbour"));
  EXPECT_EQ(Rows(QStringLiteral("Quay")), 0);

  // &New from view; Cancel before saving goes back to the object shown before.
  TPersObj* first = dialog.Object();
  dialog.NewObject();
  EXPECT_EQ(dialog.Mode(), TMode::New);
  EXPECT_NE(dialog.Object(), first);
  EXPECT_TRUE(dialog.Edit(QStringLiteral("Name"))->text().isEmpty());
  dialog.CancelEdit();
  EXPECT_EQ(dialog.Object(), first);
  EXPECT_EQ(dialog.Mode(), TMode::View);
}

// With no earlier object to return to, Cancel emits Closed once, with Rejected and a false second
// argument, and nothing is saved.
TEST_F(DefaultDlgTest, CancellingANewObjectWithNothingBeforeClosesTheDialog) {
  TfrmSite dialog(nullptr, TMode::New);
  QSignalSpy closed(&dialog, &TfrmDefaultDlg::Closed);
  dialog.Edit(QStringLiteral("Name"))->setText(QStringLiteral("Never"));
  dialog.CancelEdit();
  ASSERT_EQ(closed.count(), 1);
  EXPECT_EQ(closed.at(0).at(0).toInt(), int(QDialog::Rejected));
  EXPECT_FALSE(closed.at(0).at(1).toBool());
  EXPECT_EQ(Rows(QStringLiteral("Never")), 0);
}

// Return means Edit in View and OK in Modify; Escape means Cancel in Modify and closes the dialog
// from View. After a save, the second Closed argument is true.
TEST_F(DefaultDlgTest, EnterAndEscapeFollowTheMode) {
  auto site = Saved(QStringLiteral("Harbour"));
  TfrmSite dialog(site.get(), TMode::View);
  QSignalSpy closed(&dialog, &TfrmDefaultDlg::Closed);
  QTest::keyClick(&dialog, Qt::Key_Return);  // &Edit
  EXPECT_EQ(dialog.Mode(), TMode::Modify);
  dialog.Edit(QStringLiteral("Name"))->setText(QStringLiteral("Quay"));
  QTest::keyClick(&dialog, Qt::Key_Escape);  // Cancel
  EXPECT_EQ(dialog.Mode(), TMode::View);
  EXPECT_EQ(site->Name(), QStringLiteral("Harbour"));
  QTest::keyClick(&dialog, Qt::Key_Return);
  dialog.Edit(QStringLiteral("Name"))->setText(QStringLiteral("Quay"));
  QTest::keyClick(&dialog, Qt::Key_Return);  // OK
  EXPECT_EQ(dialog.Mode(), TMode::View);
  EXPECT_EQ(Rows(QStringLiteral("Quay")), 1);
  EXPECT_EQ(closed.count(), 0);
  QTest::keyClick(&dialog, Qt::Key_Escape);  // closes from view mode
  ASSERT_EQ(closed.count(), 1);
  EXPECT_TRUE(closed.at(0).at(1).toBool());
}

// One dialog handles three deletions for each answer sequence. YesToAll and NoToAll are
// remembered, and after Cancel nothing is asked again or deleted, while Yes and No lead to a fresh
// question for the next deletion.
TEST_F(DefaultDlgTest, DeleteQuestionRemembersTheToAllAnswersAndCancel) {
  using A = TAnswer;
  const struct {
    const char* name;
    std::vector<A> answers;  // what the user answers, in order
    int asked;               // questions asked over three deletions
    std::vector<bool> deleted;
  } cases[] = {
      {"yes, no, yes", {A::Yes, A::No, A::Yes}, 3, {true, false, true}},
      {"yes to all", {A::YesToAll}, 1, {true, true, true}},
      {"no to all", {A::NoToAll}, 1, {false, false, false}},
      {"cancel", {A::Cancel}, 1, {false, false, false}},
      {"no, then yes to all", {A::No, A::YesToAll}, 2, {false, true, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::unique_ptr<TSite>> sites;
    for (int i = 0; i < 3; ++i) sites.push_back(Saved(QStringLiteral("%1 %2").arg(QLatin1String(c.name)).arg(i)));
    TfrmSite dialog(sites[0].get(), TMode::View);
    QStringList questions;
    dialog.SetQuestion([&](const QString& text) {
      questions << text;
      // at() throws if more questions come than answers were given, which fails the case.
      return c.answers.at(size_t(questions.size() - 1));
    });
    for (size_t i = 0; i < sites.size(); ++i) {
      const int result = dialog.Execute(sites[i].get(), TMode::Delete);
      EXPECT_EQ(result, c.deleted[i] ? QDialog::Accepted : QDialog::Rejected) << i;
      EXPECT_EQ(Rows(sites[i]->Name()), c.deleted[i] ? 0 : 1) << i;
    }
    EXPECT_EQ(questions.size(), c.asked);
    // The question has two spaces between the name and "will be deleted".
    EXPECT_EQ(questions.value(0), QStringLiteral("Site %1 0  will be deleted").arg(QLatin1String(c.name)));
  }
}

// With Yes, the row is deleted, the object is marked deleted, and Closed is emitted once with
// Accepted.
TEST_F(DefaultDlgTest, DeleteButtonOfTheViewAsksAndClosesWithTheOutcome) {
  auto site = Saved(QStringLiteral("Harbour"));
  TfrmSite dialog(site.get(), TMode::View);
  QSignalSpy closed(&dialog, &TfrmDefaultDlg::Closed);
  dialog.SetQuestion([](const QString&) { return TAnswer::Yes; });
  dialog.DeleteAction()->trigger();
  EXPECT_EQ(Rows(QStringLiteral("Harbour")), 0);
  EXPECT_TRUE(site->IsDeleted());
  ASSERT_EQ(closed.count(), 1);
  EXPECT_EQ(closed.at(0).at(0).toInt(), int(QDialog::Accepted));
  // Yes is not remembered.
  EXPECT_FALSE(dialog.RememberedAnswer().has_value());
}

// The trigger raises an exception for every delete on the table. Even with YesToAll, DeleteObject
// returns false and the result is Rejected, while the object stays undeleted and unchanged, its
// row remains, and the error reaches the message handler.
TEST_F(DefaultDlgTest, ADeleteTheArchiveRefusesClosesWithCancelAndKeepsTheObject) {
  auto site = Saved(QStringLiteral("Harbour"));
  fDm.ExecSQL(QStringLiteral("create exception no_delete 'refused'"));
  fDm.ExecSQL(
      QStringLiteral("create trigger website_keep for website before delete as begin exception no_delete; end"));
  TfrmSite dialog(site.get(), TMode::View);
  dialog.SetQuestion([](const QString&) { return TAnswer::YesToAll; });
  EXPECT_FALSE(dialog.DeleteObject());
  EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
  EXPECT_FALSE(site->IsDeleted());
  EXPECT_FALSE(dialog.Changed());
  EXPECT_EQ(Rows(QStringLiteral("Harbour")), 1);
  EXPECT_FALSE(fShown.isEmpty());  // the failure was shown
}

}  // namespace
