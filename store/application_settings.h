#pragma once
// The program's one settings object: preferences, the registry of archives and the state that survives a
// restart, all in the settings file "quill4.asf" together with the settings objects of other subsystems.

#include "store/archive_list.h"
#include "store/archive_state.h"
#include "store/fb_database.h"
#include "store/export_settings.h"
#include "store/form_list.h"
#include "store/import_options.h"
#include "store/import_settings.h"
#include "store/photographer_list.h"
#include "store/presentation_state.h"
#include "store/raw_settings.h"
#include "store/watermark_settings.h"
#include "store/side_bar_state.h"
#include "store/text_blob_obj.h"

#include <QList>
#include <QPair>

#include <array>

class ISecretStore;

// The keys of each kind; the file names are in application_settings.cpp.
enum class TBoolSetting {
  UseDocking,  // tabbed windows instead of free ones
  EditBecomesDefault,
  ReverseBatch,  // batches newest first
  DeleteImageFileAllowed,
  CopyAll,
  RenameAll,
  ConvertAll,
  JpgCopyOfRaw,
  FileExistsDetection,
  SplitScreen,
  ShowRightPanel,
  ShowMyArchive,
  ShowMySeries,
  ShowMyActions,
  ShowMyAlbums,
  MailThumbnails,
  MailUseOutlook,
  MailFullSize,
  DDFullSize,
  PhotoOrderCompHandlesPackAndSend,
  PasswordsInSettingsFile,  // without a keyring, the user allows passwords in the settings file
  Count
};

enum class TIntSetting {
  CurrentAlbum,  // -1: none
  ExportQuality,
  ExportSize,
  ThumbnailSize,
  ThumbnailShadowSize,
  ThumbnailMargin,
  MailQuality,
  MailSize,
  DDSize,
  DDQuality,
  RightPanelWidth,  // a stored value below 50 reads 200
  TopBrowserHeight,
  BottomBrowserHeight,
  LeftBrowserWidth,
  RightBrowserWidth,
  LeftBrowserWideWidth,
  RightBrowserWideWidth,
  OrderFilter,
  PageSize,
  SelectInterval,
  SelectBuffer,
  ImgTextFontHeight,
  ImgTextFontAlign,
  ViewerListWidth,      // the photo viewer's thumbnails beside the picture; 0: half the window
  ViewerPictureHeight,  // the photo viewer's picture above its properties; 0: two thirds of the height
  Count
};

enum class TTextSetting {
  HtmlDir,
  CopyDir,
  ScanDir,
  OrderDir,
  MailDir,
  BackupDir,
  AlbumLocalDir,
  PhotoOrderApp,
  DigitalUploadApp,
  FlickrUploader,
  MailSignature,
  MailHost,
  MailUserid,
  MailPassword,  // a secret
  MailFromAddress,
  MailFromName,
  MailReplyTo,
  MailImageText,
  MailFormatName,
  ExportFormatName,
  DDFormat,
  NoRawThumbnailImg,
  NoMovieThumbnailImg,
  PhotoOrderSettings,  // read, never written
  PhotoOrderTemplate,
  PhotoOrderInsuredTemplate,
  PhotoOrderComp,
  PhotoOrderSubject,
  AlbumDataFileName,
  CopyrightText,
  ImgTextFontName,
  LabelFormat,
  LabelItem,
  BatchFileDirectory,
  CurrentBatchFile,
  DbUser,      // the archive database login
  DbPassword,  // a secret
  Count
};

enum class TColorSetting { ThumbnailShadowColor, ImgTextFontColor, Count };

class TApplicationSettings : public TTextBlobObj {
 public:
  static inline const QString kFileName = QStringLiteral("quill4.asf");

  // An empty filePath means SettingsFilePath() at each load and save; no secrets means the system keyring.
  explicit TApplicationSettings(const QString& filePath = {}, ISecretStore* secrets = nullptr);
  ~TApplicationSettings() override;

