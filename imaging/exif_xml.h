#pragma once
// The text of every EXIF tag kept with a photo (column exifXML), so that displays never open the
// image file again. Lines end in CR LF:
//
//    <EXIFdata>
//    <ExposureTime>
//       1/160 s
//    </ExposureTime>
//    <UserComment>
//       <![CDATA[Harbour at dusk]]>
//    </UserComment>
//    </EXIFdata>
//
// The free-text tags (the user comment and the makernote) keep their value in CDATA.

#include "imaging/exif_reader.h"

#include <QList>
#include <QString>
#include <QStringList>

// Values are escaped and control characters become blanks, so whatever a camera wrote the dump
// parses; a tag name that is no XML name ("0x0010") gets a "Tag" prefix.
QString ExifXmlDump(const QList<TExifTag>& tags);

// "name=value" for every element below the root, value trimmed (a single blank when empty);
// TAB, CR and LF are dropped first. Nothing when the dump does not parse.
QStringList ParseExifXml(const QString& dump);
