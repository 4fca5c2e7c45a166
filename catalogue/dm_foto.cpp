/*
 * Answers the photo windows' lookups from the FILM, FOTO, KWALITEIT, REPORTAGE and AL_ASSOC
 * tables, writes single-photo updates, numbers new photos and does the file work behind image
 * edits. Every query runs on the database of the main module held in fMain, so that module must
 * outlive this one. Numbering runs NumberValue, HighestNumber, NextPhotoNumber and then
 * SaveNumbered, which wraps the read and the write in one transaction. Image work first locates
 * the default file, which may change the photo's disk label. A default file that is the original
 * is never edited in place: MakeEditCopy makes and records a copy, and EditPhotoImage then
 * transforms that copy.
 */
#include "catalogue/dm_foto.h"

#include "catalogue/copy.h"
#include "catalogue/edit_copy.h"
#include "catalogue/foto.h"
#include "common/file_locator.h"
#include "common/log.h"
#include "common/vx_files.h"
#include "common/vx_utils.h"
#include "imaging/foto_image.h"
#include "imaging/graphics_format_collection.h"
#include "store/dm_main.h"
#include "store/persistence.h"
#include "store/transaction_scope.h"

#include <QFileInfo>

#include <algorithm>
#include <stdexcept>

namespace {

const QString kModule = QStringLiteral("dmFoto");

// The suffix with its dot: "d/img.NEF" gives ".NEF" and "a.tar.gz" gives ".gz". A name without a
// suffix gives an empty string, so the copy path gets no stray dot.
QString Extension(const QString& path) {
  const QString suffix = QFileInfo(path).suffix();
  return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
}

}  // namespace

// fLocations is built on the same main module, so both read the same database.
TdmFoto::TdmFoto(TdmMain& main) : fMain(main), fLocations(main) {
  Log(kModule + QStringLiteral(".Create"), QStringLiteral("start"));
  Log(kModule + QStringLiteral(".Create"), QStringLiteral("ready"));
}

TdmFoto::~TdmFoto() {
  Log(kModule + QStringLiteral(".Destroy"), QStringLiteral("start"));
  Log(kModule + QStringLiteral(".Destroy"), QStringLiteral("ready"));
}

// --- lookups ----------------------------------------------------------------------------------------

QStringList TdmFoto::Years() {
  // The years are the distinct jaar values of FILM, read as texts and sorted by the database.
  return named_ids::FirstColumn(fMain.Database(), QStringLiteral("SELECT DISTINCT jaar\nFROM FILM \nORDER BY jaar "));
}

TNamedIds TdmFoto::BatchesOfYear(const QString& year) {
  return named_ids::Read(fMain.Database(),
                         QStringLiteral("SELECT volgnr, filmid\nFROM film\nWHERE jaar = :jaar\nORDER BY volgnr "),
                         named_ids::TOrder::NameId, {{QStringLiteral("jaar"), year}});
}

// When the film row is missing, year stays empty, and the code then falls back to the last year in
// the list.
TdmFoto::TBatchPick TdmFoto::PickBatch(int filmId, const QStringList& years) {
  TBatchPick pick;
  QString year, number;
  {
    TFbQuery q(fMain.Database(), QStringLiteral("select * from film where filmid = :filmid"));
    q.SetParam(QStringLiteral("filmid"), filmId);
    q.Open();
    if (q.Next()) {
      year = q.AsString(QStringLiteral("jaar"));
      number = q.AsString(QStringLiteral("volgnr"));
    }
    q.Close();
  }
  // Example: with years {"2019","2020"} and a film of 2021, indexOf gives -1, and the next line
  // turns it into 1, the last year.
  pick.YearIndex = int(years.indexOf(year));
  if (pick.YearIndex < 0 || year.isEmpty()) pick.YearIndex = int(years.size()) - 1;
  // Only an empty years list leaves -1 here; the pick then has no numbers and NumberIndex -1.
  if (pick.YearIndex < 0) return pick;
  pick.Numbers = BatchesOfYear(years[pick.YearIndex]);
  // If no batch of that year has this filmId, NumberIndex stays -1. If several match, the last one
  // wins.
  for (int i = 0; i < pick.Numbers.size(); ++i)
    if (pick.Numbers[i].second == filmId) pick.NumberIndex = i;
  return pick;
}

