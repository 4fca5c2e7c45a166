/*
 * Keeps the main program's settings. Fixed tables give the bools, integers, texts and colors their
 * file key names and defaults, and further members hold page-skip flags, browser column widths,
 * contained objects and the two passwords. LoadValues and SaveValues move these between the
 * members and the TTextBlobObj working list, which Load and Save read from and write to the
 * settings file. Passwords go to an ISecretStore keyring when one is available; otherwise they go
 * to the file only when PasswordsInSettingsFile allows it or the file already held them. Lines of
 * unknown classes are kept and written back unchanged, and AppSettings returns one shared
 * instance.
 */
#include "store/application_settings.h"

#include "common/log.h"
#include "common/program_folder.h"
#include "store/secret_store.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <iterator>

namespace {

const QString kSaveWhere = QStringLiteral("TApplicationSettings.SaveValues");
const QString kLoadWhere = QStringLiteral("TApplicationSettings.LoadValues");

// One row of a setting table: the enum key, the name used in the file, and the default used both
// at construction and whenever the file lacks the key.
template <typename Key, typename Value>
struct TKeyInfo {
  Key key;
  const char* name;
  Value defaultValue;
};

// Each table must list its rows in enum order, because the members and KeyName index by
// size_t(key); the static_asserts below enforce this.
constexpr TKeyInfo<TBoolSetting, bool> kBools[] = {
    {TBoolSetting::UseDocking, "useDocking", false},
    {TBoolSetting::EditBecomesDefault, "editBecomesDefault", true},
    {TBoolSetting::ReverseBatch, "ReverseBatch", true},
    {TBoolSetting::DeleteImageFileAllowed, "DeleteImageFileAllowed", false},
    {TBoolSetting::CopyAll, "CopyAll", true},
    {TBoolSetting::RenameAll, "RenameAll", true},
    {TBoolSetting::ConvertAll, "ConvertAll", false},
    {TBoolSetting::JpgCopyOfRaw, "JpgCopyOfRaw", true},
    {TBoolSetting::FileExistsDetection, "FileExistsDetetection", false},  // sic: the files spell it so
    {TBoolSetting::SplitScreen, "SplitScreen", true},
    {TBoolSetting::ShowRightPanel, "ShowRightPanel", true},
    {TBoolSetting::ShowMyArchive, "ShowMyArchive", true},
    {TBoolSetting::ShowMySeries, "ShowMySeries", true},
    {TBoolSetting::ShowMyActions, "ShowMyActions", true},
    {TBoolSetting::ShowMyAlbums, "ShowMyAlbums", true},
    {TBoolSetting::MailThumbnails, "mailThumbnails", false},
    {TBoolSetting::MailUseOutlook, "mailUseOutlook", true},
    {TBoolSetting::MailFullSize, "mailFullSize", false},
    {TBoolSetting::DDFullSize, "DD_FullSize", false},
    {TBoolSetting::PhotoOrderCompHandlesPackAndSend, "PhotoOrderCompHandlesPackAndSend", false},
    {TBoolSetting::PasswordsInSettingsFile, "PasswordsInSettingsFile", false},
};

constexpr TKeyInfo<TIntSetting, int> kInts[] = {
    {TIntSetting::CurrentAlbum, "currentAlbum", -1},
    {TIntSetting::ExportQuality, "exportQuality", 90},
    {TIntSetting::ExportSize, "exportSize", 800},
    {TIntSetting::ThumbnailSize, "thumbnailSize", 128},
    {TIntSetting::ThumbnailShadowSize, "thumbnailshadowsize", 2},
    {TIntSetting::ThumbnailMargin, "thumbnailmargin", 2},
    {TIntSetting::MailQuality, "mailQuality", 70},
    {TIntSetting::MailSize, "mailSize", 400},
    {TIntSetting::DDSize, "DD_Size", 800},
    {TIntSetting::DDQuality, "DD_Quality", 70},
    {TIntSetting::RightPanelWidth, "RightPanelWidth", 200},
    {TIntSetting::TopBrowserHeight, "TopBrowserHeight", 150},
    {TIntSetting::BottomBrowserHeight, "BottomBrowserHeight", 150},
    {TIntSetting::LeftBrowserWidth, "LeftBrowserWidth", 200},
    {TIntSetting::RightBrowserWidth, "RightBrowserWidth", 200},
    {TIntSetting::LeftBrowserWideWidth, "LeftBrowserWideWidth", 800},
    {TIntSetting::RightBrowserWideWidth, "RightBrowserWideWidth", 800},
    {TIntSetting::OrderFilter, "OrderFilter", 8},
    {TIntSetting::PageSize, "pageSize", 400},
    {TIntSetting::SelectInterval, "SelectInterval", 500},
    {TIntSetting::SelectBuffer, "SelectBuffer", 10},
    {TIntSetting::ImgTextFontHeight, "imgtextfontheight", 10},
    {TIntSetting::ImgTextFontAlign, "imgtextfontalign", 1},
    {TIntSetting::ViewerListWidth, "viewerListWidth", 0},
    {TIntSetting::ViewerPictureHeight, "viewerPictureHeight", 0},
};

// The defaults in this table pass through TextDefault, which replaces the two Windows folders on
// other systems. The two password defaults also seed fKeyringHeld.
constexpr TKeyInfo<TTextSetting, const char*> kTexts[] = {
    {TTextSetting::HtmlDir, "htmlDir", ""},
    {TTextSetting::CopyDir, "copyDir", ""},
    {TTextSetting::ScanDir, "scanDir", ""},
    {TTextSetting::OrderDir, "orderDir", ""},
    {TTextSetting::MailDir, "mailDir", "c:\\temp"},
    {TTextSetting::BackupDir, "backupDir", "c:\\backup"},
    {TTextSetting::AlbumLocalDir, "albumLocalDir", ""},
    {TTextSetting::PhotoOrderApp, "photoorderapp", ""},
    {TTextSetting::DigitalUploadApp, "DigitalUploadApp", ""},
    {TTextSetting::FlickrUploader, "FlickrUploader", ""},
    {TTextSetting::MailSignature, "mailSignature", "****\nthis mail is send by Quillora 4"},
    {TTextSetting::MailHost, "mailHost", ""},
    {TTextSetting::MailUserid, "mailUserid", ""},
    {TTextSetting::MailPassword, "mailPassword", ""},
    {TTextSetting::MailFromAddress, "mailFromAdress", ""},  // sic
    {TTextSetting::MailFromName, "mailFromName", ""},
    {TTextSetting::MailReplyTo, "mailReplyTo", ""},
    {TTextSetting::MailImageText, "mailImageText", ""},
    {TTextSetting::MailFormatName, "mailformatname", ""},
    {TTextSetting::ExportFormatName, "exportformatname", ""},
    {TTextSetting::DDFormat, "DD_Format", ""},
    {TTextSetting::NoRawThumbnailImg, "NoRawThumbnailImg", "NoRawThumbnail.jpg"},
    {TTextSetting::NoMovieThumbnailImg, "NoMovieThumbnailImg", "NoMovieThumbnail.jpg"},
    {TTextSetting::PhotoOrderSettings, "PhotoOrderSettings", "photosettings.xml"},
    {TTextSetting::PhotoOrderTemplate, "PhotoOrderTemplate", ""},
    {TTextSetting::PhotoOrderInsuredTemplate, "PhotoOrderInsuredTemplate", ""},
    {TTextSetting::PhotoOrderComp, "PhotoOrderComp", ""},
    {TTextSetting::PhotoOrderSubject, "PhotoOrderSubject", "Online photo order"},
    {TTextSetting::AlbumDataFileName, "AlbumDataFileName", "album.txt"},
    {TTextSetting::CopyrightText, "copyrighttext", ""},
    {TTextSetting::ImgTextFontName, "imgtextfontname", "arial"},
    {TTextSetting::LabelFormat, "LabelFormat", ""},
    {TTextSetting::LabelItem, "LabelItem", ""},
    {TTextSetting::BatchFileDirectory, "BatchFileDirectory", ""},
    {TTextSetting::CurrentBatchFile, "CurrentBatchFile", ""},
    {TTextSetting::DbUser, "dbUser", TDbCredentials::DefaultUser},
    {TTextSetting::DbPassword, "dbPassword", TDbCredentials::DefaultPassword},
};

constexpr TKeyInfo<TColorSetting, TColor> kColors[] = {
    {TColorSetting::ThumbnailShadowColor, "thumbnailshadowcolor", clSilver},
    {TColorSetting::ImgTextFontColor, "imgtextfontcolor", clWhite},
};

// Keys outside the tables, each with its own format: the font styles, a comma list of NAME=value
// page entries, and a '|' list of class=widths entries.
const QString kImgTextFontStyles = QStringLiteral("imgtextfontstyles");
const QString kSkipPageList = QStringLiteral("SkipPageList");
const QString kBrowsers = QStringLiteral("browsers");

// The passwords, in the order of TApplicationSettings::fKeyringHeld.
constexpr TTextSetting kSecrets[] = {TTextSetting::MailPassword, TTextSetting::DbPassword};

// True when every row's key equals its index; for example, kInts[4] is ThumbnailShadowSize, so
// that enum value must be 4.
template <typename Table>
constexpr bool InKeyOrder(const Table& table) {
  for (size_t i = 0; i < std::size(table); ++i)
    if (size_t(table[i].key) != i) return false;
  return true;
}
// If a row is added, dropped or moved out of enum order, the build stops instead of silently
// mixing up names and defaults.
static_assert(std::size(kBools) == size_t(TBoolSetting::Count) && InKeyOrder(kBools));
static_assert(std::size(kInts) == size_t(TIntSetting::Count) && InKeyOrder(kInts));
static_assert(std::size(kTexts) == size_t(TTextSetting::Count) && InKeyOrder(kTexts));
static_assert(std::size(kColors) == size_t(TColorSetting::Count) && InKeyOrder(kColors));

bool IsSecret(TTextSetting key) {
  return std::find(std::begin(kSecrets), std::end(kSecrets), key) != std::end(kSecrets);
}

QString TextDefault(TTextSetting key) {
#ifndef Q_OS_WIN
  // "c:\temp" and "c:\backup" name nothing here; the same kind of place on this system does.
  if (key == TTextSetting::MailDir) return QDir::tempPath();
  if (key == TTextSetting::BackupDir) return QDir(QDir::homePath()).filePath(QStringLiteral("backup"));
#endif
  // Every other key takes its table default, and on Windows so do MailDir and BackupDir.
  return QString::fromUtf8(kTexts[size_t(key)].defaultValue);
}

// "NAME=value" entries: the value of name, or nothing.
std::optional<QString> EntryValue(const QStringList& entries, const QString& name) {
  // Only the part before the first '=' is compared, trimmed and case-insensitively, and the first
  // match wins. The value is everything after that '=', so 'ABOUT = -1' gives '-1'. An entry
  // without '=' is matched on its whole text and gives an empty value.
  for (const QString& entry : entries)
    if (entry.section(QLatin1Char('='), 0, 0).trimmed().compare(name, Qt::CaseInsensitive) == 0)
      return entry.section(QLatin1Char('='), 1).trimmed();
  return std::nullopt;
}

QString LastPathPart(const QString& path) {
  // Cuts at the last slash or backslash, so both C:\Batch\run.exe and batch/run.exe give run.exe.
  // A path without separators comes back whole.
  static const QRegularExpression kSeparator(QStringLiteral("[/\\\\]"));
  return path.section(kSeparator, -1);
}

}  // namespace

