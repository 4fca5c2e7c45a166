/*
 * Derives the file names a photo takes in a web album: a picture base from either a numbered
 * prefix or the file's own name, the large and small JPEG names from that base, and the page name.
 * Each result is made web-safe and then put in the asked letter case.
 */
#include "export/web_names.h"

#include <QFileInfo>

QString WithLetterCase(const QString& name, int letterCase) {
  return letterCase == 1 ? name.toUpper() : letterCase == 2 ? name.toLower() : name;
}

QString WebSafeName(const QString& name) {
  QString safe = name;
  for (QChar& c : safe)
    if (c == QLatin1Char('-') || c == QLatin1Char('#') || c.isSpace()) c = QLatin1Char('_');
  return safe;
}

QString PhotoImageBase(const QString& file, const TWebNaming& naming, int sequenceNumber,
                       const TPlaceholderValues& values) {
  // The prefix's placeholders are filled first and only then made web-safe. The number is
  // zero-padded to Digits, and a negative Digits counts as 0. With Prefix "trip", Digits 3 and
  // sequence number 7, the base is "trip007".
  if (naming.Rename)
    return WebSafeName(TdmTemplate::Fill(naming.Prefix, values)) +
           QString::asprintf("%.*d", std::max(0, naming.Digits), sequenceNumber);
  return WebSafeName(QFileInfo(file).completeBaseName());
}

QString LargeImageName(const QString& base, const TWebNaming& naming) {
  return WithLetterCase(base + QStringLiteral("_l.jpg"), naming.Case);
}

QString SmallImageName(const QString& base, const TWebNaming& naming) {
  return WithLetterCase(base + QStringLiteral("_s.jpg"), naming.Case);
}

// The page always keeps the file's own base name, even when Rename numbers the pictures.
QString PhotoPageName(const QString& file, const TWebNaming& naming) {
  return WithLetterCase(WebSafeName(QFileInfo(file).completeBaseName()) + QStringLiteral(".html"), naming.Case);
}
