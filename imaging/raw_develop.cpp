#include "imaging/raw_develop.h"

#include "common/log.h"
#include "common/program_folder.h"
#include "common/vx_files.h"
#include "imaging/exif_block.h"
#include "imaging/foto_image.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>

namespace {

const QString kPreviewWhere = QStringLiteral("uRawConvertor.ExtractFastPreview");
const QString kMovieWhere = QStringLiteral("uRawConvertor.MakeMovieThumbnail");

// Tags that describe the layout of the file the block came from (a RAW file's strips, its preview
// in IFD0, its sensor data, DNG's colour calibration); in the developed JPEG they would be wrong.
bool IsSourceLayoutTag(const TExifBlock::TEntry& entry) {
  if (entry.Group != QLatin1String("Image"))
    return entry.Group.startsWith(QLatin1String("SubImage")) || entry.Group.startsWith(QLatin1String("SubThumb")) ||
           entry.Group == QLatin1String("Image2") || entry.Group == QLatin1String("Image3");
  static const QStringList layout =
      QStringLiteral(
          "NewSubfileType SubfileType ImageWidth ImageLength BitsPerSample Compression PhotometricInterpretation "
          "StripOffsets SamplesPerPixel RowsPerStrip StripByteCounts "
          "PlanarConfiguration TileWidth TileLength TileOffsets TileByteCounts SubIFDs YCbCrCoefficients "
          "YCbCrSubSampling ReferenceBlackWhite CFARepeatPatternDim CFAPattern")
          .split(QLatin1Char(' '));
  constexpr int kFirstDngTag = 0xc612, kLastDngTag = 0xcfff;  // DNGVersion onwards
  return layout.contains(entry.Name) || (entry.Number >= kFirstDngTag && entry.Number <= kLastDngTag);
}

// Puts the EXIF of source (the RAW file or the camera's thumbnail file) into the developed JPEG.
bool CarryMetadata(const QString& source, const QString& jpeg, const QSize& size, QString* error) {
  TExifBlock block;
  if (!block.Open(source)) {
    *error = QStringLiteral("cannot read the EXIF of %1").arg(source);
    return false;
  }
  const QList<TExifBlock::TEntry> entries = block.ExifEntries();
  if (entries.isEmpty()) return true;  // nothing to carry
  QStringList drop;
  for (const TExifBlock::TEntry& entry : entries)
    if (IsSourceLayoutTag(entry) && !drop.contains(entry.Key)) drop << entry.Key;
  for (const QString& key : drop) block.RemoveTag(key);

  // The decoder turned the pixels already; a viewer must not turn them again.
  const bool ok = block.SetUpright(true) && block.SetPixelDimensions(size, true);
  if (!ok || !block.SaveTo(jpeg)) {
    *error = QStringLiteral("cannot write the EXIF of %1 into %2").arg(source, jpeg);
    return false;
  }
  return true;
}

// Runs program with arguments, its input empty and its output collected, and waits at most
// timeoutMs. Answers why it failed (not started, killed after the limit, crashed, exit code not
// 0), or an empty text.
QString RunTool(const QString& program, const QStringList& arguments, const QString& folder, int timeoutMs) {
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  process.setWorkingDirectory(folder);
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.setStandardInputFile(QProcess::nullDevice());
  process.start();
  if (!process.waitForStarted()) return QStringLiteral("cannot start %1: %2").arg(program, process.errorString());
  if (!process.waitForFinished(timeoutMs)) {
    process.kill();
    process.waitForFinished();
    return QStringLiteral("%1 did not finish within %2 s").arg(program).arg(timeoutMs / 1000);
  }
  const QString output = QString::fromLocal8Bit(process.readAll()).trimmed();
  const QString last = output.section(QLatin1Char('\n'), -1).trimmed();
  if (process.exitStatus() != QProcess::NormalExit) return QStringLiteral("%1 crashed").arg(program);
  if (process.exitCode() != 0)
    return QStringLiteral("%1 ended with code %2: %3").arg(program).arg(process.exitCode()).arg(last);
  return {};
}

}  // namespace

