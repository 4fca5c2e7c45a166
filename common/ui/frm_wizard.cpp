/*
 * Builds a wizard window around a TWizardModel holding pages, captions, checks and the run state:
 * each navigation step asks the model first, then ShowCurrent repaints header, page, buttons and
 * check messages from it. A control's user-property change triggers Recheck, which shows failing
 * messages in red beside their controls and keeps OK off while any fails. OK starts the run queued
 * on the window's thread; progress reaches the final page directly or, from a worker, as queued
 * calls. Cancel or closing during a run only asks the model to cancel, and FinishRun turns Cancel
 * into Close.
 */
#include "common/ui/frm_wizard.h"

#include "common/log.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QThread>

#include <exception>
#include <memory>

namespace {

// Page-skip store for every wizard without its own; set by InstallPageSkips.
IWizardPageSkips* gInstalledSkips = nullptr;

const QString kRunningComment = QStringLiteral("Please wait until the processing has finished");

// Text from the run and the user (file names, messages): shown as it is, and never widening the window.
QLabel* TextLine(QWidget* parent) {
  auto* label = new QLabel(parent);
  // Plain text, so a name like <b>x</b> shows its brackets instead of turning bold.
  label->setTextFormat(Qt::PlainText);
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return label;
}

QFrame* Rule(QWidget* parent) {
  auto* rule = new QFrame(parent);
  rule->setFrameShape(QFrame::HLine);
  rule->setFrameShadow(QFrame::Sunken);
  return rule;
}

// The layout, at any depth below root, that holds widget itself.
QLayout* HolderOf(QLayout* root, QWidget* widget) {
  // Recursion ends at items that are widgets or spacers, whose layout() is null.
  if (!root) return nullptr;
  if (root->indexOf(widget) >= 0) return root;
  for (int i = 0; i < root->count(); ++i)
    if (QLayout* found = HolderOf(root->itemAt(i)->layout(), widget)) return found;
  return nullptr;
}

// Puts label right after control in the control's own layout: beside it in a row, under it in a
// column, form or grid. False when the layout offers no such place.
bool PlaceAfter(QWidget* control, QLabel* label) {
  QWidget* parent = control->parentWidget();
  QLayout* holder = parent ? HolderOf(parent->layout(), control) : nullptr;
  if (auto* box = qobject_cast<QBoxLayout*>(holder)) {
    box->insertWidget(box->indexOf(control) + 1, label);
    return true;
  }
  if (auto* form = qobject_cast<QFormLayout*>(holder)) {
    int row = 0;
    QFormLayout::ItemRole role = QFormLayout::FieldRole;
    form->getWidgetPosition(control, &row, &role);
    // A control in the field column gets the label under it in the field column with an empty
    // label cell; a control in the label column gets a full-width row under it.
    if (role == QFormLayout::FieldRole)
      form->insertRow(row + 1, static_cast<QWidget*>(nullptr), label);
    else
      form->insertRow(row + 1, label);
    return true;
  }
  if (auto* grid = qobject_cast<QGridLayout*>(holder)) {
    int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
    grid->getItemPosition(grid->indexOf(control), &row, &column, &rowSpan, &columnSpan);
    // The cell below is taken: the grid is left as it is and the caller falls back to the message
    // area.
    if (grid->itemAtPosition(row + rowSpan, column)) return false;
    grid->addWidget(label, row + rowSpan, column, 1, columnSpan);
    return true;
  }
  return false;
}

// "Log file (*.txt)" -> "txt".
QString FirstSuffix(const QString& filter) {
  const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
  return match.hasMatch() ? match.captured(1) : QString();
}

}  // namespace