  void SaveValues() const override;
  void LoadValues() override;

  QString FilePath() const;
  void Load();
  // Passwords go to the keyring, everything else to the settings file. Raises ESettingsFileError.
  void Save();

  bool Bool(TBoolSetting key) const { return fBools[size_t(key)]; }
  void SetBool(TBoolSetting key, bool value) { fBools[size_t(key)] = value; }
  int Integer(TIntSetting key) const { return fInts[size_t(key)]; }
  void SetInteger(TIntSetting key, int value) { fInts[size_t(key)] = value; }
  QString Text(TTextSetting key) const { return fTexts[size_t(key)]; }
  void SetText(TTextSetting key, const QString& value) { fTexts[size_t(key)] = value; }
  TColor Color(TColorSetting key) const { return fColors[size_t(key)]; }
  void SetColor(TColorSetting key, TColor value) { fColors[size_t(key)] = value; }
  TFontStyles ImgTextFontStyles() const { return fImgTextFontStyles; }
  void SetImgTextFontStyles(TFontStyles styles) { fImgTextFontStyles = styles; }

  // The name a key has in the file.
  static QString KeyName(TBoolSetting key);
  static QString KeyName(TIntSetting key);
  static QString KeyName(TTextSetting key);
  static QString KeyName(TColorSetting key);

  bool UseDocking() const { return Bool(TBoolSetting::UseDocking); }
  void SetUseDocking(bool value) { SetBool(TBoolSetting::UseDocking, value); }
  int CurrentAlbum() const { return Integer(TIntSetting::CurrentAlbum); }
  void SetCurrentAlbum(int id) { SetInteger(TIntSetting::CurrentAlbum, id); }
  int RightPanelWidth() const { return Integer(TIntSetting::RightPanelWidth); }
  bool PasswordsInSettingsFile() const { return Bool(TBoolSetting::PasswordsInSettingsFile); }
  void SetPasswordsInSettingsFile(bool value) { SetBool(TBoolSetting::PasswordsInSettingsFile, value); }
  QString MailPassword() const { return Text(TTextSetting::MailPassword); }
  void SetMailPassword(const QString& value) { SetText(TTextSetting::MailPassword, value); }
  QString DbUser() const { return Text(TTextSetting::DbUser); }
  QString DbPassword() const { return Text(TTextSetting::DbPassword); }
  void SetDbPassword(const QString& value) { SetText(TTextSetting::DbPassword, value); }
  TDbCredentials DbCredentials() const { return {DbUser(), DbPassword()}; }

  // The placeholder pictures in the program folder.
  QString NoRawThumbnailPath() const;
  QString NoMovieThumbnailPath() const;

  // Wizard pages the user chose to skip next time; the page name's letter case is ignored.
  bool IsPageSkipped(const QString& page) const;
  void SetPageSkipped(const QString& page, bool skipped);

  // Column widths of a browse window class. Saving stores them and saves the settings. Loading a class
  // without an entry first saves currentWidths; a failure is logged and answers currentWidths.
  void SaveBrowserColumns(const QString& windowClass, const QList<int>& widths);
  QList<int> LoadBrowserColumns(const QString& windowClass, const QList<int>& currentWidths);

  // File names of the user's batch programs in BatchFileDirectory, sorted: ".exe" and, unless
  // programsOnly, ".bat" files. On this platform executable files without an extension count as
  // programs too.
  QStringList BatchPrograms(bool programsOnly = false) const;
  // The position of CurrentBatchFile in BatchPrograms(); -1 when it is not there.
  int CurrentBatchFileIndex(bool programsOnly = false) const;

