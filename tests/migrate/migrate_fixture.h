#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Two generations side by side in a temporary folder: "<root>/Programs/Quillora 3" holds the old
// settings, "<root>/Programs/Quillora 4" is the program folder of the tool.
class MigrateFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir().mkpath(OldFolder()));
    ASSERT_TRUE(QDir().mkpath(NewFolder()));
  }

  QString Path(const QString& relative) const { return root.filePath(relative); }
  QString OldFolder() const { return Path("Programs/Quillora 3"); }
  QString NewFolder() const { return Path("Programs/Quillora 4"); }
  QString Source() const { return OldFolder() + "/quill2.asf"; }
  QString Target() const { return NewFolder() + "/quill4.asf"; }
  QString LogFile() const { return NewFolder() + "/log.txt"; }

  static void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
  }
  static QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // Entry names of a folder, sorted, without "." and "..".
  static QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  }

  QTemporaryDir root;
};
