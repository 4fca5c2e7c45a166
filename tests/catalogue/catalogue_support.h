#pragma once
// A fresh archive opened through the session with a catalogue of its own, as
// the program opens one; rows written straight into the tables where a test
// needs exactly them; real image files copied from the shared test data.

#include "archive_fixture.h"

#include "catalogue/catalogue.h"
#include "store/persistence.h"

#include <QDir>

#include <memory>

class CatalogueTest : public ArchiveTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  void Exec(const QString& sql) { fDm.ExecSQL(sql); }
  QVariant Value(const QString& sql) { return Scalar(fDm, sql); }
  int Count(const QString& sql) { return Value(sql).toInt(); }
  TCatalogue& Catalogue() { return *fCatalogue; }

  void AddCategory(int id, const QString& name);
  void AddSeries(int id, int category, const QString& name);
  void AddBatch(int id, int series, const QString& year, const QString& number, const QString& folder = {});
  // Category 1 "Family", series 2 "Holiday" and batch 3 (2024 / 001) filed in folder: the home of
  // the photos most window tests make.
  void AddHolidayBatch(const QString& folder);
  void AddPhoto(int id, int batch, const QString& number, const QString& file = {}, const QString& defaultFile = {});
  void AddKeyword(int id, const QString& keyword);
  void LinkKeyword(int photo, int keyword);
  void AddCopy(int id, int photo, const QString& file);
  // Raises whenever a row of table is deleted for which condition holds (old.<column> ...).
  void RefuseDelete(const QString& table, const QString& condition);

  // A copy of a shared camera JPEG (writable) at folder/name; folder is made when missing.
  QString CameraJpeg(const QString& sample, const QString& folder, const QString& name = {});
  // A file with the given bytes.
  QString WriteFile(const QString& path, const QByteArray& bytes);
  // Every file name in the desktop trash (the home trash under XDG_DATA_HOME and the trash at
  // the top of the volume that holds the test folder).
  QStringList Trashed() const;

  TdmMain fDm;
  std::unique_ptr<TCatalogue> fCatalogue;
  QStringList fShown;  // messages of the persistence framework and the session
  QByteArray fOldXdg;
};
