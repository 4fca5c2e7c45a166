#pragma once
// The window every wizard runs in (import, export, backup, restore, orders): a header with the page's
// title and comment, the pages, "< &Previous", "&Next >", "&OK", "&Cancel", and the final page that
// shows the run (two bars, two text lines, the time-stamped log and "Save log").
//
// A wizard adds its pages and checks in its constructor, sets its run, and is shown modal (exec) or
// not (show, usually with Qt::WA_DeleteOnClose) as its caller wants:
//
//   TfrmWizard w(QStringLiteral("BackupWizard"), parent);
//   w.SetIntroduction(QStringLiteral("Backup wizard"), text);
//   const int options = w.AddPage(optionsPage, QStringLiteral("Common backup options|..."));
//   w.AddCheck(QStringLiteral("name"), nameEdit,
//              [=] { return nameEdit->text().isEmpty() ? QStringLiteral("Name is required") : QString(); });
//   w.SetRun([&w] { w.RunInWorker([&w] { ... if (w.Progress(p, i, a, b, msg)) return; ... }); });
//
// The run: OK passes the checks, shows the final page, then calls the run function on this thread. The
// run is over when that function returns; Cancel then reads "&Close". Long work goes through
// RunInWorker, which keeps the window responsive meanwhile (work reads no widgets: take the choices
// before); Progress and AddLog may be called from any thread. An exception out of the run is logged as
// "Error: ..." and ends it. Cancel during a run sets the cancel flag and logs "Processing cancelled";
// the window stays until the run returned. Closing the window during a run does the same and hides it;
// it closes for real (deleted with WA_DeleteOnClose) once the run returned, so the run never outlives it.
//
// Keys: Enter = Next, Ctrl+Enter = OK, Esc = Cancel.

#include "common/wizard_log.h"
#include "common/wizard_model.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

class TfrmWizard : public QDialog {
  Q_OBJECT
 public:
  // name keys "Do not show this page again" in the settings and is the window's objectName.
  explicit TfrmWizard(const QString& name, QWidget* parent = nullptr);
  ~TfrmWizard() override;

  // Where every wizard keeps "Do not show this page again"; the application installs its settings once
  // at start-up. Without one the introduction is always shown and the choice is not kept.
  static void InstallPageSkips(IWizardPageSkips* skips);
  // This wizard only (tests); nullptr goes back to the installed one.
  void SetPageSkips(IWizardPageSkips* skips) { fSkips = skips; }

  // --- pages --------------------------------------------------------------------------------------
  // The introduction (page 0): its title in the header, the text on the page.
  void SetIntroduction(const QString& title, const QString& text);
  // Takes ownership of page; caption is "Title|Comment". Answers the page index for hooks and hiding.
  int AddPage(QWidget* page, const QString& caption);
  void SetPageCaption(int page, const QString& caption);
  void SetPageHidden(int page, bool hidden);
  // Shows an option page directly; before the window is first shown this also overrides the opening
  // page. The hook of the direction of travel may refuse.
  bool ShowPage(int page);
  // (page left, page entered) -> false keeps the current page. Called before every switch.
  void SetNextHook(TWizardModel::THook hook) { fModel.SetNextHook(std::move(hook)); }
  void SetPreviousHook(TWizardModel::THook hook) { fModel.SetPreviousHook(std::move(hook)); }
  QWidget* Page(int page) const;

  // --- checks -------------------------------------------------------------------------------------
  // check answers "" when it passes, else the message shown in red beside control (in the control's
  // layout, right after it; checks without a control show under the pages). OK stays disabled while
  // any check fails. Checks re-run on every page switch and whenever control's value changes (a line
  // edit's text, a check box's state, a combo box's text, a spin box's value); after other changes the
  // wizard calls Recheck().
  int AddCheck(const QString& name, QWidget* control, TWizardModel::TCheck check);
  QLabel* CheckLabel(const QString& name) const;

