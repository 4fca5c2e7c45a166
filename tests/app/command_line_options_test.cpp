/*
 * Checks CommandLineOptions::Parse against a table of argument lists. Each case gives the expected
 * quick-open flag, import folder and archive path. The cases cover both switch prefixes, switch
 * letters in either case, values that begin with "/", a switch with no value, stray values and
 * repeated switches.
 */
#include "app/command_line_options.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

namespace {

struct Case {
  const char* name;
  QStringList args;
  bool quick;
  QString import;
  QString archive;
};

// Lets gtest name a failing case by its name field, not by its bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class CommandLineTest : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineTest, Parses) {
  const Case& c = GetParam();
  const CommandLineOptions o = CommandLineOptions::Parse(c.args);
  EXPECT_EQ(o.QuickOpen, c.quick);
  EXPECT_EQ(o.ImportFolder, c.import);
  EXPECT_EQ(o.ArchivePath, c.archive);
}

// Each row lists its name, arguments, expected quick-open flag, import folder and archive path, in
// that order.
const Case kCases[] = {
    {"none", {}, false, "", ""},
    {"quick_dash_upper", {"-Q"}, true, "", ""},
    {"quick_slash", {"/q"}, true, "", ""},
    {"import_and_archive",
     {"-i", "/home/ann/Cards", "/a", "/srv/Archive One.adb"},
     false,
     "/home/ann/Cards",
     "/srv/Archive One.adb"},
    // An absolute path starting with "/a" or "/i" is a value, not a switch.
    {"archive_value_looks_like_switch", {"-a", "/archive/x.adb"}, false, "", "/archive/x.adb"},
    {"import_value_looks_like_switch", {"-i", "/images", "-a", "/archive/x.adb"}, false, "/images", "/archive/x.adb"},
    {"value_kept_as_typed", {"-A", "/Data/MyArchive.ADB"}, false, "", "/Data/MyArchive.ADB"},
    {"archive_last_without_value", {"-q", "-a"}, true, "", ""},
    {"value_without_switch_ignored", {"-x", "/archive/x.adb"}, false, "", ""},
    {"later_value_wins", {"-a", "/one.adb", "-a", "/two.adb"}, false, "", "/two.adb"},
    {"quick_with_import", {"-q", "-i", "/cards"}, true, "/cards", ""},
};

// gtest builds each test name from the case name, so every name must be unique and made only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Switches, CommandLineTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
