#pragma once
// Real picture files for the slide-show tests.

#include "temp_folder_test_base.h"

#include <QImage>

// A test folder that makes JPEGs of one colour.
class SlideFilesTest : public TempFolderTest {
 protected:
  QString Picture(const QString& name, Qt::GlobalColor colour, QSize size = QSize(320, 240)) {
    const QString path = Path(name);
    QDir().mkpath(QFileInfo(path).path());
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    EXPECT_TRUE(image.save(path, "JPEG"));
    return path;
  }
};
