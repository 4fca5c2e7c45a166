/*
 * Stores the import settings through the text-blob base class and converts the Date value between
 * QDateTime and text. SaveValues writes the date as "dd-MM-yyyy hh:mm:ss". LoadValues reads it
 * back with a parser that also accepts other forms and falls back to the current time.
 */
#include "store/import_settings.h"

namespace {

const QString kDateTimeFormat = QStringLiteral("dd-MM-yyyy hh:mm:ss");
const QString kDateKey = QStringLiteral("Date");

}  // namespace

TImportSettings::TImportSettings()
    : TTextBlobObj(QStringLiteral("TImportSettings")), fDate(QDateTime::currentDateTime()) {}

QString TImportSettings::DateTimeToText(const QDateTime& value) {
  return value.toString(kDateTimeFormat);
}

std::optional<QDateTime> TImportSettings::DateTimeFromText(const QString& text) {
  // Tries three forms in turn: the saved "dd-MM-yyyy hh:mm:ss" form, ISO 8601, then a date alone
  // through DateFromText, taken at the start of that day. Blank or unparsable text gives no value.
  const QString t = text.trimmed();
  QDateTime value = QDateTime::fromString(t, kDateTimeFormat);
  if (!value.isValid()) value = QDateTime::fromString(t, Qt::ISODate);
  if (!value.isValid())
    if (const std::optional<QDate> date = DateFromText(t)) value = date->startOfDay();
  if (value.isValid()) return value;
  return std::nullopt;
}

void TImportSettings::SaveValues() const {
  TTextBlobObj::SaveValues();
  WriteInteger(QStringLiteral("FirstBatchYear"), fFirstBatchYear);
  WriteInteger(QStringLiteral("TargetCategory"), fTargetCategory);
  WriteInteger(QStringLiteral("TargetSeries"), fTargetSeries);
  WriteInteger(QStringLiteral("FirstBatchNo"), fFirstBatchNo);
  WriteString(QStringLiteral("ISO"), fISO);
  WriteString(QStringLiteral("BatchRemarks"), fBatchRemarks);
  WriteString(QStringLiteral("ImportDevice"), fImportDevice);
  WriteString(QStringLiteral("Photographer"), fPhotographer);
  WriteString(QStringLiteral("Location"), fLocation);
  WriteString(kDateKey, DateTimeToText(fDate));
}

void TImportSettings::LoadValues() {
  // The numeric fields fall back to -1 when their key is absent.
  fFirstBatchYear = ReadInteger(QStringLiteral("FirstBatchYear"), -1);
  fTargetCategory = ReadInteger(QStringLiteral("TargetCategory"), -1);
  fTargetSeries = ReadInteger(QStringLiteral("TargetSeries"), -1);
  fFirstBatchNo = ReadInteger(QStringLiteral("FirstBatchNo"), -1);
  fISO = ReadString(QStringLiteral("ISO"), QString());
  fBatchRemarks = ReadString(QStringLiteral("BatchRemarks"), QString());
  fImportDevice = ReadString(QStringLiteral("ImportDevice"), QString());
  fPhotographer = ReadString(QStringLiteral("Photographer"), QString());
  fLocation = ReadString(QStringLiteral("Location"), QString());
  const QString dateText = ReadString(kDateKey, QString());
  // A missing or unreadable date becomes the time of loading rather than an invalid QDateTime.
  fDate = DateTimeFromText(dateText).value_or(QDateTime::currentDateTime());
}
