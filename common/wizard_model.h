#pragma once
// The rules of every wizard (import, export, backup, restore, orders), without a window: the pages and
// which of them Next and Previous may enter, the checks that decide OK, and the state of the run on the
// final page. The window (common/ui/frm_wizard.h) shows this model; tests drive it directly.
//
// Pages are numbered in order: 0 is the introduction, then the pages added, then the final page.
// Everything here belongs to the user-interface thread except CancelRequested(), which a worker reads.

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

// Where "Do not show this page again" is kept, one key per wizard. The application hands its settings
// in (see TfrmWizard::InstallPageSkips); common/ cannot reach them itself.
class IWizardPageSkips {
 public:
  virtual ~IWizardPageSkips() = default;
  virtual bool IsPageSkipped(const QString& page) const = 0;
  virtual void SetPageSkipped(const QString& page, bool skipped) = 0;
};

class TWizardModel {
 public:
  enum class TState {
    Choosing,  // on the introduction and option pages
    Running,   // OK passed: the final page shows the run
    Finished   // the run returned; only closing is left
  };
  // Called before a switch with (page being left, page being entered); false keeps the current page.
  // Wizards fill the page being entered here, or refuse to leave a page that is not complete.
  using THook = std::function<bool(int left, int entered)>;
  // Answers an empty string when the check passes, else the message shown beside its control.
  using TCheck = std::function<QString()>;

  static constexpr int kIntroPage = 0;

  TWizardModel();

  // "Title|Comment" (the comment may be absent). The page goes before the final page, so the indexes
  // of pages added earlier do not change. Answers the new page's index.
  int AddPage(const QString& caption);
  int PageCount() const { return int(fPages.size()); }
  int FinalPage() const { return PageCount() - 1; }
  void SetCaption(int page, const QString& caption);
  QString Title(int page) const;
  QString Comment(int page) const;

  // A hidden page is passed over by Next and Previous; it stays in place for when it shows again.
  void SetHidden(int page, bool hidden);
  bool IsHidden(int page) const;

  // "Do not show this page again": the wizard then opens on the first visible page after the
  // introduction. Previous still leads back to the introduction, where the user can undo the choice.
  void SetSkipIntro(bool skip) { fSkipIntro = skip; }
  bool SkipIntro() const { return fSkipIntro; }

  // Puts the wizard on its opening page. Passing over the introduction calls the next-page hook as Next
  // would (the page entered gets filled); when the hook refuses, the introduction stays.
  void Start();
  int Current() const { return fCurrent; }

  // The page Next / Previous would enter, -1 when there is none (the final page is reached by OK only).
  int NextPage() const;
  int PreviousPage() const;
  // False when there is no such page, the hook refused, or the wizard is past choosing. A hook that
  // hides the page about to be entered (a mode chosen on the page left) sends the step on to the next
  // visible page, asking the hook again.
  bool Next();
  bool Previous();
  // Jumps to a visible option page (a wizard opened for one album starts on its image page); the hook
  // of the direction of travel is asked.
  bool GoTo(int page);
  void SetNextHook(THook hook) { fNextHook = std::move(hook); }
  void SetPreviousHook(THook hook) { fPreviousHook = std::move(hook); }

  // control is the caller's id of the control the message belongs to (-1: the wizard as a whole).
  // Answers the check's index.
  int AddCheck(const QString& name, TCheck check, int control = -1);
  int CheckCount() const { return int(fChecks.size()); }
  QString CheckName(int check) const { return fChecks.at(check).name; }
  int CheckControl(int check) const { return fChecks.at(check).control; }
  // Runs every check: one entry per check, in the order added, empty for a check that passes.
  QStringList CheckMessages() const;
  bool AllChecksPass() const;

  // OK: runs the checks and, when all pass, enters the final page in the Running state with a cleared
  // cancel flag. False (nothing changes) when a check fails or the wizard is not choosing.
  bool Ok();
  // The run returned.
  void Finish();
  TState State() const { return fState; }
  bool IsRunning() const { return fState == TState::Running; }

  // Answers true only for the request that started the cancellation of a run, so the caller logs it
  // once; outside a run it does nothing.
  bool RequestCancel();
  // Safe from any thread: the run polls it between items.
  bool CancelRequested() const { return fCancel.load(); }

  // done * 100 / total, kept within 0..100; a total of 0 counts as 1.
  static int Percent(qint64 done, qint64 total);

 private:
  struct TPage {
    QString title;
    QString comment;
    bool hidden = false;
  };
  struct TNamedCheck {
    QString name;
    TCheck check;
    int control = -1;
  };
  bool IsOptionPage(int page) const { return page >= 0 && page < FinalPage(); }
  bool Switch(int page, const THook& hook);
  bool Step(bool forward);

  QList<TPage> fPages;
  QList<TNamedCheck> fChecks;
  THook fNextHook;
  THook fPreviousHook;
  int fCurrent = kIntroPage;
  bool fSkipIntro = false;
  TState fState = TState::Choosing;
  std::atomic_bool fCancel{false};
};