// A null secrets pointer falls back to the system store. Every member starts at its table default,
// so a fresh object holds usable values before Load.
TApplicationSettings::TApplicationSettings(const QString& filePath, ISecretStore* secrets)
    : TTextBlobObj(QStringLiteral("TApplicationSettings")),
      fFilePath(filePath),
      fSecrets(secrets ? secrets : &SystemSecretStore()) {
  for (const auto& info : kBools) fBools[size_t(info.key)] = info.defaultValue;
  for (const auto& info : kInts) fInts[size_t(info.key)] = info.defaultValue;
  for (const auto& info : kTexts) fTexts[size_t(info.key)] = TextDefault(info.key);
  for (const auto& info : kColors) fColors[size_t(info.key)] = info.defaultValue;
  // fKeyringHeld records what the keyring is taken to hold. Because it starts at the defaults, an
  // unchanged default password causes no keyring call.
  for (size_t i = 0; i < std::size(kSecrets); ++i) fKeyringHeld[i] = TextDefault(kSecrets[i]);
}

TApplicationSettings::~TApplicationSettings() = default;

QString TApplicationSettings::KeyName(TBoolSetting key) {
  return QString::fromLatin1(kBools[size_t(key)].name);
}

QString TApplicationSettings::KeyName(TIntSetting key) {
  return QString::fromLatin1(kInts[size_t(key)].name);
}

