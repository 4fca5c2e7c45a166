/*
 * Checks how a pop-up menu's tagged entries are picked for the context toolbar and for the menu.
 * Tag 99 marks entries that belong everywhere. The toolbar, in Exact or UpTo mode, drops
 * separators and folder commands and takes each command once. The menu takes the exact tag plus
 * the tag-99 entries and keeps separators and folder commands.
 */
#include "app/context_commands.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

namespace {

// A tree's pop-up menu: node levels 0..2, entries for everywhere, a command listed under two levels.
const QList<TPopupEntry> kMenu = {
    {"view", "View", 0},
    {"edit", "Edit", 1},
    {"", "", 1, true},
    {"delete", "Delete", 2},
    {"edit", "Edit", 2},
    {"", "", 99, true},
    {"explore", "Open File Explorer here", 99},
    {"command", "Open Command window here", 1},
    {"refresh", "Refresh", 99},
};

// A separator shows as "-", so the expected lists can show where separators fall.
QStringList Captions(const QList<TPopupEntry>& entries) {
  QStringList captions;
  for (const TPopupEntry& e : entries) captions << (e.Separator ? QStringLiteral("-") : e.Caption);
  return captions;
}

struct ToolBarCase {
  const char* name;
  int tag;
  TFillMode mode;
  QStringList expected;
};

class ToolBarFill : public ::testing::TestWithParam<ToolBarCase> {};

// Tracing exact_1: "edit" at tag 1 is taken, the separator and the folder command "command" are
// dropped, and "refresh" at tag 99 is added, which gives Edit and Refresh.
TEST_P(ToolBarFill, TakesFittingEntriesOnceWithoutFolderCommands) {
  EXPECT_EQ(Captions(ToolBarEntries(kMenu, GetParam().tag, GetParam().mode)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Modes, ToolBarFill,
                         ::testing::Values(ToolBarCase{"exact_1", 1, TFillMode::Exact, {"Edit", "Refresh"}},
                                           ToolBarCase{"exact_2", 2, TFillMode::Exact, {"Delete", "Edit", "Refresh"}},
                                           ToolBarCase{
                                               "upto_2", 2, TFillMode::UpTo, {"View", "Edit", "Delete", "Refresh"}},
                                           ToolBarCase{"upto_0", 0, TFillMode::UpTo, {"View", "Refresh"}},
                                           // The Albums tree's empty space: only the entries for everywhere.
                                           ToolBarCase{"upto_minus_1", -1, TFillMode::UpTo, {"Refresh"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MenuFill, TakesExactTagAndEverywhereWithSeparatorsAndFolderCommands) {
  // Tag 1 takes Edit, its separator, the tag-99 separator, File Explorer, the tag-1 Command window
  // and Refresh, all in menu order.
  EXPECT_EQ(Captions(MenuEntries(kMenu, 1)),
            (QStringList{"Edit", "-", "-", "Open File Explorer here", "Open Command window here", "Refresh"}));
  // No entry has tag 3, so only the tag-99 separator, File Explorer and Refresh remain.
  EXPECT_EQ(Captions(MenuEntries(kMenu, 3)), (QStringList{"-", "Open File Explorer here", "Refresh"}));
}

}  // namespace
