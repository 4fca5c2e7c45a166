/*
 * Turns export settings and the user's image format list into keyed values and back through the
 * Write and Read calls that TTextBlobObj provides, and keeps format names unique regardless of
 * letter case. Saving writes each stored field under a fixed key after the base class's own
 * values. Loading reads each key back with the matching TExportValues default as its fallback, so
 * a text missing a key yields the default. Destination sets and formats become single strings of
 * bar-separated parts on the way out and are parsed leniently on the way in.
 */
#include "store/export_settings.h"

#include <algorithm>

QString DestinationsToText(TExportDestinations destinations) {
  QString text;
  // Bits are visited from 0 upward, so the text lists members in ascending order whatever order
  // they were set in.
  for (size_t i = 0; i < destinations.size(); ++i)
    if (destinations.test(i)) text += QString::number(i) + QLatin1Char('|');
  return text;
}

TExportDestinations DestinationsFromText(const QString& text) {
  TExportDestinations destinations;
  // The split drops empty parts, so a trailing bar or "||" adds nothing. "2| 5 |x|9" sets 2 and 5
  // after trimming, skips x as unreadable and skips 9 as outside the eight bits.
  for (const QString& part : text.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
    bool ok = false;
    const int member = part.trimmed().toInt(&ok);
    if (ok && member >= 0 && member < int(destinations.size())) destinations.set(size_t(member));
  }
  return destinations;
}

void TExportSettings::SaveValues() const {
  // The base values go first. The keys below are the stored form, so renaming one makes texts
  // saved before the rename read that field's default.
  TTextBlobObj::SaveValues();
  const TExportValues& v = fValues;
  WriteString(QStringLiteral("Directory"), v.Directory);
  WriteInteger(QStringLiteral("Size"), v.Size);
  WriteInteger(QStringLiteral("Quality"), v.Quality);
  WriteInteger(QStringLiteral("ExportSelection"), v.ExportSelection);
  // Stored as text such as "0|3|" rather than as an integer; WriterIndex is never written.
  WriteString(QStringLiteral("ExportDestinations"), DestinationsToText(v.ExportDestinations));
  WriteBool(QStringLiteral("UseCatDirectories"), v.UseCatDirectories);
  WriteString(QStringLiteral("XmlFileName"), v.XmlFileName);
  WriteBool(QStringLiteral("UseImageText"), v.UseImageText);
  WriteBool(QStringLiteral("ExportHtml"), v.ExportHtml);
  WriteBool(QStringLiteral("XmlPerAlbum"), v.XmlPerAlbum);
  WriteBool(QStringLiteral("XmlUseAlbumName"), v.XmlUseAlbumName);
  WriteBool(QStringLiteral("FullSize"), v.FullSize);
  WriteBool(QStringLiteral("ForceImages"), v.ForceImages);
  WriteBool(QStringLiteral("ForceHtml"), v.ForceHtml);
  WriteString(QStringLiteral("ImageText"), v.ImageText);
  WriteBool(QStringLiteral("IncludeThumbnails"), v.IncludeThumbnails);
  WriteBool(QStringLiteral("IncludeImages"), v.IncludeImages);
  WriteBool(QStringLiteral("IncludeAlbumData"), v.IncludeAlbumData);
  WriteInteger(QStringLiteral("CategoryId"), v.CategoryId);
  WriteInteger(QStringLiteral("AlbumId"), v.AlbumId);
  WriteBool(QStringLiteral("ClearExportBefore"), v.ClearExportBefore);
  WriteBool(QStringLiteral("ClearExportAfter"), v.ClearExportAfter);
  WriteString(QStringLiteral("DvdMediaName"), v.DvdMediaName);
  WriteBool(QStringLiteral("ExecuteBatch"), v.ExecuteBatch);
  WriteString(QStringLiteral("BatchFile"), v.BatchFile);
  WriteBool(QStringLiteral("BatchInclThumbs"), v.BatchInclThumbs);
  WriteBool(QStringLiteral("IncludeRAW"), v.IncludeRAW);
  WriteBool(QStringLiteral("RenameFile"), v.RenameFile);
  WriteString(QStringLiteral("ExportFilePrefix"), v.ExportFilePrefix);
  WriteInteger(QStringLiteral("ExportFileNrDigits"), v.ExportFileNrDigits);
  WriteString(QStringLiteral("FormatName"), v.FormatName);
  WriteBool(QStringLiteral("UseWatermarkImage"), v.UseWatermarkImage);
  WriteBool(QStringLiteral("UseWatermarkText"), v.UseWatermarkText);
  WriteBool(QStringLiteral("IncludePsd"), v.IncludePsd);
  WriteInteger(QStringLiteral("ExportCase"), v.ExportCase);
}

