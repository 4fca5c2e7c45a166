/*
 * Turns one import group into a catalogue photo in two steps. Prepare works on the files: it
 * develops or previews a lone RAW file, makes a movie's thumbnail, turns a sideways camera
 * picture, reads EXIF, picks the picture that stands for the group and builds its thumbnail. It
 * collects the files it wrote, notes, a warning and any damage in a TPreparedGroup, and a
 * std::exception becomes damage rather than leaving it. ImportImage then creates a new TFoto,
 * fills it through SetFields from the group, options, settings and prepared result, saves it and
 * hands it to the viewer and PhotoImported.
 */
#include "intake/import_controller.h"

#include "catalogue/catalogue.h"
#include "catalogue/foto.h"
#include "imaging/foto_image.h"
#include "common/log.h"
#include "common/vx_files.h"
#include "common/vx_utils.h"
#include "imaging/exif_reader.h"
#include "intake/extended_file_info.h"
#include "intake/raw_convertor.h"
#include "store/application_settings.h"
#include "store/import_options.h"
#include "store/import_settings.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cmath>
#include <exception>
#include <stdexcept>

namespace {

// exiftime holds the time of day on the zero date, as the EXIF columns do.
QDateTime TimeOnZeroDate(const QTime& time) {
  // TimeOnZeroDate(13:45) gives 1899-12-30 13:45, so only the time of day carries meaning.
  return QDateTime(QDate(1899, 12, 30), time);
}

// Below two thirds of a second the reciprocal reads well ("1/125"); from there on it would round
// to "1/1" or "1/0", so longer exposures are written as seconds.
QString RawExposureText(double seconds) {
  // 0.004 s gives "1/250" and 0.6 s gives "1/2" (1/0.6 rounds to 2); 0.8 s takes the seconds form.
  if (seconds >= 2.0 / 3.0) return NormalisedExposure(QString::number(seconds, 'f', 3));
  // seconds must be above zero: SetFields calls this only when ExposureTime > 0.
  return QString::asprintf("1/%d", static_cast<int>(std::lround(1.0 / seconds)));
}

QStringList KeywordList(const QString& text) {
  static const QRegularExpression separators(QStringLiteral("[;,\\r\\n]"));
  QStringList keywords;
  // "sea; sun,\n ,dune" gives sea, sun and dune: parts that are empty or only blanks are dropped,
  // the others trimmed.
  for (const QString& entry : text.split(separators, Qt::SkipEmptyParts)) {
    if (!entry.trimmed().isEmpty()) keywords << entry.trimmed();
  }
  return keywords;
}

}  // namespace

// Only the EXIF orientations 3, 6 and 8 map to a turn; 1, the mirrored values and anything unknown
// give itNone.
int RotationForOrientation(int orientation) {
  switch (orientation) {
    case 3:
      return itRotate180;
    case 6:
      return itRotate90;
    case 8:
      return itRotate270;
    default:
      return itNone;
  }
}

// The preview program and ffmpeg are looked up once here; either is an empty string when not
// found, which Prepare and MakeMovieThumbnail are given as they stand.
TImportController::TImportController(TCatalogue& catalogue, const TImportOptions& options,
                                     const TImportSettings& settings, TImportViewer* viewer)
    : fCatalogue(catalogue),
      fOptions(options),
      fSettings(settings),
      fViewer(viewer),
      fPreviewProgram(FindPreviewProgram()),
      fMovieProgram(QStandardPaths::findExecutable(QStringLiteral("ffmpeg"))),
      fNoRawPicture(AppSettings().NoRawThumbnailPath()),
      fNoMoviePicture(AppSettings().NoMovieThumbnailPath()) {}

namespace {

// The thumbnail of a picture of which nothing decodes: grey, crossed out, so it stands out in a viewer.
QImage DamagedPlaceholder() {
  // A 256 x 192 grey frame with two red diagonals.
  QImage image(256, 192, QImage::Format_RGB32);
  image.fill(QColor(128, 128, 128));
  QPainter painter(&image);
  painter.setPen(QPen(QColor(200, 40, 40), 6));
  painter.drawLine(40, 30, 216, 162);
  painter.drawLine(216, 30, 40, 162);
  return image;
}

}  // namespace

