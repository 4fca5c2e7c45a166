#pragma once
// quillctl export-xml: albums, or the albums of an album category, described in one album XML file
// as the XML export wizard writes it; with --images their large pictures and thumbnails are written
// into each album's own folder.

#include <QStringList>

class TCatalogue;

namespace quill::cli {

extern const char* const kExportXmlUsage;

// args: the options of kExportXmlUsage. Exit status 3 when the file was written but pictures were
// missing or could not be written (each is listed).
int RunExportXml(TCatalogue& catalogue, const QStringList& args, bool json);

}  // namespace quill::cli
