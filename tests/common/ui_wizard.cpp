// The common wizard window on the offscreen platform: a small copy wizard of three option pages, one of
// them hidden, walked with the keys and buttons, with its checks, runs on a worker thread, cancelling,
// closing during a run, and saving the log.

#include "temp_folder_test_base.h"

#include "common/ui/frm_wizard.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>
#include <stdexcept>

namespace {

// The application keeps the flags in its settings; here they stay in memory.
class TMemoryPageSkips : public IWizardPageSkips {
 public:
  // Names are upper-cased on both reading and writing, so "CopyWizard" and "COPYWIZARD" share one
  // flag; a page never set reads as false, the default QMap::value gives for bool.
  bool IsPageSkipped(const QString& page) const override { return fSkipped.value(page.toUpper()); }
  void SetPageSkipped(const QString& page, bool skipped) override { fSkipped[page.toUpper()] = skipped; }
  QMap<QString, bool> fSkipped;
};

// Where the pictures of the window go, to be looked at after the run.
QString ShotPath(const QString& name) {
  // The pictures go to the system temporary folder, not to the fixture's own temporary folder.
  return QDir::temp().filePath(name);
}

// The messages of the log, without their times.
QStringList Messages(const TfrmWizard& wizard) {
  QStringList messages;
  // section(" - ", 1) keeps everything after the first " - ", so a message that itself contains "
  // - " stays whole; a line without the separator gives an empty string.
  for (const QString& line : wizard.WizardLog().Lines()) messages << line.section(QStringLiteral(" - "), 1);
  return messages;
}

// Clicks the box where its indicator is (the middle of a wide box is empty space).
void Tick(QCheckBox* box) {
  // Six pixels in from the left edge, halfway down, is where the indicator sits in the default
  // style.
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// Each test gets a freshly built copy wizard: an introduction, a Source page with two line edits,
// a hidden Camera page and an Options page with two boxes, plus two checks and a hook that records
// every forward move.
class WizardWindowTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    // Build is kept apart from SetUp so a test can delete the wizard and build a second one that
    // reads the same fSkips store.
    Build();
  }
  void Build() {
    // fWizard is a QPointer, so it turns null when the window deletes itself on close, and the
    // later delete in TearDown then does nothing.
    fWizard = new TfrmWizard(QStringLiteral("CopyWizard"));
    W().setWindowTitle(QStringLiteral("Copy wizard"));
    // The store is a fixture member, so it outlives each wizard built on it.
    W().SetPageSkips(&fSkips);
    W().SetIntroduction(QStringLiteral("Copy wizard"),
                        QStringLiteral("The copy wizard copies the photos of a batch to another folder.\n\n"
                                       "Choose what to copy and how, then press OK to start."));

    auto* sourcePage = new QWidget;
    auto* form = new QFormLayout(sourcePage);
    fName = new QLineEdit;
    fFolder = new QLineEdit;
    form->addRow(QStringLiteral("Name"), fName);
    form->addRow(QStringLiteral("Folder"), fFolder);
    // The text before "|" becomes the page title and the rest its comment, as the walking test
    // expects; the returned index is what Model().Current() reports while this page shows.
    fSource = W().AddPage(sourcePage, QStringLiteral("Source|Choose what to copy and where to"));

    fCamera = W().AddPage(new QLabel(QStringLiteral("Only for cameras")), QStringLiteral("Camera|Choose the camera"));
    // Hidden, the Camera page is passed over: Next on Source lands on Options.
    W().SetPageHidden(fCamera, true);

    auto* optionsPage = new QWidget;
    auto* column = new QVBoxLayout(optionsPage);
    fThumbs = new QCheckBox(QStringLiteral("Copy thumbnails"));
    fOriginals = new QCheckBox(QStringLiteral("Copy originals"));
    column->addWidget(fThumbs);
    column->addWidget(fOriginals);
    column->addStretch();
    fOptions = W().AddPage(optionsPage, QStringLiteral("Options|Choose what to include"));

    // A check passes when its function returns an empty string; any other text is the message
    // shown beside the given control and in OK's tooltip.
    W().AddCheck(QStringLiteral("name"), fName,
                 [this] { return fName->text().trimmed().isEmpty() ? QStringLiteral("Name is required") : QString(); });
    // Bound to fOriginals for placement, though its result depends on both boxes.
    W().AddCheck(QStringLiteral("options"), fOriginals, [this] {
      return fThumbs->isChecked() || fOriginals->isChecked() ? QString()
                                                             : QStringLiteral("Select at least 1 of the 2 options");
    });
    // The check also depends on the other box of the pair.
    QObject::connect(fThumbs, &QCheckBox::toggled, fWizard, &TfrmWizard::Recheck);
    // Every forward move is recorded as the pair (page left, page entered); the hook returns true
    // each time.
    W().SetNextHook([this](int left, int entered) {
      fEntered.push_back({left, entered});
      return true;
    });
  }
  // Deleting through data() does nothing when the QPointer is already null.
  void TearDown() override { delete fWizard.data(); }

