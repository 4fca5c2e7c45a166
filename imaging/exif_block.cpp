/*
 * Wraps exiv2 so that one image file's metadata can be read, changed and written back to it or
 * into another file. Open keeps the parsed exiv2 image in Impl, and every other method works on
 * that image, so Open must come first. Getters answer empty and setters false while nothing is
 * open. Each exiv2 call runs inside Guarded, which turns exceptions into a logged false. The first
 * construction sets up exiv2's XMP locking and routes its log to the program's log.
 */
#include "imaging/exif_block.h"

#include "common/log.h"

#include <QFile>

#include <exiv2/exiv2.hpp>

#include <exception>
#include <mutex>
#include <string>

namespace {

// The one lock that exiv2's XMP toolkit takes through LockXmp; being static, it outlives every
// parse.
std::mutex xmpMutex;

// Callback given to XmpParser::initialize: data is &xmpMutex, and the flag chooses between locking
// and unlocking.
void LockXmp(void* data, bool lock) {
  auto* mutex = static_cast<std::mutex*>(data);
  if (lock)
    mutex->lock();
  else
    mutex->unlock();
}

// exiv2 writes its warnings (odd makernotes, mostly) to stderr; ours go to the program's log.
void LogExiv2(int level, const char* message) {
  // trimmed drops surrounding whitespace, so a message that ends in a line break still makes one
  // log line.
  const QString text = QString::fromUtf8(message).trimmed();
  // Levels at error or above are labelled as errors; the warn level set in InitExiv2 lets warnings
  // through as well.
  Log(QStringLiteral("TExifBlock"),
      QStringLiteral("%1: %2").arg(level >= Exiv2::LogMsg::error ? "Exiv2 error" : "Exiv2 warning", text));
}

// The XMP toolkit must be initialised once, with a lock, before threads parse XMP.
void InitExiv2() {
  static std::once_flag once;
  // call_once runs the setup exactly once, even when blocks are constructed on several threads at
  // the same time.
  std::call_once(once, [] {
    Exiv2::XmpParser::initialize(LockXmp, &xmpMutex);
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::warn);
    Exiv2::LogMsg::setHandler(LogExiv2);
  });
}

// exiv2 takes paths as std::string, so the path goes over in the file-system encoding from
// QFile::encodeName.
std::string NativePath(const QString& file) {
  return QFile::encodeName(file).toStdString();
}

QString FromStd(const std::string& text) {
  return QString::fromStdString(text);
}

void LogError(const char* method, const QString& message) {
  Log(QStringLiteral("TExifBlock.%1").arg(QLatin1String(method)), QStringLiteral("Error: ") + message);
}

enum class Family { Exif, Iptc, Xmp, Unknown };

// The prefix comparison is case-sensitive, so "exif.Image.Make" is Unknown.
Family FamilyOf(const QString& key) {
  if (key.startsWith(QLatin1String("Exif."))) return Family::Exif;
  if (key.startsWith(QLatin1String("Iptc."))) return Family::Iptc;
  if (key.startsWith(QLatin1String("Xmp."))) return Family::Xmp;
  return Family::Unknown;
}

Exiv2::Image::AutoPtr OpenImage(const QString& file) {
  // A missing file raises exiv2's own error type here, so Guarded logs it like any other open
  // failure.
  if (!QFile::exists(file)) throw Exiv2::Error(Exiv2::kerDataSourceOpenFailed, NativePath(file), "no such file");
  // open throws for a type exiv2 does not know; readMetadata then fills the EXIF, IPTC, XMP,
  // comment and profile.
  Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(NativePath(file), false);
  image->readMetadata();
  return image;
}

// checkMode gives the access mode the file's format has for this kind of metadata; the amWrite bit
// means the format can store it.
bool CanWrite(const Exiv2::Image& image, Exiv2::MetadataId id) {
  return (image.checkMode(id) & Exiv2::amWrite) != 0;
}

