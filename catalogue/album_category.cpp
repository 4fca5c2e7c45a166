/*
 * Maps a favcat row to its fields, walks the parent chain to work out paths and the inherited
 * layout, and on delete removes the category's albums and their photo links in one transaction.
 * WalkUp is the one route up the chain: PathInfo and EffectiveLayout both use it, and each
 * ancestor it visits is loaded from the archive with CreateLoaded. CanMoveUnder follows stored
 * parent ids through StoredParentId instead, so Save can refuse a parent that would close a loop
 * before the row is written. The defaults, parent and inherit setters, and a reload, drop the
 * cached effective layout.
 */
#include "catalogue/album_category.h"

#include "store/po_association.h"
#include "store/transaction_scope.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace {

const QString kName = QStringLiteral("favcategorienaam");
const QString kDefaults = QStringLiteral("favcatdefaults");
const QString kParent = QStringLiteral("parentcatid");
const QString kWebsite = QStringLiteral("websiteid");
const QString kWebDirectory = QStringLiteral("webdirectory");
const QString kLocalDirectory = QStringLiteral("localdirectory");
const QString kInherit = QStringLiteral("inherit_defaults");
const QString kExtRoot = QStringLiteral("isextalbumroot");
const QString kExtRootDirectory = QStringLiteral("extalbumrootdirectory");

// NULL reads as -1; anything below 1 is no reference and goes back as NULL.
int ReadReference(const TRowData& row, const QString& column) {
  const QVariant value = row.Value(column);
  return value.isNull() ? -1 : value.toInt();
}

QVariant WriteReference(int id) {
  return id > 0 ? QVariant(id) : QVariant();
}

// Only "T" reads true, in any letter case and with surrounding blanks; anything else reads false.
bool ReadFlag(const TRowData& row, const QString& column) {
  return row.AsString(column).trimmed().compare(QLatin1String("T"), Qt::CaseInsensitive) == 0;
}

// Always writes T or F, never NULL.
QString WriteFlag(bool value) {
  return value ? QStringLiteral("T") : QStringLiteral("F");
}

bool IsBlank(const QString& text) {
  return text.trimmed().isEmpty();
}

// Directory names root-most first, each followed by the separator.
QString JoinNames(const QStringList& startFirst, QChar separator) {
  QString path;
  // Walks the list backwards, so ["Summer", "Trips", "Home"] with '/' gives "Home/Trips/Summer/".
  for (auto it = startFirst.crbegin(); it != startFirst.crend(); ++it) path += *it + separator;
  return path;
}

// Reports the error and returns false, so callers can simply return Fail(...).
bool Fail(const QString& action, const QString& error) {
  TPersistence::ShowMessage(TPersistence::RowErrorText(action, QStringLiteral("favcat"), error));
  return false;
}

}  // namespace

void TAlbumCategory::SetDefaults(const QString& defaults) {
  SetField(fDefaults, defaults);
  // The cached effective layout depends on the defaults, the parent and the inherit flag, so
  // changing any of them drops it.
  fEffectiveLayout.reset();
}

void TAlbumCategory::SetParentId(int parentId) {
  SetField(fParentId, parentId);
  fEffectiveLayout.reset();
}

void TAlbumCategory::SetInheritDefaults(bool inherit) {
  SetField(fInheritDefaults, inherit);
  fEffectiveLayout.reset();
}

void TAlbumCategory::FillTreeNode(TTreeNode& node) {
  node.Text = fName;
  node.Object = this;
}

void TAlbumCategory::LoadFromRow(const TRowData& row) {
  TPersObj::LoadFromRow(row);
  fName = row.AsString(kName);
  fDefaults = row.AsString(kDefaults);
  fParentId = ReadReference(row, kParent);
  fWebsiteId = ReadReference(row, kWebsite);
  fWebDirectory = row.AsString(kWebDirectory);
  fLocalDirectory = row.AsString(kLocalDirectory);
  fInheritDefaults = ReadFlag(row, kInherit);
  fIsExtAlbumRoot = ReadFlag(row, kExtRoot);
  fExtAlbumRootDirectory = row.AsString(kExtRootDirectory);
  // Reloaded values may differ from those the cache was built from.
  fEffectiveLayout.reset();
}