QString TApplicationSettings::KeyName(TTextSetting key) {
  return QString::fromLatin1(kTexts[size_t(key)].name);
}

QString TApplicationSettings::KeyName(TColorSetting key) {
  return QString::fromLatin1(kColors[size_t(key)].name);
}

void TApplicationSettings::SaveValues() const {
  // The base class writes its own values into the working list before this class's values.
  TTextBlobObj::SaveValues();
  for (const auto& info : kBools) WriteBool(KeyName(info.key), fBools[size_t(info.key)]);
  for (const auto& info : kInts) WriteInteger(KeyName(info.key), fInts[size_t(info.key)]);
  // A password is written to the file only when the user allows it and no keyring is present, or
  // when KeptInFile says the file must still hold it.
  const bool passwordsInFile = PasswordsInSettingsFile() && !KeyringAvailable();
  for (const auto& info : kTexts) {
    if (info.key == TTextSetting::PhotoOrderSettings) continue;  // read only: the program never changes it
    if (IsSecret(info.key) && !passwordsInFile && !KeptInFile(info.key)) continue;
    WriteString(KeyName(info.key), fTexts[size_t(info.key)]);
  }
  for (const auto& info : kColors) WriteColor(KeyName(info.key), fColors[size_t(info.key)]);
  WriteFontStyles(kImgTextFontStyles, fImgTextFontStyles);
  // Entries are written as NAME=-1 or NAME=0 and joined with commas; LoadValues splits them on the
  // same comma.
  WriteString(kSkipPageList, fSkipPages.join(QLatin1Char(',')));
  // Nothing is written for an empty browser list. A failure here is logged and does not stop the
  // contained objects from being saved.
  try {
    if (!fBrowsers.isEmpty()) {
      QString text;
      for (const auto& [windowClass, widths] : fBrowsers)
        text += windowClass + QLatin1Char('=') + widths + QLatin1Char('|');
      WriteString(kBrowsers, text);
    }
  } catch (const std::exception& e) {
    Log(kSaveWhere, QStringLiteral("Save browsers failed"));
    Log(kSaveWhere, QStringLiteral("Exception: ") + QString::fromUtf8(e.what()));
  }
  // One failing object does not keep the others out of the file.
  for (const TTextBlobObj* contained : fContained) {
    if (!contained) continue;
    try {
      contained->SaveToStrings(WorkingList());
    } catch (const std::exception& e) {
      Log(kSaveWhere, QStringLiteral("Save stateobjects failed"));
      Log(kSaveWhere, QStringLiteral("Exception: %1: %2").arg(contained->ClassName(), QString::fromUtf8(e.what())));
    }
  }
  // Foreign lines go last, after every object's own lines, exactly as LoadValues collected them.
  WorkingList().append(fForeignLines);
}

