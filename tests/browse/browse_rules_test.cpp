// The rules of browsing that need no archive: sorting, the composed statement's shape, counting,
// formatting, keys and layouts.

#include "browse/browse_data.h"
#include "browse/browse_definitions.h"
#include "browse/browse_keys.h"
#include "browse/browse_layout.h"
#include "browse/browse_rows.h"
#include "browse/browse_sort.h"
#include "store/application_settings.h"
#include "store/secret_store.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One row of the comparison table. The column is passed straight to CompareBrowseTexts: the rows
// use -1, 0 and 2 for plain number-or-text comparison, 3 for day-first dates and 4 for times of
// day. Direction is 1 or -1, and expected is the exact sign the comparer must return.
struct TCompareCase {
  const char* a;
  const char* b;
  int column;
  int direction;
  int expected;
};

// Each case also holds with a and b swapped and the answer negated (the comparison is symmetric).
const TCompareCase kCompareCases[] = {
    {"9", "10", -1, 1, -1},                     // whole numbers as numbers, not as text
    {"9", "10", -1, -1, 1},                     // ... in both directions
    {"10", "9", 0, 1, 1},                       // the first column is the caption as well
    {"007", "7", -1, 1, 0},                     // leading zeros do not count
    {"123456789012345678901", "99", -1, 1, 1},  // longer than any integer type
    {"-1", "2", -1, 1, -1},                     // a negative number is text, and "-" comes before "2"
    {"apple", "Banana", -1, 1, -1},             // letter case ignored
    {"APPLE", "apple", -1, 1, 0},
    {"2004 / 001", "2004 / 002", -1, 1, -1},
    {"10", "9", 2, 1, 1},                    // other columns compare numbers too
    {"02-01-2024", "01-02-2024", 3, 1, -1},  // dates day-first: 2 January before 1 February
    {"31-12-2023", "01-01-2024", 3, 1, -1},  // not as text ("31" > "01")
    {"31-12-2023", "01-01-2024", 3, -1, 1},
    {"09:05:00", "10:00:00", 4, 1, -1},  // times of day
    {"23:59:59", "10:00:00", 4, 1, 1},
    {"01-01-2024", "", 3, 1, 1},  // an empty cell comes before any date
    {"b", "A", 2, 1, 1},
    {"b", "A", 2, -1, -1},
};

// Each row is checked both ways: "9" against "10" must give -1 and "10" against "9" must give 1.
// EXPECT_EQ compares exact values, so the comparer must return -1, 0 or 1, not a difference such
// as -99.
TEST(BrowseSort, ComparesAsTheTableSays) {
  for (const TCompareCase& c : kCompareCases) {
    const QString a = QString::fromUtf8(c.a), b = QString::fromUtf8(c.b);
    EXPECT_EQ(CompareBrowseTexts(a, b, c.column, c.direction), c.expected)
        << c.a << " / " << c.b << " column " << c.column;
    EXPECT_EQ(CompareBrowseTexts(b, a, c.column, c.direction), -c.expected)
        << c.b << " / " << c.a << " column " << c.column;
  }
}

// The data is built by hand, so no definition table is involved. The statement is BaseSelect, then
// JoinClause, then the item's clause with both %s filled by the same day written year.month.day.
// The trailing space of BaseSelect and the leading space of JoinClause give the double space in
// the expected text.
TEST(BrowseStatement, DateBoundsComeFromTheDayItself) {
  TBrowseData data;
  data.BaseSelect = QStringLiteral("SELECT * FROM printorder ");
  data.JoinClause = QStringLiteral(" WHERE 1 = 1");
  const TSelItem& date = data.AddItem(
      {QStringLiteral("Date"), {}, false, QStringLiteral(" AND datum between '%s 00:00:00' and '%s 23:59:59'")});
  // 5 March: a month-first reading would make it 3 May.
  EXPECT_EQ(data.Statement(&date, TFilterValue::ByDate(QDate(2024, 3, 5))),
            QStringLiteral("SELECT * FROM printorder  WHERE 1 = 1 AND datum between '2024.03.05 00:00:00' and "
                           "'2024.03.05 23:59:59'"));
}

