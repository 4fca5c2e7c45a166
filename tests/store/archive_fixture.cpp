#include "archive_fixture.h"

#include "store/archive_factory.h"
#include "store/base_schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// The server runs as its own user: it must be able to reach and write our files.
void OpenUp(const QString& path, bool folder) {
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                  QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther |
                                  (folder ? QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther
                                          : QFileDevice::Permissions()));
}

// ctest runs every test in a process of its own, so the template is kept beside the test program and
// built again only when the program (whose code makes it) is newer. Processes running side by side
// each build into a file of their own and put it in place at once.
const QString& TemplateFile() {
  static const QString path = [] {
    const QFileInfo program(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")));
    const QString cached = program.absoluteFilePath() + QStringLiteral(".template.adb");
    const QFileInfo info(cached);
    if (info.exists() && info.lastModified() >= program.lastModified()) return cached;
    const QString part = cached + QStringLiteral(".%1.part").arg(QCoreApplication::applicationPid());
    QFile::remove(part);
    quill::store::BuildArchive(part, TDbCredentials{});
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(cached).constData()) != 0) {
      QFile::remove(part);
      ADD_FAILURE() << "cannot keep the template at " << cached.toStdString();
    }
    return cached;
  }();
  return path;
}

}  // namespace

void ArchiveTest::SetUp() {
  ASSERT_TRUE(fDir.isValid());
  OpenUp(fDir.path(), true);
}

bool ArchiveTest::ServerMode() {
  return !qEnvironmentVariableIsEmpty("QUILLORA_TEST_SERVER");
}

QString ArchiveTest::Server() {
  return ServerMode() ? qEnvironmentVariable("QUILLORA_TEST_SERVER") : QStringLiteral("localhost");
}

QString ArchiveTest::NewArchive(const QString& name) {
  const QString path = fDir.filePath(name);
  quill::store::CopyTemplate(TemplateFile(), path);
  OpenUp(path, false);
  return path;
}

void ArchiveTest::RunOn(const QString& path, const QStringList& statements) {
  TFbDatabase db;
  db.Open(path, TDbCredentials{});
  for (const QString& s : statements) db.Execute(s);
}

QString ArchiveTest::OldArchive(const QString& name, const QString& version, const QStringList& extra) {
  const QString path = fDir.filePath(name);
  {
    TFbDatabase db;
    db.Create(path, TDbCredentials{});
    for (const QString& s : quill::store::BaseSchemaStatements()) db.Execute(s);
    for (const QString& s : quill::store::BaseSchemaData()) db.Execute(s);
    db.Execute(
        QStringLiteral("update systeem set txtvalue = %1 where systeemkey = 'dbVersion'").arg(QuotedStr(version)));
    for (const QString& s : extra) db.Execute(s);
  }
  OpenUp(path, false);
  return path;
}

void ArchiveTest::ConnectTo(TdmMain& dm, const QString& path) {
  dm.Callbacks().ShowMessage = [this](const QString& text) { fMessages << text; };
  dm.Connect(path, Server());
}

QVariant Scalar(TdmMain& dm, const QString& sql) {
  return TFbQuery::SingleValue(dm.Database(), sql);
}