TfrmWizard::TfrmWizard(const QString& name, QWidget* parent)
    : QDialog(parent), fLogFilter(QStringLiteral("Log file (*.txt)")) {
  setObjectName(name);
  // The caption joins title and comment with '|', as FinishRun does; FinishRun replaces the
  // comment only while it is still this one.
  fModel.SetCaption(fModel.FinalPage(), QStringLiteral("Processing|") + kRunningComment);

  auto* header = new QWidget(this);
  header->setAutoFillBackground(true);
  header->setBackgroundRole(QPalette::Base);
  fTitle = TextLine(header);
  QFont titleFont = fTitle->font();
  titleFont.setBold(true);
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
  fTitle->setFont(titleFont);
  fComment = TextLine(header);
  fComment->setWordWrap(true);
  fComment->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
  auto* headerLayout = new QVBoxLayout(header);
  headerLayout->setContentsMargins(12, 8, 12, 8);
  headerLayout->addWidget(fTitle);
  auto* commentRow = new QHBoxLayout;
  commentRow->addSpacing(12);
  commentRow->addWidget(fComment);
  headerLayout->addLayout(commentRow);

  fPages = new QStackedWidget(this);
  // Intro and final pages come first; AddPage inserts later pages at the index the model returns,
  // so stack index and model page stay the same.
  BuildIntroPage();
  BuildFinalPage();
  // Holds check labels that find no place next to their control.
  fMessages = new QVBoxLayout;

  fPrevious = new QPushButton(QStringLiteral("< &Previous"), this);
  fNext = new QPushButton(QStringLiteral("&Next >"), this);
  fOk = new QPushButton(QStringLiteral("&OK"), this);
  fCancel = new QPushButton(QStringLiteral("&Cancel"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* button : {fPrevious, fNext, fOk, fCancel}) {
    // Enter means Next wherever the focus is (see keyPressEvent), not "the focused button".
    button->setAutoDefault(false);
    buttons->addWidget(button);
    if (button == fNext) buttons->addSpacing(12);
  }
  connect(fPrevious, &QPushButton::clicked, this, &TfrmWizard::Previous);
  connect(fNext, &QPushButton::clicked, this, &TfrmWizard::Next);
  connect(fOk, &QPushButton::clicked, this, &TfrmWizard::Ok);
  connect(fCancel, &QPushButton::clicked, this, &TfrmWizard::reject);

  auto* body = new QVBoxLayout;
  body->setContentsMargins(12, 8, 12, 8);
  body->addWidget(fPages, 1);
  body->addLayout(fMessages);
  // The window's own layout has no spacing (header and rules meet); its inner rows keep the usual one.
  buttons->setContentsMargins(12, 8, 12, 12);
  buttons->setSpacing(6);
  body->setSpacing(6);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(header);
  layout->addWidget(Rule(this));
  layout->addLayout(body, 1);
  layout->addWidget(Rule(this));
  layout->addLayout(buttons);

  resize(640, 480);
  ShowCurrent();
}

TfrmWizard::~TfrmWizard() = default;

void TfrmWizard::BuildIntroPage() {
  auto* page = new QWidget(fPages);
  fIntroText = new QLabel(page);
  fIntroText->setTextFormat(Qt::PlainText);
  fIntroText->setWordWrap(true);
  fIntroText->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  fSkipIntro = new QCheckBox(QStringLiteral("Do not show this page again"), page);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(fIntroText);
  layout->addStretch();
  layout->addWidget(fSkipIntro);
  fPages->addWidget(page);
  // Ticking the box updates the model at once and the shared store, keyed by the window's object
  // name.
  connect(fSkipIntro, &QCheckBox::toggled, this, [this](bool skip) {
    fModel.SetSkipIntro(skip);
    if (IWizardPageSkips* skips = Skips()) skips->SetPageSkipped(objectName(), skip);
  });
}

void TfrmWizard::BuildFinalPage() {
  auto* page = new QWidget(fPages);
  fLine1 = TextLine(page);
  fOverall = new QProgressBar(page);
  fLine2 = TextLine(page);
  fItem = new QProgressBar(page);
  for (QProgressBar* bar : {fOverall, fItem}) {
    bar->setRange(0, 100);
    bar->setValue(0);
  }
  fLogView = new QPlainTextEdit(page);
  fLogView->setReadOnly(true);
  fLogView->setLineWrapMode(QPlainTextEdit::NoWrap);
  fSaveLog = new QPushButton(QStringLiteral("&Save log"), page);
  fSaveLog->setAutoDefault(false);
  connect(fSaveLog, &QPushButton::clicked, this, &TfrmWizard::ChooseLogFile);
  auto* saveRow = new QHBoxLayout;
  saveRow->addStretch();
  saveRow->addWidget(fSaveLog);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(fLine1);
  layout->addWidget(fOverall);
  layout->addWidget(fLine2);
  layout->addWidget(fItem);
  layout->addWidget(fLogView, 1);
  layout->addLayout(saveRow);
  fPages->addWidget(page);
}

void TfrmWizard::InstallPageSkips(IWizardPageSkips* skips) {
  gInstalledSkips = skips;
}

IWizardPageSkips* TfrmWizard::Skips() const {
  // A store set on this window wins over the installed one.
  return fSkips ? fSkips : gInstalledSkips;
}

void TfrmWizard::SetIntroduction(const QString& title, const QString& text) {
  fModel.SetCaption(TWizardModel::kIntroPage, title);
  fIntroText->setText(text);
  ShowCurrent();
}

int TfrmWizard::AddPage(QWidget* page, const QString& caption) {
  const int index = fModel.AddPage(caption);
  fPages->insertWidget(index, page);
  ShowCurrent();
  return index;
}

void TfrmWizard::SetPageCaption(int page, const QString& caption) {
  fModel.SetCaption(page, caption);
  ShowCurrent();
}

void TfrmWizard::SetPageHidden(int page, bool hidden) {
  fModel.SetHidden(page, hidden);
  UpdateButtons();
}

QWidget* TfrmWizard::Page(int page) const {
  return fPages->widget(page);
}

bool TfrmWizard::ShowPage(int page) {
  fStarted = true;  // an explicit page wins over the opening page
  if (!fModel.GoTo(page)) return false;
  ShowCurrent();
  return true;
}

bool TfrmWizard::Next() {
  if (!fModel.Next()) return false;
  ShowCurrent();
  return true;
}

bool TfrmWizard::Previous() {
  if (!fModel.Previous()) return false;
  ShowCurrent();
  return true;
}

void TfrmWizard::ShowCurrent() {
  const int page = fModel.Current();
  fPages->setCurrentIndex(page);
  fTitle->setText(fModel.Title(page));
  fComment->setText(fModel.Comment(page));
  // An empty comment hides its row, so the title has the header to itself.
  fComment->setVisible(!fModel.Comment(page).isEmpty());
  UpdateButtons();
  Recheck();
}

void TfrmWizard::UpdateButtons() {
  const bool choosing = fModel.State() == TWizardModel::TState::Choosing;
  // Both stay off during and after the run; a negative page from the model means there is none in
  // that direction.
  fPrevious->setEnabled(choosing && fModel.PreviousPage() >= 0);
  fNext->setEnabled(choosing && fModel.NextPage() >= 0);
}

// --- checks --------------------------------------------------------------------------------------

int TfrmWizard::AddCheck(const QString& name, QWidget* control, TWizardModel::TCheck check) {
  // fCheckViews gets one entry per check in the model's order, which CheckLabel and Recheck rely
  // on when they use the check index for it.
  const int index = fModel.AddCheck(name, std::move(check), control ? int(fCheckViews.size()) : -1);
  auto* label = new QLabel(this);
  label->setObjectName(QStringLiteral("check_") + name);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setStyleSheet(QStringLiteral("color: #c00000;"));
  // Hidden until Recheck has both a place and a message for it.
  label->hide();
  fCheckViews.append({control, label, false});
  if (control) {
    // The value the user edits (text, state, choice) is the control's user property.
    const QMetaProperty value = control->metaObject()->userProperty();
    // Controls whose user property has no notify signal are checked only when another step calls
    // Recheck, such as a page change.
    if (value.hasNotifySignal())
      connect(control, value.notifySignal(), this, metaObject()->method(metaObject()->indexOfSlot("Recheck()")));
  }
  Recheck();
  return index;
}

QLabel* TfrmWizard::CheckLabel(const QString& name) const {
  for (int i = 0; i < fModel.CheckCount(); ++i)
    if (fModel.CheckName(i) == name) return fCheckViews.at(i).label;
  return nullptr;
}

void TfrmWizard::PlaceCheckLabel(int check) {
  TCheckView& view = fCheckViews[check];
  // Pages are usually laid out after their checks were added: the place is found once the window shows.
  if (view.placed || !isVisible()) return;
  // Without a control, or when its layout has no free place, the label goes to the message area
  // under the pages.
  if (!view.control || !PlaceAfter(view.control, view.label)) fMessages->addWidget(view.label);
  view.placed = true;
}

void TfrmWizard::Recheck() {
  const QStringList messages = fModel.CheckMessages();
  QStringList failing;
  for (int i = 0; i < messages.size(); ++i) {
    PlaceCheckLabel(i);
    QLabel* label = fCheckViews.at(i).label;
    label->setText(messages.at(i));
    // A label not yet placed stays hidden even with a message; the message still reaches the OK
    // tool tip.
    label->setVisible(fCheckViews.at(i).placed && !messages.at(i).isEmpty());
    if (!messages.at(i).isEmpty()) failing << messages.at(i);
  }
  fOk->setEnabled(fModel.State() == TWizardModel::TState::Choosing && failing.isEmpty());
  // The failing control may sit on another page: the button says why it is off.
  fOk->setToolTip(failing.join(QLatin1Char('\n')));
}

// --- the run -------------------------------------------------------------------------------------

bool TfrmWizard::Ok() {
  // When the model refuses, the checks are shown again so the failing ones are visible.
  if (!fModel.Ok()) {
    Recheck();
    return false;
  }
  ShowCurrent();
  fCancel->setFocus();
  // The final page paints before the run takes this thread.
  QMetaObject::invokeMethod(this, &TfrmWizard::StartRun, Qt::QueuedConnection);
  return true;
}

void TfrmWizard::StartRun() {
  // Nothing runs when cancel was asked before the run started or no run is set; FinishRun follows
  // either way.
  if (!fModel.CancelRequested() && fRun) {
    QString error;
    try {
      fRun();
    } catch (const std::exception& e) {
      error = QString::fromLocal8Bit(e.what());
    } catch (...) {
      error = QStringLiteral("unknown error");
    }
    if (!error.isEmpty()) {
      AppendLog(QStringLiteral("Error: ") + error);
      // An exception ends the run: it is shown on the final page and written to the program log,
      // and the wizard still finishes normally.
      Log(objectName() + QStringLiteral(".Run"), QStringLiteral("Exception: ") + error);
    }
  }
  FinishRun();
}

void TfrmWizard::FinishRun() {
  fModel.Finish();
  const int final = fModel.FinalPage();
  // Only the default comment is replaced; a caption the caller set for the final page is kept.
  if (fModel.Comment(final) == kRunningComment)
    fModel.SetCaption(final, fModel.Title(final) + QLatin1Char('|') +
                                 (fModel.CancelRequested() ? QStringLiteral("Processing cancelled")
                                                           : QStringLiteral("Processing finished")));
  fCancel->setText(QStringLiteral("&Close"));
  fCancel->setEnabled(true);
  ShowCurrent();
  // A close asked for during the run happens now that the run no longer uses the window.
  if (fCloseAfterRun) close();
}

// Runs work on a new thread while a local event loop keeps this window painting and taking the
// Cancel click; an exception from work is carried over and rethrown here.
void TfrmWizard::RunInWorker(const std::function<void()>& work) {
  std::exception_ptr failure;
  QEventLoop loop;
  std::unique_ptr<QThread> worker(QThread::create([&work, &failure] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
  }));
  // Queued behind every Progress the worker posted, so all of it shows before this returns.
  connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
  worker->start();
  loop.exec();
  // The loop quits on finished, which may arrive before the thread has fully stopped; wait joins
  // it before the unique_ptr deletes it.
  worker->wait();
  if (failure) std::rethrow_exception(failure);
}