  // --- the run ------------------------------------------------------------------------------------
  // Called on this thread after OK; the run is over when it returns. An exception it throws is logged.
  void SetRun(std::function<void()> run) { fRun = std::move(run); }
  // For use inside the run: work runs on a worker thread while this thread keeps the window alive;
  // returns when work returned, after its progress was shown. An exception of work is rethrown here.
  void RunInWorker(const std::function<void()>& work);
  // Any thread. Bars in percent (negative leaves a bar as it is), the two text lines, and message for
  // the log (empty: nothing logged). Answers whether the user asked to cancel: the run stops then.
  bool Progress(int overallPercent, int itemPercent, const QString& line1, const QString& line2,
                const QString& message = {});
  // Any thread.
  void AddLog(const QString& message);
  // Any thread.
  bool CancelRequested() const { return fModel.CancelRequested(); }
  // Qt form, e.g. "Log file (*.rtf)" for a wizard whose log is rich text; the default is plain text.
  void SetLogFileFilter(const QString& filter) { fLogFilter = filter; }
  // Answers false (and says why in the log) when the file cannot be written.
  bool SaveLog(const QString& path);
  // Replaces the file dialog of "Save log" (tests): (filter) -> chosen path, empty when cancelled.
  void SetLogFileChooser(std::function<QString(const QString& filter)> chooser) { fChooser = std::move(chooser); }

  // --- state and parts, for wizards and tests -----------------------------------------------------
  const TWizardModel& Model() const { return fModel; }
  const TWizardLog& WizardLog() const { return fLog; }
  QPushButton* PreviousButton() const { return fPrevious; }
  QPushButton* NextButton() const { return fNext; }
  QPushButton* OkButton() const { return fOk; }
  QPushButton* CancelButton() const { return fCancel; }
  QPushButton* SaveLogButton() const { return fSaveLog; }
  QCheckBox* SkipIntroBox() const { return fSkipIntro; }
  QLabel* TitleLabel() const { return fTitle; }
  QLabel* CommentLabel() const { return fComment; }
  QProgressBar* OverallBar() const { return fOverall; }
  QProgressBar* ItemBar() const { return fItem; }
  QLabel* Line1() const { return fLine1; }
  QLabel* Line2() const { return fLine2; }
  QPlainTextEdit* LogView() const { return fLogView; }

 public slots:
  bool Next();
  bool Previous();
  // Runs the checks; on success shows the final page and starts the run.
  bool Ok();
  void Recheck();
  // Cancel: closes the window, or during a run asks the run to stop.
  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildIntroPage();
  void BuildFinalPage();
  void ShowCurrent();
  void UpdateButtons();
  void PlaceCheckLabel(int check);
  void ShowProgress(int overallPercent, int itemPercent, const QString& line1, const QString& line2,
                    const QString& message);
  void AppendLog(const QString& message);
  void RequestCancel();
  void StartRun();
  void FinishRun();
  void ChooseLogFile();
  IWizardPageSkips* Skips() const;

  TWizardModel fModel;
  TWizardLog fLog;
  IWizardPageSkips* fSkips = nullptr;
  std::function<void()> fRun;
  std::function<QString(const QString&)> fChooser;
  QString fLogFilter;
  bool fOpened = false;         // shown at least once
  bool fStarted = false;        // the opening page was chosen
  bool fCloseAfterRun = false;  // the window was closed during the run

  QLabel* fTitle = nullptr;
  QLabel* fComment = nullptr;
  QStackedWidget* fPages = nullptr;
  QLabel* fIntroText = nullptr;
  QCheckBox* fSkipIntro = nullptr;
  QVBoxLayout* fMessages = nullptr;  // messages of checks that have no place beside a control
  struct TCheckView {
    QWidget* control = nullptr;
    QLabel* label = nullptr;
    bool placed = false;
  };
  QList<TCheckView> fCheckViews;
  QProgressBar* fOverall = nullptr;
  QProgressBar* fItem = nullptr;
  QLabel* fLine1 = nullptr;
  QLabel* fLine2 = nullptr;
  QPlainTextEdit* fLogView = nullptr;
  QPushButton* fSaveLog = nullptr;
  QPushButton* fPrevious = nullptr;
  QPushButton* fNext = nullptr;
  QPushButton* fOk = nullptr;
  QPushButton* fCancel = nullptr;
};
