#pragma once
// The placeholders that exported texts, watermarks, file names and order mails carry, and their
// filling: a photo's "{PHOTOGRAPHER}", "{DATE}", "{TIME}", "{SEQNO}", "{FILENAME}", a customer's
// "{NAME}", "{ADDRESS}", ... Names are matched in any letter case.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class TFoto;

using TPlaceholderValues = QList<QPair<QString, QString>>;

class TdmTemplate {
 public:
  // The photo's values: photographer, EXIF date (the short date format), EXIF time, the sequence
  // number, and the file name of the photo's default file.
  static TPlaceholderValues PhotoValues(const TFoto& photo, int sequenceNumber);
  // The names orders fill from a customer.
  static const QStringList& CustomerPlaceholders();
  // text with every occurrence of each name replaced by its value, in the order of values.
  static QString Fill(const QString& text, const TPlaceholderValues& values);
  // A text file filled the same way into target (UTF-8); false (and *error) when either fails.
  static bool FillFile(const QString& source, const QString& target, const TPlaceholderValues& values,
                       QString* error = nullptr);
};
