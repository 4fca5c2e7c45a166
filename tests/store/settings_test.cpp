/*
 * Tests the text settings base class TTextBlobObj through two small subclasses. TProbe exposes the
 * typed readers and writers over a working list of "Class.name=value" lines. TNote stores one
 * string and one number and covers files, blob text and Assign. Each read test loads one stored
 * value, reads it against a default, and checks both the result and whether a "bad value" entry
 * was logged under TProbe.Read. Later tests cover key matching, CR LF layout and escaping in
 * files, absent and unwritable files, two classes sharing one list, and the logging of
 * construction and destruction.
 */
#include "settings_fixture.h"

#include "store/archive_list.h"
#include "store/archive_state.h"
#include "store/form_list.h"
#include "store/side_bar_state.h"
#include "store/text_blob_obj.h"

#include <optional>

namespace {

// Opens the readers and writers of the base to the tests; its values sit in the working list only.
class TProbe : public TTextBlobObj {
 public:
  explicit TProbe(const QString& className = QStringLiteral("TProbe")) : TTextBlobObj(className) {}
  using TTextBlobObj::ReadBool;
  using TTextBlobObj::ReadColor;
  using TTextBlobObj::ReadDate;
  using TTextBlobObj::ReadFloat;
  using TTextBlobObj::ReadFontStyles;
  using TTextBlobObj::ReadInteger;
  using TTextBlobObj::ReadSingle;
  using TTextBlobObj::ReadString;
  using TTextBlobObj::WorkingList;
  using TTextBlobObj::WriteBool;
  using TTextBlobObj::WriteColor;
  using TTextBlobObj::WriteDate;
  using TTextBlobObj::WriteFloat;
  using TTextBlobObj::WriteFontStyles;
  using TTextBlobObj::WriteInteger;
  using TTextBlobObj::WriteSingle;
  using TTextBlobObj::WriteString;

  // Loads one stored value "TProbe.v=<text>" (nothing at all for nullopt).
  void Hold(const std::optional<QString>& text) {
    // The list is cleared first so a value left by the previous case cannot answer this read;
    // nullopt loads no line at all, leaving the key absent rather than empty.
    ClearWorkingList();
    LoadFromStrings(text ? QStringList{ClassName() + QStringLiteral(".v=") + *text} : QStringList{});
  }
};

// A settings object with one string and one number, for the file and Assign paths.
class TNote : public TTextBlobObj {
 public:
  explicit TNote(const QString& className = QStringLiteral("TNote")) : TTextBlobObj(className) {}
  // The lines of later tests expect text to be written before number.
  void SaveValues() const override {
    TTextBlobObj::SaveValues();
    WriteString(QStringLiteral("text"), Text);
    WriteInteger(QStringLiteral("number"), Number);
  }
  // The defaults match the field initializers, so a missing file or key resets an edited object to
  // "none" and 5.
  void LoadValues() override {
    Text = ReadString(QStringLiteral("text"), QStringLiteral("none"));
    Number = ReadInteger(QStringLiteral("number"), 5);
  }
  QString Text = QStringLiteral("none");
  int Number = 5;
};

class TextBlobTest : public SettingsFixture {
 protected:
  TProbe probe;