TNamedIds TdmFoto::PhotosOfBatch(int filmId) {
  return named_ids::Read(fMain.Database(),
                         QStringLiteral("SELECT FOTONR,FOTOID\nFROM FOTO Foto\nwhere filmid = :id\nORDER BY FOTONR"),
                         named_ids::TOrder::NameId, {{QStringLiteral("id"), filmId}});
}

TNamedIds TdmFoto::Qualities() {
  return named_ids::Read(
      fMain.Database(), QStringLiteral("SELECT KWALITEIT, KWALITEITID\nFROM KWALITEIT Kwaliteit\nORDER BY KWALITEITID"),
      named_ids::TOrder::NameId);
}

TNamedIds TdmFoto::Series() {
  return named_ids::Read(fMain.Database(),
                         QStringLiteral("select omschrijving, reportageid from reportage order by omschrijving"),
                         named_ids::TOrder::NameId);
}

int TdmFoto::PhotoCount() {
  return TFbQuery::SingleValue(fMain.Database(), QStringLiteral("select count(*) from foto")).toInt();
}

int TdmFoto::PhotosInAlbum(int albumId) {
  return TFbQuery::SingleValue(fMain.Database(), QStringLiteral("select count(*) from al_assoc where parentid = :id"),
                               {{QStringLiteral("id"), albumId}})
      .toInt();
}

// A photo counts as in an album when at least one al_assoc row has it as childid.
bool TdmFoto::PhotoIsInAlbum(int fotoId) {
  return TFbQuery::SingleValue(fMain.Database(),
                               QStringLiteral("select count(*) from al_assoc where childid = %1").arg(fotoId))
             .toInt() > 0;
}

int TdmFoto::FindByFileName(const QString& fileName) {
  const QVariant id = TFbQuery::SingleValue(fMain.Database(),
                                            QStringLiteral("select fotoid from foto where searchfilename = :filename"),
                                            {{QStringLiteral("filename"), TFoto::SearchNameFor(fileName)}});
  // No matching row gives a null value, so the method answers -1. Names are matched in the form
  // TFoto::SearchNameFor returns.
  return id.isNull() ? -1 : id.toInt();
}

QString TdmFoto::FirstColumnList(const QString& select) {
  // The method reads at most FirstColumnLimit rows and joins them with a bare comma. No rows give
  // an empty string.
  return named_ids::FirstColumn(fMain.Database(), select, {}, FirstColumnLimit).join(QLatin1Char(','));
}

// --- numbering ------------------------------------------------------------------------------------------

int TdmFoto::NumberValue(const QString& text) {
  // Leading digits only: a duplicate's "007(c)" still counts as 7.
  const QString trimmed = text.trimmed();
  // Example: " 042(b) " trims to "042(b)", stops at the "(", and gives 42.
  qsizetype digits = 0;
  while (digits < trimmed.size() && trimmed[digits].isDigit()) ++digits;
  bool ok = false;
  const int value = trimmed.left(digits).toInt(&ok);
  // No leading digits leave an empty text, and toInt fails; too many digits for an int also fail.
  // Both give 0.
  return ok ? value : 0;
}

// Example: "041" gives "042", an empty text gives "001", and "999" gives "1000".
QString TdmFoto::NumberAfter(const QString& highest) {
  // Never cut to three digits: after 999 comes 1000, which the callers refuse rather than wrap to 000.
  return QString::number(NumberValue(highest) + 1).rightJustified(3, u'0');
}