// Whether All is chosen as the kAllValue item or as the text kAllValue on the Year item, the
// statement must be BaseSelect + JoinClause + OrderClause with nothing between. The two photo
// definitions are only checked for not offering All.
TEST(BrowseStatement, AllLeavesTheFilterOut) {
  const TBrowserDefinition films = BrowserDefinition(TBrowserType::Films);
  const QString plain = films.Data->BaseSelect + films.Data->JoinClause + films.Data->OrderClause;
  EXPECT_EQ(films.Data->Statement(films.Data->Item(kAllValue), TFilterValue::All()), plain);
  EXPECT_EQ(films.Data->Statement(films.Data->Item(QStringLiteral("Year")), TFilterValue::ByText(kAllValue)), plain);
  EXPECT_FALSE(BrowserDefinition(TBrowserType::Fotos).Info.OfferAll);
  EXPECT_FALSE(BrowserDefinition(TBrowserType::FotoViewer).Info.OfferAll);
}

// The expected results show the cut: "select count(*) " followed by the text from the first "
// FROM" up to, but not including, "ORDER BY". For "SELECT a, b FROM t WHERE x = 1 ORDER BY 2" the
// result is "select count(*) FROM t WHERE x = 1 ". With no ORDER BY, the rest of the statement is
// kept.
TEST(BrowseStatement, CountCutsFromTheFirstFromToTheOrder) {
  EXPECT_EQ(TBrowseData::CountStatement(QStringLiteral("SELECT a, b FROM t WHERE x = 1 ORDER BY 2")),
            QStringLiteral("select count(*) FROM t WHERE x = 1 "));
  EXPECT_EQ(TBrowseData::CountStatement(QStringLiteral("SELECT a FROM t")), QStringLiteral("select count(*) FROM t"));
  // Lower-case "from" is not looked for: the document browser's rows are not counted.
  EXPECT_TRUE(TBrowseData::CountStatement(QStringLiteral("select name from document ORDER BY 1")).isEmpty());
}

// The field name picks the format: exifdate gives day-month-year with dashes and exiftime gives
// hours:minutes:seconds. For datum, both 1899-12-30 at midnight and a null variant give an empty
// text.
TEST(BrowseFormat, DatesTimesAndTheEmptyDate) {
  const QDateTime moment(QDate(2024, 3, 5), QTime(14, 7, 9));
  EXPECT_EQ(TBrowseRows::FormatValue(moment, QStringLiteral("exifdate")), QStringLiteral("05-03-2024"));
  EXPECT_EQ(TBrowseRows::FormatValue(moment, QStringLiteral("exiftime")), QStringLiteral("14:07:09"));
  EXPECT_EQ(TBrowseRows::FormatValue(QDateTime(QDate(1899, 12, 30), QTime(0, 0)), QStringLiteral("datum")), QString());
  EXPECT_EQ(TBrowseRows::FormatValue(QVariant(), QStringLiteral("datum")), QString());
  EXPECT_EQ(TBrowseRows::FormatValue(42, QStringLiteral("asa")), QStringLiteral("42"));
  // Alignment follows the variant's type, not its contents: ints and doubles go right, bools are
  // centred, and the string "12" goes left even though it holds digits.
  EXPECT_EQ(TBrowseRows::AlignmentOf(42), Qt::AlignRight);
  EXPECT_EQ(TBrowseRows::AlignmentOf(2.5), Qt::AlignRight);
  EXPECT_EQ(TBrowseRows::AlignmentOf(true), Qt::AlignHCenter);
  EXPECT_EQ(TBrowseRows::AlignmentOf(QStringLiteral("12")), Qt::AlignLeft);
}

