/*
 * Builds the registry of graphics formats, either from an XML file or from the compiled-in table,
 * and answers by file extension what kind of file a path is. FromXml walks the root element's
 * GraphicsFormat children through ReadFormat and hands each result to Add, which normalises the
 * extensions and fills the lookup indexes. Any XML or content error becomes an
 * EGraphicsFormatError, which LoadOrBuiltIn turns into a logged fall-back to BuiltIn. Instance
 * builds the shared collection once, on first use and under a mutex, and LoadInstance replaces it.
 */
#include "imaging/graphics_format_collection.h"

#include "common/log.h"
#include "common/program_folder.h"

#include <QByteArrayList>
#include <QFile>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>
#include <QXmlStreamReader>

#include <memory>

namespace {

// Compared with letter case: a root of another name fails the whole load, while a child of another
// name is skipped.
const QLatin1StringView kRootElement("GraphicsFormatCollection");
const QLatin1StringView kFormatElement("GraphicsFormat");

// One row of the compiled-in table; it has no ExifTool, so BuiltIn leaves that empty for every
// format.
struct TBuiltIn {
  const char* Name;
  const char* Ext;
  const char* ThumbnailExt;
  TExifType ExifType;
  bool IsRaw;
  bool IsMovie;
};

// Keep in step with resources/graphicformats.xml (a test compares them).
const TBuiltIn kBuiltIn[] = {
    {"JPEG image", ".jpg", "", extEmbeddedJpeg, false, false},
    {"JPEG image", ".jpeg", "", extEmbeddedJpeg, false, false},
    {"JPEG image", ".jpe", "", extEmbeddedJpeg, false, false},
    {"TIFF image", ".tif", "", extEmbeddedTiff, false, false},
    {"TIFF image", ".tiff", "", extEmbeddedTiff, false, false},
    {"PNG image", ".png", "", extNone, false, false},
    {"Bitmap image", ".bmp", "", extNone, false, false},
    {"GIF image", ".gif", "", extNone, false, false},
    {"Photoshop image", ".psd", "", extNone, false, false},
    {"WebP image", ".webp", "", extNone, false, false},
    {"Canon RAW (CR2)", ".cr2", "", extEmbeddedTiff, true, false},
    {"Canon RAW (CR3)", ".cr3", "", extEmbeddedTiff, true, false},
    {"Canon RAW (CRW)", ".crw", ".thm", extExternalJpeg, true, false},
    {"Nikon RAW (NEF)", ".nef", "", extEmbeddedTiff, true, false},
    {"Nikon RAW (NRW)", ".nrw", "", extEmbeddedTiff, true, false},
    {"Sony RAW (ARW)", ".arw", "", extEmbeddedTiff, true, false},
    {"Sony RAW (SRF)", ".srf", "", extEmbeddedTiff, true, false},
    {"Sony RAW (SR2)", ".sr2", "", extEmbeddedTiff, true, false},
    {"Olympus RAW (ORF)", ".orf", "", extEmbeddedTiff, true, false},
    {"Panasonic RAW (RW2)", ".rw2", "", extEmbeddedTiff, true, false},
    {"Panasonic RAW (RAW)", ".raw", "", extEmbeddedTiff, true, false},
    {"Fujifilm RAW (RAF)", ".raf", "", extEmbeddedJpeg, true, false},
    {"Pentax RAW (PEF)", ".pef", "", extEmbeddedTiff, true, false},
    {"Samsung RAW (SRW)", ".srw", "", extEmbeddedTiff, true, false},
    {"Leica RAW (RWL)", ".rwl", "", extEmbeddedTiff, true, false},
    {"Digital Negative (DNG)", ".dng", "", extEmbeddedTiff, true, false},
    {"Sigma RAW (X3F)", ".x3f", "", extEmbeddedJpeg, true, false},
    {"Minolta RAW (MRW)", ".mrw", "", extEmbeddedTiff, true, false},
    {"Kodak RAW (DCR)", ".dcr", "", extEmbeddedTiff, true, false},
    {"Kodak RAW (KDC)", ".kdc", "", extEmbeddedTiff, true, false},
    {"AVI movie", ".avi", ".thm", extNone, false, true},
    {"QuickTime movie", ".mov", ".thm", extNone, false, true},
    {"MPEG-4 movie", ".mp4", ".thm", extNone, false, true},
    {"AVCHD movie", ".mts", "", extNone, false, true},
    {"AVCHD movie", ".m2ts", "", extNone, false, true},
    {"MPEG movie", ".mpg", "", extNone, false, true},
    {"MPEG movie", ".mpeg", "", extNone, false, true},
    {"3GP movie", ".3gp", "", extNone, false, true},
    {"Windows Media movie", ".wmv", "", extNone, false, true},
    {"Matroska movie", ".mkv", "", extNone, false, true},
};

// ".cr2" for ".CR2", "cr2" and " .cr2 "; "" for "" and ".".
QString NormalizedExt(const QString& ext) {
  QString result = ext.trimmed().toLower();
  if (result.isEmpty() || result == QLatin1String(".")) return {};
  if (!result.startsWith(QLatin1Char('.'))) result.prepend(QLatin1Char('.'));
  return result;
}

[[noreturn]] void Fail(const QXmlStreamReader& reader, const QString& source, const QString& what) {
  throw EGraphicsFormatError(QStringLiteral("%1, line %2: %3").arg(source).arg(reader.lineNumber()).arg(what));
}

// Accepts true, 1, -1 and yes, or false, 0, no and an empty element, in any letter case; anything
// else, such as "2", throws instead of falling back to a default.
bool ReadFlag(const QXmlStreamReader& reader, const QString& source, const QString& element, const QString& text) {
  static const QStringList yes = {"true", "1", "-1", "yes"};
  static const QStringList no = {"", "false", "0", "no"};
  if (yes.contains(text, Qt::CaseInsensitive)) return true;
  if (no.contains(text, Qt::CaseInsensitive)) return false;
  Fail(reader, source, QStringLiteral("<%1> is \"%2\", not true or false").arg(element, text));
}

// Reads the children of one <GraphicsFormat> and leaves the reader on its end tag. Unknown
// children are skipped, a repeated child overwrites the earlier one, and an unknown exifType text
// quietly becomes extNone.
TGraphicsFormat ReadFormat(QXmlStreamReader& reader, const QString& source) {
  TGraphicsFormat format;
  QString exifType;
  while (reader.readNextStartElement()) {
    const QString element = reader.name().toString();
    static const QStringList known = {"name", "primaryExt", "thumbnailExt", "exifType", "isRaw", "exiftool", "isMovie"};
    if (!known.contains(element)) {
      reader.skipCurrentElement();
      continue;
    }
    // ErrorOnUnexpectedElement turns markup nested inside a value into an XML error instead of
    // text; the next line hands that error back.
    const QString text = reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement).trimmed();
    if (reader.hasError()) return format;  // reported by the caller
    if (element == QLatin1String("name"))
      format.Name = text;
    else if (element == QLatin1String("primaryExt"))
      format.Ext = text;
    else if (element == QLatin1String("thumbnailExt"))
      format.ThumbnailExt = text;
    else if (element == QLatin1String("exifType"))
      format.ExifType = ExifTypeFromText(text);
    else if (element == QLatin1String("isRaw"))
      format.IsRaw = ReadFlag(reader, source, element, text);
    else if (element == QLatin1String("exiftool"))
      format.ExifTool = text;
    else
      format.IsMovie = ReadFlag(reader, source, element, text);
  }
  // Checked only when the XML is sound, so a syntax error is reported by FromXml with the reader's
  // message; an extension of "." or blanks counts as missing.
  if (!reader.hasError() && NormalizedExt(format.Ext).isEmpty())
    Fail(reader, source, QStringLiteral("the format \"%1\" has no <primaryExt>").arg(format.Name));
  return format;
}

