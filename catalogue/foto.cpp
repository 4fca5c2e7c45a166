/*
 * Keeps a photo's row in "foto" together with its keyword and document links, its copies, a cached
 * batch caption and a JPEG thumbnail, and reads many photos at once. Setters mark the object
 * modified. Save first renews a stale thumbnail outside the transaction, then writes the row,
 * deletes links on a delete and saves the three child lists in one transaction. ReadMany reads
 * rows in id chunks and hands them to LoadChildrenBulk, which fills the keyword links, copies and
 * batch texts of the whole set with a few queries. The thumbnail column may be left out of a
 * select, and an empty JPEG never overwrites the stored one.
 */
#include "catalogue/foto.h"

#include "catalogue/catalogue.h"
#include "imaging/foto_image.h"
#include "catalogue/global_keywords.h"
#include "catalogue/row_values.h"
#include "common/log.h"
#include "common/vx_files.h"
#include "store/transaction_scope.h"

#include <QHash>
#include <QSet>

#include <map>

namespace {

const QString kKeywordLinks = QStringLiteral("KW_ASSOC");
const QString kAlbumLinks = QStringLiteral("AL_ASSOC");
const QString kDocumentLinks = QStringLiteral("FOD_ASSOC");
// Column of the stored JPEG thumbnail; selects made without thumbnails leave it out.
const QString kThumbnailColumn = QStringLiteral("afbeelding");

// IN lists stay well below the engine's limit on their length.
constexpr int kInListChunk = 1000;

// Splits ids into comma-joined groups of at most kInListChunk: 2500 ids give three strings of
// 1000, 1000 and 500 ids, and no ids give an empty list, so callers run no query.
QStringList IdChunks(const std::vector<int>& ids) {
  QStringList chunks;
  for (size_t start = 0; start < ids.size(); start += kInListChunk) {
    QStringList part;
    for (size_t i = start; i < ids.size() && i < start + kInListChunk; ++i) part << QString::number(ids[i]);
    chunks << part.join(QLatin1Char(','));
  }
  return chunks;
}

// Runs a raw statement and turns a database error, or a database that is not open, into a shown
// message and false instead of an exception.
bool RunLinkDelete(const QString& table, const QString& sql) {
  try {
    TFbDatabase* db = TPersistence::Database();
    if (!db) throw EDatabaseError(QStringLiteral("Database not open"));
    db->Execute(sql);
    return true;
  } catch (const EDatabaseError& e) {
    TPersistence::ShowMessage(TPersistence::RowErrorText(QStringLiteral("deleting"), table, e.Message()));
    return false;
  }
}

}  // namespace

// Keywords and documents link to the catalogue's master lists; copies are owned rows found by
// their fotoid column.
TFoto::TFoto()
    : fKeywords(TCatalogue::KeywordMaster(), this, kKeywordLinks),
      fCopies(this, QStringLiteral("fotoid")),
      fDocuments(TCatalogue::DocumentMaster(), this, kDocumentLinks) {}

TFoto::~TFoto() = default;

// --- fields -------------------------------------------------------------------------------------

void TFoto::SetFilmId(int id) {
  // A different batch drops the cached batch texts so that Batch reads them again.
  if (id != fFilmId) fBatch.reset();
  SetField(fFilmId, id);
}

void TFoto::SetFileName(const QString& fileName) {
  // Only a real change resets the default file and asks for a new thumbnail; the object is marked
  // modified either way.
  if (fileName != fFileName) {
    fFileName = fileName;
    // The default file follows the file, which also renews the search name.
    SetDefaultFileName(fileName);
    fThumbnailDirty = true;
  }
  MarkModified();
}

void TFoto::SetDefaultFileName(const QString& fileName) {
  fDefaultFileName = fileName;
  fSearchFileName = SearchNameFor(fileName);
  MarkModified();
}

