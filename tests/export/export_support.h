#pragma once
// An archive whose photos came in through the import and whose albums were made by the album
// commands, as a photographer's archive is made; the program folder is a temporary one.

#include "catalogue_support.h"

#include "export/album_images.h"
#include "export/export_controller.h"

#include <QStringList>

#include <memory>
#include <vector>

class ExportArchiveTest : public CatalogueTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Imports the files (copies made by the test) and answers the new photo ids in import order.
  std::vector<int> Import(const QStringList& files);
  // A copy of a shared camera JPEG in the sources folder.
  QString Camera(const QString& sample, const QString& name);
  // An album (in a new category when category is not empty) holding the photos in this order.
  int MakeAlbum(const QString& name, const std::vector<int>& photos, const QString& category = {});
  // Description, keywords and photographer of a photo, set through the photo itself.
  void Describe(int photo, const QString& description, const QStringList& keywords, const QString& photographer);
  QString PhotoFile(int photo);
  // A photo's caption; the album's photos as the archive orders them, each "caption@position".
  static QString Caption(int photo);
  QStringList Stored(int album);

  // Runs an export of the albums with settings and answers the log.
  QStringList Export(const TExportValues& settings, const std::vector<int>& albums,
                     const TExportController::TProgress& progress = {});
  static std::vector<std::unique_ptr<TAlbumImages>> Albums(const std::vector<int>& ids);

  // A metadata value of a file read by the exiv2 program ("" when absent).
  static QString Meta(const QString& file, const QString& key);
  static QSize SizeOf(const QString& file);
  // Files below folder, relative, sorted.
  static QStringList FilesBelow(const QString& folder);

  QString fSources, fImages, fHome, fOut;
  QByteArray fOldHome;
  std::unique_ptr<TExportController> fController;
};