// Runs body; exiv2's and the library's exceptions become a logged false.
template <typename Body>
bool Guarded(const char* method, Body body) {
  // The body's result passes through unchanged; only a caught exception turns it into false. Any
  // other exception type propagates to the caller.
  try {
    return body();
  } catch (const Exiv2::AnyError& e) {
    LogError(method, QString::fromUtf8(e.what()));
  } catch (const std::exception& e) {
    LogError(method, QString::fromUtf8(e.what()));
  }
  return false;
}

}  // namespace

// file is kept even when Open fails; image stays null until an Open succeeds.
struct TExifBlock::Impl {
  QString file;
  Exiv2::Image::AutoPtr image;
};

TExifBlock::TExifBlock() : d_(std::make_unique<Impl>()) {
  InitExiv2();
}

TExifBlock::~TExifBlock() = default;
TExifBlock::TExifBlock(TExifBlock&&) noexcept = default;
TExifBlock& TExifBlock::operator=(TExifBlock&&) noexcept = default;

bool TExifBlock::Open(const QString& file) {
  d_->file = file;
  // The reset comes before opening, so a failed Open leaves the block closed instead of keeping
  // the previous file's metadata.
  d_->image.reset();
  return Guarded("Open", [&] {
    d_->image = OpenImage(file);
    return true;
  });
}

bool TExifBlock::IsOpen() const {
  // A moved-from block has a null d_, so it counts as closed and File() is empty.
  return d_ && d_->image.get() != nullptr;
}

QString TExifBlock::File() const {
  return d_ ? d_->file : QString();
}

bool TExifBlock::IsEmpty() const {
  if (!IsOpen()) return true;
  Exiv2::Image& image = *d_->image;
  return image.exifData().empty() && image.iptcData().empty() && image.xmpData().empty() && image.comment().empty() &&
         !image.iccProfileDefined();
}

QMap<QString, QString> TExifBlock::ExifTags(Text text) const {
  QMap<QString, QString> tags;
  if (!IsOpen()) return tags;
  Guarded("ExifTags", [&] {
    const Exiv2::ExifData& exif = d_->image->exifData();
    for (const Exiv2::Exifdatum& datum : exif) {
      const QString key = FromStd(datum.key());
      // The contains check is needed because QMap::insert would overwrite, and the header promises
      // that the first of repeated keys wins.
      if (!tags.contains(key)) tags.insert(key, FromStd(text == Text::Raw ? datum.toString() : datum.print(&exif)));
    }
    return true;
  });
  return tags;
}

QList<TExifBlock::TEntry> TExifBlock::ExifEntries() const {
  QList<TEntry> entries;
  if (!IsOpen()) return entries;
  Guarded("ExifEntries", [&] {
    const Exiv2::ExifData& exif = d_->image->exifData();
    for (const Exiv2::Exifdatum& datum : exif) {
      TEntry entry;
      entry.Key = FromStd(datum.key());
      entry.Number = datum.tag();
      entry.Group = FromStd(datum.groupName());
      entry.Name = FromStd(datum.tagName());
      entry.Label = FromStd(datum.tagLabel());
      entry.Type = QString::fromLatin1(datum.typeName() ? datum.typeName() : "");
      entry.Size = qint64(datum.size());
      entry.Raw = FromStd(datum.toString());
      // One value exiv2 cannot print must not cost the others.
      try {
        entry.Text = FromStd(datum.print(&exif));
      } catch (const std::exception&) {
        entry.Text = entry.Raw;
      }
      entries.append(entry);
    }
    return true;
  });
  return entries;
}

QString TExifBlock::Comment() const {
  QString comment;
  if (!IsOpen()) return comment;
  Guarded("Comment", [&] {
    comment = FromStd(d_->image->comment());
    return true;
  });
  return comment;
}

QSize TExifBlock::PixelSize() const {
  if (!IsOpen()) return {};
  const QSize size(d_->image->pixelWidth(), d_->image->pixelHeight());
  // exiv2 reports 0 for a dimension it could not read; any non-positive side gives an empty QSize.
  return size.width() > 0 && size.height() > 0 ? size : QSize();
}