int TdmFoto::HighestNumber(TFbDatabase& db, const QString& sql, const TSqlParams& params) {
  // Compared as numbers: as texts "999" would come after "1000", and "99" after "100".
  TFbQuery q(db, sql);
  // Parameters are bound by name, so every name in params must occur in sql.
  for (const auto& [name, value] : params) q.SetParam(name, value);
  q.Open();
  int highest = 0;
  while (q.Next()) highest = std::max(highest, NumberValue(q.Value(0).toString()));
  // The result is 0 when there are no rows or no row starts with digits.
  return highest;
}

QString TdmFoto::NextPhotoNumber(int filmId) {
  const int highest = HighestNumber(fMain.Database(), QStringLiteral("select fotonr from foto\nwhere filmid = :id"),
                                    {{QStringLiteral("id"), filmId}});
  // An empty batch gives highest 0, so the first photo gets "001".
  return NumberAfter(QString::number(highest));
}

bool TdmFoto::SaveNumbered(TFoto& photo) {
  constexpr int kAttempts = 100;
  // The loop only leaves by a return or an exception, and an exception comes at the latest on
  // attempt kAttempts.
  for (int attempt = 1;; ++attempt) {
    try {
      TTransactionScope turn(&fMain.Database());
      // This no-op update takes the write lock on the batch's film row. A second program doing the
      // same waits or gets a contention error until this transaction ends. Without it, two
      // programs could read the same highest number and save duplicates.
      fMain.ExecSQL(QStringLiteral("update film set volgnr = volgnr where filmid = %1").arg(photo.FilmId()));
      const QString number = NextPhotoNumber(photo.FilmId());
      // A full batch yields "1000", which is refused here before the photo is written.
      if (NumberValue(number) > kLastNumber)
        throw std::runtime_error(QStringLiteral("the batch is full: it holds photo %1").arg(kLastNumber).toStdString());
      photo.SetFotoNr(number);
      // A failed save returns false without reaching Commit.
      if (!photo.Save()) return false;
      // The result of the commit becomes the result of the call.
      return turn.Commit();
    } catch (const EDatabaseError& e) {
      // Only contention errors are retried, up to 100 attempts. Any other database error is
      // rethrown at once. The std::runtime_error for a full batch is not caught here.
      if (!e.IsContention() || attempt >= kAttempts) throw;
    }
  }
}

// --- updates --------------------------------------------------------------------------------------------

void TdmFoto::SetQuality(int fotoId, int quality) {
  TFbQuery q(fMain.Database(), QStringLiteral("update foto\nset kwaliteit  = :kwaliteit\nwhere fotoid = :fotoid"));
  q.SetParam(QStringLiteral("kwaliteit"), quality);
  q.SetParam(QStringLiteral("fotoid"), fotoId);
  q.Execute();
}

void TdmFoto::MovePhotosToSeries(int filmId, int oldSeriesId, int newSeriesId) {
  TFbQuery q(fMain.Database(), QStringLiteral("update foto\nset reportageid = :newid\nwhere reportageid = :oldid\n"
                                              "and filmid = :filmid"));
  q.SetParam(QStringLiteral("newid"), newSeriesId);
  q.SetParam(QStringLiteral("oldid"), oldSeriesId);
  q.SetParam(QStringLiteral("filmid"), filmId);
  q.Execute();
}

void TdmFoto::RelocateDefaultFile(int fotoId, const QString& fileName, const QString& diskLabel) {
  TFbQuery q(fMain.Database(), QStringLiteral("update foto set\n  defaultfilename = :filename,\n  disklabel = :label\n"
                                              "where fotoid = :id"));
  q.SetParam(QStringLiteral("filename"), fileName);
  q.SetParam(QStringLiteral("label"), diskLabel);
  q.SetParam(QStringLiteral("id"), fotoId);
  q.Execute();
}

void TdmFoto::RelocateOriginal(int fotoId, const QString& fileName) {
  TFbQuery q(fMain.Database(), QStringLiteral("update foto set\n  filename = :filename\nwhere fotoid = :id"));
  q.SetParam(QStringLiteral("filename"), fileName);
  q.SetParam(QStringLiteral("id"), fotoId);
  q.Execute();
}

