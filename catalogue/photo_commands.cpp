#include "browse/ui/foto_viewer_commands.h"

#include "catalogue/catalogue.h"
#include "catalogue/dm_album.h"
#include "catalogue/copy.h"
#include "catalogue/dm_foto.h"
#include "catalogue/foto.h"
#include "catalogue/foto_image.h"
#include "common/file_locator.h"
#include "common/log.h"
#include "common/vx_files.h"
#include "intake/graphics_format_collection.h"
#include "intake/raw_convertor.h"
#include "intake/raw_reader.h"
#include "intake/raw_redevelop.h"
#include "store/dm_main.h"
#include "store/raw_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace {

bool SameFile(const QString& a, const QString& b) {
  return QDir::cleanPath(a).compare(QDir::cleanPath(b), Qt::CaseInsensitive) == 0;
}

bool HasCopies(TFoto& photo) {
  TEnumerator copies = photo.Copies();
  return copies.Next() != nullptr;
}

std::unique_ptr<TFoto> LoadPhoto(int fotoId) {
  auto photo = TPersObj::CreateLoaded<TFoto>(fotoId);
  if (!photo || photo->Id() <= 0) return nullptr;
  return photo;
}

// "<folder>/F<jaar>_<volgnr>_<number><ext>" beside file.
QString DuplicateName(const QString& file, const TFoto& photo, const QString& number) {
  const QFileInfo info(file);
  const QString ext = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
  return QDir(info.path())
      .filePath(QStringLiteral("F%1_%2_%3%4").arg(photo.BatchYear(), photo.BatchNumber(), number, ext));
}

bool Develop(const QString& rawFile, const TRawSettings& settings, std::optional<double> brightness,
             const QString& target) {
  TRawReader reader(rawFile);
  reader.ApplySettings(settings);
  if (brightness) {
    reader.SetAutoBrightness(false);
    reader.SetBrightness(*brightness);
  }
  if (!reader.Develop()) {
    Log(QStringLiteral("TFotoViewerCommands.Develop"), QStringLiteral("Error: ") + reader.ErrorText());
    return false;
  }
  return reader.Image().save(target, "JPG", 99);
}

}  // namespace

TFotoViewerCommands::TFotoViewerCommands(TCatalogue& catalogue) : fCatalogue(catalogue) {}

QString TFotoViewerCommands::LocateOriginal(TFoto& photo) {
  QString label = photo.DiskLabel();
  return TFileLocator::Instance().Locate(photo.FileName(), label);
}

QString TFotoViewerCommands::LocatePicture(TFoto& photo) {
  QString label = photo.DiskLabel();
  const QString file = TFileLocator::Instance().Locate(photo.DefaultFileName(), label);
  if (!file.isEmpty() && label != photo.DiskLabel()) photo.SetDiskLabel(label);
  return file;
}

QImage TFotoViewerCommands::Transform(int fotoId, int code, const QRect& crop, const TAskFolder& askFolder) {
  auto photo = LoadPhoto(fotoId);
  if (!photo) return {};
  return fCatalogue.Foto().EditPhotoImage(*photo, code, crop, askFolder);
}

int TFotoViewerCommands::Duplicate(int fotoId, QString* error) {
  auto fail = [error] {
    if (error) *error = kDuplicateFailed;
    return -1;
  };
  auto photo = LoadPhoto(fotoId);
  if (!photo) return fail();
  const QString picture = LocatePicture(*photo);
  const QString original = photo->FileName().isEmpty() ? picture : LocateOriginal(*photo);
  if (picture.isEmpty() || original.isEmpty()) return fail();

  const QString number = fCatalogue.Foto().NextPhotoNumber(photo->FilmId());
  if (TdmFoto::NumberValue(number) > TdmFoto::kLastNumber) return fail();  // the batch is full
  const bool oneFile = SameFile(picture, original);
  const QString newPicture = DuplicateName(picture, *photo, number);
  const QString newOriginal = oneFile ? newPicture : DuplicateName(original, *photo, number);
  QStringList made;
  auto copy = [&made](const QString& from, const QString& to) {
    // Never over another file: a name in use means the number is not as free as the archive says.
    if (QFileInfo::exists(to) || !vx_files::CopyFileQuickly(from, to, true)) return false;
    made << to;
    return true;
  };
  if (!copy(picture, newPicture) || (!oneFile && !copy(original, newOriginal))) {
    for (const QString& file : made) QFile::remove(file);
    return fail();
  }

  auto duplicate = TPersObj::CreateNew<TFoto>();
  duplicate->AssignFrom(*photo);
  duplicate->SetFotoNr(number);
  duplicate->SetFileName(newOriginal);
  duplicate->SetDefaultFileName(newPicture);
  duplicate->RequestThumbnail();
  if (!duplicate->Save()) {
    for (const QString& file : made) QFile::remove(file);
    return fail();
  }
  return duplicate->Id();
}

bool TFotoViewerCommands::IsInAlbum(int fotoId) {
  return fCatalogue.Foto().PhotoIsInAlbum(fotoId);
}