  TfrmWizard& W() { return *fWizard; }
  void Show() {
    W().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fWizard));
  }
  void FillIn() {
    fName->setText(QStringLiteral("Holiday"));
    fOriginals->setChecked(true);
  }
  bool Finished() {
    // Polls while processing events for up to 20 s; the null check keeps the lambda from using a
    // wizard that deleted itself.
    return QTest::qWaitFor([this] { return fWizard && W().Model().State() == TWizardModel::TState::Finished; }, 20000);
  }
  // A run that reports item after item until the user cancels.
  void RunUntilCancelled() {
    W().SetRun([this] {
      W().RunInWorker([this] {
        // Overall progress -1 and item progress i % 100; a true result from Progress ends the run,
        // and at 1 ms per item the loop would otherwise take at least 100 s, far past the 20 s
        // wait of Finished.
        for (int i = 0; i < 100000; ++i) {
          if (W().Progress(-1, i % 100, QStringLiteral("Copying"), QString::number(i),
                           QStringLiteral("Copying %1").arg(i)))
            return;
          QThread::msleep(1);
        }
      });
    });
  }
  // Calls act once the run has logged a few lines (from inside the run's own event loop).
  void WhenRunning(QTimer& timer, std::function<void()> act) {
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [this, &timer, act] {
      // Three log lines show the run is under way; before that, and once the wizard is gone, a
      // tick does nothing.
      if (!fWizard || W().WizardLog().Lines().size() < 3) return;
      // Stopped before act so act runs once, even if the key clicks inside it process events while
      // the timer could fire again.
      timer.stop();
      act();
    });
    timer.start();
  }

  TMemoryPageSkips fSkips;
  QPointer<TfrmWizard> fWizard;
  QLineEdit* fName = nullptr;
  QLineEdit* fFolder = nullptr;
  QCheckBox* fThumbs = nullptr;
  QCheckBox* fOriginals = nullptr;
  // Page indices, -1 until Build adds the pages.
  int fSource = -1, fCamera = -1, fOptions = -1;
  std::vector<std::pair<int, int>> fEntered;
};

TEST_F(WizardWindowTest, EnterAndTheButtonsWalkThePagesPastTheHiddenOne) {
  Show();
  // Opens on the introduction because the fresh store has no skip flag for "CopyWizard".
  EXPECT_EQ(W().Model().Current(), TWizardModel::kIntroPage);
  EXPECT_EQ(W().TitleLabel()->text(), QStringLiteral("Copy wizard"));
  EXPECT_TRUE(W().SkipIntroBox()->isVisible());
  EXPECT_FALSE(W().PreviousButton()->isEnabled());
  EXPECT_TRUE(W().NextButton()->isEnabled());

  // Enter goes on from wherever the focus is.
  QTest::keyClick(W().SkipIntroBox(), Qt::Key_Return);
  EXPECT_EQ(W().Model().Current(), fSource);
  EXPECT_EQ(W().TitleLabel()->text(), QStringLiteral("Source"));
  EXPECT_EQ(W().CommentLabel()->text(), QStringLiteral("Choose what to copy and where to"));
  EXPECT_TRUE(fName->isVisible());
  // Enter on Source passes over the hidden Camera page and lands on Options.
  QTest::keyClick(fName, Qt::Key_Enter);
  EXPECT_EQ(W().Model().Current(), fOptions);
  EXPECT_TRUE(fThumbs->isVisible());
  EXPECT_FALSE(W().NextButton()->isEnabled());  // the last page: only OK goes on
  // Enter on the last page neither moves nor records a move.
  QTest::keyClick(fThumbs, Qt::Key_Return);
  EXPECT_EQ(W().Model().Current(), fOptions);

  // Going back is not a forward move, so the hook records nothing.
  QTest::mouseClick(W().PreviousButton(), Qt::LeftButton);
  EXPECT_EQ(W().Model().Current(), fSource);
  QTest::mouseClick(W().NextButton(), Qt::LeftButton);
  EXPECT_EQ(W().Model().Current(), fOptions);
  // Three forward moves: introduction (index 0) to Source, Source to Options by Enter, and the
  // same again by the Next button after Previous.
  EXPECT_EQ(fEntered, (std::vector<std::pair<int, int>>{{0, fSource}, {fSource, fOptions}, {fSource, fOptions}}));
}

