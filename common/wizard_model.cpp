/*
 * Keeps the wizard's pages, its navigation, its checks and its run state without any window. The
 * page list always holds the introduction first and the final page last, and AddPage inserts
 * between them. Next, Previous, GoTo and Start all move through Step or Switch, which ask the
 * direction's hook before changing fCurrent. Ok moves from Choosing to Running only when every
 * check passes, and Finish moves on to Finished. The atomic cancel flag links RequestCancel on the
 * interface thread to a worker's polling.
 */
#include "common/wizard_model.h"

#include <algorithm>

namespace {

QPair<QString, QString> SplitCaption(const QString& caption) {
  const qsizetype bar = caption.indexOf(QLatin1Char('|'));
  if (bar < 0) return {caption, QString()};
  return {caption.left(bar), caption.mid(bar + 1)};
}

}  // namespace

TWizardModel::TWizardModel() {
  fPages.append(TPage());  // the introduction
  fPages.append(TPage());  // the final page
}

int TWizardModel::AddPage(const QString& caption) {
  const int index = FinalPage();
  // Inserting at the final page's index pushes the final page up by one, so it stays last. With
  // only the introduction and final page present, the first added page becomes 1.
  fPages.insert(index, TPage());
  SetCaption(index, caption);
  return index;
}

void TWizardModel::SetCaption(int page, const QString& caption) {
  const auto [title, comment] = SplitCaption(caption);
  fPages[page].title = title;
  fPages[page].comment = comment;
}

QString TWizardModel::Title(int page) const {
  return fPages.at(page).title;
}

QString TWizardModel::Comment(int page) const {
  return fPages.at(page).comment;
}

void TWizardModel::SetHidden(int page, bool hidden) {
  // The final page is entered by OK alone; hiding it would leave the run nowhere to show.
  if (IsOptionPage(page)) fPages[page].hidden = hidden;
}

bool TWizardModel::IsHidden(int page) const {
  return fPages.at(page).hidden;
}

void TWizardModel::Start() {
  if (fState != TState::Choosing) return;
  fCurrent = kIntroPage;
  // Step asks the next-page hook; if it refuses, fCurrent stays on the introduction.
  if (fSkipIntro || IsHidden(kIntroPage)) Step(true);
}

int TWizardModel::NextPage() const {
  for (int page = fCurrent + 1; IsOptionPage(page); ++page)
    if (!IsHidden(page)) return page;
  return -1;
}

int TWizardModel::PreviousPage() const {
  for (int page = fCurrent - 1; IsOptionPage(page); --page)
    if (!IsHidden(page)) return page;
  return -1;
}

bool TWizardModel::Switch(int page, const THook& hook) {
  if (fState != TState::Choosing || !IsOptionPage(page) || IsHidden(page)) return false;
  if (page == fCurrent) return true;
  // IsHidden is checked again because the hook itself may hide the page it was asked to enter.
  if ((hook && !hook(fCurrent, page)) || IsHidden(page)) return false;
  fCurrent = page;
  return true;
}

bool TWizardModel::Step(bool forward) {
  // Each round either switches, fails, or finds one more page hidden: it ends within the page count.
  for (int round = 0; round < PageCount(); ++round) {
    // Targets are recomputed from the unchanged fCurrent each round. From page 1, if the hook
    // hides 2, the next round offers 3 and asks the hook with (1, 3).
    const int target = forward ? NextPage() : PreviousPage();
    if (fState != TState::Choosing || target < 0) return false;
    const THook& hook = forward ? fNextHook : fPreviousHook;
    if (hook && !hook(fCurrent, target)) return false;
    if (!IsHidden(target)) {
      fCurrent = target;
      return true;
    }
  }
  return false;
}

bool TWizardModel::Next() {
  return Step(true);
}

bool TWizardModel::Previous() {
  return Step(false);
}

bool TWizardModel::GoTo(int page) {
  return Switch(page, page > fCurrent ? fNextHook : fPreviousHook);
}

int TWizardModel::AddCheck(const QString& name, TCheck check, int control) {
  fChecks.append({name, std::move(check), control});
  return CheckCount() - 1;
}

QStringList TWizardModel::CheckMessages() const {
  QStringList messages;
  for (const TNamedCheck& check : fChecks) messages << (check.check ? check.check() : QString());
  return messages;
}

bool TWizardModel::AllChecksPass() const {
  const QStringList messages = CheckMessages();
  return std::all_of(messages.begin(), messages.end(), [](const QString& m) { return m.isEmpty(); });
}

bool TWizardModel::Ok() {
  if (fState != TState::Choosing || !AllChecksPass()) return false;
  fCancel = false;
  // The final page is entered only here, since NextPage and PreviousPage never go past the option
  // pages.
  fCurrent = FinalPage();
  fState = TState::Running;
  return true;
}

void TWizardModel::Finish() {
  if (fState == TState::Running) fState = TState::Finished;
}

bool TWizardModel::RequestCancel() {
  if (fState != TState::Running) return false;
  // exchange answers the previous value, so only the request that changes the flag from false to
  // true answers true.
  return !fCancel.exchange(true);
}

int TWizardModel::Percent(qint64 done, qint64 total) {
  // Example: 250 of 1000 gives 25; 1200 of 1000 is clamped to 100; a total of 0 divides by 1.
  return int(std::clamp<qint64>(done * 100 / std::max<qint64>(total, 1), 0, 100));
}