bool TfrmWizard::Progress(int overallPercent, int itemPercent, const QString& line1, const QString& line2,
                          const QString& message) {
  // On the window's thread the widgets update directly; from a worker the call is posted, with
  // copies of the strings, to run in order on the window's thread.
  if (QThread::currentThread() == thread()) {
    ShowProgress(overallPercent, itemPercent, line1, line2, message);
    // A run on this thread lets the window paint and take the Cancel click between items.
    if (fModel.IsRunning()) QCoreApplication::processEvents();
  } else {
    QMetaObject::invokeMethod(
        this, [=, this] { ShowProgress(overallPercent, itemPercent, line1, line2, message); }, Qt::QueuedConnection);
  }
  return fModel.CancelRequested();
}

void TfrmWizard::ShowProgress(int overallPercent, int itemPercent, const QString& line1, const QString& line2,
                              const QString& message) {
  // A negative percent leaves that bar as it is; values over 100 show as full.
  if (overallPercent >= 0) fOverall->setValue(qMin(overallPercent, 100));
  if (itemPercent >= 0) fItem->setValue(qMin(itemPercent, 100));
  fLine1->setText(line1);
  fLine2->setText(line2);
  AppendLog(message);
}

void TfrmWizard::AddLog(const QString& message) {
  // Same thread rule as Progress, but without processing events.
  if (QThread::currentThread() == thread())
    AppendLog(message);
  else
    QMetaObject::invokeMethod(
        this, [=, this] { AppendLog(message); }, Qt::QueuedConnection);
}

