#pragma once
// The registry of graphics formats: which files the system treats as still images, camera RAW
// files, camera thumbnail files or movies, and where each format keeps its metadata. The formats
// are data, read from "graphicformats.xml" in the program folder:
//
//   <GraphicsFormatCollection>
//     <GraphicsFormat>
//       <name>Canon RAW (CRW)</name>            display name
//       <primaryExt>.crw</primaryExt>           the key; letter case ignored, the dot may be left out
//       <thumbnailExt>.thm</thumbnailExt>       file the camera writes beside it, or empty
//       <exifType>extexternaljpeg</exifType>    extnone, extembeddedjpeg, extembeddedtiff,
//                                               extexternaljpeg or extexternaltiff (any letter case;
//                                               another text reads as extnone)
//       <isRaw>true</isRaw>                     true/false (1/0, yes/no, -1 for true also read)
//       <exiftool></exiftool>                   program copying metadata RAW -> developed JPEG, or empty
//       <isMovie>false</isMovie>
//     </GraphicsFormat>
//     ...
//   </GraphicsFormatCollection>
//
// Values are element text. A missing element reads as empty or false; other elements are skipped.
// Extensions and the tool are lower-cased when read. A format whose extension occurs earlier is
// kept, but lookups find the first.
//
// The program's registry is Instance(). It belongs to start-up, not to TdmMain: the archive
// session lives in store/, which must not depend on imaging/. Start-up calls
// LoadInstance(ProgramFile(TGraphicsFormatCollection::FileName)) once, before anything reads it;
// a program that does not is served the same file on first use.

#include "imaging/graphics_format.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <stdexcept>
#include <vector>

class EGraphicsFormatError : public std::runtime_error {
 public:
  explicit EGraphicsFormatError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

class TGraphicsFormatCollection {
 public:
  static inline const QString FileName = QStringLiteral("graphicformats.xml");

  // How a file is treated, decided in this order: a RAW format; the thumbnail extension of any
  // format; a movie format; any other registered format. Numbered like the file kinds of the
  // import list.
  enum class TFileClass { Unknown = 0, Image = 1, Movie = 2, Raw = 3, Thumbnail = 4 };

  TGraphicsFormatCollection() = default;  // empty

  // Raise EGraphicsFormatError for a file that cannot be read, is not well-formed, has another
  // root element, or holds a format that cannot be used (see Add; also an empty primaryExt or a
  // flag that is not a boolean).
  static TGraphicsFormatCollection FromFile(const QString& path);
  static TGraphicsFormatCollection FromXml(const QByteArray& xml, const QString& source = QStringLiteral("XML"));
  // The formats delivered with the program, the same as the shipped graphicformats.xml.
  static TGraphicsFormatCollection BuiltIn();

  // Appends format with its extensions and tool lower-cased (a missing leading dot added). Raises
  // EGraphicsFormatError when its metadata lives in a thumbnail file but it names no thumbnail
  // extension.
  void Add(TGraphicsFormat format);

  int Count() const { return static_cast<int>(fItems.size()); }
  const TGraphicsFormat& At(int index) const { return fItems.at(static_cast<size_t>(index)); }
  // The RAW formats in file order.
  QList<const TGraphicsFormat*> RawFormats() const;

  // By extension, with or without the dot, letter case ignored; nullptr for an empty or unknown one.
  const TGraphicsFormat* FindExt(const QString& ext) const;
  // By the extension of a file name or path; nullptr when it has none or it is unknown.
  const TGraphicsFormat* Find(const QString& file) const { return FindExt(ExtOf(file)); }

  bool IsRegistered(const QString& file) const { return Find(file) != nullptr; }
  bool IsRaw(const QString& file) const;
  bool IsMovie(const QString& file) const;
  // Registered and not RAW. Movies count: callers that care test IsMovie first.
  bool IsStillImage(const QString& file) const;
  // The file's extension is the thumbnail extension of any format (it need not have an entry).
  bool IsThumbnail(const QString& file) const;
  // By extension only: PSD files are never resized or converted.
  static bool IsPSD(const QString& file);
  TFileClass Classify(const QString& file) const;

  // Whether the file's picture can be shown or exported as it is: Qt has an image reader for its
  // extension here, or it is a registered still image. RAW files and movies never are: their
  // developed or generated picture stands in for them.
  bool IsReadable(const QString& file) const;

  // ".jpeg" for "/a/b.c/IMG_1.final.JPEG": lower case, with the dot; "" when the name has none.
  // Both "/" and "\" separate folders, so stored Windows paths work too.
  static QString ExtOf(const QString& file);

  // The program's registry (see the header comment). Never empty.
  static const TGraphicsFormatCollection& Instance();
  // Replaces the program's registry with the formats of path. When the file is missing or
  // cannot be used the error is logged and the built-in formats are used, so the program still
  // starts; returns whether the file was used. Call it before other threads read Instance():
  // references to the previous registry become invalid.
  static bool LoadInstance(const QString& path);

 private:
  std::vector<TGraphicsFormat> fItems;
  QHash<QString, int> fByExt;  // the first entry of each extension
  QList<int> fRaw;
  QSet<QString> fThumbnailExts;
};