// Because of the defaultfilename = filename condition, a photo whose default file differs from its
// original is left unchanged, and no error is raised.
void TdmFoto::RelocateBoth(int fotoId, const QString& fileName, const QString& diskLabel) {
  TFbQuery q(fMain.Database(),
             QStringLiteral("update foto set\n  defaultfilename = :filename,\n  filename = :filename,\n"
                            "  disklabel = :label\nwhere fotoid = :id and\n"
                            "  defaultfilename = filename"));
  q.SetParam(QStringLiteral("filename"), fileName);
  q.SetParam(QStringLiteral("label"), diskLabel);
  q.SetParam(QStringLiteral("id"), fotoId);
  q.Execute();
}

bool TdmFoto::KeepOnlyDefaultFile(int fotoId, bool force) {
  // The album check comes first, so an unforced call on an album photo never reads the row.
  if (!force && PhotoIsInAlbum(fotoId)) return false;
  QString original, defaultFile;
  {
    TFbQuery q(fMain.Database(), QStringLiteral("select filename, defaultfilename from foto where fotoid = :fotoid"));
    q.SetParam(QStringLiteral("fotoid"), fotoId);
    q.Open();
    // No row for fotoId gives false before anything changes.
    if (!q.Next()) return false;
    original = q.Value(0).toString();
    defaultFile = q.Value(1).toString();
    q.Close();
  }
  // A default file that is the original itself must never go to the trash.
  if (!vx_files::FileExists(defaultFile) || vx_files::SamePath(original, defaultFile)) return false;
  // The record is pointed at the default file before the old original is removed. A removal that
  // fails is only logged, and the call still answers true.
  TFbQuery update(fMain.Database(), QStringLiteral("update foto set filename = :filename where fotoid = :fotoid"));
  update.SetParam(QStringLiteral("filename"), defaultFile);
  update.SetParam(QStringLiteral("fotoid"), fotoId);
  update.Execute();
  if (!vx_files::RemoveFile(original, true))
    Log(QStringLiteral("TdmFoto.KeepOnlyDefaultFile"), QStringLiteral("Error: cannot move to the trash: ") + original);
  return true;
}

// --- image work -----------------------------------------------------------------------------------------

QImage TdmFoto::EditPhotoImage(TFoto& photo, int code, const QRect& crop, const TAskFolder& askFolder) {
  QString label = photo.DiskLabel();
  // Locate may rewrite label when the file turns up on another disk; the photo takes the new
  // label, and the Save below writes it.
  QString file = TFileLocator::Instance().Locate(photo.DefaultFileName(), label);
  if (file.isEmpty()) return {};
  if (label != photo.DiskLabel()) photo.SetDiskLabel(label);
  // The original stays as it came: a default file that is the original is edited on a copy.
  if (vx_files::SamePath(photo.DefaultFileName(), photo.FileName())) {
    // makeDefault is true here, so the copy becomes the default file and is the file that gets
    // transformed.
    TCopy* copy = MakeEditCopy(photo, true, askFolder);
    if (!copy) return {};
    file = copy->FileName();
  }
  // A failed transform is only logged. The thumbnail is still requested and the photo saved.
  if (!TransformImageFile(file, code, crop))
    Log(QStringLiteral("TdmFoto.EditPhotoImage"),
        QStringLiteral("Error: transform %1 failed on %2").arg(code).arg(file));
  photo.RequestThumbnail();
  photo.Save();
  return photo.Thumbnail();
}