  // The log keeps every entry made during one test, so a case counts as logged if this exact text
  // was logged by it or by an earlier case in the same loop.
  bool BadValueLogged(const QString& text) const {
    return LogCount(QStringLiteral("TProbe.Read"), QStringLiteral("Error: bad value for v: ") + text) > 0;
  }
};

// The numbers -1, 1 and 7 and the text "True" read true; "0", "false" and "abc" read false
// whatever the default is; empty, blank or missing text gives the default.
TEST_F(TextBlobTest, BooleansReadAsStoredAndUnusableTextReadsFalse) {
  struct {
    std::optional<QString> stored;
    bool defaultValue;
    bool expected;
  } const cases[] = {
      {"-1", false, true},    {"0", true, false},   {"1", false, true}, {"7", false, true}, {"True", false, true},
      {"false", true, false}, {"abc", true, false}, {"", true, true},   {"  ", true, true}, {std::nullopt, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.value_or("<missing>").toStdString());
    probe.Hold(c.stored);
    EXPECT_EQ(probe.ReadBool(QStringLiteral("v"), c.defaultValue), c.expected);
  }
}

// Blanks around a number are trimmed, so " 42 " gives 42. "12a", "1.5" and a value beyond the int
// range all fall back to 7 and are logged, while empty or missing text falls back without a log
// entry.
TEST_F(TextBlobTest, IntegersFallBackToTheDefaultAndLogTheBadText) {
  struct {
    std::optional<QString> stored;
    int expected;
    bool logged;
  } const cases[] = {
      {"128", 128, false}, {"-1", -1, false}, {" 42 ", 42, false},      {"12a", 7, true},
      {"1.5", 7, true},    {"", 7, false},    {std::nullopt, 7, false}, {"99999999999", 7, true},  // beyond an int
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.value_or("<missing>").toStdString());
    probe.Hold(c.stored);
    EXPECT_EQ(probe.ReadInteger(QStringLiteral("v"), 7), c.expected);
    // A missing value becomes empty text here, and the trimmed form is what the log entry is
    // compared against.
    EXPECT_EQ(BadValueLogged(c.stored.value_or(QString()).trimmed()), c.logged);
  }
}

// Both "1.5" and "1,5" give 1.5, and exponent form is accepted. Trailing letters or a grouping
// comma make the whole value bad, so 9.5 comes back. ReadSingle is checked on the same text
// against the float form of the expected value.
TEST_F(TextBlobTest, FloatsAcceptBothDecimalSeparators) {
  struct {
    QString stored;
    double expected;
    bool logged;
  } const cases[] = {
      {"1.5", 1.5, false},  {"1,5", 1.5, false}, {"-0.25", -0.25, false},
      {"2e3", 2000, false}, {"1.5x", 9.5, true}, {"1,000.5", 9.5, true},  // no thousands separators in these files
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.toStdString());
    probe.Hold(c.stored);
    EXPECT_DOUBLE_EQ(probe.ReadFloat(QStringLiteral("v"), 9.5), c.expected);
    EXPECT_FLOAT_EQ(probe.ReadSingle(QStringLiteral("v"), 9.5f), float(c.expected));
    EXPECT_EQ(BadValueLogged(c.stored), c.logged);
  }
}

// Dates are stored day-month-year with dashes, so "01-02-2006" is 1 February 2006; ISO
// year-month-day is read as well. An impossible day such as 31 February, or text that is no date,
// falls back to 2000-01-01 and is logged.
TEST_F(TextBlobTest, DatesReadTheFixedFormatAndIso) {
  const QDate fallback(2000, 1, 1);
  struct {
    QString stored;
    QDate expected;
    bool logged;
  } const cases[] = {
      {"01-02-2006", QDate(2006, 2, 1), false},
      {"2006-02-01", QDate(2006, 2, 1), false},
      {"31-02-2006", fallback, true},
      {"yesterday", fallback, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.toStdString());
    probe.Hold(c.stored);
    EXPECT_EQ(probe.ReadDate(QStringLiteral("v"), fallback), c.expected);
    EXPECT_EQ(BadValueLogged(c.stored), c.logged);
  }
}

// Colours are blue-green-red numbers, so clRed is 0x0000FF. Names match in any case ("clsilver"),
// hex follows "$", and plain decimal is also read: 12632256 is 0xC0C0C0, the value clsilver gives.
// A lone "$", a non-hex digit or an unknown name gives the clBlack default and is logged.
TEST_F(TextBlobTest, ColoursReadByNameOrHexValue) {
  struct {
    QString stored;
    TColor expected;
    bool logged;
  } const cases[] = {
      {"clWhite", 0xFFFFFF, false},   {"clsilver", 0xC0C0C0, false}, {"clRed", 0x0000FF, false},
      {"$00123456", 0x123456, false}, {"$1FFFFFFF", clNone, false},  {"12632256", clSilver, false},
      {"$", clBlack, true},           {"$00GG0000", clBlack, true},  {"clPink", clBlack, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.toStdString());
    probe.Hold(c.stored);
    EXPECT_EQ(probe.ReadColor(QStringLiteral("v"), clBlack), c.expected);
    EXPECT_EQ(BadValueLogged(c.stored), c.logged);
  }
}

