// The wizard's rules without a window: which pages Next and Previous enter, the hooks that may refuse,
// the checks that decide OK, and the run's state and cancel flag.
#include "common/wizard_model.h"

#include <QSet>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Three option pages (1, 2, 3) between the introduction (0) and the final page (4).
class WizardModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* caption : {"Source|Choose the source", "Target|Choose the target", "Options"})
      model.AddPage(QString::fromUtf8(caption));
  }
  void Record(int left, int entered) { calls.push_back({left, entered}); }

  TWizardModel model;
  std::vector<std::pair<int, int>> calls;
};

TEST_F(WizardModelTest, PagesAreNumberedFromTheIntroductionToTheFinalPageAndCaptionsSplitAtTheBar) {
  EXPECT_EQ(model.PageCount(), 5);
  EXPECT_EQ(model.FinalPage(), 4);
  EXPECT_EQ(model.AddPage(QStringLiteral("Summary")), 4);  // before the final page, which moves on
  EXPECT_EQ(model.FinalPage(), 5);
  struct Case {
    const char* caption;
    const char* title;
    const char* comment;
  } cases[] = {
      {"Selection options|Select if you want to publish", "Selection options", "Select if you want to publish"},
      {"Photo selection", "Photo selection", ""},
      {"Page setup|Headers | footers", "Page setup", "Headers | footers"},
      {"|Only a comment", "", "Only a comment"},
  };
  for (const Case& c : cases) {
    model.SetCaption(1, QString::fromUtf8(c.caption));
    EXPECT_EQ(model.Title(1), QString::fromUtf8(c.title)) << c.caption;
    EXPECT_EQ(model.Comment(1), QString::fromUtf8(c.comment)) << c.caption;
  }
}

TEST_F(WizardModelTest, NextAndPreviousPassOverHiddenPagesAndNeverEnterTheFinalPage) {
  struct Case {
    const char* name;
    QSet<int> hidden;
    bool skipIntro;
    std::vector<int> forward;  // from the opening page
    std::vector<int> back;     // from the last page reached
  } cases[] = {
      {"all shown", {}, false, {0, 1, 2, 3}, {3, 2, 1, 0}},
      {"middle hidden", {2}, false, {0, 1, 3}, {3, 1, 0}},
      {"first and last hidden", {1, 3}, false, {0, 2}, {2, 0}},
      {"all options hidden", {1, 2, 3}, false, {0}, {0}},
      {"intro skipped", {}, true, {1, 2, 3}, {3, 2, 1, 0}},
      {"intro skipped, first hidden", {1}, true, {2, 3}, {3, 2, 0}},
      {"intro skipped, nothing after it", {1, 2, 3}, true, {0}, {0}},
      {"intro hidden", {0}, false, {1, 2, 3}, {3, 2, 1}},
  };
  for (const Case& c : cases) {
    TWizardModel m;
    for (int i = 0; i < 3; ++i) m.AddPage(QStringLiteral("Page %1").arg(i + 1));
    for (int page : c.hidden) m.SetHidden(page, true);
    m.SetSkipIntro(c.skipIntro);
    m.Start();
    std::vector<int> forward{m.Current()};
    while (m.Next()) forward.push_back(m.Current());
    EXPECT_EQ(forward, c.forward) << c.name;
    EXPECT_EQ(m.NextPage(), -1) << c.name;
    std::vector<int> back{m.Current()};
    while (m.Previous()) back.push_back(m.Current());
    EXPECT_EQ(back, c.back) << c.name;
  }
}

TEST_F(WizardModelTest, TheFinalPageCannotBeHidden) {
  model.SetHidden(model.FinalPage(), true);
  EXPECT_FALSE(model.IsHidden(model.FinalPage()));
}

TEST_F(WizardModelTest, HooksSeeThePageLeftAndThePageEnteredAndMayRefuse) {
  model.SetHidden(2, true);
  model.SetNextHook([this](int left, int entered) {
    Record(left, entered);
    return entered != 3;  // the page left is not complete yet
  });
  model.SetPreviousHook([this](int left, int entered) {
    Record(-left, -entered);
    return true;
  });
  model.Start();
  EXPECT_TRUE(model.Next());
  EXPECT_FALSE(model.Next());
  EXPECT_EQ(model.Current(), 1);
  EXPECT_TRUE(model.Previous());
  EXPECT_EQ(model.Current(), 0);
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{0, 1}, {1, 3}, {-1, -0}}));

  // Jumps ask the hook of their direction; hidden pages and the final page cannot be jumped to.
  calls.clear();
  EXPECT_FALSE(model.GoTo(3));
  EXPECT_FALSE(model.GoTo(2));
  EXPECT_FALSE(model.GoTo(model.FinalPage()));
  EXPECT_TRUE(model.GoTo(1));
  EXPECT_TRUE(model.GoTo(0));
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{0, 3}, {0, 1}, {-1, -0}}));
}