// CommandFor takes the key, the modifier set and whether the window is a list. The modifiers must
// match exactly (Ctrl+L and Ctrl+Alt+A give None), except that the keypad flag alongside Ctrl
// still lets PageDown work. Insert gives New only when list is true.
TEST(BrowseKeys, MapsTheKeysOfTheWindow) {
  struct TKeyCase {
    int key;
    Qt::KeyboardModifiers modifiers;
    bool list;
    TBrowseCommand expected;
  };
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
  const TKeyCase cases[] = {
      {Qt::Key_A, ctrl, false, TBrowseCommand::SelectAll},
      {Qt::Key_L, ctrlAlt, false, TBrowseCommand::LayoutLeft},
      {Qt::Key_R, ctrlAlt, false, TBrowseCommand::LayoutRight},
      {Qt::Key_B, ctrlAlt, false, TBrowseCommand::LayoutBottom},
      {Qt::Key_T, ctrlAlt, false, TBrowseCommand::LayoutTop},
      {Qt::Key_F, ctrlAlt, false, TBrowseCommand::LayoutFull},
      {Qt::Key_PageUp, ctrl, false, TBrowseCommand::PreviousValue},
      {Qt::Key_PageDown, ctrl | Qt::KeypadModifier, false, TBrowseCommand::NextValue},
      {Qt::Key_Insert, ctrl, true, TBrowseCommand::New},
      {Qt::Key_Insert, ctrl, false, TBrowseCommand::None},  // the viewer has no New
      {Qt::Key_F3, Qt::NoModifier, true, TBrowseCommand::Modify},
      {Qt::Key_L, ctrl, false, TBrowseCommand::None},
      {Qt::Key_A, ctrlAlt, false, TBrowseCommand::None},
  };
  // std::hex prints a failing key in hexadecimal, the form Qt::Key values are written in.
  for (const TKeyCase& c : cases)
    EXPECT_EQ(TBrowseKeys::CommandFor(c.key, c.modifiers, c.list), c.expected) << std::hex << c.key;
}

// Split positions are kept per layout and per the width flag, so Left holds 250 and 900 side by
// side. Right stored at 60 comes back as 400 while Bottom keeps 60, so the widening applies to
// Right here and not to Bottom. FullScreen, never stored, restores 0. The settings file lives in a
// QTemporaryDir that is removed at the end of the test.
TEST(BrowseLayout, SplitSizesPerLayoutAndWidth) {
  QTemporaryDir dir;
  TMemorySecretStore secrets;
  TApplicationSettings settings(dir.filePath(QStringLiteral("quill4.asf")), &secrets);
  TBrowseLayout::StoreSplit(settings, TBrowserLayout::Left, 250, false);
  TBrowseLayout::StoreSplit(settings, TBrowserLayout::Left, 900, true);
  TBrowseLayout::StoreSplit(settings, TBrowserLayout::Right, 60, false);
  TBrowseLayout::StoreSplit(settings, TBrowserLayout::Bottom, 60, false);
  EXPECT_EQ(TBrowseLayout::RestoreSplit(settings, TBrowserLayout::Left, false), 250);
  EXPECT_EQ(TBrowseLayout::RestoreSplit(settings, TBrowserLayout::Left, true), 900);
  EXPECT_EQ(TBrowseLayout::RestoreSplit(settings, TBrowserLayout::Right, false), 400);  // too narrow: widened
  EXPECT_EQ(TBrowseLayout::RestoreSplit(settings, TBrowserLayout::Bottom, false), 60);
  EXPECT_EQ(TBrowseLayout::RestoreSplit(settings, TBrowserLayout::FullScreen, false), 0);
  EXPECT_TRUE(TBrowseLayout::IconsInOneColumn(TBrowserLayout::Right));
  EXPECT_TRUE(TBrowseLayout::IconsInOneRow(TBrowserLayout::Top));
}

}  // namespace
