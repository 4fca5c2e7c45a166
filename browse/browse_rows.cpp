/*
 * Pages through a browse statement's result, turning each fetched record into a row of formatted
 * cell texts. The columns are built once, on the first fetch after the first open, from the
 * definition and that first row; they then survive later opens. Sorting, row edits and saved
 * widths all work on the same row vector and column list.
 */
#include "browse/browse_rows.h"

#include "browse/browse_sort.h"
#include "store/fb_database.h"

#include <algorithm>

namespace {

// The cap on widths computed from text, and the larger cap on widths taken back from saved
// settings.
constexpr int kMaxComputedWidth = 300;
constexpr int kMaxSavedWidth = 400;
constexpr int kFirstColumnExtra = 20;

int DefaultTextWidth(const QString& text) {
  return 7 * int(text.size());
}

}  // namespace

TBrowseRows::TBrowseRows(TFbDatabase& db, const TGridBrowseData& data)
    : fDb(db), fData(data), fTextWidth(DefaultTextWidth) {}

TBrowseRows::~TBrowseRows() {
  Close();
}

// The query is kept only after it has opened, so a failing open leaves no query and AtEnd answers
// true. The rows are already dropped by then.
void TBrowseRows::Open(const QString& statement) {
  Close();
  fRows.clear();
  auto query = std::make_unique<TFbQuery>(fDb, statement);
  query->Open();
  fIdField = query->FieldIndex(TBrowseData::kIdField);
  fCaptionField = query->FieldIndex(QStringLiteral("caption"));
  fFilenameField = query->FieldIndex(QStringLiteral("filename"));
  fQuery = std::move(query);
}

void TBrowseRows::Close() noexcept {
  if (fQuery) fQuery->Close();
  fQuery.reset();
}

// A negative count has no limit, so the loop runs until the statement ends or Next raises.
int TBrowseRows::FetchMore(int count) {
  int read = 0;
  while (fQuery && (count < 0 || read < count)) {
    bool more = false;
    try {
      more = fQuery->Next();
    } catch (...) {
      // A failing read closes the statement before rethrowing, and the rows read so far stay.
      Close();
      throw;
    }
    // The columns must exist before ReadRow, which formats one text per column. An empty result
    // still builds them, with caption-only widths and left alignment.
    if (!fColumnsBuilt) BuildColumns(more);
    if (!more) {
      Close();
      break;
    }
    fRows.push_back(ReadRow());
    ++read;
  }
  return read;
}

TBrowseRow TBrowseRows::ReadRow() const {
  const TFbQuery& q = *fQuery;
  TBrowseRow row;
  // Only the fields shown are read: a blob column (the viewer's thumbnail) stays in the database.
  if (fIdField >= 0) row.Item.Id = q.IsNull(fIdField) ? -1 : q.Value(fIdField).toInt();
  if (fCaptionField >= 0) row.Item.Caption = q.Value(fCaptionField).toString();
  if (fFilenameField >= 0) row.Item.Filename = q.Value(fFilenameField).toString();
  row.Texts.reserve(qsizetype(fColumns.size()));
  for (const TBrowseColumn& column : fColumns)
    row.Texts << (column.Field >= 0 ? FormatValue(q.Value(column.Field), q.FieldName(column.Field)) : QString());
  return row;
}

void TBrowseRows::BuildColumns(bool hasRow) {
  fColumnsBuilt = true;
  fColumns.clear();
  for (const TGBDColumn& definition : fData.Columns()) {
    TBrowseColumn column;
    column.Caption = definition.Caption;
    const int index = definition.FieldIndex();
    // A digit-written index outside the result's field count leaves the column empty rather than
    // reading past the record. Otherwise the field is looked up by name.
    column.Field = index >= 0 ? (index < fQuery->FieldCount() ? index : -1) : fQuery->FieldIndex(definition.Field);
    if (hasRow && column.Field >= 0) column.Alignment = AlignmentOf(fQuery->Value(column.Field));
    fColumns.push_back(column);
  }
  // The widths are computed only after every column has its field, because each width may read
  // that field's first value.
  for (size_t i = 0; i < fColumns.size(); ++i) fColumns[i].Width = ComputedWidth(int(i), hasRow);
}

