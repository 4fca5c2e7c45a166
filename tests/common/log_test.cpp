/*
 * Tests TLog, which formats each entry as a line of version, time, place, elapsed seconds and
 * text. It keeps these lines in memory between Init and Finalize and writes them to log.txt in the
 * given folder. The fixture replaces the clock through SetClock with a lambda that reads the
 * member now, so a test moves time by assigning to now. A header line is added whenever the place
 * changes. Mode decides whether an existing log.txt is removed at Init or appended to, and
 * TLogSession together with the free Log function goes through TLog::Instance.
 */
#include "common/log.h"
#include "common/version.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QDateTime kStart(QDate(2006, 2, 1), QTime(10, 0, 0));

// The first two columns of every line: version and time.
QString Prefix(const QDateTime& time) {
  // The prefix has a fixed width (version padded to 10, then the time), so its size cuts the place
  // out of any line, whatever the time.
  return VersionText(4).leftJustified(10) + " | " + time.toString("dd-MM-yyyy HH:mm:ss") + " | ";
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // The clock is set before any Init or Write, so every time stamp comes from now.
    log.SetClock([this] { return now; });
  }
  QString LogFile() const { return dir.filePath("log.txt"); }

  QTemporaryDir dir;
  TLog log;
  QDateTime now = kStart;
};

TEST_F(LogTest, WritesExactHeaderAndEntryLines) {
  log.Init(TLog::Mode::MainProgram, dir.path());
  log.Write("TdmFoto.Create", "start");
  now = now.addSecs(3);
  log.Write("TdmFoto.Create", "ready");

  const QString v = VersionText(4).leftJustified(10);
  // The place is padded to 40 characters. The header ends in " - | " and dashes, the first entry
  // leaves the seconds blank, and 3 seconds later the column reads "  3 secs", right-aligned to
  // three digits.
  const QStringList expected = {
      v + " | 01-02-2006 10:00:00 | TdmFoto.Create                         - | -------------------------------",
      v + " | 01-02-2006 10:00:00 | TdmFoto.Create                           |          | start",
      v + " | 01-02-2006 10:00:03 | TdmFoto.Create                           |   3 secs | ready",
  };
  EXPECT_EQ(log.Lines(), expected);
}

TEST_F(LogTest, HeaderOnlyWhenPlaceChanges) {
  log.Init(TLog::Mode::MainProgram, dir.path());
  log.Write("TdmMain.Create", "start");
  log.Write("TdmMain.Create", "ready");
  log.Write("TdmFoto.Create", "start");
  log.Write("TdmMain.Create", "-- again");

  const QString header = " - | -------------------------------";
  QStringList headers;
  for (const QString& line : log.Lines())
    if (line.endsWith(header)) headers << line.mid(Prefix(now).size()).chopped(header.size()).trimmed();
  EXPECT_EQ(headers, (QStringList{"TdmMain.Create", "TdmFoto.Create", "TdmMain.Create"}));
  // Seven lines: four entries plus three headers, because the two consecutive TdmMain.Create
  // entries share one.
  EXPECT_EQ(log.Lines().size(), 7);
}

TEST_F(LogTest, SecondsColumnCountsFromTheLastTimedEntry) {
  // The reference time moves only when an entry shows seconds, so sub-second steps add up.
  struct Step {
    int atMs;
    const char* column;
  };
  // Trace: the reference is 0; 700 ms gives 0.7 s, which is blank; 1400 ms gives 1.4 s, shown as
  // 1, and the reference moves to 1400; 1900 gives 0.5 s; 4400 gives 3.0 s and moves the
  // reference; 129400 gives 125.
  const Step steps[] = {
      {0, "        "},       // first entry: the reference is set
      {700, "        "},     // 0.7 s: blank, reference stays
      {1400, "  1 secs"},    // 1.4 s after the reference (not 0.7 after the last line)
      {1900, "        "},    // 0.5 s after the new reference
      {4400, "  3 secs"},    //
      {129400, "125 secs"},  // wider numbers keep the column layout
  };
  log.Init(TLog::Mode::MainProgram, dir.path());
  for (const Step& step : steps) {
    now = kStart.addMSecs(step.atMs);
    log.Write("TImport.Run", "step");
    const QString expected = Prefix(now) + QString("TImport.Run").leftJustified(40) + " | " + step.column + " | step";
    EXPECT_EQ(log.Lines().last(), expected) << "at " << step.atMs << " ms";
  }
}

TEST_F(LogTest, LongTextsAreNotCut) {
  log.Init(TLog::Mode::MainProgram, dir.path());
  const QString where = "TfrmPhotoOrderManager.ImportOrdersFromTheServer";  // over 40 characters
  log.Write(where, "Exception: x");
  // A place over 40 characters is written whole, and the later columns shift right.
  EXPECT_EQ(log.Lines().last(), Prefix(now) + where + " |          | Exception: x");
}

TEST_F(LogTest, NothingIsKeptBeforeInitOrAfterFinalize) {
  log.Write("Early", "lost");
  EXPECT_TRUE(log.Lines().isEmpty());

  log.Init(TLog::Mode::MainProgram, dir.path());
  log.Write("Main", "kept");
  log.Finalize();
  log.Write("Late", "lost");

  EXPECT_FALSE(log.IsActive());
  EXPECT_TRUE(log.Lines().isEmpty());
  const QString text = QString::fromUtf8(ReadAll(LogFile()));
  EXPECT_TRUE(text.contains("kept"));
  EXPECT_FALSE(text.contains("lost"));
}

TEST_F(LogTest, APreviousLogGoesOrStaysByMode) {
  // The main program starts its log anew; the presenter appends to what is there.
  struct Case {
    TLog::Mode mode;
    QStringList kept;
  };
  const Case cases[] = {{TLog::Mode::MainProgram, {}},
                        {TLog::Mode::Appending, {"presenter line 1", "presenter line 2"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.mode));
    // The old file mixes "\r\n" and "\n"; the expected result rejoins every kept line with "\r\n",
    // so the old lines are rewritten rather than copied byte for byte.
    WriteAll(LogFile(), "presenter line 1\r\npresenter line 2\n");
    TLog run;
    run.Init(c.mode, dir.path());
    EXPECT_EQ(QFile::exists(LogFile()), !c.kept.isEmpty());
    run.Write("TfrmMain.FormShow", "start");
    // Lines are taken before Finalize because afterwards Lines is empty.
    const QStringList lines = run.Lines();
    run.Finalize();
    EXPECT_EQ(ReadAll(LogFile()), ((c.kept + lines).join("\r\n") + "\r\n").toUtf8());
  }
}

TEST_F(LogTest, UnwritableFolderIsIgnored) {
  log.Init(TLog::Mode::MainProgram, dir.filePath("missing/folder"));
  log.Write("Main", "start");
  log.Finalize();
  EXPECT_FALSE(log.IsActive());
  // A missing folder is not created, and nothing fails.
  EXPECT_FALSE(QFile::exists(dir.filePath("missing/folder/log.txt")));
}

TEST(LogSession, ProgramMainWritesThroughTheProcessLog) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  {
    TLogSession session(TLog::Mode::MainProgram, dir.path());
    Log("Transora.Main", "start");
    // Two lines: the header for Transora.Main and the entry itself.
    EXPECT_EQ(TLog::Instance().Lines().size(), 2);
  }
  // The session has ended, so this entry must not reach the file.
  Log("Transora.Main", "after the session");
  const QStringList lines = QString::fromUtf8(ReadAll(dir.filePath("log.txt"))).split("\r\n", Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[1].endsWith("| start"));
}

}  // namespace
