/*
 * Carries out the photo viewer's commands on photos given by id. Most commands load the photo with
 * LoadPhoto, find its files through the file locator, change files and the archive row, and save.
 * RAW development runs in three stages that can be split across threads: PlanRedevelop or
 * PlanHdrImages builds TDevelopJob values, Develop or DevelopNow writes the JPEGs, and Record
 * stores the results as copies. Redevelop and DevelopHdrImages run all three stages in turn on the
 * calling thread.
 */
#include "catalogue/photo_commands.h"

#include "catalogue/catalogue.h"
#include "catalogue/dm_album.h"
#include "catalogue/copy.h"
#include "catalogue/dm_foto.h"
#include "catalogue/edit_copy.h"
#include "catalogue/foto.h"
#include "common/file_locator.h"
#include "common/log.h"
#include "common/vx_files.h"
#include "imaging/foto_image.h"
#include "imaging/graphics_format_collection.h"
#include "imaging/raw_develop.h"
#include "imaging/raw_redevelop.h"
#include "store/dm_main.h"
#include "store/raw_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace {

// True as soon as the copies enumerator yields a first entry; the rest are not walked.
bool HasCopies(TFoto& photo) {
  TEnumerator copies = photo.Copies();
  return copies.Next() != nullptr;
}

// Null both when loading fails and when the loaded photo has no positive id, so callers need only
// one check.
std::unique_ptr<TFoto> LoadPhoto(int fotoId) {
  auto photo = TPersObj::CreateLoaded<TFoto>(fotoId);
  if (!photo || photo->Id() <= 0) return nullptr;
  return photo;
}

// "<folder>/F<jaar>_<volgnr>_<number><ext>" beside file.
QString DuplicateName(const QString& file, const TFoto& photo, const QString& number) {
  // The extension is kept only when the file has one. For example, "folder/img.tif" with number
  // "018" gives "folder/F<BatchYear>_<BatchNumber>_018.tif".
  const QFileInfo info(file);
  const QString ext = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
  return QDir(info.path())
      .filePath(QStringLiteral("F%1_%2_%3%4").arg(photo.BatchYear(), photo.BatchNumber(), number, ext));
}

}  // namespace

TPhotoCommands::TPhotoCommands(TCatalogue& catalogue) : fCatalogue(catalogue) {}

// Unlike LocatePicture, any disk label the locator answers through label is dropped here and the
// photo is left unchanged.
QString TPhotoCommands::LocateOriginal(TFoto& photo) {
  QString label = photo.DiskLabel();
  return TFileLocator::Instance().Locate(photo.FileName(), label);
}

// Locate may answer through label a different disk label than the photo's. When the picture was
// found under another label, the photo takes that label in memory; saving it is up to the caller.
QString TPhotoCommands::LocatePicture(TFoto& photo) {
  QString label = photo.DiskLabel();
  const QString file = TFileLocator::Instance().Locate(photo.DefaultFileName(), label);
  if (!file.isEmpty() && label != photo.DiskLabel()) photo.SetDiskLabel(label);
  return file;
}

// Answers a null image when the photo cannot be loaded; otherwise the archive's EditPhotoImage
// does the work.
QImage TPhotoCommands::Transform(int fotoId, int code, const QRect& crop, const TAskFolder& askFolder) {
  auto photo = LoadPhoto(fotoId);
  if (!photo) return {};
  return fCatalogue.Foto().EditPhotoImage(*photo, code, crop, askFolder);
}