// Answers the reason in words, or empty when the file opens, is not empty and Qt recognises an
// image format from its content.
QString TImportController::NotAPicture(const QString& file) {
  QFile picture(file);
  if (!picture.open(QIODevice::ReadOnly)) return QStringLiteral("it cannot be read: ") + picture.errorString();
  if (picture.size() == 0) return QStringLiteral("it is empty");
  if (QImageReader::imageFormat(&picture).isEmpty()) return QStringLiteral("not a picture");
  return {};
}

TPreparedGroup TImportController::Prepare(const TExtendedFileInfo& group) const {
  TPreparedGroup prepared;
  const QString image = group.TargetImagePath();
  // A file counts as written only when it was absent before the step and exists after it, so a
  // camera JPEG or an earlier copy is never listed in Written.
  const auto madeHere = [&prepared](const QString& file, bool existedBefore) {
    if (!existedBefore && QFileInfo::exists(file)) prepared.Written << file;
  };
  try {
    // All three target paths are checked before any file work, so a path that is too long sets
    // Damage with nothing written.
    for (const QString& path : {image, group.TargetRawPath(), group.TargetThumbnailPath()}) {
      if (path.size() > TFoto::kMaxPathLength) {
        prepared.Damage = QStringLiteral("its path is longer than the archive keeps (%1 characters): %2")
                              .arg(QString::number(TFoto::kMaxPathLength), path);
        return prepared;
      }
    }
    if (group.IsRawFormat()) {
      // Sampled before developing, so madeHere can tell a picture the development made from one
      // already there.
      const bool hadImage = QFileInfo::exists(image);
      // A camera JPEG beside the RAW file is the picture; only a lone RAW file is developed.
      if (group.ImageSource().isEmpty()) {
        // The fast preview is tried only when wanted, no picture exists yet and the RAW copy is in
        // place; if it fails, ImportRawFile below still develops the file.
        if (fOptions.FastThumbExtraction() && !hadImage && QFileInfo::exists(group.TargetRawPath())) {
          if (fPreviewProgram.isEmpty())
            prepared.Notes << QStringLiteral("No preview program: developing %1").arg(group.TargetRawPath());
          else if (!ExtractFastPreview(group, fPreviewProgram))
            prepared.Notes << QStringLiteral("No embedded preview in %1: developing it").arg(group.TargetRawPath());
        }
        // A failed development leaves the picture missing, and the choice below then takes
        // fNoRawPicture.
        if (!ImportRawFile(group, &prepared.Raw, fOptions.CompressDevJpg(), fOptions.RawSettings(),
                           fOptions.FastThumbExtraction(), fOptions.Compression()))
          prepared.Notes << QStringLiteral("The RAW file %1 could not be developed: it gets a placeholder picture")
                                .arg(group.TargetRawPath());
      }
      madeHere(image, hadImage);
    } else if (group.IsMovieFormat()) {
      const QString thumbnail = group.TargetThumbnailPath();
      // An existing thumbnail is kept; one is made only when a path is given and no file is there.
      if (!thumbnail.isEmpty() && !QFileInfo::exists(thumbnail)) {
        if (MakeMovieThumbnail(group.SourceFileName(), thumbnail, fMovieProgram))
          prepared.Written << thumbnail;
        else
          prepared.Notes << QStringLiteral("No picture could be made of the movie %1").arg(group.SourceFileName());
      }
    }

    // A camera that stored a landscape frame with a turn in its orientation tag: turn the pixels
    // and reset the tag, so the picture stands right in every viewer.
    TExifReader reader;
    // Movies and a RAW group without a picture read no EXIF, so HasExif stays false.
    if (!group.IsMovieFormat() && QFileInfo::exists(image) && reader.Open(image) && reader.Present()) {
      prepared.HasExif = true;
      const QSize frame = JpegFrameSize(image);
      const int rotation = RotationForOrientation(reader.Orientation());
      // Only a landscape frame with a turn is changed: 6000 x 4000 with orientation 6 is turned by
      // itRotate90, while 4000 x 6000 with orientation 6 is left as it is. After a turn the reader
      // is opened again so the columns below come from the turned file.
      if (frame.isValid() && frame.height() < frame.width() && rotation != itNone) {
        if (!group.ImageSource().isEmpty() && vx_files::SamePath(image, group.ImageSource()))
          prepared.Notes << QStringLiteral("Orientation left as recorded: %1 is catalogued in place").arg(image);
        else if (TransformImageFile(image, rotation))
          reader.Open(image);
        else
          prepared.Notes << QStringLiteral("Orientation could not be corrected: %1").arg(image);
      }
      // HasExif is set even when ImportExif is off; the columns are taken only when it is on.
      if (fOptions.ImportExif()) prepared.Exif = TExifColumns::Of(reader);
    }

    // A RAW group without a developed picture and a movie without a thumbnail are shown by the
    // configured placeholder pictures.
    if (group.IsRawFormat())
      prepared.PictureFile = QFileInfo::exists(image) ? image : fNoRawPicture;
    else if (group.IsMovieFormat())
      prepared.PictureFile =
          QFileInfo::exists(group.TargetThumbnailPath()) ? group.TargetThumbnailPath() : fNoMoviePicture;
    else
      prepared.PictureFile = image;

    // The size is read only for the group's own picture; for a placeholder it stays invalid, and
    // SetFields then leaves the dimensions alone.
    if (prepared.PictureFile == image) prepared.PictureSize = QImageReader(image).size();
    QString problem;
    prepared.Thumbnail = MakeThumbnail(prepared.PictureFile, &problem);
    if (!prepared.Thumbnail.isNull()) prepared.ThumbnailJpeg = ThumbnailToJpeg(prepared.Thumbnail);
    // A picture whose data is damaged is catalogued all the same (its file is copied and the photo
    // may be repaired or replaced later) with what decodes, or a placeholder, and a warning. Only a
    // file that is no picture at all stays out of the archive.
    // Some cameras leave a few stray bytes before the end marker: the picture is whole.
    if (problem.contains(QLatin1String("extraneous bytes before marker"))) problem.clear();
    // The group's own picture with no thumbnail and no recognised format is Damage; a recognised
    // but undecodable or partly decoded one gets a Warning and, if nothing decoded, the
    // crossed-out placeholder; a placeholder picture that gives no thumbnail only adds a note.
    const bool ownPicture = prepared.PictureFile == image;
    const QString notAPicture = ownPicture && prepared.Thumbnail.isNull() ? NotAPicture(image) : QString();
    if (!notAPicture.isEmpty()) {
      prepared.Damage = notAPicture;
    } else if (ownPicture && (prepared.Thumbnail.isNull() || !problem.isEmpty())) {
      const QString reason = problem.isEmpty() ? QStringLiteral("no picture could be read") : problem;
      if (prepared.Thumbnail.isNull()) {
        prepared.Thumbnail = DamagedPlaceholder();
        prepared.ThumbnailJpeg = ThumbnailToJpeg(prepared.Thumbnail);
      }
      prepared.Warning = QStringLiteral("Damaged picture %1: %2").arg(group.SourceFileName(), reason);
    } else if (prepared.Thumbnail.isNull()) {
      prepared.Notes << QStringLiteral("No thumbnail could be made of %1").arg(prepared.PictureFile);
    }
  } catch (const std::exception& e) {
    // Files already made stay listed in Written when the error comes late.
    prepared.Damage = QString::fromUtf8(e.what());
  }
  return prepared;
}