// Guards the creation and replacement of gInstance; the collection handed out is only read,
// through a const reference.
QMutex gInstanceMutex;
std::unique_ptr<TGraphicsFormatCollection> gInstance;

// The formats of path, or the built-in ones (logged) when the file cannot be used.
TGraphicsFormatCollection LoadOrBuiltIn(const QString& path, bool& fromFile) {
  const QString where = QStringLiteral("TGraphicsFormatCollection.Load");
  try {
    // Any EGraphicsFormatError, whether from opening, parsing or Add's external-thumbnail check,
    // lands in the catch below; other exceptions pass through.
    TGraphicsFormatCollection formats = TGraphicsFormatCollection::FromFile(path);
    Log(where, QStringLiteral("ready - %1 formats read from %2").arg(formats.Count()).arg(path));
    fromFile = true;
    return formats;
  } catch (const EGraphicsFormatError& e) {
    Log(where, QStringLiteral("Exception: %1 - using the %2 built-in formats instead")
                   .arg(QString::fromStdString(e.what()))
                   .arg(std::size(kBuiltIn)));
    fromFile = false;
    return TGraphicsFormatCollection::BuiltIn();
  }
}

}  // namespace

// The whole file is read before parsing, so the path serves only to open it and to name it in
// messages.
TGraphicsFormatCollection TGraphicsFormatCollection::FromFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw EGraphicsFormatError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
  return FromXml(file.readAll(), path);
}

