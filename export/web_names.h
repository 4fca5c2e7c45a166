#pragma once
// The names a photo's files take in a web album and in the album XML. Both use these functions, so
// the XML never names a picture the web album did not write.

#include "catalogue/dm_template.h"

#include <QString>

struct TWebNaming {
  bool Rename = false;  // prefix + sequence number instead of the file's own name
  QString Prefix;       // may hold placeholders
  int Digits = 3;
  int Case = 0;  // 0 as it is, 1 upper case, 2 lower case
};

// name in the asked letter case.
QString WithLetterCase(const QString& name, int letterCase);
// A name that is safe in a URL and a file system: "-", "#" and blanks become "_".
QString WebSafeName(const QString& name);
// The base of the photo's pictures: the numbered name, or the file's own name made safe.
QString PhotoImageBase(const QString& file, const TWebNaming& naming, int sequenceNumber,
                       const TPlaceholderValues& values);
// "base_l.jpg" and "base_s.jpg", in the asked letter case.
QString LargeImageName(const QString& base, const TWebNaming& naming);
QString SmallImageName(const QString& base, const TWebNaming& naming);
// The photo's page: the file's own name made safe, ".html".
QString PhotoPageName(const QString& file, const TWebNaming& naming);