bool TExifBlock::HasTag(const QString& key) const {
  if (!IsOpen()) return false;
  Exiv2::Image& image = *d_->image;
  return Guarded("HasTag", [&] {
    // A malformed key makes the exiv2 key constructor throw, which Guarded logs and answers with
    // false; an unknown family answers false without a log.
    const std::string k = key.toStdString();
    switch (FamilyOf(key)) {
      case Family::Exif:
        return image.exifData().findKey(Exiv2::ExifKey(k)) != image.exifData().end();
      case Family::Iptc:
        return image.iptcData().findKey(Exiv2::IptcKey(k)) != image.iptcData().end();
      case Family::Xmp:
        return image.xmpData().findKey(Exiv2::XmpKey(k)) != image.xmpData().end();
      case Family::Unknown:
        break;
    }
    return false;
  });
}

QString TExifBlock::Tag(const QString& key, Text text) const {
  QString value;
  if (!IsOpen()) return value;
  Exiv2::Image& image = *d_->image;
  Guarded("Tag", [&] {
    const std::string k = key.toStdString();
    const bool raw = text == Text::Raw;
    switch (FamilyOf(key)) {
      case Family::Exif: {
        const auto it = image.exifData().findKey(Exiv2::ExifKey(k));
        // Only the first datum of the key is read. print gets the whole EXIF data so exiv2 can
        // consult other tags while interpreting this one.
        if (it != image.exifData().end()) value = FromStd(raw ? it->toString() : it->print(&image.exifData()));
        break;
      }
      case Family::Iptc: {
        const auto it = image.iptcData().findKey(Exiv2::IptcKey(k));
        if (it != image.iptcData().end()) value = FromStd(raw ? it->toString() : it->print());
        break;
      }
      case Family::Xmp: {
        const auto it = image.xmpData().findKey(Exiv2::XmpKey(k));
        if (it != image.xmpData().end()) value = FromStd(raw ? it->toString() : it->print());
        break;
      }
      case Family::Unknown:
        break;
    }
    return true;
  });
  return value;
}

namespace {

// Sets the datum of key in data, removing it again when it was new and the value does not read.
template <typename Data, typename Key>
bool SetIn(Data& data, const std::string& key, const std::string& value) {
  // data[key] adds an empty datum when the key is absent; setValue returns 0 when the text reads
  // in the tag's type. For example, "abc" set on a missing Exif.Image.Orientation fails, and the
  // added empty datum is erased so no blank tag is left. A datum that existed before stays in
  // place.
  const Key k(key);
  const bool existed = data.findKey(k) != data.end();
  if (data[key].setValue(value) == 0) return true;
  if (!existed) data.erase(data.findKey(k));
  return false;
}

template <typename Data, typename Key>
void RemoveFrom(Data& data, const std::string& key) {
  const Key k(key);
  // findKey is repeated after each erase, so every datum of the key goes, for example all
  // Iptc.Application2.Keywords datasets.
  for (auto it = data.findKey(k); it != data.end(); it = data.findKey(k)) data.erase(it);
}

}  // namespace

bool TExifBlock::SetTag(const QString& key, const QString& value) {
  if (!IsOpen()) {
    LogError("SetTag", QStringLiteral("no file open for %1").arg(key));
    return false;
  }
  Exiv2::Image& image = *d_->image;
  return Guarded("SetTag", [&] {
    const std::string k = key.toStdString();
    const std::string v = value.toStdString();
    bool done = false;
    switch (FamilyOf(key)) {
      case Family::Exif:
        done = SetIn<Exiv2::ExifData, Exiv2::ExifKey>(image.exifData(), k, v);
        break;
      case Family::Iptc:
        done = SetIn<Exiv2::IptcData, Exiv2::IptcKey>(image.iptcData(), k, v);
        break;
      case Family::Xmp:
        done = SetIn<Exiv2::XmpData, Exiv2::XmpKey>(image.xmpData(), k, v);
        break;
      case Family::Unknown:
        LogError("SetTag", QStringLiteral("unknown key %1").arg(key));
        return false;
    }
    if (!done) LogError("SetTag", QStringLiteral("%1 does not take \"%2\"").arg(key, value));
    return done;
  });
}

