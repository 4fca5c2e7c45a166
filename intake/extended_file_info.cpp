/*
 * Sorts the files of one import group into image, RAW and thumbnail slots, derives target names
 * from the numbering that CopyToTarget records, and copies either every slot or nothing, removing
 * what it wrote on failure. After a successful copy, Close saves the batch and may delete the
 * thumbnail copy; RemoveCopies undoes a copy, and DeleteSources removes the originals.
 */
#include "intake/extended_file_info.h"

#include "catalogue/film.h"
#include "common/vx_files.h"
#include "common/vx_utils.h"
#include "imaging/exif_reader.h"
#include "imaging/graphics_format_collection.h"

#include <QFile>
#include <QFileInfo>

TExtendedFileInfo::TExtendedFileInfo(const TFileInfo& first)
    : TFileInfo(first), fTotalSize(first.Size()), fDateTaken(first.FileDateTime()) {
  // The first file's size is set in the initializer and not added again here, so the total counts
  // it once.
  PutInSlot(first);
}

void TExtendedFileInfo::Merge(const TFileInfo& file) {
  PutInSlot(file);
  fTotalSize += file.Size();
}

void TExtendedFileInfo::PutInSlot(const TFileInfo& file) {
  switch (file.Kind()) {
    case TKind::Image:
    case TKind::Movie:
      fImageSource = file.SourceFileName();
      break;
    case TKind::Raw:
      fRawSource = file.SourceFileName();
      break;
    case TKind::Thumbnail:
      fThumbnailSource = file.SourceFileName();
      break;
    // These kinds fill no slot, but Merge still adds their size to the total.
    case TKind::Unknown:
    case TKind::Directory:
      break;
  }
}

const TGraphicsFormat* TExtendedFileInfo::Format() const {
  const TGraphicsFormatCollection& formats = TGraphicsFormatCollection::Instance();
  // Without a RAW source the lookup uses the target image extension, which is ".jpg" when the
  // image slot is empty.
  return fRawSource.isEmpty() ? formats.FindExt(TargetImageExt()) : formats.Find(fRawSource);
}

bool TExtendedFileInfo::IsRawFormat() const {
  const TGraphicsFormat* format = Format();
  return format && format->IsRaw;
}

bool TExtendedFileInfo::IsMovieFormat() const {
  const TGraphicsFormat* format = Format();
  return format && format->IsMovie;
}

QString TExtendedFileInfo::TargetBaseName() const {
  // Year 12, batch 5 and photo 7 give "F0012_005_007".
  if (fRename) return QString::asprintf("F%.4d_%.3d_%.3d", fYear, fBatchNumber, fPhotoNumber);
  return BaseName();
}

QString TExtendedFileInfo::TargetImageExt() const {
  const QString ext = ExtensionOf(fImageSource);
  return ext.isEmpty() ? QStringLiteral(".jpg") : ext;
}

QString TExtendedFileInfo::TargetImagePath() const {
  return JoinPath(fTargetDirectory, TargetBaseName() + TargetImageExt());
}

QString TExtendedFileInfo::TargetRawPath() const {
  if (fRawSource.isEmpty()) return {};
  return JoinPath(fTargetDirectory, TargetBaseName() + ExtensionOf(fRawSource));
}

QString TExtendedFileInfo::TargetThumbnailExt() const {
  // A movie gets ".jpg" even without a thumbnail source.
  if (IsMovieFormat()) return QStringLiteral(".jpg");
  return ExtensionOf(fThumbnailSource);
}

QString TExtendedFileInfo::TargetThumbnailPath() const {
  const QString ext = TargetThumbnailExt();
  if (ext.isEmpty()) return {};
  return JoinPath(fTargetDirectory, TargetBaseName() + ext);
}

int TExtendedFileInfo::FileCount() const {
  // The image always counts as one, even with an empty image slot.
  return 1 + (fRawSource.isEmpty() ? 0 : 1) + (TargetThumbnailExt().isEmpty() ? 0 : 1);
}

