// The final page's log: time-stamped lines, repeats left out, saved as text or rich text.
#include "temp_folder_test_base.h"

#include "common/wizard_log.h"

#include <QRegularExpression>

namespace {

// Each test starts with a fresh log whose clock reads now, 14:05:09, which is the stamp the save
// tests expect on every line.
class WizardLogTest : public TempFolderTest {
 protected:
  QTime now{14, 5, 9};
  // The log asks the lambda for the time when it adds a line, so moving now between calls changes
  // the stamp of later lines only.
  TWizardLog log{[this] { return now; }};
};

TEST_F(WizardLogTest, LinesCarryTheTimeAndLeaveOutAMessageEqualToThePreviousOne) {
  struct Step {
    const char* message;
    int second;
    const char* added;  // "" when nothing is added
  } steps[] = {
      {"Start backup", 9, "14:05:09 - Start backup"},
      {"Adding files ...", 10, "14:05:10 - Adding files ..."},
      {"Adding files ...", 11, ""},
      {"", 12, ""},  // nothing to say, and no break in the repeat either
      {"Adding files ...", 13, ""},
      {"Burning", 14, "14:05:14 - Burning"},
      {"Adding files ...", 15, "14:05:15 - Adding files ..."},  // only the previous message counts
  };
  QStringList expected;
  for (const Step& step : steps) {
    // Each step first sets the clock, so a line that is added carries that step's second, e.g.
    // 14:05:10 for the second step.
    now.setHMS(14, 5, step.second);
    EXPECT_EQ(log.Add(QString::fromUtf8(step.message)), QString::fromUtf8(step.added)) << step.message;
    // Only the steps that add a line go into the expected list; the repeats and the empty message
    // add nothing.
    if (*step.added) expected << QString::fromUtf8(step.added);
  }
  EXPECT_EQ(log.Lines(), expected);

  // Clear also forgets the previous message, so the same text as the last line is stamped again,
  // with the clock still at 14:05:15.
  log.Clear();
  EXPECT_TRUE(log.IsEmpty());
  EXPECT_EQ(log.Add(QStringLiteral("Adding files ...")), QStringLiteral("14:05:15 - Adding files ..."));
}

TEST_F(WizardLogTest, SavesPlainTextReplacingAnEarlierFile) {
  log.Add(QStringLiteral("Start export"));
  log.Add(QStringLiteral("Exporting: C:\\foto\\F2009_001_001.jpg — été"));
  // The file already holds longer text, so an exact content match shows the save replaces the file
  // instead of writing over its start.
  const QString path = Make(QStringLiteral("export log.txt"), "an older, longer log that must go away\n");
  QString error;
  ASSERT_TRUE(log.SaveToFile(path, &error)) << error.toStdString();
  EXPECT_EQ(QString::fromUtf8(Content(path)),
            QStringLiteral("14:05:09 - Start export\n14:05:09 - Exporting: C:\\foto\\F2009_001_001.jpg — été\n"));
}

TEST_F(WizardLogTest, SavesRichTextWhenTheNameEndsInRtf) {
  log.Add(QStringLiteral("Printing {PHOTOGRAPHER} to C:\\out"));
  log.Add(QStringLiteral("Caption: café"));
  // The upper-case extension still selects rich text, so the match on the name's ending ignores
  // case.
  const QString path = Path(QStringLiteral("print.RTF"));
  ASSERT_TRUE(log.SaveToFile(path));
  const QByteArray rtf = Content(path);
  EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi")) << rtf.constData();
  EXPECT_TRUE(rtf.trimmed().endsWith('}'));
  // Braces and backslashes of the text are escaped, so the groups of the document still balance.
  EXPECT_TRUE(rtf.contains("Printing \\{PHOTOGRAPHER\\} to C:\\\\out\\par")) << rtf.constData();
  EXPECT_TRUE(rtf.contains("Caption: caf\\u233?\\par")) << rtf.constData();
  // Escaped backslashes and braces are removed first, so only the document's structural braces are
  // counted.
  const QString unescaped = QString::fromLatin1(rtf).remove(QRegularExpression(QStringLiteral(R"(\\[\\{}])")));
  EXPECT_EQ(unescaped.count(QLatin1Char('{')), unescaped.count(QLatin1Char('}')));
  EXPECT_EQ(rtf.count("\\par"), 2);
}

TEST_F(WizardLogTest, AFolderThatIsNotThereIsReportedNotWritten) {
  log.Add(QStringLiteral("Start backup"));
  QString error;
  EXPECT_FALSE(log.SaveToFile(Path(QStringLiteral("missing/log.txt")), &error));
  EXPECT_FALSE(error.isEmpty());
  // The failed save creates neither the folder nor the file.
  EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("missing/log.txt"))));
}

}  // namespace