// Styles are stored as ordinals joined by "|". From the cases, bold is 0, italic 1, underline 2
// and strikeout 3, so "0|2" is bold and underline. Ordinals 0 to 7 are set, and "x", 9 and -1 are
// dropped without a log check, so "1|x|9|-1|7" sets italic and bit 7. Empty text reads as the
// default.
TEST_F(TextBlobTest, FontStylesKeepOrdinalsUpToSevenAndIgnoreTheRest) {
  struct {
    QString stored;
    TFontStyles expected;
  } const cases[] = {
      {"0|2", TFontStyles().set(fsBold).set(fsUnderline)},
      {"3|1", TFontStyles().set(fsItalic).set(fsStrikeOut)},
      {"1|x|9|-1|7", TFontStyles().set(fsItalic).set(7)},
      {"", TFontStyles().set(fsBold)},  // the default
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.toStdString());
    probe.Hold(c.stored);
    EXPECT_EQ(probe.ReadFontStyles(QStringLiteral("v"), TFontStyles().set(fsBold)), c.expected);
  }
}

// The exact lines fix the written forms: true as -1, dates day-month-year, a known colour by name
// and any other as "$" with eight hex digits, no styles as empty text, and strings trimmed.
TEST_F(TextBlobTest, WrittenTextOfEachKindReadsBackTheSameValue) {
  probe.ClearWorkingList();
  probe.WriteBool(QStringLiteral("yes"), true);
  probe.WriteBool(QStringLiteral("no"), false);
  probe.WriteInteger(QStringLiteral("int"), -128);
  probe.WriteFloat(QStringLiteral("float"), 0.1);
  probe.WriteSingle(QStringLiteral("single"), 2.5f);
  probe.WriteDate(QStringLiteral("date"), QDate(2006, 2, 1));
  probe.WriteColor(QStringLiteral("named"), clSilver);
  probe.WriteColor(QStringLiteral("hex"), 0x123456);
  probe.WriteFontStyles(QStringLiteral("styles"), TFontStyles().set(fsBold).set(fsUnderline));
  probe.WriteFontStyles(QStringLiteral("nostyles"), TFontStyles());
  probe.WriteString(QStringLiteral("text"), QStringLiteral("  padded value  "));
  const QStringList lines = probe.WorkingList();

  EXPECT_EQ(lines,
            QStringList({"TProbe.yes=-1", "TProbe.no=0", "TProbe.int=-128", "TProbe.float=0.1", "TProbe.single=2.5",
                         "TProbe.date=01-02-2006", "TProbe.named=clSilver", "TProbe.hex=$00123456", "TProbe.styles=0|2",
                         "TProbe.nostyles=", "TProbe.text=padded value"}));

  // The list is cleared and the copied lines are loaded again, so each read parses the text
  // checked above.
  probe.ClearWorkingList();
  probe.LoadFromStrings(lines);
  EXPECT_TRUE(probe.ReadBool(QStringLiteral("yes"), false));
  EXPECT_FALSE(probe.ReadBool(QStringLiteral("no"), true));
  EXPECT_EQ(probe.ReadInteger(QStringLiteral("int"), 0), -128);
  EXPECT_DOUBLE_EQ(probe.ReadFloat(QStringLiteral("float"), 0), 0.1);
  EXPECT_FLOAT_EQ(probe.ReadSingle(QStringLiteral("single"), 0), 2.5f);
  EXPECT_EQ(probe.ReadDate(QStringLiteral("date"), {}), QDate(2006, 2, 1));
  EXPECT_EQ(probe.ReadColor(QStringLiteral("named"), 0), clSilver);
  EXPECT_EQ(probe.ReadColor(QStringLiteral("hex"), 0), 0x123456u);
  EXPECT_EQ(probe.ReadFontStyles(QStringLiteral("styles")), TFontStyles().set(fsBold).set(fsUnderline));
  EXPECT_EQ(probe.ReadString(QStringLiteral("text"), {}), QStringLiteral("padded value"));
}

