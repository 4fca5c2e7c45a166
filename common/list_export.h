#pragma once
// A list written to a new spreadsheet workbook (.xlsx): one sheet, a header row bold white on grey,
// one row per list row, texts that read as numbers written as numbers.
//
//   TListTable table = TListExport::FromModel(*view->model());
//   QString error;
//   if (!TListExport::Write(fileName, TListExport::SheetName(1, windowTitle()), table, &error)) ...

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QAbstractItemModel;

struct TListTable {
  QStringList Header;
  QList<QStringList> Rows;
};

class TListExport {
 public:
  static inline const QString kFileFilter = QStringLiteral("Excel file (*.xlsx)");
  static inline const QString kExtension = QStringLiteral(".xlsx");
  // The workbook format allows no longer sheet names.
  static constexpr int kSheetNameMax = 31;

  // "<number>_<caption>" with blanks, ",", "/" and ":" (and the other characters a sheet name cannot
  // hold) replaced by "_", cut to kSheetNameMax characters.
  static QString SheetName(int number, const QString& caption);
  // The number a cell text stands for; none for texts that are no plain decimal number. Leading
  // zeros ("001") keep a text a text: as a number it would lose them.
  static std::optional<double> NumberOf(const QString& text);
  // The header and the display texts of every row of a flat model; pages not yet read are read first.
  static TListTable FromModel(QAbstractItemModel& model);
  // Writes a new workbook (an existing file is replaced). False with error set when it cannot.
  static bool Write(const QString& fileName, const QString& sheetName, const TListTable& table,
                    QString* error = nullptr);
};
