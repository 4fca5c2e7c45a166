/*
 * Decides per group which files take part in RAW work and hands them to the imaging routines: the
 * RAW path to develop, the target image, and the file whose EXIF goes into the result.
 * ImportRawFile wraps DevelopRawToJpeg, turning its error text and any exception into a log line
 * and a false answer. ExtractFastPreview only passes the group's two target paths on.
 */
#include "intake/raw_convertor.h"

#include "common/log.h"
#include "imaging/graphics_format.h"
#include "intake/extended_file_info.h"
#include "store/raw_settings.h"

#include <QFileInfo>

#include <exception>

namespace {

void LogImportError(const QString& raw, const QString& message) {
  Log(QStringLiteral("uRawConvertor.ImportRawFile"),
      QString::asprintf("Error raw-processing [%s]: %s", qUtf8Printable(raw), qUtf8Printable(message)));
}

// Where the developed picture takes its EXIF from: the RAW file itself, or the camera's thumbnail
// file beside it; empty when the format keeps none.
QString MetadataSource(const TExtendedFileInfo& group) {
  const TGraphicsFormat* format = group.Format();
  // A group without a format is treated like one whose format keeps no EXIF, so the answer is
  // empty.
  switch (format ? format->ExifType : extNone) {
    case extEmbeddedJpeg:
    case extEmbeddedTiff:
      return group.TargetRawPath();
    case extExternalJpeg:
    case extExternalTiff: {
      const QString thumbnail = group.TargetThumbnailPath();
      // A thumbnail path that is empty or names no existing file gives an empty source rather than
      // a path that would fail later.
      return !thumbnail.isEmpty() && QFileInfo::exists(thumbnail) ? thumbnail : QString();
    }
    case extNone:
      break;
  }
  return {};
}

}  // namespace

bool ImportRawFile(const TExtendedFileInfo& group, TRawExifData* out, bool compress, const TRawSettings& settings,
                   bool fastExtraction, int quality) {
  // Emptied before any early return, so *out never keeps data from an earlier group, the
  // fast-preview case included.
  if (out) *out = TRawExifData();
  const QString raw = group.TargetRawPath();
  const QString target = group.TargetImagePath();
  if (fastExtraction && QFileInfo::exists(target)) return true;  // the embedded preview is there
  try {
    // With no RAW path there is nothing to log it under, so the source file name stands in the
    // message.
    if (raw.isEmpty()) {
      LogImportError(group.SourceFileName(), QStringLiteral("the group has no RAW file"));
      return false;
    }
    QString error;
    const bool made = DevelopRawToJpeg(raw, target, settings.Parameters(), compress ? quality : kDevelopedJpegQuality,
                                       MetadataSource(group), out, &error);
    // The error text is logged whether or not the image was made, because a failed EXIF transfer
    // still leaves a usable JPEG and made true.
    if (!error.isEmpty()) LogImportError(raw, error);
    return made;
  } catch (const std::exception& e) {
    LogImportError(raw, QString::fromLocal8Bit(e.what()));
    return false;
  }
}

bool ExtractFastPreview(const TExtendedFileInfo& group, const QString& program) {
  return ExtractEmbeddedPreview(group.TargetRawPath(), group.TargetImagePath(), program);
}
