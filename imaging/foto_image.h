#pragma once
// imaging/: image work on files, the one home for it: decoding with DCT scaling, thumbnails,
// transforms keeping EXIF, EXIF/IPTC/XMP (exif_block.h, exif_reader.h), RAW reading and development
// (raw_reader.h, raw_develop.h), movie pictures, and the graphics format registry
// (graphics_format_collection.h), the one authority on which files are RAW, movies or images.
// The export image routine (save_image.h: size, text, watermarks, quality, format) and the watermark
// drawing (watermark.h) live here too. Uses common/ and store/ (for the RAW parameters kept in the
// archive's settings); no catalogue, no widgets.

#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QRect>
#include <QString>

// Image work on photo files: the stored 256-pixel thumbnail and the transforms the viewer applies
// to a file. Free of windows, and safe to call from worker threads (one file per call).

// The longest side of a stored thumbnail.
inline constexpr int kThumbnailSide = 256;

// The thumbnail of an image file: the file as stored (no EXIF orientation applied: the stored
// file is what the viewer shows), transparent parts on white, scaled with nearest-neighbour
// sampling so that the longer side becomes kThumbnailSide (smaller images are scaled up) and the
// other side is rounded, at least 1. A null image when the file is missing or not an image.
// A JPEG is decoded at the smallest DCT scale that keeps at least kThumbnailSide pixels on its
// longer side and sampled from there, so its pixels are block averages of the full image.
// problem, when given, is set to why the picture is damaged (a JPEG whose data is cut short or
// corrupt: the thumbnail then shows what could be decoded) or why nothing could be read; it is
// left empty for a sound picture.
QImage MakeThumbnail(const QString& imageFile, QString* problem = nullptr);
// The size MakeThumbnail gives an image of this size.
QSize ThumbnailSize(const QSize& imageSize);

// The picture of an image file for a target of longerSide pixels on its longer side: a JPEG is
// decoded at the smallest DCT scale that still gives at least that many, never whole when less is
// asked (a damaged one whole, through Qt, for what can be read); other files and a longerSide of 0
// or less whole. EXIF orientation is not applied. fullSize receives the size as stored. Null when
// nothing can be read; error then says why.
QImage ReadPictureFor(const QString& file, int longerSide, QSize* fullSize = nullptr, QString* error = nullptr);

// Writes image to path in format ("jpeg", "png", "tiff", "bmp"; JPEG at quality 1..100, a
// transparent picture on white in the formats without transparency). An existing file is replaced
// only by a complete one. False and *error when it cannot be written.
bool SavePicture(const QImage& image, const QString& path, const QByteArray& format, int quality,
                 QString* error = nullptr);

// The thumbnail as stored in the archive: a JPEG of quality 100; empty for a null image.
QByteArray ThumbnailToJpeg(const QImage& thumbnail);
// A stored thumbnail: JPEG, else a Windows device-independent bitmap (with or without the
// "BM" file header), as older archives hold. Null for an empty or unreadable blob.
QImage ThumbnailFromBlob(const QByteArray& blob);

// The IJG quality (1..100) whose luminance quantisation table is closest to the JPEG's own: exact
// for files written by libjpeg, an estimate for cameras' tables. 0 when it is not a JPEG.
int EstimateJpegQuality(QIODevice& jpeg);
int EstimateJpegQuality(const QString& file);

// The picture's pixel size from a JPEG's first SOF0 or SOF1 marker; invalid when the file is no
// baseline or extended JPEG.
QSize JpegFrameSize(const QString& file);

// Transform codes of the viewer.
enum TImageTransform : int {
  itNone = 0,
  itCrop = 1,
  itRotate90 = 2,  // clockwise
  itRotate180 = 3,
  itRotate270 = 4,  // clockwise, i.e. a quarter turn to the left
  itBrightnessUp = 5,
  itBrightnessDown = 6,
  itContrastUp = 7,
  itContrastDown = 8,
  itFlipVertical = 9,     // upside down
  itFlipHorizontal = 10,  // mirrored left to right
};

// Brightness +3 / -3 adds or takes 3% of full scale (8 of 255) from each colour channel.
inline constexpr double kBrightnessStep = 0.03;
// Contrast up / down stretches / shrinks each colour channel around mid-grey by this factor.
inline constexpr double kContrastFactor = 1.1;

// The image after transform code; crop is the rectangle for itCrop, clipped to the image. Alpha
// is left alone. Null when the code is unknown or the crop rectangle misses the image.
QImage TransformImage(const QImage& image, int code, const QRect& crop = {});

// Applies transform code to the image file in place, in the file's own format (a JPEG keeps its
// estimated quality, 95 when it cannot be read), keeping its EXIF, IPTC and XMP. After a
// rotation EXIF Orientation is 1 (the pixels now stand as they are meant to); after a rotation or
// crop the EXIF pixel dimensions are the new ones; an EXIF thumbnail present before is made
// anew from the result. Rotations and flips of a JPEG are lossless when jpegtran is at hand and
// the image is a whole number of blocks. itNone answers true without touching the file.
// False when the file is missing, read-only, unreadable, in a format that cannot be written,
// or the transform or the metadata fails: the file is then exactly as it was.
bool TransformImageFile(const QString& file, int code, const QRect& crop = {});