TGraphicsFormatCollection TGraphicsFormatCollection::FromXml(const QByteArray& xml, const QString& source) {
  TGraphicsFormatCollection result;
  QXmlStreamReader reader(xml);
  if (reader.readNextStartElement()) {
    if (reader.name() != kRootElement)
      Fail(reader, source, QStringLiteral("the root element is <%1>, not <%2>").arg(reader.name(), kRootElement));
    // Each loop stops at the root's end tag; ReadFormat consumes a format's children, so the next
    // call lands on the following sibling.
    while (reader.readNextStartElement()) {
      if (reader.name() != kFormatElement) {
        reader.skipCurrentElement();
        continue;
      }
      TGraphicsFormat format = ReadFormat(reader, source);
      // A format cut short by an XML error is dropped, and the error is thrown below.
      if (reader.hasError()) break;
      result.Add(std::move(format));
    }
    while (!reader.atEnd()) reader.readNext();  // what follows the root must be well-formed too
  }
  if (reader.hasError()) Fail(reader, source, reader.errorString());
  return result;
}

// The table goes through Add, so its extensions get the same normalisation and checks as those
// read from a file.
TGraphicsFormatCollection TGraphicsFormatCollection::BuiltIn() {
  TGraphicsFormatCollection result;
  for (const TBuiltIn& f : kBuiltIn)
    result.Add({QString::fromUtf8(f.Name), QString::fromUtf8(f.Ext), QString::fromUtf8(f.ThumbnailExt), f.ExifType,
                f.IsRaw, QString(), f.IsMovie});
  return result;
}

// Normalising before indexing makes ".CR2", "cr2" and " .cr2 " in the XML all key as ".cr2".
void TGraphicsFormatCollection::Add(TGraphicsFormat format) {
  format.Ext = NormalizedExt(format.Ext);
  format.ThumbnailExt = NormalizedExt(format.ThumbnailExt);
  format.ExifTool = format.ExifTool.toLower();
  // The metadata of such a format has to be read from its thumbnail file, so that file must be named.
  if (IsExternalExifType(format.ExifType) && format.ThumbnailExt.isEmpty())
    throw EGraphicsFormatError(QStringLiteral("Missing extension for external thumbail. Primary: %1").arg(format.Ext));
  const int index = Count();
  // With a duplicate extension the first format keeps the lookup: a second ".jpg" is stored and
  // counted, but FindExt still returns the first. An empty extension is stored but never found.
  // index is the position the format is about to take in fItems.
  if (!format.Ext.isEmpty() && !fByExt.contains(format.Ext)) fByExt.insert(format.Ext, index);
  if (format.IsRaw) fRaw << index;
  // One set across all formats, so ".thm" from CRW and from the movies is a single entry.
  if (!format.ThumbnailExt.isEmpty()) fThumbnailExts.insert(format.ThumbnailExt);
  fItems.push_back(std::move(format));
}

QList<const TGraphicsFormat*> TGraphicsFormatCollection::RawFormats() const {
  QList<const TGraphicsFormat*> result;
  for (int index : fRaw) result << &At(index);
  return result;
}