QString TFoto::SearchNameFor(const QString& path) {
  // Takes the part after the later of the last '/' and the last '\\' and upper-cases it:
  // "C:\pics/a\img_1.jpg" gives "IMG_1.JPG". With neither separator both searches give -1, so the
  // whole path is used.
  const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
  return path.mid(cut + 1).toUpper();
}

// --- batch ----------------------------------------------------------------------------------------

const TFoto::TBatchTexts& TFoto::Batch() const {
  // The texts are read once and cached, also when the read fails or finds no batch, so an error is
  // logged once until a batch change or a load resets the cache.
  if (fBatch) return *fBatch;
  TBatchTexts texts;
  try {
    const std::vector<TRowData> rows =
        TPersistence::ReadRows(QStringLiteral("select jaar, volgnr, maand from film where filmid = :filmid"),
                               {{QStringLiteral("filmid"), fFilmId}});
    if (!rows.empty())
      texts = {rows[0].AsString(QStringLiteral("jaar")), rows[0].AsString(QStringLiteral("volgnr")),
               rows[0].AsString(QStringLiteral("maand"))};
  } catch (const EDatabaseError& e) {
    Log(QStringLiteral("TFoto.Batch"), QStringLiteral("Error: ") + e.Message());
  }
  fBatch = texts;
  return *fBatch;
}

QString TFoto::BatchYear() const {
  return Batch().Year;
}

QString TFoto::BatchNumber() const {
  return Batch().Number;
}

QString TFoto::BatchMonth() const {
  return Batch().Month;
}

// --- keywords and copies ------------------------------------------------------------------------

TKeyword* TFoto::AddKeyword(const QString& text) {
  // The master is taken to be a TGlobalKeywords, which finds or makes the keyword; a null result
  // links nothing and is returned as it is.
  TKeyword* keyword = static_cast<TGlobalKeywords*>(fKeywords.Master())->FindOrCreate(text);
  if (keyword) fKeywords.Include(keyword);
  return keyword;
}

void TFoto::AddKeywords(const QStringList& lines) {
  for (const QString& line : lines) AddKeyword(line);
}

void TFoto::RemoveKeyword(const QString& text) {
  // Compares stored forms without regard to case, and every matching link is removed, not just the
  // first.
  const QString wanted = TKeyword::StoredForm(text);
  TEnumerator keywords = fKeywords.GetEnumerator();
  while (TPersObj* keyword = keywords.Next())
    if (TKeyword::StoredForm(static_cast<TKeyword*>(keyword)->Keyword()).compare(wanted, Qt::CaseInsensitive) == 0)
      fKeywords.Remove(keyword);
}

TEnumerator TFoto::Keywords() {
  return fKeywords.GetEnumerator();
}

QStringList TFoto::KeywordTexts() {
  QStringList texts;
  TEnumerator keywords = fKeywords.GetEnumerator();
  while (TPersObj* keyword = keywords.Next()) texts << keyword->DisplayText();
  return texts;
}

TCopy* TFoto::AddCopy(std::unique_ptr<TCopy> copy) {
  // The copy takes this photo's id before it joins the list.
  copy->SetFotoId(Id());
  auto* added = static_cast<TCopy*>(fCopies.Include(std::move(copy)));
  MarkModified();
  return added;
}

void TFoto::RemoveCopy(TCopy* copy) {
  fCopies.Remove(copy);
}

TEnumerator TFoto::Copies() {
  return fCopies.GetEnumerator();
}

// --- thumbnail --------------------------------------------------------------------------------------

void TFoto::RequestThumbnail() {
  fThumbnailDirty = true;
  MarkModified();
}

bool TFoto::UseThumbnail(const QString& madeFrom, const QImage& thumbnail, const QByteArray& jpeg) {
  // Refuses, and returns false for, a thumbnail made from a file other than the current default
  // file (as when the default file changed after it was made), a null image or an empty JPEG.
  if (madeFrom.isEmpty() || madeFrom != fDefaultFileName || thumbnail.isNull() || jpeg.isEmpty()) return false;
  fThumbnail = thumbnail;
  fThumbnailJpeg = jpeg;
  fThumbnailDirty = false;
  MarkModified();
  return true;
}

