#pragma once
// Pictures made from files that cannot be shown as they are: a camera RAW file developed into a
// JPEG, the preview a camera embedded in it, the first frame of a movie.
//
// Threads: every function works on the files it is given only and may run on a worker thread.
// Programs are started with an argument list (never through a shell), waited for with a time
// limit, and killed when they overrun it. Failures are answered with false; nothing raises.

#include "imaging/raw_reader.h"

#include <QImage>
#include <QString>

// Time limits of the external programs.
inline constexpr int kPreviewProgramTimeoutMs = 60000;
inline constexpr int kMovieProgramTimeoutMs = 60000;

// The quality of a developed picture when none is asked for.
inline constexpr int kDevelopedJpegQuality = 99;

// Develops raw with parameters into target, a JPEG of quality, and puts the EXIF of
// metadataSource (the RAW file itself or the camera's thumbnail file; empty: none) into it with
// Orientation 1 (the developed pixels stand upright already) and the picture's pixel dimensions.
// *out (when given) receives the camera data, else it is emptied. False and *error when nothing
// was made; true with *error set when the picture was made but its EXIF could not be carried over.
bool DevelopRawToJpeg(const QString& raw, const QString& target, const TRawParameters& parameters, int quality,
                      const QString& metadataSource, TRawExifData* out, QString* error);

// Runs `<program> -e -w <raw>`, which writes the embedded preview beside the RAW file as
// "<RAW path without extension>.thumb.jpg" (or .ppm/.pgm for an uncompressed preview, converted
// here to a JPEG of quality 99), and moves it to target. Only when target does not exist and raw
// does. Answers whether the preview is now target; false (nothing left behind, a log line) when
// program is empty or fails, the file has no preview or the time limit passes.
bool ExtractEmbeddedPreview(const QString& raw, const QString& target, const QString& program);

// The preview program: "dcraw" in the program folder, else on the search path; empty when absent.
QString FindPreviewProgram();

// Runs `<ffmpeg> -i <source> -an -t 0.001 -y -f mjpeg <targetThumbnail>`: the first frame of the
// movie as a JPEG. False (a log line, a partial target removed) when the program is empty or
// missing, fails, overruns its time limit or writes nothing.
bool MakeMovieThumbnail(const QString& source, const QString& targetThumbnail, const QString& ffmpeg);
