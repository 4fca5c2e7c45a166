// The list export against real workbooks: what is written is read back from the file's own XML
// parts (unzip), so the sheet name, the header style and the cell types are what a spreadsheet sees.

#include "common/list_export.h"

#include "qt_printers.h"
#include "temp_folder_test_base.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

// One part of the workbook (a zip archive) as text.
QString Part(const QString& workbook, const QString& member) {
  QProcess unzip;
  unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), workbook, member});
  if (!unzip.waitForFinished() || unzip.exitCode() != 0) return {};
  return QString::fromUtf8(unzip.readAllStandardOutput());
}

TEST(ListExport, SheetNamesReplaceForbiddenCharactersAndAreCut) {
  struct Case {
    int number;
    const char* caption;
    const char* expected;
  };
  const Case cases[] = {
      {1, "Photo's by Series: Summer's end", "1_Photo's_by_Series__Summer's_e"},
      {2, "a,b/c:d e", "2_a_b_c_d_e"},
      {3, "[x]*?\\", "3__x____"},
      {1, "Tom'", "1_Tom"},
      // Cut right after an apostrophe: it may not end the name.
      {1, "aaaaaaaaaaaaaaaaaaaaaaaaaaaa'bc", "1_aaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
      {1, "", "1_"},
  };
  for (const Case& c : cases) {
    const QString name = TListExport::SheetName(c.number, QString::fromUtf8(c.caption));
    EXPECT_EQ(name, QString::fromUtf8(c.expected)) << c.caption;
    EXPECT_LE(name.size(), TListExport::kSheetNameMax);
  }
}

TEST(ListExport, OnlyPlainDecimalNumbersAreNumbers) {
  struct Case {
    const char* text;
    std::optional<double> expected;
  };
  const Case cases[] = {
      {"12", 12}, {"-3.5", -3.5}, {"0", 0},           {"0.25", 0.25}, {"001", {}}, {"2024 / 001", {}},
      {"", {}},   {"1e5", {}},    {"05-03-2024", {}}, {"12.", {}},    {" 12", {}}, {"4000 x 3000", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(TListExport::NumberOf(QString::fromUtf8(c.text)), c.expected) << c.text;
}

class ListExportFileTest : public TempFolderTest {};

TEST_F(ListExportFileTest, AWorkbookHoldsTheStyledHeaderNumbersAndTexts) {
  const TListTable table{{"Batch", "ISO", "Remarks"}, {{"2024 / 001", "100", "Winter"}, {"007", "3.5", ""}}};
  const QString file = Path("list.xlsx");
  QString error;
  ASSERT_TRUE(TListExport::Write(file, "1_Batches", table, &error)) << error.toStdString();
  EXPECT_FALSE(QFile::exists(file + ".part"));

  EXPECT_TRUE(Part(file, "xl/workbook.xml").contains(R"(name="1_Batches")"));
  const QString sheet = Part(file, "xl/worksheets/sheet1.xml");
  const QString strings = Part(file, "xl/sharedStrings.xml");
  // Header cells carry the header format; texts are shared strings, numbers plain values.
  EXPECT_TRUE(sheet.contains(R"(<c r="A1" s="1" t="s">)")) << sheet.toStdString();
  EXPECT_TRUE(sheet.contains(R"(<c r="C1" s="1" t="s">)"));
  EXPECT_TRUE(sheet.contains(R"(<c r="B2"><v>100</v></c>)"));
  EXPECT_TRUE(sheet.contains(R"(<c r="B3"><v>3.5</v></c>)"));
  EXPECT_TRUE(sheet.contains(R"(<c r="A3" t="s">)"));  // "007" stays a text
  EXPECT_FALSE(sheet.contains(R"(r="C3")"));           // an empty cell is left out
  for (const char* text : {"Batch", "ISO", "Remarks", "2024 / 001", "Winter", "007"})
    EXPECT_TRUE(strings.contains(QStringLiteral("<t>%1</t>").arg(text))) << text;
  // Bold white on grey.
  const QString styles = Part(file, "xl/styles.xml");
  EXPECT_TRUE(styles.contains("<b/>"));
  EXPECT_TRUE(styles.contains(R"(<color rgb="FFFFFFFF"/>)"));
  EXPECT_TRUE(styles.contains(R"(<fgColor rgb="FF808080"/>)")) << styles.toStdString();
}

TEST_F(ListExportFileTest, AFailedExportLeavesAnExistingFileAlone) {
  const QString file = Make("old.xlsx", "old");
  QString error;
  EXPECT_FALSE(TListExport::Write(file, "bad:name", {{"A"}, {}}, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(Content(file), "old");
  EXPECT_FALSE(QFile::exists(file + ".part"));
  EXPECT_FALSE(TListExport::Write(Path("no/such/folder/list.xlsx"), "1_A", {{"A"}, {}}, &error));
  // A sound export replaces it.
  ASSERT_TRUE(TListExport::Write(file, "1_A", {{"A"}, {{"1"}}}, &error)) << error.toStdString();
  EXPECT_TRUE(Part(file, "xl/worksheets/sheet1.xml").contains(R"(<c r="A2"><v>1</v></c>)"));
}

}  // namespace
