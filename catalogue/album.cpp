/*
 * Maps a TAlbum to and from its table row by the column names below. It saves the album together
 * with its attached object, and links or unlinks photos through rows in LinkTable. It also derives
 * the album's local and web paths from its category. The path methods reload the category on each
 * call through LoadCategory, so they reflect what is stored at that moment.
 */
#include "catalogue/album.h"

#include "catalogue/album_category.h"
#include "catalogue/website.h"
#include "store/po_collection.h"
#include "store/transaction_scope.h"

#include <QDir>

namespace {

const QString kCategory = QStringLiteral("favcatid");
const QString kSubDirectory = QStringLiteral("favsubdir");
const QString kImageDirectory = QStringLiteral("favimagedir");
const QString kName = QStringLiteral("favomschrijving");
const QString kLocalDirectory = QStringLiteral("favlocaldir");
const QString kPageTitle = QStringLiteral("favpagetitle");
const QString kWebsite = QStringLiteral("favwebsite");
const QString kPageName = QStringLiteral("favpagename");
const QString kUserId = QStringLiteral("favuserid");
const QString kPassword = QStringLiteral("favpassword");
const QString kFtpDirectory = QStringLiteral("favftpdir");
const QString kData = QStringLiteral("favdata");
const QString kLayout = QStringLiteral("favlayout");
const QString kLayoutSource = QStringLiteral("favlayoutsource");
const QString kFlickrKey = QStringLiteral("flickrkey");
const QString kFlickrUser = QStringLiteral("flickruser");

QString EnsureTrailingSlash(const QString& text) {
  return text.endsWith(QLatin1Char('/')) ? text : text + QLatin1Char('/');
}

// The album's category as stored; nullptr when it has none or its row has gone.
std::unique_ptr<TAlbumCategory> LoadCategory(int categoryId) {
  // A category whose row has gone is recognised because the loaded object's Id differs from the
  // requested one.
  if (categoryId <= 0) return nullptr;
  auto category = TPersObj::CreateLoaded<TAlbumCategory>(categoryId);
  return category->Id() == categoryId ? std::move(category) : nullptr;
}

}  // namespace

QStringList TAlbum::ListItemTexts() const {
  return {fName, fName, fPageTitle, fPageName};
}

void TAlbum::FillTreeNode(TTreeNode& node) {
  node.Text = fName;
  node.Object = this;
}

void TAlbum::LoadFromRow(const TRowData& row) {
  TPersObj::LoadFromRow(row);
  const QVariant category = row.Value(kCategory);
  // NULL becomes -1. SaveToRow writes NULL for any id of zero or below, so 0 also reads back as
  // -1.
  fCategoryId = category.isNull() ? -1 : category.toInt();
  fSubDirectory = row.AsString(kSubDirectory);
  fImageDirectory = row.AsString(kImageDirectory);
  fName = row.AsString(kName);
  fLocalDirectory = row.AsString(kLocalDirectory);
  fPageTitle = row.AsString(kPageTitle);
  fWebsite = row.AsString(kWebsite);
  fPageName = row.AsString(kPageName);
  fUserId = row.AsString(kUserId);
  fPassword = row.AsString(kPassword);
  fFtpDirectory = row.AsString(kFtpDirectory);
  fData = row.AsString(kData);
  fLayout = row.AsString(kLayout);
  fLayoutSource = row.AsInteger(kLayoutSource);
  fFlickrKey = row.AsString(kFlickrKey);
  fFlickrUser = row.AsString(kFlickrUser);
}

void TAlbum::SaveToRow(TRowData& row) {
  TPersObj::SaveToRow(row);
  row.SetValue(kCategory, fCategoryId > 0 ? QVariant(fCategoryId) : QVariant());
  row.SetValue(kSubDirectory, fSubDirectory);
  row.SetValue(kImageDirectory, fImageDirectory);
  row.SetValue(kName, fName);
  row.SetValue(kLocalDirectory, fLocalDirectory);
  row.SetValue(kPageTitle, fPageTitle);
  row.SetValue(kWebsite, fWebsite);
  row.SetValue(kPageName, fPageName);
  row.SetValue(kUserId, fUserId);
  row.SetValue(kPassword, fPassword);
  row.SetValue(kFtpDirectory, fFtpDirectory);
  row.SetValue(kData, fData);
  row.SetValue(kLayout, fLayout);
  row.SetValue(kLayoutSource, fLayoutSource);
  row.SetValue(kFlickrKey, fFlickrKey);
  row.SetValue(kFlickrUser, fFlickrUser);
}

