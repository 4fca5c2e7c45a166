#pragma once
// The picture of a camera RAW file during import, and the external programs the import runs:
//   ImportRawFile       develops a lone RAW file into the group's target image (JPEG) and carries
//                       the camera's EXIF over;
//   ExtractFastPreview  puts the preview the camera embedded in the RAW file there instead, quickly,
//                       through "dcraw -e";
//   MakeMovieThumbnail  makes a movie's picture from its first frame with ffmpeg.
//
// Threads: every function works on the files of one group only and may run on a worker thread,
// one group per thread at a time. Programs are started with an argument list (never through a
// shell), waited for with a time limit, and killed when they overrun it. Failures are logged and
// answered with false; nothing raises.

#include "intake/raw_reader.h"

#include <QString>

class TExtendedFileInfo;
class TRawSettings;

// Time limits of the external programs.
inline constexpr int kPreviewProgramTimeoutMs = 60000;
inline constexpr int kMovieProgramTimeoutMs = 60000;

// Develops the group's target RAW file into its target image path, unless fastExtraction is on and
// that image exists already (the embedded preview was extracted): then nothing happens and the
// answer is true.
//   - development uses the white balance, brightness and noise inputs of settings;
//   - the JPEG is written with quality when compress is on, else 99; it replaces the file there
//     only once complete;
//   - the EXIF of the group's format goes into it: for the embedded types the RAW file's own
//     block, for the external types that of the group's target thumbnail file (when it exists);
//     Orientation is 1 (the developed pixels stand upright already) and the pixel dimensions are
//     the picture's.
// *out (when given) receives the camera data of a development, else it is emptied. Answers whether
// the target image is there. A failure is logged under "uRawConvertor.ImportRawFile" as
// "Error raw-processing [<RAW path>]: <reason>"; a failed EXIF transfer leaves the JPEG in place.
bool ImportRawFile(const TExtendedFileInfo& group, TRawExifData* out, bool compress, const TRawSettings& settings,
                   bool fastExtraction, int quality);

// Runs `<program> -e -w <target RAW path>`, which writes the embedded preview beside the RAW file
// as "<RAW path without extension>.thumb.jpg" (or .ppm/.pgm for an uncompressed preview, converted
// here to a JPEG of quality 99), and moves it to the group's target image path. Only when that
// image does not exist and the target RAW file does. Answers whether the preview is now the
// target image; false (nothing left behind, a log line) when program is empty or fails, the file
// has no preview or the time limit passes.
bool ExtractFastPreview(const TExtendedFileInfo& group, const QString& program);

// The preview program: "dcraw" in the program folder, else on the search path; empty when absent.
QString FindPreviewProgram();

// Runs `<ffmpeg> -i <source> -an -t 0.001 -y -f mjpeg <targetThumbnail>`: the first frame of the
// movie as a JPEG. False (a log line, a partial target removed) when the program is empty or
// missing, fails, overruns its time limit or writes nothing.
bool MakeMovieThumbnail(const QString& source, const QString& targetThumbnail, const QString& ffmpeg);
