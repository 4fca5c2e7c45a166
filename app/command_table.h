#pragma once
// The main window's commands as data: name, menu category, caption and shortcut key, and the rule
// that decides which of them can be used. The window builds its menus and actions from this table.

#include <QString>
#include <QStringList>

#include <vector>

struct TCommand {
  QString Name;                 // "acOpenArchive"; unique, also where two categories share a caption
  QString Category;             // the menu it sits in
  QString Caption;              // as the menu shows it, "&" marking the access key
  QString Shortcut;             // in QKeySequence's portable text form, "" for none
  bool ArchiveCommand = false;  // usable while no archive is open
  bool MultiMonitor = false;    // shown only with more than one monitor
  bool Checkable = false;
};

class TCommandTable {
 public:
  // Every command in menu order; categories appear in the order of Categories().
  static const std::vector<TCommand>& Commands();
  static QStringList Categories();
  // nullptr for an unknown name.
  static const TCommand* Find(const QString& name);
  static std::vector<const TCommand*> InCategory(const QString& category);

  // While no archive is open only the archive commands ("Open archive", "New archive") can be used.
  static bool Enabled(const TCommand& command, bool archiveOpen) { return archiveOpen || command.ArchiveCommand; }
  static bool Visible(const TCommand& command, int monitorCount) { return !command.MultiMonitor || monitorCount > 1; }

  // The caption without its access-key marks: "E&xport" -> "Export", "Drag && drop" -> "Drag & drop".
  static QString PlainCaption(const QString& caption);
  // What a command whose window is not built yet answers when chosen.
  static QString LaterVersionMessage(const TCommand& command);
};