bool TFotoViewerCommands::DeletePhoto(int fotoId, bool deleteFiles) {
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

bool TFotoViewerCommands::DeleteRawFile(int fotoId, bool skipAlbumMembers) {
  auto photo = LoadPhoto(fotoId);
  if (!photo || !TGraphicsFormatCollection::Instance().IsRaw(photo->FileName())) return false;
  // The picture being the RAW file itself would leave the photo without any file.
  if (SameFile(photo->FileName(), photo->DefaultFileName())) return false;
  return fCatalogue.Foto().KeepOnlyDefaultFile(fotoId, !skipAlbumMembers);
}

std::pair<int, QString> TFotoViewerCommands::SplitNumber(const QString& number) {
  static const QRegularExpression digits(QStringLiteral("^\\s*(\\d*)(.*)$"));
  const auto match = digits.match(number);
  return {match.captured(1).toInt(), match.captured(2)};
}

void TFotoViewerCommands::Renumber(const QList<int>& fotoIds, int start, const QString& suffix) {
  int number = start;
  for (int id : fotoIds) {
    auto photo = LoadPhoto(id);
    if (!photo) continue;
    photo->SetFotoNr(QString::asprintf("%3.3d", number++) + suffix);
    photo->Save();
  }
}

bool TFotoViewerCommands::SetReadOnly(int fotoId, bool readOnly) {
  auto photo = LoadPhoto(fotoId);
  return photo && photo->SetFilesReadOnly(readOnly);
}

void TFotoViewerCommands::SetQuality(const QList<int>& fotoIds, int quality) {
  for (int id : fotoIds) fCatalogue.Foto().SetQuality(id, quality);
}

void TFotoViewerCommands::RemoveFromAlbum(const QList<int>& fotoIds, int albumId) {
  fCatalogue.Album().RemoveFromAlbum(fotoIds, albumId);
}

QString TFotoViewerCommands::EditFile(int fotoId, bool makeDefault, const TAskFolder& askFolder) {
  auto photo = LoadPhoto(fotoId);
  if (!photo) return {};
  if (TGraphicsFormatCollection::Instance().IsRaw(photo->FileName())) {
    const QString raw = LocateOriginal(*photo);
    if (raw.isEmpty()) return {};
    if (!HasCopies(*photo) && !SameFile(photo->DefaultFileName(), photo->FileName()))
      fCatalogue.Foto().MakeEditCopy(*photo, false, askFolder);
    return raw;
  }
  if (LocatePicture(*photo).isEmpty()) return {};
  TCopy* copy = fCatalogue.Foto().MakeEditCopy(*photo, makeDefault, askFolder);
  return copy ? copy->FileName() : QString();
}

bool TFotoViewerCommands::StartProgram(const QString& program, const QStringList& files) {
  if (program.trimmed().isEmpty()) return false;
  const bool started = QProcess::startDetached(program, files);
  Log(QStringLiteral("TfrmFotoViewer.StartProgram"),
      (started ? QStringLiteral("start ") : QStringLiteral("error: cannot start ")) + program);
  return started;
}

bool TFotoViewerCommands::CreateMovieThumbnail(int fotoId, const QString& movieTool) {
  auto photo = LoadPhoto(fotoId);
  if (!photo || !TGraphicsFormatCollection::Instance().IsMovie(photo->FileName())) return false;
  const QString movie = LocateOriginal(*photo);
  if (movie.isEmpty()) return false;
  const QString picture = vx_files::WithoutExtension(movie) + QStringLiteral(".jpg");
  if (QFileInfo::exists(picture) || !MakeMovieThumbnail(movie, picture, movieTool)) return false;
  photo->SetDefaultFileName(picture);
  photo->RequestThumbnail();
  return photo->Save();
}

QString TFotoViewerCommands::Redevelop(int fotoId, const TRawSettings& settings, const TAskFolder& askFolder) {
  auto photo = LoadPhoto(fotoId);
  if (!photo || !TGraphicsFormatCollection::Instance().IsRaw(photo->FileName())) return {};
  const QString raw = LocateOriginal(*photo);
  if (raw.isEmpty()) return {};
  // The first development is kept as a copy before the picture changes.
  if (!HasCopies(*photo) && !SameFile(photo->DefaultFileName(), photo->FileName()))
    fCatalogue.Foto().MakeEditCopy(*photo, false, askFolder);
  const QString target = NextCopyFileName(raw, photo->BatchYear(), photo->BatchNumber(), photo->FotoNr());
  if (!Develop(raw, settings, std::nullopt, target)) return {};
  auto copy = std::make_unique<TCopy>();
  copy->SetFileName(target);
  copy->SetDiskLabel(photo->DiskLabel());
  copy->SetDescription(QStringLiteral("Redeveloped with parms: ") + settings.ParameterSummary());
  photo->AddCopy(std::move(copy));
  photo->SetDefaultFileName(target);
  photo->RequestThumbnail();
  photo->Save();
  return target;
}

QStringList TFotoViewerCommands::DevelopHdrImages(int fotoId, const TRawSettings& settings) {
  QStringList made;
  auto photo = LoadPhoto(fotoId);
  if (!photo || !TGraphicsFormatCollection::Instance().IsRaw(photo->FileName())) return made;
  const QString raw = LocateOriginal(*photo);
  if (raw.isEmpty()) return made;
  for (int step : HdrSteps(settings.HdrCount(), settings.HdrExposureStops())) {
    const QString target = HdrImageFileName(raw, step);
    if (QFileInfo::exists(target)) vx_files::RemoveFile(target, true);
    // A step that does not develop is left out; the others still make an HDR image.
    if (!Develop(raw, settings, settings.StepBrightness(step), target)) continue;
    auto copy = std::make_unique<TCopy>();
    copy->SetFileName(target);
    copy->SetDiskLabel(photo->DiskLabel());
    copy->SetDescription(QStringLiteral("Copy for HDR Image processing %1 EV").arg(step));
    photo->AddCopy(std::move(copy));
    made << target;
  }
  if (!made.isEmpty()) photo->Save();
  return made;
}