void TApplicationSettings::LoadValues() {
  for (const auto& info : kBools) fBools[size_t(info.key)] = ReadBool(KeyName(info.key), info.defaultValue);
  for (const auto& info : kInts) fInts[size_t(info.key)] = ReadInteger(KeyName(info.key), info.defaultValue);
  // A right panel narrower than 50, such as 0 from a damaged file, is reset to 200.
  if (fInts[size_t(TIntSetting::RightPanelWidth)] < 50) fInts[size_t(TIntSetting::RightPanelWidth)] = 200;
  for (const auto& info : kTexts)
    if (!IsSecret(info.key)) fTexts[size_t(info.key)] = ReadString(KeyName(info.key), TextDefault(info.key));
  for (const auto& info : kColors) fColors[size_t(info.key)] = ReadColor(KeyName(info.key), info.defaultValue);
  fImgTextFontStyles = ReadFontStyles(kImgTextFontStyles);

  fSkipPages.clear();
  // SkipEmptyParts drops empty items, so 'A=0,,B=-1' gives two entries.
  for (const QString& entry : ReadString(kSkipPageList, QString()).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    // Entries with blanks may come quoted from the previous version.
    QString plain = entry.trimmed();
    // Only a pair of surrounding quotes is removed, so '"MY PAGE=-1"' becomes 'MY PAGE=-1'. The
    // size check keeps a lone quote character as it is.
    if (plain.size() >= 2 && plain.startsWith(QLatin1Char('"')) && plain.endsWith(QLatin1Char('"')))
      plain = plain.mid(1, plain.size() - 2);
    fSkipPages << plain;
  }

  fBrowsers.clear();
  for (const QString& entry : ReadString(kBrowsers, QString()).split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
    const QString windowClass = entry.section(QLatin1Char('='), 0, 0).trimmed();
    // Entries with nothing before '=' are dropped. The widths text stays unparsed until
    // LoadBrowserColumns.
    if (!windowClass.isEmpty()) fBrowsers.append({windowClass, entry.section(QLatin1Char('='), 1).trimmed()});
  }

  LoadSecrets();

  for (TTextBlobObj* contained : fContained) {
    if (!contained) continue;
    try {
      // Every object reads the complete text and picks its own class's keys.
      contained->ClearWorkingList();
      contained->LoadFromStrings(WorkingList());
    } catch (const std::exception& e) {
      // A failing object is logged and skipped, and the others still load.
      Log(kLoadWhere, QStringLiteral("Exception: %1: %2").arg(contained->ClassName(), QString::fromUtf8(e.what())));
    }
  }

  // The RAW settings are loaded and saved with the import options.
  fImportOptions.AttachRawSettings(&fRawSettings);

  // Lines of objects this version does not have yet go back into the file unchanged; text that does
  // not even look like "Class.name=" is dropped.
  static const QRegularExpression kForeignKey(QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_]*)\\.[^=]*="));
  // Class names are compared in lower case, so 'Foo.x=' and 'FOO.x=' count as the same class. A
  // line 'Future.size=3' with no class Future among these is kept, while a line 'just text'
  // matches nothing and is dropped.
  QSet<QString> known = {ClassName().toLower()};
  for (const TTextBlobObj* contained : fContained)
    if (contained) known.insert(contained->ClassName().toLower());
  // Cleared on each load, so loading twice does not duplicate the foreign lines.
  fForeignLines.clear();
  for (const QString& line : WorkingList()) {
    const QRegularExpressionMatch match = kForeignKey.match(line);
    if (match.hasMatch() && !known.contains(match.captured(1).toLower())) fForeignLines << line;
  }
}