void TfrmWizard::AppendLog(const QString& message) {
  const QString line = fLog.Add(message);
  // Only a non-empty line from fLog.Add is added to the view.
  if (!line.isEmpty()) fLogView->appendPlainText(line);
}

bool TfrmWizard::SaveLog(const QString& path) {
  QString error;
  if (fLog.SaveToFile(path, &error)) return true;
  // A failed save is reported in the log itself.
  AppendLog(QStringLiteral("Error: the log could not be saved as %1: %2").arg(QDir::toNativeSeparators(path), error));
  return false;
}

void TfrmWizard::ChooseLogFile() {
  // A chooser set on the window replaces the file dialog and receives only the filter.
  QString path = fChooser ? fChooser(fLogFilter)
                          : QFileDialog::getSaveFileName(this, QStringLiteral("Save log"), QString(), fLogFilter);
  if (path.isEmpty()) return;
  const QString suffix = FirstSuffix(fLogFilter);
  // Example: "run" with the filter "Log file (*.txt)" becomes "run.txt"; "run.log" keeps its own
  // suffix.
  if (QFileInfo(path).suffix().isEmpty() && !suffix.isEmpty()) path += QLatin1Char('.') + suffix;
  SaveLog(path);
}

// --- cancel, close, keys -------------------------------------------------------------------------

