/*
 * Builds each export entry's target path from directory, base name and extension, which ApplyCase
 * and RenameToNumbered may rewrite before Copy writes the file there. Templates read the entry's
 * photo from the open archive anew on each call, and leave the text unchanged when no photo can be
 * read.
 */
#include "intake/export_file_info.h"

#include "catalogue/dm_template.h"
#include "catalogue/foto.h"
#include "common/vx_files.h"
#include "common/vx_utils.h"
#include "store/persistence.h"

#include <exception>
#include <memory>

namespace {

std::unique_ptr<TFoto> LoadPhoto(int id) {
  // An id of 0 or below (the -1 default) or no open database answers nullptr without reading
  // anything.
  if (id <= 0 || !TPersistence::Database()) return nullptr;
  try {
    auto photo = TPersObj::CreateLoaded<TFoto>(id);
    // A loaded photo whose id is not the one asked for is dropped.
    if (photo->Id() == id) return photo;
  } catch (const std::exception&) {
    // A photo that cannot be read leaves the template as it is.
  }
  return nullptr;
}

}  // namespace

TExportFileInfo::TExportFileInfo(const QString& source, const QString& targetDirectory, const QString& targetExt)
    : TFileInfo(source),
      fTargetDirectory(targetDirectory),
      fTargetBaseName(BaseNameOf(source)),
      fTargetExt(targetExt.isEmpty() ? ExtensionOf(source) : targetExt) {}

QString TExportFileInfo::TargetPath() const {
  // FileNameOf drops any folder part of the base name, so "sub/IMG_1" with ".jpg" lands directly
  // in the target directory.
  return JoinPath(fTargetDirectory, FileNameOf(fTargetBaseName) + fTargetExt);
}

void TExportFileInfo::ApplyCase(bool upper) {
  fTargetBaseName = upper ? fTargetBaseName.toUpper() : fTargetBaseName.toLower();
  fTargetExt = upper ? fTargetExt.toUpper() : fTargetExt.toLower();
}

bool TExportFileInfo::Copy(bool overwrite) {
  const QString target = TargetPath();
  // A source already at its target counts as success but is not marked done.
  if (fDone || vx_files::SamePath(SourceFileName(), target)) return true;
  fError.clear();
  if (!CopyCompleteFile(SourceFileName(), target, overwrite, &fError)) return false;
  fDone = true;
  // The target becomes the source, so a later Copy finds fDone and answers true at once.
  MoveSourceTo(target);
  return true;
}

std::unique_ptr<TFoto> TExportFileInfo::Photo() const {
  return LoadPhoto(fPhotoId);
}

QString TExportFileInfo::ExpandTemplate(const QString& text, int sequenceNumber) const {
  return ExpandTemplate(text, sequenceNumber, LoadPhoto(fPhotoId).get());
}

QString TExportFileInfo::ExpandTemplate(const QString& text, int sequenceNumber, const TFoto* photo) {
  return photo ? TdmTemplate::Fill(text, TdmTemplate::PhotoValues(*photo, sequenceNumber)) : text;
}

void TExportFileInfo::RenameToNumbered(const QString& prefixTemplate, int digits, int sequenceNumber) {
  // Prefix "Trip_" with digits 3 and sequence 7 gives "Trip_007"; a "{SEQNO}" inside the prefix
  // expands to 0.
  fTargetBaseName = ExpandTemplate(prefixTemplate, 0) + QString::asprintf("%.*d", digits, sequenceNumber);
}
