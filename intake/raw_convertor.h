#pragma once
// The picture of a camera RAW file during import: the group's RAW file developed into its target
// image, or the camera's embedded preview put there instead. The image work itself is in
// imaging/raw_develop.h; here the group decides which files take part.
//
// Threads: every function works on the files of one group only and may run on a worker thread,
// one group per thread at a time. Failures are logged and answered with false; nothing raises.

#include "imaging/raw_develop.h"

#include <QString>

class TExtendedFileInfo;
class TRawSettings;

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

// The embedded preview of the group's target RAW file as its target image (ExtractEmbeddedPreview).
bool ExtractFastPreview(const TExtendedFileInfo& group, const QString& program);
