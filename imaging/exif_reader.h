#pragma once
// The EXIF of one image file as the catalogue needs it: camera make and model, the capture
// date-time text, pixel size, flash, comment, every tag with its number, name, description and
// display text, numeric lookup by tag name, and writing the block back into a rewritten JPEG.
//
// Only JPEG (".jpg", ".jpeg", ".jpe") and TIFF-structured files (".tif", ".tiff", ".nef") are
// read; any other extension, a file without an EXIF block and a damaged block all give "no EXIF".
// One reader per file and thread: readers of separate files may run on separate threads.

#include "imaging/exif_block.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// Name: the reader's name without spaces ("ExposureTime"); standard tags carry the names the
// display groups list ("ExifImageWidth", "ExifOffset", "OwnerName"), makernote tags exiv2's.
// Label: the description with spaces ("Exposure Time"). Text: the display value ("1/160 s").
using TExifTag = TExifBlock::TEntry;

class TExifReader {
 public:
  TExifReader();
  ~TExifReader();
  TExifReader(TExifReader&&) noexcept;
  TExifReader& operator=(TExifReader&&) noexcept;

  // Whether the extension is one the reader opens.
  static bool Supports(const QString& file);

  // Forgets what was open, reads file and answers Present(). Never raises.
  bool Open(const QString& file);
  // The file last given to Open (also when it had no EXIF).
  QString File() const { return fFile; }
  // An EXIF block with at least one tag was read.
  bool Present() const { return !fTags.isEmpty(); }

  QString Make() const;
  QString Model() const;
  // "YYYY:MM:DD HH:MM:SS": the original capture time, else the digitizing time, else the file's
  // own date-time tag; empty when none.
  QString DateTimeText() const;
  // From the EXIF pixel dimensions, else the main image's size tags, else the image structure.
  int Width() const;
  int Height() const;
  bool FlashUsed() const;
  // The user comment without its character-set prefix, else the JPEG comment; trimmed.
  QString Comment() const;

  // Every tag in reader order (IFD0, EXIF, makernote, ..., thumbnail). A binary value whose text
  // runs past 1024 characters shows as "(n bytes)".
  const QList<TExifTag>& Tags() const { return fTags; }
  // The first tag of that name; nullptr when absent.
  const TExifTag* TagNamed(const QString& name) const;
  // The first tag with that exiv2 key ("Exif.Photo.FNumber"); nullptr when absent.
  const TExifTag* TagWithKey(const QString& key) const;
  // The first value of the tag named name as a number (a rational is divided out).
  std::optional<double> Number(const QString& name) const;
  // "Orientation" rounded; -1 when nothing is open or the tag is absent or not a number.
  int Orientation() const;

  // Writes the metadata read by Open into jpeg (after the image was rewritten from pixels).
  bool WriteInto(const QString& jpeg) const;

 private:
  QString Value(const QString& key) const;

  QString fFile;
  TExifBlock fBlock;
  QList<TExifTag> fTags;
};

// The capture date-time of a file (date and time of DateTimeText); 1900-01-01 00:00 when the file
// has no readable date. Never raises; callable from any thread.
QDateTime ExifCaptureDate(const QString& file);
