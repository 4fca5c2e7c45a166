#pragma once
// An archive with a small catalogue whose texts carry apostrophes (series, locations, keywords, albums,
// categories, websites, documents), a settings file of the test's own for the column widths, and an
// application object for the thumbnail loader's signals.

#include "catalogue_support.h"

#include "browse/browse_controller.h"
#include "store/application_settings.h"
#include "store/secret_store.h"

#include <memory>

class BrowseTest : public CatalogueTest {
 protected:
  void SetUp() override;

  // The catalogue below; ids below 1000.
  void Fill();
  void InsertPhoto(int id, int batch, int series, const QString& number, const QString& location, int quality = 3);
  void InsertBatch(int id, int series, const QString& year, const QString& number);
  void LinkAlbum(int album, int photo);
  // count more photos in batch 20 (series 10), ids from 1000, numbered from 100; one transaction.
  void AddPhotos(int count);

  // A browser of type on this archive, keeping its widths in fSettings.
  std::unique_ptr<TBrowseController> Browser(TBrowserType type);
  // The ids of all rows of a refreshed browser, in list order.
  static std::vector<int> AllIds(TBrowseController& browser);

  QString SettingsFile() const { return fDir.filePath(QStringLiteral("quill4.asf")); }

  TMemorySecretStore fSecrets;
  std::unique_ptr<TApplicationSettings> fSettings;
};