// Every failure goes through fail, which sets the shared kDuplicateFailed text when error is given
// and answers -1.
int TPhotoCommands::Duplicate(int fotoId, QString* error) {
  auto fail = [error] {
    if (error) *error = kDuplicateFailed;
    return -1;
  };
  auto photo = LoadPhoto(fotoId);
  if (!photo) return fail();
  const QString picture = LocatePicture(*photo);
  // A photo without an original file name uses its picture as the original, which makes oneFile
  // true below.
  const QString original = photo->FileName().isEmpty() ? picture : LocateOriginal(*photo);
  if (picture.isEmpty() || original.isEmpty()) return fail();

  const QString number = fCatalogue.Foto().NextPhotoNumber(photo->FilmId());
  if (TdmFoto::NumberValue(number) > TdmFoto::kLastNumber) return fail();  // the batch is full
  // When picture and original are one file, only one copy is made and the new photo uses it for
  // both names.
  const bool oneFile = vx_files::SamePath(picture, original);
  const QString newPicture = DuplicateName(picture, *photo, number);
  const QString newOriginal = oneFile ? newPicture : DuplicateName(original, *photo, number);
  QStringList made;
  auto copy = [&made](const QString& from, const QString& to) {
    // Never over another file: a name in use means the number is not as free as the archive says.
    if (QFileInfo::exists(to) || !vx_files::CopyFileQuickly(from, to, true)) return false;
    made << to;
    return true;
  };
  // The picture is copied first. If the original then fails, made already holds the new picture
  // and it is removed, so no half duplicate stays on disk.
  if (!copy(picture, newPicture) || (!oneFile && !copy(original, newOriginal))) {
    for (const QString& file : made) QFile::remove(file);
    return fail();
  }

  // The new photo takes its data from the source through AssignFrom, then gets the new number and
  // both new file names; RequestThumbnail makes its thumbnail from the new picture.
  auto duplicate = TPersObj::CreateNew<TFoto>();
  duplicate->AssignFrom(*photo);
  duplicate->SetFotoNr(number);
  duplicate->SetFileName(newOriginal);
  duplicate->SetDefaultFileName(newPicture);
  duplicate->RequestThumbnail();
  // If the row cannot be saved, the copied files are removed again so that no files are left
  // without a photo.
  if (!duplicate->Save()) {
    for (const QString& file : made) QFile::remove(file);
    return fail();
  }
  return duplicate->Id();
}

bool TPhotoCommands::IsInAlbum(int fotoId) {
  return fCatalogue.Foto().PhotoIsInAlbum(fotoId);
}

// Answers false only when the photo cannot be loaded or the deletion cannot be saved. Files that
// cannot be moved to the trash are only logged, and the answer stays true.
bool TPhotoCommands::DeletePhoto(int fotoId, bool deleteFiles) {
  auto photo = LoadPhoto(fotoId);
  if (!photo) return false;
  // The files are gathered before the row goes: the copies leave with it.
  const QStringList files = photo->OwnFiles();
  photo->MarkDeleted();
  if (!photo->Save()) return false;
  if (deleteFiles)
    for (const QString& file : files)
      if (!vx_files::RemoveFile(file, true))
        Log(QStringLiteral("TfrmFotoViewer.DeletePhoto"), QStringLiteral("Error: cannot move to the trash: ") + file);
  return true;
}

// Refuses non-RAW originals before touching anything. The archive's KeepOnlyDefaultFile does the
// work, with its second argument true when album members may be handled as well.
bool TPhotoCommands::DeleteRawFile(int fotoId, bool skipAlbumMembers) {
  auto photo = LoadPhoto(fotoId);
  if (!photo || !TGraphicsFormatCollection::Instance().IsRaw(photo->FileName())) return false;
  // The picture being the RAW file itself would leave the photo without any file.
  if (vx_files::SamePath(photo->FileName(), photo->DefaultFileName())) return false;
  return fCatalogue.Foto().KeepOnlyDefaultFile(fotoId, !skipAlbumMembers);
}

// Leading blanks are skipped; the digits give the number and everything after them the suffix.
// "017b" gives 17 and "b"; "b" gives 0 (no digits) and "b".
std::pair<int, QString> TPhotoCommands::SplitNumber(const QString& number) {
  static const QRegularExpression digits(QStringLiteral("^\\s*(\\d*)(.*)$"));
  const auto match = digits.match(number);
  return {match.captured(1).toInt(), match.captured(2)};
}

// A photo that fails to load is skipped without using up a number, so the photos that remain get
// consecutive numbers.
void TPhotoCommands::Renumber(const QList<int>& fotoIds, int start, const QString& suffix) {
  int number = start;
  for (int id : fotoIds) {
    auto photo = LoadPhoto(id);
    if (!photo) continue;
    // "%3.3d" pads to at least three digits: start 7 with suffix "a" gives "007a", "008a"; 1000
    // gives "1000a".
    photo->SetFotoNr(QString::asprintf("%3.3d", number++) + suffix);
    photo->Save();
  }
}

