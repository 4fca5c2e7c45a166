#pragma once
// The location data module: a photo's location and the locations photos use.
// The list of location names itself is TLocations, kept by the photo module.
// Raise EDatabaseError.

#include <QString>
#include <QStringList>

class TdmMain;

class TdmLocaties {
 public:
  explicit TdmLocaties(TdmMain& main);
  ~TdmLocaties();
  TdmLocaties(const TdmLocaties&) = delete;
  TdmLocaties& operator=(const TdmLocaties&) = delete;

  // The name is trimmed and cut to the column.
  void SetLocation(int fotoId, const QString& location);
  // The distinct non-empty locations of photos, sorted.
  QStringList PhotoLocations();

 private:
  TdmMain& fMain;
};
