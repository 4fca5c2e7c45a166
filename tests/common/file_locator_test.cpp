/*
 * Tests TFileLocator, which turns a path stored in an archive into the place where the file lies
 * now, searching a list of volume roots. The fixture gives the locator a callback that returns
 * three temporary folders as roots, and a labeler that names each root "LABEL_" plus its folder
 * name. Each test creates empty files with Make, calls Locate with a stored path and a label that
 * Locate may rewrite, and then checks the returned path, RememberedRoot or RememberedFolder, and
 * the label. A handler set with SetNotFound is asked only when the roots do not yield the file.
 */
#include "common/file_locator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Three folders play the mounted volumes E, F and G.
class FileLocatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // The order volE, volF, volG is the search order, and RememberedVolumeIsTriedFirst relies on
    // it.
    for (const char* name : {"volE", "volF", "volG"}) {
      QDir(dir.path()).mkpath(name);
      roots << dir.filePath(name);
    }
  }

  QString Volume(int index) const { return roots.at(index); }

  // Parent folders are made first because opening a QFile for writing does not create them; the
  // file stays empty and is closed when the QFile goes out of scope.
  QString Make(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    return path;
  }

  // The roots lambda captures this, so the fixture must outlive the locator; for Volume(1) the
  // labeler gives "LABEL_volF".
  std::unique_ptr<TFileLocator> NewLocator() {
    return std::make_unique<TFileLocator>([this] { return roots; },
                                          [](const QString& root) { return "LABEL_" + QFileInfo(root).fileName(); });
  }

  QTemporaryDir dir;
  QStringList roots;
};

TEST_F(FileLocatorTest, FoundWhereTheFileIsNow) {
  // Where the file lies, the path the archive stored, and the volume the locator then remembers.
  struct Case {
    QString file, stored, remembered;
  };
  // In the last case a file at the root of volG, named "F2006_012_img_1_2.jpg", is matched to the
  // stored "F2006-012-img-1#2.jpg" from another drive.
  const Case cases[] = {
      {Volume(0) + "/foto/x.jpg", Volume(0) + "/foto/x.jpg", ""},                   // where it was stored
      {Volume(1) + "/foto/2006/x.jpg", Volume(0) + "/foto/2006/x.jpg", Volume(1)},  // same folders elsewhere
      {Volume(1) + "/foto/2006/x.jpg", "E:\\foto\\2006\\x.jpg", Volume(1)},
      {Volume(2) + "/F2006_012_img_1_2.jpg", "E:\\foto\\F2006-012-img-1#2.jpg", Volume(2)},  // at a root, renamed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.toStdString());
    const QString file = Make(c.file);
    // A new locator for each case, so a root remembered in one case cannot steer the next.
    auto locator = NewLocator();
    QString label = "FOTO_07";
    EXPECT_EQ(locator->Locate(c.stored, label), file);
    EXPECT_EQ(locator->RememberedRoot(), c.remembered);
    if (c.remembered.isEmpty()) EXPECT_EQ(label, "FOTO_07");  // found as stored: the label stays
    // The file is removed so that a later case cannot find it.
    QFile::remove(file);
  }
}

TEST_F(FileLocatorTest, RememberedVolumeIsTriedFirst) {
  Make(Volume(1) + "/foto/a.jpg");
  Make(Volume(0) + "/b.jpg");
  const QString onRemembered = Make(Volume(1) + "/b.jpg");
  const QString storedB = Volume(0) + "/foto/b.jpg";
  QString label;

  auto fresh = NewLocator();
  // A fresh locator has nothing remembered, so b.jpg is found at the root of volE before volF is
  // searched.
  ASSERT_EQ(fresh->Locate(storedB, label), Volume(0) + "/b.jpg") << "volumes are searched in order";

  auto locator = NewLocator();
  ASSERT_EQ(locator->Locate(Volume(0) + "/foto/a.jpg", label), Volume(1) + "/foto/a.jpg");
  // After a.jpg is found on volF, that volume is tried first, so b.jpg comes from volF even though
  // volE also has one.
  EXPECT_EQ(locator->Locate(storedB, label), onRemembered);
}

TEST_F(FileLocatorTest, AskedWhenNotFound) {
  const QString stored = Volume(0) + "/foto/x.jpg";
  const QString chosen = Make(Volume(1) + "/elsewhere/x.jpg");
  struct Case {
    std::optional<QString> answer;
    QString expected;
    QString labelAfter;
  };
  // A cancelled answer (nullopt) and an empty path both give "" and keep the label; a chosen path
  // is returned and the label becomes that file's root label.
  const Case cases[] = {
      {chosen, chosen, "LABEL_volF"},
      {std::nullopt, "", "FOTO_07"},  // cancelled
      {QString(), "", "FOTO_07"},
  };
  for (const Case& c : cases) {
    auto locator = NewLocator();
    QString askedPath, askedLabel;
    locator->SetNotFound([&](const QString& path, const QString& label) {
      askedPath = path;
      askedLabel = label;
      return c.answer;
    });
    QString label = "FOTO_07";
    EXPECT_EQ(locator->Locate(stored, label), c.expected);
    // The handler receives the stored path and the label as it was before Locate changed anything.
    EXPECT_EQ(askedPath, stored);
    EXPECT_EQ(askedLabel, "FOTO_07");
    EXPECT_EQ(label, c.labelAfter);
  }
}

TEST_F(FileLocatorTest, ChosenFolderIsRememberedForTheNextFile) {
  const QString chosen = Make(Volume(1) + "/elsewhere/x.jpg");
  const QString next = Make(Volume(1) + "/elsewhere/y.jpg");
  auto locator = NewLocator();
  locator->SetNotFound([&](const QString&, const QString&) { return std::optional<QString>(chosen); });
  QString label;
  ASSERT_EQ(locator->Locate(Volume(0) + "/foto/x.jpg", label), chosen);
  EXPECT_EQ(locator->RememberedRoot(), Volume(1));
  EXPECT_EQ(locator->RememberedFolder(), Volume(1) + "/elsewhere");

  // With the handler cleared, y.jpg can only come from the folder remembered from the chosen
  // x.jpg.
  locator->SetNotFound({});
  EXPECT_EQ(locator->Locate(Volume(0) + "/foto/y.jpg", label), next);
}

TEST_F(FileLocatorTest, NothingFoundWithoutHandlerIsEmpty) {
  auto locator = NewLocator();
  QString label = "FOTO_07";
  EXPECT_EQ(locator->Locate(Volume(0) + "/foto/none.jpg", label), "");
  EXPECT_EQ(label, "FOTO_07");
}

}  // namespace