void TfrmWizard::RequestCancel() {
  // When the model declines, nothing is logged and Cancel stays as it is.
  if (!fModel.RequestCancel()) return;
  AppendLog(QStringLiteral("Processing cancelled"));
  // Once asked, the run winds down by itself; "&Close" comes back when it returned.
  fCancel->setEnabled(false);
}

void TfrmWizard::reject() {
  // Esc or Cancel during a run asks for cancel instead of closing.
  if (fModel.IsRunning()) {
    RequestCancel();
    return;
  }
  QDialog::reject();
}

void TfrmWizard::closeEvent(QCloseEvent* event) {
  if (fModel.IsRunning()) {
    // The run still uses this window: it goes out of sight now and closes when the run returned.
    RequestCancel();
    fCloseAfterRun = true;
    event->ignore();
    hide();
    return;
  }
  QDialog::closeEvent(event);
}

void TfrmWizard::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Ctrl+Enter is OK and plain Enter is Next; both are accepted so QDialog does not pass them on
    // as a default-button press.
    if (event->modifiers() & Qt::ControlModifier)
      Ok();
    else
      Next();
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);  // Esc: reject()
}

void TfrmWizard::showEvent(QShowEvent* event) {
  // The stored skip choice is read only on the first show; blocking the box's signals keeps it
  // from writing the value back to the store.
  if (IWizardPageSkips* skips = Skips(); skips && !fOpened) {
    const bool skip = skips->IsPageSkipped(objectName());
    const QSignalBlocker blocker(fSkipIntro);
    fSkipIntro->setChecked(skip);
    fModel.SetSkipIntro(skip);
  }
  fOpened = true;
  // The model starts once, unless ShowPage already picked a page.
  if (!fStarted) {
    fStarted = true;
    fModel.Start();
  }
  QDialog::showEvent(event);
  // Repaints after the model started, so the opening page it chose is the one shown.
  ShowCurrent();
}
