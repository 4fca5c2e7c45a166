// A web layout as albums, categories and the ".wls" file keep it: own keys, then three parts under
// their own class names, with the key spellings older files carry.

#include "settings_fixture.h"

#include "store/web_layout.h"

namespace {

class WebLayoutTest : public SettingsFixture {};

TEST_F(WebLayoutTest, PartsTravelUnderTheirOwnClassNames) {
  TWebLayout layout;
  layout.Values.flayouttype = 4;
  layout.Values.fcolumns = 5;
  layout.Values.Fnavigation = true;
  layout.Values.Fnav_next = "next.gif";
  layout.Banner.Values.FSize = 120;
  layout.Details.Values.FSize = 800;
  layout.Details.Values.FCompression = 85;
  layout.Details.Values.FTxtBgColor = 0x123456;
  layout.Gallery.Values.FRemarks = true;
  layout.Gallery.Values.Fstylesheet = "gallery.css";
  // Each value becomes a "Class.key=value" line; the checks below show key spellings that differ
  // in letter case from the field names, such as Fcompression, and colours as "$" with eight hex
  // digits, so 0x123456 becomes $00123456.
  const QString text = layout.SaveToBlobText();
  for (const char* line : {"TWebLayout.flayouttype=4", "TBannerLayout.FSize=120", "TDetailsLayout.Fcompression=85",
                           "TDetailsLayout.FTxtBGColor=$00123456", "TGalleryLayout.Fstylesheet=gallery.css"})
    EXPECT_TRUE(TTextBlobObj::SplitLines(text).contains(QString::fromUtf8(line))) << line;

  TWebLayout read;
  read.LoadFromBlobText(text);
  EXPECT_EQ(read.Values, layout.Values);
  EXPECT_EQ(read.Banner.Values, layout.Banner.Values);
  EXPECT_EQ(read.Details.Values, layout.Details.Values);
  EXPECT_EQ(read.Gallery.Values, layout.Gallery.Values);
  // With layout type 4 the thumbnails come from the gallery part; type 1 takes them from the
  // banner.
  EXPECT_EQ(&read.ThumbnailPart(), &read.Gallery);
  read.Values.flayouttype = 1;
  EXPECT_EQ(&read.ThumbnailPart(), &read.Banner);
}

TEST_F(WebLayoutTest, KeysAreReadInAnyLetterCaseAndMissingOnesTakeTheirDefaults) {
  TWebLayout read;
  // Lines end in CR LF, keys come in other letter cases, and the colour is given by the name clRed
  // rather than in "$" form.
  read.LoadFromBlobText(
      "TWebLayout.FLAYOUTTYPE=2\r\ntdetailslayout.fcompression=70\r\nTDetailsLayout.FTxtBgColor=clRed\r\n");
  EXPECT_EQ(read.Values.flayouttype, 2);
  EXPECT_EQ(read.Details.Values.FCompression, 70);
  // FSize has no line, so it keeps its default of 150, like the banner background and the image
  // background below.
  EXPECT_EQ(read.Details.Values.FSize, 150);
  EXPECT_EQ(read.Banner.Values.FBgColor, clWhite);
  EXPECT_EQ(read.Details.Values.FImgBgColor, 0x808080u);
}

}  // namespace