QImage TFoto::Thumbnail() const {
  // Decodes the stored JPEG on first use and caches the image; no JPEG gives a null image.
  if (!fThumbnail) fThumbnail = fThumbnailJpeg.isEmpty() ? QImage() : ThumbnailFromBlob(fThumbnailJpeg);
  return *fThumbnail;
}

void TFoto::RenewThumbnail() {
  // Made from the default file, not from the file name.
  const QImage thumbnail = MakeThumbnail(fDefaultFileName);
  if (thumbnail.isNull()) {
    // The old thumbnail stays, and the next write tries again.
    Log(QStringLiteral("TFoto.Thumbnail"), QStringLiteral("Error: no image in ") + fDefaultFileName);
    return;
  }
  fThumbnail = thumbnail;
  // The JPEG is what SaveToRow writes; the image is kept so that Thumbnail need not decode it
  // again.
  fThumbnailJpeg = ThumbnailToJpeg(thumbnail);
  fThumbnailDirty = false;
}

// --- files ----------------------------------------------------------------------------------------

QStringList TFoto::OwnFiles() {
  QStringList files;
  auto add = [&files](const QString& path) {
    // Blank paths and repeats are left out, so a default file equal to the file appears once.
    if (!path.trimmed().isEmpty() && !files.contains(path)) files << path;
  };
  add(fDefaultFileName);
  add(fFileName);
  TEnumerator copies = fCopies.GetEnumerator();
  while (TPersObj* copy = copies.Next()) add(static_cast<TCopy*>(copy)->FileName());
  return files;
}

bool TFoto::DeleteFiles() {
  bool ok = true;
  // Tries every file even after a failure; the result is false when any removal failed.
  for (const QString& file : OwnFiles())
    if (!vx_files::RemoveFile(file, true)) ok = false;
  return ok;
}

bool TFoto::SetFilesReadOnly(bool readOnly) {
  bool ok = true;
  for (const QString& file : OwnFiles())
    if (vx_files::FileExists(file) && !vx_files::SetReadOnly(file, readOnly)) ok = false;
  return ok;
}

bool TFoto::FilesReadOnly() const {
  // Counts as read-only when either the file or the default file is.
  return vx_files::IsReadOnly(fFileName) || vx_files::IsReadOnly(fDefaultFileName);
}

// --- persistence ----------------------------------------------------------------------------------

QString TFoto::DisplayText() const {
  // May query the film table on first use, through Batch.
  return BatchYear() + QStringLiteral(" / ") + BatchNumber() + QStringLiteral(" - ") + fFotoNr;
}

QStringList TFoto::ListItemTexts() const {
  return {DisplayText(), fDescription, fLocation, fFileName, QString()};
}

void TFoto::FillTreeNode(TTreeNode& node) {
  node.Text = DisplayText();
  node.Object = this;
  fKeywords.FillTree(node.AddChild(QStringLiteral("Keywords")));
  fCopies.FillTree(node.AddChild(QStringLiteral("Copies")));
}

