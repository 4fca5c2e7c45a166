#pragma once

#include <QString>

// The program's version as "%d", "%d.%d", "%d.%d.%d" or "%d.%d.%d.%d" (major, minor, release,
// build). It comes from the build's QUILLORA_VERSION; parts outside 1..4 are clamped.
QString VersionText(int parts = 4);
