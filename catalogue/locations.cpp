/*
 * Keeps the sorted list of location names in step with table LOCATION. Add, Delete and Rename
 * write to the archive first and change the list only after that succeeds, so a failing statement
 * leaves the list as it was. Rename can carry a new name into the "locatie" column of series and
 * photos within the same transaction.
 */
#include "catalogue/locations.h"

#include "common/log.h"
#include "store/dm_main.h"
#include "store/persistence.h"
#include "store/transaction_scope.h"

#include <algorithm>

namespace {

// The order used for sorting the list; lower_bound in Insert needs exactly this order to find the
// place.
bool LessNoCase(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) < 0;
}

// For ("foto", "Paris", "Parijs") this gives an update of foto that sets locatie to 'Paris' where
// locatie is 'Parijs'.
QString CascadeUpdate(const QString& table, const QString& newName, const QString& oldName) {
  return QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4 = %5")
      .arg(table, QStringLiteral("locatie"), QuotedStr(newName), QStringLiteral("locatie"), QuotedStr(oldName));
}

}  // namespace

TLocations::TLocations(TdmMain& main) : fMain(main) {}

void TLocations::Load() {
  fNames.clear();
  TFbQuery q(fMain.Database(), QStringLiteral("select locationoms from location"));
  q.Open();
  while (q.Next()) Insert(q.Value(0).toString());
}

void TLocations::Insert(const QString& name) {
  if (name.trimmed().isEmpty() || Contains(name)) return;
  // The list stays sorted without regard to letter case, so Names keeps that order.
  fNames.insert(std::lower_bound(fNames.begin(), fNames.end(), name, LessNoCase), name);
}

int TLocations::IndexOf(const QString& name) const {
  // A linear search, because a sorted search would still have to settle letter case.
  for (int i = 0; i < fNames.size(); ++i)
    if (fNames[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QString TLocations::Fit(const QString& name) const {
  const QString trimmed = name.trimmed();
  const int length = TPersistence::ColumnLength(QStringLiteral("location"), QStringLiteral("locationoms"));
  // When no column length is known (0 or less), the name is only trimmed; the trim after cutting
  // removes spaces left at the new end.
  return length > 0 ? trimmed.left(length).trimmed() : trimmed;
}

QString TLocations::Add(const QString& name) {
  const QString fitted = Fit(name);
  if (fitted.isEmpty()) return {};
  // "amsterdam" with "Amsterdam" listed returns "Amsterdam" and writes nothing.
  if (const int i = IndexOf(fitted); i >= 0) return fNames[i];
  fMain.ExecSQLDirect(QStringLiteral("insert into location values (%1)").arg(QuotedStr(fitted)));
  Insert(fitted);
  return fitted;
}

void TLocations::Delete(const QString& name) {
  const int i = IndexOf(name);
  // The WHERE clause matches letter case exactly, so the spelling in the list is used when there
  // is one.
  const QString listed = i >= 0 ? fNames[i] : name;
  fMain.ExecSQLDirect(QStringLiteral("delete from location where locationoms = %1").arg(QuotedStr(listed)));
  if (i >= 0) fNames.removeAt(i);
}

bool TLocations::Rename(const QString& oldName, const QString& newName, const TQuestion& ask) {
  const QString fitted = Fit(newName);
  // A blank new name or an unchanged one counts as done, with no question asked.
  if (fitted.isEmpty() || fitted == oldName) return true;

  using A = TAnswer;
  bool series = false;
  bool photos = false;
  // Without a question function the first answer is NoToAll. NoToAll and Cancel leave both
  // cascades off, yet the LOCATION row is still renamed below.
  const A first = ask ? ask(SeriesQuestion, {A::Yes, A::No, A::Cancel, A::NoToAll, A::YesToAll}) : A::NoToAll;
  if (first == A::YesToAll) {
    series = photos = true;
  } else if (first == A::Yes || first == A::No) {
    series = first == A::Yes;
    photos = ask(PhotosQuestion, {A::Yes, A::No}) == A::Yes;
  }

  try {
    // The answers are all in before this point, so no question is open while the transaction runs.
    TTransactionScope transaction(&fMain.Database());
    fMain.ExecSQLDirect(QStringLiteral("update location set locationoms = %1 where locationoms = %2")
                            .arg(QuotedStr(fitted), QuotedStr(oldName)));
    if (series) fMain.ExecSQLDirect(CascadeUpdate(QStringLiteral("reportage"), fitted, oldName));
    if (photos) fMain.ExecSQLDirect(CascadeUpdate(QStringLiteral("foto"), fitted, oldName));
    // On a failed commit the list keeps the old name.
    if (!transaction.Commit()) return false;
  } catch (const EDatabaseError& e) {
    Log(QStringLiteral("TLocations.Rename"), QStringLiteral("Error: ") + e.Message());
    TPersistence::ShowMessage(e.Message());
    return false;
  }
  // The old entry comes out and the new one goes in through Insert, which puts it in its sorted
  // place.
  if (const int i = IndexOf(oldName); i >= 0) fNames.removeAt(i);
  Insert(fitted);
  return true;
}