TEST_F(WizardModelTest, AHookThatHidesThePageAboutToBeEnteredSendsTheStepOnToTheNextVisibleOne) {
  // Leaving the first page with the mode "user selection" hides the target page.
  model.SetNextHook([this](int left, int entered) {
    Record(left, entered);
    if (left == 1) model.SetHidden(2, true);
    return true;
  });
  model.Start();
  ASSERT_TRUE(model.Next());
  ASSERT_TRUE(model.Next());
  EXPECT_EQ(model.Current(), 3);
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {1, 3}}));
}

TEST_F(WizardModelTest, PassingOverTheIntroductionFillsTheFirstPageThroughTheHook) {
  model.SetSkipIntro(true);
  model.SetNextHook([this](int left, int entered) {
    Record(left, entered);
    return true;
  });
  model.Start();
  EXPECT_EQ(model.Current(), 1);
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{0, 1}}));

  // A page that refuses to be entered keeps the introduction in front.
  model.SetNextHook([](int, int) { return false; });
  model.Start();
  EXPECT_EQ(model.Current(), 0);
}

TEST_F(WizardModelTest, OkRunsEveryCheckAndEntersTheFinalPageOnlyWhenAllPass) {
  QString name;
  bool anyOption = false;
  EXPECT_EQ(
      model.AddCheck(
          QStringLiteral("name"), [&] { return name.isEmpty() ? QStringLiteral("Name is required") : QString(); }, 7),
      0);
  EXPECT_EQ(
      model.AddCheck(QStringLiteral("options"),
                     [&] { return anyOption ? QString() : QStringLiteral("Select at least 1 of the 2 options"); }),
      1);
  EXPECT_EQ(model.CheckName(0), QStringLiteral("name"));
  EXPECT_EQ(model.CheckControl(0), 7);
  EXPECT_EQ(model.CheckControl(1), -1);
  model.Start();
  model.Next();

  EXPECT_EQ(model.CheckMessages(), QStringList({"Name is required", "Select at least 1 of the 2 options"}));
  EXPECT_FALSE(model.AllChecksPass());
  EXPECT_FALSE(model.Ok());
  EXPECT_EQ(model.State(), TWizardModel::TState::Choosing);
  EXPECT_EQ(model.Current(), 1);

  name = QStringLiteral("Holiday");
  EXPECT_EQ(model.CheckMessages(), QStringList({"", "Select at least 1 of the 2 options"}));
  EXPECT_FALSE(model.Ok());
  anyOption = true;
  EXPECT_TRUE(model.AllChecksPass());
  EXPECT_TRUE(model.Ok());
  EXPECT_EQ(model.State(), TWizardModel::TState::Running);
  EXPECT_EQ(model.Current(), model.FinalPage());

  // The run owns the wizard now: no way back to the pages, no second OK.
  EXPECT_FALSE(model.Previous());
  EXPECT_FALSE(model.GoTo(1));
  EXPECT_FALSE(model.Ok());
  EXPECT_EQ(model.Current(), model.FinalPage());
}

TEST_F(WizardModelTest, CancelCountsOnlyDuringTheRunAndIsReportedOnce) {
  EXPECT_FALSE(model.RequestCancel());  // Cancel before the run closes the window instead
  EXPECT_FALSE(model.CancelRequested());
  ASSERT_TRUE(model.Ok());

  // A worker polls the flag while the user thread asks to cancel.
  std::thread worker([this] {
    while (!model.CancelRequested()) std::this_thread::yield();
  });
  EXPECT_TRUE(model.RequestCancel());
  EXPECT_FALSE(model.RequestCancel());
  worker.join();
  EXPECT_TRUE(model.CancelRequested());

  model.Finish();
  EXPECT_EQ(model.State(), TWizardModel::TState::Finished);
  EXPECT_FALSE(model.RequestCancel());
  EXPECT_FALSE(model.Next());
}

TEST(WizardPercentTest, IsWithinZeroToHundredAndTakesAZeroTotalAsOne) {
  struct Case {
    qint64 done, total;
    int percent;
  } cases[] = {
      {0, 0, 0}, {1, 0, 100}, {1, 3, 33}, {3, 3, 100}, {4, 3, 100}, {-1, 3, 0}, {5'000'000'000, 10'000'000'000, 50}};
  for (const Case& c : cases) EXPECT_EQ(TWizardModel::Percent(c.done, c.total), c.percent) << c.done << "/" << c.total;
}

}  // namespace
