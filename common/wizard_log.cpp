#include "common/wizard_log.h"

#include <QFileInfo>
#include <QSaveFile>

TWizardLog::TWizardLog(Clock clock) : fClock(std::move(clock)) {
  if (!fClock) fClock = [] { return QTime::currentTime(); };
}

QString TWizardLog::Add(const QString& message) {
  // Only a non-empty message counts as "the previous one": an empty report adds nothing at all.
  if (message.isEmpty() || (!fLines.isEmpty() && message == fLastMessage)) return {};
  fLastMessage = message;
  const QString line = QStringLiteral("%1 - %2").arg(fClock().toString(QStringLiteral("HH:mm:ss")), message);
  fLines << line;
  return line;
}

void TWizardLog::Clear() {
  fLines.clear();
  fLastMessage.clear();
}

QByteArray TWizardLog::RtfDocument(const QStringList& lines) {
  QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20\n";
  for (const QString& line : lines) {
    for (const QChar c : line) {
      const ushort u = c.unicode();
      if (u == '\\' || u == '{' || u == '}') {
        rtf += '\\';
        rtf += char(u);
      } else if (u == '\t') {
        rtf += "\\tab ";
      } else if (u >= 0x20 && u < 0x80) {
        rtf += char(u);
      } else if (u >= 0x80) {
        // \uN takes a signed 16-bit number; "?" is what readers without Unicode show instead.
        rtf += "\\u" + QByteArray::number(qint16(u)) + '?';
      }  // other control characters are dropped
    }
    rtf += "\\par\n";
  }
  rtf += "}\n";
  return rtf;
}

bool TWizardLog::SaveToFile(const QString& path, QString* error) const {
  const bool rtf = QFileInfo(path).suffix().compare(QStringLiteral("rtf"), Qt::CaseInsensitive) == 0;
  // QSaveFile: a failed write leaves an earlier file of that name as it was.
  QSaveFile file(path);
  bool ok = file.open(QIODevice::WriteOnly | (rtf ? QIODevice::NotOpen : QIODevice::Text));
  if (ok) {
    QByteArray data;
    if (rtf) {
      data = RtfDocument(fLines);
    } else {
      for (const QString& line : fLines) data += line.toUtf8() + '\n';
    }
    ok = file.write(data) == data.size() && file.commit();
  }
  if (!ok && error) *error = file.errorString();
  return ok;
}
