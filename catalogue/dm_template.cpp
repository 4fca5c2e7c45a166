/*
 * Fills text templates by replacing placeholder names with values. PhotoValues gives the values of
 * one photo, and Fill or FillFile then substitute them. CustomerPlaceholders only lists customer
 * names, without values.
 */
#include "catalogue/dm_template.h"

#include "catalogue/foto.h"
#include "common/vx_utils.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

TPlaceholderValues TdmTemplate::PhotoValues(const TFoto& photo, int sequenceNumber) {
  // The format uses the system time separator: with ":" it becomes "HH:mm:ss".
  const QString time = QStringLiteral("HH%1mm%1ss").arg(vx_utils::TimeSeparator());
  return {
      {QStringLiteral("{PHOTOGRAPHER}"), photo.Photographer()},
      {QStringLiteral("{DATE}"), photo.ExifDate().date().toString(vx_utils::SystemDateFormat())},
      {QStringLiteral("{TIME}"), photo.ExifTime().time().toString(time)},
      {QStringLiteral("{SEQNO}"), QString::number(sequenceNumber)},
      {QStringLiteral("{FILENAME}"), QFileInfo(photo.DefaultFileName()).fileName()},
  };
}

const QStringList& TdmTemplate::CustomerPlaceholders() {
  static const QStringList names = {"{NAME}",  "{ADDRESS}", "{RESIDENCE}", "{ZIPCODE}",
                                    "{TELNO}", "{EMAIL}",   "{PHOTOORDER}"};
  return names;
}

QString TdmTemplate::Fill(const QString& text, const TPlaceholderValues& values) {
  QString result = text;
  // Pairs are replaced in list order, ignoring case. A value that contains a later placeholder
  // name is also replaced by that later pair.
  for (const auto& [name, value] : values) result.replace(name, value, Qt::CaseInsensitive);
  return result;
}

bool TdmTemplate::FillFile(const QString& source, const QString& target, const TPlaceholderValues& values,
                           QString* error) {
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) {
    if (error) *error = in.errorString();
    return false;
  }
  // QSaveFile writes to a temporary file and replaces target only on commit, so a failed write
  // leaves the old target as it was.
  QSaveFile out(target);
  // The source is read as UTF-8 and the result written as UTF-8.
  if (out.open(QIODevice::WriteOnly) && out.write(Fill(QString::fromUtf8(in.readAll()), values).toUtf8()) >= 0 &&
      out.commit())
    return true;
  // Any failure after the source opened is reported with the output file's error text.
  if (error) *error = out.errorString();
  return false;
}
