/*
 * Tests ProgramFolder, ProgramFile, WritableProgramFolder and VersionText. HomeOverride sets
 * QUILLORA_HOME for the scope of one test and, in its destructor, restores the old value or unsets
 * the variable, so other tests see the environment as it was.
 */
#include "common/program_folder.h"
#include "common/version.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Sets QUILLORA_HOME for one test and restores the previous value.
class HomeOverride {
 public:
  explicit HomeOverride(const QString& value)
      : had_(qEnvironmentVariableIsSet("QUILLORA_HOME")), old_(qgetenv("QUILLORA_HOME")) {
    qputenv("QUILLORA_HOME", value.toLocal8Bit());
  }
  ~HomeOverride() {
    if (had_)
      qputenv("QUILLORA_HOME", old_);
    else
      qunsetenv("QUILLORA_HOME");
  }

 private:
  bool had_;
  QByteArray old_;
};

TEST(ProgramFolder, HomeVariableOverridesWithoutTrailingSeparator) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The trailing "/" is given so the test can check that it is dropped.
  HomeOverride home(dir.path() + "/");

  EXPECT_EQ(ProgramFolder(), QDir::cleanPath(dir.path()));
  EXPECT_EQ(ProgramFile("quill4.asf"), QDir::cleanPath(dir.path()) + "/quill4.asf");
  EXPECT_EQ(WritableProgramFolder(), ProgramFolder());
}

TEST(ProgramFolder, WithoutOverrideIsTheExecutablesFolder) {
  // An empty value counts as no override; the executable's folder is recognised by the test binary
  // common_tests lying in it.
  HomeOverride home("");
  const QString folder = ProgramFolder();
  EXPECT_FALSE(folder.endsWith('/'));
  EXPECT_TRUE(QDir(folder).exists("common_tests"));
}

TEST(Version, PartsArePrefixesOfTheFullVersion) {
  const QString full = VersionText(4);
  // VersionText(n) gives the first n dot-separated parts of the four-part QUILLORA_VERSION.
  ASSERT_EQ(full.count('.'), 3);
  EXPECT_EQ(full, QStringLiteral(QUILLORA_VERSION));
  EXPECT_EQ(VersionText(1), full.section('.', 0, 0));
  EXPECT_EQ(VersionText(2), full.section('.', 0, 1));
  EXPECT_EQ(VersionText(3), full.section('.', 0, 2));
}

}  // namespace