int TExtendedFileInfo::CopyToTarget(const TImportCopyOptions& options) {
  // A second call keeps the names and numbering of the first.
  if (fCopied) return 0;
  fRename = options.Rename;
  fYear = options.Year;
  fBatchNumber = options.BatchNumber;
  fPhotoNumber = options.PhotoNumber;
  fBatch = options.Batch;
  fBatchId = options.Batch ? options.Batch->Id() : -1;
  fDeleteThumbnail = !options.CopyThumbnail;
  fConvertToJpeg = options.ConvertToJpeg;
  // With CopyImage off the targets lie in the group's own folder, so a step whose target is its
  // source is counted without copying.
  fTargetDirectory = options.CopyImage ? options.TargetDirectory : Directory();
  fCopyError.clear();

  // The target keeps the source's extension, so a conversion to JPEG would be a plain copy: every
  // step copies the bytes unchanged.
  QStringList written;
  int count = 0;
  const auto step = [&](const QString& source, const QString& target) {
    // An empty source or a source already at its target succeeds without writing, so it never
    // enters written and is never removed on failure.
    if (!source.isEmpty() && !vx_files::SamePath(source, target)) {
      // Overwrite is off: an existing target file makes the step fail.
      if (!CopyCompleteFile(source, target, false, &fCopyError)) return false;
      written << target;
    }
    ++count;
    return true;
  };

  bool ok = true;
  if (options.CopyImage) ok = step(fImageSource, TargetImagePath());
  // The thumbnail step runs only with CopyRaw on.
  if (ok && options.CopyRaw) {
    if (!fRawSource.isEmpty())
      ok = step(fRawSource, TargetRawPath());
    else if (!options.CopyImage)
      ok = step(fImageSource, TargetImagePath());
    const QString thumbnail = TargetThumbnailPath();
    if (ok && !thumbnail.isEmpty()) ok = step(fThumbnailSource, thumbnail);
  }
  if (!ok) {
    // A half-copied group would leave files that no photo row points to.
    for (const QString& file : written) QFile::remove(file);
    // The options and target directory recorded above stay set although the group is not copied.
    return 0;
  }
  // True only when this call wrote the thumbnail, so Close never deletes a thumbnail that was
  // already at its target.
  fThumbnailWritten = written.contains(TargetThumbnailPath());
  fWritten = written;
  fCopied = true;
  return count;
}

bool TExtendedFileInfo::RemoveCopies(const QStringList& extra) {
  bool all = true;
  for (const QString& file : fWritten + extra) {
    // A file already gone counts as removed.
    if (QFileInfo::exists(file) && !QFile::remove(file)) all = false;
  }
  fWritten.clear();
  fThumbnailWritten = false;
  fCopied = false;
  return all;
}

void TExtendedFileInfo::Close() {
  fDone = true;
  // Runs whether or not the group was copied.
  if (fBatch) fBatch->Save();
  if (fDeleteThumbnail && fThumbnailWritten && !IsMovieFormat()) {
    // When removal fails the flag stays set, so a later Close tries again.
    if (QFile::remove(TargetThumbnailPath())) fThumbnailWritten = false;
  }
}

bool TExtendedFileInfo::ReadDateTaken() {
  // The image source is preferred; the thumbnail is used only when the image slot is empty.
  const QString file = fImageSource.isEmpty() ? fThumbnailSource : fImageSource;
  if (file.isEmpty()) return false;
  const QDateTime date = ExifCaptureDate(file);
  // The NoDate value counts as no capture date and leaves the date taken unchanged.
  if (!date.isValid() || date.date() == vx_utils::NoDate()) return false;
  fDateTaken = date;
  return true;
}

QString TExtendedFileInfo::SortKey() const {
  // Fixed widths make text order chronological; add index 42 ends the key with "_0000000042".
  return fDateTaken.toString(QStringLiteral("yyyyMMdd_HHmmss")) + QString::asprintf("_%.10d", fAddIndex);
}

QString TExtendedFileInfo::PhotoNumberText() const {
  return QString::asprintf("%.3d", fPhotoNumber);
}

bool TExtendedFileInfo::IsExcluded(const QStringList& exclusions) const {
  // Upper-casing makes the match ignore letter case, so exclusions must be upper-case with their
  // dot.
  const QString ext = ExtensionOf(fImageSource).toUpper();
  return !ext.isEmpty() && exclusions.contains(ext);
}

bool TExtendedFileInfo::DeleteSources() {
  bool all = true;
  for (const QString* file : {&fImageSource, &fRawSource, &fThumbnailSource})
    if (!file->isEmpty()) all = vx_files::RemoveFile(*file) && all;
  return all;
}
