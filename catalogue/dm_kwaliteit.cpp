/*
 * Reads the quality grades as id-name pairs and writes a photo's grade. Read errors are logged and
 * turned into an empty list, while a failing write raises EDatabaseError to the caller.
 */
#include "catalogue/dm_kwaliteit.h"

#include "common/log.h"
#include "store/dm_main.h"

namespace {
const QString kModule = QStringLiteral("dmKwaliteit");
}  // namespace

TdmKwaliteit::TdmKwaliteit(TdmMain& main) : fMain(main) {
  Log(kModule + QStringLiteral(".Create"), QStringLiteral("start"));
  Log(kModule + QStringLiteral(".Create"), QStringLiteral("ready"));
}

TdmKwaliteit::~TdmKwaliteit() {
  Log(kModule + QStringLiteral(".Destroy"), QStringLiteral("start"));
  Log(kModule + QStringLiteral(".Destroy"), QStringLiteral("ready"));
}

TNamedIds TdmKwaliteit::Qualities() {
  try {
    // The select puts the id first to match TOrder::IdName. TdmFoto::Qualities reads the same
    // table name first.
    return named_ids::Read(fMain.Database(),
                           QStringLiteral("SELECT KWALITEITID, KWALITEIT\nFROM KWALITEIT Kwaliteit\n"
                                          "ORDER BY KWALITEITID, KWALITEIT"),
                           named_ids::TOrder::IdName);
  } catch (const EDatabaseError& e) {
    Log(QStringLiteral("TdmKwaliteit.Qualities"), QStringLiteral("Error: ") + e.Message());
    return {};
  }
}

void TdmKwaliteit::SetQuality(int fotoId, int quality) {
  // This runs the same update as TdmFoto::SetQuality.
  TFbQuery q(fMain.Database(), QStringLiteral("update foto\nset kwaliteit = :kwaliteit\nwhere fotoid = :fotoid"));
  q.SetParam(QStringLiteral("kwaliteit"), quality);
  q.SetParam(QStringLiteral("fotoid"), fotoId);
  q.Execute();
}
