#include "intake/exif_date_repair.h"

#include "store/dm_main.h"
#include "store/transaction_scope.h"

void RepairExifDates(TdmMain& main) {
  TTransactionScope transaction(&main.Database());
  // Photos first, so that a batch dated from its photos does not pass its date back to the
  // photos that had none.
  main.ExecSQL(QStringLiteral(
      "update foto  set exifdate = (select datum from film where film.filmid = foto.filmid)  where exifdate is null;"));
  main.ExecSQL(
      QStringLiteral("update film  set datum = (select min(exifdate)  from foto where foto.filmid = "
                     "film.filmid)  where datum is null;"));
  // The month is a two-digit text ("05"); a batch without a date keeps the month it has.
  main.ExecSQL(QStringLiteral(
      "update film set maand = lpad(cast(EXTRACT(MONTH FROM datum) as varchar(2)), 2, '0') where datum is not null"));
  transaction.Commit();
}
