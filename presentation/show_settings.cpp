/*
 * Turns settings text into TShowSettings. ShowSettingsFromLines first keeps the first value of
 * each key that carries the lower-cased prefix. It then reads the four fields through one helper,
 * which falls back to the matching field of a default-constructed TShowSettings and logs text it
 * cannot parse. ReadShowSettingsFile reads the whole file as UTF-8, splits it on CR LF, CR or LF,
 * and passes the lines on.
 */
#include "presentation/show_settings.h"

#include "common/log.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <optional>

namespace {

const QString kWhere = QStringLiteral("TPresentationState.LoadFromFile");

// Text that toInt rejects, such as "3s" or "2.5", gives nothing rather than 0, so the caller can
// tell a bad value from zero.
std::optional<int> IntegerFrom(const QString& text) {
  bool ok = false;
  const int value = text.toInt(&ok);
  return ok ? std::optional<int>(value) : std::nullopt;
}

// "0" is false, any other integer true, and the words True and False.
std::optional<bool> BoolFrom(const QString& text) {
  if (const auto number = IntegerFrom(text)) return *number != 0;
  // The words are matched without regard to case, so "TRUE" parses; any other word, such as "yes",
  // gives nothing.
  if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
  if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
  return std::nullopt;
}

}  // namespace

TShowSettings ShowSettingsFromLines(const QStringList& lines) {
  QHash<QString, QString> values;  // lower-case key -> first value
  const QString prefix = QStringLiteral("tpresentationstate.");
  for (const QString& line : lines) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0) continue;
    // Keys are trimmed and lower-cased, so "TPresentationState.ShowTime = 5" and a later
    // "tpresentationstate.showtime=7" share one key and 5 is kept.
    const QString key = line.left(eq).trimmed().toLower();
    if (key.startsWith(prefix) && !values.contains(key)) values.insert(key, line.mid(eq + 1).trimmed());
  }
  auto read = [&](const char* name, auto parse, auto fallback) {
    const QString text = values.value(prefix + QString::fromLatin1(name).toLower());
    // An empty or absent value keeps the default without a log; "showTime=abc" is logged and keeps
    // 3.
    if (text.isEmpty()) return fallback;
    if (const auto value = parse(text)) return decltype(fallback)(*value);
    Log(kWhere, QStringLiteral("Error: unusable value [%1] of %2, the default is used").arg(text, QLatin1String(name)));
    return fallback;
  };
  const TShowSettings d;
  TShowSettings s;
  s.UseTimer = read("useTimer", BoolFrom, d.UseTimer);
  s.UseEffect = read("useEffect", BoolFrom, d.UseEffect);
  s.ShowTime = read("showTime", IntegerFrom, d.ShowTime);
  s.EffectSteps = read("effectSteps", IntegerFrom, d.EffectSteps);
  return s;
}

TShowSettings ReadShowSettingsFile(const QString& path) {
  QFile file(path);
  if (!file.exists()) return {};
  if (!file.open(QIODevice::ReadOnly)) {
    Log(kWhere, QStringLiteral("Error: [%1] cannot be read: %2").arg(path, file.errorString()));
    return {};
  }
  // Binary junk reads as text without keys, hence as the defaults.
  return ShowSettingsFromLines(
      QString::fromUtf8(file.readAll()).split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))));
}
