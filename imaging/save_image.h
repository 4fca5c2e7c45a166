#pragma once
// The image routine of exports, web albums and mail: one picture written to a target file at a
// size, with its image text and watermarks, in the format the target's extension names, keeping the
// source's EXIF with the new dimensions.
//
// Threads: one call works on its own files; calls for different targets may run on worker threads
// (the watermark controller is only read).

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

class TWatermarkController;

// The line of text under a picture ("image text"): the application's image-text font and colour,
// 5 pixels above the bottom edge, 5 pixels from the left (alignment 0), from the right (1) or centred
// (2).
struct TImageTextStyle {
  QFont Font = QFont(QStringLiteral("arial"), 10);
  QColor Color = Qt::white;
  int Alignment = 0;
};

struct TSaveImageOptions {
  int Size = 0;           // the longer side in pixels; 0 means 50
  bool FullSize = false;  // no scaling at all
  int Quality = 0;        // JPEG quality 1..100; 0 means 60
  bool KeepExif = true;
  QString ImageText;  // empty: none
  TImageTextStyle TextStyle;
  bool WatermarkText = false;
  QString WatermarkTextValue;  // placeholders already filled in
  bool WatermarkImage = false;
  const TWatermarkController* Watermarks = nullptr;  // needed for either watermark
  // What the receiving side reads about the photo, written into a JPEG or TIFF target as XMP
  // (dc:description, dc:subject, dc:creator) and IPTC (Caption-Abstract, Keywords, By-line) in UTF-8;
  // empty ones are left out.
  QString Description;
  QStringList Keywords;
  QString Creator;
};

// The longer side a size option stands for (0 means 50).
int SaveImageSide(int size);
// The size a picture of size gets for the longer side: that side exactly, the other rounded in
// proportion; a landscape picture (height below width) takes it as its width, any other as height.
QSize ScaledToSide(const QSize& size, int side);

// Writes source to target (its folder made first). With FullSize, no image text and no watermark, a
// target with the source's extension is a plain copy. Targets of another extension are written as
// ".jpg", ".png" (keeping the source's transparency), ".tif" or ".bmp"; any other extension fails.
// A JPEG target from a JPEG source keeps the source's EXIF, IPTC and XMP with the new pixel
// dimensions and Orientation as it was (the pixels are not turned); when the metadata cannot be
// written the picture is written without it. False (and *error) when anything fails; the target may
// then be missing, never half written.
bool SaveImage(const QString& source, const QString& target, const TSaveImageOptions& options,
               QString* error = nullptr);
// The same for a picture in memory (a part cut out of a shown photo): the format always follows the
// target's extension, and there is no source file whose metadata could be kept or copied as it is.
bool SaveImage(const QImage& image, const QString& target, const TSaveImageOptions& options, QString* error = nullptr);

struct TSaveImageTarget {
  QString Path;
  TSaveImageOptions Options;
};
// Several pictures of one source (a web album's large picture and thumbnail), the source decoded
// once at the largest size asked. Stops at the first that fails.
bool SaveImages(const QString& source, const std::vector<TSaveImageTarget>& targets, QString* error = nullptr);
