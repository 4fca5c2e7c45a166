#pragma once
// Real archive files for the store tests: copies of a template built once per
// test program, and archives as older versions left them. With
// QUILLORA_TEST_SERVER set (e.g. "127.0.0.1") the same tests open every
// archive through that Firebird server instead of the embedded engine.

#include "store/dm_main.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "qt_printers.h"

class ArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override;

  static bool ServerMode();
  static QString Server();  // "localhost" (embedded) or the test server

  // A current, empty archive (a copy of the template).
  QString NewArchive(const QString& name = QStringLiteral("archive.adb"));
  // An archive as an older version left it: the base schema, the given
  // version text, then the extra statements (data, older shapes).
  QString OldArchive(const QString& name, const QString& version, const QStringList& extra = {});
  // Runs statements on a closed archive file (through the embedded engine).
  static void RunOn(const QString& path, const QStringList& statements);

  TArchiveLocation Location(const QString& path) const { return TArchiveLocation{path, Server()}; }
  // Connects with messages collected instead of shown.
  void ConnectTo(TdmMain& dm, const QString& path);

  QTemporaryDir fDir;
  QStringList fMessages;
};

// Answers a single value of a query on an open session.
QVariant Scalar(TdmMain& dm, const QString& sql);