// The argument is normalised like the keys, so "CR2", ".cr2" and " .Cr2 " find the same format; ""
// or "." finds nothing.
const TGraphicsFormat* TGraphicsFormatCollection::FindExt(const QString& ext) const {
  const auto it = fByExt.constFind(NormalizedExt(ext));
  return it == fByExt.cend() ? nullptr : &At(*it);
}

bool TGraphicsFormatCollection::IsRaw(const QString& file) const {
  const TGraphicsFormat* format = Find(file);
  return format && format->IsRaw;
}

bool TGraphicsFormatCollection::IsMovie(const QString& file) const {
  const TGraphicsFormat* format = Find(file);
  return format && format->IsMovie;
}

bool TGraphicsFormatCollection::IsStillImage(const QString& file) const {
  const TGraphicsFormat* format = Find(file);
  return format && !format->IsRaw;
}

// Matched against the thumbnailExt of every format, whether or not that extension is also
// registered as a format itself.
bool TGraphicsFormatCollection::IsThumbnail(const QString& file) const {
  const QString ext = ExtOf(file);
  return !ext.isEmpty() && fThumbnailExts.contains(ext);
}

// Decided by the extension alone, without consulting the registry, so it works as a static.
bool TGraphicsFormatCollection::IsPSD(const QString& file) {
  return ExtOf(file) == QLatin1String(".psd");
}

// The order settles overlaps: a RAW extension wins over everything, then a registered thumbnail
// extension, so ".thm" is Thumbnail even if a non-RAW format also uses it; only after that is an
// unregistered extension Unknown.
TGraphicsFormatCollection::TFileClass TGraphicsFormatCollection::Classify(const QString& file) const {
  const TGraphicsFormat* format = Find(file);
  if (format && format->IsRaw) return TFileClass::Raw;
  if (IsThumbnail(file)) return TFileClass::Thumbnail;
  if (!format) return TFileClass::Unknown;
  return format->IsMovie ? TFileClass::Movie : TFileClass::Image;
}

// A registered extension decides alone, so a RAW or movie file counts as unreadable even if a Qt
// plugin could decode it; an unregistered one is readable when Qt's plugin list holds it without
// the dot, e.g. "x.ico" is looked up as "ico".
bool TGraphicsFormatCollection::IsReadable(const QString& file) const {
  const QString ext = ExtOf(file);
  if (ext.isEmpty()) return false;
  if (const TGraphicsFormat* format = FindExt(ext)) return !format->IsRaw && !format->IsMovie;
  // The plugins do not change while the program runs.
  static const QByteArrayList qtFormats = QImageReader::supportedImageFormats();
  return qtFormats.contains(ext.mid(1).toLatin1());
}

// The dot must lie in the last path component, whichever separator is used: "C:\a.b\file" and
// "photo." give "", "/x/IMG.CR2" gives ".cr2", and a name that is only ".cr2" gives ".cr2".
QString TGraphicsFormatCollection::ExtOf(const QString& file) {
  const qsizetype nameStart = std::max(file.lastIndexOf(QLatin1Char('/')), file.lastIndexOf(QLatin1Char('\\'))) + 1;
  const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
  if (dot < nameStart || dot == file.size() - 1) return {};
  return file.mid(dot).toLower();
}

// Builds the shared collection on the first call, falling back to the built-ins when the FileName
// file beside the program cannot be used; later calls return the same object. A returned reference
// stays valid only until LoadInstance replaces it.
const TGraphicsFormatCollection& TGraphicsFormatCollection::Instance() {
  QMutexLocker lock(&gInstanceMutex);
  if (!gInstance) {
    bool fromFile = false;
    gInstance = std::make_unique<TGraphicsFormatCollection>(LoadOrBuiltIn(ProgramFile(FileName), fromFile));
  }
  return *gInstance;
}

// Loads outside the lock so that parsing does not hold up Instance, then swaps under it and
// destroys the previous collection. The result tells whether the file, rather than the built-ins,
// was used.
bool TGraphicsFormatCollection::LoadInstance(const QString& path) {
  bool fromFile = false;
  auto formats = std::make_unique<TGraphicsFormatCollection>(LoadOrBuiltIn(path, fromFile));
  QMutexLocker lock(&gInstanceMutex);
  gInstance = std::move(formats);
  return fromFile;
}
