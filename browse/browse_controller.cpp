/*
 * Drives one browse view: it picks a selection item and a value, or takes a finished statement,
 * turns that into a statement and a count statement, and loads rows into fRows. The selection
 * state is fItemIndex plus fValueIndex and fValueText; a non-empty fExplicitStatement overrides it
 * and is cleared again by any item or value choice. Refresh counts first, opens the statement,
 * fetches one page, restores saved column widths on the first rows with columns, and reapplies the
 * sort. Caption, status and progress go out through optional callbacks. Saved widths are written
 * back on resize and on destruction once restored.
 */
#include "browse/browse_controller.h"

#include "store/application_settings.h"
#include "store/fb_database.h"

// fRows runs its statements on the same database as the count queries, built from the definition's
// data.
TBrowseController::TBrowseController(TFbDatabase& db, TBrowserDefinition definition, TApplicationSettings* settings)
    : fDb(db), fDefinition(std::move(definition)), fSettings(settings), fRows(db, *fDefinition.Data) {}

TBrowseController::~TBrowseController() {
  // Widths are saved only after they were restored once, so a controller that never showed rows
  // leaves the stored widths alone.
  if (fWidthsRestored && !fRows.Columns().empty()) {
    try {
      SaveColumns();
    } catch (...) {
      // The settings file could not be written; the widths are lost, nothing else.
    }
  }
}

TApplicationSettings& TBrowseController::Settings() const {
  // Without its own settings object it uses the application-wide one.
  return fSettings ? *fSettings : AppSettings();
}

// --- selection ---------------------------------------------------------------------------------------

bool TBrowseController::Start() {
  // With no items the selection is cleared and the caption still updated. Otherwise the result is
  // whether the first item is the "all" item.
  if (Data().Items().empty()) {
    fItemIndex = -1;
    fValues.Clear();
    ShowCaption();
    return false;
  }
  return SelectItem(0);
}

const TSelItem* TBrowseController::Item() const {
  const auto& items = Data().Items();
  // Returns null for -1, e.g. after ShowStatement, and for any out-of-range index.
  return fItemIndex >= 0 && fItemIndex < int(items.size()) ? items[size_t(fItemIndex)].get() : nullptr;
}

bool TBrowseController::SelectItem(int index) {
  if (index < 0 || index >= int(Data().Items().size())) return false;
  fItemIndex = index;
  fExplicitStatement.clear();
  fExplicitCaption.clear();
  FillValues(false);
  return Item()->IsAll();
}

void TBrowseController::FillValues(bool keepValue) {
  const TSelItem& item = *Item();
  // The old text is kept before clearing, so keepValue can find the same value after the reload.
  const QString shown = fValueText;
  fValueIndex = -1;
  fValueText.clear();
  fValues.Clear();
  // An "all" item has no values of its own. With OfferAll, the values are still loaded from an
  // empty item.
  fValuesEnabled = !item.IsAll();
  try {
    if (fValuesEnabled) {
      fValues.Load(fDb, item, Info().OfferAll);
    } else if (Info().OfferAll) {
      fValues.Load(fDb, TSelItem(), true);
    }
  } catch (...) {
    // On a failed load, whatever was read is selected and the caption shown before the error goes
    // on.
    if (fValues.Count() > 0) SelectValue(0);
    ShowCaption();
    throw;
  }
  // Defaults to the first value. keepValue instead re-finds the earlier text when it is still
  // listed.
  int index = fValues.Count() > 0 ? 0 : -1;
  if (keepValue) {
    const int again = fValues.IndexOfText(shown);
    if (again >= 0) index = again;
  }
  if (index >= 0) SelectValue(index);
  ShowCaption();
}

void TBrowseController::SelectValue(int index) {
  if (index < 0 || index >= fValues.Count()) return;
  fValueIndex = index;
  fValueText = fValues.At(index).Text;
  fExplicitStatement.clear();
  fExplicitCaption.clear();
  ShowCaption();
}