QString TApplicationSettings::FilePath() const {
  // An empty path given to the constructor means the default file in the writable program folder.
  return fFilePath.isEmpty() ? SettingsFilePath() : fFilePath;
}

void TApplicationSettings::Load() {
  QString path = FilePath();
  // A read-only program folder may still hold the settings the installation came with.
  if (fFilePath.isEmpty() && !QFileInfo::exists(path) && QFileInfo::exists(ProgramFile(kFileName)))
    path = ProgramFile(kFileName);
  LoadFromFile(path);
}

void TApplicationSettings::Save() {
  // StoreSecrets runs before the file is written and updates fKeyringHeld, which KeptInFile
  // compares against.
  StoreSecrets();
  SaveToFile(FilePath());
}

bool TApplicationSettings::KeyringAvailable() const {
  const bool available = fSecrets->Available();
  if (!available && fSecrets->ClaimNoKeyringNotice())
    Log(QStringLiteral("-- TSecretStore"),
        PasswordsInSettingsFile() ? QStringLiteral("No keyring available: passwords are kept in the settings file")
                                  : QStringLiteral("No keyring available: passwords are kept for this session only"));
  return available;
}

void TApplicationSettings::LoadSecrets() {
  const bool keyring = KeyringAvailable();
  for (size_t i = 0; i < std::size(kSecrets); ++i) {
    const TTextSetting key = kSecrets[i];
    const QString name = KeyName(key);
    // In the file: written by the previous version, or by this one while there was no keyring. With a
    // keyring it moves there at the next save, and leaves the file.
    const QString inFile = ReadString(name, QString());
    // Records that the file had a non-empty value, for KeptInFile at the next save.
    fSecretInFile[i] = !inFile.isEmpty();
    // Without a keyring, fKeyringHeld keeps its earlier value. A missing keyring entry reads as
    // the default.
    if (keyring) fKeyringHeld[i] = fSecrets->Read(name).value_or(TextDefault(key));
    // The file takes precedence over the keyring: a file value 'abc' and a keyring value 'xyz'
    // give 'abc'. With neither, the default is used.
    fTexts[size_t(key)] = !inFile.isEmpty() ? inFile : keyring ? fKeyringHeld[i] : TextDefault(key);
  }
}

