/*
 * Turns a flat item model into a header plus rows of display texts (FromModel), and writes such a
 * table as a one-sheet .xlsx workbook through libxlsxwriter (Write). SheetName and NumberOf
 * prepare the inputs. Write stores texts that NumberOf accepts as numbers and every other
 * non-empty text as a string. The workbook is built under a ".part" name, only the first
 * libxlsxwriter error is reported, and the target is replaced only after the workbook closed
 * without error.
 */
#include "common/list_export.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QRegularExpression>

#include <xlsxwriter.h>

// For example, SheetName(3, "Photos: 2/3") first gives "3_Photos: 2/3", then "3_Photos__2_3".
QString TListExport::SheetName(int number, const QString& caption) {
  QString name = QStringLiteral("%1_%2").arg(number).arg(caption);
  static const QString kReplaced = QStringLiteral(" ,/:\\?*[]");
  for (QChar& c : name)
    if (kReplaced.contains(c)) c = QLatin1Char('_');
  // Cut by characters, never inside a surrogate pair.
  QList<uint> points = name.toUcs4();
  // The cut counts code points: a 40-character caption with number 1 keeps its first 31
  // characters.
  if (points.size() > kSheetNameMax) points.resize(kSheetNameMax);
  name = QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), points.size());
  // A sheet name may not end in an apostrophe.
  while (name.endsWith(QLatin1Char('\''))) name.chop(1);
  return name;
}

std::optional<double> TListExport::NumberOf(const QString& text) {
  // It accepts "-12", "0" and "12.30"; it rejects "001", "+1", "1e5", ".5", "1.", "1,5" and " 1".
  // An accepted "12.30" is stored as 12.3.
  static const QRegularExpression kNumber(QStringLiteral("^-?(0|[1-9][0-9]*)(\\.[0-9]+)?$"));
  if (!kNumber.match(text).hasMatch()) return std::nullopt;
  bool ok = false;
  // The pattern already limits the text to plain decimals; ok only guards the conversion itself.
  const double value = text.toDouble(&ok);
  return ok ? std::optional<double>(value) : std::nullopt;
}

TListTable TListExport::FromModel(QAbstractItemModel& model) {
  // The loop stops as soon as a fetch adds no rows, so a model that keeps answering canFetchMore
  // cannot loop forever.
  while (model.canFetchMore({})) {
    const int before = model.rowCount();
    model.fetchMore({});
    if (model.rowCount() == before) break;  // a page that failed: what was read is exported
  }
  TListTable table;
  // Counts and indexes use the root parent only, so child rows of a tree model are not exported.
  const int columns = model.columnCount();
  for (int column = 0; column < columns; ++column)
    table.Header << model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
  const int rows = model.rowCount();
  table.Rows.reserve(rows);
  for (int row = 0; row < rows; ++row) {
    QStringList texts;
    for (int column = 0; column < columns; ++column)
      texts << model.data(model.index(row, column), Qt::DisplayRole).toString();
    table.Rows << texts;
  }
  return table;
}

bool TListExport::Write(const QString& fileName, const QString& sheetName, const TListTable& table, QString* error) {
  auto fail = [error](const QString& message) {
    if (error) *error = message;
    return false;
  };
  // Written beside the target first: a failed export leaves an existing file as it was.
  const QString part = fileName + QStringLiteral(".part");
  QFile::remove(part);
  const QByteArray path = QFile::encodeName(part);
  // A null workbook means the file could not be created; nothing has been written yet.
  lxw_workbook* workbook = workbook_new(path.constData());
  if (!workbook) return fail(QStringLiteral("Cannot create %1").arg(fileName));
  const QByteArray name = sheetName.toUtf8();
  // With an invalid name, result holds the error and sheet stays null. The workbook is still
  // closed below, and the ".part" file is then removed.
  lxw_error result = workbook_validate_sheet_name(workbook, name.constData());
  lxw_worksheet* sheet = result == LXW_NO_ERROR ? workbook_add_worksheet(workbook, name.constData()) : nullptr;
  // Only the first error is kept; later writes still run, but they cannot hide the cause.
  auto keep = [&result](lxw_error e) {
    if (result == LXW_NO_ERROR) result = e;
  };
  // A cell holds at most 32767 characters.
  auto cellText = [](const QString& text) { return text.left(32767).toUtf8(); };
  if (sheet) {
    lxw_format* header = workbook_add_format(workbook);
    format_set_bold(header);
    format_set_font_color(header, LXW_COLOR_WHITE);
    format_set_bg_color(header, LXW_COLOR_GRAY);
    format_set_pattern(header, LXW_PATTERN_SOLID);
    for (int column = 0; column < table.Header.size(); ++column)
      keep(worksheet_write_string(sheet, 0, lxw_col_t(column), cellText(table.Header[column]).constData(), header));
    for (int row = 0; row < table.Rows.size(); ++row) {
      const QStringList& texts = table.Rows[row];
      for (int column = 0; column < texts.size(); ++column) {
        const QString& text = texts[column];
        // An empty text leaves the cell blank rather than writing an empty string.
        if (text.isEmpty()) continue;
        // Data starts one row down, because row 0 holds the header.
        const lxw_row_t r = lxw_row_t(row + 1);
        const lxw_col_t c = lxw_col_t(column);
        if (const auto number = NumberOf(text))
          keep(worksheet_write_number(sheet, r, c, *number, nullptr));
        else
          keep(worksheet_write_string(sheet, r, c, cellText(text).constData(), nullptr));
      }
    }
  }
  // Closing writes the file to disk; a failure here is kept like any write error, so a
  // half-written ".part" is removed too.
  keep(workbook_close(workbook));
  if (result != LXW_NO_ERROR) {
    QFile::remove(part);
    return fail(QStringLiteral("Writing %1 failed: %2").arg(fileName, QString::fromUtf8(lxw_strerror(result))));
  }
  // QFile::rename does not overwrite, so the old file has to go first.
  if (QFile::exists(fileName) && !QFile::remove(fileName)) {
    QFile::remove(part);
    return fail(QStringLiteral("Cannot replace %1").arg(fileName));
  }
  if (!QFile::rename(part, fileName)) {
    QFile::remove(part);
    return fail(QStringLiteral("Cannot write %1").arg(fileName));
  }
  return true;
}