bool TExifBlock::SetIfPresent(const QString& key, const QString& value) {
  // The || short-circuits: an absent tag answers true without writing anything.
  return !HasTag(key) || SetTag(key, value);
}

bool TExifBlock::SetPixelDimensions(const QSize& size, bool createExif) {
  const QString width = QString::number(size.width()), height = QString::number(size.height());
  const auto exif = [&](const QString& key, const QString& value) {
    return createExif ? SetTag(key, value) : SetIfPresent(key, value);
  };
  // The && stops at the first failure, so the later dimensions are left unset and the answer is
  // false.
  return exif(QStringLiteral("Exif.Photo.PixelXDimension"), width) &&
         exif(QStringLiteral("Exif.Photo.PixelYDimension"), height) &&
         SetIfPresent(QStringLiteral("Xmp.exif.PixelXDimension"), width) &&
         SetIfPresent(QStringLiteral("Xmp.exif.PixelYDimension"), height);
}

bool TExifBlock::SetUpright(bool createExif) {
  const QString key = QStringLiteral("Exif.Image.Orientation"), one = QStringLiteral("1");
  return (createExif ? SetTag(key, one) : SetIfPresent(key, one)) &&
         SetIfPresent(QStringLiteral("Xmp.tiff.Orientation"), one);
}

bool TExifBlock::AddTag(const QString& key, const QString& value) {
  // A closed block also goes to SetTag, which logs "no file open".
  if (FamilyOf(key) != Family::Iptc || !IsOpen()) return SetTag(key, value);  // an XMP array appends
  Exiv2::Image& image = *d_->image;
  return Guarded("AddTag", [&] {
    // A new datum is added beside any of the same key instead of replacing it; add returning
    // non-zero means the IPTC data did not take it.
    Exiv2::Iptcdatum datum{Exiv2::IptcKey(key.toStdString())};
    if (datum.setValue(value.toStdString()) != 0 || image.iptcData().add(datum) != 0) {
      LogError("AddTag", QStringLiteral("%1 does not take \"%2\"").arg(key, value));
      return false;
    }
    return true;
  });
}

bool TExifBlock::RemoveTag(const QString& key) {
  if (!IsOpen()) return false;
  Exiv2::Image& image = *d_->image;
  return Guarded("RemoveTag", [&] {
    const std::string k = key.toStdString();
    switch (FamilyOf(key)) {
      case Family::Exif:
        RemoveFrom<Exiv2::ExifData, Exiv2::ExifKey>(image.exifData(), k);
        return true;
      case Family::Iptc:
        RemoveFrom<Exiv2::IptcData, Exiv2::IptcKey>(image.iptcData(), k);
        return true;
      case Family::Xmp:
        RemoveFrom<Exiv2::XmpData, Exiv2::XmpKey>(image.xmpData(), k);
        return true;
      case Family::Unknown:
        break;
    }
    LogError("RemoveTag", QStringLiteral("unknown key %1").arg(key));
    return false;
  });
}

QByteArray TExifBlock::Thumbnail() const {
  QByteArray jpeg;
  if (!IsOpen()) return jpeg;
  Guarded("Thumbnail", [&] {
    // ExifThumbC reads the IFD1 thumbnail; copy gives an empty buffer when there is none, which
    // leaves jpeg empty.
    const Exiv2::ExifThumbC thumb(d_->image->exifData());
    const Exiv2::DataBuf buf = thumb.copy();
    if (buf.size_ > 0) jpeg = QByteArray(reinterpret_cast<const char*>(buf.pData_), int(buf.size_));
    return true;
  });
  return jpeg;
}

bool TExifBlock::HasThumbnail() const {
  // This copies the whole thumbnail just to test for it.
  return !Thumbnail().isEmpty();
}