// Fields are set from the file first and then replaced by RAW data, then by EXIF, then the
// picture's size fills in missing dimensions; the photographer is decided last, after EXIF may
// have set one.
void TImportController::SetFields(TFoto& photo, const TExtendedFileInfo& group, const TPreparedGroup& prepared) const {
  photo.SetQuality(fOptions.Quality());
  photo.SetDescription(group.BaseName());
  photo.SetFotoNr(group.PhotoNumberText());
  photo.SetFilmId(group.BatchId());
  photo.SetReportageId(fSettings.TargetSeries());
  // The file's date and time and the make "Import", model "from disk" stand until RAW or EXIF data
  // replaces them.
  photo.SetExifDate(group.FileDateTime());
  photo.SetExifTime(TimeOnZeroDate(group.FileDateTime().time()));
  photo.SetExifMake(QStringLiteral("Import"));
  photo.SetExifModel(QStringLiteral("from disk"));

  if (group.IsRawFormat()) {
    // A RAW photo's file is the RAW copy; its default file is the developed picture or the
    // placeholder.
    photo.SetFileName(group.TargetRawPath());
    photo.SetDefaultFileName(prepared.PictureFile);
    const TRawExifData& raw = prepared.Raw;
    photo.SetExifFocalLength(raw.FocalLength);
    if (raw.ExposureTime > 0) photo.SetExifExposure(RawExposureText(raw.ExposureTime));
    // 5.6 gives "F 5.6"; 11 gives "F 11.0".
    if (raw.Aperture > 0) photo.SetExifAperture(QString::asprintf("F %2.1f", raw.Aperture));
    photo.SetExifIso(raw.Iso);
    // Date and time are parsed separately: either may fail alone and keeps the file's value.
    if (!raw.Timestamp.trimmed().isEmpty()) {
      // A decoder's odd timestamp leaves the file's date rather than stopping the run.
      if (const auto date = vx_utils::TryParseDate(raw.Timestamp)) photo.SetExifDate(QDateTime(*date, QTime(0, 0)));
      if (const auto time = vx_utils::TryParseTimeAfterDate(raw.Timestamp)) photo.SetExifTime(TimeOnZeroDate(*time));
    }
    photo.SetExifMake(raw.Make);
    photo.SetExifModel(raw.Model);
    photo.SetExifHeight(raw.Height);
    photo.SetExifWidth(raw.Width);
  } else if (group.IsMovieFormat()) {
    photo.SetFileName(group.TargetImagePath());
    photo.SetDefaultFileName(prepared.PictureFile);
  } else {
    photo.SetFileName(group.TargetImagePath());
  }

  photo.SetDiskLabel(QString());
  photo.SetLocation(fSettings.Location());
  for (const QString& keyword : KeywordList(fOptions.Keywords())) photo.AddKeyword(keyword);
  photo.RequestThumbnail();

  // EXIF columns are applied after the RAW fields, so what they set takes the place of them.
  if (fOptions.ImportExif() && prepared.HasExif) prepared.Exif.ApplyTo(photo);
  // Without the camera's dimensions the lists would say "0 x 0": the picture's own size stands in.
  if ((photo.ExifWidth() <= 0 || photo.ExifHeight() <= 0) && prepared.PictureSize.isValid()) {
    photo.SetExifWidth(prepared.PictureSize.width());
    photo.SetExifHeight(prepared.PictureSize.height());
  }

  // The camera owner from EXIF is kept only when the option asks for it and one was read; it is
  // then added to the photographer list.
  if (photo.Photographer().isEmpty() || !fOptions.UseCameraOwner())
    photo.SetPhotographer(fSettings.Photographer());
  else
    AppSettings().PhotographerList().Add(photo.Photographer());
}