bool DevelopRawToJpeg(const QString& raw, const QString& target, const TRawParameters& parameters, int quality,
                      const QString& metadataSource, TRawExifData* out, QString* error) {
  if (out) *out = TRawExifData();
  TRawReader reader(raw);
  reader.SetParameters(parameters);
  if (!reader.Develop()) {
    *error = reader.ErrorText();
    return false;
  }
  if (out) *out = reader.ExifData();
  if (!SavePicture(reader.Image(), target, "jpeg", quality, error)) return false;
  // The picture is usable without its EXIF: a failed transfer is reported, not undone.
  if (!metadataSource.isEmpty() && !CarryMetadata(metadataSource, target, reader.Image().size(), error)) return true;
  error->clear();
  return true;
}

bool ExtractEmbeddedPreview(const QString& raw, const QString& target, const QString& program) {
  if (raw.isEmpty() || !QFileInfo(raw).isFile() || QFileInfo::exists(target)) return false;
  if (program.isEmpty()) {
    Log(kPreviewWhere, QStringLiteral("No preview program: %1 is developed instead").arg(raw));
    return false;
  }
  const QString rawPath = QFileInfo(raw).absoluteFilePath();  // never read as an option
  const QString base = vx_files::WithoutExtension(rawPath);
  // .jpg for a JPEG preview, .ppm (colour) or .pgm (grey) for an uncompressed one.
  const QStringList outputs = {base + QStringLiteral(".thumb.jpg"), base + QStringLiteral(".thumb.ppm"),
                               base + QStringLiteral(".thumb.pgm")};
  const auto removeOutputs = [&outputs] {
    for (const QString& file : outputs) QFile::remove(file);
  };
  const auto fail = [&](const QString& why) {
    removeOutputs();
    Log(kPreviewWhere, QStringLiteral("Error extracting preview [%1]: %2").arg(raw, why));
    return false;
  };
  removeOutputs();  // a leftover of an earlier attempt must not pass for this one's

  const QString error = RunTool(program, {QStringLiteral("-e"), QStringLiteral("-w"), rawPath},
                                QFileInfo(rawPath).path(), kPreviewProgramTimeoutMs);
  if (!error.isEmpty()) return fail(error);
  QString written;
  for (const QString& file : outputs)
    if (QFileInfo(file).isFile()) written = file;
  if (written.isEmpty()) return fail(QStringLiteral("the file has no embedded preview"));
  const bool isJpeg = written == outputs.first();
  QImage image;
  {
    QImageReader reader(written);  // closed before the file is moved
    if (!reader.canRead()) return fail(QStringLiteral("the embedded preview is not a picture"));
    if (!isJpeg) image = reader.read();
  }
  if (isJpeg) {
    if (!QFile::rename(written, target)) return fail(QStringLiteral("cannot move the preview to %1").arg(target));
    return true;
  }
  QString saveError;
  if (image.isNull()) return fail(QStringLiteral("the embedded preview is not a picture"));
  if (!SavePicture(image, target, "jpeg", kDevelopedJpegQuality, &saveError)) return fail(saveError);
  removeOutputs();
  return true;
}

QString FindPreviewProgram() {
  const QString name = QStringLiteral("dcraw");
  const QString local = QStandardPaths::findExecutable(name, {ProgramFolder()});
  return local.isEmpty() ? QStandardPaths::findExecutable(name) : local;
}

bool MakeMovieThumbnail(const QString& source, const QString& targetThumbnail, const QString& ffmpeg) {
  if (ffmpeg.isEmpty()) {
    Log(kMovieWhere, QStringLiteral("No movie program: %1 keeps the placeholder picture").arg(source));
    return false;
  }
  if (!QFileInfo(source).isFile()) {
    Log(kMovieWhere, QStringLiteral("Error making the picture of [%1]: file not found").arg(source));
    return false;
  }
  // Absolute paths begin with a separator, so neither is read as an option or a protocol.
  const QString input = QFileInfo(source).absoluteFilePath();
  const QString output = QFileInfo(targetThumbnail).absoluteFilePath();
  const QString error =
      RunTool(ffmpeg,
              {QStringLiteral("-i"), input, QStringLiteral("-an"), QStringLiteral("-t"), QStringLiteral("0.001"),
               QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("mjpeg"), output},
              QFileInfo(output).path(), kMovieProgramTimeoutMs);
  if (error.isEmpty() && QFileInfo(output).size() > 0) return true;
  QFile::remove(output);
  Log(kMovieWhere, QStringLiteral("Error making the picture of [%1]: %2")
                       .arg(source, error.isEmpty() ? QStringLiteral("no picture written") : error));
  return false;
}
