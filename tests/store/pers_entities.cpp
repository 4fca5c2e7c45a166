/*
 * Maps each test entity's fields to and from a row, with the base class fields handled first, and
 * gives the category and the photo a Save that writes the row and its children in one transaction.
 * Column names follow the archive tables; for example, a series' category id sits in "categorie".
 * LoadChildrenBulk reads the series of many categories in one query and hands each category its
 * own list.
 */
#include "pers_entities.h"

#include "store/transaction_scope.h"

#include <map>

void TTestKeyword::LoadFromRow(const TRowData& row) {
  TPersObj::LoadFromRow(row);
  fKeyword = row.AsString(QStringLiteral("keyword"));
}

void TTestKeyword::SaveToRow(TRowData& row) {
  TPersObj::SaveToRow(row);
  row.SetValue(QStringLiteral("keyword"), fKeyword);
}

void TTestSeries::LoadFromRow(const TRowData& row) {
  TPersObj::LoadFromRow(row);
  fCategory = row.AsInteger(QStringLiteral("categorie"));
  fDescription = row.AsString(QStringLiteral("omschrijving"));
}

void TTestSeries::SaveToRow(TRowData& row) {
  TPersObj::SaveToRow(row);
  row.SetValue(QStringLiteral("categorie"), fCategory);
  row.SetValue(QStringLiteral("omschrijving"), fDescription);
}

void TTestCategory::LoadFromRow(const TRowData& row) {
  TPersObj::LoadFromRow(row);
  fName = row.AsString(QStringLiteral("categorie"));
}

void TTestCategory::SaveToRow(TRowData& row) {
  TPersObj::SaveToRow(row);
  row.SetValue(QStringLiteral("categorie"), fName);
}

bool TTestCategory::Save() {
  TTransactionScope transaction;
  // Commit is reached only if both the row and the series saved; an early return leaves the scope
  // without Commit, which CascadeIsAllOrNothing shows undoes the whole write.
  if (!TPersObj::Save() || !Series.Save()) return false;
  return transaction.Commit();
}

void TTestCategory::LoadChildrenBulk(std::span<TPersObj* const> items) {
  QStringList ids;
  for (const TPersObj* item : items) ids << QString::number(item->Id());
  std::map<int, std::vector<std::unique_ptr<TPersObj>>> byCategory;
  const TPersClass& series = TTestSeries::StaticClass();
  for (const TRowData& row :
       TPersistence::ReadRows(QStringLiteral("select * from reportage where categorie in (%1)").arg(ids.join(','))))
    byCategory[row.AsInteger(QStringLiteral("categorie"))].push_back(series.CreateFromRow(row));
  for (TPersObj* item : items) {
    auto* category = static_cast<TTestCategory*>(item);
    // operator[] yields an empty list for a category without series, so every category gets its
    // Series loaded, including empty ones.
    category->Series.LoadFrom(std::move(byCategory[category->Id()]));
  }
}

void TTestPhoto::LoadFromRow(const TRowData& row) {
  TPersObj::LoadFromRow(row);
  fDescription = row.AsString(QStringLiteral("omschrijving"));
}

void TTestPhoto::SaveToRow(TRowData& row) {
  TPersObj::SaveToRow(row);
  row.SetValue(QStringLiteral("omschrijving"), fDescription);
}

bool TTestPhoto::Save() {
  TTransactionScope transaction;
  if (!TPersObj::Save() || !Keywords.Save()) return false;
  return transaction.Commit();
}