void TFoto::AssignFrom(const TPersObj& other) {
  const auto* from = dynamic_cast<const TFoto*>(&other);
  // Does nothing when other is not a photo or is this photo.
  if (!from || from == this) return;
  // Goes through SetFilmId so the batch cache is reset when the batch differs; it is then
  // overwritten from the other photo anyway.
  SetFilmId(from->fFilmId);
  fQuality = from->fQuality;
  fDiskLabel = from->fDiskLabel;
  fDescription = from->fDescription;
  // The photo number gets "(c)": "12" becomes "12(c)".
  fFotoNr = from->fFotoNr + QStringLiteral("(c)");
  fFileName = from->fFileName;
  fLocation = from->fLocation;
  // Links of our own to the same keywords; the other photo's association is only read.
  TEnumerator keywords = const_cast<TFoto*>(from)->fKeywords.GetEnumerator();
  while (TPersObj* keyword = keywords.Next()) fKeywords.Include(keyword);
  // The reportage id, backup id, photographer, tag and Flickr fields are not taken over.
  fThumbnailJpeg = from->fThumbnailJpeg;
  fThumbnail = from->fThumbnail;
  fBatch = from->fBatch;
  fExifFlash = from->fExifFlash;
  fExifExposure = from->fExifExposure;
  fExifFocalLength = from->fExifFocalLength;
  fExifDate = from->fExifDate;
  fExifTime = from->fExifTime;
  fExifAperture = from->fExifAperture;
  fExifWhiteBalance = from->fExifWhiteBalance;
  fExifIso = from->fExifIso;
  fExifWidth = from->fExifWidth;
  fExifHeight = from->fExifHeight;
  fExifIsColor = from->fExifIsColor;
  fExifMake = from->fExifMake;
  fExifComments = from->fExifComments;
  fExifModel = from->fExifModel;
  fExifDpi = from->fExifDpi;
  fExifColorSpace = from->fExifColorSpace;
  fExifXml = from->fExifXml;
  fSearchFileName = from->fSearchFileName;
  fDefaultFileName = from->fDefaultFileName;
  // Marked stale so that the next Save renders the thumbnail from the default file again.
  fThumbnailDirty = true;
  MarkModified();
}

// Every column except the id and the thumbnail; Fields uses this to list the columns that a select
// without thumbnails needs.
void TFoto::WriteFields(TRowData& row) const {
  row.SetValue(QStringLiteral("filmid"), fFilmId);
  row.SetValue(QStringLiteral("kwaliteit"), fQuality);
  row.SetValue(QStringLiteral("disklabel"), fDiskLabel);
  row.SetValue(QStringLiteral("omschrijving"), fDescription);
  row.SetValue(QStringLiteral("fotonr"), fFotoNr);
  row.SetValue(QStringLiteral("filename"), fFileName);
  row.SetValue(QStringLiteral("locatie"), fLocation);
  row.SetValue(QStringLiteral("reportageid"), fReportageId);
  row.SetValue(QStringLiteral("defaultFilename"), fDefaultFileName);
  row.SetValue(QStringLiteral("exifdate"), catalogue_row::DateTime(fExifDate));
  row.SetValue(QStringLiteral("exiftime"), catalogue_row::DateTime(fExifTime));
  row.SetValue(QStringLiteral("exifMake"), fExifMake);
  row.SetValue(QStringLiteral("exifModel"), fExifModel);
  row.SetValue(QStringLiteral("exifHeight"), fExifHeight);
  row.SetValue(QStringLiteral("exifWidth"), fExifWidth);
  row.SetValue(QStringLiteral("exifIsColor"), fExifIsColor);
  row.SetValue(QStringLiteral("exifFlash"), fExifFlash);
  row.SetValue(QStringLiteral("exifFocalLength"), fExifFocalLength);
  row.SetValue(QStringLiteral("exifExposure"), fExifExposure);
  row.SetValue(QStringLiteral("exifAperture"), fExifAperture);
  row.SetValue(QStringLiteral("exifWhiteBalance"), fExifWhiteBalance);
  row.SetValue(QStringLiteral("exifColorSpace"), fExifColorSpace);
  row.SetValue(QStringLiteral("exifISO"), fExifIso);
  row.SetValue(QStringLiteral("exifComments"), fExifComments);
  row.SetValue(QStringLiteral("exifDpi"), fExifDpi);
  row.SetValue(QStringLiteral("exifXML"), fExifXml);
  row.SetValue(QStringLiteral("searchFilename"), fSearchFileName);
  row.SetValue(QStringLiteral("backupid"), fBackupId);
  row.SetValue(QStringLiteral("photographer"), fPhotographer);
  row.SetValue(QStringLiteral("fototag"), fFotoTag);
  row.SetValue(QStringLiteral("flickrkey"), fFlickrKey);
  row.SetValue(QStringLiteral("flickruser"), fFlickrUser);
}

