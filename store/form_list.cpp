/*
 * Keeps descriptions of the windows open at exit as text entries of "name=value" pairs joined by
 * "|". They are stored under the keys "form0", "form1", … with the count under "aantal". Record
 * builds one entry from a TFormRecord, and SaveValues and LoadValues move the list to and from the
 * blob. RestoreEntries parses the entries back and keeps only those with a selitem field.
 */
#include "store/form_list.h"

namespace {

QString EntryKey(int index) {
  return QStringLiteral("form") + QString::number(index);
}

// The value of name in an entry's "name=value|..." pairs; nothing when absent.
std::optional<QString> Field(const QString& entry, QLatin1String name) {
  // Names match after trimming and regardless of case, and the first match wins: asking for "left"
  // in "top=5| Left = 7" gives "7". A pair without "=" is skipped.
  for (const QString& pair : entry.split(QLatin1Char('|'))) {
    const qsizetype eq = pair.indexOf(QLatin1Char('='));
    if (eq >= 0 && QStringView(pair).left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
      return pair.mid(eq + 1).trimmed();
  }
  return std::nullopt;
}

int Dimension(const QString& entry, QLatin1String name) {
  bool ok = false;
  // A missing or non-integer field gives 100: "width=abc" yields 100, "width=640" yields 640.
  const int value = Field(entry, name).value_or(QString()).toInt(&ok);
  return ok ? value : 100;
}

QString BoolText(bool value) {
  // True is written as "-1" and false as "0".
  return value ? QStringLiteral("-1") : QStringLiteral("0");
}

}  // namespace

TFormList::TFormList() : TTextBlobObj(QStringLiteral("TFormList")) {}

void TFormList::SaveValues() const {
  TTextBlobObj::SaveValues();
  WriteInteger(QStringLiteral("aantal"), Count());
  for (int i = 0; i < Count(); ++i) WriteString(EntryKey(i), fEntries[i]);
}

void TFormList::LoadValues() {
  fEntries.clear();
  const int count = ReadCount(QStringLiteral("aantal"));
  for (int i = 0; i < count; ++i) {
    const QString entry = ReadString(EntryKey(i), QString());
    // Empty or missing entries are dropped, so Count can end up below the stored count.
    if (!entry.isEmpty()) fEntries << entry;
  }
}

void TFormList::Record(const TFormRecord& window) {
  QStringList pairs = {
      QStringLiteral("classname=") + window.ClassName,
      QStringLiteral("top=") + QString::number(window.Top),
      QStringLiteral("left=") + QString::number(window.Left),
      QStringLiteral("width=") + QString::number(window.Width),
      QStringLiteral("height=") + QString::number(window.Height),
      QStringLiteral("docked=") + BoolText(window.Docked),
  };
  // Only browse and tree entries get selection fields. RestoreEntries recognises a browse entry by
  // its selitem field alone, so tree entries are never restored.
  if (window.Kind == TFormRecord::TKind::Browse)
    pairs << QStringLiteral("selitem=") + window.SelItem << QStringLiteral("selid=") + window.SelId;
  else if (window.Kind == TFormRecord::TKind::Tree)
    pairs << QStringLiteral("level=") + QString::number(window.Level) << QStringLiteral("selid=") + window.SelId;
  fEntries << pairs.join(QLatin1Char('|'));
}

QList<TFormRecord> TFormList::RestoreEntries(bool showPreviousWindows, int maxPreviousWindows) {
  QList<TFormRecord> windows;
  if (showPreviousWindows) {
    for (const QString& entry : fEntries) {
      // A maxPreviousWindows of zero or less yields no windows.
      if (windows.size() >= maxPreviousWindows) break;
      // Only a browse window carries a selected item.
      const std::optional<QString> selItem = Field(entry, QLatin1String("selitem"));
      if (!selItem) continue;
      TFormRecord window;
      window.Kind = TFormRecord::TKind::Browse;
      window.ClassName = Field(entry, QLatin1String("classname")).value_or(QString());
      // The lookup ignores case, so "Left" finds the "left=" that Record writes.
      window.Left = Dimension(entry, QLatin1String("Left"));
      window.Top = Dimension(entry, QLatin1String("Top"));
      window.Width = Dimension(entry, QLatin1String("Width"));
      window.Height = Dimension(entry, QLatin1String("Height"));
      // Docked falls back to false when the field is absent or BoolFromText gives no value.
      window.Docked = BoolFromText(Field(entry, QLatin1String("Docked")).value_or(QString())).value_or(false);
      window.SelItem = *selItem;
      window.SelId = Field(entry, QLatin1String("selId")).value_or(QString());
      windows << window;
    }
  }
  // Used windows are taken off the list; unused ones (the option off) stay for a later request.
  if (showPreviousWindows) fEntries.clear();
  return windows;
}