int TBrowseRows::ComputedWidth(int column, bool hasRow) const {
  const TBrowseColumn& c = fColumns[size_t(column)];
  const int extra = column == 0 ? kFirstColumnExtra : 0;
  // The "XX" adds room for two characters. With the default measure, a first column captioned
  // "Date" gives 7*6+20 = 62, and a first value "12-03-2020" gives 7*12+20 = 104. The wider one
  // wins, capped at 300.
  int width = fTextWidth(c.Caption + QStringLiteral("XX")) + extra;
  if (hasRow && c.Field >= 0) {
    const QString value = FormatValue(fQuery->Value(c.Field), fQuery->FieldName(c.Field));
    width = std::max(width, fTextWidth(value + QStringLiteral("XX")) + extra);
  }
  return std::min(width, kMaxComputedWidth);
}

// Extra saved widths beyond the column count are ignored, and so are out-of-range values; those
// columns keep their computed width.
void TBrowseRows::SetColumnWidths(const QList<int>& widths) {
  for (qsizetype i = 0; i < widths.size() && i < qsizetype(fColumns.size()); ++i)
    if (widths[i] >= 0 && widths[i] <= kMaxSavedWidth) fColumns[size_t(i)].Width = widths[i];
}

void TBrowseRows::SetColumnWidth(int column, int width) {
  if (column >= 0 && column < int(fColumns.size())) fColumns[size_t(column)].Width = width;
}

QList<int> TBrowseRows::ColumnWidths() const {
  QList<int> widths;
  for (const TBrowseColumn& column : fColumns) widths << column.Width;
  return widths;
}

int TBrowseRows::IndexOfId(int id) const {
  for (size_t i = 0; i < fRows.size(); ++i)
    if (fRows[i].Item.Id == id) return int(i);
  return -1;
}

std::vector<int> TBrowseRows::Ids() const {
  std::vector<int> ids;
  ids.reserve(fRows.size());
  for (const TBrowseRow& row : fRows) ids.push_back(row.Item.Id);
  return ids;
}

void TBrowseRows::Sort(int column, int direction) {
  FetchAll();
  // The caption column of a list without columns is the row's own caption.
  auto text = [column](const TBrowseRow& row) -> const QString& {
    // Column -1 reads the first text. A row with fewer texts than the column, such as a list
    // without columns, sorts by its caption instead.
    const int at = std::max(column, 0);
    return at < row.Texts.size() ? row.Texts[at] : row.Item.Caption;
  };
  std::stable_sort(fRows.begin(), fRows.end(), [&](const TBrowseRow& a, const TBrowseRow& b) {
    return CompareBrowseTexts(text(a), text(b), column, direction) < 0;
  });
}

void TBrowseRows::AddRow(const TBrowseRow& row) {
  fRows.push_back(row);
}

bool TBrowseRows::RemoveRow(int id) {
  const int index = IndexOfId(id);
  if (index < 0) return false;
  fRows.erase(fRows.begin() + index);
  return true;
}

bool TBrowseRows::UpdateRow(int id, const QStringList& texts) {
  const int index = IndexOfId(id);
  if (index < 0) return false;
  TBrowseRow& row = fRows[size_t(index)];
  // An empty list clears the cells but keeps the old caption.
  row.Texts = texts;
  if (!texts.isEmpty()) row.Item.Caption = texts.first();
  return true;
}

QString TBrowseRows::FormatValue(const QVariant& value, const QString& fieldName) {
  if (value.isNull()) return {};
  const int type = value.metaType().id();
  if (type == QMetaType::QDate || type == QMetaType::QDateTime || type == QMetaType::QTime) {
    // Any date, date-time or time value whose field name contains TIME, such as exiftime, shows
    // only the time of day.
    if (fieldName.toUpper().contains(QLatin1String("TIME"))) {
      const QTime time = type == QMetaType::QTime ? value.toTime() : value.toDateTime().time();
      return time.toString(QStringLiteral("hh:mm:ss"));
    }
    const QDate date = type == QMetaType::QDate ? value.toDate() : value.toDateTime().date();
    const QString text = date.toString(QStringLiteral("dd-MM-yyyy"));
    // This date is treated as no date and shows as an empty cell.
    return text == QLatin1String("30-12-1899") ? QString() : text;
  }
  return value.toString();
}

Qt::Alignment TBrowseRows::AlignmentOf(const QVariant& value) {
  // A type not listed here, text for example, aligns left.
  switch (value.metaType().id()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
      return Qt::AlignRight;
    case QMetaType::Bool:
      return Qt::AlignHCenter;
    default:
      return Qt::AlignLeft;
  }
}
