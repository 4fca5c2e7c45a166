#pragma once
// app/: the main program's core (command line, start-up, the command table, the main window's rules)
// over every folder below it; app/ui/ holds the main window, side bar and splash.
//
// The program's data modules, created in their fixed order and destroyed in reverse: TdmMain first
// (with the graphics-format registry it reads at start), then the catalogue's modules. The data
// modules of later subsystems join here in their places.

#include "store/fb_database.h"

#include <QStringList>

#include <memory>

class TdmMain;
class TCatalogue;

class TAppContext {
 public:
  // No data module opens the archive while it is created.
  explicit TAppContext(const TDbCredentials& credentials);
  ~TAppContext();
  TAppContext(const TAppContext&) = delete;
  TAppContext& operator=(const TAppContext&) = delete;

  TdmMain& Main() { return *fMain; }
  TCatalogue& Catalogue() { return *fCatalogue; }

 private:
  std::unique_ptr<TdmMain> fMain;
  std::unique_ptr<TCatalogue> fCatalogue;
};