// Red sits in the low byte, so 0x123456 is red 0x56, green 0x34 and blue 0x12 in both directions;
// clNone becomes fully transparent and clDefault an invalid QColor.
TEST(Colour, ConvertsToAndFromQColorInBlueGreenRedOrder) {
  EXPECT_EQ(ColorToQColor(0x123456), QColor(0x56, 0x34, 0x12));
  EXPECT_EQ(ColorFromQColor(QColor(0x56, 0x34, 0x12)), 0x123456u);
  EXPECT_EQ(ColorToQColor(clNone).alpha(), 0);
  EXPECT_FALSE(ColorToQColor(clDefault).isValid());
}

TEST_F(TextBlobTest, KeysIgnoreCaseAndBlanksAndTheFirstMatchWins) {
  probe.LoadFromStrings({
      "no equals sign here",
      "TProbe.plain",
      "  tprobe.Name  =  x = y  ",
      "TPROBE.NAME=second",
      "TProbe.empty=",
      "TOther.own=other class",
  });
  // Lines without "=" or with another class prefix are skipped. Prefix and name match in any case
  // once blanks are trimmed, only the first "=" splits, and the value is trimmed, so the first
  // match gives "x = y" and the later "second" line is never used.
  EXPECT_EQ(probe.ReadString(QStringLiteral("name"), {}), QStringLiteral("x = y"));
  EXPECT_EQ(probe.ReadString(QStringLiteral("plain"), QStringLiteral("dflt")), QStringLiteral("dflt"));
  // An empty value reads as the default, just as a missing one does.
  EXPECT_EQ(probe.ReadString(QStringLiteral("empty"), QStringLiteral("dflt")), QStringLiteral("dflt"));
  EXPECT_EQ(probe.ReadString(QStringLiteral("own"), QStringLiteral("dflt")), QStringLiteral("dflt"));
}