  TArchiveState& ArchiveState() { return fArchiveState; }
  TSideBarState& SideBarState() { return fSideBarState; }
  TArchiveList& ArchiveList() { return fArchiveList; }
  const TArchiveList& ArchiveList() const { return fArchiveList; }
  TFormList& FormList() { return fFormList; }
  TPhotographerList& PhotographerList() { return fPhotographerList; }
  // The import options use RawSettings() once the settings are loaded.
  TImportOptions& ImportOptions() { return fImportOptions; }
  TImportSettings& ImportSettings() { return fImportSettings; }
  TRawSettings& RawSettings() { return fRawSettings; }
  TWatermarkSettings& WatermarkSettings() { return fWatermarkSettings; }
  // The export wizards' last choices, one copy per wizard, and the named image formats.
  TExportSettings& ExportSettings() { return fExportSettings; }
  TWebExportSettings& WebExportSettings() { return fWebExportSettings; }
  TDiskExportSettings& DiskExportSettings() { return fDiskExportSettings; }
  TXmlExportSettings& XmlExportSettings() { return fXmlExportSettings; }
  TFormatList& FormatList() { return fFormatList; }
  TPresentationState& PresentationState() { return fPresentationState; }

 private:
  bool KeyringAvailable() const;
  void LoadSecrets();
  void StoreSecrets();
  bool KeptInFile(TTextSetting key) const;

  QString fFilePath;
  ISecretStore* fSecrets;

  std::array<bool, size_t(TBoolSetting::Count)> fBools{};
  std::array<int, size_t(TIntSetting::Count)> fInts{};
  std::array<QString, size_t(TTextSetting::Count)> fTexts;
  std::array<TColor, size_t(TColorSetting::Count)> fColors{};
  TFontStyles fImgTextFontStyles;
  QStringList fSkipPages;                    // "NAME=-1" / "NAME=0"
  QList<QPair<QString, QString>> fBrowsers;  // window class, widths text
  std::array<QString, 2> fKeyringHeld;       // what the keyring holds for each password
  std::array<bool, 2> fSecretInFile{};       // the password was read from the settings file
  QStringList fForeignLines;                 // lines of settings objects this version does not know

  TArchiveState fArchiveState;
  TSideBarState fSideBarState;
  TArchiveList fArchiveList;
  TFormList fFormList;
  TPhotographerList fPhotographerList;
  TImportOptions fImportOptions;
  TImportSettings fImportSettings;
  TRawSettings fRawSettings;
  TWatermarkSettings fWatermarkSettings;
  TExportSettings fExportSettings;
  TWebExportSettings fWebExportSettings;
  TDiskExportSettings fDiskExportSettings;
  TXmlExportSettings fXmlExportSettings;
  TFormatList fFormatList;
  TPresentationState fPresentationState;

  // The contained settings objects, written after the own keys in this fixed order and each reading the
  // complete text on load: TArchiveState, TSideBarState, TArchiveList, TScanState, TPresentationState,
  // TFormList, TFormatList, TPhotographerList, TOrderStatusSettings, TImportDeviceList, TImportOptions,
  // TImportSettings, TExportSettings, TWebExportSettings, TDiskExportSettings, TXmlExportSettings,
  // TWatermarkSettings, TRawSettings, TSocialMediaList. An object built later replaces its nullptr here.
  const std::array<TTextBlobObj*, 19> fContained = {
      &fArchiveState,
      &fSideBarState,
      &fArchiveList,
      nullptr,  // TScanState
      &fPresentationState,
      &fFormList,
      &fFormatList,
      &fPhotographerList,
      nullptr,  // TOrderStatusSettings
      nullptr,  // TImportDeviceList
      &fImportOptions,
      &fImportSettings,
      &fExportSettings,
      &fWebExportSettings,
      &fDiskExportSettings,
      &fXmlExportSettings,
      &fWatermarkSettings,
      &fRawSettings,
      nullptr,  // TSocialMediaList
  };
};

// Where the settings file is written: "quill4.asf" in the program folder, which quillctl and the other
// programs of this installation share; in the per-user folder when the program folder is read-only.
QString SettingsFilePath();

// The process-wide settings object; TSettingsSession loads and saves it.
TApplicationSettings& AppSettings();
