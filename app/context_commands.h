#pragma once
// Context commands: every entry of a tree's or browse window's pop-up menu carries a tag naming the
// kind of node or level it applies to (99: everywhere). The main window copies the entries that fit
// the current node into its context tool bar and its context menu entries.

#include <QList>
#include <QString>

struct TPopupEntry {
  static constexpr int kEverywhere = 99;

  QString Command;  // the action behind the entry; empty for a separator
  QString Caption;
  int Tag = kEverywhere;
  bool Separator = false;
};

enum class TFillMode {
  Exact,  // entries whose tag equals the given one
  UpTo    // entries whose tag is at most the given one
};

// The tool bar's entries, in menu order and each command once: those that fit tag by mode or apply
// everywhere. Separators and the two folder commands ("Open Command window here", "Open File Explorer
// here") are left out.
QList<TPopupEntry> ToolBarEntries(const QList<TPopupEntry>& menu, int tag, TFillMode mode);

// A context menu entry's items: those whose tag equals tag or apply everywhere, separators included.
QList<TPopupEntry> MenuEntries(const QList<TPopupEntry>& menu, int tag);