TRowData TFoto::Fields() const {
  TRowData row;
  WriteFields(row);
  return row;
}

void TFoto::LoadFromRow(const TRowData& row) {
  TPersObj::LoadFromRow(row);
  // The cache is dropped only when the batch differs, so reloading a photo keeps its batch texts.
  const int filmId = row.AsInteger(QStringLiteral("filmid"));
  if (filmId != fFilmId) fBatch.reset();
  fFilmId = filmId;
  fQuality = row.AsInteger(QStringLiteral("kwaliteit"));
  fDiskLabel = row.AsString(QStringLiteral("disklabel"));
  fDescription = row.AsString(QStringLiteral("omschrijving"));
  fFotoNr = row.AsString(QStringLiteral("fotonr"));
  fFileName = row.AsString(QStringLiteral("filename"));
  fLocation = row.AsString(QStringLiteral("locatie"));
  fReportageId = row.AsInteger(QStringLiteral("reportageid"));
  fDefaultFileName = row.AsString(QStringLiteral("defaultFilename"));
  fExifDate = row.AsDateTime(QStringLiteral("exifdate"));
  fExifTime = row.AsDateTime(QStringLiteral("exiftime"));
  fExifMake = row.AsString(QStringLiteral("exifMake"));
  fExifModel = row.AsString(QStringLiteral("exifModel"));
  fExifHeight = row.AsInteger(QStringLiteral("exifHeight"));
  fExifWidth = row.AsInteger(QStringLiteral("exifWidth"));
  fExifIsColor = row.AsString(QStringLiteral("exifIsColor"));
  fExifFlash = row.AsString(QStringLiteral("exifFlash"));
  fExifFocalLength = row.AsString(QStringLiteral("exifFocalLength"));
  fExifExposure = row.AsString(QStringLiteral("exifExposure"));
  fExifAperture = row.AsString(QStringLiteral("exifAperture"));
  fExifWhiteBalance = row.AsString(QStringLiteral("exifWhiteBalance"));
  fExifColorSpace = row.AsString(QStringLiteral("exifColorSpace"));
  fExifIso = row.AsString(QStringLiteral("exifISO"));
  fExifComments = row.AsString(QStringLiteral("exifComments"));
  fExifDpi = row.AsString(QStringLiteral("exifDpi"));
  fExifXml = row.AsString(QStringLiteral("exifXML"));
  fSearchFileName = row.AsString(QStringLiteral("searchFilename"));
  fBackupId = row.AsInteger(QStringLiteral("backupid"));
  fPhotographer = row.AsString(QStringLiteral("photographer"));
  fFotoTag = row.AsString(QStringLiteral("fototag"));
  fFlickrKey = row.AsString(QStringLiteral("flickrkey"));
  fFlickrUser = row.AsString(QStringLiteral("flickruser"));
  // A select without the thumbnail column leaves the stored thumbnail alone on the next write.
  fThumbnailJpeg = row.Value(kThumbnailColumn).toByteArray();
  // The decoded image is dropped and decoded again from the JPEG when it is next asked for.
  fThumbnail.reset();
  // A freshly loaded photo's thumbnail counts as current.
  fThumbnailDirty = false;
}

void TFoto::SaveToRow(TRowData& row) {
  TPersObj::SaveToRow(row);
  WriteFields(row);
  // Without a thumbnail of our own the stored one (if any) is left as it is.
  if (!fThumbnailJpeg.isEmpty()) row.SetValue(kThumbnailColumn, fThumbnailJpeg);
}

