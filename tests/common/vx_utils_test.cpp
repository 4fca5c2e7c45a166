/*
 * Tests the text, number and date helpers of vx_utils and the helpers that start programs, mostly
 * as tables of input and expected output. The date tests pin down which separators and fixed
 * positions the parsers accept, how the Try variants answer std::nullopt where the throwing ones
 * raise EDateError carrying the text, and how an EXIF date and time fall back part by part. The
 * program tests start /bin/sh and /bin/sleep, so they need a Unix-like system.
 */
#include "common/shell.h"
#include "common/vx_utils.h"

#include <gtest/gtest.h>

#include <optional>

using namespace vx_utils;

namespace {

TEST(VxUtils, ZeroPadded) {
  struct Case {
    int n, width;
    const char* expected;
  };
  // Only the last width digits are kept: 1234 at width 3 gives "234", and width 0 gives an empty
  // string.
  const Case cases[] = {
      {7, 3, "007"}, {1234, 3, "234"}, {0, 2, "00"}, {12, 5, "00012"}, {5, 1, "5"}, {42, 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ZeroPadded(c.n, c.width), c.expected) << c.n << " width " << c.width;
}

TEST(VxUtils, SecondsOfDayRoundsUpAboveHalfASecond) {
  struct Case {
    QTime time;
    int expected;
  };
  // Exactly half a second rounds down and anything above rounds up: 3723.5 s stays 3723, 3723.501
  // s becomes 3724, and 23:59:59.999 gives 86400, one past the last second of a day.
  const Case cases[] = {
      {QTime(0, 0, 0, 0), 0},
      {QTime(1, 2, 3, 500), 3723},
      {QTime(1, 2, 3, 501), 3724},
      {QTime(23, 59, 59, 999), 86400},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SecondsOfDay(c.time), c.expected) << c.time.toString("HH:mm:ss.zzz").toStdString();
}

TEST(VxUtils, SplitDigits) {
  struct Case {
    const char* text;
    int number;
    const char* rest;
  };
  // All digits are joined in order into one number and everything else into rest: "F2006_012"
  // gives 2006 and 012 joined, 2006012, with rest "F_"; no digits gives 0.
  const Case cases[] = {
      {"F2006_012", 2006012, "F_"},
      {"12a3", 123, "a"},
      {"abc", 0, "abc"},
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    const TDigitSplit split = SplitDigits(c.text);
    EXPECT_EQ(split.number, c.number) << c.text;
    EXPECT_EQ(split.rest, c.rest) << c.text;
  }
}

TEST(VxUtils, SplitList) {
  struct Case {
    const char* text;
    QStringList expected;
  };
  // Only a trailing separator is dropped, so ";" gives one empty item and an empty text gives
  // none.
  const Case cases[] = {
      {"a;b;c", {"a", "b", "c"}}, {"a;b;", {"a", "b"}},  // a trailing separator gives no empty item
      {"a;;b", {"a", "", "b"}},   {";", {""}},          {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitList(c.text, ';'), c.expected) << c.text;
}

TEST(VxUtils, SplitAtFirstSeparator) {
  struct Case {
    const char* text;
    const char* separator;
    const char* before;
    const char* after;
  };
  // Splits at the first occurrence only; with no separator both parts are empty rather than the
  // whole text going before.
  const Case cases[] = {
      {"key=value", "=", "key", "value"}, {"a=b=c", "=", "a", "b=c"}, {"a::b", "::", "a", "b"}, {"=x", "=", "", "x"},
      {"no separator", "=", "", ""},
  };
  for (const Case& c : cases) {
    const auto [before, after] = SplitAt(c.text, c.separator);
    EXPECT_EQ(before, c.before) << c.text;
    EXPECT_EQ(after, c.after) << c.text;
  }
}

TEST(VxUtils, FirstAndLastWord) {
  struct Case {
    const char* text;
    const char* first;
    const char* last;
  };
  const Case cases[] = {
      {"Canon EOS 40D", "Canon", "40D"},
      {"single", "single", "single"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FirstWord(c.text), c.first) << c.text;
    EXPECT_EQ(LastWord(c.text), c.last) << c.text;
  }
}

TEST(VxUtils, IsNumber) {
  struct Case {
    QString text;
    bool expected;
  };
  // Only ASCII digits count, not other Unicode digits; an empty text, a sign, a blank or a decimal
  // point make it false.
  const Case cases[] = {
      {"0123", true}, {"7", true},   {"", false},    {"12a", false},
      {"-1", false},  {" 1", false}, {"1.5", false}, {QString::fromUtf8("١٢"), false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsNumber(c.text), c.expected) << c.text.toStdString();
}

TEST(VxUtils, SmallTextHelpers) {
  EXPECT_TRUE(IsBlank(" \t\r\n"));
  EXPECT_TRUE(IsNotBlank(" x "));
  EXPECT_EQ(ReplaceAll("abc", {"ab", "bc"}, "x"), "xc");  // patterns apply in turn
  EXPECT_EQ(ReplaceAll("img-1#2.jpg", {"-", "#"}, "_"), "img_1_2.jpg");
  // Strips every character up to and including the given one from both ends, here control
  // characters, tab, CR, LF and spaces; the blank inside stays.
  EXPECT_EQ(TrimCharactersUpTo(QString("\x01\t abc def \r\n"), u' '), "abc def");
  EXPECT_EQ(TrimCharactersUpTo("   ", u' '), "");
  // Appends the given number of copies; zero leaves the text as it is.
  EXPECT_EQ(RepeatCharacter("ab", '-', 3), "ab---");
  EXPECT_EQ(RepeatCharacter("ab", '-', 0), "ab");
  EXPECT_EQ(UrlWithSlash("http://example.org/album"), "http://example.org/album/");
  EXPECT_EQ(UrlWithSlash("http://example.org/album/"), "http://example.org/album/");
  EXPECT_EQ(CountCharacter("F2006_012_003", '_'), 2);
}

TEST(VxUtils, ParseDate) {
  struct Case {
    const char* text;
    QChar separator;
    std::optional<QDate> expected;
  };
  const QDate feb1(2006, 2, 1);
  // With the year last the text is day-month-year, with the year first year-month-day. "-", "/",
  // "\" and ":" separate whatever separator is passed, "." only when it is the one passed, and
  // impossible dates give nullopt.
  const Case cases[] = {
      {"01-02-2006", '-', feb1},
      {"01/02/2006", '-', feb1},
      {"01\\02\\2006", '-', feb1},
      {"01:02:2006", '-', feb1},
      {"01.02.2006", '.', feb1},  // the locale's own separator
      {"2006-02-01", '-', feb1},
      {"2006/02/01 13:45", '-', feb1},  // whatever follows the date is ignored
      {"29-02-2008", '-', QDate(2008, 2, 29)},
      {"01.02.2006", '-', std::nullopt},  // "." is not a separator here: read as y-m-d
      {"31-02-2006", '-', std::nullopt},
      {"2006-13-01", '-', std::nullopt},
      {"1-2-2006", '-', std::nullopt},  // positions are fixed
      {"-1-02-2006", '-', std::nullopt},
      {"", '-', std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TryParseDate(c.text, c.separator), c.expected) << c.text;
    if (c.expected) {
      // The throwing variant is called only where a date is expected.
      EXPECT_EQ(ParseDate(c.text, c.separator), *c.expected) << c.text;
    }
  }
}

TEST(VxUtils, ParseDateRaisesWithTheText) {
  try {
    ParseDate("31-02-2006", '-');
    FAIL() << "no error";
  } catch (const EDateError& e) {
    // The message is the text followed by a fixed phrase.
    EXPECT_EQ(e.Message(), "31-02-2006 Is geen geldige datum");
  }
}

TEST(VxUtils, ParseTimeAfterDate) {
  struct Case {
    const char* text;
    QChar separator;
    std::optional<QTime> expected;
  };
  // The time is read after a blank at the ninth character or later; the passed separator and "-"
  // both split hours, minutes and optional seconds, and a one-digit hour is accepted.
  const Case cases[] = {
      {"01-02-2006 13:45:10", ':', QTime(13, 45, 10)},
      {"01-02-2006 13-45", ':', QTime(13, 45)},
      {"2006/02/01 7:05", ':', QTime(7, 5)},
      {"01-02-2006 13.45.10", '.', QTime(13, 45, 10)},
      {"1-2-2006 13:45", ':', QTime(13, 45)},  // blank at the ninth character
      {"1-2-06 13:45", ':', std::nullopt},     // blank before the eighth character
      {"01-02-2006", ':', std::nullopt},       // no time at all
      {"01-02-2006 25:00", ':', std::nullopt},
      {"01-02-2006 12:61", ':', std::nullopt},
      {"01-02-2006 12:30 pm", ':', std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(TryParseTimeAfterDate(c.text, c.separator), c.expected) << c.text;

  try {
    ParseTimeAfterDate("01-02-2006 25:00", ':');
    FAIL() << "no error";
  } catch (const EDateError& e) {
    EXPECT_EQ(e.Message(), "01-02-2006 25:00 Is geen geldige datum/tijd");
  }
}

TEST(VxUtils, ExifDateTimeFallsBackPerPart) {
  struct Case {
    const char* text;
    QDateTime expected;
  };
  const QDate may1(2006, 5, 1);
  // Date and time fall back separately: a bad time becomes midnight, a bad or zero date becomes
  // NoDate with the time kept, and only blanks or an empty text give NoDateTime.
  const Case cases[] = {
      {"2006:05:01 12:34:56", QDateTime(may1, QTime(12, 34, 56))},
      {"2006:05:01 25:61:00", QDateTime(may1, QTime(0, 0))},
      {"2006:05:01", QDateTime(may1, QTime(0, 0))},
      {"0000:00:00 00:00:00", QDateTime(NoDate(), QTime(0, 0))},
      {"2006:02:30 08:15:00", QDateTime(NoDate(), QTime(8, 15))},
      {"    :  :     :  :  ", NoDateTime()},
      {"", NoDateTime()},
  };
  for (const Case& c : cases) EXPECT_EQ(ExifDateTime(c.text), c.expected) << c.text;
  // NoDate is 1 January 1900.
  EXPECT_EQ(NoDate(), QDate(1900, 1, 1));
}

TEST(VxUtils, RunAndWaitAnswersTheExitCode) {
  struct Case {
    const char* program;
    QStringList arguments;
    int timeoutMs;
    int expected;
  };
  // The exit code comes back; a program that cannot start, one killed by a signal and one that
  // outlasts its 50 ms timeout all give -1, and an argument containing a blank reaches the program
  // as one argument.
  const Case cases[] = {
      {"/bin/sh", {"-c", "exit 3"}, -1, 3},
      {"/bin/sh", {"-c", "test \"$1\" = 'a b'", "sh", "a b"}, -1, 0},  // arguments are not split
      {"/nonexistent/program", {}, -1, -1},
      {"/bin/sh", {"-c", "kill -9 $$"}, -1, -1},
      {"/bin/sleep", {"30"}, 50, -1},  // killed when it outlasts the timeout
  };
  for (const Case& c : cases)
    EXPECT_EQ(RunAndWait(c.program, c.arguments, c.timeoutMs), c.expected)
        << c.program << " " << c.arguments.join(' ').toStdString();
}

TEST(Shell, ReportsProgramsThatCannotStart) {
  // Both report false when the program cannot be started.
  EXPECT_FALSE(OpenWithParameter("/nonexistent/uploader", {"request.xml"}));
  EXPECT_FALSE(OpenCommandPrompt(QString(), "/nonexistent/terminal"));
}

}  // namespace