void TExportSettings::LoadValues() {
  // A default-built TExportValues supplies each fallback, so a key absent from the text takes the
  // same value a new settings object would have.
  const TExportValues d;
  TExportValues& v = fValues;
  const int writer = v.WriterIndex;  // not kept in the text: a reload leaves the choice alone
  v.Directory = ReadString(QStringLiteral("Directory"), d.Directory);
  v.Size = ReadInteger(QStringLiteral("Size"), d.Size);
  v.Quality = ReadInteger(QStringLiteral("Quality"), d.Quality);
  v.ExportSelection = ReadInteger(QStringLiteral("ExportSelection"), d.ExportSelection);
  // An absent key gives empty text and so no destinations at all, which matches the default empty
  // set.
  v.ExportDestinations = DestinationsFromText(ReadString(QStringLiteral("ExportDestinations"), QString()));
  v.UseCatDirectories = ReadBool(QStringLiteral("UseCatDirectories"), d.UseCatDirectories);
  v.XmlFileName = ReadString(QStringLiteral("XmlFileName"), d.XmlFileName);
  v.UseImageText = ReadBool(QStringLiteral("UseImageText"), d.UseImageText);
  v.ExportHtml = ReadBool(QStringLiteral("ExportHtml"), d.ExportHtml);
  v.XmlPerAlbum = ReadBool(QStringLiteral("XmlPerAlbum"), d.XmlPerAlbum);
  v.XmlUseAlbumName = ReadBool(QStringLiteral("XmlUseAlbumName"), d.XmlUseAlbumName);
  v.FullSize = ReadBool(QStringLiteral("FullSize"), d.FullSize);
  v.ForceImages = ReadBool(QStringLiteral("ForceImages"), d.ForceImages);
  v.ForceHtml = ReadBool(QStringLiteral("ForceHtml"), d.ForceHtml);
  v.ImageText = ReadString(QStringLiteral("ImageText"), d.ImageText);
  v.IncludeThumbnails = ReadBool(QStringLiteral("IncludeThumbnails"), d.IncludeThumbnails);
  v.IncludeImages = ReadBool(QStringLiteral("IncludeImages"), d.IncludeImages);
  v.IncludeAlbumData = ReadBool(QStringLiteral("IncludeAlbumData"), d.IncludeAlbumData);
  v.CategoryId = ReadInteger(QStringLiteral("CategoryId"), d.CategoryId);
  v.AlbumId = ReadInteger(QStringLiteral("AlbumId"), d.AlbumId);
  v.ClearExportBefore = ReadBool(QStringLiteral("ClearExportBefore"), d.ClearExportBefore);
  v.ClearExportAfter = ReadBool(QStringLiteral("ClearExportAfter"), d.ClearExportAfter);
  v.DvdMediaName = ReadString(QStringLiteral("DvdMediaName"), d.DvdMediaName);
  v.ExecuteBatch = ReadBool(QStringLiteral("ExecuteBatch"), d.ExecuteBatch);
  v.BatchFile = ReadString(QStringLiteral("BatchFile"), d.BatchFile);
  v.BatchInclThumbs = ReadBool(QStringLiteral("BatchInclThumbs"), d.BatchInclThumbs);
  v.IncludeRAW = ReadBool(QStringLiteral("IncludeRAW"), d.IncludeRAW);
  v.RenameFile = ReadBool(QStringLiteral("RenameFile"), d.RenameFile);
  v.ExportFilePrefix = ReadString(QStringLiteral("ExportFilePrefix"), d.ExportFilePrefix);
  v.ExportFileNrDigits = ReadInteger(QStringLiteral("ExportFileNrDigits"), d.ExportFileNrDigits);
  v.FormatName = ReadString(QStringLiteral("FormatName"), d.FormatName);
  v.UseWatermarkImage = ReadBool(QStringLiteral("UseWatermarkImage"), d.UseWatermarkImage);
  v.UseWatermarkText = ReadBool(QStringLiteral("UseWatermarkText"), d.UseWatermarkText);
  v.IncludePsd = ReadBool(QStringLiteral("IncludePsd"), d.IncludePsd);
  v.ExportCase = ReadInteger(QStringLiteral("ExportCase"), d.ExportCase);
  v.WriterIndex = writer;
}

