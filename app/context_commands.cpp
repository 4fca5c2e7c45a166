/*
 * Filters a pop-up menu's entries by tag for the main window's context tool bar and context menu.
 * Both functions share Fits, under which an entry tagged kEverywhere always fits.
 */
#include "app/context_commands.h"

#include <QSet>

namespace {

bool IsFolderCommand(const TPopupEntry& entry) {
  return entry.Caption == QLatin1String("Open Command window here") ||
         entry.Caption == QLatin1String("Open File Explorer here");
}

bool Fits(int entryTag, int tag, TFillMode mode) {
  if (entryTag == TPopupEntry::kEverywhere) return true;
  // UpTo example: an entry tagged 2 fits a node tagged 3 but not one tagged 1. Exact needs the two
  // tags to be equal.
  return mode == TFillMode::Exact ? entryTag == tag : entryTag <= tag;
}

}  // namespace

QList<TPopupEntry> ToolBarEntries(const QList<TPopupEntry>& menu, int tag, TFillMode mode) {
  QList<TPopupEntry> result;
  QSet<QString> taken;
  for (const TPopupEntry& entry : menu) {
    if (entry.Separator || IsFolderCommand(entry) || !Fits(entry.Tag, tag, mode)) continue;
    // A command may sit in the menu more than once (under several node kinds); one button is enough.
    const QString key = entry.Command.isEmpty() ? entry.Caption : entry.Command;
    if (taken.contains(key)) continue;
    taken.insert(key);
    result << entry;
  }
  return result;
}

QList<TPopupEntry> MenuEntries(const QList<TPopupEntry>& menu, int tag) {
  QList<TPopupEntry> result;
  for (const TPopupEntry& entry : menu)
    if (Fits(entry.Tag, tag, TFillMode::Exact)) result << entry;
  return result;
}