void TAlbumCategory::SaveToRow(TRowData& row) {
  TPersObj::SaveToRow(row);
  row.SetValue(kName, fName);
  row.SetValue(kDefaults, fDefaults);
  // A parent of -1, or any id below 1, is written as NULL.
  row.SetValue(kParent, WriteReference(fParentId));
  row.SetValue(kWebsite, WriteReference(fWebsiteId));
  row.SetValue(kWebDirectory, fWebDirectory);
  row.SetValue(kLocalDirectory, fLocalDirectory);
  row.SetValue(kInherit, WriteFlag(fInheritDefaults));
  row.SetValue(kExtRoot, WriteFlag(fIsExtAlbumRoot));
  row.SetValue(kExtRootDirectory, fExtAlbumRootDirectory);
}

bool TAlbumCategory::Save() {
  if (!IsDeleted()) {
    // An unchanged category needs neither a write nor the loop check.
    if (State() == TState::Clean) return true;
    // A parent chain that loops back would never end for any walk up the tree.
    try {
      // CanMoveUnder reads stored parents, so it can raise EDatabaseError; that error is reported
      // like a refused move.
      if (!CanMoveUnder(fParentId))
        return Fail(IsNew() ? QStringLiteral("inserting") : QStringLiteral("modifying"),
                    QStringLiteral("a category cannot be filed under itself or one of its sub-categories"));
    } catch (const EDatabaseError& e) {
      return Fail(QStringLiteral("modifying"), e.Message());
    }
    return TPersObj::Save();
  }

  // A half-done cascade would leave albums without category or links without
  // album: the row, the links and the albums go together or not at all.
  TTransactionScope transaction;
  std::vector<int> albumIds;
  try {
    // Read before the row goes: the delete trigger takes the albums with it,
    // and their links must go even where that trigger is missing.
    for (const TRowData& row : TPersistence::ReadRows(
             QStringLiteral("select distinct FAVORIETID from favorieten where FAVCATID = %1").arg(Id())))
      albumIds.push_back(row.AsInteger(QStringLiteral("favorietid")));
  } catch (const EDatabaseError& e) {
    return Fail(QStringLiteral("deleting"), e.Message());
  }
  // The row goes first; on failure the scope ends without Commit, so nothing below is kept.
  if (!TPersObj::Save()) return false;
  // The ids were read before the row went, so these links are found even after the trigger has
  // removed the albums.
  for (int albumId : albumIds)
    if (!TPOAssociation::DeleteAllLinks(QStringLiteral("AL_ASSOC"), albumId)) return false;
  try {
    TFbDatabase* db = TPersistence::Database();
    if (!db) return Fail(QStringLiteral("deleting"), QStringLiteral("Database not open"));
    // Where the trigger already removed the albums, this deletes nothing; it only matters where
    // the trigger is missing.
    db->Execute(QStringLiteral("delete from favorieten where FAVCATID = %1").arg(Id()));
    return transaction.Commit();
  } catch (const EDatabaseError& e) {
    return Fail(QStringLiteral("deleting"), e.Message());
  }
}

QString TAlbumCategory::DirectoryName() const {
  // A web directory of only blanks counts as blank and falls back to the name.
  return IsBlank(fWebDirectory) ? fName : fWebDirectory;
}

int TAlbumCategory::StoredParentId(int categoryId) {
  const std::vector<TRowData> rows = TPersistence::ReadRows(
      QStringLiteral("select parentcatid from favcat where favcatid = :id"), {{QStringLiteral("id"), categoryId}});
  // No row and a NULL parent both give -1.
  return rows.empty() ? -1 : ReadReference(rows.front(), kParent);
}

void TAlbumCategory::WalkUp(const std::function<bool(const TAlbumCategory&)>& visit) const {
  // Starting the set with its own id stops a chain that leads back to this category.
  QSet<int> seen{Id()};
  if (!visit(*this)) return;
  int parentId = fParentId;
  while (parentId > 0 && !seen.contains(parentId)) {
    seen.insert(parentId);
    const std::unique_ptr<TAlbumCategory> parent = CreateLoaded<TAlbumCategory>(parentId);
    if (parent->Id() != parentId) return;  // the row has gone
    if (!visit(*parent)) return;
    parentId = parent->ParentId();
  }
}

