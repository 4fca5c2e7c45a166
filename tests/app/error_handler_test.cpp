/*
 * Checks TErrorHandler through the three callbacks it is given: save, show a message box, and end
 * the program. The parameterised cases feed it runs of error texts. The third identical error in a
 * row ends the program; any other text in between starts the count again. A second test checks the
 * log line and the box text with no callbacks set.
 */
#include "app/error_handler.h"

#include "common/log.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "qt_printers.h"

namespace {

struct Case {
  const char* name;
  QStringList errors;
  int endsAt;  // 1-based position of the error that ends the program; 0 for none
};

class ErrorCount : public ::testing::TestWithParam<Case> {};

TEST_P(ErrorCount, ThirdIdenticalErrorInARowEndsTheProgram) {
  int saves = 0, boxes = 0, ends = 0;
  QString caption;
  // The callbacks are, in order, save, message box (caption and text) and end.
  TErrorHandler handler({[&] {
                           ++saves;
                           // Handle must survive a save callback that throws, because later errors
                           // in the same sequence are still fed in.
                           throw std::runtime_error("disk full");  // must not escape
                         },
                         [&](const QString& c, const QString&) {
                           ++boxes;
                           caption = c;
                         },
                         [&] { ++ends; }});
  int endedAt = 0;
  // Handle returns true when the error ends the program; only the first such position is recorded.
  for (int i = 0; i < GetParam().errors.size(); ++i)
    if (handler.Handle(GetParam().errors[i]) && !endedAt) endedAt = i + 1;
  EXPECT_EQ(endedAt, GetParam().endsAt);
  // The save callback runs once for every error, whatever the count of identical errors.
  EXPECT_EQ(saves, GetParam().errors.size());
  // A box appears exactly when the program is ended, and never on its own.
  EXPECT_EQ(boxes, ends);
  EXPECT_EQ(ends > 0, GetParam().endsAt > 0);
  if (boxes) {
    EXPECT_EQ(caption, "Appliction error");
  }
}

INSTANTIATE_TEST_SUITE_P(Sequences, ErrorCount,
                         ::testing::Values(Case{"three_same", {"a", "a", "a"}, 3}, Case{"two_same", {"a", "a"}, 0},
                                           Case{"interrupted", {"a", "a", "b", "a", "a"}, 0},
                                           Case{"after_other", {"b", "a", "a", "a"}, 4},
                                           Case{"alternating", {"a", "b", "a", "b", "a", "b"}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ErrorHandler, LogsEveryErrorAndNamesTheLogInTheBox) {
  QTemporaryDir dir;
  TLog::Instance().Init(TLog::Mode::MainProgram, dir.path());
  // No callbacks at all: Handle must still write the log.
  TErrorHandler handler({});
  handler.Handle("Access violation");
  const QStringList lines = TLog::Instance().Lines();
  // The lines are read before Finalize shuts the log down.
  TLog::Instance().Finalize();
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_TRUE(lines.last().contains("TfrmMain.ApplicationEvent")) << lines.last().toStdString();
  EXPECT_TRUE(lines.last().endsWith("| Exception: Access violation")) << lines.last().toStdString();
  // The box text does not depend on a handler instance.
  const QString text = TErrorHandler::BoxText();
  EXPECT_TRUE(
      text.startsWith("Quillora encountered an error and will be shutdown.\nPlease restart the application. \n\n"));
  EXPECT_TRUE(text.contains(TErrorHandler::kSupportAddress + " if this problem occurs often.\n"));
  EXPECT_TRUE(text.endsWith("Attch the log file (\"log.txt\"  in the application directory) to your email."));
}

}  // namespace
