/*
 * Checks the command table's rules. With an archive open, every command is enabled; without one,
 * only two are. Shortcuts are unique and each belongs to its own command. The two monitor commands
 * show only when there are two screens. "Later version" messages use the caption with its "&"
 * removed.
 */
#include "app/command_table.h"

#include <gtest/gtest.h>

#include <QSet>

#include "qt_printers.h"

namespace {

TEST(CommandTable, OnlyTheArchiveCommandsWorkWithoutAnArchive) {
  QStringList usable;
  for (const TCommand& command : TCommandTable::Commands()) {
    // Every command is expected to be enabled when an archive is open.
    EXPECT_TRUE(TCommandTable::Enabled(command, true)) << command.Name.toStdString();
    if (TCommandTable::Enabled(command, false)) usable << command.Caption;
  }
  // The list is compared in order, so the two archive commands must come in this order in the
  // table.
  EXPECT_EQ(usable, (QStringList{"Open archive", "New archive"}));
}

TEST(CommandTable, ShortcutKeysBelongToTheirCommandsOnly) {
  // Keyed by caption. A command whose caption is not in this map must have an empty shortcut,
  // because keys.value returns an empty QString for it.
  const QHash<QString, QString> keys = {
      {"Open archive", "Ctrl+O"},  {"New archive", "Ctrl+N"}, {"Print-order manager", "Ctrl+P"},
      {"Import", "Ctrl+I"},        {"Scan", "Ctrl+S"},        {"Statistics", "Ctrl+T"},
      {"Show pictures", "Ctrl+H"}, {"Quick Start", "Ctrl+Q"}, {"E&xport", "Ctrl+X"},
      {"eMail", "Ctrl+E"},         {"&Find", "Ctrl+F"},       {"Help", "F1"}};
  QSet<QString> names, shortcuts;
  for (const TCommand& command : TCommandTable::Commands()) {
    EXPECT_FALSE(names.contains(command.Name)) << "duplicate " << command.Name.toStdString();
    names.insert(command.Name);
    EXPECT_EQ(command.Shortcut, keys.value(command.Caption)) << command.Caption.toStdString();
    if (command.Shortcut.isEmpty()) continue;
    EXPECT_FALSE(shortcuts.contains(command.Shortcut)) << command.Shortcut.toStdString();
    shortcuts.insert(command.Shortcut);
  }
  // Together with the duplicate check, every shortcut in the map is used exactly once.
  EXPECT_EQ(shortcuts.size(), keys.size());
}

TEST(CommandTable, MonitorCommandsNeedTwoMonitors) {
  for (const char* name : {"acUse2Screens", "acSwapMonitor"}) {
    const TCommand* command = TCommandTable::Find(name);
    ASSERT_NE(command, nullptr);
    // The second argument is the monitor count: one hides the command and two shows it.
    EXPECT_FALSE(TCommandTable::Visible(*command, 1));
    EXPECT_TRUE(TCommandTable::Visible(*command, 2));
  }
  EXPECT_TRUE(TCommandTable::Visible(*TCommandTable::Find("acCascade"), 1));
}

TEST(CommandTable, LaterVersionMessageUsesThePlainCaption) {
  // The "&" of a caption such as "E&xport" is dropped before " comes in a later version." is
  // appended.
  EXPECT_EQ(TCommandTable::LaterVersionMessage(*TCommandTable::Find("acExport")), "Export comes in a later version.");
  EXPECT_EQ(TCommandTable::LaterVersionMessage(*TCommandTable::Find("acDragDropSettings")),
            "Drag & drop export options comes in a later version.");
  EXPECT_EQ(TCommandTable::PlainCaption("&Image browser settings"), "Image browser settings");
  // Find returns nullptr for a name that is not in the table.
  EXPECT_EQ(TCommandTable::Find("acNoSuchCommand"), nullptr);
}

}  // namespace
