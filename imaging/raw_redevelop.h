#pragma once
// File names and exposure steps of the differently exposed images handed to an HDR program ("Create
// HDR image"). Pure rules; the runs are planned and recorded by catalogue/photo_commands.h, which
// names a redeveloped copy as any edit copy (catalogue/edit_copy.h).

#include <QList>
#include <QString>

// The exposure steps of the pseudo-HDR images: count steps, stops apart, from -1 for 3 images at
// 1 stop and from -2 otherwise (3 at 1: -1 0 1; 3 at 2: -2 0 2; 5 at 1: -2 .. 2). A step outside
// -4 .. 4 develops with the brightness of step 0 (TRawSettings::StepBrightness).
QList<int> HdrSteps(int count, int stops);

// The image of one step beside the RAW file: "<RAW path without extension>_hdr_<step>.jpg".
QString HdrImageFileName(const QString& rawPath, int step);
// What the HDR program is expected to write: "<RAW path without extension>_hdr_.jpg".
QString HdrResultFileName(const QString& rawPath);