// A value never makes a line of its own (a picture's text could otherwise set any setting): line
// breaks and backslashes are escaped in files that say so, and files without the mark read raw.
TEST_F(TextBlobTest, FileLinesEndInCrLfAndLineBreaksInValuesAreEscaped) {
  const QString path = HomeFile(QStringLiteral("note.asf"));
  const struct {
    const char* Name;
    QString Text;
    QByteArray Line;
  } cases[] = {
      {"plain", QStringLiteral("plain"), "TNote.text=plain"},
      {"line breaks", QStringLiteral("first\nTNote.number=99\r\nthird"), "TNote.text=first\\nTNote.number=99\\nthird"},
      {"backslashes", QStringLiteral("D:\\new\\x\\n"), "TNote.text=D:\\\\new\\\\x\\\\n"},
  };
  // Every saved file starts with the ";values escaped" mark. A CR LF or LF in the text is written
  // as a single "\n" escape, and each backslash is doubled, so the embedded "TNote.number=99"
  // stays inside the text value.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TNote note;
    note.Text = c.Text;
    note.SaveToFile(path);
    EXPECT_EQ(ReadBytes(path), ";values escaped\r\n" + c.Line + "\r\nTNote.number=5\r\n");
    TNote loaded;
    loaded.LoadFromFile(path);
    // CR LF comes back as a single LF because both were escaped the same way.
    EXPECT_EQ(loaded.Text, QString(c.Text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_EQ(loaded.Number, 5);
  }
  // An older file holds no escapes: a path with "\n" in it reads as written.
  WriteBytes(path, "TNote.text=D:\\new\r\nTNote.number=3\r\n");
  TNote old;
  // Without the mark, "\n" in the value is kept as a backslash and an n.
  old.LoadFromFile(path);
  EXPECT_EQ(old.Text, QStringLiteral("D:\\new"));
  EXPECT_EQ(old.Number, 3);
}

// Loading a file that does not exist sets both fields back to their LoadValues defaults instead of
// keeping the edited values.
TEST_F(TextBlobTest, AnAbsentFileLoadsTheDefaults) {
  TNote note;
  note.Text = QStringLiteral("changed");
  note.Number = 9;
  note.LoadFromFile(HomeFile(QStringLiteral("absent.asf")));
  EXPECT_EQ(note.Text, QStringLiteral("none"));
  EXPECT_EQ(note.Number, 5);
}

// A lone CR ends a line like LF does, and bytes that are not valid UTF-8 are read in the older
// code page, giving the expected text.
TEST_F(TextBlobTest, ReadingAcceptsEveryLineEndAndOldCodePageText) {
  const QString path = HomeFile(QStringLiteral("old.asf"));
  WriteBytes(path, "TNote.number=3\rTNote.text=M\xfcller \x80\n");
  TNote note;
  note.LoadFromFile(path);
  EXPECT_EQ(note.Number, 3);
  EXPECT_EQ(note.Text, QStringLiteral("Müller €"));
}

// The parent folder does not exist, so the save throws ESettingsFileError and no file is left at
// the path.
TEST_F(TextBlobTest, AFailedSaveRaisesAndLeavesNoFile) {
  TNote note;
  const QString path = HomeFile(QStringLiteral("missing folder/note.asf"));
  EXPECT_THROW(note.SaveToFile(path), ESettingsFileError);
  EXPECT_FALSE(QFile::exists(path));
}

// Blob text has the same CR LF lines as a file but without the ";values escaped" mark.
TEST_F(TextBlobTest, BlobTextRoundTrips) {
  TNote note;
  note.Text = QStringLiteral("layout");
  note.Number = 12;
  const QString text = note.SaveToBlobText();
  EXPECT_EQ(text, QStringLiteral("TNote.text=layout\r\nTNote.number=12\r\n"));

  TNote copy;
  copy.LoadFromBlobText(text);
  EXPECT_EQ(copy.Text, QStringLiteral("layout"));
  EXPECT_EQ(copy.Number, 12);
}

// Assign copies only between objects with the same class name; a TNote built as TOtherNote keeps
// its own values.
TEST_F(TextBlobTest, AssignCopiesBetweenObjectsOfTheSameClassOnly) {
  TNote source;
  source.Text = QStringLiteral("copied");
  source.Number = 42;

  TNote same;
  same.Assign(source);
  EXPECT_EQ(same.Text, QStringLiteral("copied"));
  EXPECT_EQ(same.Number, 42);

  TNote other(QStringLiteral("TOtherNote"));
  other.Text = QStringLiteral("own");
  other.Number = 7;
  other.Assign(source);
  EXPECT_EQ(other.Text, QStringLiteral("own"));
  EXPECT_EQ(other.Number, 7);
}

// Both lists store their count under the value name "aantal". Each key carries its class prefix,
// so both save into one list, and each reads back only its own count.
TEST_F(TextBlobTest, TwoClassesShareOneTextWithTheSameValueName) {
  TArchiveList archives;
  archives.Add(QStringLiteral("localhost"), QStringLiteral("A"), QStringLiteral("/data/a.adb"));
  archives.Add(QStringLiteral("localhost"), QStringLiteral("B"), QStringLiteral("/data/b.adb"));
  TFormList forms;
  for (int i = 0; i < 3; ++i)
    forms.Record({.ClassName = QStringLiteral("TfrmBrowse"), .Kind = TFormRecord::TKind::Browse});

  QStringList text;
  forms.SaveToStrings(text);
  archives.SaveToStrings(text);
  EXPECT_TRUE(text.contains("TArchiveList.aantal=2"));
  EXPECT_TRUE(text.contains("TFormList.aantal=3"));

  TArchiveList archivesBack;
  archivesBack.LoadFromStrings(text);
  TFormList formsBack;
  formsBack.LoadFromStrings(text);
  EXPECT_EQ(archivesBack.Count(), 2);
  EXPECT_EQ(formsBack.Count(), 3);
}

// The scoped object is created and destroyed at once; Create and Destroy must each log exactly one
// "start" and one "ready" under the class name.
TEST_F(TextBlobTest, ConstructionAndDestructionAreLoggedUnderTheClassName) {
  { TSideBarState state; }
  for (const QString& where : {QStringLiteral("TSideBarState.Create"), QStringLiteral("TSideBarState.Destroy")}) {
    EXPECT_EQ(LogCount(where, QStringLiteral("start")), 1) << where.toStdString();
    EXPECT_EQ(LogCount(where, QStringLiteral("ready")), 1) << where.toStdString();
  }
}

}  // namespace
