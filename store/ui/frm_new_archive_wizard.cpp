/*
 * A four-page wizard that either creates an empty archive from a template file or adds an existing
 * archive, local or on a server, to the archive list, and then has the data module open the
 * current archive. nextId picks the route from the options page. TCheckedPage ties Next on the
 * name and existing pages to NameComplete and ExistingComplete, while UpdateMarks shows beside the
 * fields why an entry cannot be used. OK on the last page does not finish: validateCurrentPage
 * runs Run and returns false, so the outcome stays on screen. After success, Cancel becomes Close
 * and reject answers Accepted.
 */
#include "store/ui/frm_new_archive_wizard.h"

#include "common/program_folder.h"
#include "store/application_settings.h"
#include "store/archive_factory.h"
#include "store/archive_list.h"
#include "store/archive_registration.h"
#include "store/dm_main.h"
#include "store/ui/error_mark.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWizardPage>

using namespace quill::store;

namespace {

// A page whose Next follows a verdict of the wizard.
class TCheckedPage : public QWizardPage {
 public:
  // The title is the text before the first "|" and the subtitle is everything after it, so
  // "Ready|Click OK to go ahead" gives "Ready" and "Click OK to go ahead". A caption without "|"
  // gets an empty subtitle.
  TCheckedPage(const QString& caption, std::function<bool()> complete) : fComplete(std::move(complete)) {
    // Captions carry the title and the comment separated by "|".
    setTitle(caption.section(QLatin1Char('|'), 0, 0));
    setSubTitle(caption.section(QLatin1Char('|'), 1));
  }
  // Without a verdict function the page is always complete, as for the options page, where one
  // radio button is always checked.
  bool isComplete() const override { return fComplete ? fComplete() : true; }
  // Must be emitted whenever an input behind the verdict changes; otherwise QWizard keeps showing
  // the stale enabled state of Next or OK.
  void Changed() { emit completeChanged(); }

 private:
  std::function<bool()> fComplete;
};

// The editor takes stretch 1, so it absorbs any extra width; the extra button and the mark are
// optional and are skipped when null.
QHBoxLayout* FieldRow(QWidget* editor, QWidget* extra, TErrorMark* mark) {
  auto* row = new QHBoxLayout;
  row->addWidget(editor, 1);
  if (extra) row->addWidget(extra);
  if (mark) row->addWidget(mark);
  return row;
}

// Text made only of whitespace counts as blank.
bool IsBlank(const QString& text) {
  return text.trimmed().isEmpty();
}

}  // namespace

TfrmNewArchiveWizard::TfrmNewArchiveWizard(QWidget* parent, TdmMain& dm)
    : TfrmNewArchiveWizard(parent, dm, AppSettings().ArchiveList()) {}

TfrmNewArchiveWizard::TfrmNewArchiveWizard(QWidget* parent, TdmMain& dm, TArchiveList& archives,
                                           const QString& templatePath)
    : QWizard(parent),
      fDm(dm),
      fArchives(archives),
      fTemplate(templatePath.isEmpty() ? ProgramFile(QString::fromLatin1(TemplateFileName)) : templatePath) {
  setWindowTitle(QStringLiteral("New archive wizard"));
  setWizardStyle(QWizard::ModernStyle);
  setButtonText(QWizard::FinishButton, QStringLiteral("OK"));
  // The default shows a message box; SetMessage replaces it, and ShowMessage stays silent if it is
  // set to an empty function.
  fMessage = [this](const QString& text) { QMessageBox::information(this, windowTitle(), text); };
  BuildPages();
  // Runs after BuildPages because it reads the widgets created there, so the marks match the
  // prefilled texts from the start.
  UpdateMarks();
}