bool TPhotoCommands::SetReadOnly(int fotoId, bool readOnly) {
  auto photo = LoadPhoto(fotoId);
  return photo && photo->SetFilesReadOnly(readOnly);
}

void TPhotoCommands::SetQuality(const QList<int>& fotoIds, int quality) {
  for (int id : fotoIds) fCatalogue.Foto().SetQuality(id, quality);
}

void TPhotoCommands::RemoveFromAlbum(const QList<int>& fotoIds, int albumId) {
  fCatalogue.Album().RemoveFromAlbum(fotoIds, albumId);
}

// For a RAW original, the located RAW file is what gets opened; otherwise it is a new edit copy of
// the picture. Empty when the photo, the file or the copy is missing.
QString TPhotoCommands::EditFile(int fotoId, bool makeDefault, const TAskFolder& askFolder) {
  auto photo = LoadPhoto(fotoId);
  if (!photo) return {};
  if (TGraphicsFormatCollection::Instance().IsRaw(photo->FileName())) {
    const QString raw = LocateOriginal(*photo);
    if (raw.isEmpty()) return {};
    // The developed picture is kept as an edit copy, made without becoming the default, the first
    // time only (no copies yet) and only when it is not the RAW file itself.
    if (!HasCopies(*photo) && !vx_files::SamePath(photo->DefaultFileName(), photo->FileName()))
      fCatalogue.Foto().MakeEditCopy(*photo, false, askFolder);
    return raw;
  }
  if (LocatePicture(*photo).isEmpty()) return {};
  TCopy* copy = fCatalogue.Foto().MakeEditCopy(*photo, makeDefault, askFolder);
  return copy ? copy->FileName() : QString();
}

// A blank program name is refused before anything is started. The program is started detached, and
// both success and failure are logged.
bool TPhotoCommands::StartProgram(const QString& program, const QStringList& files) {
  if (program.trimmed().isEmpty()) return false;
  const bool started = QProcess::startDetached(program, files);
  Log(QStringLiteral("TfrmFotoViewer.StartProgram"),
      (started ? QStringLiteral("start ") : QStringLiteral("error: cannot start ")) + program);
  return started;
}

// Only for photos whose original is a movie that can be located. The photo is changed and saved
// only after the tool has written the picture.
bool TPhotoCommands::CreateMovieThumbnail(int fotoId, const QString& movieTool) {
  auto photo = LoadPhoto(fotoId);
  if (!photo || !TGraphicsFormatCollection::Instance().IsMovie(photo->FileName())) return false;
  const QString movie = LocateOriginal(*photo);
  if (movie.isEmpty()) return false;
  // The extension is replaced: "clip.mov" becomes "clip.jpg" in the movie's folder.
  const QString picture = vx_files::WithoutExtension(movie) + QStringLiteral(".jpg");
  // An existing file of that name is never overwritten; the command then answers false.
  if (QFileInfo::exists(picture) || !MakeMovieThumbnail(movie, picture, movieTool)) return false;
  photo->SetDefaultFileName(picture);
  photo->RequestThumbnail();
  return photo->Save();
}

// Answers at most one job, whose target is an edit-copy name with ".jpg" in the RAW original's
// folder; BecomesPicture makes Record turn it into the picture.
QList<TDevelopJob> TPhotoCommands::PlanRedevelop(int fotoId, const TRawSettings& settings,
                                                 const TAskFolder& askFolder) {
  auto photo = LoadPhoto(fotoId);
  if (!photo || !TGraphicsFormatCollection::Instance().IsRaw(photo->FileName())) return {};
  const QString raw = LocateOriginal(*photo);
  if (raw.isEmpty()) return {};
  // The first development is kept as a copy before the picture changes.
  if (!HasCopies(*photo) && !vx_files::SamePath(photo->DefaultFileName(), photo->FileName()))
    fCatalogue.Foto().MakeEditCopy(*photo, false, askFolder);
  TDevelopJob job;
  job.FotoId = fotoId;
  job.Raw = raw;
  job.Target = EditCopyPath(QFileInfo(raw).path(), photo->BatchYear(), photo->BatchNumber(), photo->FotoNr(),
                            QStringLiteral(".jpg"));
  job.Parameters = settings.Parameters();
  job.Description = QStringLiteral("Redeveloped with parms: ") + settings.ParameterSummary();
  job.BecomesPicture = true;
  return {job};
}

