// The EXIF display groups and how the lines of a parsed dump are spread over them.

#include "intake/exif_data.h"

#include <gtest/gtest.h>

#include "qt_printers.h"

namespace {

TEST(ExifData, LinesGoToEveryGroupListingTheirNameLetterCaseIgnored) {
  TExifData data;
  data.Distribute({"Model=Canon EOS 40D", "exposuretime=1/160 s", "WhiteBalance=Auto", "Make=Canon", "SomethingElse=1",
                   "ExifImageWidth=100", "FocalLengthIn35mmFilm=102.0 mm"});
  EXPECT_EQ(data.Lines(1), QStringList({"exposuretime=1/160 s", "FocalLengthIn35mmFilm=102.0 mm"}));
  EXPECT_EQ(data.Lines(2), QStringList({"WhiteBalance=Auto", "ExifImageWidth=100"}));
  EXPECT_EQ(data.Lines(4), QStringList({"Model=Canon EOS 40D", "Make=Canon"}));
  EXPECT_EQ(data.Lines(6), QStringList({"WhiteBalance=Auto"}));
  EXPECT_TRUE(data.Lines(0).isEmpty());
  EXPECT_TRUE(data.Lines(7).isEmpty());

  // Each distribution starts from empty groups.
  data.Distribute({"Flash=No"});
  EXPECT_EQ(data.Lines(1), QStringList({"Flash=No"}));
  EXPECT_TRUE(data.Lines(4).isEmpty());
}

}  // namespace