bool TAlbum::Save() {
  // Without an attached object this is a plain save. With one, both saves share a scope, and a
  // failure of either returns false before Commit is reached.
  if (!fAttached) return TPersObj::Save();
  TTransactionScope transaction;
  if (!TPersObj::Save() || !fAttached->Save()) return false;
  return transaction.Commit();
}

TAlbum::TLinkResult TAlbum::LinkPhoto(int albumId, int photoId, QString* error) {
  TFbDatabase* db = TPersistence::Database();
  try {
    if (!db) throw EDatabaseError(QStringLiteral("Database not open"));
    const int count =
        TFbQuery::SingleValue(*db, QStringLiteral("select count(*) from %1 where  parentid = %2 and childid = %3")
                                       .arg(LinkTable, QString::number(albumId), QString::number(photoId)))
            .toInt();
    // The existence check keeps a second call from inserting a duplicate link row.
    if (count != 0) return TLinkResult::Existed;
    db->Execute(QStringLiteral("insert into %1 (parentid, childid) values (%2, %3)")
                    .arg(LinkTable, QString::number(albumId), QString::number(photoId)));
    return TLinkResult::Added;
  } catch (const EDatabaseError& e) {
    // The message is passed back only when the caller gave a place for it.
    if (error) *error = e.Message();
    return TLinkResult::Failed;
  }
}

bool TAlbum::AddPhoto(int photoId) {
  QString error;
  // A link that already existed counts as success, as does a new one.
  if (LinkPhoto(Id(), photoId, &error) != TLinkResult::Failed) return true;
  TPersistence::ShowMessage(TPersistence::RowErrorText(QStringLiteral("inserting"), LinkTable, error));
  return false;
}

bool TAlbum::RemovePhoto(int photoId) {
  try {
    TFbDatabase* db = TPersistence::Database();
    if (!db) throw EDatabaseError(QStringLiteral("Database not open"));
    db->Execute(QStringLiteral("delete from %1 where  parentid = %2 and childid = %3")
                    .arg(LinkTable, QString::number(Id()), QString::number(photoId)));
    // This returns true once the delete statement runs, whether or not a link row was there.
    return true;
  } catch (const EDatabaseError& e) {
    TPersistence::ShowMessage(TPersistence::RowErrorText(QStringLiteral("deleting"), LinkTable, e.Message()));
    return false;
  }
}

QString TAlbum::DirectoryName() const {
  // A non-blank local directory wins over the name. Each listed character becomes an underscore,
  // so "Trip: A/B" turns into "Trip_ A_B".
  QString name = fLocalDirectory.trimmed().isEmpty() ? fName : fLocalDirectory;
  for (const QChar c : QStringLiteral("-#/\\@&:'\"")) name.replace(c, QLatin1Char('_'));
  return name;
}

QString TAlbum::LocalPath() const {
  const auto category = LoadCategory(fCategoryId);
  // With no category, the category part is empty and only the directory name is joined.
  const QString categoryPath = category ? category->PathInfo().LocalPath : QString();
  return QDir::toNativeSeparators(TPathInfo::JoinLocal(categoryPath, DirectoryName()));
}

QString TAlbum::LocalPathUnder(const QString& root) const {
  const auto category = LoadCategory(fCategoryId);
  // Without a category, the album directory goes directly under root. A trailing separator is
  // always appended.
  const QString categoryPath = category ? category->LocalPathFor(root) : root;
  return TPathInfo::JoinLocal(categoryPath, DirectoryName()) + TPathInfo::LocalSeparator();
}

QString TAlbum::WebAddress() const {
  const auto category = LoadCategory(fCategoryId);
  // Returns empty when the album has no category or the category has no website.
  if (!category) return {};
  const TPathInfo info = category->PathInfo();
  if (!info.HasWebsite()) return {};
  const QString webRoot = TPersObj::CreateLoaded<TWebsite>(info.WebsiteId)->WebRoot();
  // An empty web root gives a relative address made of the site path and the name.
  const QString site = webRoot.isEmpty() ? QString() : EnsureTrailingSlash(webRoot);
  QString path = EnsureTrailingSlash(info.SitePath);
  // The site path starts with "/" where the root has no web directory.
  if (site.endsWith(QLatin1Char('/')) && path.startsWith(QLatin1Char('/'))) path.remove(0, 1);
  return site + path + DirectoryName();
}