bool TApplicationSettings::KeptInFile(TTextSetting key) const {
  // A password the file held stays there until the keyring holds it: a machine without a keyring
  // must not lose it.
  for (size_t i = 0; i < std::size(kSecrets); ++i)
    if (kSecrets[i] == key)
      return fSecretInFile[i] && !fTexts[size_t(key)].isEmpty() && fKeyringHeld[i] != fTexts[size_t(key)];
  return false;
}

void TApplicationSettings::StoreSecrets() {
  if (!KeyringAvailable()) return;
  for (size_t i = 0; i < std::size(kSecrets); ++i) {
    const TTextSetting key = kSecrets[i];
    const QString& value = fTexts[size_t(key)];
    // An unchanged value causes no keyring call.
    if (value == fKeyringHeld[i]) continue;
    // The default needs no entry: it is what a missing entry reads.
    const bool stored =
        value == TextDefault(key) ? fSecrets->Remove(KeyName(key)) : fSecrets->Write(KeyName(key), value);
    // fKeyringHeld follows only a successful write or remove, so a failed one is retried at the
    // next save, and KeptInFile keeps the file copy meanwhile.
    if (stored) fKeyringHeld[i] = value;
  }
}

QString TApplicationSettings::NoRawThumbnailPath() const {
  return ProgramFile(Text(TTextSetting::NoRawThumbnailImg));
}

QString TApplicationSettings::NoMovieThumbnailPath() const {
  return ProgramFile(Text(TTextSetting::NoMovieThumbnailImg));
}

bool TApplicationSettings::IsPageSkipped(const QString& page) const {
  // Page names are stored in upper case and matched case-insensitively. Only a value that
  // BoolFromText reads as true counts, so a missing page, 'PAGE=0' or an unreadable value all mean
  // not skipped.
  const std::optional<QString> value = EntryValue(fSkipPages, page.toUpper());
  return value && BoolFromText(*value).value_or(false);
}