// A failure in SetFields is held back: the photo still gets its thumbnail, is saved and the group
// closed before the error is raised, so the saved photo may lack fields.
int TImportController::ImportImage(TExtendedFileInfo& group, const TPreparedGroup& prepared) {
  auto photo = TPersObj::CreateNew<TFoto>();
  std::exception_ptr error;
  try {
    SetFields(*photo, group, prepared);
  } catch (...) {
    error = std::current_exception();
  }
  photo->UseThumbnail(prepared.PictureFile, prepared.Thumbnail, prepared.ThumbnailJpeg);
  const bool saved = photo->Save();
  group.Close();
  if (error) std::rethrow_exception(error);
  // The held-back error goes first; a failed save is reported only when SetFields succeeded.
  if (!saved)
    throw std::runtime_error(
        QStringLiteral("the photo of %1 could not be saved").arg(group.SourceFileName()).toStdString());

  // A viewer that raises is logged and dropped for the rest of this controller's life, so the
  // import goes on without it.
  if (fViewer && photo->Id() > 0) {
    try {
      fViewer->AddImportedPhoto(*photo);
    } catch (const std::exception& e) {
      Log(QStringLiteral("TImportController.ImportImage"),
          QStringLiteral("Error importing [%1]: %2").arg(group.SourceFileName(), QString::fromUtf8(e.what())));
      fViewer = nullptr;
    }
  }
  // Called for each saved photo, with or without a viewer.
  if (PhotoImported) PhotoImported(*photo, group);
  return photo->Id();
}