bool TFoto::Save() {
  // Decoding and scaling happen before the transaction starts, so it stays short.
  if ((IsNew() || State() == TState::Modified) && fThumbnailDirty && !fDefaultFileName.isEmpty()) RenewThumbnail();

  // The row, the link deletes and the three child lists commit together; any false return comes
  // before Commit.
  TTransactionScope transaction;
  if (!TPersObj::Save()) return false;
  if (IsDeleted()) {
    // All links by statement: links to keywords missing from the master count too.
    if (!fKeywords.DeleteAllLinks() || !fDocuments.DeleteAllLinks() ||
        !RunLinkDelete(kAlbumLinks, QStringLiteral("delete from AL_ASSOC where childid = %1").arg(Id())))
      return false;
    // Clearing after the statement deletes leaves the lists nothing to write in the Save below.
    fKeywords.Clear();
    fDocuments.Clear();
    // The copies are marked for delete and written by fCopies.Save.
    fCopies.RemoveAll();
  }
  if (!fKeywords.Save() || !fCopies.Save() || !fDocuments.Save()) return false;
  return transaction.Commit();
}

void TFoto::LoadChildren() {
  // Document links are not loaded here.
  fKeywords.Load();
  fCopies.Load();
}

// columns goes into the select as given. Each chunk of up to 1000 ids is one query, and rows come
// in the database's order, not the order of ids; the children of all photos are then loaded in one
// bulk pass.
std::vector<std::unique_ptr<TFoto>> TFoto::ReadMany(const std::vector<int>& ids, const QString& columns) {
  std::vector<std::unique_ptr<TFoto>> photos;
  for (const QString& chunk : IdChunks(ids))
    for (const TRowData& row :
         TPersistence::ReadRows(QStringLiteral("select %1 from foto where fotoid in (%2)").arg(columns, chunk)))
      photos.emplace_back(static_cast<TFoto*>(StaticClass().CreateFromRow(row).release()));
  std::vector<TPersObj*> items;
  items.reserve(photos.size());
  for (const auto& photo : photos) items.push_back(photo.get());
  LoadChildrenBulk(items);
  return photos;
}