QString TFormatObject::ToText() const {
  return QStringList{Name, QString::number(Size), QString::number(Quality),
                     FullSize ? QStringLiteral("-1") : QStringLiteral("0")}
      .join(QLatin1Char('|'));
}

TFormatObject TFormatObject::FromText(const QString& text) {
  TFormatObject format;
  const QStringList parts = text.split(QLatin1Char('|'));
  auto number = [&](int index, int fallback) {
    bool ok = false;
    // An index past the last part leaves ok false, so the fallback is used. "Web|640|x" gives Size
    // 640, and because "x" is unreadable Quality keeps 70.
    const int value = index < parts.size() ? parts[index].trimmed().toInt(&ok) : 0;
    return ok ? value : fallback;
  };
  // An empty or missing first part keeps the "[Format]" name.
  if (!parts.value(0).isEmpty()) format.Name = parts[0];
  format.Size = number(1, format.Size);
  format.Quality = number(2, format.Quality);
  // A missing or unreadable fourth part leaves FullSize at false.
  if (parts.size() > 3) format.FullSize = TTextBlobObj::BoolFromText(parts[3].trimmed()).value_or(format.FullSize);
  return format;
}

// The name passed to the base class is the class name the stored keys carry.
TFormatList::TFormatList() : TTextBlobObj(QStringLiteral("TFormatList")) {}

void TFormatList::SaveValues() const {
  TTextBlobObj::SaveValues();
  // The count goes under "aantal" and each format under "format0", "format1" and so on, in list
  // order; LoadValues reads the same keys back.
  WriteInteger(QStringLiteral("aantal"), Count());
  for (int i = 0; i < Count(); ++i)
    WriteString(QStringLiteral("format") + QString::number(i), fFormats[size_t(i)].ToText());
}

void TFormatList::LoadValues() {
  // Clearing first means a load replaces the list rather than merging into it.
  fFormats.clear();
  const int count = ReadCount(QStringLiteral("aantal"));
  for (int i = 0; i < count; ++i) {
    const QString text = ReadString(QStringLiteral("format") + QString::number(i), QString());
    // Blank entries are skipped, and Add drops any entry whose name repeats an earlier one in
    // another letter case, so the loaded count can be below the stored count.
    if (!text.isEmpty()) Add(TFormatObject::FromText(text));
  }
}

bool TFormatList::Add(const TFormatObject& format) {
  // Find compares upper-cased names, so "web" is refused when "Web" is present.
  if (Find(format.Name)) return false;
  fFormats.push_back(format);
  return true;
}

bool TFormatList::Remove(const QString& name) {
  // Only the first match is erased; since Add keeps names unique there is at most one.
  const auto it = std::find_if(fFormats.begin(), fFormats.end(),
                               [&](const TFormatObject& f) { return f.Name.toUpper() == name.toUpper(); });
  if (it == fFormats.end()) return false;
  fFormats.erase(it);
  return true;
}

const TFormatObject* TFormatList::Find(const QString& name) const {
  // The pointer points into the vector, so a later Add, Remove, Clear or load can leave it
  // dangling.
  for (const TFormatObject& format : fFormats)
    if (format.Name.toUpper() == name.toUpper()) return &format;
  return nullptr;
}

std::vector<TFormatObject> TFormatList::Sorted() const {
  // Sorting works on a copy, so the stored order stays the order added. The stable sort keeps that
  // order for names that are equal apart from case.
  std::vector<TFormatObject> sorted = fFormats;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const TFormatObject& a, const TFormatObject& b) { return a.Name.toUpper() < b.Name.toUpper(); });
  return sorted;
}
