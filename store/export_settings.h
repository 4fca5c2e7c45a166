#pragma once
// What an export run does, as the export wizards keep it between runs: destinations, sizes, names,
// captions, watermarks, clearing and discs. Each wizard keeps its own saved copy (the subclasses
// differ only in the class name their keys carry). And the user's named image formats.

#include "store/text_blob_obj.h"

#include <bitset>
#include <vector>

// The destinations of one run; the numbers are how the settings text stores them.
enum TExportDestination {
  edLocalDisk = 0,
  edXml = 1,
  edHtml = 2,
  edWebSite = 3,
  edDisc = 4,
  edPresentation = 5,
  edPhotoOrder = 6,
  edShowResults = 7,
};
using TExportDestinations = std::bitset<8>;

// Each member's number followed by "|": local disk and web site give "0|3|".
QString DestinationsToText(TExportDestinations destinations);
// Numbers outside 0..7 and other text between the bars are ignored.
TExportDestinations DestinationsFromText(const QString& text);

struct TExportValues {
  QString Directory;  // empty: the album category's folder, else a dated folder
  int Size = 800;     // the longer side in pixels
  int Quality = 99;
  int ExportSelection = 0;
  TExportDestinations ExportDestinations;
  bool UseCatDirectories = true;  // each album in its own folder below the export folder
  QString XmlFileName;            // empty: "album.xml"
  bool UseImageText = false;
  bool ExportHtml = false;
  bool XmlPerAlbum = false;
  bool XmlUseAlbumName = false;
  bool FullSize = false;
  bool ForceImages = false;  // overwrite pictures that exist
  bool ForceHtml = false;
  QString ImageText;  // may hold {PHOTOGRAPHER}, {DATE}, {TIME}, {SEQNO}, {FILENAME}
  bool IncludeThumbnails = false;
  bool IncludeImages = false;
  bool IncludeAlbumData = false;
  int CategoryId = -1;
  int AlbumId = -1;
  bool ClearExportBefore = false;
  bool ClearExportAfter = false;
  QString DvdMediaName;  // blank: "export_" and the date
  bool ExecuteBatch = false;
  QString BatchFile;
  bool BatchInclThumbs = false;
  bool IncludeRAW = false;
  bool RenameFile = false;
  QString ExportFilePrefix;
  int ExportFileNrDigits = 3;
  QString FormatName;
  bool UseWatermarkImage = false;
  bool UseWatermarkText = false;
  bool IncludePsd = false;
  int ExportCase = 0;  // 0 as it is, 1 upper case, 2 lower case

  // Not kept: the disc writer chosen for this run (-1 none).
  int WriterIndex = -1;

  bool Has(TExportDestination destination) const { return ExportDestinations.test(destination); }
  bool operator==(const TExportValues&) const = default;
};

class TExportSettings : public TTextBlobObj {
 public:
  TExportSettings() : TExportSettings(QStringLiteral("TExportSettings")) {}

  void SaveValues() const override;
  void LoadValues() override;

  const TExportValues& Values() const { return fValues; }
  TExportValues& Values() { return fValues; }
  void SetValues(const TExportValues& values) { fValues = values; }

 protected:
  explicit TExportSettings(const QString& className) : TTextBlobObj(className) {}

 private:
  TExportValues fValues;
};

// The web album, disc and XML wizards' own copies.
class TWebExportSettings : public TExportSettings {
 public:
  TWebExportSettings() : TExportSettings(QStringLiteral("TWebExportSettings")) {}
};
class TDiskExportSettings : public TExportSettings {
 public:
  TDiskExportSettings() : TExportSettings(QStringLiteral("TDiskExportSettings")) {}
};
class TXmlExportSettings : public TExportSettings {
 public:
  TXmlExportSettings() : TExportSettings(QStringLiteral("TXmlExportSettings")) {}
};

// A named image format: the size of the longer side, the JPEG quality, or the full size.
struct TFormatObject {
  QString Name = QStringLiteral("[Format]");
  int Size = 800;
  int Quality = 70;
  bool FullSize = false;

  // "name|size|quality|-1" (full size) or "...|0".
  QString ToText() const;
  // Parts that are missing or unreadable take the defaults.
  static TFormatObject FromText(const QString& text);
  bool operator==(const TFormatObject&) const = default;
};

// The user's formats; a name is unique whatever its letter case.
class TFormatList : public TTextBlobObj {
 public:
  TFormatList();

  void SaveValues() const override;
  void LoadValues() override;

  // False (and nothing added) when a format of that name, in any letter case, is there.
  bool Add(const TFormatObject& format);
  bool Remove(const QString& name);
  // nullptr when absent; letter case ignored.
  const TFormatObject* Find(const QString& name) const;
  int Count() const { return static_cast<int>(fFormats.size()); }
  void Clear() { fFormats.clear(); }
  // By name, as the list shows them.
  std::vector<TFormatObject> Sorted() const;

 private:
  std::vector<TFormatObject> fFormats;  // in the order added
};