void TFoto::LoadChildrenBulk(std::span<TPersObj* const> items) {
  // Returning on an empty set also keeps films non-empty below.
  if (items.empty()) return;
  std::vector<int> ids;
  QHash<int, TFoto*> byId;
  QSet<int> films;
  for (TPersObj* item : items) {
    auto* photo = static_cast<TFoto*>(item);
    ids.push_back(photo->Id());
    byId.insert(photo->Id(), photo);
    films.insert(photo->fFilmId);
  }
  // The photos of one batch (the usual collection) are reached through the batch: one query
  // each for links and copies, however many photos. Otherwise the ids go in chunks.
  const bool oneBatch = films.size() == 1;
  // films holds at least one id here because items is not empty; the value is used only when
  // oneBatch is true.
  const int filmId = *films.cbegin();
  const std::vector<std::pair<QString, QVariant>> batchParam = {{QStringLiteral("filmid"), filmId}};

  // Link rows are two integers each: read by position, grouped as they arrive.
  QHash<int, std::vector<int>> links;
  // Rows are grouped by parentid in associd order, so each photo's keywords keep their stored
  // order; when no database is open, no links are read.
  auto readLinks = [&links](const QString& sql, const std::vector<std::pair<QString, QVariant>>& params) {
    TFbDatabase* db = TPersistence::Database();
    if (!db) return;
    TFbQuery q(*db, sql);
    for (const auto& [name, value] : params) q.SetParam(name, value);
    q.Open();
    while (q.Next()) links[q.Value(0).toInt()].push_back(q.Value(1).toInt());
  };
  std::vector<TRowData> copyRows;
  if (oneBatch) {
    readLinks(QStringLiteral("select k.parentid, k.childid from KW_ASSOC k "
                             "join foto f on f.fotoid = k.parentid "
                             "where f.filmid = :filmid order by k.associd"),
              batchParam);
    copyRows = TPersistence::ReadRows(QStringLiteral("select r.* from reproducties r "
                                                     "join foto f on f.fotoid = r.fotoid "
                                                     "where f.filmid = :filmid order by r.reproid"),
                                      batchParam);
  } else {
    // With several batches there is one keyword query and one copy query per chunk of ids.
    for (const QString& chunk : IdChunks(ids)) {
      readLinks(
          QStringLiteral("select parentid, childid from KW_ASSOC where parentid in (%1) order by associd").arg(chunk),
          {});
      for (TRowData& row : TPersistence::ReadRows(
               QStringLiteral("select * from reproducties where fotoid in (%1) order by reproid").arg(chunk)))
        copyRows.push_back(std::move(row));
    }
  }
  // Copies are grouped by their fotoid, in reproid order within each photo.
  std::map<int, std::vector<std::unique_ptr<TPersObj>>> copies;
  const TPersClass& copyClass = TCopy::StaticClass();
  for (const TRowData& row : copyRows)
    copies[row.AsInteger(QStringLiteral("fotoid"))].push_back(copyClass.CreateFromRow(row));

  // The batch texts come along for the lists that show every photo's display text.
  std::vector<int> filmIds(films.cbegin(), films.cend());
  QHash<int, TBatchTexts> batches;
  for (const QString& chunk : IdChunks(filmIds))
    for (const TRowData& row : TPersistence::ReadRows(
             QStringLiteral("select filmid, jaar, volgnr, maand from film where filmid in (%1)").arg(chunk)))
      batches.insert(row.AsInteger(QStringLiteral("filmid")),
                     {row.AsString(QStringLiteral("jaar")), row.AsString(QStringLiteral("volgnr")),
                      row.AsString(QStringLiteral("maand"))});

  // Every photo links into the same keyword list: its members are looked up by id once.
  TPOCollection* master = static_cast<TFoto*>(items.front())->fKeywords.Master();
  // Built once from the first photo's master; a photo whose association has another master is
  // loaded through LoadFromChildIds without the map.
  const QHash<int, TPersObj*> keywordsById = TPOAssociation::MembersById(*master);
  for (auto it = byId.cbegin(); it != byId.cend(); ++it) {
    TFoto* photo = it.value();
    // A photo without links gets an empty list.
    const std::vector<int> childIds = links.value(it.key());
    if (photo->fKeywords.Master() == master)
      photo->fKeywords.LoadFromChildIds(childIds, keywordsById);
    else
      photo->fKeywords.LoadFromChildIds(childIds);
    // copies[key] makes an empty group for a photo without copies, so its list is loaded empty.
    photo->fCopies.LoadFrom(std::move(copies[it.key()]));
    // A filmid without a film row gives empty texts, which are cached like a read that found
    // nothing.
    photo->fBatch = batches.value(photo->fFilmId);
  }
}

// ---------------------------------------------------------------------------------------------------

QString TFotoCollection::SelectSQL() const {
  // With thumbnails the base class's select is used.
  if (fWithThumbnails) return TPOCollectionOf<TFoto>::SelectSQL();
  // The column list is built once per process from a default photo's field names, with fotoid and
  // fDateTime in front; the thumbnail column is not in it.
  static const QString columns = [] {
    QStringList names{QStringLiteral("fotoid"), QStringLiteral("fDateTime")};
    names += TFoto().Fields().Columns();
    return names.join(QStringLiteral(", "));
  }();
  QString sql = QStringLiteral("select %1 from foto").arg(columns);
  // Restricts the select to the owner's rows through its link field, with the owner's id put in as
  // a number.
  if (Owner()) sql += QStringLiteral(" where %1 = %2").arg(LinkField(), QString::number(Owner()->Id()));
  return sql;
}