TPathInfo TAlbumCategory::PathInfo(const QString& localRoot) const {
  struct TStep {
    QString DirectoryName, LocalDirectory, WebDirectory;
    int WebsiteId;
  };
  std::vector<TStep> chain;  // this category first, the root last
  WalkUp([&chain](const TAlbumCategory& c) {
    chain.push_back({c.DirectoryName(), c.LocalDirectory(), c.WebDirectory(), c.WebsiteId()});
    return true;
  });

  const auto find = [&chain](const std::function<bool(const TStep&)>& has) {
    // The index of the first step that matches, or chain.size() when none does.
    return size_t(std::find_if(chain.cbegin(), chain.cend(), has) - chain.cbegin());
  };
  const size_t localAt = find([](const TStep& s) { return !IsBlank(s.LocalDirectory); });
  const size_t websiteAt = find([](const TStep& s) { return s.WebsiteId > 0; });
  // The directory names of the first count categories, start first.
  const auto namesBelow = [&chain](size_t count) {
    QStringList names;
    for (size_t i = 0; i < count; ++i) names << chain[i].DirectoryName;
    return names;
  };

  TPathInfo info;
  const QChar separator = TPathInfo::LocalSeparator();
  // Only the names below the first category with a local directory make up the relative path. For
  // chain [Summer, Trips (local "/photos")], localAt is 1, so the path is "Summer/" under
  // "/photos". With no local directory on the chain, every name is joined.
  info.LocalRelativePath = JoinNames(namesBelow(std::min(localAt, chain.size())), separator);
  if (localAt < chain.size()) info.LocalRoot = chain[localAt].LocalDirectory;
  // An explicit localRoot wins over the one found on the chain.
  const QString root = localRoot.isEmpty() ? info.LocalRoot : localRoot;
  // With no root at all, the path starts at the separator.
  info.LocalPath =
      root.isEmpty() ? separator + info.LocalRelativePath : TPathInfo::JoinLocal(root, info.LocalRelativePath);

  if (websiteAt < chain.size()) {
    // The start category counts even when it carries the website itself.
    info.WebPath = JoinNames(namesBelow(std::max<size_t>(websiteAt, 1)), QLatin1Char('/'));
    // Only the root-most category's web directory prefixes the site path. A one-step chain has no
    // such prefix. chopped(1) removes the trailing '/', which exists because the count is at least
    // 1. The example gives "pub/Summer".
    const QString siteRoot = chain.size() > 1 ? chain.back().WebDirectory : QString();
    info.SitePath = siteRoot + QLatin1Char('/') + info.WebPath.chopped(1);
    info.WebsiteId = chain[websiteAt].WebsiteId;
  }
  return info;
}

QString TAlbumCategory::LocalPathFor(const QString& localRoot) const {
  // A category with no archive id has no chain to walk.
  if (Id() <= 0) return localRoot;
  return PathInfo(localRoot).LocalPath;
}

QString TAlbumCategory::EffectiveLayout() const {
  if (fEffectiveLayout) return *fEffectiveLayout;
  QString layout = fDefaults;
  if (fInheritDefaults) {
    WalkUp([this, &layout](const TAlbumCategory& c) {
      // The start category is visited first but skipped. Each ancestor overwrites the layout, and
      // the walk goes on while that ancestor inherits too. For A (inherit) -> B (inherit) -> C (no
      // inherit), the result is C's defaults. At a root that inherits, the root's defaults are
      // used.
      if (&c != this) layout = c.Defaults();
      return c.InheritDefaults();
    });
  }
  // The field is mutable, so the const method can fill the cache.
  fEffectiveLayout = layout;
  return layout;
}

bool TAlbumCategory::CanMoveUnder(int newParentId) const {
  // Walk up from the new parent: meeting this category means it would end up
  // below itself.
  QSet<int> seen;
  // A new parent of -1 skips the loop and is allowed. Parents come from the archive, so unsaved
  // changes to other categories are not seen. The set ends a loop that does not pass through this
  // category.
  for (int id = newParentId; id > 0 && !seen.contains(id); id = StoredParentId(id)) {
    if (id == Id()) return false;
    seen.insert(id);
  }
  return true;
}