TCopy* TdmFoto::MakeEditCopy(TFoto& photo, bool makeDefault, const TAskFolder& askFolder) {
  QString label = photo.DiskLabel();
  const QString source = TFileLocator::Instance().Locate(photo.DefaultFileName(), label);
  if (source.isEmpty()) return nullptr;
  if (label != photo.DiskLabel()) photo.SetDiskLabel(label);

  // A missing film row leaves batchFolder empty, and it is passed on to EditCopyFolder as it is.
  QString batchFolder;
  {
    TFbQuery q(fMain.Database(), QStringLiteral("select filedirectory from film where filmid = :filmid"));
    q.SetParam(QStringLiteral("filmid"), photo.FilmId());
    q.Open();
    if (q.Next()) batchFolder = q.Value(0).toString();
    q.Close();
  }
  const QString folder = EditCopyFolder(batchFolder, source, askFolder);
  // An empty folder ends the call with nullptr before any file is copied or recorded.
  if (folder.isEmpty()) return nullptr;
  const QString target =
      EditCopyPath(folder, photo.BatchYear(), photo.BatchNumber(), photo.FotoNr(), Extension(source));
  QString error;
  // This calls the free function of the same name, not this method. Its error text is shown to the
  // user.
  if (!::MakeEditCopy(source, target, &error)) {
    TPersistence::ShowMessage(error);
    return nullptr;
  }

  auto existsAsCopy = [&photo](const QString& path) {
    TEnumerator copies = photo.Copies();
    while (TPersObj* copy = copies.Next())
      if (vx_files::SamePath(static_cast<TCopy*>(copy)->FileName(), path)) return true;
    return false;
  };
  // A JPEG extracted from a RAW original would drop out of sight once the copy is the default.
  const bool rawExtract = !vx_files::SamePath(photo.DefaultFileName(), photo.FileName()) &&
                          TGraphicsFormatCollection::Instance().IsRaw(photo.FileName());
  // The extract is recorded only once: a later edit copy finds it among the copies and adds
  // nothing.
  if (rawExtract && !existsAsCopy(photo.DefaultFileName())) {
    auto extract = TPersObj::CreateNew<TCopy>();
    extract->SetFileName(photo.DefaultFileName());
    extract->SetDescription(QStringLiteral("Original raw-extract: ") + photo.DefaultFileName());
    extract->SetDiskLabel(photo.DiskLabel());
    photo.AddCopy(std::move(extract));
  }
  auto copy = TPersObj::CreateNew<TCopy>();
  copy->SetFileName(target);
  copy->SetDescription(QStringLiteral("copy of ") + source);
  // The copy takes the volume label of its own target, which can differ from the photo's label.
  copy->SetDiskLabel(vx_files::VolumeLabel(target));
  // AddCopy takes ownership of the copy. The pointer it hands back is what this method returns.
  TCopy* added = photo.AddCopy(std::move(copy));
  if (makeDefault) photo.SetDefaultFileName(target);
  photo.Save();
  return added;
}

void TdmFoto::ExternalEdit(TFoto& photo, const QString& changedFile) {
  // A blank path is ignored, so no empty copy is ever recorded.
  if (changedFile.trimmed().isEmpty()) return;
  // The default file first: when it is the original it is no copy, yet only needs a new thumbnail.
  if (vx_files::SamePath(changedFile, photo.DefaultFileName())) {
    photo.RequestThumbnail();
    photo.Save();
    return;
  }
  TEnumerator copies = photo.Copies();
  // A file that is already a copy needs nothing more: the call returns without a new thumbnail or
  // a save.
  while (TPersObj* copy = copies.Next())
    if (vx_files::SamePath(static_cast<TCopy*>(copy)->FileName(), changedFile)) return;
  auto copy = TPersObj::CreateNew<TCopy>();
  copy->SetFileName(changedFile);
  copy->SetDescription(QStringLiteral("copy of ") + photo.DefaultFileName());
  copy->SetDiskLabel(vx_files::VolumeLabel(changedFile));
  photo.AddCopy(std::move(copy));
  // The changed file becomes the default, so the thumbnail made next comes from it.
  photo.SetDefaultFileName(changedFile);
  photo.RequestThumbnail();
  photo.Save();
}