bool TExifBlock::SetThumbnail(const QByteArray& jpeg) {
  if (!IsOpen() || jpeg.isEmpty()) return false;
  return Guarded("SetThumbnail", [&] {
    Exiv2::ExifThumb thumb(d_->image->exifData());
    // The old IFD1 is erased first, so none of its tags remain beside the new thumbnail's.
    thumb.erase();
    thumb.setJpegThumbnail(reinterpret_cast<const Exiv2::byte*>(jpeg.constData()), long(jpeg.size()),
                           Exiv2::URational(72, 1), Exiv2::URational(72, 1), 2 /* inch */);
    return true;
  });
}

void TExifBlock::RemoveThumbnail() {
  if (!IsOpen()) return;
  Guarded("RemoveThumbnail", [&] {
    Exiv2::ExifThumb(d_->image->exifData()).erase();
    return true;
  });
}

bool TExifBlock::Save() {
  if (!IsOpen()) {
    LogError("Save", QStringLiteral("no file open"));
    return false;
  }
  return Guarded("Save", [&] {
    // Writes into the file that Open read; a failure is logged and answers false.
    d_->image->writeMetadata();
    return true;
  });
}

bool TExifBlock::SaveTo(const QString& target) const {
  if (!IsOpen()) {
    LogError("SaveTo", QStringLiteral("no file open"));
    return false;
  }
  Exiv2::Image& source = *d_->image;
  return Guarded("SaveTo", [&] {
    // Reads the target's own metadata so that each kind can be replaced or cleared; a missing
    // target throws and answers false.
    Exiv2::Image::AutoPtr out = OpenImage(target);
    // A kind of metadata the target's format cannot hold would be lost: refuse instead.
    const auto take = [&](Exiv2::MetadataId id, bool present, const char* what) {
      if (!present) return false;
      if (CanWrite(*out, id)) return true;
      throw Exiv2::Error(Exiv2::kerInvalidSettingForImage, what, out->mimeType());
    };
    // Each kind follows one rule. When the source has it, it is copied, or the target's format
    // cannot hold it and everything stops. When the source lacks it, the target's own is cleared
    // where writable. For example, a source without IPTC clears a JPEG target's IPTC, and a source
    // with XMP into a format that cannot write XMP throws before anything is written.
    if (take(Exiv2::mdExif, !source.exifData().empty(), "EXIF"))
      out->setExifData(source.exifData());
    else if (CanWrite(*out, Exiv2::mdExif))
      out->clearExifData();
    if (take(Exiv2::mdIptc, !source.iptcData().empty(), "IPTC"))
      out->setIptcData(source.iptcData());
    else if (CanWrite(*out, Exiv2::mdIptc))
      out->clearIptcData();
    if (take(Exiv2::mdXmp, !source.xmpData().empty(), "XMP"))
      out->setXmpData(source.xmpData());
    else if (CanWrite(*out, Exiv2::mdXmp))
      out->clearXmpData();
    if (take(Exiv2::mdComment, !source.comment().empty(), "comment"))
      out->setComment(source.comment());
    else if (CanWrite(*out, Exiv2::mdComment))
      out->clearComment();
    // exiv2 0.27 does not list the colour profile among a format's modes, yet writes it into
    // JPEG, PNG and TIFF files; where it cannot, the profile is left out.
    if (source.iccProfileDefined()) {
      const Exiv2::DataBuf* icc = source.iccProfile();
      // A separate DataBuf holds its own copy of the bytes, leaving the source's profile
      // untouched.
      Exiv2::DataBuf copy(icc->pData_, icc->size_);
      out->setIccProfile(copy, false);
    }
    // Only this call changes the target file; a throw anywhere above leaves it as it was.
    out->writeMetadata();
    return true;
  });
}

bool TExifBlock::Copy(const QString& source, const QString& target) {
  // A temporary block; when Open fails, SaveTo is not attempted and the target is not touched.
  TExifBlock block;
  return block.Open(source) && block.SaveTo(target);
}
