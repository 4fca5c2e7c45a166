#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSize>
#include <QString>

#include <memory>

// The metadata of one image file held in memory: EXIF, IPTC, XMP, the comment and the colour
// profile. Read it from a file, look at or change tags, and write it back to the same file or
// into another one (an image rewritten from pixels keeps its EXIF that way). Keys are exiv2's
// ("Exif.Image.Make", "Iptc.Application2.Keywords", "Xmp.dc.title").
//
// exiv2 raises on unreadable files and bad keys; every method catches at this layer, logs
// "TExifBlock.<Method>" "Error: ..." and answers false (or an empty value).
class TExifBlock {
 public:
  enum class Text {
    Raw,         // the stored value ("1/200", "2")
    Interpreted  // as exiv2 prints it for people ("1/200 s", "Not fired")
  };

  TExifBlock();
  ~TExifBlock();
  TExifBlock(TExifBlock&&) noexcept;
  TExifBlock& operator=(TExifBlock&&) noexcept;
  TExifBlock(const TExifBlock&) = delete;
  TExifBlock& operator=(const TExifBlock&) = delete;

  // Reads the metadata of file. False when it is missing or exiv2 does not know its type.
  bool Open(const QString& file);
  bool IsOpen() const;
  QString File() const;
  // No EXIF, IPTC, XMP, comment nor colour profile.
  bool IsEmpty() const;

  // Every EXIF tag (makernote tags included) by key; the first of repeated keys wins.
  QMap<QString, QString> ExifTags(Text text = Text::Raw) const;

  // One EXIF tag as exiv2 names and shows it.
  struct TEntry {
    QString Key;      // "Exif.Photo.ExposureTime"
    int Number = 0;   // the tag id, 0x829a
    QString Group;    // "Photo", "Canon", "Thumbnail"
    QString Name;     // "ExposureTime"; "0x1234" for a tag exiv2 does not know
    QString Label;    // "Exposure Time"
    QString Type;     // "Rational", "Undefined"
    qint64 Size = 0;  // bytes of the value
    QString Raw;      // "1/160"
    QString Text;     // "1/160 s"
  };
  // Every EXIF tag in the order exiv2 read it, repeated keys included.
  QList<TEntry> ExifEntries() const;
  // The file's own comment (the JPEG COM segment); empty when none.
  QString Comment() const;
  // The pixel size exiv2 read from the image structure; empty when unknown.
  QSize PixelSize() const;

  bool HasTag(const QString& key) const;
  // Empty when absent.
  QString Tag(const QString& key, Text text = Text::Raw) const;
  // Creates the tag when absent. The value is text in the tag's own type ("1", "72/1",
  // "2008:05:30 15:56:01"); false when it does not read as that type or the key is unknown.
  bool SetTag(const QString& key, const QString& value);
  // Sets the tag only where the block has it already; true when it is absent or now set.
  bool SetIfPresent(const QString& key, const QString& value);
  // The picture's pixel size after it was rewritten: the EXIF dimensions (created when createExif,
  // else only where present) and the XMP ones where present.
  bool SetPixelDimensions(const QSize& size, bool createExif = false);
  // Orientation 1 (the pixels stand as they are meant to be seen): EXIF created when createExif, else
  // only where present; XMP where present.
  bool SetUpright(bool createExif = false);

  // Adds one more value to a repeatable entry: another IPTC dataset of that key (Keywords), another
  // item of an XMP array (dc:subject). For other keys it is SetTag.
  bool AddTag(const QString& key, const QString& value);
  // An absent tag counts as removed.
  bool RemoveTag(const QString& key);

  // The JPEG thumbnail in the EXIF block (IFD1); empty when there is none.
  QByteArray Thumbnail() const;
  bool HasThumbnail() const;
  // Replaces IFD1 by this JPEG (72 dpi).
  bool SetThumbnail(const QByteArray& jpeg);
  void RemoveThumbnail();

  // Writes the block back into File().
  bool Save();
  // Writes the block into target, replacing target's metadata; its pixels stay as they are.
  bool SaveTo(const QString& target) const;
  // Copies the whole block of source into target.
  static bool Copy(const QString& source, const QString& target);

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};
