#pragma once
// Repair of EXIF dates: photos imported by older versions may lack their EXIF date. Such photos
// take the date of their batch; a batch without a date takes the earliest EXIF date of its photos;
// then every dated batch's month (two digits, "05") follows its date. A batch without a date whose
// photos have none keeps both as they are.

#include <QString>

class TdmMain;

inline const QString kExifDateRepairTitle = QStringLiteral("EXIF-date repair");
inline const QString kExifDateRepairDone = QStringLiteral("Repair action completed");

// Runs the three updates in that order, all or nothing. Raises EDatabaseError when the archive
// refuses them (nothing is changed then).
void RepairExifDates(TdmMain& main);
