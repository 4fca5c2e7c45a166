#pragma once
// How an import run copies, names and catalogues files. One instance per archive holds its defaults; the
// wizard may edit a second, temporary one for a single run.

#include "store/raw_settings.h"
#include "store/text_blob_obj.h"

#include <memory>

class TImportOptions : public TTextBlobObj {
 public:
  TImportOptions();
  ~TImportOptions() override;

  void SaveValues() const override;
  void LoadValues() override;

  QString TargetDirectory() const { return fTargetDirectory; }
  void SetTargetDirectory(const QString& value) { fTargetDirectory = value; }
  int Quality() const { return fQuality; }
  void SetQuality(int value) { fQuality = value; }
  // Separated by ";", "," or line breaks.
  QString Keywords() const { return fKeywords; }
  void SetKeywords(const QString& value) { fKeywords = value; }
  bool ImportExif() const { return fImportExif; }
  void SetImportExif(bool value) { fImportExif = value; }
  bool UseCameraOwner() const { return fUseCameraOwner; }
  void SetUseCameraOwner(bool value) { fUseCameraOwner = value; }
  int Brand() const { return fBrand; }
  void SetBrand(int value) { fBrand = value; }
  int FilmType() const { return fFilmType; }
  void SetFilmType(int value) { fFilmType = value; }
  // 0 one batch (split only by the limit), 1 one batch per directory, 2 one batch per day.
  int BatchProcessingType() const { return fBatchProcessingType; }
  void SetBatchProcessingType(int value) { fBatchProcessingType = value; }
  bool BatchProcessingUseExif() const { return fBatchProcessingUseExif; }
  void SetBatchProcessingUseExif(bool value) { fBatchProcessingUseExif = value; }
  int MaxImagesPerBatch() const { return fMaxImagesPerBatch; }
  void SetMaxImagesPerBatch(int value) { fMaxImagesPerBatch = value; }
  int PhotoStartNo() const { return fPhotoStartNo; }
  void SetPhotoStartNo(int value) { fPhotoStartNo = value; }
  bool RenameCopiedFiles() const { return fRenameCopiedFiles; }
  void SetRenameCopiedFiles(bool value) { fRenameCopiedFiles = value; }
  bool ConvertAllToJpg() const { return fConvertAllToJpg; }
  void SetConvertAllToJpg(bool value) { fConvertAllToJpg = value; }
  bool CopyToNewSubDir() const { return fCopyToNewSubDir; }
  void SetCopyToNewSubDir(bool value) { fCopyToNewSubDir = value; }
  bool UseExcludes() const { return fUseExcludes; }
  void SetUseExcludes(bool value) { fUseExcludes = value; }
  // Patterns separated by ";".
  QString Excludes() const { return fExcludes; }
  void SetExcludes(const QString& value) { fExcludes = value; }
  bool CopyImage() const { return fCopyImage; }
  void SetCopyImage(bool value) { fCopyImage = value; }
  bool CopyRaw() const { return fCopyRaw; }
  void SetCopyRaw(bool value) { fCopyRaw = value; }
  bool CopyThumbnail() const { return fCopyThumbnail; }
  void SetCopyThumbnail(bool value) { fCopyThumbnail = value; }
  bool CompressDevJpg() const { return fCompressDevJpg; }
  void SetCompressDevJpg(bool value) { fCompressDevJpg = value; }
  int Compression() const { return fCompression; }
  void SetCompression(int value) { fCompression = value; }
  bool FastThumbExtraction() const { return fFastThumbExtraction; }
  void SetFastThumbExtraction(bool value) { fFastThumbExtraction = value; }

  // The target directory with a trailing separator, followed by the sub-directory name and a separator
  // when CopyToNewSubDir is on.
  QString TargetPath() const;
  // The run's sub-directory (local time "yyyyMMdd_hhmm"), fixed the first time the target path is asked
  // for; empty until then. Not stored.
  QString SubDirName() const { return fSubDirName; }
  void ClearSubDirName() { fSubDirName.clear(); }

  // The archive's RAW settings when attached, else the object's own (for a temporary instance).
  TRawSettings& RawSettings() { return fRaw ? *fRaw : fOwnRaw; }
  const TRawSettings& RawSettings() const { return fRaw ? *fRaw : fOwnRaw; }
  // Not owned; nullptr goes back to the own settings.
  void AttachRawSettings(TRawSettings* raw) { fRaw = raw; }
  bool RawSettingsAttached() const { return fRaw != nullptr; }

 private:
  QString fTargetDirectory;
  int fQuality = 4;
  QString fKeywords;
  bool fImportExif = true;
  bool fUseCameraOwner = true;
  int fBrand = -1;
  int fFilmType = -1;
  int fBatchProcessingType = 0;
  bool fBatchProcessingUseExif = true;
  int fMaxImagesPerBatch = 1000;
  int fPhotoStartNo = 1;
  bool fRenameCopiedFiles = true;
  bool fConvertAllToJpg = false;
  bool fCopyToNewSubDir = true;
  bool fUseExcludes = true;
  QString fExcludes = QStringLiteral("*.tif;*.tiff");
  bool fCopyImage = true;
  bool fCopyRaw = true;
  bool fCopyThumbnail = true;
  bool fCompressDevJpg = false;
  int fCompression = 60;
  bool fFastThumbExtraction = true;

  mutable QString fSubDirName;
  TRawSettings fOwnRaw;
  TRawSettings* fRaw = nullptr;
};
