/*
 * Persists the import options through the text-blob base class, one key per field, and builds the
 * target path for a run. SaveValues writes the base values first, then each option under its own
 * key. LoadValues reads every key back with the same defaults the members are initialised with, so
 * a missing key leaves a field as a fresh object has it. TargetPath fixes the sub-directory name
 * lazily; that name is not saved and stays until ClearSubDirName.
 */
#include "store/import_options.h"

#include <QDateTime>
#include <QDir>

TImportOptions::TImportOptions() : TTextBlobObj(QStringLiteral("TImportOptions")) {}

TImportOptions::~TImportOptions() = default;

void TImportOptions::SaveValues() const {
  TTextBlobObj::SaveValues();
  WriteString(QStringLiteral("TargetDirectory"), fTargetDirectory);
  WriteInteger(QStringLiteral("Quality"), fQuality);
  WriteString(QStringLiteral("Keywords"), fKeywords);
  WriteBool(QStringLiteral("ImportExif"), fImportExif);
  WriteBool(QStringLiteral("UseCameraOwner"), fUseCameraOwner);
  WriteInteger(QStringLiteral("Brand"), fBrand);
  WriteInteger(QStringLiteral("FilmType"), fFilmType);
  WriteInteger(QStringLiteral("BatchProcessingType"), fBatchProcessingType);
  WriteBool(QStringLiteral("BatchProcessingUseExif"), fBatchProcessingUseExif);
  WriteInteger(QStringLiteral("MaxImagesPerBatch"), fMaxImagesPerBatch);
  WriteInteger(QStringLiteral("PhotoStartNo"), fPhotoStartNo);
  WriteBool(QStringLiteral("RenameCopiedFiles"), fRenameCopiedFiles);
  WriteBool(QStringLiteral("ConvertAllToJpg"), fConvertAllToJpg);
  WriteBool(QStringLiteral("CopyToNewSubDir"), fCopyToNewSubDir);
  WriteBool(QStringLiteral("UseExcludes"), fUseExcludes);
  WriteString(QStringLiteral("Excludes"), fExcludes);
  WriteBool(QStringLiteral("CopyImage"), fCopyImage);
  WriteBool(QStringLiteral("CopyRaw"), fCopyRaw);
  WriteBool(QStringLiteral("CopyThumbnail"), fCopyThumbnail);
  WriteBool(QStringLiteral("CompressDevJpg"), fCompressDevJpg);
  WriteInteger(QStringLiteral("Compression"), fCompression);
  WriteBool(QStringLiteral("FastThumbExtraction"), fFastThumbExtraction);
}

void TImportOptions::LoadValues() {
  // Keep these fallbacks in step with the member initialisers, so that a loaded empty blob and a
  // fresh object agree.
  fTargetDirectory = ReadString(QStringLiteral("TargetDirectory"), QString());
  fQuality = ReadInteger(QStringLiteral("Quality"), 4);
  fKeywords = ReadString(QStringLiteral("Keywords"), QString());
  fImportExif = ReadBool(QStringLiteral("ImportExif"), true);
  fUseCameraOwner = ReadBool(QStringLiteral("UseCameraOwner"), true);
  fBrand = ReadInteger(QStringLiteral("Brand"), -1);
  fFilmType = ReadInteger(QStringLiteral("FilmType"), -1);
  fBatchProcessingType = ReadInteger(QStringLiteral("BatchProcessingType"), 0);
  fBatchProcessingUseExif = ReadBool(QStringLiteral("BatchProcessingUseExif"), true);
  fMaxImagesPerBatch = ReadInteger(QStringLiteral("MaxImagesPerBatch"), 1000);
  fPhotoStartNo = ReadInteger(QStringLiteral("PhotoStartNo"), 1);
  fRenameCopiedFiles = ReadBool(QStringLiteral("RenameCopiedFiles"), true);
  fConvertAllToJpg = ReadBool(QStringLiteral("ConvertAllToJpg"), false);
  fCopyToNewSubDir = ReadBool(QStringLiteral("CopyToNewSubDir"), true);
  fUseExcludes = ReadBool(QStringLiteral("UseExcludes"), true);
  fExcludes = ReadString(QStringLiteral("Excludes"), QStringLiteral("*.tif;*.tiff"));
  fCopyImage = ReadBool(QStringLiteral("CopyImage"), true);
  fCopyRaw = ReadBool(QStringLiteral("CopyRaw"), true);
  fCopyThumbnail = ReadBool(QStringLiteral("CopyThumbnail"), true);
  fCompressDevJpg = ReadBool(QStringLiteral("CompressDevJpg"), false);
  fCompression = ReadInteger(QStringLiteral("Compression"), 60);
  fFastThumbExtraction = ReadBool(QStringLiteral("FastThumbExtraction"), true);
}

QString TImportOptions::TargetPath() const {
  const QChar separator = QDir::separator();
  // A path that already ends in "/" or in the native separator is kept as it is. On Windows
  // "D:\Photos" becomes "D:\Photos\", while "D:/Photos/" is unchanged.
  auto withSeparator = [&](const QString& path) {
    return path.endsWith(QLatin1Char('/')) || path.endsWith(separator) ? path : path + separator;
  };
  QString path = withSeparator(fTargetDirectory);
  if (fCopyToNewSubDir) {
    // The name comes from local time on the first call and is then reused, so a call a minute
    // later still points into the same folder. fSubDirName is mutable, which lets this const
    // method set it.
    if (fSubDirName.isEmpty()) fSubDirName = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmm"));
    path += fSubDirName + separator;
  }
  return path;
}
