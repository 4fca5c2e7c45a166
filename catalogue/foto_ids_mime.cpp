/*
 * Turns photo ids into the decimal, comma-separated bytes carried by drags and the clipboard and
 * back, reading them only from mime data of its own type.
 */
#include "catalogue/foto_ids_mime.h"

#include <QMimeData>
#include <QRegularExpression>

QByteArray TFotoIdsMime::Encode(const std::vector<int>& ids) {
  QByteArray data;
  // The comma goes before every id but the first, so {3, 5} gives "3,5" and no ids give empty
  // data.
  for (const int id : ids) {
    if (!data.isEmpty()) data += ',';
    data += QByteArray::number(id);
  }
  return data;
}

std::vector<int> TFotoIdsMime::Decode(const QByteArray& data) {
  static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
  std::vector<int> ids;
  // Runs of commas, semicolons and white space count as one separator, so "3; 5\n7" reads as 3, 5
  // and 7.
  for (const QString& part : QString::fromLatin1(data).split(separators, Qt::SkipEmptyParts)) {
    bool ok = false;
    // An id too large for an int also fails here and so empties the result.
    const int id = part.toInt(&ok);
    // A text that is not all ids was not made by a thumbnail list: none of it counts.
    if (!ok || id < 0) return {};
    ids.push_back(id);
  }
  return ids;
}

QMimeData* TFotoIdsMime::Create(const std::vector<int>& ids) {
  // Returned bare; whoever takes it, a clipboard or a drag, deletes it.
  auto* data = new QMimeData;
  data->setData(MimeType, Encode(ids));
  return data;
}

bool TFotoIdsMime::Carries(const QMimeData* data) {
  return data && data->hasFormat(MimeType);
}

std::vector<int> TFotoIdsMime::Ids(const QMimeData* data) {
  // Data of another type gives no ids rather than being parsed.
  return Carries(data) ? Decode(data->data(MimeType)) : std::vector<int>{};
}
