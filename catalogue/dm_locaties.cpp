/*
 * Writes a photo's location and lists the distinct locations photos use. Both calls raise database
 * errors to the caller.
 */
#include "catalogue/dm_locaties.h"

#include "catalogue/named_ids.h"
#include "common/log.h"
#include "store/dm_main.h"
#include "store/persistence.h"

namespace {
const QString kModule = QStringLiteral("dmLocaties");
}  // namespace

TdmLocaties::TdmLocaties(TdmMain& main) : fMain(main) {
  Log(kModule + QStringLiteral(".Create"), QStringLiteral("start"));
  Log(kModule + QStringLiteral(".Create"), QStringLiteral("ready"));
}

TdmLocaties::~TdmLocaties() {
  Log(kModule + QStringLiteral(".Destroy"), QStringLiteral("start"));
  Log(kModule + QStringLiteral(".Destroy"), QStringLiteral("ready"));
}

void TdmLocaties::SetLocation(int fotoId, const QString& location) {
  QString value = location.trimmed();
  // The value is trimmed first, then cut to the column length: with a length of 40, only the first
  // 40 characters are kept. A length of 0 or less leaves the text whole.
  if (const int length = TPersistence::ColumnLength(QStringLiteral("foto"), QStringLiteral("locatie")); length > 0)
    value = value.left(length);
  TFbQuery q(fMain.Database(), QStringLiteral("update foto\nset locatie = :locatie\nwhere fotoid = :fotoid"));
  q.SetParam(QStringLiteral("locatie"), value);
  q.SetParam(QStringLiteral("fotoid"), fotoId);
  q.Execute();
}

QStringList TdmLocaties::PhotoLocations() {
  // locatie <> '' drops empty locations, and NULL locations as well, because that comparison is
  // never true for NULL.
  return named_ids::FirstColumn(fMain.Database(),
                                QStringLiteral("SELECT distinct LOCATIE\nFROM FOTO Foto\nwhere locatie <> ''\n"
                                               "ORDER BY LOCATIE"));
}