void TApplicationSettings::SetPageSkipped(const QString& page, bool skipped) {
  const QString name = page.toUpper();
  // True is written as -1, so page 'intro' becomes 'INTRO=-1'. It replaces the first entry with
  // that name, or is appended when there is none.
  const QString entry = name + (skipped ? QStringLiteral("=-1") : QStringLiteral("=0"));
  for (QString& existing : fSkipPages) {
    if (existing.section(QLatin1Char('='), 0, 0).trimmed().compare(name, Qt::CaseInsensitive) == 0) {
      existing = entry;
      return;
    }
  }
  fSkipPages << entry;
}

void TApplicationSettings::SaveBrowserColumns(const QString& windowClass, const QList<int>& widths) {
  QStringList parts;
  for (const int width : widths) parts << QString::number(width);
  const QString text = parts.join(QLatin1Char(','));
  auto it = std::find_if(fBrowsers.begin(), fBrowsers.end(),
                         [&](const auto& entry) { return entry.first.compare(windowClass, Qt::CaseInsensitive) == 0; });
  if (it != fBrowsers.end())
    it->second = text;
  else
    fBrowsers.append({windowClass, text});
  // Every change is saved at once, which writes the whole settings file.
  Save();
}

QList<int> TApplicationSettings::LoadBrowserColumns(const QString& windowClass, const QList<int>& currentWidths) {
  try {
    auto it = std::find_if(fBrowsers.cbegin(), fBrowsers.cend(), [&](const auto& entry) {
      return entry.first.compare(windowClass, Qt::CaseInsensitive) == 0;
    });
    if (it == fBrowsers.cend()) {
      // An unknown window class has its current widths recorded, which also saves the file, and
      // keeps them.
      SaveBrowserColumns(windowClass, currentWidths);
      return currentWidths;
    }
    QList<int> widths;
    for (const QString& part : it->second.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
      bool ok = false;
      widths << part.trimmed().toInt(&ok);
      // One bad part, as in '80,x', rejects the whole entry: the exception is logged below and the
      // current widths are returned.
      if (!ok) throw std::runtime_error(QStringLiteral("'%1' is not a valid integer value").arg(part).toStdString());
    }
    return widths;
  } catch (const std::exception& e) {
    Log(QStringLiteral("-- %1.loadBrowser(%2)").arg(ClassName(), windowClass),
        QStringLiteral("Exception: ") + QString::fromUtf8(e.what()));
    return currentWidths;
  }
}

QStringList TApplicationSettings::BatchPrograms(bool programsOnly) const {
  const QString folder = Text(TTextSetting::BatchFileDirectory);
  QStringList names;
  // With no folder set the result is an empty list; QDir of an empty path would otherwise list the
  // working folder.
  if (folder.isEmpty()) return names;
  for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
    const QString suffix = file.suffix().toLower();
    // Here a program is as often an executable without extension as an ".exe".
    const bool program = suffix == QLatin1String("exe") || (suffix.isEmpty() && file.isExecutable());
    // Names come in name order. When programsOnly is false, .bat files are listed too.
    if (program || (!programsOnly && suffix == QLatin1String("bat"))) names << file.fileName();
  }
  return names;
}

int TApplicationSettings::CurrentBatchFileIndex(bool programsOnly) const {
  // Only the file name is compared: C:\Batch\run.exe is looked up as run.exe in the list built
  // with the same programsOnly. The result is -1 when no current file is set or it is not in the
  // list.
  const QString current = LastPathPart(Text(TTextSetting::CurrentBatchFile));
  if (current.isEmpty()) return -1;
  return int(BatchPrograms(programsOnly).indexOf(current));
}

QString SettingsFilePath() {
  return QDir(WritableProgramFolder()).filePath(TApplicationSettings::kFileName);
}

TApplicationSettings& AppSettings() {
  // A function-local static, built on first call with the constructor's default arguments and
  // shared by every caller afterwards.
  static TApplicationSettings settings;
  return settings;
}