void TfrmNewArchiveWizard::BuildPages() {
  // Options.
  auto* options = new TCheckedPage(QStringLiteral("Options|Choose the appropiate method to create a new Archive"), {});
  fCreate = new QRadioButton(QStringLiteral("Create an empty Archive"), options);
  fAdd = new QRadioButton(
      QStringLiteral(
          "Open an existing Archive-database (version 2.x) and add it to your registered Archives-collection"),
      options);
  // Create is preselected, so the options page always has an answer and nextId a route.
  fCreate->setChecked(true);
  auto* optionsLayout = new QVBoxLayout(options);
  optionsLayout->addWidget(fCreate);
  optionsLayout->addWidget(fAdd);
  optionsLayout->addStretch();
  setPage(PageOptions, options);

  // Archive name.
  auto* namePage = new TCheckedPage(
      QStringLiteral("Archive name|Enter the name of the new Archive and in which directory you want to store the "
                     "database"),
      [this] { return NameComplete(); });
  fName = new QLineEdit(namePage);
  fNameMark = new TErrorMark(namePage);
  // Prefilled with the default archive folder and a trailing separator in native form.
  fFolder = new QLineEdit(QDir::toNativeSeparators(DefaultArchiveFolder()) + QDir::separator(), namePage);
  auto* browseFolder = new QToolButton(namePage);
  browseFolder->setText(QStringLiteral("..."));
  connect(browseFolder, &QToolButton::clicked, this, [this] {
    const QString chosen =
        QFileDialog::getExistingDirectory(this, QStringLiteral("Database directory"), fFolder->text());
    // An empty result means the dialog was cancelled, so the old text stays.
    if (!chosen.isEmpty()) fFolder->setText(chosen);
  });
  auto* nameForm = new QFormLayout(namePage);
  nameForm->addRow(QStringLiteral("Archive name"), FieldRow(fName, nullptr, fNameMark));
  nameForm->addRow(QStringLiteral("Database directory"), FieldRow(fFolder, browseFolder, nullptr));
  // Both edits feed the name page's verdict: each change refreshes the marks and re-evaluates
  // Next.
  for (QLineEdit* edit : {fName, fFolder})
    connect(edit, &QLineEdit::textChanged, this, [this, namePage] {
      UpdateMarks();
      namePage->Changed();
    });
  setPage(PageName, namePage);

  // Existing archive.
  auto* existingPage =
      new TCheckedPage(QStringLiteral("Existing Archive|Locate the existing Archive you want to add to your registered "
                                      "Archive-collection"),
                       [this] { return ExistingComplete(); });
  fExisting = new QLineEdit(existingPage);
  fExisting->setPlaceholderText(QStringLiteral("(local!) path and filename of archive"));
  fExisting->setToolTip(fExisting->placeholderText());
  fExistingMark = new TErrorMark(existingPage);
  auto* browseFile = new QToolButton(existingPage);
  browseFile->setText(QStringLiteral("..."));
  connect(browseFile, &QToolButton::clicked, this, [this] {
    const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("Existing archive"), fExisting->text(),
                                                        QStringLiteral("Quillora database (*.adb)"));
    if (!chosen.isEmpty()) fExisting->setText(chosen);
  });
  fLocal = new QRadioButton(QStringLiteral("local database"), existingPage);
  fRemote = new QRadioButton(QStringLiteral("remote database"), existingPage);
  fLocal->setChecked(true);
  // Disabled while "local" is chosen; "localhost" is then the server that ExistingComplete checks
  // against.
  fServer = new QLineEdit(QStringLiteral("localhost"), existingPage);
  fServer->setEnabled(false);
  fRemoteNote = new QLabel(QStringLiteral("Prior to connecting to a remote adatabase you should ensure that port 3050 "
                                          "is opened for TCP traffic in the firewall."),
                           existingPage);
  fRemoteNote->setWordWrap(true);
  fRemoteNote->setVisible(false);
  auto* existingForm = new QFormLayout(existingPage);
  existingForm->addRow(QStringLiteral("Existing archive"), FieldRow(fExisting, browseFile, fExistingMark));
  auto* kind = new QHBoxLayout;
  kind->addWidget(fLocal);
  kind->addWidget(fRemote);
  kind->addStretch();
  existingForm->addRow(kind);
  existingForm->addRow(QStringLiteral("Server name"), fServer);
  existingForm->addRow(fRemoteNote);
  connect(fRemote, &QRadioButton::toggled, this, [this, existingPage](bool remote) {
    fServer->setEnabled(remote);
    fRemoteNote->setVisible(remote);
    // Going back to local resets the server name, so a remote name typed earlier does not leak
    // into the local check.
    if (!remote) fServer->setText(QStringLiteral("localhost"));
    UpdateMarks();
    existingPage->Changed();
  });
  for (QLineEdit* edit : {fExisting, fServer})
    connect(edit, &QLineEdit::textChanged, this, [this, existingPage] {
      UpdateMarks();
      existingPage->Changed();
    });
  // A network path to the server itself becomes the server's own path.
  connect(fExisting, &QLineEdit::editingFinished, this, [this] {
    // Rewrites the field only when the server-side path differs, which avoids a setText, and the
    // textChanged it would fire, on every edit that ends.
    if (fRemote->isChecked() && ExistingPath() != fExisting->text()) fExisting->setText(ExistingPath());
  });
  setPage(PageExisting, existingPage);

  // Final page: OK runs the action, the wizard stays open to show how it went.
  auto* finish = new TCheckedPage(QStringLiteral("Ready|Click OK to go ahead"), [this] { return !fSucceeded; });
  fSummary = new QLabel(finish);
  fSummary->setWordWrap(true);
  fStatus = new QLabel(finish);
  fStatus->setWordWrap(true);
  auto* finishLayout = new QVBoxLayout(finish);
  finishLayout->addWidget(fSummary);
  finishLayout->addWidget(fStatus);
  finishLayout->addStretch();
  setPage(PageFinish, finish);
  // The summary is built each time the final page is entered, because the user may have gone back
  // and changed the fields.
  connect(this, &QWizard::currentIdChanged, this, [this](int id) {
    if (id != PageFinish) return;
    fSummary->setText(fAdd->isChecked()
                          ? QStringLiteral("The archive %1 will be added.").arg(ExistingPath())
                          : QStringLiteral("The archive will be created as %1.")
                                .arg(QDir::toNativeSeparators(NewArchivePath(fFolder->text(), fName->text()))));
  });
}