void TBrowseController::SetValueText(const QString& text) {
  // Text not in the list gives index -1 but is kept, and Statement then filters on the text
  // itself.
  fValueIndex = fValues.IndexOfText(text);
  fValueText = text;
  ShowCaption();
}

bool TBrowseController::SelectPreviousValue() {
  // Also false when nothing is selected (index -1).
  if (fValueIndex <= 0) return false;
  SelectValue(fValueIndex - 1);
  Refresh();
  return true;
}

bool TBrowseController::SelectNextValue() {
  if (fValueIndex < 0 || fValueIndex + 1 >= fValues.Count()) return false;
  SelectValue(fValueIndex + 1);
  Refresh();
  return true;
}

bool TBrowseController::OpenOn(const QString& itemCaption, const QString& value) {
  const int index = Data().IndexOf(itemCaption);
  if (index < 0) return false;
  SelectItem(index);
  const TSelItem& item = *Item();
  int entry = -1;
  if (item.ById) {
    bool ok = false;
    // By-id items parse the value, so " 42 " finds id 42. A non-number finds nothing.
    const int id = value.trimmed().toInt(&ok);
    entry = ok ? fValues.IndexOfId(id) : -1;
  } else {
    entry = fValues.IndexOfText(value);
  }
  if (entry >= 0)
    SelectValue(entry);
  else if (!item.IsAll())
    SetValueText(value);  // an unknown id selects nothing: the statement matches no row
  Refresh();
  // True whenever the item caption exists, even if the value was not found.
  return true;
}

void TBrowseController::ShowStatement(const QString& statement, const QString& caption) {
  // Clears the item and value selection so Statement and Caption use only the given text.
  fItemIndex = -1;
  fValues.Clear();
  fValueIndex = -1;
  fValueText.clear();
  fExplicitStatement = statement;
  fExplicitCaption = caption;
  Refresh();
  ShowCaption();
}

void TBrowseController::TakeSelectionFrom(const TBrowseController& other) {
  if (!other.fExplicitStatement.isEmpty()) {
    ShowStatement(other.fExplicitStatement, other.fExplicitCaption);
    return;
  }
  if (const TSelItem* item = other.Item()) {
    // If the other controller's item caption is not here, IndexOf gives -1 and SelectItem leaves
    // the current item.
    SelectItem(Data().IndexOf(item->Caption));
    const int entry = fValues.IndexOfText(other.fValueText);
    if (entry >= 0)
      SelectValue(entry);
    else
      SetValueText(other.fValueText);
  }
  Refresh();
}

QString TBrowseController::Statement() const {
  if (!fExplicitStatement.isEmpty()) return fExplicitStatement;
  const TSelItem* item = Item();
  // No item or the "all" item both use the unfiltered value.
  if (!item || item->IsAll()) return Data().Statement(item, TFilterValue::All());
  return Data().Statement(item, fValues.FilterValue(*item, fValueIndex, fValueText));
}

QString TBrowseController::CountStatement() const {
  // A finished statement is only text; a composed one is counted from its parts.
  if (!fExplicitStatement.isEmpty()) return TBrowseData::CountStatement(fExplicitStatement);
  const TSelItem* item = Item();
  if (!item || item->IsAll()) return Data().CountStatement(item, TFilterValue::All());
  return Data().CountStatement(item, fValues.FilterValue(*item, fValueIndex, fValueText));
}

QString TBrowseController::Caption() const {
  // When a statement is explicit, its caption is used even if empty.
  if (!fExplicitCaption.isEmpty() || !fExplicitStatement.isEmpty()) return fExplicitCaption;
  const TSelItem* item = Item();
  if (!item) return Info().PluralName;
  return QStringLiteral("%1 by %2: %3").arg(Info().PluralName, item->Caption, fValueText);
}

void TBrowseController::ShowCaption() const {
  if (fCallbacks.Caption) fCallbacks.Caption(Caption());
}

