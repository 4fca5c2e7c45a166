/*
 * Gives each settings test its own temporary folder as QUILLORA_HOME with an appending log opened
 * there, and puts the old variable back afterwards. TearDown finalizes the log before the folder
 * member goes. The static helpers write and read raw bytes, split a file on CR LF, and count or
 * search the lines the log has collected.
 */
#pragma once
// A temporary program folder (QUILLORA_HOME) with an open log, for the settings tests.

#include "common/log.h"
#include "qt_printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class SettingsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fHome.isValid());
    // Both whether the variable was set and its value are kept, so TearDown can tell an unset
    // variable from an empty one.
    fHadHome = qEnvironmentVariableIsSet("QUILLORA_HOME");
    fOldHome = qgetenv("QUILLORA_HOME");
    qputenv("QUILLORA_HOME", fHome.path().toLocal8Bit());
    TLog::Instance().Init(TLog::Mode::Appending, fHome.path());
  }

  void TearDown() override {
    TLog::Instance().Finalize();
    if (fHadHome)
      qputenv("QUILLORA_HOME", fOldHome);
    else
      qunsetenv("QUILLORA_HOME");
  }

  QString HomeFile(const QString& name) const { return QDir(fHome.path()).filePath(name); }

  static void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  static QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // The file's lines without their CR LF.
  static QStringList ReadLines(const QString& path) {
    QStringList lines = QString::fromUtf8(ReadBytes(path)).split(QStringLiteral("\r\n"));
    // A trailing CR LF leaves one empty last element, so "a\r\nb\r\n" would give three parts;
    // dropping it gives the two lines.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
  }

  // How many log entries were written under where with the text what.
  static int LogCount(const QString& where, const QString& what) {
    int count = 0;
    for (const QString& line : TLog::Instance().Lines()) {
      const QStringList columns = line.split(QStringLiteral(" | "));
      // A line needs at least five " | " columns to count; the third column is trimmed, but the
      // last must equal the text exactly.
      if (columns.size() >= 5 && columns[2].trimmed() == where && columns.last() == what) ++count;
    }
    return count;
  }

  static bool LogMentions(const QString& text) {
    for (const QString& line : TLog::Instance().Lines())
      if (line.contains(text)) return true;
    return false;
  }

  QTemporaryDir fHome;

 private:
  bool fHadHome = false;
  QByteArray fOldHome;
};