TEST_F(WizardWindowTest, AFailingCheckShowsItsMessageBesideItsControlAndKeepsOkDisabled) {
  Show();
  // ShowPage jumps straight to a page; the name check has already failed on the empty field.
  W().ShowPage(fSource);
  QLabel* nameMessage = W().CheckLabel(QStringLiteral("name"));
  ASSERT_NE(nameMessage, nullptr);
  EXPECT_TRUE(nameMessage->isVisible());
  EXPECT_EQ(nameMessage->text(), QStringLiteral("Name is required"));
  // Under the field it belongs to, in the field column, above the next row.
  EXPECT_EQ(nameMessage->parentWidget(), fName->parentWidget());
  // Same parent and same left edge: the message sits in the field column of the form.
  EXPECT_EQ(nameMessage->geometry().left(), fName->geometry().left());
  EXPECT_GE(nameMessage->geometry().top(), fName->geometry().bottom());
  EXPECT_LE(nameMessage->geometry().bottom(), fFolder->geometry().top());
  EXPECT_FALSE(W().OkButton()->isEnabled());
  // The tooltip lists every failing message, one per line, in the order the checks were added,
  // including the one whose control is on a page not shown.
  EXPECT_EQ(W().OkButton()->toolTip(), QStringLiteral("Name is required\nSelect at least 1 of the 2 options"));
  ASSERT_TRUE(W().grab().save(ShotPath(QStringLiteral("wizard-shot-check.png"))));

  QTest::keyClick(fName, Qt::Key_Return, Qt::ControlModifier);  // Ctrl+Enter: OK, refused
  // Ctrl+Enter is OK; with checks failing the wizard stays on Source and in Choosing.
  EXPECT_EQ(W().Model().Current(), fSource);
  EXPECT_EQ(W().Model().State(), TWizardModel::TState::Choosing);

  // Typing re-runs the checks by itself.
  QTest::keyClicks(fName, QStringLiteral("Holiday"));
  EXPECT_FALSE(nameMessage->isVisible());
  // Still disabled: the options check fails while neither box is ticked.
  EXPECT_FALSE(W().OkButton()->isEnabled());

  W().ShowPage(fOptions);
  QLabel* optionsMessage = W().CheckLabel(QStringLiteral("options"));
  EXPECT_TRUE(optionsMessage->isVisible());
  // In a column layout the message goes below fOriginals.
  EXPECT_GE(optionsMessage->geometry().top(), fOriginals->geometry().bottom());
  // Ticking the other box re-runs the checks through the toggled connection made in Build.
  Tick(fThumbs);
  EXPECT_FALSE(optionsMessage->isVisible());
  EXPECT_TRUE(W().OkButton()->isEnabled());
  EXPECT_TRUE(W().OkButton()->toolTip().isEmpty());

  // A check of the wizard as a whole speaks under the pages, whichever page shows.
  bool targetFull = true;
  // With no control the message has no field to sit under, so its label belongs to the wizard
  // itself. targetFull is captured by reference and lives only while this test runs.
  W().AddCheck(QStringLiteral("target"), nullptr,
               [&] { return targetFull ? QStringLiteral("The target folder is full") : QString(); });
  QLabel* targetMessage = W().CheckLabel(QStringLiteral("target"));
  EXPECT_EQ(targetMessage->parentWidget(), fWizard.data());
  EXPECT_TRUE(targetMessage->isVisible());
  EXPECT_FALSE(W().OkButton()->isEnabled());
  // Changing the captured flag alone leaves the label as it was; Recheck re-runs every check.
  targetFull = false;
  W().Recheck();
  EXPECT_FALSE(targetMessage->isVisible());
  EXPECT_TRUE(W().OkButton()->isEnabled());
}