void TBrowseController::ShowStatus(const QString& text) const {
  if (fCallbacks.Status) fCallbacks.Status(text);
}

// --- rows ----------------------------------------------------------------------------------------------

QString TBrowseController::RowsStatus() const {
  // Until the end is fetched, this shows the larger of rows read and rows counted: e.g. 200 read
  // of 5000 counted shows 5000.
  const int rows = fRows.AtEnd() ? fRows.Count() : std::max(fRows.Count(), fMaximum);
  return QStringLiteral("%1: %2").arg(Info().RowNoun).arg(rows);
}

void TBrowseController::Refresh() {
  const QString statement = Statement();
  ShowStatus(QStringLiteral("Counting records ..."));
  // kUncountedMaximum stays when there is no count statement or the count is null.
  fMaximum = kUncountedMaximum;
  const QString count = CountStatement();
  if (!count.isEmpty()) {
    const QVariant value = TFbQuery::SingleValue(fDb, count);
    if (!value.isNull()) fMaximum = value.toInt();
  }
  if (fCallbacks.ProgressMaximum) fCallbacks.ProgressMaximum(fMaximum);
  ShowStatus(QStringLiteral("Collecting %1 (%2) ... ").arg(Info().RowNoun).arg(fMaximum));
  try {
    fRows.Open(statement);
    // Only the first page of fPageSize rows is read here; FetchMore reads the rest.
    fRows.FetchMore(fPageSize);
  } catch (...) {
    // The status is brought back to the row count before the error goes on.
    ShowStatus(RowsStatus());
    throw;
  }
  if (!fWidthsRestored && fRows.HasColumns() && !fRows.Columns().empty()) {
    fWidthsRestored = true;
    // Without saved widths the computed ones become the saved ones.
    fRows.SetColumnWidths(Settings().LoadBrowserColumns(Info().FormClass, fRows.ColumnWidths()));
  }
  // A sort chosen earlier is reapplied to the new rows.
  if (fSortColumn >= 0) fRows.Sort(fSortColumn, fSortDirection);
  ShowStatus(RowsStatus());
}

int TBrowseController::FetchMore(int count) {
  int read = 0;
  try {
    read = fRows.FetchMore(count);
  } catch (...) {
    ShowStatus(RowsStatus());
    throw;
  }
  ShowStatus(RowsStatus());
  return read;
}

void TBrowseController::SortOn(int column) {
  // Clicking the same column flips the direction; a new column starts ascending at 1.
  SetSort(column, column == fSortColumn ? -fSortDirection : 1);
}

void TBrowseController::SetSort(int column, int direction) {
  fSortColumn = column;
  // Any negative direction becomes -1; 0 and positive values become 1.
  fSortDirection = direction < 0 ? -1 : 1;
  fRows.Sort(fSortColumn, fSortDirection);
  ShowStatus(RowsStatus());
}

// --- column widths -------------------------------------------------------------------------------------

void TBrowseController::ColumnResized(int column, int width) {
  fRows.SetColumnWidth(column, width);
  // Widths are written on every resize, not only at destruction.
  SaveColumns();
}

void TBrowseController::SaveColumns() {
  Settings().SaveBrowserColumns(Info().FormClass, fRows.ColumnWidths());
}

// --- change notices ------------------------------------------------------------------------------------

bool TBrowseController::EntityChanged(const QString& className) {
  const TSelItem* item = Item();
  // Values are reloaded, keeping the shown text, only when the item lists the changed class and no
  // explicit statement is active.
  if (item && fExplicitStatement.isEmpty() && !item->ListsClass.isEmpty() &&
      item->ListsClass.compare(className, Qt::CaseInsensitive) == 0)
    FillValues(true);
  // The result says whether the browsed class itself changed; the comparison ignores case.
  return Info().EntityClass.compare(className, Qt::CaseInsensitive) == 0;
}