// The two radio buttons share a parent and are auto-exclusive, so checking one unchecks the other.
void TfrmNewArchiveWizard::ChooseExisting(bool existing) {
  (existing ? fAdd : fCreate)->setChecked(true);
}

bool TfrmNewArchiveWizard::NameComplete() const {
  return CheckNewArchive(fArchives, fName->text(), fFolder->text()).isEmpty();
}

bool TfrmNewArchiveWizard::ExistingComplete() const {
  return CheckExistingArchive(fServer->text(), ExistingPath()).isEmpty();
}

QString TfrmNewArchiveWizard::ExistingPath() const {
  const QString path = fExisting->text().trimmed();
  return fRemote->isChecked() ? ServerLocalPath(fServer->text(), path) : path;
}

void TfrmNewArchiveWizard::UpdateMarks() {
  // Blank fields only hold Next back; a name that cannot be used says why.
  const QString nameProblem = IsBlank(fName->text()) || IsBlank(fFolder->text())
                                  ? QString()
                                  : CheckNewArchive(fArchives, fName->text(), fFolder->text());
  fNameMark->SetError(nameProblem);
  // A blank server name is checked as "localhost" for the mark.
  fExistingMark->SetError(
      CheckExistingArchive(fServer->text().isEmpty() ? QStringLiteral("localhost") : fServer->text(), ExistingPath()));
}

// Options leads to the existing or the name page, both lead to the final page, and -1 there makes
// it the last page, so QWizard shows OK (the finish button) on it.
int TfrmNewArchiveWizard::nextId() const {
  switch (currentId()) {
    case PageOptions:
      return fAdd->isChecked() ? PageExisting : PageName;
    case PageName:
    case PageExisting:
      return PageFinish;
    default:
      return -1;
  }
}

bool TfrmNewArchiveWizard::validateCurrentPage() {
  // Other pages keep QWizard's own validation.
  if (currentId() != PageFinish) return QWizard::validateCurrentPage();
  Run();
  // The wizard stays open either way: the outcome shows on the page, Close ends it.
  return false;
}

bool TfrmNewArchiveWizard::Run() {
  // A repeated call after success reports success again without repeating the action.
  if (fSucceeded) return true;
  const bool ok = fAdd->isChecked() ? AddExisting() : CreateEmpty();
  if (!ok) return false;
  fSucceeded = true;
  fDm.OpenCurrentArchive();
  // Success locks the wizard: Back is disabled, Cancel reads Close, and re-evaluating the final
  // page's verdict disables OK.
  setOption(QWizard::DisabledBackButtonOnLastPage, true);
  setButtonText(QWizard::CancelButton, QStringLiteral("Close"));
  if (auto* page = dynamic_cast<TCheckedPage*>(this->page(PageFinish))) page->Changed();
  return true;
}

bool TfrmNewArchiveWizard::CreateEmpty() {
  SetStatus(QStringLiteral("Creating new archive ..."));
  // Only EArchiveError is caught here; the status is cleared and the error is shown through
  // ShowMessage.
  try {
    CreateEmptyArchive(fArchives, fName->text(), fFolder->text(), fTemplate);
  } catch (const EArchiveError& e) {
    SetStatus({});
    ShowMessage(e.Message());
    return false;
  }
  SetStatus(QStringLiteral("New archive created"));
  return true;
}

bool TfrmNewArchiveWizard::AddExisting() {
  SetStatus(QStringLiteral("Trying to connect..."));
  try {
    AddExistingArchive(fArchives, fDm, fServer->text(), ExistingPath());
  } catch (const EArchiveError& e) {
    // Unlike CreateEmpty, a failure leaves "Connection failed" on the page next to the message.
    SetStatus(QStringLiteral("Connection failed"));
    ShowMessage(e.Message());
    return false;
  }
  SetStatus(QStringLiteral("Connected\nArchive added"));
  return true;
}

void TfrmNewArchiveWizard::SetStatus(const QString& text) {
  fStatus->setText(text);
}

void TfrmNewArchiveWizard::ShowMessage(const QString& text) {
  if (fMessage) fMessage(text);
}

// Close (the renamed Cancel) and Escape both arrive here; after success the wizard closes as
// Accepted, so callers can tell that an archive was made or added.
void TfrmNewArchiveWizard::reject() {
  // "Close" after success: an archive was created or added.
  if (fSucceeded)
    done(Accepted);
  else
    QWizard::reject();
}