TEST(WizardGridPageTest, AMessageTakesTheFreeCellUnderItsControlElseTheRowUnderThePages) {
  TfrmWizard wizard(QStringLiteral("PrintWizard"));
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  auto* copies = new QSpinBox;
  auto* spacing = new QSpinBox;
  grid->addWidget(new QLabel(QStringLiteral("Copies")), 0, 0);
  grid->addWidget(copies, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Spacing between images")), 1, 0);
  grid->addWidget(spacing, 1, 1);
  // The stretch on row 3 makes the grid reach past row 1, leaving row 2 empty under the spin
  // boxes.
  grid->setRowStretch(3, 1);
  const int layout = wizard.AddPage(page, QStringLiteral("Printer and layout|Choose the preferred printer and layout"));
  // A QSpinBox starts at 0 by default, so both checks fail when the page first shows.
  wizard.AddCheck(QStringLiteral("copies"), copies,
                  [copies] { return copies->value() == 0 ? QStringLiteral("Print at least 1 copy") : QString(); });
  wizard.AddCheck(QStringLiteral("spacing"), spacing, [spacing] {
    return spacing->value() == 0 ? QStringLiteral("Leave room between images") : QString();
  });
  wizard.show();
  ASSERT_TRUE(wizard.ShowPage(layout));

  QLabel* underSpacing = wizard.CheckLabel(QStringLiteral("spacing"));
  // Row 2, column 1 is free, so the spacing message sits there inside the page.
  EXPECT_EQ(underSpacing->parentWidget(), page);
  EXPECT_GE(underSpacing->geometry().top(), spacing->geometry().bottom());
  EXPECT_EQ(underSpacing->geometry().left(), spacing->geometry().left());
  // The cell under "Copies" is taken by the next row.
  EXPECT_EQ(wizard.CheckLabel(QStringLiteral("copies"))->parentWidget(), &wizard);
  EXPECT_TRUE(wizard.CheckLabel(QStringLiteral("copies"))->isVisible());

  copies->setValue(2);  // a spin box's value re-runs the checks by itself
  spacing->setValue(30);
  EXPECT_FALSE(wizard.CheckLabel(QStringLiteral("copies"))->isVisible());
  EXPECT_FALSE(underSpacing->isVisible());
  // No check fails now, so OK is enabled.
  EXPECT_TRUE(wizard.OkButton()->isEnabled());
}

TEST_F(WizardWindowTest, TheRunReportsFromAWorkerThreadAndEndsWithClose) {
  Show();
  W().ShowPage(fSource);
  FillIn();
  // Atomic because the worker thread writes it while the main thread reads it later.
  std::atomic<Qt::HANDLE> workerThread{nullptr};
  W().SetRun([&] {
    // The lines before and after RunInWorker are logged from the run itself; the expected log
    // order shows RunInWorker returns only once the worker body is done.
    W().AddLog(QStringLiteral("Start copy"));
    W().RunInWorker([&] {
      workerThread = QThread::currentThreadId();
      for (int i = 1; i <= 20; ++i) {
        // Ten equal messages for i from 1 to 10, then a distinct one for each later item.
        const QString message = i <= 10 ? QStringLiteral("Copying the first half") : QStringLiteral("Copied %1").arg(i);
        // Percent(20, 20) brings the overall bar to 100 at the end; item progress (i % 4) * 25 is
        // 0 for i = 20; the file name pads i to three digits, so i = 20 gives "_020.jpg".
        W().Progress(TWizardModel::Percent(i, 20), (i % 4) * 25, QStringLiteral("Copying %1 of 20").arg(i),
                     QStringLiteral("F2009_001_%1.jpg").arg(i, 3, 10, QLatin1Char('0')), message);
      }
    });
    W().AddLog(QStringLiteral("Copy finished"));
  });

  // Ctrl+Enter on Source is OK, and FillIn made both checks pass.
  QTest::keyClick(fName, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(W().Model().Current(), W().Model().FinalPage());
  EXPECT_EQ(W().TitleLabel()->text(), QStringLiteral("Processing"));
  EXPECT_FALSE(W().PreviousButton()->isEnabled());
  EXPECT_FALSE(W().OkButton()->isEnabled());
  EXPECT_EQ(W().CancelButton()->text(), QStringLiteral("&Cancel"));
  ASSERT_TRUE(Finished());

  EXPECT_NE(workerThread.load(), QThread::currentThreadId());
  // The ten equal "first half" messages leave one log line, so a message equal to the previous one
  // is not logged again.
  QStringList expected{QStringLiteral("Start copy"), QStringLiteral("Copying the first half")};
  for (int i = 11; i <= 20; ++i) expected << QStringLiteral("Copied %1").arg(i);
  expected << QStringLiteral("Copy finished");
  EXPECT_EQ(Messages(W()), expected);
  // The log view shows the same lines, joined by newlines.
  EXPECT_EQ(W().LogView()->toPlainText(), W().WizardLog().Lines().join(QLatin1Char('\n')));
  EXPECT_EQ(W().OverallBar()->value(), 100);
  EXPECT_EQ(W().ItemBar()->value(), 0);
  EXPECT_EQ(W().Line1()->text(), QStringLiteral("Copying 20 of 20"));
  EXPECT_EQ(W().Line2()->text(), QStringLiteral("F2009_001_020.jpg"));
  EXPECT_EQ(W().CommentLabel()->text(), QStringLiteral("Processing finished"));
  // After the run the Cancel button becomes Close, and Escape then hides the window.
  EXPECT_EQ(W().CancelButton()->text(), QStringLiteral("&Close"));
  EXPECT_TRUE(W().CancelButton()->isEnabled());
  ASSERT_TRUE(W().grab().save(ShotPath(QStringLiteral("wizard-shot.png"))));

  QTest::keyClick(fWizard, Qt::Key_Escape);
  EXPECT_FALSE(W().isVisible());
}

TEST_F(WizardWindowTest, CancelDuringTheRunStopsItOnceAndTheWindowStaysUntilClosed) {
  Show();
  FillIn();
  RunUntilCancelled();
  bool visibleAfterCancel = false;
  bool cancelEnabledAfterCancel = true;
  QTimer press;
  // Escape asks for the cancel; the click and the second Escape that follow in the same act must
  // add nothing.
  WhenRunning(press, [&] {
    QTest::keyClick(fWizard, Qt::Key_Escape);
    QTest::mouseClick(W().CancelButton(), Qt::LeftButton);  // already asked: nothing more happens
    QTest::keyClick(fWizard, Qt::Key_Escape);
    // Read inside act: the window stays open and Cancel is disabled once a cancel is asked.
    visibleAfterCancel = W().isVisible();
    cancelEnabledAfterCancel = W().CancelButton()->isEnabled();
  });
  // The click starts the run; the timer's act fires from the run's own event loop.
  QTest::mouseClick(W().OkButton(), Qt::LeftButton);
  ASSERT_TRUE(Finished());

  EXPECT_TRUE(visibleAfterCancel);
  EXPECT_FALSE(cancelEnabledAfterCancel);
  // Exactly one "Processing cancelled" line despite three cancel attempts.
  EXPECT_EQ(Messages(W()).count(QStringLiteral("Processing cancelled")), 1);
  EXPECT_TRUE(W().Model().CancelRequested());
  EXPECT_EQ(W().CommentLabel()->text(), QStringLiteral("Processing cancelled"));
  EXPECT_EQ(W().CancelButton()->text(), QStringLiteral("&Close"));
  EXPECT_TRUE(W().isVisible());
  // After the run the same button, now Close, hides the window.
  QTest::mouseClick(W().CancelButton(), Qt::LeftButton);
  EXPECT_FALSE(W().isVisible());
}

TEST_F(WizardWindowTest, ClosingDuringTheRunHidesTheWindowAndDeletesItOnlyAfterTheRunReturned) {
  // With WA_DeleteOnClose the window deletes itself when closed, here asked for in the middle of
  // the run.
  W().setAttribute(Qt::WA_DeleteOnClose);
  Show();
  FillIn();
  bool runReturned = false;
  bool deletedDuringRun = false;
  // Records whether destruction came before the run set runReturned.
  QObject::connect(fWizard, &QObject::destroyed, [&] { deletedDuringRun = !runReturned; });
  // The raw pointer stays valid for the whole run, since destruction waits until the run returns.
  W().SetRun([&, wizard = fWizard.data()] {
    W().RunInWorker([wizard] {
      // Stops when Progress returns true; if closing did not make it so, 100000 iterations of 1 ms
      // would outlast the 20 s wait below.
      for (int i = 0; i < 100000 && !wizard->Progress(-1, -1, {}, {}, QStringLiteral("Copying %1").arg(i)); ++i)
        QThread::msleep(1);
    });
    wizard->AddLog(QStringLiteral("Copy stopped"));  // the window is still there for the run's last words
    runReturned = true;
  });
  bool hiddenAtClose = false;
  QTimer close;
  WhenRunning(close, [&] {
    W().close();
    // fWizard is tested first in case close deleted the window at once; hiddenAtClose is true only
    // if the window still exists and is hidden.
    hiddenAtClose = fWizard && !W().isVisible();
  });
  QTest::mouseClick(W().OkButton(), Qt::LeftButton);

  // The QPointer turns null once the window is destroyed.
  ASSERT_TRUE(QTest::qWaitFor([&] { return fWizard.isNull(); }, 20000));
  EXPECT_TRUE(hiddenAtClose);
  EXPECT_TRUE(runReturned);
  // Destruction came only after the run returned.
  EXPECT_FALSE(deletedDuringRun);
}

TEST_F(WizardWindowTest, ShownModalTheWizardRunsInsideExecAndReturnsWhenClosed) {
  // Filled in before exec, so OK on the introduction already passes its checks.
  FillIn();
  W().SetRun([this] {
    W().RunInWorker([this] { W().Progress(100, 100, QStringLiteral("Done"), {}, QStringLiteral("Copied 1 photo")); });
  });
  // The user: OK on the introduction (the checks pass), then Close once the run is over.
  QTimer user;
  user.setInterval(5);
  // The timer acts as the user inside exec's event loop; while the window is not visible it does
  // nothing.
  QObject::connect(&user, &QTimer::timeout, [this] {
    if (!W().isVisible()) return;
    // Ctrl+Enter in Choosing is OK straight from the introduction; Escape once the run is over
    // closes.
    if (W().Model().State() == TWizardModel::TState::Choosing)
      QTest::keyClick(fWizard, Qt::Key_Enter, Qt::ControlModifier);
    else if (W().Model().State() == TWizardModel::TState::Finished)
      QTest::keyClick(fWizard, Qt::Key_Escape);
  });
  user.start();
  // Closing with Escape ends exec with Rejected.
  EXPECT_EQ(W().exec(), int(QDialog::Rejected));
  EXPECT_EQ(W().Model().State(), TWizardModel::TState::Finished);
  // Only the Progress message is logged: for a run that ends normally the wizard adds no line of
  // its own.
  EXPECT_EQ(Messages(W()), QStringList{QStringLiteral("Copied 1 photo")});
}

TEST_F(WizardWindowTest, DoNotShowThisPageAgainIsKeptUnderTheWizardsNameAndOpensPastTheIntroduction) {
  Show();
  EXPECT_FALSE(W().SkipIntroBox()->isChecked());
  // Ticking stores the flag in fSkips under the name given to the wizard's constructor.
  Tick(W().SkipIntroBox());
  EXPECT_TRUE(fSkips.IsPageSkipped(QStringLiteral("CopyWizard")));
  // The QPointer goes null here, and Build below assigns the new wizard that TearDown deletes.
  delete fWizard.data();

  // The next copy wizard opens on its first page, filled by the hook as if Next had been pressed.
  Build();
  fEntered.clear();
  Show();
  EXPECT_EQ(W().Model().Current(), fSource);
  // Opening past the introduction runs the hook as a move from index 0 to Source.
  EXPECT_EQ(fEntered, (std::vector<std::pair<int, int>>{{0, fSource}}));
  // Previous still leads back, where the choice can be undone.
  QTest::mouseClick(W().PreviousButton(), Qt::LeftButton);
  EXPECT_EQ(W().Model().Current(), TWizardModel::kIntroPage);
  // The box shows the stored flag, and unticking it clears the flag.
  EXPECT_TRUE(W().SkipIntroBox()->isChecked());
  Tick(W().SkipIntroBox());
  EXPECT_FALSE(fSkips.IsPageSkipped(QStringLiteral("CopyWizard")));

  // Without a store of its own a wizard uses the one the application installed.
  TMemoryPageSkips installed;
  installed.SetPageSkipped(QStringLiteral("BackupWizard"), true);
  // A wizard given no store of its own reads the installed one, which here skips the introduction
  // of "BackupWizard".
  TfrmWizard::InstallPageSkips(&installed);
  TfrmWizard backup(QStringLiteral("BackupWizard"));
  // A title without "|" carries no comment; the index is the page the wizard should open on.
  const int options = backup.AddPage(new QWidget, QStringLiteral("Common backup options"));
  backup.show();
  // Uninstalled right after show, which has already chosen the opening page, so no later wizard
  // reads this local store once it goes out of scope.
  TfrmWizard::InstallPageSkips(nullptr);
  EXPECT_EQ(backup.Model().Current(), options);
}

TEST_F(WizardWindowTest, SaveLogWritesTheChosenFileInTheFormatOfItsFilter) {
  Show();
  FillIn();
  // This run logs directly on the calling side, without a worker; Ok() starts it.
  W().SetRun([this] {
    W().AddLog(QStringLiteral("Start copy"));
    W().AddLog(QStringLiteral("Copied {F2009_001_001.jpg}"));
  });
  ASSERT_TRUE(W().Ok());
  ASSERT_TRUE(Finished());
  const QStringList lines = W().WizardLog().Lines();

  QString offered;
  QString chosen = Path(QStringLiteral("copy-log"));  // no extension typed
  // The chooser replaces the file dialog: it receives the filter and returns the path, and an
  // empty path counts as cancelled.
  W().SetLogFileChooser([&](const QString& filter) {
    offered = filter;
    return chosen;
  });
  QTest::mouseClick(W().SaveLogButton(), Qt::LeftButton);
  EXPECT_EQ(offered, QStringLiteral("Log file (*.txt)"));
  // No extension was typed, so ".txt" from the filter is added; plain text is the log lines joined
  // by newlines plus a final newline.
  EXPECT_EQ(QString::fromUtf8(Content(Path(QStringLiteral("copy-log.txt")))), lines.join(QLatin1Char('\n')) + "\n");

  // With an .rtf filter the file is written as RTF, with braces inside messages escaped by a
  // backslash.
  W().SetLogFileFilter(QStringLiteral("Log file (*.rtf)"));
  chosen = Path(QStringLiteral("print-log"));
  QTest::mouseClick(W().SaveLogButton(), Qt::LeftButton);
  const QByteArray rtf = Content(Path(QStringLiteral("print-log.rtf")));
  EXPECT_TRUE(rtf.startsWith("{\\rtf1")) << rtf.constData();
  EXPECT_TRUE(rtf.contains("Copied \\{F2009_001_001.jpg\\}")) << rtf.constData();

  chosen.clear();  // the dialog was cancelled
  QTest::mouseClick(W().SaveLogButton(), Qt::LeftButton);
  // A folder that does not exist makes saving fail.
  chosen = Path(QStringLiteral("missing/log.txt"));
  QTest::mouseClick(W().SaveLogButton(), Qt::LeftButton);
  // Only the failed save added a line; the cancelled one logged nothing.
  EXPECT_EQ(W().WizardLog().Lines().size(), lines.size() + 1);
  EXPECT_TRUE(Messages(W()).last().startsWith(QStringLiteral("Error: the log could not be saved as ")))
      << Messages(W()).last().toStdString();
}

TEST_F(WizardWindowTest, AnErrorOfTheRunIsLoggedAndTheWizardCanStillBeClosed) {
  Show();
  FillIn();
  W().SetRun([this] {
    W().RunInWorker([this] {
      W().Progress(10, 50, QStringLiteral("Copying"), {}, QStringLiteral("Copying F2009_001_001.jpg"));
      // Thrown on the worker thread after one progress message.
      throw std::runtime_error("No space left on the target");
    });
    // Not logged, as the expectation below shows: the exception ends the run at RunInWorker.
    W().AddLog(QStringLiteral("never reached"));
  });
  ASSERT_TRUE(W().Ok());
  ASSERT_TRUE(Finished());
  // The exception's text is logged after "Error: ".
  EXPECT_EQ(Messages(W()), QStringList({QStringLiteral("Copying F2009_001_001.jpg"),
                                        QStringLiteral("Error: No space left on the target")}));
  EXPECT_EQ(W().CancelButton()->text(), QStringLiteral("&Close"));
  QTest::keyClick(fWizard, Qt::Key_Escape);
  EXPECT_FALSE(W().isVisible());
}

}  // namespace