// One job per step answered by HdrSteps for the settings' count and exposure stops, each developed
// with that step's parameters.
QList<TDevelopJob> TPhotoCommands::PlanHdrImages(int fotoId, const TRawSettings& settings) {
  auto photo = LoadPhoto(fotoId);
  if (!photo || !TGraphicsFormatCollection::Instance().IsRaw(photo->FileName())) return {};
  const QString raw = LocateOriginal(*photo);
  if (raw.isEmpty()) return {};
  QList<TDevelopJob> jobs;
  for (int step : HdrSteps(settings.HdrCount(), settings.HdrExposureStops())) {
    TDevelopJob job;
    job.FotoId = fotoId;
    job.Raw = raw;
    job.Target = HdrImageFileName(raw, step);
    // An older file at the target is sent to the trash during planning, before anything is
    // developed.
    if (QFileInfo::exists(job.Target)) vx_files::RemoveFile(job.Target, true);
    job.Parameters = settings.StepParameters(step);
    job.Description = QStringLiteral("Copy for HDR Image processing %1 EV").arg(step);
    jobs << job;
  }
  return jobs;
}

// Static and touching only files, so it can run off the archive's thread. The error text from
// DevelopRawToJpeg goes to the log and is not returned.
bool TPhotoCommands::Develop(const TDevelopJob& job) {
  QString error;
  if (DevelopRawToJpeg(job.Raw, job.Target, job.Parameters, kDevelopedJpegQuality, {}, nullptr, &error)) return true;
  Log(QStringLiteral("TPhotoCommands.Develop"), QStringLiteral("Error: ") + error);
  return false;
}

// Consecutive jobs of one photo share a single load and a single save. A job whose photo cannot be
// loaded is skipped and its target is not answered.
QStringList TPhotoCommands::Record(const QList<TDevelopJob>& developed) {
  QStringList made;
  std::unique_ptr<TFoto> photo;
  const auto save = [&photo] {
    if (photo) photo->Save();
  };
  for (const TDevelopJob& job : developed) {
    // A change of FotoId saves the photo loaded so far before the next one is loaded.
    if (!photo || photo->Id() != job.FotoId) {
      save();
      photo = LoadPhoto(job.FotoId);
      if (!photo) continue;
    }
    auto copy = TPersObj::CreateNew<TCopy>();
    copy->SetFileName(job.Target);
    copy->SetDiskLabel(photo->DiskLabel());
    copy->SetDescription(job.Description);
    photo->AddCopy(std::move(copy));
    if (job.BecomesPicture) {
      photo->SetDefaultFileName(job.Target);
      photo->RequestThumbnail();
    }
    made << job.Target;
  }
  // Saves the last photo, which the loop leaves unsaved.
  save();
  return made;
}

// PlanRedevelop yields at most one job, so the first recorded file is the new picture.
QString TPhotoCommands::Redevelop(int fotoId, const TRawSettings& settings, const TAskFolder& askFolder) {
  const QStringList made = Record(DevelopNow(PlanRedevelop(fotoId, settings, askFolder)));
  return made.isEmpty() ? QString() : made.first();
}

QStringList TPhotoCommands::DevelopHdrImages(int fotoId, const TRawSettings& settings) {
  return Record(DevelopNow(PlanHdrImages(fotoId, settings)));
}

// Jobs run one after the other in their given order, and the ones that succeed keep that order.
QList<TDevelopJob> TPhotoCommands::DevelopNow(const QList<TDevelopJob>& jobs) {
  // A step that does not develop is left out; the others still make an HDR image.
  QList<TDevelopJob> developed;
  for (const TDevelopJob& job : jobs)
    if (Develop(job)) developed << job;
  return developed;
}
