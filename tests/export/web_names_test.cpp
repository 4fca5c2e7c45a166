// The names a photo's files take in a web album (and in the album XML, which must name the same).

#include "export/web_names.h"

#include <gtest/gtest.h>

namespace {

// Without numbering, page and picture names come from the file's base name, with characters such
// as "-", "#" and space turned into "_"; one naming writes them in upper case. With numbering,
// only the pictures take a prefix and the sequence number, padded to the given width, and a
// placeholder in the prefix is replaced and lower-cased.
TEST(WebNamesTest, PagesAndPicturesAreNamedFromTheFileOrNumbered) {
  struct {
    QString file;
    TWebNaming naming;
    int sequence;
    QString page, large, small;
  } const cases[] = {
      {"/p/IMG-01#2.jpg", {}, 1, "IMG_01_2.html", "IMG_01_2_l.jpg", "IMG_01_2_s.jpg"},
      {"/p/My Trip.JPG", {}, 1, "My_Trip.html", "My_Trip_l.jpg", "My_Trip_s.jpg"},
      {"/p/a.b.jpg", {false, {}, 3, 1}, 1, "A.B.HTML", "A.B_L.JPG", "A.B_S.JPG"},
      {"/p/x.jpg", {true, "IMG", 4, 0}, 3, "x.html", "IMG0003_l.jpg", "IMG0003_s.jpg"},
      {"/p/x.jpg", {true, "{PHOTOGRAPHER}-", 2, 2}, 12, "x.html", "anna_berg_12_l.jpg", "anna_berg_12_s.jpg"},
  };
  const TPlaceholderValues values = {{"{PHOTOGRAPHER}", "Anna Berg"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    // The picture base is worked out once and shared by the large and small names, while the page
    // name comes from the file alone.
    const QString base = PhotoImageBase(c.file, c.naming, c.sequence, values);
    EXPECT_EQ(PhotoPageName(c.file, c.naming), c.page);
    EXPECT_EQ(LargeImageName(base, c.naming), c.large);
    EXPECT_EQ(SmallImageName(base, c.naming), c.small);
  }
}

}  // namespace
