// The rules of "Export selection" that need no picture: the size that fits the screen, the copy's
// description and the file name the dialog completes.

#include "export/export_selection.h"

#include <gtest/gtest.h>

// ScreenFitSize gives two screens' width only when the picture's height-to-width ratio, taken to
// three decimals, lies less than 0.002 from the screen height over twice the screen width.
// Otherwise it gives one screen width, and a zero-size picture gets that too.
TEST(ExportSelectionRules, AdjustToScreenGivesTwoScreensWidthOnlyToPicturesShapedForThem) {
  const struct {
    const char* Name;
    QSize Picture, Screen;
    int Size;
  } cases[] = {
      // 1080 / 3840 = 0.28125 -> 0.281 against 0.281.
      {"exactly two screens", {3840, 1080}, {1920, 1080}, 3840},
      {"shaped alike, another size", {3000, 844}, {1920, 1080}, 3840},   // 0.281
      {"just inside the tolerance", {1000, 282}, {1920, 1080}, 3840},    // 0.282, 0.001 off
      {"on the tolerance is outside", {1000, 283}, {1920, 1080}, 1920},  // 0.283, 0.002 off
      {"one screen's shape", {1920, 1080}, {1920, 1080}, 1920},
      {"portrait", {800, 1200}, {1920, 1080}, 1920},
      {"another screen", {2560, 1024}, {1280, 1024}, 2560},  // 0.4 both
      {"no picture", {0, 0}, {1280, 1024}, 1280},
  };
  // The case name is printed on failure.
  for (const auto& c : cases) EXPECT_EQ(ScreenFitSize(c.Picture, c.Screen), c.Size) << c.Name;
}

TEST(ExportSelectionRules, TheCopyIsDescribedByThePicturesSizeAndThePhoto) {
  EXPECT_EQ(SelectionCopyDescription(QSize(1200, 800), QStringLiteral("2024 / 001 - 007")),
            QStringLiteral("Selection (1200 x 800) of 2024 / 001 - 007"));
}

// SelectionFileName trims spaces and adds .jpg only when the last path part has no extension. A
// dot in a folder name does not count, the extension keeps its case, and an all-space name gives
// an empty result.
TEST(ExportSelectionRules, AFileNameWithoutExtensionBecomesAJpeg) {
  const struct {
    const char* Typed;
    const char* Used;
  } cases[] = {
      {"/tmp/beach", "/tmp/beach.jpg"},
      {"/tmp/beach.png", "/tmp/beach.png"},
      {"  /tmp/beach.TIF ", "/tmp/beach.TIF"},
      {"/tmp/holiday.2024/beach", "/tmp/holiday.2024/beach.jpg"},
      {"   ", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(SelectionFileName(QString::fromUtf8(c.Typed)), QString::fromUtf8(c.Used));
}
